// The figures a recompute by the current norms changes.
#include "statement_windows/norm_change_dialog.h"

#include "calc/calculator.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Names the work of a record. When no calculator answers to the record's calculator id, the raw id
// is shown instead. A record with a choice (index ≥ 0) takes that choice's item, and the index is
// used unchecked against the calculator's choices. Any other record takes the calculator's work.
QString workText(const NormRecord &r)
{
    const Calculator *calculator = findCalculator(QString::fromStdString(r.calculator));
    if (!calculator)
        return QString::fromStdString(r.calculator);
    // A choice's item names its work («Кирпичная кладка 1,5 кирпича (360 мм.)»).
    return r.choice >= 0 ? QString::fromUtf16(calculator->choices[std::size_t(r.choice)].item)
                         : QString::fromUtf16(calculator->work);
}

// Builds one cell of the «Было»/«Станет» columns: figure, unit, measure and status, then « — » and
// the reason only when the record has one.
QString figureText(const NormRecord &r)
{
    QString text
        = u"%1 %2 на %3 (%4)"_s.arg(r.figure, normUnit(r.key), r.measure, normStatusText(r.status));
    if (!r.reason.isEmpty())
        text += u" — "_s + r.reason;
    return text;
}
} // namespace

// Compares each result of each listed row twice: once against the record the calculation's own
// norm set gives, once against the one `current` gives. Equal before/after pairs are merged into
// one change. Its count grows once per result met with that pair, so two results of one position
// on the same pair count twice. The search through `changes` is linear for every result.
std::vector<NormChange> normChanges(
    const Statement &statement, const std::vector<int> &rows, const NormSet &current)
{
    std::vector<NormChange> changes;
    for (const int row : rows) {
        const Calculation &c = statement.at(row).calculation;
        for (const CalculationResult &r : c.results) {
            const NormRecord *before = c.norms.record(c, r);
            const NormRecord *after = current.record(c, r);
            // A result either set has no record for, or whose figure stays the same, is no change
            // and is left out.
            if (!before || !after || before->figure == after->figure)
                continue;
            // Merged only when both records match, so one old record going to two different new
            // ones gives two rows.
            const auto it = std::find_if(changes.begin(), changes.end(),
                [&](const NormChange &n) { return n.before == *before && n.after == *after; });
            if (it != changes.end())
                ++it->positions;
            else
                changes.push_back({ *before, *after, 1 });
        }
    }
    return changes;
}

// `positions` is what the summary states; it is taken as given, not counted from `changes`.
NormChangeDialog::NormChangeDialog(
    const std::vector<NormChange> &changes, int positions, const NormSet &current, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"NormChangeDialog"_s);
    setWindowTitle(u"Пересчет по нынешним нормам"_s);
    summary = new QLabel(
        u"Позиций будет пересчитано: %1. Нормы: набор %2. Меняются нормы:"_s.arg(positions).arg(
            current.kindText()));
    summary->setWordWrap(true);
    // The model is parented to the dialog, so the dialog frees it along with the table that shows
    // it.
    auto *model = new QStandardItemModel(0, 5, this);
    model->setHorizontalHeaderLabels(
        { u"Работа"_s, u"Материал"_s, u"Позиций"_s, u"Было"_s, u"Станет"_s });
    for (const NormChange &n : changes) {
        // Cells follow the Column enum's order, which `row[Positions]` below relies on. The work
        // and material are named from the new record.
        QList<QStandardItem *> row { new QStandardItem(workText(n.after)),
            new QStandardItem(normName(n.after.key)),
            new QStandardItem(QString::number(n.positions)),
            new QStandardItem(figureText(n.before)), new QStandardItem(figureText(n.after)) };
        row[Positions]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QStandardItem *item : row) {
            item->setEditable(false);
            // Word wrap is off in the table, so the tooltip is where a long figure text can be
            // read whole.
            item->setToolTip(item->text());
        }
        model->appendRow(row);
    }
    table = new QTableView;
    table->setObjectName(u"normChangeTable"_s);
    table->setAccessibleName(u"Меняются нормы"_s);
    table->setModel(model);
    table->setWordWrap(false);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto *buttons = new QDialogButtonBox;
    // The default button, so Enter in the table accepts and the caller recomputes.
    QPushButton *take = buttons->addButton(u"&Пересчитать"_s, QDialogButtonBox::AcceptRole);
    take->setDefault(true);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(table, 1);
    layout->addWidget(buttons);
    resize(1180, 360);
    table->setFocus();
}
