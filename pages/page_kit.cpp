// Shared calculator page pieces.
#include "pages/page_kit.h"

#include "calc/number_rules.h"
#include "log/calculation_log.h"
#include "resources/pictures.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

InputField::InputField(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    // The fixed width of 72 is also given to read-only fields in PageBuilder::group, so both kinds
    // line up in a column.
    setFixedWidth(72);
}

void InputField::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // clicked is emitted after QLineEdit has handled the release, so the connected clear runs
    // after the caret is placed, and the field ends up empty.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ResultRow::show(const QString &text) const
{
    value->setText(text);
    value->setVisible(true);
}

CalculatorPage::CalculatorPage(const Calculator &calculator, CalculationLog &log, QWidget *parent)
    : QWidget(parent)
    , m_log(log)
    , m_calculator(calculator)
{
}

void CalculatorPage::bindRequest(std::vector<QLineEdit *> fields, QButtonGroup *choices,
    QPushButton *calculate, std::vector<ResultRow> rows)
{
    // Only the count is checked, and only in debug builds; the order of the fields is the caller's
    // to keep.
    Q_ASSERT(fields.size() == m_calculator.fields.size());
    m_fields = std::move(fields);
    m_choices = choices;
    m_calculate = calculate;
    m_rows = std::move(rows);
}

int CalculatorPage::choice() const
{
    // With no list, or with no button checked, the result is -1, which checkedId returns when
    // nothing is checked.
    return m_choices ? m_choices->checkedId() : -1;
}

CalculationRequest CalculatorPage::request() const
{
    CalculationRequest r;
    for (const QLineEdit *field : m_fields)
        r.texts << field->text();
    r.choice = choice();
    r.separator = decimalSeparator();
    return r;
}

// forget runs first, so if the calculator call does not return normally, present is never reached
// and the page offers no calculation. The norm set is fetched at each Calculate, so a change of
// norms applies from the next one.
void CalculatorPage::calculate()
{
    forget();
    present(m_calculator(request(), m_norms()));
}

void CalculatorPage::forget()
{
    // shownCalculationChanged is emitted only when a calculation was actually dropped, so repeated
    // Clears send no signal.
    if (!m_shown)
        return;
    m_shown.reset();
    emit shownCalculationChanged();
}

void CalculatorPage::present(const Calculation &calculation)
{
    for (const CalculationResult &r : calculation.results) {
        if (r.row < 0)
            continue;
        // at() throws for a row number past the page's rows; results with row -1 were skipped
        // above.
        const ResultRow &row = m_rows.at(static_cast<std::size_t>(r.row));
        row.show(r.text);
        // Which figure the value rests on, for the mouse and for a screen reader.
        const NormRecord *norm = calculation.norms.record(calculation, r);
        const QString figure = norm ? normDescription(*norm, r.unit) : QString();
        // With no norm record the tooltip is set to an empty string, which removes any figure left
        // from an earlier calculation.
        row.value->setToolTip(figure);
        // A screen reader hears the row's caption, as ever, and then the figure.
        const char *caption = "resultCaption";
        // The original caption is stored once, on the first presentation, because the description
        // is rewritten below. Without the stored copy, each calculation would append its figure to
        // the previous one: caption "C" with figure "F" gives "C. F" every time, not "C. F. F".
        if (!row.value->property(caption).isValid())
            row.value->setProperty(caption, row.value->accessibleDescription());
        const QString spoken = row.value->property(caption).toString();
        row.value->setAccessibleDescription(figure.isEmpty() ? spoken : spoken + u". "_s + figure);
    }
    // The log lines are appended after every row is shown, and the signal comes after m_shown is
    // set, so listeners read the new calculation.
    m_log.append(calculation.logLines());
    m_shown = calculation;
    emit shownCalculationChanged();
}

QString fieldCaption(const Calculator &calculator, int field)
{
    return QString::fromUtf16(calculator.fields[static_cast<std::size_t>(field)].caption);
}

QStringList choiceItems(const Calculator &calculator)
{
    QStringList items;
    for (const CalculatorChoice &c : calculator.choices)
        items << QString::fromUtf16(c.item);
    return items;
}

ResultRow addResultRow(QGridLayout *grid, int row, const QString &caption, QLabel *value)
{
    auto *captionLabel = new QLabel(caption);
    // The spacing is only raised to kCaptionGap, never lowered.
    if (grid->horizontalSpacing() < kCaptionGap)
        grid->setHorizontalSpacing(kCaptionGap);
    // The value starts hidden, and its accessible description holds the bare caption that present
    // later saves as the spoken caption.
    value->setVisible(false);
    value->setAccessibleDescription(caption);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(captionLabel, row, 0);
    grid->addWidget(value, row, 1);
    return { captionLabel, value };
}

void addInputRow(QGridLayout *grid, int row, const QString &caption, QLineEdit *field)
{
    auto *label = new QLabel(caption);
    label->setBuddy(field);
    field->setAccessibleName(caption);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

QString wrappedToolTip(const QString &text, int width)
{
    const QFontMetrics fm(QToolTip::font());
    QStringList lines;
    // Each paragraph is split at single spaces, and words are added while the line fits. A line is
    // broken only when it already has words, so a word wider than `width` stands alone on an
    // overlong line. An empty paragraph gives an empty line, so blank lines survive.
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        for (const QString &word : paragraph.split(u' ')) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    return lines.join(u'\n');
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

namespace {
QPushButton *makeButton(QWidget *parent, const QString &caption, const QString &picture, bool plain)
{
    auto *button = new QPushButton(caption, parent);
    button->setFixedSize(75, 25);
    // Plain buttons keep the same fixed size and have no icon.
    if (!plain) {
        button->setIcon(loadIconWithDisabled(picture));
        button->setIconSize(QSize(16, 16));
    }
    return button;
}
} // namespace

QPushButton *makeClearButton(QWidget *parent, bool plain)
{
    return makeButton(parent, u"&Очистить"_s, u"pencil"_s, plain);
}

QPushButton *makeCalculateButton(QWidget *parent, bool plain)
{
    return makeButton(parent, u"&Расчет"_s, u"calculator"_s, plain);
}

QLayout *buttonPairLayout(QPushButton *clear, QPushButton *calculate)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(clear);
    row->addWidget(calculate);
    return row;
}

void pressOnEnter(std::initializer_list<QLineEdit *> fields, QPushButton *button)
{
    for (QLineEdit *field : fields)
        QObject::connect(field, &QLineEdit::returnPressed, button, &QPushButton::click);
}

void hideResults(const std::vector<ResultRow> &rows)
{
    for (const ResultRow &r : rows)
        r.value->setVisible(false);
}

PageBuilder::PageBuilder(CalculatorPage *page)
    : m_page(page)
{
}

PageBuilder::Group PageBuilder::group(const QString &title, const std::vector<PageRow> &rows)
{
    // The grid row equals the row's position in `rows`, so headings and text lines also take up
    // grid rows.
    Group g { new QGroupBox(title, m_page), nullptr };
    g.grid = new QGridLayout(g.box);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const PageRow &r = rows[static_cast<std::size_t>(row)];
        switch (r.kind) {
        case PageRow::Input:
        case PageRow::ReadOnlyInput: {
            QLineEdit *field = nullptr;
            if (r.kind == PageRow::Input) {
                auto *input = new InputField(QString::fromUtf16(r.initial));
                // The field itself is the receiver, so the connection ends when the field is
                // destroyed.
                QObject::connect(input, &InputField::clicked, input, &QLineEdit::clear);
                field = input;
            } else {
                field = new QLineEdit(QString::fromUtf16(r.initial));
                field->setReadOnly(true);
                field->setFixedWidth(72);
            }
            // get() finds widgets by this objectName through findChild, so names must be unique
            // within the page.
            field->setObjectName(QLatin1String(r.name));
            addInputRow(g.grid, row, r.caption, field);
            m_fields.push_back(field);
            break;
        }
        case PageRow::Result: {
            auto *value = new QLabel;
            value->setObjectName(QLatin1String(r.name));
            // Results from every group this builder makes are added in call order, and that order
            // becomes the row numbers used by results.
            m_results.push_back(addResultRow(g.grid, row, r.caption, value));
            if (r.captionName)
                m_results.back().caption->setObjectName(QLatin1String(r.captionName));
            break;
        }
        case PageRow::Heading:
            g.grid->addWidget(boldLabel(r.caption), row, 0);
            break;
        case PageRow::Text:
            g.grid->addWidget(new QLabel(r.caption), row, 0);
            break;
        }
    }
    return g;
}

RadioGroup PageBuilder::radios(const QString &title, const QStringList &items, const char *name)
{
    const RadioGroup g = makeRadioGroup(title, items, m_page);
    g.box->setObjectName(QLatin1String(name));
    return g;
}

void PageBuilder::layOut(
    std::initializer_list<QWidget *> parts, QPushButton *clear, QPushButton *calculate)
{
    // Constructing the layout with m_page installs it as the page's layout, so the page can be
    // laid out only once.
    auto *page = new QVBoxLayout(m_page);
    page->setContentsMargins(8, 8, 8, 8);
    for (QWidget *part : parts)
        page->addWidget(part);
    page->addStretch(1);
    page->addLayout(buttonPairLayout(clear, calculate));
    // Every field made by group(), across all groups, presses Calculate on Enter.
    for (QLineEdit *field : m_fields)
        QObject::connect(field, &QLineEdit::returnPressed, calculate, &QPushButton::click);
}

RadioGroup makeRadioGroup(const QString &title, const QStringList &items, QWidget *parent)
{
    RadioGroup g;
    g.box = new QGroupBox(title, parent);
    g.box->setAccessibleName(title);
    auto *column = new QVBoxLayout(g.box);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    // QButtonGroup is exclusive by default. Ids equal the item index, so checkedId matches the
    // calculator's choice order; no button starts checked.
    g.buttons = new QButtonGroup(g.box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i]);
        g.buttons->addButton(button, i);
        column->addWidget(button);
    }
    return g;
}
