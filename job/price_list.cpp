// The price list as data: its entries by material and money typed as text.
#include "job/price_list.h"

using namespace Qt::StringLiterals;

const PriceEntry *PriceList::find(const QString &material) const
{
    const auto it = m_entries.find(material);
    // Points into the map's own node, so it stays valid while other materials are set or removed,
    // until this material is removed.
    return it == m_entries.end() ? nullptr : &it->second;
}

void PriceList::set(const PriceEntry &entry)
{
    // One entry per material: setting a material already listed replaces its entry whole.
    m_entries[entry.material] = entry;
}

void PriceList::remove(const QString &material)
{
    m_entries.erase(material);
}

std::optional<qint64> kopecksFromText(const QString &text)
{
    QString t = text.trimmed();
    // «1 250», with a plain or no-break space, reads as 1250.
    t.remove(u' ').remove(QChar(0x00A0));
    t.replace(u'.', u',');
    const qsizetype comma = t.indexOf(u',');
    const QString roubles = comma < 0 ? t : t.left(comma);
    const QString kopecks = comma < 0 ? QString() : t.mid(comma + 1);
    // At most 13 rouble digits: 9 999 999 999 999 roubles 99 kopecks is exactly kMaxKopecks. «12,»
    // and «,5» are refused.
    if (roubles.isEmpty() || roubles.size() > 13 || kopecks.size() > 2
        || (comma >= 0 && kopecks.isEmpty()))
        return std::nullopt;
    for (const QString &part : { roubles, kopecks })
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    // A lone kopeck digit means tens: «12.5» gives 12 * 100 + 50 = 1250.
    return roubles.toLongLong() * 100 + kopecks.leftJustified(2, u'0').toLongLong();
}
