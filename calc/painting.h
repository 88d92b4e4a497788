// Painting a surface with iron red lead in one or two coats: oiling and painting materials.
#pragma once

#include "calc/calculator.h"
#include "calc/number_rules.h"

#include <array>

// Consumption in kilograms per 100 m2 of surface for one or two coats: the figures of the norm
// set ("painting", the coats' choice: "drying_oil/oiling", "ground_paints" — a share of that
// oil —, "paint_composition", "red_lead", "drying_oil/painting", "rags").
struct PaintingCoefficients {
    Extended oilForOiling;
    Extended paintsShareOfOil; // ground paints = this share of the oil for oiling
    Extended paintComposition;
    Extended redLead;
    Extended oilForPainting;
    Extended rags;
};
PaintingCoefficients paintingCoefficients(const NormSet &norms, int coats);

inline constexpr Extended kPaintingNormArea = 100; // m2 the coefficients are given for

struct PaintingResult {
    double area;
    double oilForOiling;
    double groundPaints;
    double paintComposition;
    double redLead;
    double oilForPainting;
    double rags;
};

// Throws EOverflow when a value exceeds the double range.
PaintingResult computePainting(Extended length, Extended width, const PaintingCoefficients &k);

inline constexpr std::array<const char16_t *, 2> kPaintingInputCaptions {
    u"Длина (или ширина) поверхности, м", u"Ширина (или высота) поверхности, м"
};
// The area row, then the oiling group and the painting group, top to bottom.
inline constexpr std::array<const char16_t *, 7> kPaintingResultCaptions {
    u"Площадь окрашиваемой поверхности, м2  -", u"Олифа, кг", u"Краски тертые, кг",
    u"Состав окрасочный, кг", u"Сурик железный тертый, кг.", u"Олифа,кг ", u"Ветошь,кг"
};

// Reads the two sizes, then takes the chosen work. The area is shown, not logged.
Calculation computePaintingRequest(const CalculationRequest &request, const NormSet &norms);

inline constexpr std::array<CalculatorField, 2> kPaintingFields { {
    { kPaintingInputCaptions[0], u"0" },
    { kPaintingInputCaptions[1], u"0" },
} };
inline constexpr std::array<CalculatorChoice, 2> kPaintingChoices { {
    { u"Окраска в один слой" },
    { u"Окраска в два слоя" },
} };

inline constexpr Calculator kPaintingCalculator { "painting", u"Окраска поверхности (сурик)",
    kPaintingFields, u"Перечень работ", kPaintingChoices, computePaintingRequest };
