// Floor underlayers: ten kinds, each a list of materials per cubic metre of underlayer.
#pragma once

#include "calc/calculator.h"
#include "calc/number_rules.h"

#include <array>
#include <span>
#include <vector>

inline constexpr int kUnderlayerKinds = 10;
inline constexpr int kUnderlayerRows = 12; // material rows of the page, top to bottom

// One material of a kind: the page row (0-based). Its consumption per m3 is the norm set's
// figure ("underlayer", the kind's choice, the row's material key).
struct UnderlayerMaterial {
    int row;
};

struct UnderlayerKind {
    const char16_t *selectionLine; // logged when the kind is chosen
    const char16_t *headingLine; // first line of a calculation block
    int precision; // significant digits of its results
    std::span<const UnderlayerMaterial> materials; // in the order shown and logged
};

// A row of the materials group: its caption and the material it gives.
struct UnderlayerRow {
    const char16_t *caption;
    ResultMeaning meaning;
};

// The rows of the materials group (row 7, clay and sand, belongs to no kind).
extern const std::array<UnderlayerRow, kUnderlayerRows> kUnderlayerRowTable;
// The kinds, in the order of kUnderlayerChoices.
extern const std::array<UnderlayerKind, kUnderlayerKinds> kUnderlayerKindTable;

struct UnderlayerQuantity {
    int row;
    double value;
};

// Every quantity of the kind for the volume, stored as doubles; throws EOverflow.
std::vector<UnderlayerQuantity> computeUnderlayer(int kind, Extended volume, const NormSet &norms);

inline constexpr const char16_t *kUnderlayerVolumeCaption = u"Объем подстилающего слоя";
inline constexpr const char16_t *kUnderlayerVolumeUnit = u"куб. метр(ов)";

// A kind must be chosen; then the volume is read and every quantity of the kind is stored.
Calculation computeUnderlayerRequest(const CalculationRequest &request, const NormSet &norms);

inline constexpr std::array<CalculatorField, 1> kUnderlayerFields { {
    { u"Объем подстилающего слоя, м3", u"1" },
} };
inline constexpr std::array<CalculatorChoice, kUnderlayerKinds> kUnderlayerChoices { {
    { u"Устройство подстилающего слоя из песка" },
    { u"Устройство подстилающего слоя из шлака" },
    { u"Устройство подстиляющего слоя из щебня" },
    { u"Устройство глинобитного подстилающего слоя" },
    { u"То же с масляннистыми добавками" },
    { u"То же с добавкой щебня" },
    { u"Устройство глинобетонного подстилающего слоя" },
    { u"Устройство булыжного подстилающего слоя" },
    { u"Устройство бетонного подстилающего слоя" },
    { u"Устройство кислотоупорного подстилающего слоя" },
} };

inline constexpr Calculator kUnderlayerCalculator { "underlayer", u"Устройство подстилающих слоев",
    kUnderlayerFields, u"Устройство подстилающего слоя", kUnderlayerChoices,
    computeUnderlayerRequest };
