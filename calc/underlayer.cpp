// Underlayer kinds: the materials of each, whose figures per cubic metre of underlayer are the
// norm set's.
#include "calc/underlayer.h"

#include <cmath>
#include <limits>

namespace {
// Indexes of kUnderlayerRowTable. The enumerators' order must match its twelve rows, since each
// material list below names rows by these values.
enum Row {
    Sand,
    SlagOrGravel,
    CrushedStone,
    WedgeStone,
    StoneChips,
    Clay,
    Bitumen,
    ClayAndSand,
    Concrete,
    AcidResistantConcrete,
    SulphuricAcidSolution,
    Cobblestone,
};

// Each kind's materials, in the order its results are listed. One row can serve several kinds:
// sand appears in six of them.
constexpr UnderlayerMaterial kSand[] = { { Sand } };
constexpr UnderlayerMaterial kSlag[] = { { SlagOrGravel } };
constexpr UnderlayerMaterial kCrushedStone[] = { { CrushedStone }, { WedgeStone }, { StoneChips } };
constexpr UnderlayerMaterial kRammedClay[] = { { Clay }, { Sand } };
constexpr UnderlayerMaterial kRammedClayOily[] = { { Clay }, { Sand }, { Bitumen } };
constexpr UnderlayerMaterial kRammedClayStone[] = { { Clay }, { Sand }, { CrushedStone } };
constexpr UnderlayerMaterial kClayConcrete[] = { { Clay }, { Sand }, { Concrete } };
constexpr UnderlayerMaterial kCobblestone[] = { { Cobblestone }, { CrushedStone }, { Sand } };
constexpr UnderlayerMaterial kConcrete[] = { { Concrete } };
constexpr UnderlayerMaterial kAcidResistant[]
    = { { AcidResistantConcrete }, { SulphuricAcidSolution } };
} // namespace

using K = ResultKind;
// Each row's caption and meaning. The meaning's material key is the norm key computeUnderlayer
// looks up under "underlayer" and the kind's choice, so renaming it here changes the figure the
// set must hold.
const std::array<UnderlayerRow, kUnderlayerRows> kUnderlayerRowTable = { {
    { u"Песок, куб. метр", { K::Material, u"sand", u"м3" } },
    { u"Шлак или гравий, куб. метр", { K::Material, u"slag_or_gravel", u"м3" } },
    { u"Щебень, куб. метр", { K::Material, u"crushed_stone", u"м3" } },
    { u"Клинец, куб. метр", { K::Material, u"wedge_stone", u"м3" } },
    { u"Каменная мелочь. куб. метр", { K::Material, u"stone_chippings", u"м3" } },
    { u"Глина, куб. метр", { K::Material, u"clay", u"м3" } },
    { u"Битум БН-60/90, кг.", { K::Material, u"bitumen", u"кг" } },
    { u"Глина Песок, куб. метр", { K::Material, u"clay_sand", u"м3" } },
    { u"Бетон, куб. метр", { K::Material, u"concrete", u"м3" } },
    { u"Бетон кислоупорный, куб. метр", { K::Material, u"acid_resistant_concrete", u"м3" } },
    { u"Водный раствор серной кислоты, кг.", { K::Material, u"sulphuric_acid_solution", u"кг" } },
    { u"Камень булыжный, м3", { K::Material, u"cobblestone", u"м3" } },
} };

// Kind 9's heading names the acid-resistant underlayer it computes.
const std::array<UnderlayerKind, kUnderlayerKinds> kUnderlayerKindTable = { {
    { u"Выбрано:  Устройство подстилающего слоя из песка",
        u"Произведен расчет: Устройство подстилающего слоя из песка", 4, kSand },
    { u"Выбрано:  Устройство подстилающего слоя из шлака",
        u"Произведен расчет: Устройство подстилающего слоя из шлака", 4, kSlag },
    { u"Выбрано:  Устройство подстиляющего слоя из щебня",
        u"Произведен расчет: Устройство подстиляющего слоя из щебня", 4, kCrushedStone },
    { u"Выбрано:  Устройство глинобитного подстилающего слоя без добавок",
        u"Произведен расчет: Устройство глинобитного подстилающего слоя без добавок", 4,
        kRammedClay },
    { u"Выбрано:  Устройство глинобитного подстилающего слоя с масляннистыми добавками",
        u"Произведен расчет: Устройство глинобитного подстилающего слоя с масляннистыми добавками",
        4, kRammedClayOily },
    { u"Выбрано:  Устройство глинобитного подстилающего слоя с добавлением щебня",
        u"Произведен расчет: Устройство глинобитного подстилающего слоя с добавкой щебня", 4,
        kRammedClayStone },
    { u"Выбрано:  Устройство глинобетонного подстилающего слоя",
        u"Произведен расчет: Устройство глинобетонного подстилающего слоя", 4, kClayConcrete },
    { u"Выбрано:  Устройство булыжного подстилающего слоя",
        u"Произведен расчет: Устройство булыжного подстилающего слоя", 4, kCobblestone },
    { u"Выбрано:  Устройство бетонного подстилающего слоя",
        u"Произведен расчет: Устройство бетонного подстилающего слоя", 5, kConcrete },
    { u"Выбрано:  Устройство кислотоупорного подстилающего слоя",
        u"Произведен расчет: Устройство кислотоупорного подстилающего слоя", 5, kAcidResistant },
} };

// Gives one quantity per material of the kind: the volume times the set's figure per m3, rounded
// once by storeDouble. For example, 2,5 m3 at 1,1 m3 of sand per m3 gives 2,75. The volume itself
// is never stored, so it may exceed the double range while a material stays finite. at() throws
// std::out_of_range for a kind beyond the ten.
std::vector<UnderlayerQuantity> computeUnderlayer(int kind, Extended volume, const NormSet &norms)
{
    std::vector<UnderlayerQuantity> quantities;
    for (const UnderlayerMaterial &m : kUnderlayerKindTable.at(kind).materials) {
        const Extended perM3
            = norms.figure("underlayer", kind, kUnderlayerRowTable.at(m.row).meaning.material);
        quantities.push_back({ m.row, storeDouble(volume * perM3) });
    }
    return quantities;
}

Calculation computeUnderlayerRequest(const CalculationRequest &request, const NormSet &norms)
{
    const int kind = request.choice;
    // The kind is checked before the volume is read, so a missing choice is reported before any
    // bad number.
    if (kind < 0)
        throw AppError(QStringLiteral("Выберите вид подстилающего слоя"));
    // value(0) gives an empty text when the request has none, and ReadNumber rejects empty text
    // with EConvertError.
    const QString volumeText = request.texts.value(0);
    const QChar separator = request.separator;
    const Extended volume = ReadNumber(volumeText, separator);
    // Every quantity is stored before the record is made, so an overflow gives no record.
    const std::vector<UnderlayerQuantity> quantities = computeUnderlayer(kind, volume, norms);

    // Both tables are indexed by the same choice. The kind gives the heading line and the
    // precision its material rows are shown with: 5 for concrete and acid-resistant, 4 otherwise.
    const UnderlayerKind &k = kUnderlayerKindTable.at(kind);
    const QString item = staticText(kUnderlayerChoices.at(kind).item);
    const QString volumeCaption = staticText(kUnderlayerVolumeCaption);
    // The record is filled by hand: the chosen work is the first input, then the volume as typed.
    Calculation c;
    c.work = staticText(kUnderlayerCalculator.work);
    c.inputs.append({ QStringLiteral("Вид работ"), item });
    c.inputs.append({ staticText(kUnderlayerFields[0].caption), volumeText });
    // The summary trims the volume text, while the heading repeats it untrimmed after the caption
    // and before the unit.
    c.summary = item + QStringLiteral(", ") + volumeText.trimmed() + QStringLiteral(" м3");
    c.heading = QStringList { staticText(k.headingLine), QStringLiteral("Условия расчета:"),
        volumeCaption + QStringLiteral(": ") + volumeText + u' '
            + staticText(kUnderlayerVolumeUnit),
        QStringLiteral("Итоги расчета: необходимо материалов:") };
    // The volume as a quantity of the work, where a double holds it (the materials may be
    // smaller than a volume beyond the double range).
    if (std::fabs(volume) <= std::numeric_limits<double>::max())
        c.results.append(makeResult(-1, staticText(kUnderlayerFields[0].caption),
            { ResultKind::WorkQuantity, nullptr, u"м3" }, static_cast<double>(volume), 4, separator,
            false));
    // Material rows keep the kind's listed order, each given its row number rather than its
    // position as index, so a material has the same index in every kind.
    for (const UnderlayerQuantity &q : quantities) {
        const UnderlayerRow &row = kUnderlayerRowTable.at(q.row);
        c.results.append(makeResult(
            q.row, staticText(row.caption), row.meaning, q.value, k.precision, separator));
        // The norm key is taken from the result's material field rather than from a separate key
        // list, as painting and sowing use.
        c.results.back().normKey = c.results.back().material;
    }
    return c;
}
