// Sowing perennial grasses: materials per square metre of site for three kinds of work.
#pragma once

#include "calc/calculator.h"
#include "calc/number_rules.h"

#include <array>

inline constexpr int kSowingWorks = 3;
inline constexpr int kSowingMaterials = 8;

// Materials per m2 of site, in the row order of the materials group, by their keys in the norm
// set ("sowing", the work's choice): turf, wooden pegs, grass seeds, topsoil, fertilisers,
// bitumen emulsion, latex emulsion, sawdust.
inline constexpr std::array<const char16_t *, kSowingMaterials> kSowingNormKeys { u"turf",
    u"wooden_pegs", u"grass_seeds", u"topsoil", u"fertilisers", u"bitumen_emulsion",
    u"latex_emulsion", u"sawdust" };

struct SowingResult {
    double area;
    std::array<double, kSowingMaterials> materials;
};

// Area = length x width, stored; each quantity = area x its coefficient, stored.
SowingResult computeSowing(Extended length, Extended width, int work, const NormSet &norms);

inline constexpr std::array<const char16_t *, 2> kSowingInputCaptions { u"Длина конструкции, м",
    u"Ширина конструкции, м" };
inline constexpr std::array<const char16_t *, kSowingMaterials> kSowingResultCaptions { u"Дерн, м2",
    u"Спицы  деревянные, м3", u"Семена трав, кг", u"Земля растительная, м3", u"Удобрения, кг",
    u"Эмульсия битумная, л.", u"Эмульсия латексная, л.", u"Опилки, м3" };

// The work must be chosen first, then the two sizes are read. The site's area is the work's
// quantity, logged in the heading.
Calculation computeSowingRequest(const CalculationRequest &request, const NormSet &norms);

inline constexpr std::array<CalculatorField, 2> kSowingFields { {
    { kSowingInputCaptions[0], u"0" },
    { kSowingInputCaptions[1], u"0" },
} };
inline constexpr std::array<CalculatorChoice, kSowingWorks> kSowingChoices { {
    { u"Посев трав в ручную" },
    { u"Посев трав с помощью механизмов" },
    { u"Посев трав гидропосевом, 1000 м2" },
} };

inline constexpr Calculator kSowingCalculator { "sowing", u"Посев многолетних трав", kSowingFields,
    u"Перечень работ", kSowingChoices, computeSowingRequest };
