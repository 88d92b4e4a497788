// A job's order figures and each material's way from need to cost.
#include "job/job_order.h"

#include "calc/materials.h"

#include <QLocale>

using namespace Qt::StringLiterals;

int JobOrder::reserve(const QString &material) const
{
    const auto it = reserves.find(material);
    return it == reserves.end() ? 0 : it->second;
}

const PriceEntry *JobOrder::price(const QString &material) const
{
    const auto it = prices.find(material);
    // The pointer is into prices and stays valid only while that entry is not erased.
    return it == prices.end() ? nullptr : &it->second;
}

// The terms come from the reserve and the price entry's pack and kopecks. Without a price entry,
// the pack and price stay unset, so orderLine gives no packs and no cost.
OrderTerms JobOrder::terms(const QString &material) const
{
    OrderTerms t;
    t.reserveBasisPoints = reserve(material);
    if (const PriceEntry *p = price(material)) {
        t.pack = p->pack;
        t.priceKopecks = p->priceKopecks;
    }
    return t;
}

std::optional<int> percentFromText(const QString &text, int most)
{
    QString t = text.trimmed();
    if (t.endsWith(u'%'))
        t.chop(1);
    t = t.trimmed().replace(u'.', u',');
    const qsizetype comma = t.indexOf(u',');
    const QString whole = comma < 0 ? t : t.left(comma);
    const QString part = comma < 0 ? QString() : t.mid(comma + 1);
    // The whole part may have at most five digits and the part after the comma at most two. A
    // comma with nothing after it is refused, and any sign or other character fails the digit
    // check below.
    if (whole.isEmpty() || whole.size() > 5 || part.size() > 2 || (comma >= 0 && part.isEmpty()))
        return std::nullopt;
    for (const QString &digits : { whole, part })
        for (QChar c : digits)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    // The part after the comma is padded on the right: «2,5» gives 2 × 100 + 50 = 250, «12,5 %»
    // gives 1250, and «0,25» gives 25.
    const int points = whole.toInt() * 100 + part.leftJustified(2, u'0').toInt();
    if (points > most)
        return std::nullopt;
    return points;
}

QString percentText(int basisPoints, QChar separator)
{
    QString text = QString::number(basisPoints / 100);
    if (const int part = basisPoints % 100; part != 0) {
        // A trailing zero of the hundredths is dropped: 250 gives «2,5», 25 gives «0,25», and 500
        // gives «5».
        QString digits = QString::number(part).rightJustified(2, u'0');
        if (digits.endsWith(u'0'))
            digits.chop(1);
        text += separator + digits;
    }
    return text;
}

bool countedInPieces(int material)
{
    return QStringView(materials()[material].unit) == u"шт.";
}

std::vector<MaterialOrder> materialOrders(
    const std::vector<MaterialQuantity> &totals, const JobOrder &order)
{
    const auto all = materials();
    std::vector<MaterialOrder> out;
    out.reserve(totals.size());
    for (const MaterialQuantity &t : totals) {
        const QString key = QString::fromUtf16(all[t.material].key);
        MaterialOrder o;
        o.material = t.material;
        o.need = t.value;
        o.needText = t.text;
        o.reserveBasisPoints = order.reserve(key);
        if (const PriceEntry *p = order.price(key))
            o.price = *p;
        // The digits after the need's decimal separator, if it has one.
        int decimals = 0;
        // The digits at the end of the need's text count as its decimals, so «12,50» gives 2. A
        // text made only of digits has no separator, so «4368» gives 0.
        while (decimals < t.text.size() && t.text[t.text.size() - 1 - decimals].isDigit())
            ++decimals;
        if (decimals == t.text.size())
            decimals = 0;
        // These decimals let orderLine round a quantity that is neither in pieces nor in packs at
        // the digits the user sees.
        o.line = orderLine(t.value, countedInPieces(t.material), order.terms(key), decimals);
        out.push_back(std::move(o));
    }
    return out;
}

OrderCost jobCost(const std::vector<MaterialOrder> &orders, int vatBasisPoints)
{
    std::vector<OrderLine> lines;
    lines.reserve(orders.size());
    for (const MaterialOrder &o : orders)
        lines.push_back(o.line);
    return orderCost(lines, vatBasisPoints);
}

QString orderText(const MaterialOrder &order, QChar separator)
{
    const QString unit = QString::fromUtf16(materials()[order.material].unit);
    return packText(order.line, order.price && order.price->pack ? *order.price->pack : Pack {},
        unit, separator);
}

QString packsText(const MaterialOrder &order)
{
    if (!order.line.packs || !order.price || !order.price->pack)
        return {};
    // The count uses Russian grouping, and the pack name takes the form that fits it: 24 gives «24
    // поддона».
    return QLocale(QLocale::Russian, QLocale::Russia).toString(*order.line.packs) + u' '
        + packName(*order.price->pack, *order.line.packs);
}

QString costDisclaimer()
{
    return u"Цены — из вашего прайс-листа. Это стоимость материалов по вашим ценам, а не смета "
           u"по государственным сметным нормативам."_s;
}
