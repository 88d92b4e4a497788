// The norm set's table of texts and its reader.
#include "calc/norm_table.h"

#include "calc/calculator.h"

#include <map>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {
// The column numbers follow the order of normTableColumns. kReadColumns stops just before BuiltIn,
// so the built-in figure column is written but never read.
enum Column { CalculatorId, Choice, Key, Figure, Measure, Source, Status, Reason, BuiltIn };
constexpr int kReadColumns = Reason + 1;

// The significant digits of a number's text: from its first digit that is not 0 to its last.
int significantDigits(const QString &text)
{
    // Collects every digit up to an exponent letter, skipping signs and separators. For example,
    // "0,0120" gives "00120". Dropping two leading zeros and one trailing zero leaves "12", which
    // is 2 digits. "400" counts 1, and "0" counts 0.
    QString digits;
    for (const QChar c : text) {
        if (c == u'e' || c == u'E')
            break;
        if (c.isDigit())
            digits += c;
    }
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    qsizetype last = digits.size();
    while (last > first && digits[last - 1] == u'0')
        --last;
    return int(last - first);
}

// take is called once per row, and finish is called once at the end. finish moves its result out,
// so a second call has nothing to give.
class NormRows {
public:
    void take(qsizetype number, const QStringList &row);
    NormImport finish();

private:
    // Returns void, so each "return refuse(...)" in take both records the reason and drops the
    // row.
    void refuse(qsizetype number, const QString &why);

    NormImport m_result;
    std::vector<NormRecord> m_records;
    // Keyed by calculator id, choice (-1 for every choice) and material key. Holds the row number
    // that first gave that figure.
    std::map<std::tuple<std::string, int, QString>, qsizetype> m_taken; // the row of each
};

void NormRows::refuse(qsizetype number, const QString &why)
{
    // Only the first kMaxNormRefusalsTold reasons are kept as text, but refusedCount counts every
    // one.
    if (m_result.refused.size() < kMaxNormRefusalsTold)
        m_result.refused << u"строка %1: %2"_s.arg(number).arg(why);
    ++m_result.refusedCount;
}

void NormRows::take(qsizetype number, const QStringList &cells)
{
    QStringList row = cells;
    // A blank line is skipped. It is neither refused nor counted as taken.
    if (std::all_of(row.begin(), row.end(), [](const QString &c) { return c.trimmed().isEmpty(); }))
        return; // an empty line between rows
    // Short rows are padded, so missing trailing cells read as empty instead of indexing past the
    // list.
    while (row.size() < kReadColumns)
        row << QString();
    const QString id = row[CalculatorId].trimmed();
    const Calculator *calculator = findCalculator(id);
    if (!calculator)
        return refuse(number, u"неизвестный расчет «%1»"_s.arg(id));
    // An empty choice cell stays -1, meaning the figure is for every choice.
    int choice = -1;
    if (const QString text = row[Choice].trimmed(); !text.isEmpty()) {
        bool ok = false;
        choice = text.toInt(&ok);
        // The choice must be a whole number below the calculator's count of choices. For example,
        // masonry has four, so "4" is refused.
        if (!ok || choice < 0 || choice >= int(calculator->choices.size()))
            return refuse(number, u"в расчете «%1» нет варианта «%2»"_s.arg(id, text));
    }
    const QString key = row[Key].trimmed();
    const NormSet &builtIn = NormSet::builtIn();
    // Checks whether the key exists for this calculator under any choice. This separates an
    // unknown material from a material given with the wrong choice form.
    const bool known = std::any_of(builtIn.records().begin(), builtIn.records().end(),
        [&](const NormRecord &r) { return r.calculator == calculator->id && r.key == key; });
    if (!known)
        return refuse(number, u"в расчете «%1» нет материала «%2»"_s.arg(id, key));
    NormRecord wanted;
    wanted.calculator = calculator->id;
    wanted.choice = choice;
    wanted.key = key;
    // record(NormRecord) accepts only an exact choice match. Masonry brick with no choice is
    // refused, because its figures are per choice. Foundation concrete with choice 0 is refused,
    // because its one record is for every choice.
    const NormRecord *built = builtIn.record(wanted);
    if (!built)
        return refuse(number,
            choice < 0
                ? u"норма «%1» в расчете «%2» дается по вариантам, а вариант не указан"_s.arg(
                    key, id)
                : u"норма «%1» в расчете «%2» одна для всех вариантов, а указан вариант %3"_s
                      .arg(key, id)
                      .arg(choice));
    QString figure;
    if (const QString why = checkNormFigure(row[Figure], &figure); !why.isEmpty())
        return refuse(number, why);
    const QString measure = row[Measure].trimmed();
    // The measure may be left empty. If given, it must be the built-in measure text exactly.
    if (!measure.isEmpty() && measure != built->measure)
        return refuse(number,
            u"норма «%1» дается на «%2», а указано «%3»"_s.arg(key, built->measure, measure));
    // Values are compared, not texts. "0,2220" equals "0,222", so the figure counts as unchanged
    // and keeps the built-in spelling.
    const bool changed = ReadNumber(figure, u',') != ReadNumber(built->figure, u',');
    NormRecord record = *built;
    if (!changed)
        figure = built->figure; // the same value as built in keeps its text
    record.figure = figure;
    // An empty source or status cell keeps the built-in one. A status text that normStatusOf
    // cannot read refuses the row.
    if (const QString source = row[Source].trimmed(); !source.isEmpty())
        record.source = source;
    if (const QString status = row[Status].trimmed(); !status.isEmpty()) {
        if (!normStatusOf(status, &record.status))
            return refuse(number, u"неизвестный статус «%1»"_s.arg(status));
    }
    // The reason is always taken from the row, so an empty cell clears it.
    record.reason = row[Reason].trimmed();
    // A changed figure needs a reason. If a status is given, it must be «изменено предприятием».
    // Either way, the status is then set to ChangedByFirm.
    if (changed) {
        if (!row[Status].trimmed().isEmpty() && record.status != NormStatus::ChangedByFirm)
            return refuse(number,
                u"норма %1 отличается от встроенной (%2), а статус не «%3»"_s.arg(
                    figure, built->figure, normStatusText(NormStatus::ChangedByFirm)));
        if (record.reason.isEmpty())
            return refuse(number,
                u"норма изменена (встроенная %1), а обоснование не указано"_s.arg(built->figure));
        record.status = NormStatus::ChangedByFirm;
    }
    // A second row for the same calculator, choice and key is refused, and the first one stays.
    const auto where = std::tuple(record.calculator, record.choice, record.key);
    if (const auto it = m_taken.find(where); it != m_taken.end())
        return refuse(
            number, u"норма «%1» расчета «%2» уже дана в строке %3"_s.arg(key, id).arg(it->second));
    m_taken.emplace(where, number);
    m_records.push_back(std::move(record));
    ++m_result.taken;
}

// Each built-in record is replaced by the table's record with the same calculator, choice and key,
// if one was taken. The result therefore always has exactly the built-in records, in their order.
NormImport NormRows::finish()
{
    // In the built-in order; a figure the table does not give is the built-in one.
    std::vector<NormRecord> records;
    records.reserve(NormSet::builtIn().records().size());
    for (const NormRecord &built : NormSet::builtIn().records()) {
        const auto it = std::find_if(m_records.begin(), m_records.end(), [&](const NormRecord &r) {
            return r.calculator == built.calculator && r.choice == built.choice
                && r.key == built.key;
        });
        records.push_back(it != m_records.end() ? *it : built);
    }
    m_result.set = NormSet(std::move(records), NormSet::Firm);
    // given keeps the taken records in the table's own row order. set holds them in the built-in
    // order.
    m_result.given = std::move(m_records);
    return std::move(m_result);
}
} // namespace

// The order must stay in step with the Column enum, which take uses to index a row.
QStringList normTableColumns()
{
    return { u"Расчет"_s, u"Вариант"_s, u"Материал"_s, u"Норма"_s, u"На единицу работ"_s,
        u"Источник"_s, u"Статус"_s, u"Обоснование изменения"_s, u"Встроенная норма"_s };
}

// A choice of -1 is written as an empty cell. The last cell is the built-in figure for the same
// exact choice, or empty when there is none.
QList<QStringList> normTableRows(const NormSet &set)
{
    QList<QStringList> rows { normTableColumns() };
    for (const NormRecord &r : set.records())
        rows << QStringList { QString::fromStdString(r.calculator),
            r.choice < 0 ? QString() : QString::number(r.choice), r.key, r.figure, r.measure,
            r.source, normStatusText(r.status), r.reason, builtInFigure(r) };
    return rows;
}

QString checkNormFigure(const QString &typed, QString *normalized)
{
    const QString given = typed.trimmed();
    if (given.isEmpty())
        return u"норма не указана"_s;
    // A cell that holds a formula is refused, since only its text reaches this point.
    if (given.startsWith(u'='))
        return u"формула «%1» вместо числа"_s.arg(given);
    // A spreadsheet's number comes with a point; a figure is kept with a comma.
    QString text = given;
    // For example, "0.222" becomes "0,222". Text that already has a comma, or has more than one
    // point, is left as typed.
    if (!text.contains(u',') && text.count(u'.') == 1)
        text.replace(u'.', u',');
    Extended value = 0;
    try {
        // storeDouble throws EOverflow when the value leaves the double range. EOverflow is caught
        // before AppError, so it gets its own message.
        value = ReadNumber(text, u',');
        storeDouble(value);
    } catch (const EOverflow &) {
        return u"норма «%1» слишком велика"_s.arg(given);
    } catch (const AppError &) {
        return u"норма «%1» не число"_s.arg(given);
    }
    // The digit limit is checked on the normalized text.
    if (significantDigits(text) > kMaxNormDigits)
        return u"в норме «%1» больше %2 значащих цифр"_s.arg(given).arg(kMaxNormDigits);
    // Zero is accepted, as many built-in figures are 0. Only a value below zero is refused.
    if (value < 0)
        return u"норма «%1» отрицательная"_s.arg(given);
    *normalized = text;
    return {};
}

// Only the first kReadColumns header cells are compared, so the built-in figure column may be
// missing or hold anything. A refused header gives the built-in records as a Firm set, with taken
// at 0.
NormImport normSetFromRows(const QList<QStringList> &rows)
{
    NormRows taken;
    if (rows.isEmpty()
        || rows.first().mid(0, kReadColumns) != normTableColumns().mid(0, kReadColumns)) {
        NormImport refused;
        refused.set = NormSet(NormSet::builtIn().records(), NormSet::Firm);
        refused.refused << u"строка 1: первая строка должна называть столбцы: %1"_s.arg(
            normTableColumns().mid(0, kReadColumns).join(u"; "));
        refused.refusedCount = 1;
        return refused;
    }
    for (qsizetype i = 1; i < rows.size(); ++i)
        taken.take(i + 1, rows[i]);
    return taken.finish();
}
