// Brick masonry formulas: products of two freshly read values are rounded once, when stored.
#include "calc/masonry.h"

#include <optional>

MasonryResult computeMasonry(const MasonryInput &in, const MasonryVariant *variant)
{
    MasonryResult r {};
    // Each area is stored once, and the net area subtracts the stored opening areas from the
    // stored wall area: wall 10 × 3 = 30, window 1.5 × 1.2 = 1.8, door 0.9 × 2 = 1.8 give 26.4,
    // and thickness 0.38 gives a volume of 10.032.
    r.wallArea = storeDouble(in.wallLength * in.wallHeight);
    r.windowArea = storeDouble(in.windowLength * in.windowHeight);
    r.doorArea = storeDouble(in.doorLength * in.doorHeight);
    r.netArea = storeDouble(Extended(r.wallArea) - r.windowArea - r.doorArea);
    r.volume = storeDouble(in.thickness * r.netArea);
    // Without a variant, bricks, mortar and plugs stay 0 from the value-initialised result.
    if (variant) {
        r.bricks = storeDouble(r.volume * variant->bricksPerM3);
        r.mortar = storeDouble(r.volume * variant->mortarPerM3);
        r.plugs = storeDouble(r.volume * variant->plugsPerM3);
    }
    return r;
}

Calculation computeMasonryRequest(const CalculationRequest &request, const NormSet &norms)
{
    // Every field is read before anything is computed, in the page's order.
    const std::array<QString, 7> texts = textsOf<7>(request);
    std::array<Extended, 7> read {};
    for (std::size_t i = 0; i < read.size(); ++i)
        read[i] = ReadNumber(texts[i], request.separator);
    const MasonryInput in { read[0], read[1], read[2], read[3], read[4], read[5], read[6] };
    const int choice = request.choice;
    std::optional<MasonryVariant> variant;
    // With no choice, the materials stay 0 and the calculation is named by the calculator's work
    // instead of a variant.
    if (choice >= 0)
        variant = MasonryVariant { norms.figure("masonry", choice, u"brick"),
            norms.figure("masonry", choice, u"mortar"),
            norms.figure("masonry", choice, u"wooden_plugs") };
    const MasonryResult r = computeMasonry(in, variant ? &*variant : nullptr);
    const QChar separator = request.separator;

    Calculation c = calculationOf(
        staticText(choice >= 0 ? kMasonryChoices.at(choice).item : kMasonryCalculator.work),
        kMasonryInputCaptions, texts);
    // Openings of no area are not worth a mention.
    c.summary = QStringLiteral("стена %1 × %2 м, толщина %3 м")
                    .arg(texts[0].trimmed(), texts[1].trimmed(), texts[6].trimmed());
    // Compared exactly with 0: any stored area other than zero mentions the opening.
    if (r.windowArea != 0)
        c.summary += QStringLiteral(", окна %1 × %2 м").arg(texts[2].trimmed(), texts[3].trimmed());
    if (r.doorArea != 0)
        c.summary
            += QStringLiteral(", двери %1 × %2 м").arg(texts[4].trimmed(), texts[5].trimmed());
    c.heading = QStringList { QStringLiteral("Итоги произведенного расчета:") };
    const double values[] = { r.volume, r.bricks, r.mortar, r.plugs };
    // Bricks are shown to ten significant digits, the other rows to four.
    const int precisions[] = { 4, 10, 4, 4 };
    for (int i = 0; i < 4; ++i)
        c.results.append(makeResult(
            i, staticText(kMasonryResultCaptions[i]), values[i], precisions[i], separator));
    // The norm keys are set only when a variant supplied the figures; results 1 to 3 are bricks,
    // mortar and plugs, in the order of `values`.
    if (choice >= 0) {
        c.results[1].normKey = staticText(u"brick");
        c.results[2].normKey = staticText(u"mortar");
        c.results[3].normKey = staticText(u"wooden_plugs");
    }
    return c;
}
