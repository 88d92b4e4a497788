// The report of consumption against norms in its window.
#include "statement_windows/consumption_report_window.h"

#include "base/app_error.h"
#include "base/atomic_file.h"
#include "base/error_report.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"
#include "calc/materials.h"
#include "calc/number_rules.h"
#include "dialogs/questions.h"
#include "export/export_module.h"
#include "files/consumption_report.h"
#include "files/statement_print.h"
#include "log/log_file.h"
#include "statement_windows/statement_model.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The report's positions as a table model: its rows are the report's own, shown as they are.
class ReportRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A single reset replaces the header and the rows together, and the views then read everything
    // again.
    void setRows(QStringList header, std::vector<SheetRow> rows)
    {
        beginResetModel();
        m_header = std::move(header);
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The table is flat: any valid parent has no rows or columns.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_header.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const SheetRow &row = m_rows[std::size_t(index.row())];
        // A row may be shorter than the header. The missing cells show as empty.
        if (std::size_t(index.column()) >= row.size())
            return {};
        const SheetCell &cell = row[std::size_t(index.column())];
        if (role == Qt::DisplayRole)
            return cell.text;
        // Numeric cells are aligned right; text cells keep the default alignment.
        if (role == Qt::TextAlignmentRole && cell.number)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_header.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QStringList m_header;
    std::vector<SheetRow> m_rows;
};

// Rebuilds the table from the rows. Only the column numbered `editable` gets ItemIsEditable, and
// every other column has it cleared; passing -1 would leave none editable.
void fillTable(
    QTableWidget *table, const QStringList &header, const std::vector<SheetRow> &rows, int editable)
{
    table->clearContents();
    table->setColumnCount(int(header.size()));
    table->setHorizontalHeaderLabels(header);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c) {
            const SheetCell &cell = rows[std::size_t(r)][std::size_t(c)];
            auto *item = new QTableWidgetItem(cell.text);
            if (cell.number)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The flag is toggled on the item's default flags, so selection and enabling stay as
            // the item had them.
            item->setFlags(c == editable ? item->flags() | Qt::ItemIsEditable
                                         : item->flags() & ~Qt::ItemIsEditable);
            table->setItem(r, c, item);
        }
}
} // namespace

// Typed figures in the totals go through takeTyped to the model. The model's signals then call
// refresh, which rebuilds the tables from a freshly computed report.
ConsumptionReportWindow::ConsumptionReportWindow(
    StatementModel *model, std::function<QString()> date, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_date(std::move(date))
{
    setObjectName(u"consumptionReportWindow"_s);
    setWindowTitle(u"Отчет о расходе по нормам"_s);
    auto *title = new QLabel(
        u"<b>Отчет о расходе основных материалов в сравнении с производственными нормами</b>"_s);
    title->setWordWrap(true);
    positionsTable = new QTableView;
    // The rows model is parented to the view, so it is deleted with it.
    positionsTable->setModel(new ReportRowsModel(positionsTable));
    positionsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    positionsTable->setObjectName(u"reportPositionsTable"_s);
    positionsTable->setAccessibleName(u"Расход по нормам по позициям"_s);
    positionsTable->setAlternatingRowColors(true);
    positionsTable->verticalHeader()->hide();
    totalsTable = new QTableWidget;
    totalsTable->setObjectName(u"reportTotalsTable"_s);
    totalsTable->setAccessibleName(u"Итого по материалам"_s);
    totalsTable->verticalHeader()->hide();
    totalsTable->setEditTriggers(QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    auto *totalsLabel = new QLabel(
        u"&Итого по материалам — впишите фактический расход (F2 или двойной щелчок):"_s);
    totalsLabel->setBuddy(totalsTable);
    errorLabel = makeErrorLabel(u"reportErrorLabel"_s);
    errorLabel->hide();
    // Every cell change is routed through takeTyped, including ones made by refresh itself;
    // m_filling is what tells the two apart.
    connect(totalsTable, &QTableWidget::cellChanged, this,
        [this](int row, int column) { runGuarded([&] { takeTyped(row, column); }); });
    connect(m_model, &StatementModel::editRefused, this, [this](const QString &message) {
        // While hidden, the window ignores refusals. While shown, it puts the message under the
        // totals.
        if (!isVisible())
            return;
        errorLabel->setText(message);
        errorLabel->show();
    });

    excelButton = new QPushButton(u"&Excel…"_s);
    excelButton->setObjectName(u"reportExcelButton"_s);
    pdfButton = new QPushButton(u"&PDF…"_s);
    pdfButton->setObjectName(u"reportPdfButton"_s);
    printButton = new QPushButton(u"П&ечать…"_s);
    printButton->setObjectName(u"reportPrintButton"_s);
    auto *close = new QPushButton(u"Закрыть"_s);
    connect(excelButton, &QPushButton::clicked, this,
        guarded([this] { exportWithDialog(Format::Excel); }));
    connect(
        pdfButton, &QPushButton::clicked, this, guarded([this] { exportWithDialog(Format::Pdf); }));
    connect(printButton, &QPushButton::clicked, this, guarded([this] { print(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(excelButton);
    buttons->addWidget(pdfButton);
    buttons->addWidget(printButton);
    buttons->addStretch(1);
    buttons->addWidget(close);
    // The statement's undo steps from here too.
    QAction *undo = m_model->undoStack()->createUndoAction(this, u"Отменить"_s);
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_model->undoStack()->createRedoAction(this, u"Повторить"_s);
    redo->setShortcut(QKeySequence::Redo);
    addAction(undo);
    addAction(redo);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(positionsTable, 3);
    layout->addWidget(totalsLabel);
    layout->addWidget(totalsTable, 2);
    layout->addWidget(errorLabel);
    layout->addLayout(buttons);
    connect(m_model, &StatementModel::statementChanged, this, [this] { refresh(); });
    // A figure typed changes the totals only.
    connect(m_model, &StatementModel::actualConsumptionChanged, this,
        [this] { refresh(/*positions=*/false); });
    refresh();
    resize(1100, 640);
}

// Recomputes the whole report from the statement on every call. With positions false, only the
// totals table and m_materials are rebuilt.
void ConsumptionReportWindow::refresh(bool positions)
{
    const ConsumptionReport report
        = consumptionReport(m_model->statement(), m_date(), decimalSeparator());
    // While m_filling is set, takeTyped ignores cellChanged, so filling the totals is not taken
    // for typing.
    m_filling = true;
    if (positions)
        static_cast<ReportRowsModel *>(positionsTable->model())
            ->setRows(report.positionHeader, report.positions);
    // The totals' current cell stays where it was, for the next figure.
    const int row = totalsTable->currentRow(), column = totalsTable->currentColumn();
    fillTable(totalsTable, report.totalsHeader, report.totals, kActualColumn);
    totalsTable->setCurrentCell(row, column);
    m_filling = false;
    // Maps each totals row to its index in materials(); takeTyped uses it to find the key.
    m_materials = report.totalMaterials;
    // A totals-only refresh stops here, so column widths and button states stay as they were.
    if (!positions)
        return;
    // Columns fitted to the first rows: a long report costs no pass over all of them.
    positionsTable->horizontalHeader()->setResizeContentsPrecision(200);
    positionsTable->resizeColumnsToContents();
    positionsTable->horizontalHeader()->setStretchLastSection(true);
    totalsTable->resizeColumnsToContents();
    totalsTable->horizontalHeader()->setStretchLastSection(true);
    // The exports and print are enabled only when the report has positions.
    const bool any = !report.positions.empty();
    for (QPushButton *b : { excelButton, pdfButton, printButton })
        b->setEnabled(any);
}

void ConsumptionReportWindow::takeTyped(int row, int column)
{
    // Changes made while filling, changes in other columns, and rows without a material are all
    // ignored.
    if (m_filling || column != kActualColumn || row < 0 || row >= int(m_materials.size()))
        return;
    errorLabel->hide();
    QString text = totalsTable->item(row, column)->text();
    // The local decimal separator becomes a comma before the model sees the text. With "." as
    // separator, "12.5" becomes "12,5".
    text.replace(decimalSeparator(), u',');
    const QString key
        = QString::fromUtf16(materials()[std::size_t(m_materials[std::size_t(row)])].key);
    // When the model refuses, a totals-only refresh puts back the figure the model still holds.
    if (!m_model->changeActualConsumption(key, text))
        refresh(false); // the figure as it was
}

// Builds the report afresh. Excel failures arrive as a text and are raised as AppError; any other
// format is written as PDF bytes. Unlike the statement's export, nothing is marked saved.
void ConsumptionReportWindow::exportTo(Format format, const QString &path)
{
    const ConsumptionReport report
        = consumptionReport(m_model->statement(), m_date(), decimalSeparator());
    QByteArray bytes;
    if (format == Format::Excel) {
        QString error;
        bytes = statementExports().reportXlsx(report, &error);
        if (!error.isEmpty())
            throw AppError(error);
    } else {
        bytes = consumptionReportPdf(report);
    }
    try {
        writeFileAtomically(path, bytes);
    } catch (const EInOutError &e) {
        throw AppError(u"Не удалось сохранить отчет в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
}

void ConsumptionReportWindow::exportWithDialog(Format format)
{
    const bool excel = format == Format::Excel;
    // The proposed name is "data/Отчет о расходе " plus safeFileName of the date plus the
    // extension. An empty path means the dialog was cancelled, and nothing is written.
    const QString path = askForFilePath(this, u"Сохранить отчет о расходе по нормам"_s,
        excel ? u"Книга Excel (*.xlsx)"_s : u"PDF (*.pdf)"_s,
        u"data/Отчет о расходе "_s + safeFileName(m_date()) + (excel ? u".xlsx"_s : u".pdf"_s),
        QFileDialog::AcceptSave);
    if (!path.isEmpty())
        exportTo(format, path);
}

void ConsumptionReportWindow::print()
{
    // The preview is given a report built at the moment of printing, so it shows the figures as
    // they are now.
    statementExports().reportPreview(
        this, consumptionReport(m_model->statement(), m_date(), decimalSeparator()));
}
