// Brick masonry: wall volume less openings, and the bricks, mortar and wooden plugs it needs.
#pragma once

#include "calc/calculator.h"
#include "calc/number_rules.h"

#include <array>

// Consumption per cubic metre of masonry for one wall thickness: the figures of the norm set
// ("masonry", the thickness's choice: "brick", "mortar", "wooden_plugs").
struct MasonryVariant {
    Extended bricksPerM3;
    Extended mortarPerM3;
    Extended plugsPerM3;
};

// The four thicknesses, in the order of the choices: the work each names (as the section tree
// shows it, two blanks before the bracket in the last two) and its thickness text.
inline constexpr std::array<CalculatorChoice, 4> kMasonryChoices { {
    { u"Кирпичная кладка 1,0 кирпич (240 мм.)", u"0,24" },
    { u"Кирпичная кладка 1,5 кирпича (360 мм.)", u"0,36" },
    { u"Кирпичная кладка 2,0 кирпича  (480 мм.)", u"0,48" },
    { u"Кирпичная кладка 2,5 кирпича  (600 мм.)", u"0,6" },
} };

// The seven inputs as ReadNumber returned them.
struct MasonryInput {
    Extended wallLength;
    Extended wallHeight;
    Extended windowLength;
    Extended windowHeight;
    Extended doorLength;
    Extended doorHeight;
    Extended thickness;
};

// Every named value, stored as a double in the order computed.
struct MasonryResult {
    double wallArea;
    double windowArea;
    double doorArea;
    double netArea;
    double volume;
    double bricks;
    double mortar;
    double plugs;
};

// `variant` is null when no thickness is chosen: the materials are then 0.
// Throws EOverflow when a value exceeds the double range as it is stored.
MasonryResult computeMasonry(const MasonryInput &in, const MasonryVariant *variant);

// Captions of the seven inputs, in the order the page reads them (Edit1, Edit2, Edit4, Edit5,
// Edit6, Edit7, Edit3), and of the four result rows.
inline constexpr std::array<const char16_t *, 7> kMasonryInputCaptions {
    u"Длина стены по периметру, м.", u"Высота стены по периметру, м.",
    u"Общая длина оконных проемов, м.", u"Общая высота оконных проемов, м.",
    u"Общая длина дверных проемов, м.", u"Общая высота дверных проемов, м.", u"Толщина кладки, м."
};
inline constexpr std::array<const char16_t *, 4> kMasonryResultCaptions {
    u"Объем кирпичной кладки, м3.", u"Кирпич глиняный обыкновенный, шт.", u"Раствор, м3",
    u"Пробки деревянные, м3"
};

// Reads the seven texts, computes with the chosen thickness's variant and builds the record,
// named after the chosen thickness's work.
Calculation computeMasonryRequest(const CalculationRequest &request, const NormSet &norms);

inline constexpr std::array<CalculatorField, 7> kMasonryFields { {
    { kMasonryInputCaptions[0], u"0" },
    { kMasonryInputCaptions[1], u"0" },
    { kMasonryInputCaptions[2], u"0" },
    { kMasonryInputCaptions[3], u"0" },
    { kMasonryInputCaptions[4], u"0" },
    { kMasonryInputCaptions[5], u"0" },
    { kMasonryInputCaptions[6], u"0,24", true },
} };

inline constexpr Calculator kMasonryCalculator { "masonry", u"Кирпичная кладка", kMasonryFields,
    u"Толщина кладки", kMasonryChoices, computeMasonryRequest };
