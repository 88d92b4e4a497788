// Writing and reading the job file.
#include "files/job_file.h"

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/in_out_error.h"
#include "base/iso_time.h"
#include "base/system_error_text.h"
#include "calc/calculator.h"
#include "calc/materials.h"
#include "calc/norm_table.h"
#include "files/firm_work_json.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {
// The longest input text a file may hold: far beyond any number typed into a field.
constexpr qsizetype kMaxInputLength = 1000;
// The most positions a file may hold.
constexpr qsizetype kMaxPositions = 1'000'000;

// A JSON string: the text's UTF-8 with the quote, the backslash and the control characters
// escaped.
void appendString(QByteArray &out, const QString &text)
{
    out += '"';
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// A stored double in the fewest digits that read back to the same bits.
void appendNumber(QByteArray &out, double value)
{
    out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// Whether a calculation rests on a set of figures other than this program's built-in one: a job
// of such positions keeps the figures in the file.
bool restsOnOwnFigures(const Calculation &c)
{
    return !c.norms.records().empty() && !c.norms.sharesRecordsWith(NormSet::builtIn());
}

constexpr struct {
    NormStatus status;
    const char *code;
} kStatusCodes[] = {
    { NormStatus::ByNorm, "by_norm" },
    { NormStatus::WorkingFigure, "working_figure" },
    { NormStatus::ChangedByFirm, "changed_by_firm" },
};

// A set of figures as one JSON object on one line: its kind and the records of the calculators
// its positions use, keys in alphabetical order.
void appendNormSet(QByteArray &out, const NormSet &set, const std::vector<std::string> &calculators)
{
    out += "{\"kind\":";
    out += set.kind() == NormSet::BuiltIn ? "\"built_in\"" : "\"firm\"";
    out += ",\"records\":[";
    bool first = true;
    for (const NormRecord &r : set.records()) {
        if (std::find(calculators.begin(), calculators.end(), r.calculator) == calculators.end())
            continue;
        out += first ? "{\"calculator\":" : ",{\"calculator\":";
        first = false;
        appendString(out, QString::fromStdString(r.calculator));
        out += ",\"choice\":" + QByteArray::number(r.choice);
        out += ",\"figure\":";
        appendString(out, r.figure);
        out += ",\"key\":";
        appendString(out, r.key);
        out += ",\"measure\":";
        appendString(out, r.measure);
        out += ",\"reason\":";
        appendString(out, r.reason);
        out += ",\"source\":";
        appendString(out, r.source);
        out += ",\"status\":\"";
        for (const auto &s : kStatusCodes)
            if (s.status == r.status)
                out += s.code;
        out += "\"}";
    }
    out += "]}";
}

// One position as a JSON object on one line, its keys in alphabetical order. `normSet` is the
// place of its figures in the file's list of sets, -1 for the built-in set; `firmWork` the place
// of its work in the file's list of the firm's works, -1 for a calculator of the program.
void appendPosition(QByteArray &out, const StatementPosition &p, int normSet, int firmWork)
{
    const Calculation &c = p.calculation;
    out += "{\"calculator\":";
    appendString(out, QString::fromLatin1(c.calculator->id));
    out += ",\"choice\":" + QByteArray::number(c.request.choice);
    out += ",\"count\":" + QByteArray::number(p.count);
    out += ",\"decimal_separator\":";
    appendString(out, QString(c.request.separator));
    if (firmWork >= 0)
        out += ",\"firm_work\":" + QByteArray::number(firmWork);
    out += ",\"inputs\":[";
    for (qsizetype i = 0; i < c.request.texts.size(); ++i) {
        if (i > 0)
            out += ',';
        appendString(out, c.request.texts[i]);
    }
    out += "],\"name\":";
    appendString(out, p.name);
    if (normSet >= 0)
        out += ",\"norm_set\":" + QByteArray::number(normSet);
    out += ",\"results\":[";
    for (qsizetype i = 0; i < c.results.size(); ++i) {
        const CalculationResult &r = c.results[i];
        out += i > 0 ? ",{\"caption\":" : "{\"caption\":";
        appendString(out, r.caption);
        out += ",\"text\":";
        appendString(out, r.text);
        out += ",\"value\":";
        appendNumber(out, r.value);
        out += '}';
    }
    out += ']';
    if (p.section != 0)
        out += ",\"section\":" + QByteArray::number(p.section);
    out += ",\"work\":";
    appendString(out, c.work);
    out += '}';
}

// The job's order figures as one JSON object on one line, keys in alphabetical order.
void appendOrder(QByteArray &out, const JobOrder &order)
{
    out += "{\"prices\":[";
    bool first = true;
    for (const auto &[key, p] : order.prices) {
        out += first ? "{\"date\":" : ",{\"date\":";
        first = false;
        appendString(out, p.date.isValid() ? p.date.toString(Qt::ISODate) : QString());
        out += ",\"material\":";
        appendString(out, key);
        if (p.pack) {
            out += ",\"pack_name\":";
            appendString(out, p.pack->name);
            out += ",\"pack_units\":";
            appendNumber(out, p.pack->units);
        }
        out += ",\"price_kopecks\":" + QByteArray::number(p.priceKopecks);
        out += ",\"source\":";
        appendString(out, p.source);
        out += '}';
    }
    out += "],\"reserves\":{";
    first = true;
    for (const auto &[key, basisPoints] : order.reserves) {
        if (!first)
            out += ',';
        first = false;
        appendString(out, key);
        out += ':' + QByteArray::number(basisPoints);
    }
    out += "},\"shown\":";
    out += order.shown ? "true" : "false";
    out += ",\"vat_basis_points\":" + QByteArray::number(order.vatBasisPoints) + '}';
}

// The order figures of a version 2 file; AppError says what is wrong with them.
JobOrder readOrder(const QJsonValue &value)
{
    const auto refuse = [](const QString &why) -> JobOrder {
        throw AppError(u"файл поврежден: заказ и цены — "_s + why);
    };
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        return refuse(u"это не запись"_s);
    const QJsonObject o = value.toObject();
    const auto whole = [](const QJsonValue &v, double low, double high) -> std::optional<qint64> {
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || std::floor(d) != d || d < low || d > high)
            return std::nullopt;
        return static_cast<qint64>(d);
    };
    JobOrder order;
    order.shown = o.value(u"shown"_s).toBool(false);
    const std::optional<qint64> vat = whole(o.value(u"vat_basis_points"_s), 0, kMaxVatBasisPoints);
    if (!vat)
        return refuse(u"неверная ставка НДС"_s);
    order.vatBasisPoints = static_cast<int>(*vat);
    const QJsonObject reserves = o.value(u"reserves"_s).toObject();
    for (auto it = reserves.begin(); it != reserves.end(); ++it) {
        if (!materialOfKey(it.key()))
            return refuse(u"неизвестный материал «%1»"_s.arg(it.key().left(100)));
        const std::optional<qint64> points = whole(it.value(), 0, kMaxReserveBasisPoints);
        if (!points)
            return refuse(u"неверный запас материала «%1»"_s.arg(it.key()));
        order.reserves[it.key()] = static_cast<int>(*points);
    }
    for (const QJsonValue &v : o.value(u"prices"_s).toArray()) {
        const QJsonObject p = v.toObject();
        PriceEntry entry;
        entry.material = p.value(u"material"_s).toString();
        if (!materialOfKey(entry.material))
            return refuse(u"неизвестный материал «%1»"_s.arg(entry.material.left(100)));
        const std::optional<qint64> price = whole(p.value(u"price_kopecks"_s), 0, kMaxKopecks);
        if (!price)
            return refuse(u"неверная цена материала «%1»"_s.arg(entry.material));
        entry.priceKopecks = *price;
        if (p.contains(u"pack_units"_s)) {
            const double units = p.value(u"pack_units"_s).toDouble(0);
            if (!(units > 0) || units > kMaxPackUnits)
                return refuse(u"неверная упаковка материала «%1»"_s.arg(entry.material));
            entry.pack
                = Pack { p.value(u"pack_name"_s).toString().left(kMaxPackNameLength), units };
        }
        const QString date = p.value(u"date"_s).toString();
        entry.date = QDate::fromString(date, Qt::ISODate);
        if (!date.isEmpty() && !entry.date.isValid())
            return refuse(u"неверная дата цены материала «%1»"_s.arg(entry.material));
        entry.source = p.value(u"source"_s).toString().left(kMaxSourceLength);
        order.prices[entry.material] = entry;
    }
    return order;
}

// The sets of figures a version 3 file keeps; AppError says what is wrong with them. A set whose
// records are this program's built-in ones is the built-in set itself.
std::vector<NormSet> readNormSets(const QJsonValue &value)
{
    const auto refuse = [](qsizetype set, const QString &why) -> std::vector<NormSet> {
        throw AppError(u"файл поврежден: набор норм %1 — %2"_s.arg(set + 1).arg(why));
    };
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        throw AppError(u"файл поврежден: наборы норм — это не список"_s);
    std::vector<NormSet> sets;
    const QJsonArray list = value.toArray();
    for (qsizetype s = 0; s < list.size(); ++s) {
        const QJsonObject o = list.at(s).toObject();
        const QString kind = o.value(u"kind"_s).toString();
        if (kind != u"built_in"_s && kind != u"firm"_s)
            return refuse(s, u"неизвестный вид набора"_s);
        if (!o.value(u"records"_s).isArray())
            return refuse(s, u"нет списка норм"_s);
        std::vector<NormRecord> records;
        bool asBuiltIn = kind == u"built_in"_s;
        for (const QJsonValue &v : o.value(u"records"_s).toArray()) {
            const QJsonObject r = v.toObject();
            NormRecord record;
            const QString id = r.value(u"calculator"_s).toString();
            const Calculator *calculator = findCalculator(id);
            if (!calculator)
                return refuse(s, u"неизвестный расчет «%1»"_s.arg(id.left(100)));
            record.calculator = calculator->id;
            const QJsonValue choice = r.value(u"choice"_s);
            const double c = choice.toDouble(std::nan(""));
            if (!choice.isDouble() || std::floor(c) != c || c < -1
                || c >= double(calculator->choices.size()))
                return refuse(s, u"неверный вариант расчета «%1»"_s.arg(id));
            record.choice = int(c);
            record.key = r.value(u"key"_s).toString();
            const NormRecord *built = NormSet::builtIn().record(record);
            if (!built)
                return refuse(s, u"в расчете «%1» нет нормы «%2»"_s.arg(id, record.key.left(100)));
            if (const QString why
                = checkNormFigure(r.value(u"figure"_s).toString(), &record.figure);
                !why.isEmpty())
                return refuse(s, why);
            record.measure = r.value(u"measure"_s).toString().left(kMaxInputLength);
            record.source = r.value(u"source"_s).toString().left(kMaxInputLength);
            record.reason = r.value(u"reason"_s).toString().left(kMaxInputLength);
            const QString status = r.value(u"status"_s).toString();
            const auto code = std::find_if(std::begin(kStatusCodes), std::end(kStatusCodes),
                [&](const auto &k) { return status == QLatin1StringView(k.code); });
            if (code == std::end(kStatusCodes))
                return refuse(s, u"неизвестный статус нормы «%1»"_s.arg(status.left(100)));
            record.status = code->status;
            for (const NormRecord &taken : records)
                if (taken.calculator == record.calculator && taken.choice == record.choice
                    && taken.key == record.key)
                    return refuse(s, u"норма «%1» расчета «%2» дана дважды"_s.arg(record.key, id));
            asBuiltIn = asBuiltIn && record == *built;
            records.push_back(std::move(record));
        }
        // The built-in set of this very program: shared, and written again as no set at all.
        const bool whole = asBuiltIn && [&] {
            for (const NormRecord &b : NormSet::builtIn().records())
                if (std::none_of(records.begin(), records.end(),
                        [&](const NormRecord &r) { return r.calculator == b.calculator; }))
                    continue;
                else if (std::none_of(records.begin(), records.end(), [&](const NormRecord &r) {
                             return r.calculator == b.calculator && r.choice == b.choice
                                 && r.key == b.key;
                         }))
                    return false;
            return true;
        }();
        sets.push_back(whole ? NormSet::builtIn()
                             : NormSet(std::move(records),
                                 kind == u"built_in"_s ? NormSet::BuiltIn : NormSet::Firm));
    }
    return sets;
}

// What is wrong with a part of a position.
[[noreturn]] void refuse(qsizetype position, const QString &why)
{
    throw AppError(u"позиция %1: %2"_s.arg(position + 1).arg(why));
}

QString requiredString(
    const QJsonObject &o, const QString &key, qsizetype position, qsizetype longest)
{
    const QJsonValue v = o.value(key);
    if (!v.isString())
        refuse(position, u"поле «%1» должно быть текстом"_s.arg(key));
    if (v.toString().size() > longest)
        refuse(position, u"текст поля «%1» длиннее %2 знаков"_s.arg(key).arg(longest));
    return v.toString();
}

// A whole number within the bounds, or the position is refused.
int requiredInteger(const QJsonObject &o, const QString &key, qsizetype position, int low, int high)
{
    const QJsonValue v = o.value(key);
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || std::floor(d) != d || d < low || d > high)
        refuse(position,
            u"поле «%1» должно быть целым числом от %2 до %3"_s.arg(key).arg(low).arg(high));
    return static_cast<int>(d);
}

// The texts of one read kept once each: a job's positions repeat the same dimensions, names
// and results, and thousands of them then share one copy of each.
class SharedTexts {
public:
    void share(QString &text)
    {
        if (const auto [found, added] = m_texts.insert(text); !added)
            text = *found;
    }
    void share(Calculation &c)
    {
        for (QString &text : c.request.texts)
            share(text);
        for (CalculationInput &input : c.inputs)
            share(input.text);
        share(c.summary);
        for (CalculationResult &result : c.results)
            share(result.text);
        c.results.squeeze();
        c.inputs.squeeze();
        c.request.texts.squeeze();
    }

private:
    // Qt's own string hash is made against flooding and costs more than the whole rest of the
    // sharing; these texts come from one file that is read once.
    struct Hash {
        std::size_t operator()(const QString &text) const
        {
            return std::hash<std::u16string_view> {}(
                std::u16string_view(reinterpret_cast<const char16_t *>(text.constData()),
                    static_cast<std::size_t>(text.size())));
        }
    };
    std::unordered_set<QString, Hash> m_texts;
};

StatementPosition readPosition(const QJsonValue &value, qsizetype index,
    std::optional<Calculation> *recomputed, SharedTexts &shared, const OpenedJob &job,
    const CurrentFigures &currentFigures)
{
    const std::vector<NormSet> &sets = job.normSets;
    const NormSet &current = currentFigures.set;
    if (!value.isObject())
        refuse(index, u"это не запись позиции"_s);
    const QJsonObject o = value.toObject();
    const QString id = requiredString(o, u"calculator"_s, index, 100);
    // A firm's work: the definition the file keeps. Its today's definition, where it is another.
    const Calculator *calculator = nullptr;
    const Calculator *today = nullptr;
    if (o.contains(u"firm_work"_s)) {
        const FirmWork &work = job.works.at(
            std::size_t(requiredInteger(o, u"firm_work"_s, index, 0, int(job.works.size()) - 1)));
        if (work.id != id)
            refuse(index, u"работа предприятия «%1» не та, что названа в позиции"_s.arg(work.id));
        calculator = &firmCalculator(work);
        if (currentFigures.works)
            for (const FirmWork &now : *currentFigures.works)
                if (now.id == work.id && now != work
                    && now.fieldCaptions().size() == work.fieldCaptions().size())
                    today = &firmCalculator(now);
    } else {
        calculator = findCalculator(id);
    }
    if (!calculator)
        refuse(index, u"неизвестный расчет «%1»"_s.arg(id));

    CalculationRequest request;
    const QJsonValue inputs = o.value(u"inputs"_s);
    if (!inputs.isArray() || inputs.toArray().size() != qsizetype(calculator->fields.size()))
        refuse(index,
            u"расчет «%1» ведется по %2 исходным данным"_s.arg(id).arg(calculator->fields.size()));
    for (const QJsonValue &text : inputs.toArray()) {
        if (!text.isString() || text.toString().size() > kMaxInputLength)
            refuse(index,
                u"исходные данные должны быть текстами не длиннее %1 знаков"_s.arg(
                    kMaxInputLength));
        request.texts << text.toString();
        shared.share(request.texts.back());
    }
    const QString separator = requiredString(o, u"decimal_separator"_s, index, 1);
    if (separator.size() != 1 || separator.front().isDigit())
        refuse(index, u"десятичный разделитель должен быть одним знаком, не цифрой"_s);
    request.separator = separator.front();
    request.choice = requiredInteger(
        o, u"choice"_s, index, -1, static_cast<int>(calculator->choices.size()) - 1);

    StatementPosition p;
    p.name = requiredString(o, u"name"_s, index, kMaxNameLength);
    shared.share(p.name);
    p.count = requiredInteger(o, u"count"_s, index, 1, kMaxCount);
    if (o.contains(u"section"_s)) {
        const QJsonValue section = o.value(u"section"_s);
        const double d = section.toDouble(std::nan(""));
        const int id = std::fabs(d) < 1e9 ? int(d) : 0;
        if (!section.isDouble() || id != d
            || !std::binary_search(job.sectionIds.begin(), job.sectionIds.end(), id))
            refuse(index,
                u"раздел %1 не найден в списке разделов"_s.arg(
                    section.toVariant().toString().left(40)));
        p.section = id;
    }

    // The figures it was computed with: a set of the file's, or the built-in set.
    const NormSet *figures = &NormSet::builtIn();
    if (o.contains(u"norm_set"_s))
        figures
            = &sets[std::size_t(requiredInteger(o, u"norm_set"_s, index, 0, int(sets.size()) - 1))];

    // Computed again with those figures; the numbers stored are kept, the computed ones beside
    // them where they differ.
    Calculation computed;
    try {
        computed = (*calculator)(request, *figures);
    } catch (const AppError &e) {
        refuse(index, u"исходные данные не дают расчета: %1"_s.arg(e.message()));
    } catch (const std::logic_error &) {
        refuse(index, u"в наборе норм нет нормы, нужной расчету «%1»"_s.arg(id));
    }
    shared.share(computed);
    const QJsonValue results = o.value(u"results"_s);
    if (!results.isArray() || results.toArray().size() != computed.results.size())
        refuse(index, u"результаты не совпадают по составу с расчетом «%1»"_s.arg(id));
    Calculation stored = computed;
    bool same = true;
    const QJsonArray list = results.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject r = list.at(i).toObject();
        const CalculationResult &result = computed.results.at(i);
        const QJsonValue v = r.value(u"value"_s);
        if (r.value(u"caption"_s).toString() != result.caption || !v.isDouble()
            || !std::isfinite(v.toDouble()) || !r.value(u"text"_s).isString())
            refuse(index, u"результаты не совпадают по составу с расчетом «%1»"_s.arg(id));
        const double value = v.toDouble();
        const QString text = r.value(u"text"_s).toString();
        if (std::bit_cast<quint64>(value) != std::bit_cast<quint64>(result.value)
            || text != result.text) {
            same = false;
            CalculationResult &kept = stored.results[i]; // today's list stays as it is
            kept.value = value;
            kept.text = text.left(100);
            shared.share(kept.text);
        }
    }
    stored.results.squeeze();
    // Figures other than the ones new calculations take: the position is offered the current
    // ones, as it is for numbers today's program computes otherwise.
    if (today) {
        // The work was changed since: today's definition is offered.
        try {
            Calculation now = (*today)(request, current);
            shared.share(now);
            *recomputed = std::move(now);
        } catch (const AppError &) {
            // Today's definition cannot compute these inputs: nothing is offered.
        }
    } else if (!sameFigures(*figures, current, stored)) {
        try {
            Calculation now = (*calculator)(request, current);
            shared.share(now);
            *recomputed = std::move(now);
        } catch (const std::exception &) {
            // The current set cannot compute it (it lacks a figure): nothing is offered.
        }
    } else if (!same) {
        *recomputed = std::move(computed);
    }
    p.calculation = std::move(stored);
    return p;
}
} // namespace

int OpenedJob::changedCount() const
{
    int n = 0;
    for (const std::optional<Calculation> &c : recomputed)
        n += c.has_value();
    return n;
}

Statement OpenedJob::takeStatement()
{
    for (std::size_t i = 0; i < positions.size() && i < recomputed.size(); ++i) {
        if (recomputed[i])
            positions[i].newer = std::make_shared<const Calculation>(std::move(*recomputed[i]));
    }
    recomputed = {};
    Statement statement;
    statement.assign(std::exchange(sections, {}), std::exchange(positions, {}));
    statement.setOrder(std::move(order));
    statement.setActualConsumption(std::move(actual));
    return statement;
}

QByteArray jobFileBytes(
    const Statement &statement, const QDateTime &savedAt, const std::optional<QString> &recoveryOf)
{
    // The format and its version come first, so that the first line says what the file is; one
    // position a line.
    QByteArray out;
    out.reserve(700 * qsizetype(statement.size()) + 256);
    const JobOrder &order = statement.order();
    // The sets of figures other than the built-in one that positions rest on, in the order of
    // their first positions, with the calculators each is used by.
    std::vector<NormSet> sets;
    std::vector<std::vector<std::string>> setCalculators;
    std::vector<int> setOf(std::size_t(statement.size()), -1);
    for (int i = 0; i < statement.size(); ++i) {
        const Calculation &c = statement.at(i).calculation;
        if (!restsOnOwnFigures(c))
            continue;
        std::size_t s = 0;
        while (s < sets.size() && !sets[s].sharesRecordsWith(c.norms))
            ++s;
        if (s == sets.size()) {
            sets.push_back(c.norms);
            setCalculators.emplace_back();
        }
        std::vector<std::string> &used = setCalculators[s];
        if (std::find(used.begin(), used.end(), c.calculator->id) == used.end())
            used.emplace_back(c.calculator->id);
        setOf[std::size_t(i)] = int(s);
    }
    // The firm's works positions are made with, in the order of their first positions.
    std::vector<const FirmWork *> works;
    std::vector<int> workOf(std::size_t(statement.size()), -1);
    for (int i = 0; i < statement.size(); ++i) {
        const FirmWork *work = statement.at(i).calculation.calculator->firmWork;
        if (!work)
            continue;
        std::size_t w = 0;
        while (w < works.size() && works[w] != work)
            ++w;
        if (w == works.size())
            works.push_back(work);
        workOf[std::size_t(i)] = int(w);
    }
    const Statement::ActualConsumption &actual = statement.actualConsumption();
    const int version = statement.hasSections() ? 5
        : !works.empty() || !actual.empty()     ? 4
        : !sets.empty()                         ? 3
        : order.isDefault()                     ? 1
                                                : 2;
    out += "{\"format\": ";
    appendString(out, QString::fromLatin1(kJobFormatName));
    out += ", \"schema_version\": " + QByteArray::number(version) + ",\n";
    out += " \"program\": ";
    appendString(out, u"Кладомер 2 " KLADOMER_VERSION ""_s);
    out += ",\n \"saved_at\": ";
    appendString(out, isoTimeText(savedAt));
    out += ",\n";
    if (recoveryOf) {
        // A copy says how many positions it holds, so that its offer reads only its head.
        out += " \"recovery_of\": ";
        appendString(out, *recoveryOf);
        out += ", \"position_count\": " + QByteArray::number(statement.size()) + ",\n";
    }
    if (!order.isDefault()) {
        out += " \"order\": ";
        appendOrder(out, order);
        out += ",\n";
    }
    if (!sets.empty()) {
        out += " \"norm_sets\": [";
        for (std::size_t s = 0; s < sets.size(); ++s) {
            out += s == 0 ? "\n  " : ",\n  ";
            appendNormSet(out, sets[s], setCalculators[s]);
        }
        out += "\n ],\n";
    }
    if (!works.empty()) {
        out += " \"works\": [";
        for (std::size_t w = 0; w < works.size(); ++w) {
            out += w == 0 ? "\n  " : ",\n  ";
            out += firmWorkJson(*works[w]);
        }
        out += "\n ],\n";
    }
    if (!actual.empty()) {
        out += " \"actual_consumption\": {";
        bool first = true;
        for (const auto &[key, text] : actual) {
            if (!std::exchange(first, false))
                out += ',';
            appendString(out, key);
            out += ':';
            appendString(out, text);
        }
        out += "},\n";
    }
    if (statement.hasSections()) {
        out += " \"sections\": [";
        bool first = true;
        for (const JobSection &section : statement.sections()) {
            out += std::exchange(first, false) ? "\n  {\"id\":" : ",\n  {\"id\":";
            out += QByteArray::number(section.id) + ",\"name\":";
            appendString(out, section.name);
            out += ",\"parent\":" + QByteArray::number(section.parent) + '}';
        }
        out += "\n ],\n";
    }
    out += " \"positions\": [";
    for (int i = 0; i < statement.size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        appendPosition(out, statement.at(i), setOf[std::size_t(i)], workOf[std::size_t(i)]);
    }
    out += "\n ]\n}\n";
    return out;
}

namespace {
// Where the positions lie in a job's bytes: the root object with an empty list in their place,
// and each position's bytes. Found by one pass over the bytes that follows strings and nesting,
// so that a large job is parsed a position at a time and never held whole as a JSON tree.
struct JobLayout {
    QByteArray root;
    std::vector<std::pair<qsizetype, qsizetype>> positions; // start, length
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::optional<JobLayout> layoutOf(const QByteArray &bytes)
{
    const char *b = bytes.constData();
    const qsizetype n = bytes.size();
    int depth = 0;
    bool expectKey = false;
    qsizetype keyStart = -1;
    QByteArrayView lastKey;
    bool afterPositionsKey = false;
    qsizetype listStart = -1, listEnd = -1, element = -1;
    int lists = 0;
    bool commaPending = false;
    JobLayout layout;
    const auto endElement = [&](qsizetype at) {
        qsizetype end = at;
        while (end > element && isBlank(b[end - 1]))
            --end;
        if (end > element)
            layout.positions.emplace_back(element, end - element);
        element = -1;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char c = b[i];
        if (c == '"') {
            const qsizetype open = i;
            for (++i; i < n && b[i] != '"'; ++i) {
                if (b[i] == '\\')
                    ++i;
            }
            if (i >= n || (depth == 1 && afterPositionsKey))
                return std::nullopt;
            if (depth == 1 && expectKey) {
                keyStart = open;
                lastKey = QByteArrayView(b + open + 1, i - open - 1);
                expectKey = false;
            }
            if (depth == 2 && listStart >= 0 && listEnd < 0 && element < 0) {
                element = open;
                commaPending = false;
            }
            continue;
        }
        if (isBlank(c))
            continue;
        if (depth == 2 && listStart >= 0 && listEnd < 0 && element < 0 && c != ']' && c != ',') {
            element = i;
            commaPending = false;
        }
        switch (c) {
        case '{':
        case '[':
            if (depth == 1 && afterPositionsKey) {
                if (c != '[' || ++lists > 1)
                    return std::nullopt;
                listStart = i;
                afterPositionsKey = false;
            }
            ++depth;
            expectKey = depth == 1 && c == '{';
            break;
        case '}':
        case ']':
            if (depth == 2 && listStart >= 0 && listEnd < 0) {
                if (c != ']' || commaPending)
                    return std::nullopt;
                if (element >= 0)
                    endElement(i);
                listEnd = i;
            }
            if (--depth < 0)
                return std::nullopt;
            break;
        case ',':
            if (depth == 1)
                expectKey = true;
            if (depth == 2 && listStart >= 0 && listEnd < 0) {
                if (element < 0)
                    return std::nullopt; // an empty element
                endElement(i);
                commaPending = true;
            }
            break;
        case ':':
            if (depth == 1 && keyStart >= 0) {
                afterPositionsKey = lastKey == "positions";
                keyStart = -1;
            }
            break;
        default:
            if (depth == 1 && afterPositionsKey)
                return std::nullopt; // the list is no list: the whole parse says what it is
            break;
        }
    }
    if (depth != 0 || listStart < 0 || listEnd < 0)
        return std::nullopt;
    layout.root = bytes.first(listStart + 1) + bytes.sliced(listEnd);
    return layout;
}

// The whole file's parse, for a file whose layout is not the usual one: it says what is wrong
// in the words and places it always has.
QJsonDocument parseWhole(const QByteArray &bytes)
{
    QJsonParseError error {};
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (!bytes.trimmed().startsWith('{'))
            throw AppError(u"это не файл ведомости Кладомера"_s);
        throw AppError(
            u"файл поврежден (знак %1: %2)"_s.arg(error.offset).arg(error.errorString()));
    }
    return document;
}

// The sections of a version 5 file in the order shown; AppError says what is wrong with them.
std::vector<JobSection> readSections(const QJsonValue &value)
{
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        throw AppError(u"файл поврежден: разделы — это не список"_s);
    std::vector<JobSection> sections;
    for (const QJsonValue &v : value.toArray()) {
        const QJsonObject o = v.toObject();
        const double id = o.value(u"id"_s).toDouble(std::nan(""));
        const double parent = o.value(u"parent"_s).toDouble(std::nan(""));
        const auto whole = [](double d) { return std::floor(d) == d && std::fabs(d) < 1e9; };
        if (!v.isObject() || !whole(id) || !whole(parent) || !o.value(u"name"_s).isString())
            throw AppError(u"файл поврежден: раздел %1 записан неверно"_s.arg(sections.size() + 1));
        sections.push_back({ int(id), o.value(u"name"_s).toString(), int(parent) });
    }
    QString error;
    std::optional<std::vector<JobSection>> ordered = orderedSections(std::move(sections), &error);
    if (!ordered)
        throw AppError(u"файл поврежден: "_s + error);
    return std::move(*ordered);
}

// The root's fields before the positions; the count of positions read from the root or from
// the layout.
OpenedJob readRoot(const QJsonObject &root, qsizetype positions)
{
    if (root.value(u"format"_s).toString() != QLatin1StringView(kJobFormatName))
        throw AppError(u"это не файл ведомости Кладомера"_s);
    const QJsonValue version = root.value(u"schema_version"_s);
    const double v = version.toDouble(std::nan(""));
    if (!version.isDouble() || std::floor(v) != v || v < 1)
        throw AppError(u"файл поврежден: неверный номер формата"_s);
    if (v > kJobSchemaVersion)
        throw AppError(u"файл записан более новой версией программы (формат %1, эта версия "
                       u"читает формат до %2); откройте его в новой версии"_s.arg(v)
                           .arg(kJobSchemaVersion));
    if (!root.value(u"positions"_s).isArray())
        throw AppError(u"файл поврежден: нет списка позиций"_s);
    if (positions > kMaxPositions)
        throw AppError(u"в файле больше %1 позиций"_s.arg(kMaxPositions));
    OpenedJob job;
    job.schemaVersion = static_cast<int>(v);
    job.recoveryOf = root.value(u"recovery_of"_s).toString();
    job.savedAt = QDateTime::fromString(root.value(u"saved_at"_s).toString(), Qt::ISODate);
    // The works first: the order may name the materials of their own.
    const QJsonValue works = root.value(u"works"_s);
    if (!works.isUndefined() && !works.isArray())
        throw AppError(u"файл поврежден: работы предприятия — это не список"_s);
    for (const QJsonValue &w : works.toArray()) {
        try {
            job.works.push_back(firmWorkFromJson(w, job.works));
        } catch (const AppError &e) {
            throw AppError(u"файл поврежден: "_s + e.message());
        }
        for (const FirmResource &r : job.works.back().resources)
            resourceMaterial(r);
    }
    job.order = readOrder(root.value(u"order"_s));
    const QJsonValue actual = root.value(u"actual_consumption"_s);
    if (!actual.isUndefined() && !actual.isObject())
        throw AppError(u"файл поврежден: фактический расход — это не запись"_s);
    const QJsonObject reported = actual.toObject();
    for (auto it = reported.begin(); it != reported.end(); ++it) {
        if (!materialOfKey(it.key()))
            throw AppError(u"файл поврежден: фактический расход неизвестного материала «%1»"_s.arg(
                it.key().left(100)));
        const std::optional<QString> text
            = actualConsumptionFromText(it.value().toString(), nullptr);
        if (!it.value().isString() || !text || text->isEmpty())
            throw AppError(u"файл поврежден: неверный фактический расход материала «%1»"_s.arg(
                it.key().left(100)));
        job.actual[it.key()] = *text;
    }
    job.normSets = readNormSets(root.value(u"norm_sets"_s));
    job.sections = readSections(root.value(u"sections"_s));
    for (const JobSection &s : job.sections)
        job.sectionIds.push_back(s.id);
    std::sort(job.sectionIds.begin(), job.sectionIds.end());
    job.positions.reserve(static_cast<std::size_t>(positions));
    job.recomputed.resize(static_cast<std::size_t>(positions));
    return job;
}

// The most of a recovery copy its offer reads when the copy says what it holds.
constexpr qsizetype kSummaryHeadBytes = 64 * 1024;

// Told every this many positions while they are computed again.
constexpr qsizetype kProgressStep = 256;

// The positions of a usual layout read and computed again by this thread and, for a large job,
// by helpers beside it: each takes the next chunk of positions until none is left. A chunk
// that fails stops only the chunks after it, so the failure told is the first in the file, as
// when one thread reads them in order. Returns false when a position is not the JSON object
// it must be: the whole file's parse then says what is wrong.
class PositionReader {
public:
    PositionReader(const QByteArray &bytes, const JobLayout &layout, OpenedJob &job,
        const CurrentFigures &current)
        : m_bytes(bytes)
        , m_current(current)
        , m_layout(layout)
        , m_job(job)
        , m_count(qsizetype(layout.positions.size()))
        , m_chunks((m_count + kChunk - 1) / kChunk)
        , m_failures(std::size_t(m_chunks))
    {
        m_job.positions.resize(std::size_t(m_count));
    }

    bool read(const JobReadProgress &progress)
    {
        // No more helpers than chunks beside this thread's first (none for an empty job).
        const qsizetype helpers = std::max<qsizetype>(0,
            std::min<qsizetype>(
                { qsizetype(std::thread::hardware_concurrency()) - 1, kMaxHelpers, m_chunks - 1 }));
        std::vector<std::thread> threads;
        const auto joinHelpers = [&] {
            for (std::thread &thread : threads)
                thread.join();
        };
        try {
            for (qsizetype i = 0; i < helpers; ++i)
                threads.emplace_back([this] { readChunks(nullptr); });
            readChunks(&progress);
            // This thread's chunks are done; the helpers' last ones are waited for with the
            // progress told and «Отмена» heard.
            while (m_finished.load() < m_chunks && !m_cancelled.load()) {
                if (progress && !progress(m_done.load(), m_count))
                    m_cancelled = true;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        } catch (...) {
            // Whatever stopped this thread (memory, the progress's own fault) stops the
            // helpers too, and none is left running.
            m_cancelled = true;
            joinHelpers();
            throw;
        }
        joinHelpers();
        if (m_cancelled.load())
            throw FileReadCancelled();
        for (const Failure &failure : m_failures) {
            if (failure.notJson)
                return false;
            if (failure.error)
                std::rethrow_exception(failure.error);
        }
        return true;
    }

private:
    static constexpr qsizetype kChunk = 1024;
    static constexpr qsizetype kMaxHelpers = 3;
    struct Failure {
        bool notJson = false;
        std::exception_ptr error;
    };

    void readChunks(const JobReadProgress *progress)
    {
        SharedTexts shared;
        for (qsizetype chunk = m_next++; chunk < m_chunks && !m_cancelled.load();
             chunk = m_next++) {
            if (chunk < m_firstFailed.load())
                readChunk(chunk, shared, progress);
            ++m_finished;
        }
    }

    void readChunk(qsizetype chunk, SharedTexts &shared, const JobReadProgress *progress)
    {
        Failure &failure = m_failures[std::size_t(chunk)];
        const qsizetype start = chunk * kChunk;
        const qsizetype end = std::min(m_count, start + kChunk);
        for (qsizetype i = start; i < end && chunk < m_firstFailed.load() && !m_cancelled.load();
             ++i) {
            if (progress && *progress && (i - start) % kProgressStep == 0
                && !(*progress)(m_done.load(), m_count)) {
                m_cancelled = true;
                return;
            }
            const auto [at, length] = m_layout.positions[std::size_t(i)];
            try {
                QJsonParseError error {};
                const QJsonDocument one = QJsonDocument::fromJson(
                    QByteArray::fromRawData(m_bytes.constData() + at, length), &error);
                if (error.error != QJsonParseError::NoError || !one.isObject()) {
                    failure.notJson = true;
                } else {
                    m_job.positions[std::size_t(i)] = readPosition(one.object(), i,
                        &m_job.recomputed[std::size_t(i)], shared, m_job, m_current);
                }
            } catch (...) {
                failure.error = std::current_exception();
            }
            if (failure.notJson || failure.error) {
                qsizetype first = m_firstFailed.load();
                while (chunk < first && !m_firstFailed.compare_exchange_weak(first, chunk)) { }
                return;
            }
            ++m_done;
        }
    }

    const QByteArray &m_bytes;
    const CurrentFigures &m_current;
    const JobLayout &m_layout;
    OpenedJob &m_job;
    const qsizetype m_count;
    const qsizetype m_chunks;
    std::vector<Failure> m_failures; // by chunk, each written by the thread that read it
    std::atomic<qsizetype> m_next { 0 }; // the next chunk to take
    std::atomic<qsizetype> m_finished { 0 }; // chunks read or skipped
    std::atomic<qsizetype> m_done { 0 }; // positions read
    std::atomic<qsizetype> m_firstFailed { std::numeric_limits<qsizetype>::max() };
    std::atomic<bool> m_cancelled { false };
};
} // namespace

OpenedJob readJobFile(
    const QByteArray &bytes, const JobReadProgress &progress, const CurrentFigures &current)
{
    const std::optional<JobLayout> layout = layoutOf(bytes);
    if (layout) {
        QJsonParseError error {};
        const QJsonDocument root = QJsonDocument::fromJson(layout->root, &error);
        if (error.error == QJsonParseError::NoError && root.isObject()) {
            OpenedJob job = readRoot(root.object(), qsizetype(layout->positions.size()));
            if (PositionReader(bytes, *layout, job, current).read(progress))
                return job;
        }
    }
    const QJsonDocument document = parseWhole(bytes);
    if (!document.isObject())
        throw AppError(u"это не файл ведомости Кладомера"_s);
    const QJsonObject rootObject = document.object();
    const QJsonArray list = rootObject.value(u"positions"_s).toArray();
    OpenedJob job = readRoot(rootObject, list.size());
    SharedTexts shared;
    for (qsizetype i = 0; i < list.size(); ++i) {
        job.positions.push_back(
            readPosition(list.at(i), i, &job.recomputed[std::size_t(i)], shared, job, current));
        if (progress && i % kProgressStep == 0 && !progress(i, list.size()))
            throw FileReadCancelled();
    }
    return job;
}

OpenedJob openJobFile(const QString &path, FileStamp *stamp, const JobReadProgress &progress,
    const CurrentFigures &current)
{
    const QString name = QFileInfo(path).fileName();
    // Reading is the first half of the way, computing the positions again the second.
    const ReadProgress reading = progress ? ReadProgress([&progress](qint64 done, qint64 total) {
        return progress(done, 2 * std::max<qint64>(total, 1));
    })
                                          : ReadProgress();
    const JobReadProgress computing = progress
        ? JobReadProgress([&progress](qint64 done, qint64 total) {
              return progress(total + done, 2 * std::max<qint64>(total, 1));
          })
        : JobReadProgress();
    FileStamp read;
    // The file read and parsed; its stamp taken only when both succeed.
    const auto readOnce = [&] {
        OpenedJob job = readJobFile(
            readRegularFile(path, kMaxJobFileBytes, &read, reading), computing, current);
        if (stamp)
            *stamp = read;
        return job;
    };
    try {
        try {
            return readOnce();
        } catch (const FileReadCancelled &) {
            throw;
        } catch (const AppError &) {
            // A file another program (another computer, over a network file system) is writing
            // now can be read cut short: when it changed while it was read, it is read once more
            // a moment later before it is called damaged.
            if (!read.exists || statFile(path).sameMetadata(read))
                throw;
        }
        QThread::msleep(kRereadDelayMs);
        try {
            return readOnce();
        } catch (const FileReadCancelled &) {
            throw;
        } catch (const FileReadError &) {
            throw;
        } catch (const AppError &again) {
            throw AppError(again.message()
                + u"; возможно, файл сейчас записывает другая программа — откройте его "
                  u"позже"_s);
        }
    } catch (const FileReadCancelled &) {
        throw;
    } catch (const AppError &e) {
        throw AppError(u"Не удалось открыть ведомость «%1»: %2"_s.arg(name, e.message()));
    }
}

JobSummary summarizeJobFile(const QString &path)
{
    // A copy this program wrote says all of it in its first lines: the fields before the list
    // of positions, its count among them.
    const QByteArray head = readRegularFileHead(path, kSummaryHeadBytes);
    if (const qsizetype list = head.indexOf("\n \"positions\": ["); list > 0) {
        const QJsonObject root
            = QJsonDocument::fromJson(head.first(list) + "\n \"positions\": []}").object();
        const QJsonValue count = root.value(u"position_count"_s);
        if (root.value(u"format"_s).toString() == QLatin1StringView(kJobFormatName)
            && count.isDouble() && count.toDouble() >= 0 && count.toDouble() <= kMaxPositions
            && std::floor(count.toDouble()) == count.toDouble())
            return { root.value(u"recovery_of"_s).toString(),
                QDateTime::fromString(root.value(u"saved_at"_s).toString(), Qt::ISODate),
                count.toInt() };
    }
    // Any other: the positions are counted.
    const QByteArray bytes = readRegularFile(path, kMaxJobFileBytes);
    const std::optional<JobLayout> layout = layoutOf(bytes);
    QJsonObject root;
    qsizetype positions = 0;
    if (layout) {
        root = QJsonDocument::fromJson(layout->root).object();
        positions = qsizetype(layout->positions.size());
    } else {
        const QJsonDocument document = parseWhole(bytes);
        root = document.object();
        positions = root.value(u"positions"_s).toArray().size();
    }
    if (root.value(u"format"_s).toString() != QLatin1StringView(kJobFormatName))
        throw AppError(u"это не файл ведомости Кладомера"_s);
    return { root.value(u"recovery_of"_s).toString(),
        QDateTime::fromString(root.value(u"saved_at"_s).toString(), Qt::ISODate),
        static_cast<int>(positions) };
}

void saveJobFile(const QString &path, const Statement &statement, const QDateTime &savedAt)
{
    try {
        writeFileAtomically(path, jobFileBytes(statement, savedAt));
    } catch (const EInOutError &e) {
        throw AppError(u"Не удалось сохранить ведомость в файл «%1»: %2"_s.arg(
            QFileInfo(path).fileName(), systemErrorText(e.errorCode())));
    }
}
