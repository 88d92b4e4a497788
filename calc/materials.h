// The materials the calculators name, and which result caption means which material: so that
// "Олифа, кг" and "Олифа,кг ", or "Бетон, м3" and "Бетон, куб. метр", are one material with
// one unit, while different materials never meet.
#pragma once

#include "calc/calculation.h"

#include <QString>

#include <span>

struct Material {
    const char16_t *key;
    const char16_t *name; // as a statement shows it
    const char16_t *unit;
};

struct ResultCaption {
    const char16_t *caption; // exactly as the page shows it
    ResultMeaning meaning;
};

// The materials: the program's own table, then the ones the firm's works named, in the order
// they were first met. An index into it never changes.
std::span<const Material> materials();
// The most materials there can be, the program's and the firm's together.
inline constexpr std::size_t kMaxMaterials = 4096;
std::span<const ResultCaption> resultCaptions();

// nullptr for a caption that is not in the table.
const ResultCaption *findResultCaption(const QString &caption);
const Material *findMaterial(const QString &key);

// A material a firm's work names that the table lacks: its key is made of its unit and name, so
// a name with two units is two materials that never add up. Added to materials() when first
// asked for; nullptr when the table is full. Safe from any thread.
QString ownMaterialKey(const QString &name, const QString &unit);
const Material *ownMaterial(const QString &name, const QString &unit);
bool isOwnMaterial(const Material &material);
// The material of a key a file gives: one of the table, or a firm's own one (its key names its
// unit and name) added to it; nullptr for any other key.
const Material *materialOfKey(const QString &key);
