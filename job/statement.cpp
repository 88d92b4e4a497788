// Positions, their material quantities and the totals by material.
#include "job/statement.h"

#include "calc/calculator.h"
#include "calc/norm_table.h"

#include "calc/materials.h"
#include "calc/number_rules.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {
// The sum rounded to the nearest double; an infinity beyond the double range.
double storedValue(long double sum)
{
    // A double's last step at the top of its range is 2^971, so DBL_MAX + 2^970 is the midpoint to
    // 2^1024. Any sum below it rounds to a finite double. A sum at or above it would be outside
    // double's range, so it becomes an infinity of its sign. A NaN fails the comparison and comes
    // out as +infinity.
    constexpr long double edge
        = std::numeric_limits<double>::max() + static_cast<long double>(0x1p970);
    if (std::fabs(sum) < edge)
        return static_cast<double>(sum);
    return sum < 0 ? -std::numeric_limits<double>::infinity()
                   : std::numeric_limits<double>::infinity();
}
} // namespace

MaterialQuantity storedQuantity(int material, long double sum, int precision, QChar separator)
{
    MaterialQuantity q;
    q.material = material;
    q.value = storedValue(sum);
    // storedValue() turns every out-of-range sum into an infinity, so the finiteness test alone
    // picks the overflow text.
    q.text = std::isfinite(q.value) ? FormatQuantity(q.value, precision, separator)
                                    : u"переполнение"_s;
    return q;
}

// The first pass checks ids and names, the second checks parents, and the first fault stops
// everything; only then is the list grouped. For [A(1,0), a1(2,1), B(3,0), b1(4,3), a2(5,1)] the
// result is A, a1, a2, B, b1.
std::optional<std::vector<JobSection>> orderedSections(
    std::vector<JobSection> sections, QString *error)
{
    // A null error is allowed here: the refusal is then only the empty result.
    const auto refuse = [&](const QString &why) -> std::optional<std::vector<JobSection>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (sections.size() > std::size_t(kMaxSections))
        return refuse(u"разделов больше %1"_s.arg(kMaxSections));
    std::unordered_map<int, std::size_t> indexOf;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const JobSection &s = sections[i];
        const QString quoted = s.name.left(100);
        if (s.id <= 0)
            return refuse(u"у раздела «%1» неверный номер %2"_s.arg(quoted).arg(s.id));
        // emplace() keeps the first index for an id and returns false on a repeat. The later
        // passes rely on indexOf naming each id once.
        if (!indexOf.emplace(s.id, i).second)
            return refuse(u"номер раздела %1 встречается дважды"_s.arg(s.id));
        if (s.name.trimmed().isEmpty())
            return refuse(u"у раздела %1 нет названия"_s.arg(s.id));
        if (s.name.size() > kMaxNameLength)
            return refuse(u"название раздела %1 длиннее %2 знаков"_s.arg(s.id).arg(kMaxNameLength));
    }
    // Sections known to lead up to a section of the job, each walked once.
    std::vector<char> leadsUp(sections.size(), 0);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const JobSection &s = sections[i];
        const QString quoted = s.name.left(100);
        if (s.parent == 0)
            continue;
        const auto parent = indexOf.find(s.parent);
        if (parent == indexOf.end())
            return refuse(
                u"раздел «%1» входит в раздел %2, которого нет"_s.arg(quoted).arg(s.parent));
        // A chain of parents that comes back to the section is a section of itself.
        path.clear();
        // Climbs from the parent until it reaches a top section or one already known to lead up.
        // Marking the walked path afterwards means each section is climbed at most once over the
        // whole loop. Reaching i again means the chain loops back to this section. A path longer
        // than the list means the walk is circling among other sections, which would otherwise
        // never end.
        for (std::size_t up = parent->second; !leadsUp[up] && sections[up].parent != 0;) {
            const auto next = indexOf.find(sections[up].parent);
            if (up == i || path.size() > sections.size())
                return refuse(u"раздел «%1» входит сам в себя"_s.arg(quoted));
            if (next == indexOf.end())
                break; // told when that section's turn comes
            path.push_back(up);
            up = next->second;
        }
        for (std::size_t up : path)
            leadsUp[up] = 1;
        // Every section in a loop of parents would also look like a third level. Testing depth
        // after the loop test reports such a loop as a section of itself instead.
        if (sections[parent->second].parent != 0)
            return refuse(u"раздел «%1» — третий уровень; разделы вкладываются не глубже двух "
                          u"уровней"_s.arg(quoted));
    }
    // By now every non-top section's parent is a top section. Grouping children under top sections
    // in list order therefore puts each section in the result exactly once.
    std::unordered_map<int, std::vector<std::size_t>> children;
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i].parent != 0)
            children[sections[i].parent].push_back(i);
    std::vector<JobSection> ordered;
    ordered.reserve(sections.size());
    for (const JobSection &top : sections) {
        if (top.parent != 0)
            continue;
        ordered.push_back(top);
        if (const auto own = children.find(top.id); own != children.end())
            for (std::size_t i : own->second)
                ordered.push_back(sections[i]);
    }
    return ordered;
}

std::optional<int> countFromText(const QString &text, QString *error)
{
    const QString digits = text.trimmed();
    // A long text is quoted by its start, never through the middle of a character.
    QString quoted = text.left(40);
    if (quoted.size() < text.size()) {
        // A 60-letter text is quoted as its first 40 units and «…». If the 40th unit is the first
        // half of a surrogate pair, 39 are kept.
        if (quoted.back().isHighSurrogate())
            quoted.chop(1);
        quoted += u'…';
    }
    // error is written without a check here, so callers pass one. kMaxCount is shown with Russian
    // digit grouping.
    const auto refuse = [&](const QString &why) -> std::optional<int> {
        *error = u"Количество «%1» не принято: %2. Количество — целое число штук от 1 до %3."_s.arg(
            quoted, why, QLocale(QLocale::Russian).toString(kMaxCount));
        return std::nullopt;
    };
    if (digits.isEmpty())
        return refuse(u"пустое значение"_s);
    // The first non-digit picks the message: «1,5» is a fraction, «-3» is negative, and «1e9» or
    // «+5» are just not digits.
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return refuse(c == u',' || c == u'.' ? u"дробное число"_s
                    : c == u'-'                  ? u"отрицательное число"_s
                                                 : u"допустимы только цифры"_s);
    }
    bool ok = false;
    // More than 12 digits counts as too big without parsing. Twelve digits always fit a qlonglong.
    // «0» passes here and is refused below.
    const qlonglong count = digits.size() > 12 ? -1 : digits.toLongLong(&ok);
    if (!ok || count > kMaxCount)
        return refuse(u"слишком большое число"_s);
    if (count < 1)
        return refuse(u"меньше одной штуки"_s);
    return static_cast<int>(count);
}

std::optional<QString> nameFromText(const QString &text, QString *error)
{
    // Both the length and the limit are in UTF-16 code units, shown with Russian digit grouping.
    if (text.size() > kMaxNameLength) {
        *error
            = u"Наименование не принято: в нем %1 знаков, а в ячейку помещается не более %2."_s.arg(
                QLocale(QLocale::Russian).toString(text.size()),
                QLocale(QLocale::Russian).toString(kMaxNameLength));
        return std::nullopt;
    }
    return text;
}

// Keeps one sum per piece. Whole-position figures are that sum times the count, taken when shown
// or totalled.
Statement::Entry Statement::makeEntry(StatementPosition position)
{
    // These are read before the position is moved into its shared holder below; after that only
    // e.position reaches it.
    const int count = position.count;
    const bool newer = position.newer != nullptr;
    const void *norms = position.calculation.norms.identity();
    Entry e { std::make_shared<StatementPosition>(std::move(position)), count, newer, norms, {} };
    const auto all = materials();
    for (const CalculationResult &r : e.position->calculation.results) {
        switch (r.kind) {
        case ResultKind::Material:
            break;
        case ResultKind::WorkQuantity: // the work's own column (workQuantity())
        case ResultKind::Subtotal: // the sum of materials counted in their own rows
        case ResultKind::OtherUnit: // counted in the material's own unit, by its own result
            continue;
        }
        if (r.value == 0)
            continue; // a material the work does not use (turf of a sowing) is no line to order
        const Material *m = findMaterial(r.material);
        if (!m)
            continue;
        // This is the material's index in the materials() table, the same index m_uses and the
        // subtotal rows use.
        const int index = static_cast<int>(m - all.data());
        auto it = std::find_if(e.perPiece.begin(), e.perPiece.end(),
            [index](const PieceMaterial &p) { return p.material == index; });
        if (it == e.perPiece.end()) {
            e.perPiece.push_back({ index, static_cast<long double>(r.value), r.precision });
        } else {
            it->sum += r.value; // "Олифа, кг" and "Олифа,кг " of one painting
            it->precision = std::max(it->precision, r.precision);
        }
    }
    return e;
}

int Statement::newerCount() const
{
    return int(std::count_if(
        m_positions.begin(), m_positions.end(), [](const Entry &e) { return e.newer; }));
}

// Copy-on-write: setName(), setCount() and rearrange() change a position only through here, so an
// earlier copy of the statement keeps the old position. The Entry's cached fields are left alone.
StatementPosition &Statement::own(Entry &entry)
{
    // Only this statement holds a position whose count is one: no other thread can see it.
    if (entry.position.use_count() > 1)
        entry.position = std::make_shared<StatementPosition>(*entry.position);
    return *entry.position;
}

void Statement::countUse(const Entry &entry, int delta)
{
    // Grows the table to the current materials() size, keeping existing counts, so indices taken
    // from that table fall inside it.
    m_uses.resize(materials().size(), 0);
    for (const PieceMaterial &p : entry.perPiece)
        m_uses[static_cast<std::size_t>(p.material)] += delta;
}

void Statement::insert(int index, StatementPosition position)
{
    std::vector<StatementPosition> one;
    one.push_back(std::move(position));
    insert(index, std::move(one));
}

StatementPosition Statement::take(int index)
{
    return std::move(take(index, 1).front());
}

// Counts the new positions per section rank to shift the section starts afterwards. index must lie
// among the positions of their section, or the starts stop matching.
void Statement::insert(int index, std::vector<StatementPosition> positions)
{
    std::vector<Entry> entries;
    entries.reserve(positions.size());
    std::vector<int> perRank(m_sections.size() + 1, 0);
    for (StatementPosition &p : positions) {
        p.count = std::max(1, p.count);
        // A position of a section the statement does not have is one of no section.
        int rank = sectionRank(p.section);
        if (rank < 0) {
            p.section = 0;
            rank = 0;
        }
        ++perRank[std::size_t(rank)];
        entries.push_back(makeEntry(std::move(p)));
        countUse(entries.back(), +1);
    }
    m_positions.insert(m_positions.begin() + index, std::make_move_iterator(entries.begin()),
        std::make_move_iterator(entries.end()));
    // Each rank's start moves by the positions inserted at lower ranks. Take starts {0, 2, 5, 7}:
    // two positions of no section, three in A, two in B. One position added to A gives {0, 2, 6,
    // 8}.
    for (std::size_t rank = 1, added = 0; rank < m_starts.size(); ++rank)
        m_starts[rank] += int(added += std::size_t(perRank[rank - 1]));
}

// Works like insert() in reverse: it uncounts materials, counts the removed positions per rank,
// and shrinks the later starts the same way.
std::vector<StatementPosition> Statement::take(int index, int count)
{
    const auto first = m_positions.begin() + index;
    const auto last = first + count;
    std::vector<StatementPosition> out;
    out.reserve(static_cast<std::size_t>(count));
    std::vector<int> perRank(m_sections.size() + 1, 0);
    for (auto it = first; it != last; ++it) {
        countUse(*it, -1);
        ++perRank[std::size_t(std::max(0, sectionRank(it->position->section)))];
        // A position no copy shares is moved out, a shared one copied.
        if (it->position.use_count() == 1)
            out.push_back(std::move(*it->position));
        else
            out.push_back(*it->position);
    }
    m_positions.erase(first, last);
    for (std::size_t rank = 1, taken = 0; rank < m_starts.size(); ++rank)
        m_starts[rank] -= int(taken += std::size_t(perRank[rank - 1]));
    return out;
}

const JobSection *Statement::section(int id) const
{
    const int rank = sectionRank(id);
    // Rank 1 is m_sections[0]; id 0 and unknown ids give nullptr.
    return rank > 0 ? &m_sections[std::size_t(rank - 1)] : nullptr;
}

int Statement::sectionRank(int id) const
{
    if (id == 0)
        return 0;
    const auto it = m_rankOf.find(id);
    return it == m_rankOf.end() ? -1 : it->second;
}

void Statement::setSections(std::vector<JobSection> sections)
{
    m_sections = std::move(sections);
    m_rankOf.clear();
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_rankOf.emplace(m_sections[i].id, int(i) + 1);
}

std::pair<int, int> Statement::ownPositions(int id) const
{
    const int rank = sectionRank(id);
    // An unknown id gives the empty range [0, 0). With starts {0, 2, 5, 7}, the first section
    // gives [2, 5).
    if (rank < 0)
        return { 0, 0 };
    return { m_starts[std::size_t(rank)], m_starts[std::size_t(rank) + 1] };
}

std::pair<int, int> Statement::scopePositions(int id) const
{
    const int rank = sectionRank(id);
    if (rank <= 0)
        return ownPositions(id);
    // A section's own sections follow it in the order.
    std::size_t end = std::size_t(rank);
    // m_sections[end] has rank end + 1. With A, a1 (of A), B: for A, end goes from 1 to 2 and
    // stops at B, giving [start of A, start of B). A second-level section has no sections of its
    // own, so it gets only its own range.
    while (end < m_sections.size() && m_sections[end].parent == id)
        ++end;
    return { m_starts[std::size_t(rank)], m_starts[end + 1] };
}

Statement Statement::part(int id) const
{
    Statement out;
    std::vector<JobSection> sections;
    if (const JobSection *s = section(id)) {
        // The section becomes a top section of the part, so its own sections stay second level. Id
        // 0 or an unknown id brings no sections.
        sections.push_back({ s->id, s->name, 0 });
        for (const JobSection &own : m_sections)
            if (own.parent == id)
                sections.push_back(own);
    }
    const auto [first, last] = scopePositions(id);
    std::vector<StatementPosition> positions;
    for (int i = first; i < last; ++i)
        positions.push_back(at(i));
    out.assign(std::move(sections), std::move(positions));
    out.setOrder(m_order);
    out.setActualConsumption(m_actual);
    return out;
}

// Positions must already lie in rank order. A rank without positions gets the start of the next
// rank that has some, or the count. Ranks [0, 0, 2, 2] with two sections give {0, 2, 2, 4}, so the
// first section is [2, 2).
void Statement::countStarts()
{
    m_starts.assign(m_sections.size() + 2, 0);
    std::size_t rank = 0;
    for (std::size_t i = 0; i < m_positions.size(); ++i) {
        const auto r = std::size_t(std::max(0, sectionRank(m_positions[i].position->section)));
        while (rank < r)
            m_starts[++rank] = int(i);
    }
    while (rank + 1 < m_starts.size())
        m_starts[++rank] = size();
}

void Statement::assign(std::vector<JobSection> sections, std::vector<StatementPosition> positions)
{
    m_positions.clear();
    m_uses.clear();
    setSections(std::move(sections));
    // All zeros is the start table of an empty statement, so insert() at 0 builds the real starts
    // from its per-rank counts.
    m_starts.assign(m_sections.size() + 2, 0);
    // In the order of their sections (a section that is none: no section), then put in at once.
    std::vector<int> ranks;
    ranks.reserve(positions.size());
    for (const StatementPosition &p : positions)
        ranks.push_back(std::max(0, sectionRank(p.section)));
    std::vector<int> order(positions.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The sort is stable, so the given order holds within each section. Unknown sections sort with
    // rank 0, and insert() then sets their section to 0.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return ranks[std::size_t(a)] < ranks[std::size_t(b)]; });
    std::vector<StatementPosition> sorted;
    sorted.reserve(positions.size());
    for (int i : order)
        sorted.push_back(std::move(positions[std::size_t(i)]));
    insert(0, std::move(sorted));
}

// Entries are moved, not rebuilt, so their cached sums stay. m_uses is not recounted, so it stays
// right only when order names each former position exactly once.
void Statement::rearrange(std::vector<JobSection> sections, const std::vector<int> &order,
    const std::vector<int> &sectionOf)
{
    std::vector<Entry> entries;
    entries.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        entries.push_back(std::move(m_positions[std::size_t(order[i])]));
        // A position whose section does not change skips own(), so a shared one is not copied for
        // nothing.
        if (entries.back().position->section != sectionOf[i])
            own(entries.back()).section = sectionOf[i];
    }
    m_positions = std::move(entries);
    setSections(std::move(sections));
    countStarts();
}

// Level 0 is no section, then each section's rank, then the job one past the last rank: with three
// sections, kWholeJob is level 4.
int Statement::Subtotals::level(int scope) const
{
    if (scope == kWholeJob)
        return int(m_ids.size()) + 1;
    if (scope == 0)
        return 0;
    // m_ids is sorted by id and ranks start at 1, so the lower bound of (scope, 0) is scope's own
    // pair when one exists.
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), std::pair(scope, 0));
    return it == m_ids.end() || it->first != scope ? -1 : it->second;
}

MaterialQuantity Statement::Subtotals::quantity(int scope, int material, QChar separator) const
{
    const int l = level(scope);
    if (l < 0 || material < 0 || std::size_t(material) >= m_materials)
        return { material, 0, QString() };
    // Each level is a row m_materials wide. A zero precision marks a material the scope never
    // received.
    const std::size_t at = std::size_t(l) * m_materials + std::size_t(material);
    if (m_precisions[at] == 0)
        return { material, 0, QString() };
    return storedQuantity(material, m_values[at], m_precisions[at], separator);
}

std::vector<MaterialQuantity> Statement::Subtotals::of(int scope, QChar separator) const
{
    std::vector<MaterialQuantity> out;
    const int l = level(scope);
    if (l < 0)
        return out;
    const std::size_t first = std::size_t(l) * m_materials;
    for (std::size_t m = 0; m < m_materials; ++m)
        if (m_precisions[first + m] > 0)
            out.push_back(
                storedQuantity(int(m), m_values[first + m], m_precisions[first + m], separator));
    return out;
}

// The first pass sums each rank's own positions into that rank's row. The second pass, from the
// last rank down, stores each section and adds it to its parent's row or to the job row.
Statement::Subtotals Statement::subtotals() const
{
    constexpr std::size_t kPrefetchAhead = 8;
    // A total adds the positions' stored quantities, as every later step reads stored values,
    // and shows the digits of the most precise result it adds.
    Subtotals out;
    const std::size_t m = materials().size();
    const std::size_t ranks = m_sections.size() + 1;
    out.m_materials = m;
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        out.m_ids.emplace_back(m_sections[i].id, int(i) + 1);
    std::sort(out.m_ids.begin(), out.m_ids.end());
    out.m_values.assign((ranks + 1) * m, 0);
    out.m_precisions.assign((ranks + 1) * m, 0);
    std::vector<long double> sums((ranks + 1) * m, 0);
    for (std::size_t rank = 0; rank < ranks; ++rank) {
        long double *sum = sums.data() + rank * m;
        int *precision = out.m_precisions.data() + rank * m;
        // This reads m_starts, so the starts must be current: rank r holds positions [m_starts[r],
        // m_starts[r + 1]).
        for (int i = m_starts[rank]; i < m_starts[rank + 1]; ++i) {
            const Entry &e = m_positions[std::size_t(i)];
            // Positions put in the middle have their sums elsewhere in memory than their
            // neighbours': the sums a few positions on are asked for early.
            if (std::size_t(i) + kPrefetchAhead < m_positions.size())
                __builtin_prefetch(m_positions[std::size_t(i) + kPrefetchAhead].perPiece.data());
            for (const PieceMaterial &p : e.perPiece) {
                // Each position adds the stored figure quantity() shows for it, not its unrounded
                // sum.
                sum[p.material] += storedValue(p.sum * e.count);
                precision[p.material] = std::max(precision[p.material], p.precision);
            }
        }
    }
    // The job's level starts from the positions of no section; then each section, from the last
    // (a section's own sections follow it), is stored and added to the level above it.
    const std::size_t job = ranks * m;
    std::copy(sums.begin(), sums.begin() + std::ptrdiff_t(m), sums.begin() + std::ptrdiff_t(job));
    std::copy(out.m_precisions.begin(), out.m_precisions.begin() + std::ptrdiff_t(m),
        out.m_precisions.begin() + std::ptrdiff_t(job));
    // Own sections follow their parent, so they have higher ranks and are folded in before the
    // parent is stored. With A (rank 1) and its a1 (rank 2), a1 is stored and added to A; then A,
    // now including a1, is added to the job.
    for (std::size_t rank = ranks; rank-- > 1;) {
        const int parent = m_sections[rank - 1].parent;
        const std::size_t up = parent == 0 ? job : std::size_t(sectionRank(parent)) * m;
        for (std::size_t i = 0; i < m; ++i) {
            const std::size_t at = rank * m + i;
            // A section that has a material only through its own sections already carries the
            // precision they raised, so it is not skipped.
            if (out.m_precisions[at] == 0)
                continue;
            out.m_values[at] = storedValue(sums[at]);
            sums[up + i] += out.m_values[at];
            out.m_precisions[up + i] = std::max(out.m_precisions[up + i], out.m_precisions[at]);
        }
    }
    for (std::size_t i = 0; i < m; ++i) {
        out.m_values[i] = storedValue(sums[i]);
        out.m_values[job + i] = storedValue(sums[job + i]);
    }
    return out;
}

void Statement::setName(int index, const QString &name)
{
    own(m_positions.at(index)).name = name;
}

void Statement::setCount(int index, int count)
{
    Entry &entry = m_positions.at(index);
    // quantity() and subtotals() multiply by the Entry's cached count, so both copies are set. A
    // count of 0 or below becomes 1.
    entry.count = own(entry).count = std::max(1, count);
}

void Statement::replace(int index, StatementPosition position)
{
    Entry &entry = m_positions.at(index);
    countUse(entry, -1);
    position.count = std::max(1, position.count);
    // m_starts is not touched, so the new position must stay in the section of the one it
    // replaces.
    entry = makeEntry(std::move(position));
    countUse(entry, +1);
}

std::vector<int> Statement::usedMaterials() const
{
    std::vector<int> out;
    for (std::size_t i = 0; i < m_uses.size(); ++i) {
        if (m_uses[i] > 0)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

MaterialQuantity Statement::quantity(int index, int material, QChar separator) const
{
    const Entry &e = m_positions.at(index);
    // This uses the same product and rounding as subtotals(), so a column adds up to its total.
    for (const PieceMaterial &p : e.perPiece) {
        if (p.material == material)
            return storedQuantity(material, p.sum * e.count, p.precision, separator);
    }
    return { material, 0, QString() };
}

MaterialQuantity Statement::workQuantity(int index, QChar separator) const
{
    const StatementPosition &p = at(index);
    if (const CalculationResult *w = p.calculation.workQuantity())
        return storedQuantity(
            -1, static_cast<long double>(w->value) * p.count, w->precision, separator);
    return {};
}

std::vector<MaterialQuantity> Statement::totals(QChar separator) const
{
    return subtotals().of(kWholeJob, separator);
}

// Skips positions without a calculator, positions whose calculator is not made from a firm's work,
// and positions whose work is found by id and still equal.
std::vector<std::pair<int, const Calculator *>> Statement::positionsOffWorks(
    const std::vector<FirmWork> &works) const
{
    std::vector<std::pair<int, const Calculator *>> rows;
    for (int i = 0; i < size(); ++i) {
        const Calculator *calculator = at(i).calculation.calculator;
        if (!calculator || !calculator->firmWork)
            continue;
        const FirmWork &made = *calculator->firmWork;
        const auto now = std::find_if(
            works.begin(), works.end(), [&](const FirmWork &w) { return w.id == made.id; });
        if (now != works.end() && *now == made)
            continue;
        // A definition found by id but with another number of fields cannot take the stored
        // inputs, so it gets nullptr like a deleted one.
        const bool fits
            = now != works.end() && now->fieldCaptions().size() == made.fieldCaptions().size();
        rows.emplace_back(i, fits ? &firmCalculator(*now) : nullptr);
    }
    return rows;
}

std::vector<int> Statement::positionsOffNorms(const NormSet &current) const
{
    std::vector<int> rows;
    // Caches sameFigures() by set identity, calculator and choice; the first position of each key
    // decides for every later position with that key.
    std::map<std::tuple<const void *, const Calculator *, int>, bool> same;
    for (int i = 0; i < size(); ++i) {
        // The identity cached by makeEntry() lets most positions be skipped without reading their
        // calculation.
        if (m_positions[std::size_t(i)].norms == current.identity())
            continue; // the same set: its figures are the same
        const Calculation &c = at(i).calculation;
        if (c.norms.sharesRecordsWith(current))
            continue;
        const auto key = std::tuple(c.norms.identity(), c.calculator, c.request.choice);
        auto it = same.find(key);
        if (it == same.end())
            it = same.emplace(key, sameFigures(c.norms, current, c)).first;
        if (!it->second)
            rows.push_back(i);
    }
    return rows;
}

std::optional<QString> actualConsumptionFromText(const QString &text, QString *error)
{
    // A blank text is accepted as nothing reported: it returns an empty string, not nullopt.
    if (text.trimmed().isEmpty())
        return QString();
    QString figure;
    // An empty answer from checkNormFigure() means the text is accepted, and figure then holds the
    // text to keep.
    if (checkNormFigure(text, &figure).isEmpty())
        return figure;
    if (error)
        *error = u"Фактический расход «%1» не принят: нужно число не меньше нуля, например "
                 u"1250,5"_s.arg(text.trimmed());
    return std::nullopt;
}
