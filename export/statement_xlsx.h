// The statement and the price list as Excel workbooks (.xlsx), written with libxlsxwriter.
#pragma once

#include <QByteArray>
#include <QString>

class PriceList;
struct PriceImport;
class Statement;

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
