// The user's own price list: per material of the material table (matched by its key, never by a
// typed caption) the unit, the price in kopecks, the pack sold, the date of the price and its
// source; read from and written to CSV in the same columns, every row that cannot be taken
// reported with its reason.
#pragma once

#include "statement/order.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

struct PriceEntry {
    QString material; // key into the material table
    qint64 priceKopecks = 0; // per unit of the material
    std::optional<Pack> pack;
    QDate date; // of the price
    QString source; // where the price comes from, as the user wrote it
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
    QStringList refused;
};
PriceImport priceListFromCsv(const QByteArray &bytes);
