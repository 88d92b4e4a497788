// Order quantities, costs and VAT.
#include "job/order.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The whole number at or above the quantity; within a billionth of a whole, that whole.
long double wholeAbove(long double quantity)
{
    const long double nearest = std::round(quantity);
    if (std::fabs(quantity - nearest) <= 1e-9L * std::max(1.0L, std::fabs(nearest)))
        return nearest;
    return std::ceil(quantity);
}

// Half up, to a whole kopeck.
qint64 roundKopecks(long double kopecks)
{
    return static_cast<qint64>(std::floor(kopecks + 0.5L));
}

} // namespace

QString packName(const Pack &pack, qint64 count)
{
    const QStringList forms = pack.name.split(u'|');
    if (forms.size() != 3)
        return pack.name;
    const qint64 tens = count % 100, ones = count % 10;
    if (tens >= 11 && tens <= 14)
        return forms[2];
    if (ones == 1)
        return forms[0];
    if (ones >= 2 && ones <= 4)
        return forms[1];
    return forms[2];
}

OrderLine orderLine(double need, bool countedInPieces, const OrderTerms &terms, int decimals)
{
    OrderLine line;
    line.need = need;
    long double quantity
        = static_cast<long double>(need) * (10000 + terms.reserveBasisPoints) / 10000.0L;
    // Beyond this a count of pieces or packs is no number to order (an overflowing need).
    constexpr long double kMostCounted = 1e15L;
    if (!std::isfinite(quantity) || std::fabs(quantity) > kMostCounted) {
        line.toOrder = static_cast<double>(quantity);
        line.overflow = true;
        return line;
    }
    if (terms.pack && terms.pack->units > 0) {
        const long double packs = wholeAbove(quantity / terms.pack->units);
        if (packs > kMostCounted) { // a pack of a billionth of a brick
            line.toOrder = static_cast<double>(quantity);
            line.overflow = true;
            return line;
        }
        line.packs = static_cast<qint64>(packs);
        quantity = packs * terms.pack->units;
    } else if (countedInPieces) {
        quantity = wholeAbove(quantity);
    } else if (decimals >= 0) {
        // From the need as it is shown (half up at its digits), so that with no reserve the
        // quantity to order is the need the user reads.
        const long double scale = std::pow(10.0L, std::min(decimals, 15));
        const long double shown = std::floor(static_cast<long double>(need) * scale + 0.5L);
        quantity = wholeAbove(shown * (10000 + terms.reserveBasisPoints) / 10000.0L) / scale;
    }
    line.toOrder = static_cast<double>(quantity);
    if (terms.priceKopecks) {
        const long double cost = quantity * static_cast<long double>(*terms.priceKopecks);
        if (std::fabs(cost) > static_cast<long double>(kMaxLineKopecks))
            line.overflow = true;
        else
            line.costKopecks = roundKopecks(cost);
    }
    return line;
}

OrderCost orderCost(const std::vector<OrderLine> &lines, int vatBasisPoints)
{
    OrderCost cost;
    for (const OrderLine &line : lines) {
        if (line.costKopecks)
            cost.sumKopecks += *line.costKopecks;
        else if (line.overflow)
            cost.overflow = true;
        else
            ++cost.linesWithoutPrice;
    }
    // sum × rate / 10000, half up, in whole numbers: no binary rounding on the way, and the sum
    // split so that the product cannot overflow.
    const qint64 high = cost.sumKopecks / 10000, low = cost.sumKopecks % 10000;
    cost.vatKopecks = high * vatBasisPoints + (low * vatBasisPoints + 5000) / 10000;
    cost.totalKopecks = cost.sumKopecks + cost.vatKopecks;
    return cost;
}

namespace {
// Whole roubles as `whole` writes them, and two kopeck digits after the separator.
QString kopecksText(qint64 kopecks, QChar separator, QString (*whole)(qint64))
{
    const qint64 roubles = kopecks / 100;
    const qint64 part = std::abs(kopecks % 100);
    const QString sign = kopecks < 0 && roubles == 0 ? u"-"_s : QString();
    return sign + whole(roubles) + separator + QString::number(part).rightJustified(2, u'0');
}
} // namespace

QString formatKopecks(qint64 kopecks)
{
    return kopecksText(kopecks, u',', [](qint64 roubles) {
        return QLocale(QLocale::Russian, QLocale::Russia).toString(roubles);
    });
}

QString plainKopecks(qint64 kopecks, QChar separator)
{
    return kopecksText(kopecks, separator, [](qint64 roubles) { return QString::number(roubles); });
}

QString shortestText(double value, QChar separator, bool grouped)
{
    QLocale russian(QLocale::Russian, QLocale::Russia);
    if (!grouped)
        russian.setNumberOptions(QLocale::OmitGroupSeparator);
    return russian.toString(value, 'f', QLocale::FloatingPointShortest).replace(u',', separator);
}

QString packText(const OrderLine &line, const Pack &pack, const QString &unit, QChar separator)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QString units = shortestText(line.toOrder, separator, true);
    if (!line.packs)
        return units + u' ' + unit;
    return russian.toString(*line.packs) + u' ' + packName(pack, *line.packs) + u" = "_s + units
        + u' ' + unit;
}
