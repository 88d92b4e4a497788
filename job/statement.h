// The statement of materials: one job's calculations as positions (a name the user types and a
// count of identical pieces), every material quantity times the count, and the totals by
// material. Sums are taken in extended precision and stored as doubles.
#pragma once

#include "calc/calculation.h"
#include "calc/firm_work.h"
#include "job/job_order.h"
#include "job/material_quantity.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct Material;

// A section of a job («Секция 1», «Этаж 2», «Захватка 3»): the name the user typed and the
// section it is a part of (0: a section of the job itself; at most two levels). Its id, from 1,
// names it in the job's file and in the positions.
struct JobSection {
    int id = 0;
    QString name;
    int parent = 0;
    bool operator==(const JobSection &) const = default;
};

// The most sections a job has.
constexpr int kMaxSections = 10'000;

// The sections in the order they are shown: each section of the job in the order of the list,
// followed by its own sections in the order of the list. What is wrong with the list, in words
// (more than kMaxSections, an id not above 0 or twice, an empty name, a parent that is none of
// them, a section of itself through its parents, a third level), is put in `error` and the
// result is empty.
std::optional<std::vector<JobSection>> orderedSections(
    std::vector<JobSection> sections, QString *error);

struct StatementPosition {
    Calculation calculation;
    QString name; // e.g. "Стена по оси А"
    int count = 1; // identical pieces, at least 1
    // A position opened from a file whose numbers today's computation would change: today's
    // record, offered until the user takes it. The numbers shown stay the stored ones. Shared,
    // never changed: a position without one costs a pointer.
    std::shared_ptr<const Calculation> newer {};
    int section = 0; // the id of its section; 0: none, the job itself
};

class Statement {
public:
    int size() const { return static_cast<int>(m_positions.size()); }
    bool isEmpty() const { return m_positions.empty(); }
    const StatementPosition &at(int index) const { return *m_positions.at(index).position; }

    void insert(int index, StatementPosition position);
    StatementPosition take(int index);
    // Several positions at once, from `index` on: one move of the list, not one per position.
    void insert(int index, std::vector<StatementPosition> positions);
    std::vector<StatementPosition> take(int index, int count);
    void setName(int index, const QString &name);
    void setCount(int index, int count); // count >= 1
    // The position replaced whole (its inputs changed and computed again, say).
    void replace(int index, StatementPosition position);

    // The sections, in the order shown (see orderedSections()). The positions lie in the order of
    // their sections, those of no section first; an insert must keep that order.
    const std::vector<JobSection> &sections() const { return m_sections; }
    bool hasSections() const { return !m_sections.empty(); }
    const JobSection *section(int id) const;
    // A section's place in the order: 1 for the first, 0 for the job itself (id 0), -1 for an id
    // that is none.
    int sectionRank(int id) const;
    // The positions of the section itself, [first, last); id 0: those of no section.
    std::pair<int, int> ownPositions(int id) const;
    // The positions a section's subtotal adds: its own and its sections'; id 0: those of no
    // section.
    std::pair<int, int> scopePositions(int id) const;
    // The sections and positions at once, the sections in the order shown: the positions are put
    // in the order of their sections, keeping their order within one.
    void assign(std::vector<JobSection> sections, std::vector<StatementPosition> positions);
    // Other sections and another order: position i is the former position order[i], in section
    // sectionOf[i]; the result must lie in the order of its sections.
    void rearrange(std::vector<JobSection> sections, const std::vector<int> &order,
        const std::vector<int> &sectionOf);

    // The statement of one section (0: of the positions of no section): its positions, the
    // section with its own sections, the job's order figures and reported consumption.
    Statement part(int section) const;

    // The totals of the job and of each section, from one pass over the positions. A section adds
    // its own positions' quantities and its sections' subtotals, and the job its positions of no
    // section and its sections' subtotals; each sum is taken in extended precision and stored as a
    // double, so that every total is the sum of the figures shown under it. A job without sections
    // has the totals of all its positions.
    static constexpr int kWholeJob = -1;
    class Subtotals {
    public:
        // The totals of a scope: kWholeJob, 0 (the positions of no section) or a section's id;
        // one per material the scope uses, in the table's order.
        std::vector<MaterialQuantity> of(int scope, QChar separator) const;
        // One material's total in a scope: value 0 and an empty text when it has none of it.
        MaterialQuantity quantity(int scope, int material, QChar separator) const;

    private:
        friend class Statement;
        int level(int scope) const;
        std::vector<std::pair<int, int>> m_ids; // the sections' ids and ranks, by id
        std::size_t m_materials = 0;
        std::vector<double> m_values; // by level (0, the ranks, the job) and material
        std::vector<int> m_precisions; // 0: not used
    };
    Subtotals subtotals() const;

    // The materials the positions use, as indices into materials(), in the table's order.
    std::vector<int> usedMaterials() const;
    // The position's quantity of the material times its count; value 0 and an empty text when
    // the position has none of it.
    MaterialQuantity quantity(int index, int material, QChar separator) const;
    // The work's own quantity times the count, or an empty text when the work has none.
    MaterialQuantity workQuantity(int index, QChar separator) const;
    // One total per used material, in the table's order: the job's (see Subtotals).
    std::vector<MaterialQuantity> totals(QChar separator) const;

    // The positions whose figures differ from `current`'s (each compared once per set, calculator
    // and choice), in order.
    std::vector<int> positionsOffNorms(const NormSet &current) const;
    // The positions offered a newer record.
    int newerCount() const;
    // The positions made with a firm's work whose definition in `works` is another now, each with
    // the calculator of today's definition (nullptr where it was deleted, or its fields are
    // others and the inputs no longer fit it), in order.
    std::vector<std::pair<int, const Calculator *>> positionsOffWorks(
        const std::vector<FirmWork> &works) const;

    // What to order and the prices applied: the job's own figures, kept with its positions.
    const JobOrder &order() const { return m_order; }
    void setOrder(JobOrder order) { m_order = std::move(order); }

    // The consumption the user reports for each material (by its key), as typed with a decimal
    // comma: set against the consumption by norm in the report of consumption against norms.
    using ActualConsumption = std::map<QString, QString>;
    const ActualConsumption &actualConsumption() const { return m_actual; }
    void setActualConsumption(ActualConsumption actual) { m_actual = std::move(actual); }

private:
    // One material of one piece: the sum of its results and the most digits any of them shows.
    struct PieceMaterial {
        int material;
        long double sum;
        int precision;
    };
    // The position is held apart and shared by the copies of the statement (a recovery copy
    // written by another thread, say), so that putting one in the middle of a long statement
    // moves a few words per position after it, and a copy of the statement copies no position.
    // A shared position is never changed: a change goes to a copy of its own (own()).
    struct Entry {
        std::shared_ptr<StatementPosition> position;
        // Of the position, beside the sums, for the loops over every position on each change:
        int count;
        bool newer; // a newer record is offered
        const void *norms; // the identity of its figures' set
        std::vector<PieceMaterial> perPiece;
    };
    static StatementPosition &own(Entry &entry);
    static Entry makeEntry(StatementPosition position);

    void countUse(const Entry &entry, int delta);
    // The first position of each rank, and the count of positions last.
    void countStarts();
    void setSections(std::vector<JobSection> sections); // with their ranks

    std::vector<Entry> m_positions;
    std::vector<JobSection> m_sections;
    std::unordered_map<int, int> m_rankOf; // a section's id -> its rank
    std::vector<int> m_starts { 0, 0 }; // by rank: the first position of it; last: the count
    std::vector<int> m_uses; // positions using each material, by material index
    JobOrder m_order;
    ActualConsumption m_actual;
};

// An actual consumption typed: a number not below zero, kept with a decimal comma; an empty text
// (none reported) stays empty. Anything else is refused: the result is empty and `error` says why.
std::optional<QString> actualConsumptionFromText(const QString &text, QString *error);

// A count is a whole number of pieces from 1 to kMaxCount.
constexpr int kMaxCount = 1'000'000;
// The longest name a spreadsheet cell holds, in UTF-16 code units.
constexpr int kMaxNameLength = 32767;

// The count a text typed or pasted into the count cell gives: digits only (blanks around them
// allowed), from 1 to kMaxCount. Anything else, "1,5", "1e9", "0", "-1" or "", is refused:
// the result is empty and `error` says why, in words for the user.
std::optional<int> countFromText(const QString &text, QString *error);
// The name as typed, or nothing when it does not fit a cell (`error` says so).
std::optional<QString> nameFromText(const QString &text, QString *error);

// The stored double of a sum; beyond the double range it is an infinity with the text
// "переполнение" rather than an error: a statement always shows.
MaterialQuantity storedQuantity(int material, long double sum, int precision, QChar separator);
