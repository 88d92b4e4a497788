// The figures the calculators multiply by, as data: one record per figure with what it is given
// for and where it comes from, and the set a calculation reads them from. The built-in set holds
// the figures the program has always used; every calculator takes its figures from the set it is
// given.
#pragma once

#include "calc/calculation.h"
#include "calc/number_rules.h"

#include <QString>

#include <map>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

enum class NormStatus {
    ByNorm, // read in the document cited
    WorkingFigure, // a typical figure without a cited norm
    ChangedByFirm, // the firm's own figure in place of the built-in one
};
// «по норме», «рабочая цифра», «изменено предприятием».
QString normStatusText(NormStatus status);

struct NormRecord {
    const char *calculator; // the calculator's id, as files store it
    int choice; // the calculator's choice the figure holds for; -1: every choice
    // The material's key in the material table. A work that uses one material twice (painting:
    // drying oil for oiling and for painting) names the use after a slash: "drying_oil/oiling".
    // A figure that is no material of its own names what it gives ("paint_composition").
    const char16_t *key;
    const char16_t *figure; // as written, with a decimal comma: read by the number rules
    const char16_t *measure; // what the figure is given for: «1 м3 кладки»
    const char16_t *source; // document, table or code and edition; «источник не указан»
    NormStatus status;
};

// The built-in records, calculator by calculator in the registry's order, each calculator's by
// choice and then in the order of its results.
std::span<const NormRecord> builtInNormRecords();

// The text every record without a cited document gives as its source.
inline constexpr const char16_t *kNoSource = u"источник не указан";

class NormSet {
public:
    // The figures of these records, each read once with the number rules.
    explicit NormSet(std::span<const NormRecord> records);
    // The built-in set, read on its first use.
    static const NormSet &builtIn();

    // The figure of the calculator for the choice and key: the choice's own record, else the
    // record for every choice. A figure the set lacks is a fault of the program
    // (std::logic_error naming it), never of the user's input.
    Extended figure(std::string_view calculator, int choice, std::u16string_view key) const;
    // The record of that figure, or nullptr.
    const NormRecord *record(
        std::string_view calculator, int choice, std::u16string_view key) const;
    // The record a result rests on (its normKey), or nullptr.
    const NormRecord *record(const Calculation &calculation, const CalculationResult &result) const;
    const std::vector<NormRecord> &records() const { return m_records; }

private:
    // The index of the figure's record, or -1.
    int find(std::string_view calculator, int choice, std::u16string_view key) const;

    std::vector<NormRecord> m_records;
    std::vector<Extended> m_values; // by record
    // The records by calculator, choice and key: a calculation looks up each of its figures.
    std::map<std::tuple<std::string_view, int, std::u16string_view>, int> m_index;
};

// What a record gives, as the norm table and the pages name it: the material's name, with its
// use where a work uses it twice («Олифа (олифление)»), or what the figure gives («Состав
// окрасочный»).
QString normName(std::u16string_view key);
// «Кирпич: 395 шт. на 1 м3 кладки — <source>», with the unit the result is shown in.
QString normDescription(const NormRecord &record, const QString &unit);
