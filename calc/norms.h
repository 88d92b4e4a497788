// The figures the calculators multiply by, as data: one record per figure with what it is given
// for and where it comes from, and the set a calculation reads them from. The built-in set holds
// the figures the program has always used; the firm's set is the user's copy of it with figures
// of the firm's own. Every calculator takes its figures from the set it is given.
#pragma once

#include "calc/number_rules.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct Calculation;
struct CalculationResult;

enum class NormStatus {
    ByNorm, // read in the document cited
    WorkingFigure, // a typical figure without a cited norm
    ChangedByFirm, // the firm's own figure in place of the built-in one
};
// «по норме», «рабочая цифра», «изменено предприятием».
QString normStatusText(NormStatus status);
// The status of its text, or false.
bool normStatusOf(const QString &text, NormStatus *status);

struct NormRecord {
    std::string calculator; // the calculator's id, as files store it
    int choice = -1; // the calculator's choice the figure holds for; -1: every choice
    // The material's key in the material table. A work that uses one material twice (painting:
    // drying oil for oiling and for painting) names the use after a slash: "drying_oil/oiling".
    // A figure that is no material of its own names what it gives ("paint_composition").
    QString key;
    QString figure; // as written, with a decimal comma: read by the number rules
    QString measure; // what the figure is given for: «1 м3 кладки»
    QString source; // document, table or code and edition; «источник не указан»
    NormStatus status = NormStatus::WorkingFigure;
    // Why the firm takes its own figure (its order, a supplier's sheet, a state norm's code);
    // empty for a figure as built in.
    QString reason {};

    // The same figure, measure, source, status and reason.
    friend bool operator==(const NormRecord &, const NormRecord &) = default;
};

// The built-in records, calculator by calculator in the registry's order, each calculator's by
// choice and then in the order of its results.
const std::vector<NormRecord> &builtInNormRecords();

// The text every record without a cited document gives as its source.
inline constexpr const char16_t *kNoSource = u"источник не указан";

// A set of figures. A copy shares the records of the set it was made from, so a calculation can
// keep the set it was computed with for the cost of a pointer.
class NormSet {
public:
    enum Kind { BuiltIn, Firm };

    // An empty set: it has no figure, and names itself built-in.
    NormSet() = default;
    // The figures of these records, each read once with the number rules.
    explicit NormSet(std::vector<NormRecord> records, Kind kind = Firm);
    // The built-in set, read on its first use.
    static const NormSet &builtIn();

    Kind kind() const;
    // «встроенный», «предприятия»: as the window and the files name the set.
    QString kindText() const;
    // Made from the very records of `other` (a copy of it).
    bool sharesRecordsWith(const NormSet &other) const { return m_data == other.m_data; }
    // What copies of one set share: a key for remembering what was found out about a set.
    const void *identity() const { return m_data.get(); }

    // The figure of the calculator for the choice and key: the choice's own record, else the
    // record for every choice. A figure the set lacks is a fault of the program
    // (std::logic_error naming it), never of the user's input.
    Extended figure(std::string_view calculator, int choice, std::u16string_view key) const;
    // The record of that figure, or nullptr.
    const NormRecord *record(
        std::string_view calculator, int choice, std::u16string_view key) const;
    // The record of the same calculator, choice and key as `other` (of another set), or nullptr.
    const NormRecord *record(const NormRecord &other) const;
    // The record a result rests on (its normKey), or nullptr.
    const NormRecord *record(const Calculation &calculation, const CalculationResult &result) const;
    const std::vector<NormRecord> &records() const;

private:
    struct Data;
    // The index of the figure's record, or -1.
    int find(std::string_view calculator, int choice, std::u16string_view key) const;

    std::shared_ptr<const Data> m_data;
};

// Whether the two sets give the calculation's results the same figures (records alike): the
// calculation computed with `stored` gives what it would with `current`.
bool sameFigures(const NormSet &stored, const NormSet &current, const Calculation &calculation);

// What a record gives, as the norm table and the pages name it: the material's name, with its
// use where a work uses it twice («Олифа (олифление)»), or what the figure gives («Состав
// окрасочный»).
QString normName(const QString &key);
// The unit a figure is given in: its material's, or the kilograms of what painting gives.
QString normUnit(const QString &key);
// «Кирпич: 395 шт. на 1 м3 кладки — <source>», with the unit the result is shown in; a figure the
// firm changed names its reason and the built-in figure beside it.
QString normDescription(const NormRecord &record, const QString &unit);
// The built-in figure of the record's calculator, choice and key; empty when there is none.
QString builtInFigure(const NormRecord &record);
