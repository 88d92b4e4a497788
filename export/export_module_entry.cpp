// The export module's side: the Excel writer and reader and the print preview behind one table.
#include "export/export_module.h"

#include "base/app_error.h"
#include "export/statement_xlsx.h"
#include "files/consumption_report.h"
#include "files/price_list_file.h"
#include "files/statement_print.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {
// The routine's value, or `fallback` with the error's text: no exception leaves the module.
template <typename Routine, typename Value>
Value caught(Routine routine, Value fallback, QString *error)
{
    // An AppError or std::exception raised by the routine is turned into text in *error, and the
    // fallback is returned instead. The error pointer must therefore be non-null whenever the
    // routine can throw.
    try {
        return routine();
    } catch (const AppError &e) {
        *error = e.message();
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
    }
    return fallback;
}

QByteArray xlsx(const Statement &statement, const QString &date, QString *error)
{
    return caught([&] { return statementXlsx(statement, date); }, QByteArray(), error);
}

QByteArray priceListWorkbook(const PriceList &list, QString *error)
{
    return caught([&] { return priceListXlsx(list); }, QByteArray(), error);
}

bool priceListFromWorkbook(const QByteArray &bytes, PriceImport *result, QString *error)
{
    // *result is assigned only when the read succeeds; on failure it is left unchanged and false
    // is returned.
    return caught(
        [&] {
            *result = priceListFromXlsx(bytes);
            return true;
        },
        false, error);
}

QByteArray normTableWorkbook(const QList<QStringList> &rows, QString *error)
{
    return caught([&] { return normTableXlsx(rows); }, QByteArray(), error);
}

bool rowsOfWorkbook(const QByteArray &bytes, QList<QStringList> *rows, QString *error)
{
    return caught(
        [&] {
            *rows = rowsFromXlsx(bytes);
            return true;
        },
        false, error);
}

// The page is A4 landscape with 10 mm margins. The dialog emits paintRequested each time it
// redraws, and each emission paints the statement afresh. The lambda holds statement and date by
// reference, which works because exec() is modal and returns before they go out of scope.
void preview(QWidget *parent, const Statement &statement, const QString &date)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    printer.setDocName(u"Ведомость материалов"_s);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(u"Предварительный просмотр ведомости"_s);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&](QPrinter *p) { paintStatement(statement, date, p); });
    dialog.exec();
}

QByteArray reportWorkbook(const ConsumptionReport &report, QString *error)
{
    return caught([&] { return consumptionReportXlsx(report); }, QByteArray(), error);
}

void reportPreview(QWidget *parent, const ConsumptionReport &report)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    // Unlike the statement preview, the document name comes from the report's title.
    printer.setDocName(report.title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(u"Предварительный просмотр отчета"_s);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&](QPrinter *p) { paintConsumptionReport(report, p); });
    dialog.exec();
}

// The positional initialisers must follow StatementExports' member order exactly, since each slot
// is filled by position and not by name.
const StatementExports kExports { xlsx, preview, priceListWorkbook, priceListFromWorkbook,
    normTableWorkbook, rowsOfWorkbook, reportWorkbook, reportPreview };
} // namespace

// extern "C" keeps the symbol unmangled, so resolve() can find it by the plain name. The returned
// address points to static data that lives as long as the module stays loaded.
extern "C" Q_DECL_EXPORT const StatementExports *kladomerStatementExports()
{
    return &kExports;
}
