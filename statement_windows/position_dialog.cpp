// The dialog of a position's inputs, built from its calculator.
#include "statement_windows/position_dialog.h"

#include "base/error_report.h"
#include "calc/calculator.h"
#include "calc/number_rules.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Keeps a reference to `*calculation.calculator`, so that calculator must be non-null and must
// outlive the dialog. The separator is the position's own, and every number is read and written
// with it.
PositionInputsDialog::PositionInputsDialog(const Calculation &calculation, QWidget *parent)
    : QDialog(parent)
    , m_calculator(*calculation.calculator)
    , m_separator(calculation.request.separator)
{
    setObjectName(u"PositionInputsDialog"_s);
    setWindowTitle(u"Исходные данные позиции"_s);
    const CalculationRequest &request = calculation.request;

    auto *work = new QLabel(calculation.work);
    work->setObjectName(u"WorkLabel"_s);
    QFont bold = work->font();
    bold.setBold(true);
    work->setFont(bold);

    auto *grid = new QGridLayout;
    for (std::size_t i = 0; i < m_calculator.fields.size(); ++i) {
        const CalculatorField &f = m_calculator.fields[i];
        const QString caption = QString::fromUtf16(f.caption);
        // Field i starts with the i-th typed text. QList::value gives an empty string when the
        // request holds fewer texts than the calculator has fields.
        auto *field = new QLineEdit(request.texts.value(static_cast<qsizetype>(i)));
        field->setObjectName(u"InputField%1"_s.arg(i + 1));
        field->setAccessibleName(caption);
        // A field a choice sets cannot be typed in; its text comes from the choice handler below.
        field->setReadOnly(f.setByChoice);
        if (f.setByChoice)
            field->setToolTip(u"Задается выбором: %1"_s.arg(
                QString::fromUtf16(m_calculator.choiceTitle).toLower()));
        auto *label = new QLabel(caption);
        label->setBuddy(field);
        grid->addWidget(label, static_cast<int>(i), 0);
        grid->addWidget(field, static_cast<int>(i), 1);
        fields.push_back(field);
    }

    auto *list = new QGroupBox(QString::fromUtf16(m_calculator.choiceTitle));
    list->setObjectName(u"ChoiceGroup"_s);
    list->setAccessibleName(list->title());
    auto *column = new QVBoxLayout(list);
    choices = new QButtonGroup(list);
    for (std::size_t i = 0; i < m_calculator.choices.size(); ++i) {
        auto *item = new QRadioButton(QString::fromUtf16(m_calculator.choices[i].item));
        // The button id is the choice's index, so `checkedId()` in request() is the index the
        // calculator expects.
        choices->addButton(item, static_cast<int>(i));
        column->addWidget(item);
    }
    // button() is null for an id with no button, such as -1, and then no choice starts checked.
    if (QAbstractButton *chosen = choices->button(request.choice))
        chosen->setChecked(true);
    // A choice that writes a field (the masonry thickness) writes it here too.
    if (const int written = m_calculator.choiceField(); written >= 0) {
        connect(choices, &QButtonGroup::idToggled, this, [this, written](int id, bool checked) {
            // idToggled also fires for the button being unchecked; only the newly checked one
            // writes the field.
            if (checked)
                fields[static_cast<std::size_t>(written)]->setText(
                    m_calculator.choiceFieldText(id, m_separator));
        });
    }

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PositionInputsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(work);
    layout->addLayout(grid);
    // The note appears only when the position was typed with a separator other than the one in use
    // now. For example, a position typed with «.» is reopened where «,» is current.
    if (m_separator != decimalSeparator()) {
        auto *note
            = new QLabel(u"Числа этой позиции записаны с разделителем «%1» и читаются с ним."_s.arg(
                m_separator));
        note->setObjectName(u"SeparatorNote"_s);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addWidget(list);
    layout->addWidget(buttons);

    // Focus goes to the first field that can be typed in, with its text selected so typing
    // replaces it.
    for (QLineEdit *field : fields) {
        if (!field->isReadOnly()) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            break;
        }
    }
}

// Texts come in the calculator's field order. The choice is -1 when nothing is checked, and the
// separator is the position's, not the current one.
CalculationRequest PositionInputsDialog::request() const
{
    CalculationRequest r;
    for (const QLineEdit *field : fields)
        r.texts << field->text();
    r.choice = choices->checkedId();
    r.separator = m_separator;
    return r;
}

void PositionInputsDialog::accept()
{
    // m_result is set only when the calculator returns. When runGuarded reports a failure, the
    // dialog stays open and result() keeps its earlier value.
    if (runGuarded([this] { m_result = m_calculator(request()); }))
        QDialog::accept();
}
