// Column foundation formulas: volume, formwork area and the six materials.
#include "calc/foundation.h"

using namespace Qt::StringLiterals;

// Rounded twice: length 2 by width 1.5 stores 3, then height 0.5 times that stored 3 gives 1.5.
double foundationVolume(Extended length, Extended width, Extended height)
{
    const double baseArea = storeDouble(length * width);
    return storeDouble(height * baseArea);
}

// at() throws for a class outside 0 to 4; a volume of exactly 5 fits class 1 («до 5») but not
// class 2 («более 5»).
bool volumeFitsClass(double volume, int foundationClass)
{
    const FoundationClass &c = kFoundationClassTable.at(foundationClass);
    return c.upTo ? volume <= c.limitM3 : volume > c.limitM3;
}

// Every class reads the same factors: section «foundation» with choice -1.
std::array<FoundationMaterial, kFoundationMaterials> foundationMaterialTable(const NormSet &norms)
{
    std::array<FoundationMaterial, kFoundationMaterials> table {};
    for (int i = 0; i < kFoundationMaterials; ++i)
        table[i]
            = { kFoundationNorms[i].base, norms.figure("foundation", -1, kFoundationNorms[i].key) };
    return table;
}

FoundationResult computeFoundation(
    Extended length, Extended width, Extended height, const NormSet &norms)
{
    return foundationMaterials(
        foundationVolume(length, width, height), length, width, height, norms);
}

// The volume is taken as given rather than recomputed, so the class check and the materials use
// the same stored value.
FoundationResult foundationMaterials(
    double volume, Extended length, Extended width, Extended height, const NormSet &norms)
{
    const std::array<FoundationMaterial, kFoundationMaterials> table
        = foundationMaterialTable(norms);
    FoundationResult r {};
    r.volume = volume;
    // Rounded once: length 2, width 1.5 and height 0.5 give 2 × 3.5 × 0.5 = 3.5.
    r.formworkArea = storeDouble(2 * (length + width) * height);
    for (int i = 0; i < kFoundationMaterials; ++i) {
        const FoundationMaterial &m = table[i];
        const double base = m.base == FoundationBase::Volume ? r.volume : r.formworkArea;
        r.materials[i] = storeDouble(m.factor * base);
    }
    return r;
}

Calculation computeFoundationRequest(const CalculationRequest &request, const NormSet &norms)
{
    const int chosen = request.choice;
    // A negative choice means no class was chosen; it is refused before any field is read.
    if (chosen < 0)
        throw AppError(u"Выберите вид работ: устройство фундаментов под колонны"_s);
    const std::array<QString, 3> texts = textsOf<3>(request);
    const QChar separator = request.separator;
    const Extended length = ReadNumber(texts[0], separator);
    const Extended width = ReadNumber(texts[1], separator);
    const Extended height = ReadNumber(texts[2], separator);
    // The class is checked on the volume alone, before any material quantity is stored (a
    // huge volume outside the class is that error, not an overflow of its concrete).
    const double volume = foundationVolume(length, width, height);
    if (!volumeFitsClass(volume, chosen))
        throw AppError(u"Объем фундамента %1 м3 не соответствует выбранному виду работ"_s.arg(
            FormatResult(volume, 4, separator)));
    const FoundationResult r = foundationMaterials(volume, length, width, height, norms);

    const QString classItem = staticText(kFoundationChoices.at(chosen).item);
    Calculation c = calculationOf(
        staticText(kFoundationCalculator.work), kFoundationInputCaptions, texts, classItem);
    c.summary = QStringLiteral("%1 × %2 × %3 м, %4")
                    .arg(texts[0].trimmed(), texts[1].trimmed(), texts[2].trimmed(), classItem);
    for (int i = 0; i < kFoundationMaterials; ++i) {
        c.results.append(
            makeResult(i, staticText(kFoundationResultCaptions[i]), r.materials[i], 4, separator));
        c.results.back().normKey = staticText(kFoundationNorms[i].key);
    }
    // Prepended after the materials are added, so the materials keep indices 0 to 5 and the volume
    // row, index -1, shows first.
    c.results.prepend(
        makeResult(-1, QStringLiteral("Объем фундамента, м3"), r.volume, 4, separator, false));
    return c;
}
