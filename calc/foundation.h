// Column foundations: volume from the three dimensions, class check and six materials.
#pragma once

#include "calc/calculator.h"
#include "calc/number_rules.h"

#include <array>

inline constexpr int kFoundationClasses = 5;
inline constexpr int kFoundationMaterials = 6;

// The volume classes of the radio group: a volume fits when it lies within the bound.
struct FoundationClass {
    bool upTo; // true: V <= limit; false: V > limit
    Extended limitM3;
};
inline constexpr std::array<FoundationClass, kFoundationClasses> kFoundationClassTable { {
    { true, 3 },
    { true, 5 },
    { false, 5 },
    { true, 25 },
    { false, 25 },
} };

// What one material is measured against: the concrete volume or the formwork area.
enum class FoundationBase { Volume, FormworkArea };
struct FoundationMaterial {
    FoundationBase base;
    Extended factor;
};

// Row order of the materials group: the material's key in the norm set ("foundation", every
// class) and what it is measured against.
struct FoundationNorm {
    const char16_t *key;
    FoundationBase base;
};
inline constexpr std::array<FoundationNorm, kFoundationMaterials> kFoundationNorms { {
    { u"concrete", FoundationBase::Volume },
    { u"formwork_panels", FoundationBase::FormworkArea },
    { u"boards_40", FoundationBase::FormworkArea },
    { u"nails_100", FoundationBase::FormworkArea },
    { u"steel_wire_4", FoundationBase::FormworkArea },
    { u"release_grease", FoundationBase::FormworkArea },
} };
// The factors of the materials, in row order, from the set.
std::array<FoundationMaterial, kFoundationMaterials> foundationMaterialTable(const NormSet &norms);

// Base area = length x width, stored; volume = height x base area, stored.
double foundationVolume(Extended length, Extended width, Extended height);

bool volumeFitsClass(double volume, int foundationClass);

struct FoundationResult {
    double volume;
    double formworkArea; // side faces: 2 x (length + width) x height, stored
    std::array<double, kFoundationMaterials> materials;
};

// Throws EOverflow when a value exceeds the double range as it is stored.
FoundationResult computeFoundation(
    Extended length, Extended width, Extended height, const NormSet &norms);
// The same from a volume already stored by foundationVolume (the page checks the class on it
// before any material is computed).
FoundationResult foundationMaterials(
    double volume, Extended length, Extended width, Extended height, const NormSet &norms);

inline constexpr std::array<const char16_t *, 3> kFoundationInputCaptions { u"Длина конструкции",
    u"Ширина конструкции", u"Высота конструкции" };
inline constexpr std::array<const char16_t *, kFoundationMaterials> kFoundationResultCaptions {
    u"Бетон, м3", u"Щиты опалубки 25 мм.", u"Доски 40 мм", u"Гвозди строительные 100 мм",
    u"Проволока стальная 4 мм", u"Смазка"
};

// The class is checked first, then the three dimensions are read, the volume is checked against
// the class, and only then is any material stored. The volume is the work's quantity; it is
// neither shown in a result row nor logged.
Calculation computeFoundationRequest(const CalculationRequest &request, const NormSet &norms);

inline constexpr std::array<CalculatorField, 3> kFoundationFields { {
    { kFoundationInputCaptions[0], u"0" },
    { kFoundationInputCaptions[1], u"0" },
    { kFoundationInputCaptions[2], u"0" },
} };
inline constexpr std::array<CalculatorChoice, kFoundationClasses> kFoundationChoices { {
    { u"Объмом до 3 м3, опалубка" },
    { u"Объемом до 5 м3, опалубка" },
    { u"Объемом более 5м3, опалубка" },
    { u"Объемом до 25 м3, опалубка" },
    { u"Объемом более 25 м3, опалубка" },
} };

inline constexpr Calculator kFoundationCalculator { "foundation",
    u"Фундаменты под здания и сооружения", kFoundationFields,
    u"Устройство бетонных (ж.б) фундаментов под колонны", kFoundationChoices,
    computeFoundationRequest };
