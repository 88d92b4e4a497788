// The user's own price list: per material of the material table (matched by its key, never by a
// typed caption) the unit, the price in kopecks, the pack sold, the date of the price and its
// source; read from and written to CSV in the same columns, every row that cannot be taken
// reported with its reason.
#pragma once

#include "base/file_read.h"
#include "statement/order.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// The highest unit price taken, the most units in a pack, the longest source and pack name.
inline constexpr qint64 kMaxKopecks = 999'999'999'999'999;
inline constexpr double kMaxPackUnits = 1e9;
inline constexpr qsizetype kMaxSourceLength = 1000;
inline constexpr qsizetype kMaxPackNameLength = 100;

struct PriceEntry {
    QString material; // key into the material table
    qint64 priceKopecks = 0; // per unit of the material
    std::optional<Pack> pack;
    QDate date; // of the price
    QString source; // where the price comes from, as the user wrote it

    friend bool operator==(const PriceEntry &, const PriceEntry &) = default;
};

class PriceList {
public:
    const std::map<QString, PriceEntry> &entries() const { return m_entries; }
    const PriceEntry *find(const QString &material) const;
    void set(const PriceEntry &entry);
    void remove(const QString &material);

private:
    std::map<QString, PriceEntry> m_entries;
};

// The columns of the price list's CSV, in order.
QStringList priceListColumns();

// A money text typed by a user, «12,50», «1 250», «12.5»: exact kopecks, or nothing when it is no
// sum of roubles with at most two kopeck digits.
std::optional<qint64> kopecksFromText(const QString &text);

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
