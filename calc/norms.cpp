// The built-in norm records and the set a calculation reads its figures from.
#include "calc/norms.h"

#include "calc/calculator.h"
#include "calc/materials.h"

#include <array>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace {
using S = NormStatus;

// This source text is given to every masonry record and, through the figure's description, shown
// beside it.
constexpr const char16_t *kBrickHandbook
    = u"Справочник производственных норм расхода материалов для кирпичных конструкций";
constexpr const char16_t *kHandSowingNorm = u"Элементная норма «Посев газонных трав вручную»: "
                                            u"20,00 кг семян многолетних трав на 1000 м2";
// The measure texts: what one unit of work is for each figure. A table row may give a measure only
// if it matches one of these exactly.
constexpr const char16_t *kMasonry = u"1 м3 кладки";
constexpr const char16_t *kFoundationVolume = u"1 м3 фундамента";
constexpr const char16_t *kFormwork = u"1 м2 опалубки";
constexpr const char16_t *kPainted = u"100 м2 окрашиваемой поверхности";
constexpr const char16_t *kOilForOiling = u"1 кг олифы для олифления";
constexpr const char16_t *kUnderlayer = u"1 м3 подстилающего слоя";
constexpr const char16_t *kSown = u"1 м2 посева";

// A working figure without a cited norm.
// A record of the built-in table, its texts in the program's own data.
struct BuiltInNorm {
    // A plain char id, compared with the calculator's std::string id and used as the first part of
    // the set's index.
    const char *calculator;
    // The index into the calculator's choices, or -1 for a figure that holds for every choice.
    int choice;
    const char16_t *key;
    const char16_t *figure;
    const char16_t *measure;
    const char16_t *source;
    NormStatus status;
};

// A figure with no cited source (kNoSource) and the status WorkingFigure.
constexpr BuiltInNorm working(const char *calculator, int choice, const char16_t *key,
    const char16_t *figure, const char16_t *measure)
{
    return { calculator, choice, key, figure, measure, kNoSource, S::WorkingFigure };
}
// Masonry figures are ByNorm, carry the handbook as their source and are given per m3 of masonry.
constexpr BuiltInNorm masonry(int choice, const char16_t *key, const char16_t *figure)
{
    return { "masonry", choice, key, figure, kMasonry, kBrickHandbook, S::ByNorm };
}
// ground_paints is measured per kilogram of drying oil for oiling; every other painting figure is
// per 100 m2 painted.
constexpr BuiltInNorm painting(int choice, const char16_t *key, const char16_t *figure)
{
    // u16string_view compares contents, not pointers, so any ground_paints literal matches here.
    return working("painting", choice, key, figure,
        key == std::u16string_view(u"ground_paints") ? kOilForOiling : kPainted);
}
constexpr BuiltInNorm underlayer(int choice, const char16_t *key, const char16_t *figure)
{
    return working("underlayer", choice, key, figure, kUnderlayer);
}
constexpr BuiltInNorm sowing(int choice, const char16_t *key, const char16_t *figure)
{
    return working("sowing", choice, key, figure, kSown);
}

// The order here becomes the record order of the built-in set, and of every firm set made by
// NormRows::finish. Each calculator, choice and key triple must appear once, because the set's
// index keeps only the first. Masonry choices 0 to 3 follow the order of kMasonryChoices.
constexpr BuiltInNorm kBuiltInNorms[] = {
    // Masonry, per m3 of masonry, by thickness: 240, 360, 480 and 600 mm.
    masonry(0, u"brick", u"400"),
    masonry(0, u"mortar", u"0,222"),
    masonry(0, u"wooden_plugs", u"0,001"),
    masonry(1, u"brick", u"395"),
    masonry(1, u"mortar", u"0,235"),
    masonry(1, u"wooden_plugs", u"0,001"),
    masonry(2, u"brick", u"394"),
    masonry(2, u"mortar", u"0,236"),
    masonry(2, u"wooden_plugs", u"0,001"),
    masonry(3, u"brick", u"392"),
    masonry(3, u"mortar", u"0,246"),
    masonry(3, u"wooden_plugs", u"0,001"),
    // Column foundations, any class: concrete per m3 of foundation with 1,5 % placing losses;
    // the formwork's materials per m2 of its side faces.
    working("foundation", -1, u"concrete", u"1,015", kFoundationVolume),
    working("foundation", -1, u"formwork_panels", u"1", kFormwork),
    working("foundation", -1, u"boards_40", u"0,02", kFormwork),
    working("foundation", -1, u"nails_100", u"0,3", kFormwork),
    working("foundation", -1, u"steel_wire_4", u"0,05", kFormwork),
    working("foundation", -1, u"release_grease", u"0,025", kFormwork),
    // Painting with red lead, one coat and two: kilograms per 100 m2; ground paints are a share
    // of the drying oil for oiling.
    painting(0, u"drying_oil/oiling", u"2,8"),
    painting(0, u"ground_paints", u"0,2"),
    painting(0, u"paint_composition", u"18,7"),
    painting(0, u"red_lead", u"2,7"),
    painting(0, u"drying_oil/painting", u"16"),
    painting(0, u"rags", u"0,1"),
    painting(1, u"drying_oil/oiling", u"2,9"),
    painting(1, u"ground_paints", u"0,2"),
    painting(1, u"paint_composition", u"25,1"),
    painting(1, u"red_lead", u"5,8"),
    painting(1, u"drying_oil/painting", u"19,3"),
    painting(1, u"rags", u"0,1"),
    // Floor underlayers, per m3 of underlayer, by kind.
    underlayer(0, u"sand", u"1,11"),
    underlayer(1, u"slag_or_gravel", u"1,23"),
    underlayer(2, u"crushed_stone", u"0,97"),
    underlayer(2, u"wedge_stone", u"0,09"),
    underlayer(2, u"stone_chippings", u"0,16"),
    underlayer(3, u"clay", u"0,43"),
    underlayer(3, u"sand", u"1,02"),
    underlayer(4, u"clay", u"0,43"),
    underlayer(4, u"sand", u"0,98"),
    underlayer(4, u"bitumen", u"78,5"),
    underlayer(5, u"clay", u"0,33"),
    underlayer(5, u"sand", u"0,76"),
    underlayer(5, u"crushed_stone", u"0,4"),
    underlayer(6, u"clay", u"0,2"),
    underlayer(6, u"sand", u"0,45"),
    underlayer(6, u"concrete", u"0,9"),
    underlayer(7, u"cobblestone", u"0,74"),
    underlayer(7, u"crushed_stone", u"0,17"),
    underlayer(7, u"sand", u"0,095"),
    underlayer(8, u"concrete", u"1,02"),
    underlayer(9, u"acid_resistant_concrete", u"1,02"),
    underlayer(9, u"sulphuric_acid_solution", u"26"),
    // Sowing perennial grasses, per m2 of site: by hand (the seeds of the element norm, 20 kg
    // per 1000 m2), with machines (a seed drill needs about a fifth less seed than
    // broadcasting), hydroseeding (a typical working mix; the work's caption quotes its norm
    // unit of 1000 m2, the page still takes the site's own area). No work lays turf, pegs or
    // topsoil; their figures are 0.
    sowing(0, u"turf", u"0"),
    sowing(0, u"wooden_pegs", u"0"),
    { "sowing", 0, u"grass_seeds", u"0,020", kSown, kHandSowingNorm, S::ByNorm },
    sowing(0, u"topsoil", u"0"),
    sowing(0, u"fertilisers", u"0"),
    sowing(0, u"bitumen_emulsion", u"0"),
    sowing(0, u"latex_emulsion", u"0"),
    sowing(0, u"sawdust", u"0"),
    sowing(1, u"turf", u"0"),
    sowing(1, u"wooden_pegs", u"0"),
    sowing(1, u"grass_seeds", u"0,016"),
    sowing(1, u"topsoil", u"0"),
    sowing(1, u"fertilisers", u"0"),
    sowing(1, u"bitumen_emulsion", u"0"),
    sowing(1, u"latex_emulsion", u"0"),
    sowing(1, u"sawdust", u"0"),
    sowing(2, u"turf", u"0"),
    sowing(2, u"wooden_pegs", u"0"),
    sowing(2, u"grass_seeds", u"0,030"),
    sowing(2, u"topsoil", u"0"),
    sowing(2, u"fertilisers", u"0,05"),
    sowing(2, u"bitumen_emulsion", u"0,6"),
    sowing(2, u"latex_emulsion", u"0,2"),
    sowing(2, u"sawdust", u"0,001"),
};
} // namespace

// These texts are also what normStatusOf reads back from a table, so changing one changes which
// status cells are accepted.
QString normStatusText(NormStatus status)
{
    switch (status) {
    case NormStatus::ByNorm:
        return u"по норме"_s;
    case NormStatus::WorkingFigure:
        return u"рабочая цифра"_s;
    case NormStatus::ChangedByFirm:
        return u"изменено предприятием"_s;
    }
    // Reached only for a value outside the three named statuses.
    return {};
}

// Exact comparison with no trimming; the table reader trims the cell before calling.
bool normStatusOf(const QString &text, NormStatus *status)
{
    for (const NormStatus s :
        { NormStatus::ByNorm, NormStatus::WorkingFigure, NormStatus::ChangedByFirm }) {
        if (text == normStatusText(s)) {
            *status = s;
            return true;
        }
    }
    return false;
}

const std::vector<NormRecord> &builtInNormRecords()
{
    return NormSet::builtIn().records();
}

// Held through a shared_ptr, so copies of a NormSet share one set of records, values and index.
struct NormSet::Data {
    Kind kind = Firm;
    std::vector<NormRecord> records;
    // values[i] is records[i]'s figure read as a number once, so a calculation does not parse the
    // text again.
    std::vector<Extended> values; // by record
    // The records by calculator, choice and key: a calculation looks up each of its figures. The
    // keys view the records' own texts, which never change once the set is made.
    std::map<std::tuple<std::string_view, int, std::u16string_view>, int> index;
};

// records and values are filled in step, so one index serves both. When a triple repeats, emplace
// keeps the first index, but the value is still pushed so the two lists stay aligned.
NormSet::NormSet(std::vector<NormRecord> records, Kind kind)
{
    auto data = std::make_shared<Data>();
    data->kind = kind;
    data->records = std::move(records);
    data->values.reserve(data->records.size());
    for (const NormRecord &r : data->records) {
        // The index keys view the strings held in data->records. That vector is never resized
        // after this loop, so the views stay valid as long as the Data lives.
        data->index.emplace(
            std::tuple(std::string_view(r.calculator), r.choice,
                std::u16string_view(
                    reinterpret_cast<const char16_t *>(r.key.utf16()), std::size_t(r.key.size()))),
            int(data->values.size()));
        data->values.push_back(ReadNumber(r.figure, u','));
    }
    m_data = std::move(data);
}

// Built once on first use, from the constant table, with thread-safe static initialization.
const NormSet &NormSet::builtIn()
{
    static const NormSet set = [] {
        std::vector<NormRecord> records;
        records.reserve(std::size(kBuiltInNorms));
        for (const BuiltInNorm &r : kBuiltInNorms)
            records.push_back(
                { r.calculator, r.choice, QString::fromUtf16(r.key), QString::fromUtf16(r.figure),
                    QString::fromUtf16(r.measure), QString::fromUtf16(r.source), r.status });
        return NormSet(std::move(records), BuiltIn);
    }();
    return set;
}

NormSet::Kind NormSet::kind() const
{
    // A set with no data reports BuiltIn, yet records() gives it no records.
    return m_data ? m_data->kind : BuiltIn;
}

QString NormSet::kindText() const
{
    return kind() == BuiltIn ? u"встроенный"_s : u"предприятия"_s;
}

const std::vector<NormRecord> &NormSet::records() const
{
    // An empty static lets a set without data still return a reference.
    static const std::vector<NormRecord> none;
    return m_data ? m_data->records : none;
}

// Tries the exact choice first, then -1. For example, masonry choice 2 brick hits (masonry, 2,
// brick) directly. Foundation choice 3 concrete misses (foundation, 3, concrete) and finds
// (foundation, -1, concrete).
int NormSet::find(std::string_view calculator, int choice, std::u16string_view key) const
{
    if (!m_data)
        return -1;
    // The choice's own figure, else the one for every choice.
    for (const int c : { choice, -1 }) {
        if (const auto it = m_data->index.find(std::tuple(calculator, c, key));
            it != m_data->index.end())
            return it->second;
    }
    return -1;
}

// Returns the parsed value, not the text. Throws std::logic_error, naming the calculator, choice
// and key, when the set has no figure for them.
Extended NormSet::figure(std::string_view calculator, int choice, std::u16string_view key) const
{
    if (const int i = find(calculator, choice, key); i >= 0)
        return m_data->values[std::size_t(i)];
    throw std::logic_error("no norm figure for " + std::string(calculator) + ", choice "
        + std::to_string(choice) + ", "
        + QString::fromUtf16(key.data(), qsizetype(key.size())).toStdString());
}

// Uses the same fallback as find, so a per-choice request may return an every-choice record.
const NormRecord *NormSet::record(
    std::string_view calculator, int choice, std::u16string_view key) const
{
    const int i = find(calculator, choice, key);
    return i >= 0 ? &m_data->records[std::size_t(i)] : nullptr;
}

namespace {
std::u16string_view viewOf(const QString &text)
{
    return { reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()) };
}
} // namespace

// Unlike the lookup above, this rejects the every-choice fallback. The record returned has exactly
// other's choice, or there is none.
const NormRecord *NormSet::record(const NormRecord &other) const
{
    const NormRecord *r = record(other.calculator, other.choice, viewOf(other.key));
    return r && r->choice == other.choice ? r : nullptr;
}

// An empty normKey, or a calculation with no calculator, has no norm record.
const NormRecord *NormSet::record(
    const Calculation &calculation, const CalculationResult &result) const
{
    if (result.normKey.isEmpty() || !calculation.calculator)
        return nullptr;
    return record(calculation.calculator->id, calculation.request.choice, viewOf(result.normKey));
}

// When sharesRecordsWith reports true, the figures are taken as equal without looking. Otherwise,
// each result's record is compared in both sets.
bool sameFigures(const NormSet &stored, const NormSet &current, const Calculation &calculation)
{
    if (stored.sharesRecordsWith(current))
        return true;
    for (const CalculationResult &r : calculation.results) {
        const NormRecord *a = stored.record(calculation, r);
        const NormRecord *b = current.record(calculation, r);
        // A result with a record in only one set counts as a difference. A result with none in
        // either is passed over.
        if (!a || !b) {
            if (a != b)
                return false;
            continue;
        }
        // Texts are compared, so "0,222" and "0,2220" count as different figures here.
        if (a->figure != b->figure)
            return false;
    }
    return true;
}

// The drying oil and paint composition keys have fixed names. Next comes the material's name. A
// key known to neither is shown as itself.
QString normName(const QString &key)
{
    static constexpr struct {
        std::u16string_view key;
        const char16_t *name;
    } kNames[] = {
        { u"drying_oil/oiling", u"Олифа (олифление)" },
        { u"drying_oil/painting", u"Олифа (окраска)" },
        { u"paint_composition", u"Состав окрасочный" },
    };
    for (const auto &n : kNames)
        if (n.key == viewOf(key))
            return QString::fromUtf16(n.name);
    if (const Material *m = findMaterial(key))
        return QString::fromUtf16(m->name);
    return key;
}

// Only the part before '/' is looked up, so "drying_oil/oiling" gives drying_oil's кг. A key that
// names no material, such as "paint_composition", falls back to кг.
QString normUnit(const QString &key)
{
    if (const Material *m = findMaterial(key.section(u'/', 0, 0)))
        return QString::fromUtf16(m->unit);
    return u"кг"_s;
}

// Empty when the built-in set has no record with exactly this calculator, choice and key.
QString builtInFigure(const NormRecord &record)
{
    const NormRecord *built = NormSet::builtIn().record(record);
    return built ? built->figure : QString();
}

// For example, masonry brick with unit "шт." reads "Кирпич глиняный обыкновенный: 400 шт. на 1 м3
// кладки — " followed by the handbook title. A figure changed by the firm also adds its reason and
// the built-in figure.
QString normDescription(const NormRecord &record, const QString &unit)
{
    QString text = u"%1: %2 %3 на %4 — %5"_s.arg(
        normName(record.key), record.figure, unit, record.measure, record.source);
    if (record.status == NormStatus::ChangedByFirm) {
        text += u"; изменено предприятием: %1"_s.arg(record.reason);
        if (const QString built = builtInFigure(record); !built.isEmpty())
            text += u" (встроенная норма %1)"_s.arg(built);
    }
    return text;
}
