// The user's own price list: per material of the material table (matched by its key, never by a
// typed caption) the unit, the price in kopecks, the pack sold, the date of the price and its
// source. Its file is in files/price_list_file.h.
#pragma once

#include "job/order.h"

#include <QDate>
#include <QString>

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

// A money text typed by a user, «12,50», «1 250», «12.5»: exact kopecks, or nothing when it is no
// sum of roubles with at most two kopeck digits.
std::optional<qint64> kopecksFromText(const QString &text);
