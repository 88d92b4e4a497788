// The price list's file: CSV in the columns the user sees (UTF-8 with a byte-order mark, «;»
// between fields, decimal comma), read back with every row that cannot be taken reported with its
// reason; and where the user's own list is kept.
#pragma once

#include "base/file_read.h"
#include "job/price_list.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The columns of the price list's CSV, in order.
QStringList priceListColumns();

// The CSV of the list (UTF-8 with a byte-order mark, «;» between fields, decimal comma).
QByteArray priceListCsv(const PriceList &list);

// What an import took and what it refused: one line per refused row, «строка 4: неизвестный
// материал «tiles»».
struct PriceImport {
    PriceList list;
    QStringList refused; // the first kMaxRefusalsTold
    qsizetype refusedCount = 0; // all of them
};
inline constexpr qsizetype kMaxRefusalsTold = 1000;
// A CSV is read a row at a time; `progress` is told how far (in bytes) and may stop it
// (FileReadCancelled).
PriceImport priceListFromCsv(const QByteArray &bytes, const ReadProgress &progress = {});
// The same from rows of cell texts (a spreadsheet's), the first row naming the columns; a row's
// number in a refusal is its place in `rows`, counted from 1.
PriceImport priceListFromRows(const QList<QStringList> &rows);

// The largest price list file read.
inline constexpr qint64 kMaxPriceListBytes = 64 * 1024 * 1024;
// Where the user's price list is kept: prices.csv in the program's folder of the user's data
// ($XDG_DATA_HOME/kladomer), never in the working folder.
QString priceListPath();
// The list in the file (an empty list where there is none yet), with the rows it could not take;
// throws AppError when the file cannot be read.
PriceImport loadPriceList(const QString &path);
// Written atomically, its folder made where needed; throws AppError saying why it failed.
void savePriceList(const QString &path, const PriceList &list);
