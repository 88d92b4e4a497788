// The material table and the caption table of every calculator's result rows.
#include "calc/materials.h"

using namespace Qt::StringLiterals;

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>

namespace {
// The built-in materials fill the first rows of the table, so indexes from 0 up to
// kMaterials.size() always hold them, and a firm's own materials start after them. ownMaterial
// begins its scan at kMaterials.size() for this reason.
constexpr std::array kMaterials = {
    Material { u"brick", u"Кирпич глиняный обыкновенный", u"шт." },
    Material { u"mortar", u"Раствор", u"м3" },
    Material { u"wooden_plugs", u"Пробки деревянные", u"м3" },
    Material { u"concrete", u"Бетон", u"м3" },
    Material { u"formwork_panels", u"Щиты опалубки 25 мм", u"м2" },
    Material { u"boards_40", u"Доски 40 мм", u"м3" },
    Material { u"nails_100", u"Гвозди строительные 100 мм", u"кг" },
    Material { u"steel_wire_4", u"Проволока стальная 4 мм", u"кг" },
    Material { u"release_grease", u"Смазка опалубки", u"кг" },
    Material { u"drying_oil", u"Олифа", u"кг" },
    Material { u"ground_paints", u"Краски тертые", u"кг" },
    Material { u"red_lead", u"Сурик железный тертый", u"кг" },
    Material { u"rags", u"Ветошь", u"кг" },
    Material { u"sand", u"Песок", u"м3" },
    Material { u"slag_or_gravel", u"Шлак или гравий", u"м3" },
    Material { u"crushed_stone", u"Щебень", u"м3" },
    Material { u"wedge_stone", u"Клинец", u"м3" },
    Material { u"stone_chippings", u"Каменная мелочь", u"м3" },
    Material { u"clay", u"Глина", u"м3" },
    Material { u"bitumen", u"Битум БН-60/90", u"кг" },
    Material { u"clay_sand", u"Глина, песок", u"м3" },
    Material { u"acid_resistant_concrete", u"Бетон кислотоупорный", u"м3" },
    Material { u"sulphuric_acid_solution", u"Водный раствор серной кислоты", u"кг" },
    Material { u"cobblestone", u"Камень булыжный", u"м3" },
    Material { u"turf", u"Дерн", u"м2" },
    Material { u"wooden_pegs", u"Спицы деревянные", u"м3" },
    Material { u"grass_seeds", u"Семена трав", u"кг" },
    Material { u"topsoil", u"Земля растительная", u"м3" },
    Material { u"fertilisers", u"Удобрения", u"кг" },
    Material { u"bitumen_emulsion", u"Эмульсия битумная", u"л" },
    Material { u"latex_emulsion", u"Эмульсия латексная", u"л" },
    Material { u"sawdust", u"Опилки", u"м3" },
};

using K = ResultKind;
// Maps each caption, exactly as the page shows it, to a result meaning. Different captions may
// name one material: "Олифа, кг" and "Олифа,кг " both give drying_oil in кг. findResultCaption
// matches the text exactly, so a caption that differs by one blank is found only if it has its own
// entry.
constexpr std::array kCaptions = {
    // Brick masonry.
    ResultCaption { u"Объем кирпичной кладки, м3.", { K::WorkQuantity, nullptr, u"м3" } },
    ResultCaption { u"Кирпич глиняный обыкновенный, шт.", { K::Material, u"brick", u"шт." } },
    ResultCaption { u"Раствор, м3", { K::Material, u"mortar", u"м3" } },
    ResultCaption { u"Пробки деревянные, м3", { K::Material, u"wooden_plugs", u"м3" } },
    // Column foundation: the captions name a size, the computation gives the units.
    ResultCaption { u"Бетон, м3", { K::Material, u"concrete", u"м3" } },
    ResultCaption { u"Щиты опалубки 25 мм.", { K::Material, u"formwork_panels", u"м2" } },
    ResultCaption { u"Доски 40 мм", { K::Material, u"boards_40", u"м3" } },
    ResultCaption { u"Гвозди строительные 100 мм", { K::Material, u"nails_100", u"кг" } },
    ResultCaption { u"Проволока стальная 4 мм", { K::Material, u"steel_wire_4", u"кг" } },
    ResultCaption { u"Смазка", { K::Material, u"release_grease", u"кг" } },
    ResultCaption { u"Объем фундамента, м3", { K::WorkQuantity, nullptr, u"м3" } },
    // Surface painting: the paint composition is the sum of the three rows under it.
    ResultCaption {
        u"Площадь окрашиваемой поверхности, м2  -", { K::WorkQuantity, nullptr, u"м2" } },
    ResultCaption { u"Олифа, кг", { K::Material, u"drying_oil", u"кг" } },
    ResultCaption { u"Краски тертые, кг", { K::Material, u"ground_paints", u"кг" } },
    ResultCaption { u"Состав окрасочный, кг", { K::Subtotal, nullptr, u"кг" } },
    ResultCaption { u"Сурик железный тертый, кг.", { K::Material, u"red_lead", u"кг" } },
    ResultCaption { u"Олифа,кг ", { K::Material, u"drying_oil", u"кг" } },
    ResultCaption { u"Ветошь,кг", { K::Material, u"rags", u"кг" } },
    // Grass sowing.
    ResultCaption { u"Площадь участка, м2", { K::WorkQuantity, nullptr, u"м2" } },
    ResultCaption { u"Дерн, м2", { K::Material, u"turf", u"м2" } },
    ResultCaption { u"Спицы  деревянные, м3", { K::Material, u"wooden_pegs", u"м3" } },
    ResultCaption { u"Семена трав, кг", { K::Material, u"grass_seeds", u"кг" } },
    ResultCaption { u"Земля растительная, м3", { K::Material, u"topsoil", u"м3" } },
    ResultCaption { u"Удобрения, кг", { K::Material, u"fertilisers", u"кг" } },
    ResultCaption { u"Эмульсия битумная, л.", { K::Material, u"bitumen_emulsion", u"л" } },
    ResultCaption { u"Эмульсия латексная, л.", { K::Material, u"latex_emulsion", u"л" } },
    ResultCaption { u"Опилки, м3", { K::Material, u"sawdust", u"м3" } },
};
} // namespace

namespace {
// The table the program uses: the built-in materials, then the ones the firm's works name,
// appended as they are first met and kept for the program's life. Its rows never move, so an
// index or a pointer into it stays good; readers on any thread see the rows counted.
struct MaterialTable {
    // table() makes the table once, so the built-in rows are in place before any caller can read
    // it.
    MaterialTable()
    {
        // This needs kMaxMaterials to be at least the number of built-in rows, or the copy would
        // run past the array.
        std::copy(kMaterials.begin(), kMaterials.end(), rows.begin());
        // The count is raised only after the rows are filled.
        count.store(kMaterials.size());
    }

    // A fixed array rather than a growing container: rows never reallocate. Pointers that
    // findMaterial and ownMaterial hand out therefore stay valid while later rows are added.
    std::array<Material, kMaxMaterials> rows {};
    // The number of published rows. ownMaterial stores it with release after a row is complete,
    // and materials() loads it with acquire, so a reader that counts n rows also sees their
    // contents.
    std::atomic<std::size_t> count;
    // Only writers take this lock; readers go through the atomic count without locking.
    std::mutex adding;
    // emplace_back on a deque does not move existing strings, so the c_str() pointers held in rows
    // stay valid.
    std::deque<std::u16string> texts; // the own materials' keys, names and units
};

// A function-local static: it is built on the first call, and the language makes that first
// construction thread-safe.
MaterialTable &table()
{
    static MaterialTable t;
    return t;
}

// The view points into the QString's own buffer. It is only good while that string lives
// unchanged, which is why ownMaterial copies it at once.
std::u16string_view viewOf(const QString &text)
{
    return { reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()) };
}
} // namespace

// The span covers only the rows published at the moment of the call. Rows added later are not in
// it, but the rows it does cover never move.
std::span<const Material> materials()
{
    MaterialTable &t = table();
    return { t.rows.data(), t.count.load(std::memory_order_acquire) };
}

// Both parts are trimmed, and the unit goes first. For example, name " Цемент " with unit "кг"
// gives "own:кг:Цемент". One name with two units therefore gives two keys.
QString ownMaterialKey(const QString &name, const QString &unit)
{
    return u"own:"_s + unit.trimmed() + u':' + name.trimmed();
}

// The lookup runs first without the lock. It is then repeated under the lock, because another
// thread may have added the same key in between.
const Material *ownMaterial(const QString &name, const QString &unit)
{
    const QString key = ownMaterialKey(name, unit);
    if (const Material *known = findMaterial(key))
        return known;
    MaterialTable &t = table();
    const std::lock_guard lock(t.adding);
    // The count changes only under this lock, so the value read here stays current until the lock
    // is released.
    const std::size_t n = t.count.load();
    for (std::size_t i = kMaterials.size(); i < n; ++i) // added since the look above
        if (key == QStringView(t.rows[i].key))
            return &t.rows[i];
    // When the table is full nothing is added, and the caller gets nullptr.
    if (n == kMaxMaterials)
        return nullptr;
    // Copies a text into the deque and returns a pointer to the kept copy's buffer.
    const auto kept
        = [&](const QString &text) { return t.texts.emplace_back(viewOf(text)).c_str(); };
    // The row is written completely before the count grows. A lock-free reader therefore never
    // sees a half-written row.
    t.rows[n] = Material { kept(key), kept(name.trimmed()), kept(unit.trimmed()) };
    t.count.store(n + 1, std::memory_order_release);
    return &t.rows[n];
}

// Only keys that ownMaterialKey built carry the "own:" prefix.
bool isOwnMaterial(const Material &material)
{
    return QStringView(material.key).startsWith(u"own:");
}

std::span<const ResultCaption> resultCaptions()
{
    return kCaptions;
}

// Linear scan with exact comparison and no trimming. The first matching entry wins.
const ResultCaption *findResultCaption(const QString &caption)
{
    for (const ResultCaption &c : kCaptions) {
        if (caption == QStringView(c.caption))
            return &c;
    }
    return nullptr;
}

// Searches only the rows published when the call starts. Returns the first row whose key matches
// exactly.
const Material *findMaterial(const QString &key)
{
    for (const Material &m : materials()) {
        if (key == QStringView(m.key))
            return &m;
    }
    return nullptr;
}

// Splits a key back into its unit and name. For example, "own:кг:Цемент" has its colon at index 6,
// which gives unit "кг" and name "Цемент". Built-in keys are returned from the first lookup.
const Material *materialOfKey(const QString &key)
{
    if (const Material *m = findMaterial(key))
        return m;
    if (!key.startsWith(u"own:"_s))
        return nullptr;
    // The search starts after the four-character prefix, so the unit ends at the first colon after
    // it, and a name may itself contain colons.
    const qsizetype colon = key.indexOf(u':', 4);
    if (colon < 0)
        return nullptr;
    const QString unit = key.mid(4, colon - 4);
    const QString name = key.mid(colon + 1);
    // The key must rebuild to exactly itself. A key such as "own: кг:Цемент" fails, because
    // trimming would change it, and so do an empty unit and a blank name.
    if (unit.isEmpty() || name.trimmed().isEmpty() || ownMaterialKey(name, unit) != key)
        return nullptr;
    // The material is added if missing, so this can also return nullptr when the table is full.
    return ownMaterial(name, unit);
}
