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

using namespace Qt::StringLiterals;

namespace {
// The sum rounded to the nearest double; an infinity beyond the double range.
double storedValue(long double sum)
{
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
    q.text = std::isfinite(q.value) ? FormatQuantity(q.value, precision, separator)
                                    : u"переполнение"_s;
    return q;
}

std::optional<int> countFromText(const QString &text, QString *error)
{
    const QString digits = text.trimmed();
    // A long text is quoted by its start, never through the middle of a character.
    QString quoted = text.left(40);
    if (quoted.size() < text.size()) {
        if (quoted.back().isHighSurrogate())
            quoted.chop(1);
        quoted += u'…';
    }
    const auto refuse = [&](const QString &why) -> std::optional<int> {
        *error = u"Количество «%1» не принято: %2. Количество — целое число штук от 1 до %3."_s.arg(
            quoted, why, QLocale(QLocale::Russian).toString(kMaxCount));
        return std::nullopt;
    };
    if (digits.isEmpty())
        return refuse(u"пустое значение"_s);
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return refuse(c == u',' || c == u'.' ? u"дробное число"_s
                    : c == u'-'                  ? u"отрицательное число"_s
                                                 : u"допустимы только цифры"_s);
    }
    bool ok = false;
    const qlonglong count = digits.size() > 12 ? -1 : digits.toLongLong(&ok);
    if (!ok || count > kMaxCount)
        return refuse(u"слишком большое число"_s);
    if (count < 1)
        return refuse(u"меньше одной штуки"_s);
    return static_cast<int>(count);
}

std::optional<QString> nameFromText(const QString &text, QString *error)
{
    if (text.size() > kMaxNameLength) {
        *error
            = u"Наименование не принято: в нем %1 знаков, а в ячейку помещается не более %2."_s.arg(
                QLocale(QLocale::Russian).toString(text.size()),
                QLocale(QLocale::Russian).toString(kMaxNameLength));
        return std::nullopt;
    }
    return text;
}

Statement::Entry Statement::makeEntry(StatementPosition position)
{
    Entry e { std::move(position), {} };
    const auto all = materials();
    for (const CalculationResult &r : e.position.calculation.results) {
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

void Statement::countUse(const Entry &entry, int delta)
{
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

void Statement::insert(int index, std::vector<StatementPosition> positions)
{
    std::vector<Entry> entries;
    entries.reserve(positions.size());
    for (StatementPosition &p : positions) {
        p.count = std::max(1, p.count);
        entries.push_back(makeEntry(std::move(p)));
        countUse(entries.back(), +1);
    }
    m_positions.insert(m_positions.begin() + index, std::make_move_iterator(entries.begin()),
        std::make_move_iterator(entries.end()));
}

std::vector<StatementPosition> Statement::take(int index, int count)
{
    const auto first = m_positions.begin() + index;
    const auto last = first + count;
    std::vector<StatementPosition> out;
    out.reserve(static_cast<std::size_t>(count));
    for (auto it = first; it != last; ++it) {
        countUse(*it, -1);
        out.push_back(std::move(it->position));
    }
    m_positions.erase(first, last);
    return out;
}

void Statement::setName(int index, const QString &name)
{
    m_positions.at(index).position.name = name;
}

void Statement::setCount(int index, int count)
{
    m_positions.at(index).position.count = std::max(1, count);
}

void Statement::replace(int index, StatementPosition position)
{
    Entry &entry = m_positions.at(index);
    countUse(entry, -1);
    position.count = std::max(1, position.count);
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
    for (const PieceMaterial &p : e.perPiece) {
        if (p.material == material)
            return storedQuantity(material, p.sum * e.position.count, p.precision, separator);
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
    // A total adds the positions' stored quantities, as every later step reads stored values,
    // and shows the digits of the most precise result it adds.
    std::vector<long double> sums(materials().size(), 0);
    std::vector<int> precisions(materials().size(), 0); // 0: not used
    for (const Entry &e : m_positions) {
        for (const PieceMaterial &p : e.perPiece) {
            sums[p.material] += storedValue(p.sum * e.position.count);
            precisions[p.material] = std::max(precisions[p.material], p.precision);
        }
    }
    std::vector<MaterialQuantity> out;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        if (precisions[i] > 0)
            out.push_back(storedQuantity(static_cast<int>(i), sums[i], precisions[i], separator));
    }
    return out;
}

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
        const bool fits
            = now != works.end() && now->fieldCaptions().size() == made.fieldCaptions().size();
        rows.emplace_back(i, fits ? &firmCalculator(*now) : nullptr);
    }
    return rows;
}

std::vector<int> Statement::positionsOffNorms(const NormSet &current) const
{
    std::vector<int> rows;
    std::map<std::tuple<const void *, const Calculator *, int>, bool> same;
    for (int i = 0; i < size(); ++i) {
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
    if (text.trimmed().isEmpty())
        return QString();
    QString figure;
    if (checkNormFigure(text, &figure).isEmpty())
        return figure;
    if (error)
        *error = u"Фактический расход «%1» не принят: нужно число не меньше нуля, например "
                 u"1250,5"_s.arg(text.trimmed());
    return std::nullopt;
}
