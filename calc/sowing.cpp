// Sowing formulas.
#include "calc/sowing.h"

using namespace Qt::StringLiterals;

SowingResult computeSowing(Extended length, Extended width, int work, const NormSet &norms)
{
    SowingResult r {};
    // Each material multiplies the stored area, not the extended product, so it follows the area
    // as shown: 12 x 3 = 36 m2 at 0,03 per m2 gives 1,08.
    r.area = storeDouble(length * width);
    for (int i = 0; i < kSowingMaterials; ++i)
        r.materials[i] = storeDouble(r.area * norms.figure("sowing", work, kSowingNormKeys[i]));
    return r;
}

Calculation computeSowingRequest(const CalculationRequest &request, const NormSet &norms)
{
    // The work is checked before the sizes are read, unlike painting, so a missing choice is
    // reported first.
    const int work = request.choice;
    if (work < 0)
        throw AppError(u"Выберите вид работ в группе «Перечень работ»"_s);
    const std::array<QString, 2> texts = textsOf<2>(request);
    const QChar separator = request.separator;
    const Extended length = ReadNumber(texts[0], separator);
    const Extended width = ReadNumber(texts[1], separator);
    const SowingResult r = computeSowing(length, width, work, norms);

    const QString workItem = staticText(kSowingChoices.at(work).item);
    Calculation c
        = calculationOf(staticText(kSowingCalculator.work), kSowingInputCaptions, texts, workItem);
    c.summary
        = QStringLiteral("%1 × %2 м, %3").arg(texts[0].trimmed(), texts[1].trimmed(), workItem);
    // The area row is made first, with index -1, so its line can go into the heading before it
    // heads the results.
    const CalculationResult area
        = makeResult(-1, QStringLiteral("Площадь участка, м2"), r.area, 4, separator, false);
    c.heading = conditionsHeading({ workItem, area.line() });
    c.results.append(area);
    for (int i = 0; i < kSowingMaterials; ++i) {
        c.results.append(
            makeResult(i, staticText(kSowingResultCaptions[i]), r.materials[i], 4, separator));
        // These are the same keys computeSowing looked up, so each material result finds its
        // figure's record.
        c.results.back().normKey = staticText(kSowingNormKeys[std::size_t(i)]);
    }
    return c;
}
