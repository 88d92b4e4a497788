// Painting formulas: each quantity is coefficient x area / 100, stored once.
#include "calc/painting.h"

using namespace Qt::StringLiterals;

// Reads the six figures of the "painting" calculator for the chosen coats, in the field order of
// PaintingCoefficients, with "ground_paints" filling paintsShareOfOil. Each lookup falls back to
// the every-choice record, and a figure absent from the set throws std::logic_error.
PaintingCoefficients paintingCoefficients(const NormSet &norms, int coats)
{
    const auto figure = [&](const char16_t *key) { return norms.figure("painting", coats, key); };
    return { figure(u"drying_oil/oiling"), figure(u"ground_paints"), figure(u"paint_composition"),
        figure(u"red_lead"), figure(u"drying_oil/painting"), figure(u"rags") };
}

PaintingResult computePainting(Extended length, Extended width, const PaintingCoefficients &k)
{
    // The coefficient times the stored area is computed in extended and rounded once by
    // storeDouble, which throws EOverflow. For example, 50 m2 at 20 kg per 100 m2 gives 20 x 50 /
    // 100 = 10 kg.
    const auto per100 = [](Extended coefficient, double area) {
        return storeDouble(coefficient * area / kPaintingNormArea);
    };
    PaintingResult r {};
    r.area = storeDouble(length * width);
    r.oilForOiling = per100(k.oilForOiling, r.area);
    // Ground paints are a share of the oil already stored, not a figure per 100 m2, so this line
    // must follow the oil's.
    r.groundPaints = storeDouble(k.paintsShareOfOil * r.oilForOiling);
    r.paintComposition = per100(k.paintComposition, r.area);
    r.redLead = per100(k.redLead, r.area);
    r.oilForPainting = per100(k.oilForPainting, r.area);
    r.rags = per100(k.rags, r.area);
    return r;
}

Calculation computePaintingRequest(const CalculationRequest &request, const NormSet &norms)
{
    const std::array<QString, 2> texts = textsOf<2>(request);
    const QChar separator = request.separator;
    // Both sizes are read before the choice is checked, so a bad size is reported even when no
    // work is chosen.
    const Extended length = ReadNumber(texts[0], separator);
    const Extended width = ReadNumber(texts[1], separator);
    const int coats = request.choice;
    if (coats < 0)
        throw AppError(u"Выберите вид работ в группе «Перечень работ»"_s);
    // Everything is computed before the record is made: no failure leaves half a result.
    const PaintingResult r = computePainting(length, width, paintingCoefficients(norms, coats));

    const QString coatItem = staticText(kPaintingChoices.at(coats).item);
    Calculation c = calculationOf(
        staticText(kPaintingCalculator.work), kPaintingInputCaptions, texts, coatItem);
    c.summary
        = QStringLiteral("%1 × %2 м, %3").arg(texts[0].trimmed(), texts[1].trimmed(), coatItem);
    c.heading = conditionsHeading({ coatItem });
    // The values, captions and norm keys share one order. The area row has no key and is the only
    // one given false as makeResult's last argument.
    const double values[] = { r.area, r.oilForOiling, r.groundPaints, r.paintComposition, r.redLead,
        r.oilForPainting, r.rags };
    static constexpr const char16_t *kNormKeys[] = { nullptr, u"drying_oil/oiling",
        u"ground_paints", u"paint_composition", u"red_lead", u"drying_oil/painting", u"rags" };
    for (int i = 0; i < 7; ++i) {
        c.results.append(
            makeResult(i, staticText(kPaintingResultCaptions[i]), values[i], 4, separator, i > 0));
        if (kNormKeys[i])
            c.results.back().normKey = staticText(kNormKeys[i]);
    }
    return c;
}
