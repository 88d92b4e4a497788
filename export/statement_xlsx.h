// The statement, the price list and the norm set as Excel workbooks (.xlsx), written with
// libxlsxwriter.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class PriceList;
struct PriceImport;
class Statement;
struct ConsumptionReport;

// The workbook's bytes: a title with the program and the date, the positions and the totals as
// numeric cells holding the stored doubles, a bold header row that stays frozen, sensible
// column widths and an A4 landscape page set-up. Throws AppError when the workbook cannot be
// made.
QByteArray statementXlsx(const Statement &statement, const QString &date);

// The price list in the columns of its CSV: prices as numbers in a money format, pack sizes as
// numbers, dates as dates. Throws AppError when the workbook cannot be made.
QByteArray priceListXlsx(const PriceList &list);
// The price list in a workbook's first sheet, in the same columns: prices, pack sizes and dates
// may be numbers or texts. Throws AppError when the bytes are no workbook that can be read.
PriceImport priceListFromXlsx(const QByteArray &bytes);

// The norm set's table: its header row bold and frozen, each figure a number where the double
// nearest to it gives its text back, else its text. Throws AppError when the workbook cannot be
// made.
QByteArray normTableXlsx(const QList<QStringList> &rows);
// The cell texts of a workbook's first sheet, row by row (a number as the sheet keeps it, with a
// point). Throws AppError when the bytes are no workbook that can be read.
QList<QStringList> rowsFromXlsx(const QByteArray &bytes);

// The report of consumption against norms: its positions and its totals on one sheet, numbers as
// numbers, A4 landscape one page wide with the header row repeated. Throws AppError when the
// workbook cannot be made.
QByteArray consumptionReportXlsx(const ConsumptionReport &report);
