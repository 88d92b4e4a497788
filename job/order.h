// From need to order: the quantity to order of a material (its need with a reserve, rounded up
// to whole pieces or whole packs) and what it costs, in exact kopecks.
//
// Rules:
// - to order = need × (1 + reserve), rounded up to a whole unit for a material counted in pieces
//   and to whole packs where a pack size is set; otherwise the need as shown (at its decimals)
//   × (1 + reserve), rounded up to those decimals;
// - a quantity within a billionth of a whole unit (or pack) counts as that whole: the binary noise
//   of a stored double never orders one piece or one pack more;
// - a line's cost = to order × the unit price, rounded once, half up, to the kopeck;
// - the sum adds the lines' kopecks exactly; VAT = sum × rate, rounded once, half up; the total
//   is the sum and the VAT.
#pragma once

#include <QString>

#include <optional>
#include <vector>

// A pack as it is sold: its name and how many units it holds (480 bricks). The name is one
// form («упак.») or the three Russian forms for 1, 2 to 4 and 5 or more, «поддон|поддона|поддонов».
struct Pack {
    QString name;
    double units = 0;

    friend bool operator==(const Pack &, const Pack &) = default;
};

// The user's figures for one material.
struct OrderTerms {
    int reserveBasisPoints = 0; // hundredths of a percent: 500 is 5 %
    std::optional<Pack> pack;
    std::optional<qint64> priceKopecks; // per unit; none: «нет цены»
};

struct OrderLine {
    double need = 0;
    double toOrder = 0; // in units
    std::optional<qint64> packs; // whole packs, where a pack is set
    std::optional<qint64> costKopecks; // none without a price, or when it is too large
    bool overflow = false; // a quantity or cost beyond what is counted: no cost, no sum
};

// The largest cost of one line: ten trillion roubles.
inline constexpr qint64 kMaxLineKopecks = 1'000'000'000'000'000;

// `decimals`: the digits the need shows; a quantity neither in pieces nor in packs is ordered at
// them. -1 keeps it as it stands.
OrderLine orderLine(double need, bool countedInPieces, const OrderTerms &terms, int decimals = -1);

struct OrderCost {
    qint64 sumKopecks = 0; // of the lines with a price
    qint64 vatKopecks = 0;
    qint64 totalKopecks = 0;
    int linesWithoutPrice = 0;
    bool overflow = false; // a line too large to count: the sum is not known
};

// VAT in hundredths of a percent: 2200 is the general rate of 22 % in force since 1 January 2026.
inline constexpr int kDefaultVatBasisPoints = 2200;

OrderCost orderCost(const std::vector<OrderLine> &lines, int vatBasisPoints);

// "11 137,50": roubles with thin groups and two kopeck digits.
QString formatKopecks(qint64 kopecks);
// A sum in roubles for a spreadsheet: «11137,50», no blanks between thousands.
QString plainKopecks(qint64 kopecks, QChar separator);
// A number in the fewest digits that give it back, in fixed notation, decimals after
// `separator`: «2,59875»; «11 520» with the Russian thousands separator when `grouped`, «11520»
// without.
QString shortestText(double value, QChar separator, bool grouped);
// «24 поддона = 11 520 шт.» for a line with packs; the quantity alone otherwise («4 368 шт.»),
// decimals after `separator`.
QString packText(
    const OrderLine &line, const Pack &pack, const QString &unit, QChar separator = u',');
// The form of the pack's name for the count: «поддон», «поддона», «поддонов».
QString packName(const Pack &pack, qint64 count);
