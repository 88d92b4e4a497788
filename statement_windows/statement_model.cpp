// The statement's table model, its totals model and the undo commands behind every change.
#include "statement_windows/statement_model.h"

#include "calc/materials.h"
#include "calc/number_rules.h"
#include "files/statement_sheet.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QMimeData>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Adds one position at a position index, not a view row. The position is kept by value, so every
// redo after an undo inserts the same copy again, and undo removes the one position at that index.
class AddCommand : public QUndoCommand {
public:
    AddCommand(StatementModel *model, const QString &text, StatementPosition position, int row)
        : QUndoCommand(text)
        , m_model(model)
        , m_position(std::move(position))
        , m_row(row)
    {
    }
    void redo() override { m_model->insertPositions(m_row, { m_position }); }
    void undo() override { m_model->takePositions(m_row, 1); }

private:
    StatementModel *m_model;
    StatementPosition m_position;
    int m_row;
};

// Deleting positions: the rows are taken and put back as runs of neighbours, so deleting the
// whole statement is one step of the list and of the views, not one per row.
class RemoveCommand : public QUndoCommand {
public:
    // The rows here are position indexes. They are sorted, deduplicated and grouped into runs of
    // consecutive indexes. For example, {5, 2, 3, 3, 9} becomes {2, 3, 5, 9}, giving runs starting
    // at 2 (two positions), at 5 (one) and at 9 (one).
    RemoveCommand(StatementModel *model, QList<int> rows)
        : QUndoCommand(u"Удаление позиции"_s)
        , m_model(model)
    {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (int row : rows) {
            if (!m_runs.empty() && m_runs.back().first + m_runs.back().count == row)
                ++m_runs.back().count;
            else
                m_runs.push_back({ row, 1, {} });
        }
    }
    // The runs are taken from the last to the first, so the earlier runs' indexes still hold when
    // it is their turn. The batch makes finishChange run once, for the whole removal. What each
    // run takes is stored for undo.
    void redo() override
    {
        StatementModel::ChangeBatch batch(m_model);
        for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it)
            it->taken = m_model->takePositions(it->first, it->count);
    }
    // Runs are put back in ascending order. Each run's first index is the one it had before
    // anything was removed, so once the earlier runs are back, the later index is correct again.
    // For example, runs at 2 (two positions) and 5 (one) are restored at 2, then at 5. Moving the
    // vectors empties them, and the next redo refills them.
    void undo() override
    {
        StatementModel::ChangeBatch batch(m_model);
        for (Run &run : m_runs)
            m_model->insertPositions(run.first, std::move(run.taken));
    }

private:
    struct Run {
        int first; // the row of the run's first position before any is taken
        int count;
        std::vector<StatementPosition> taken;
    };
    StatementModel *m_model;
    std::vector<Run> m_runs; // ascending
};

// Sections and positions rearranged: the sections before and after, and the order of the
// positions after (position i was the former order[i]) with their sections before and after.
class ArrangeCommand : public QUndoCommand {
public:
    // m_inverse is the inverse permutation of the order. For example, order {2, 0, 1} gives
    // inverse {1, 2, 0}. Undo applies the inverse together with the old sections and the section
    // of each position in the old order, which rebuilds the statement as it was.
    ArrangeCommand(StatementModel *model, const QString &text, std::vector<JobSection> before,
        std::vector<JobSection> after, std::vector<int> order, std::vector<int> sectionsBefore,
        std::vector<int> sectionsAfter)
        : QUndoCommand(text)
        , m_model(model)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_order(std::move(order))
        , m_sectionsBefore(std::move(sectionsBefore))
        , m_sectionsAfter(std::move(sectionsAfter))
    {
        m_inverse.resize(m_order.size());
        for (std::size_t i = 0; i < m_order.size(); ++i)
            m_inverse[std::size_t(m_order[i])] = int(i);
    }
    void redo() override { m_model->rearrangePositions(m_after, m_order, m_sectionsAfter); }
    void undo() override { m_model->rearrangePositions(m_before, m_inverse, m_sectionsBefore); }

private:
    StatementModel *m_model;
    std::vector<JobSection> m_before, m_after;
    std::vector<int> m_order, m_inverse;
    std::vector<int> m_sectionsBefore; // by the order before
    std::vector<int> m_sectionsAfter; // by the order after
};

// The MIME type of positions dragged within the window: the program, the model and the
// positions, so that nothing dropped from elsewhere is taken for them.
constexpr auto kPositionsMime = "application/x-kladomer-positions";

// An edit of one position's name or count: the new and the previous value, and how either is
// put in place.
template <typename Value> class EditCommand : public QUndoCommand {
public:
    EditCommand(
        const QString &text, Value value, Value previous, std::function<void(const Value &)> apply)
        : QUndoCommand(text)
        , m_value(std::move(value))
        , m_previous(std::move(previous))
        , m_apply(std::move(apply))
    {
    }
    void redo() override { m_apply(m_value); }
    void undo() override { m_apply(m_previous); }

private:
    Value m_value, m_previous;
    std::function<void(const Value &)> m_apply;
};

} // namespace

// The decimal separator is read once, here, and is used for every quantity text the model
// produces.
StatementModel::StatementModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_separator(decimalSeparator())
{
}

// The current section is used only while it still exists (sectionRank of 0 is 0, and of an unknown
// id it is -1). The new position goes to the end of that section's own positions. For example, a
// section owning positions [4, 7) gets the new one at index 7. The new position has count 1 and an
// empty name.
void StatementModel::addPosition(const Calculation &calculation)
{
    StatementPosition position { calculation, QString(), 1 };
    if (m_statement.sectionRank(m_currentSection) >= 0)
        position.section = m_currentSection;
    const int at = m_statement.ownPositions(position.section).second;
    m_undo.push(new AddCommand(this, u"Добавление позиции"_s, std::move(position), at));
}

// The copy keeps the source's section and is inserted right after it.
void StatementModel::duplicatePosition(int row)
{
    if (row >= 0 && row < m_statement.size())
        m_undo.push(new AddCommand(this, u"Копирование позиции"_s, m_statement.at(row), row + 1));
}

// The whole position is stored before and after the edit, so undo restores the previous
// calculation together with the previous `newer` record.
void StatementModel::changeInputs(int row, const Calculation &calculation)
{
    if (row < 0 || row >= m_statement.size())
        return;
    const StatementPosition &before = m_statement.at(row);
    StatementPosition after = before;
    after.calculation = calculation;
    after.newer.reset(); // computed today
    m_undo.push(new EditCommand<StatementPosition>(u"Изменение исходных данных"_s, after, before,
        [this, row](const StatementPosition &p) { changePosition(row, p); }));
}

int StatementModel::changedCount() const
{
    return m_statement.newerCount();
}

// Collects every position whose stored `newer` calculation differs from the file's figures, and
// recomputes all of them as one step.
void StatementModel::recomputeChanged()
{
    std::vector<std::pair<int, Calculation>> records;
    for (int row = 0; row < m_statement.size(); ++row)
        if (const auto &newer = m_statement.at(row).newer)
            records.emplace_back(row, *newer);
    recompute(std::move(records));
}

// The batch is opened before the macro, so all of the first redos finish the change once, when the
// function returns. The macro makes the edits a single undo step.
void StatementModel::recompute(std::vector<std::pair<int, Calculation>> records)
{
    if (records.empty())
        return;
    ChangeBatch batch(this);
    m_undo.beginMacro(u"Пересчет по нынешним нормам"_s);
    for (auto &[row, record] : records) {
        const StatementPosition &before = m_statement.at(row);
        StatementPosition after = before;
        after.calculation = std::move(record);
        after.newer.reset();
        m_undo.push(new EditCommand<StatementPosition>(u"Пересчет позиции"_s, after, before,
            [this, row](const StatementPosition &p) { changePosition(row, p); }));
    }
    m_undo.endMacro();
}

void StatementModel::setJobPath(const QString &path)
{
    if (path == m_jobPath)
        return;
    m_jobPath = path;
    emit jobPathChanged();
}

// Builds a statement holding all the positions from index 0 with the given order, then replaces
// the model's content with it.
void StatementModel::replaceAll(
    std::vector<StatementPosition> positions, const QString &path, JobOrder order)
{
    Statement statement;
    statement.insert(0, std::move(positions));
    statement.setOrder(std::move(order));
    replaceAll(std::move(statement), path);
}

// The reset covers the swap, the dropped subtotal cache, the headings and the material columns.
// The undo stack is cleared because its commands refer to rows of the old statement. The signals
// follow endResetModel, so their receivers read the new statement.
void StatementModel::replaceAll(Statement statement, const QString &path)
{
    beginResetModel();
    std::swap(m_statement, statement);
    m_subtotals.reset();
    m_currentSection = 0;
    updateHeadings();
    resetColumns();
    endResetModel();
    m_undo.clear();
    setJobPath(path);
    emit orderChanged();
    emit actualConsumptionChanged();
    emit statementChanged();
}

void StatementModel::changeOrder(const JobOrder &order, const QString &text)
{
    if (order == m_statement.order())
        return;
    m_undo.push(new EditCommand<JobOrder>(
        text, order, m_statement.order(), [this](const JobOrder &value) { setOrder(value); }));
}

void StatementModel::setOrder(const JobOrder &order)
{
    m_statement.setOrder(order);
    emit orderChanged();
}

// Text that is refused emits editRefused and returns false. Empty text removes the material's
// entry. An edit that leaves the map unchanged pushes no step but still returns true.
bool StatementModel::changeActualConsumption(const QString &material, const QString &text)
{
    QString error;
    const std::optional<QString> taken = actualConsumptionFromText(text, &error);
    if (!taken) {
        emit editRefused(error);
        return false;
    }
    Statement::ActualConsumption actual = m_statement.actualConsumption();
    if (taken->isEmpty())
        actual.erase(material);
    else
        actual[material] = *taken;
    if (actual != m_statement.actualConsumption())
        m_undo.push(new EditCommand<Statement::ActualConsumption>(u"Фактический расход"_s, actual,
            m_statement.actualConsumption(),
            [this](const Statement::ActualConsumption &value) { setActualConsumption(value); }));
    return true;
}

void StatementModel::setActualConsumption(const Statement::ActualConsumption &actual)
{
    m_statement.setActualConsumption(actual);
    emit actualConsumptionChanged();
}

// The rows are position indexes. Out-of-range ones are dropped, and an empty list pushes nothing.
void StatementModel::removePositions(QList<int> rows)
{
    rows.removeIf([this](int r) { return r < 0 || r >= m_statement.size(); });
    if (!rows.isEmpty())
        m_undo.push(new RemoveCommand(this, std::move(rows)));
}

// The material columns are the materials the statement uses. This has to run inside a model reset,
// because it changes columnCount.
void StatementModel::resetColumns()
{
    m_materials = m_statement.usedMaterials();
}

// Batches nest through a counter. finishChange is deferred until the outermost batch is destroyed,
// which decrements the counter to 0 and then calls it.
StatementModel::ChangeBatch::ChangeBatch(StatementModel *model)
    : m_model(model)
{
    ++m_model->m_batchDepth;
}

StatementModel::ChangeBatch::~ChangeBatch()
{
    if (--m_model->m_batchDepth == 0)
        m_model->finishChange();
}

// Calls made inside a batch return at once. The counter already reads 0 when the batch's
// destructor calls this. When the set of material columns changed, the model is reset. Otherwise
// only the Number cells from the first renumbered position down and every heading row (their
// subtotals) are reported as changed. The max int marks that no renumbering is pending.
void StatementModel::finishChange()
{
    if (m_batchDepth > 0)
        return; // the batch's end finishes it, once
    m_subtotals.reset();
    if (materialColumnsChanged()) {
        beginResetModel();
        resetColumns();
        endResetModel();
    } else {
        if (m_firstRenumbered < m_statement.size()) {
            // The numbers of the rows below a change.
            emit dataChanged(
                index(rowOfPosition(m_firstRenumbered), Number), index(rowCount() - 1, Number));
        }
        // The subtotals of the headings.
        if (!m_headingRows.empty())
            emit dataChanged(
                index(m_headingRows.front(), 0), index(m_headingRows.back(), columnCount() - 1));
    }
    m_firstRenumbered = std::numeric_limits<int>::max();
    emit statementChanged();
}

// The heading of section i sits at its first own position plus i, because each earlier heading
// adds one row. For example, one position outside sections, A owning positions 1–2 and B owning
// 3–4 give heading rows 1 and 4, so the rows read: pos0, A, pos1, pos2, B, pos3, pos4.
void StatementModel::updateHeadings()
{
    const std::vector<JobSection> &sections = m_statement.sections();
    m_headingRows.resize(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i)
        m_headingRows[i] = m_statement.ownPositions(sections[i].id).first + int(i);
}

// upper_bound counts the heading rows at or above the row. In the layout pos0, A, pos1, pos2, B,
// pos3, pos4 (headings at rows 1 and 4), row 5 has two headings above it and is position 3. Row 4
// equals a heading row and gives -1.
int StatementModel::positionOfRow(int row) const
{
    const auto after = std::upper_bound(m_headingRows.begin(), m_headingRows.end(), row);
    if (after != m_headingRows.begin() && *(after - 1) == row)
        return -1;
    return row - int(after - m_headingRows.begin());
}

// The section's rank equals the number of heading rows above the position, its own heading
// included. In the same layout, position 3 is in B (rank 2) and lands on row 5. Without headings,
// or for an index out of range, the position is returned unchanged.
int StatementModel::rowOfPosition(int position) const
{
    if (m_headingRows.empty() || position < 0 || position >= m_statement.size())
        return position;
    return position + m_statement.sectionRank(m_statement.at(position).section);
}

// For a heading row, lower_bound finds the heading exactly, and its index is that of the section.
// A row past the last position gives 0.
int StatementModel::sectionOfRow(int row) const
{
    const int position = positionOfRow(row);
    if (position >= 0)
        return position < m_statement.size() ? m_statement.at(position).section : 0;
    const auto at = std::lower_bound(m_headingRows.begin(), m_headingRows.end(), row);
    return m_statement.sections()[std::size_t(at - m_headingRows.begin())].id;
}

// Rank 0 (outside sections) and -1 (an unknown id) have no heading and give -1.
int StatementModel::headingRow(int section) const
{
    const int rank = m_statement.sectionRank(section);
    return rank > 0 ? m_headingRows[std::size_t(rank - 1)] : -1;
}

// The subtotals are computed lazily and cached in a mutable member. Every change of positions
// resets the cache.
const Statement::Subtotals &StatementModel::subtotals() const
{
    if (!m_subtotals)
        m_subtotals = m_statement.subtotals();
    return *m_subtotals;
}

// Positions of different sections are separated by heading rows, so each run of one section is
// reported as its own contiguous insert at position plus the section's rank. updateHeadings runs
// inside the begin/end pair, so the view sees headings that match the new rows. Every position
// after the inserted ones is renumbered.
void StatementModel::insertPositions(int position, std::vector<StatementPosition> positions)
{
    // A run of one section at a time: its rows are neighbours.
    for (std::size_t first = 0; first < positions.size();) {
        std::size_t last = first + 1;
        while (last < positions.size() && positions[last].section == positions[first].section)
            ++last;
        const int count = int(last - first);
        const int row = position + std::max(0, m_statement.sectionRank(positions[first].section));
        std::vector<StatementPosition> run(
            std::make_move_iterator(positions.begin() + std::ptrdiff_t(first)),
            std::make_move_iterator(positions.begin() + std::ptrdiff_t(last)));
        beginInsertRows({}, row, row + count - 1);
        m_statement.insert(position, std::move(run));
        m_subtotals.reset();
        updateHeadings();
        endInsertRows();
        position += count;
        first = last;
    }
    if (position < m_statement.size())
        m_firstRenumbered = std::min(m_firstRenumbered, position);
    finishChange();
}

// Scanning back from the end groups each run of one section, and removing from the end keeps the
// indexes still to be read valid. For example, positions 3–6 in sections 1, 1, 2, 2 are taken as
// [5, 6] and then [3, 4]. The reversed collection returns them as 3, 4, 5, 6.
std::vector<StatementPosition> StatementModel::takePositions(int position, int count)
{
    // A run of one section at a time, from the last: its rows are neighbours.
    std::vector<std::vector<StatementPosition>> runs;
    for (int end = position + count; end > position;) {
        const int section = m_statement.at(end - 1).section;
        int first = end - 1;
        while (first > position && m_statement.at(first - 1).section == section)
            --first;
        const int row = rowOfPosition(first);
        beginRemoveRows({}, row, row + (end - first) - 1);
        runs.push_back(m_statement.take(first, end - first));
        m_subtotals.reset();
        updateHeadings();
        endRemoveRows();
        end = first;
    }
    std::vector<StatementPosition> taken;
    taken.reserve(std::size_t(count));
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        std::move(run->begin(), run->end(), std::back_inserter(taken));
    m_firstRenumbered = std::min(m_firstRenumbered, position);
    finishChange();
    return taken;
}

// A name has no effect on the subtotals or the numbering, so only its cell is reported and
// finishChange is not needed.
void StatementModel::changeName(int position, const QString &name)
{
    m_statement.setName(position, name);
    const int row = rowOfPosition(position);
    emit dataChanged(index(row, Name), index(row, Name));
    emit statementChanged();
}

// The count scales every quantity in the row, so the cells from Count to the last column change.
// finishChange then updates the heading subtotals.
void StatementModel::changeCount(int position, int count)
{
    m_statement.setCount(position, count);
    m_subtotals.reset();
    const int row = rowOfPosition(position);
    emit dataChanged(index(row, Count), index(row, columnCount() - 1));
    finishChange();
}

// When the new calculation changes the set of material columns, finishChange resets the model, and
// the row's dataChanged would refer to old columns, so it is skipped.
void StatementModel::changePosition(int position, const StatementPosition &after)
{
    m_statement.replace(position, after);
    m_subtotals.reset();
    const int row = rowOfPosition(position);
    if (!materialColumnsChanged())
        emit dataChanged(index(row, Work), index(row, columnCount() - 1));
    finishChange();
}

// One row per position plus one per section heading.
int StatementModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_statement.size() + int(m_headingRows.size());
}

int StatementModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FirstMaterial + static_cast<int>(m_materials.size());
}

// The Number cell shows the name, indented for a subsection, and SectionActions spans it across
// the position columns. The material cells show the section's subtotals. A subsection is set in
// bold italic, and two backgrounds tell top-level headings from subsection headings. The tooltip
// counts the positions of the whole scope, subsections included.
QVariant StatementModel::sectionData(int row, int column, int role) const
{
    const JobSection &section = *m_statement.section(sectionOfRow(row));
    switch (role) {
    case Qt::DisplayRole:
        if (column == Number)
            return section.parent == 0 ? section.name : u"    "_s + section.name;
        if (column >= FirstMaterial)
            return subtotals()
                .quantity(section.id, m_materials.at(column - FirstMaterial), m_separator)
                .text;
        return {};
    case Qt::EditRole:
        return column == Number ? QVariant(section.name) : QVariant();
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        font.setItalic(section.parent != 0);
        return font;
    }
    case Qt::BackgroundRole:
        return QColor(section.parent == 0 ? 0xdde6f0 : 0xebf0f5);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (column >= FirstMaterial ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::ToolTipRole: {
        const auto [first, last] = m_statement.scopePositions(section.id);
        return u"Раздел «%1»: позиций %2, в строке раздела — итоги по нему. F2 — переименовать, "
               u"Del — удалить раздел."_s.arg(section.name)
                   .arg(last - first);
    }
    default:
        return {};
    }
}

// Heading rows are handed to sectionData. The alignment and tooltip roles are answered before the
// display/edit filter because they need no text of the cell.
QVariant StatementModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = positionOfRow(index.row());
    if (row < 0)
        return sectionData(index.row(), index.column(), role);
    const StatementPosition &p = m_statement.at(row);
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        const bool number = column == Number || column == Count || column >= WorkQuantity;
        return QVariant::fromValue(Qt::Alignment(
            number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    }
    if (role == Qt::ToolTipRole && column == Number && p.newer)
        return u"Расчет по нынешним нормам дает другие числа; показаны числа из файла. "
               u"«Правка» → «Пересчитать» примет новые."_s;
    if (role == Qt::ToolTipRole && column == Inputs) {
        QStringList lines;
        for (const CalculationInput &in : p.calculation.inputs)
            lines << in.caption + u": "_s + in.text;
        return lines.join(u'\n');
    }
    // The key is compared with the material key of each result, and every norm found for such a
    // result adds one line. The norm-set note is added only when there is at least one line.
    if (role == Qt::ToolTipRole && column >= FirstMaterial) {
        // The figures the quantity rests on, with the set they are of.
        const QString key
            = QString::fromUtf16(materials()[m_materials.at(column - FirstMaterial)].key);
        QStringList lines;
        for (const CalculationResult &r : p.calculation.results)
            if (r.kind == ResultKind::Material && r.material == key)
                if (const NormRecord *norm = p.calculation.norms.record(p.calculation, r))
                    lines << normDescription(*norm, r.unit);
        if (!lines.isEmpty() && p.calculation.norms.kind() == NormSet::Firm)
            lines << u"Нормы: набор предприятия"_s;
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(u'\n'));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (column) {
    // The number is the position index plus one, so headings do not take numbers. Row 5 holding
    // position 3 shows «4».
    case Number:
        // A position whose numbers today's computation would change is marked.
        return p.newer ? QString::number(row + 1) + u" *"_s : QString::number(row + 1);
    case Work:
        return p.calculation.work;
    case Name:
        return p.name;
    case Inputs:
        return p.calculation.summary;
    case Count:
        return QString::number(p.count); // edited as text, so nothing is cut or rounded on the way
    // Empty when there is no quantity text or the calculation has no work result.
    case WorkQuantity: {
        const MaterialQuantity q = m_statement.workQuantity(row, m_separator);
        const CalculationResult *w = p.calculation.workQuantity();
        return q.text.isEmpty() || !w ? QString() : q.text + u' ' + w->unit;
    }
    default:
        return m_statement.quantity(row, m_materials.at(column - FirstMaterial), m_separator).text;
    }
}

QVariant StatementModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The vertical header counts view rows, headings included, unlike the Number column.
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    if (section < FirstMaterial)
        return positionColumnNames().at(section);
    const Material &m = materials()[m_materials.at(section - FirstMaterial)];
    return QString::fromUtf16(m.name) + u", "_s + QString::fromUtf16(m.unit);
}

// A heading is a drop target and allows only its name cell to be edited. Positions can be dragged
// and dropped on only while headings exist, which is how a job without sections never drags.
Qt::ItemFlags StatementModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    if (positionOfRow(index.row()) < 0) // a heading: its name is edited, positions dropped on it
        return f | Qt::ItemIsDropEnabled
            | (index.column() == Number ? Qt::ItemIsEditable : Qt::NoItemFlags);
    if (index.column() == Name || index.column() == Count)
        f |= Qt::ItemIsEditable;
    if (!m_headingRows.empty())
        f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return f;
}

// An edit of a heading's name goes to renameSection. The name and the count are parsed first, and
// refused text emits editRefused and returns false. An equal value returns true without an undo
// step.
bool StatementModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int row = positionOfRow(index.row());
    if (row < 0)
        return index.column() == Number
            && renameSection(sectionOfRow(index.row()), value.toString());
    const StatementPosition &p = m_statement.at(row);
    QString error;
    if (index.column() == Name) {
        const std::optional<QString> name = nameFromText(value.toString(), &error);
        if (!name) {
            emit editRefused(error);
            return false;
        }
        if (*name != p.name)
            m_undo.push(new EditCommand<QString>(u"Изменение наименования"_s, *name, p.name,
                [this, row](const QString &value) { changeName(row, value); }));
        return true;
    }
    if (index.column() == Count) {
        const std::optional<int> count = countFromText(value.toString(), &error);
        if (!count) {
            emit editRefused(error);
            return false;
        }
        if (*count != p.count)
            m_undo.push(new EditCommand<int>(u"Изменение количества"_s, *count, p.count,
                [this, row](const int &value) { changeCount(row, value); }));
        return true;
    }
    return false;
}

// simplified() trims the text and collapses inner whitespace, so «  Кухня   2 » becomes «Кухня 2».
// Empty names and names longer than 200 characters are refused. The empty result is the refusal
// that callers test for, and `error` has to be a valid pointer.
QString StatementModel::sectionName(const QString &text, QString *error)
{
    const QString name = text.simplified();
    if (name.isEmpty())
        *error = u"Название раздела не принято: оно пустое."_s;
    else if (name.size() > 200)
        *error = u"Название раздела не принято: в нем %1 знаков, допустимо не более 200."_s.arg(
            name.size());
    else
        return name;
    return QString();
}

// Each position is keyed by the new rank of its target section and by its slot. The stable sort
// keeps the current order among equal keys, and order[i] is the former index now at place i. Every
// target section has to be 0 or in `sections`, or rankOf.at throws. For example, sections [1, 2]
// with positions in 1, 2, 1, where position 1 is moved into section 1 with slot 1, give keys
// (1,0), (1,1), (1,0) and order {0, 2, 1}.
bool StatementModel::arrange(std::vector<JobSection> sections, std::vector<int> sectionOf,
    const std::vector<char> &slot, const QString &text)
{
    const int n = m_statement.size();
    std::unordered_map<int, int> rankOf { { 0, 0 } };
    for (std::size_t i = 0; i < sections.size(); ++i)
        rankOf[sections[i].id] = int(i) + 1;
    std::vector<int> order(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
        order[std::size_t(i)] = i;
    const auto key = [&](int i) {
        return std::pair(rankOf.at(sectionOf[std::size_t(i)]), slot[std::size_t(i)]);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    std::vector<int> before(static_cast<std::size_t>(n)), after(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        before[std::size_t(i)] = m_statement.at(i).section;
        after[std::size_t(i)] = sectionOf[std::size_t(order[std::size_t(i)])];
    }
    // Nothing that changes is no step.
    bool same = sections == m_statement.sections() && before == after;
    for (int i = 0; same && i < n; ++i)
        same = order[std::size_t(i)] == i;
    if (same)
        return false;
    m_undo.push(new ArrangeCommand(this, text, m_statement.sections(), std::move(sections),
        std::move(order), std::move(before), std::move(after)));
    return true;
}

// The sections alone change. Each position keeps its section, and all slots are 0. A new order of
// sections still reorders the positions, which follow the new ranks as whole blocks.
bool StatementModel::changeSections(std::vector<JobSection> sections, const QString &text)
{
    std::vector<int> sectionOf;
    for (int i = 0; i < m_statement.size(); ++i)
        sectionOf.push_back(m_statement.at(i).section);
    return arrange(std::move(sections), std::move(sectionOf),
        std::vector<char>(std::size_t(m_statement.size()), 0), text);
}

// Refused when the name is bad or the limit is reached (both with a message), or silently when the
// parent is neither 0 nor a top-level section. The new id is one more than the largest current id
// and at least 1, so it is never 0 and never collides with a current section.
int StatementModel::addSection(const QString &text, int parent)
{
    QString error;
    const QString name = sectionName(text, &error);
    if (name.isEmpty()) {
        emit editRefused(error);
        return 0;
    }
    if (m_statement.sections().size() >= std::size_t(kMaxSections)) {
        emit editRefused(u"Раздел не добавлен: в ведомости уже %1 разделов."_s.arg(kMaxSections));
        return 0;
    }
    const JobSection *above = m_statement.section(parent);
    if (parent != 0 && (!above || above->parent != 0))
        return 0;
    std::vector<JobSection> sections = m_statement.sections();
    int id = 1;
    for (const JobSection &s : sections)
        id = std::max(id, s.id + 1);
    // Last among its level: after the parent's own sections, or at the end.
    auto at = sections.end();
    if (parent != 0) {
        at = std::find_if(sections.begin(), sections.end(), [parent](const JobSection &s) {
            return s.id == parent;
        }) + 1;
        while (at != sections.end() && at->parent == parent)
            ++at;
    }
    sections.insert(at, { id, name, parent });
    changeSections(std::move(sections), parent ? u"Новый подраздел"_s : u"Новый раздел"_s);
    return id;
}

// A rank of 0 or less covers both id 0 and an unknown id. An unchanged name counts as success
// without pushing a step.
bool StatementModel::renameSection(int section, const QString &text)
{
    const int rank = m_statement.sectionRank(section);
    if (rank <= 0)
        return false;
    QString error;
    const QString name = sectionName(text, &error);
    if (name.isEmpty()) {
        emit editRefused(error);
        return false;
    }
    if (name == m_statement.sections()[std::size_t(rank - 1)].name)
        return true;
    std::vector<JobSection> sections = m_statement.sections();
    sections[std::size_t(rank - 1)].name = name;
    changeSections(std::move(sections), u"Переименование раздела"_s);
    return true;
}

// The section goes together with its subsections. Inside one macro, the optional RemoveCommand
// runs first, since push executes redo immediately, so the arrange step below reads the statement
// after the removal. Positions that are kept get slot 1 and land after the parent's own positions.
// For example, deleting subsection S of A, where A owns p0–p1 and S owns p2–p3, gives slots {0, 0,
// 1, 1}, all in A.
void StatementModel::removeSection(int section, bool keepPositions)
{
    const JobSection *gone = m_statement.section(section);
    if (!gone)
        return;
    const int up = gone->parent;
    std::vector<JobSection> sections;
    for (const JobSection &s : m_statement.sections())
        if (s.id != section && s.parent != section)
            sections.push_back(s);
    const auto [first, last] = m_statement.scopePositions(section);
    ChangeBatch batch(this);
    m_undo.beginMacro(u"Удаление раздела"_s);
    if (!keepPositions && last > first) {
        QList<int> positions;
        for (int i = first; i < last; ++i)
            positions << i;
        m_undo.push(new RemoveCommand(this, std::move(positions)));
    }
    // The positions of the section and of its own sections go up.
    std::vector<int> sectionOf;
    std::vector<char> moved;
    for (int i = 0; i < m_statement.size(); ++i) {
        const int s = m_statement.at(i).section;
        const JobSection *of = m_statement.section(s);
        const bool in = of && (of->id == section || of->parent == section);
        sectionOf.push_back(in ? up : s);
        moved.push_back(in);
    }
    arrange(std::move(sections), std::move(sectionOf), moved, u"Удаление раздела"_s);
    m_undo.endMacro();
}

// A level's blocks are a top-level section with its subsections, or, inside a parent, each
// subsection alone, starting just after the parent. The tail is copied from the same index because
// the blocks fill exactly the slots they came from. For example, [A, a1, B] with B moved up
// becomes [B, A, a1]. A delta of 0, or a move past either end, returns false.
bool StatementModel::moveSection(int section, int delta)
{
    const JobSection *moving = m_statement.section(section);
    if (!moving)
        return false;
    // The blocks of the level: a section with its own sections.
    const std::vector<JobSection> &all = m_statement.sections();
    std::vector<std::vector<JobSection>> blocks;
    std::size_t prefix = 0; // the sections before the level (a parent's block starts with it)
    std::size_t i = 0;
    if (moving->parent != 0) {
        while (all[i].id != moving->parent)
            ++i;
        prefix = ++i;
    }
    for (; i < all.size(); ++i) {
        if (all[i].parent == moving->parent)
            blocks.push_back({ all[i] });
        else if (moving->parent == 0)
            blocks.back().push_back(all[i]);
        else
            break;
    }
    const auto it = std::find_if(blocks.begin(), blocks.end(),
        [section](const std::vector<JobSection> &b) { return b.front().id == section; });
    const auto other = it + delta;
    if (delta == 0 || other < blocks.begin() || other >= blocks.end())
        return false;
    std::iter_swap(it, other);
    std::vector<JobSection> sections(all.begin(), all.begin() + std::ptrdiff_t(prefix));
    for (const std::vector<JobSection> &b : blocks)
        sections.insert(sections.end(), b.begin(), b.end());
    sections.insert(sections.end(), all.begin() + std::ptrdiff_t(sections.size()), all.end());
    changeSections(std::move(sections), u"Перемещение раздела"_s);
    return true;
}

// `before` is a position index. It is kept only within the target section's own range [first, end]
// and otherwise becomes -1, meaning the end. Positions of the target at or after `before` get slot
// 2. For example, with the section owning 2–4, before 3 and position 7 moved, the keys place the
// positions in the order 2, 7, 3, 4. A slot of 1 skips duplicates. Returns how many positions were
// moved, or 0 when nothing changed.
int StatementModel::movePositions(QList<int> positions, int section, int before)
{
    if (m_statement.sectionRank(section) < 0)
        return 0;
    const auto [first, end] = m_statement.ownPositions(section);
    if (before > end || (before >= 0 && before < first))
        before = -1;
    // Each position's place among its section's: 0 before the moved ones, 1 moved, 2 after.
    std::vector<int> sectionOf;
    std::vector<char> slot(std::size_t(m_statement.size()), 0);
    for (int i = 0; i < m_statement.size(); ++i) {
        sectionOf.push_back(m_statement.at(i).section);
        if (before >= 0 && i >= before && sectionOf.back() == section)
            slot[std::size_t(i)] = 2;
    }
    int count = 0;
    for (int p : positions) {
        // To the end of a section, those in it already stay where they are.
        if (p < 0 || p >= m_statement.size() || slot[std::size_t(p)] == 1
            || (before < 0 && sectionOf[std::size_t(p)] == section))
            continue;
        sectionOf[std::size_t(p)] = section;
        slot[std::size_t(p)] = 1;
        ++count;
    }
    if (count == 0
        || !arrange(
            m_statement.sections(), std::move(sectionOf), slot, u"Перемещение позиций в раздел"_s))
        return 0;
    return count;
}

// When the ids of the headings change, rows come or go, and a reset is the one notice given.
// Otherwise each persistent index is remembered as its position or its heading's section and
// re-placed from the inverse of the order. The Number cells of the headings are reported because a
// rename keeps the ids. Any number may have changed, so renumbering starts at 0.
void StatementModel::rearrangePositions(std::vector<JobSection> sections,
    const std::vector<int> &order, const std::vector<int> &sectionOf)
{
    const std::vector<JobSection> &was = m_statement.sections();
    const bool sameHeadings = sections.size() == was.size()
        && std::equal(sections.begin(), sections.end(), was.begin(),
            [](const JobSection &a, const JobSection &b) { return a.id == b.id; });
    if (!sameHeadings) {
        // Headings come or go: the views are told once, and keep their current row themselves.
        beginResetModel();
        m_statement.rearrange(std::move(sections), order, sectionOf);
        m_subtotals.reset();
        updateHeadings();
        endResetModel();
    } else {
        // The same rows in another order: selections and the current row follow the positions.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList from = persistentIndexList();
        std::vector<std::pair<int, int>> was; // position or -1, section
        was.reserve(std::size_t(from.size()));
        for (const QModelIndex &i : from)
            was.emplace_back(positionOfRow(i.row()), sectionOfRow(i.row()));
        std::vector<int> newOf(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            newOf[std::size_t(order[i])] = int(i);
        m_statement.rearrange(std::move(sections), order, sectionOf);
        m_subtotals.reset();
        updateHeadings();
        QModelIndexList to;
        to.reserve(from.size());
        for (qsizetype i = 0; i < from.size(); ++i) {
            const auto [position, section] = was[std::size_t(i)];
            const int row
                = position >= 0 ? rowOfPosition(newOf[std::size_t(position)]) : headingRow(section);
            to << index(row, from[i].column());
        }
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        if (!m_headingRows.empty())
            emit dataChanged(
                index(m_headingRows.front(), Number), index(m_headingRows.back(), Number));
    }
    m_firstRenumbered = 0;
    finishChange();
}

QStringList StatementModel::mimeTypes() const
{
    return { QString::fromLatin1(kPositionsMime) };
}

// The payload is the process id, the model's address, the undo index and then the sorted, distinct
// positions. Heading rows are skipped, and a selection of headings alone gives null, so no drag
// starts.
QMimeData *StatementModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> positions;
    for (const QModelIndex &i : indexes) {
        const int p = positionOfRow(i.row());
        if (p >= 0 && !positions.contains(p))
            positions << p;
    }
    if (positions.isEmpty())
        return nullptr;
    std::sort(positions.begin(), positions.end());
    QStringList words { QString::number(QCoreApplication::applicationPid()),
        QString::number(quintptr(this)), QString::number(m_undo.index()) };
    for (int p : positions)
        words << QString::number(p);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kPositionsMime), words.join(u' ').toLatin1());
    return data;
}

// Any mismatch of the process, the model or the undo index rejects the payload, as does any number
// that fails to parse or is out of range. Positions from another window, or from a statement that
// has changed since the drag began, are never taken.
QList<int> StatementModel::draggedPositions(const QMimeData *data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(kPositionsMime)))
        return {};
    const QStringList words
        = QString::fromLatin1(data->data(QString::fromLatin1(kPositionsMime))).split(u' ');
    // Only this model's positions of this very moment.
    if (words.size() < 4 || words[0] != QString::number(QCoreApplication::applicationPid())
        || words[1] != QString::number(quintptr(this))
        || words[2] != QString::number(m_undo.index()))
        return {};
    QList<int> positions;
    for (qsizetype i = 3; i < words.size(); ++i) {
        bool ok = false;
        const int p = words[i].toInt(&ok);
        if (!ok || p < 0 || p >= m_statement.size())
            return {};
        positions << p;
    }
    return positions;
}

// Returns (section, index of the position to insert before), or (-1, -1) when the drop is refused.
// In the layout pos0, A, pos1, pos2, B, pos3, pos4, the gap at row 5 has heading B above it and
// gives (B, 3). A drop onto row 2 gives (A, 2). The gap above row 0 gives (0, 0).
std::pair<int, int> StatementModel::dropPlace(int row, const QModelIndex &parent) const
{
    if (m_headingRows.empty())
        return { -1, -1 };
    // Onto a row: a heading takes them first in its section, a position right after it;
    // between rows: after the row above the gap.
    const int above = parent.isValid() ? parent.row() : row - 1;
    if (!parent.isValid() && (row < 0 || row > rowCount()))
        return { -1, -1 };
    if (above < 0)
        return { 0, 0 };
    const int position = positionOfRow(above);
    if (position < 0) {
        const int section = sectionOfRow(above);
        return { section, m_statement.ownPositions(section).first };
    }
    return { m_statement.at(position).section, position + 1 };
}

bool StatementModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent) const
{
    return action == Qt::MoveAction && dropPlace(row, parent).first >= 0
        && !draggedPositions(data).isEmpty();
}

bool StatementModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // The positions are moved here; the view's removal of the dragged rows after a move finds
    // no rows to remove (removeRows() is not offered).
    const auto [section, before] = dropPlace(row, parent);
    // The result of movePositions is not checked: a drop that moves nothing still reports success.
    movePositions(draggedPositions(data), section, before);
    return true;
}

// The totals follow both position changes and order changes, such as prices and reserves.
TotalsModel::TotalsModel(StatementModel *statement, QObject *parent)
    : QAbstractTableModel(parent)
    , m_statement(statement)
    , m_separator(decimalSeparator())
{
    connect(statement, &StatementModel::statementChanged, this, &TotalsModel::refresh);
    connect(statement, &StatementModel::orderChanged, this, &TotalsModel::refresh);
    refresh();
}

void TotalsModel::setScope(int scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    refresh();
}

// A scope whose section no longer exists falls back to the whole job here. The shape is the same
// when the order columns are still shown as before and the materials are the same and in the same
// order. In that case the cells change in place, and otherwise the model is reset. The orders and
// the cost are recomputed on every refresh.
void TotalsModel::refresh()
{
    const Statement &statement = m_statement->statement();
    if (m_scope != Statement::kWholeJob && statement.sectionRank(m_scope) < 0)
        m_scope = Statement::kWholeJob;
    std::vector<MaterialQuantity> totals = m_statement->subtotals().of(m_scope, m_separator);
    // The same materials and columns: the cells change in place, and an edit, the current cell
    // and the selection stay where they are.
    const bool sameShape = statement.order().shown == m_shown && totals.size() == m_totals.size()
        && std::equal(totals.begin(), totals.end(), m_totals.begin(),
            [](const MaterialQuantity &a, const MaterialQuantity &b) {
                return a.material == b.material;
            });
    if (!sameShape)
        beginResetModel();
    m_shown = statement.order().shown;
    m_totals = std::move(totals);
    m_orders = materialOrders(m_totals, statement.order());
    m_cost = jobCost(m_orders, statement.order().vatBasisPoints);
    if (!sameShape)
        endResetModel();
    else if (!m_totals.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit refreshed();
}

int TotalsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_totals.size());
}

int TotalsModel::columnCount(const QModelIndex &parent) const
{
    // The order columns up to Cost appear only while they are shown. Otherwise the table ends at
    // Need.
    return parent.isValid() ? 0 : m_shown ? Cost + 1 : Need + 1;
}

QVariant TotalsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const MaterialOrder &o = m_orders.at(static_cast<std::size_t>(index.row()));
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            column >= Need ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    if (role == Qt::ToolTipRole && (column == Price || column == Cost) && o.price) {
        QString tip = o.price->date.isValid()
            ? u"Цена от %1"_s.arg(o.price->date.toString(u"dd.MM.yyyy"_s))
            : u"Цена без даты"_s;
        if (!o.price->source.isEmpty())
            tip += u", источник: "_s + o.price->source;
        return tip;
    }
    if (role == Qt::ToolTipRole && column == Reserve)
        return u"Запас на бой и потери, %: F2, ввод числа или двойной щелчок — изменить"_s;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const ::Material &m = materials()[o.material];
    switch (column) {
    case Material:
        return QString::fromUtf16(m.name);
    case Unit:
        return QString::fromUtf16(m.unit);
    case Need:
        return o.needText;
    case Reserve:
        return percentText(o.reserveBasisPoints, m_separator);
    case ToOrder:
        return o.line.overflow && !o.line.costKopecks && !std::isfinite(o.line.toOrder)
            ? u"переполнение"_s
            : orderText(o, m_separator);
    case Price:
        return o.price ? formatKopecks(o.price->priceKopecks) : u"нет цены"_s;
    default:
        return o.line.costKopecks ? formatKopecks(*o.line.costKopecks)
            : o.line.overflow     ? u"переполнение"_s
                                  : u"нет цены"_s;
    }
}

QVariant TotalsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    // value() returns an empty string for an index past the names.
    return (totalsColumnNames() + orderColumnNames()).value(section);
}

Qt::ItemFlags TotalsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Reserve)
        f |= Qt::ItemIsEditable;
    return f;
}

// A reserve of 0 removes the material's entry instead of storing a zero. The change goes through
// changeOrder, so it is one undo step, and an unchanged order pushes none. Refused text is cut to
// 40 characters in the message.
bool TotalsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != Reserve)
        return false;
    const std::optional<int> reserve = percentFromText(value.toString(), kMaxReserveBasisPoints);
    if (!reserve) {
        emit editRefused(
            u"Запас «%1» не принят: запас — число процентов от 0 до 100, не более "
            u"двух знаков после запятой (например, 5 или 2,5)."_s.arg(value.toString().left(40)));
        return false;
    }
    const MaterialOrder &o = m_orders.at(static_cast<std::size_t>(index.row()));
    JobOrder order = m_statement->statement().order();
    const QString key = QString::fromUtf16(materials()[o.material].key);
    if (*reserve == 0)
        order.reserves.erase(key);
    else
        order.reserves[key] = *reserve;
    m_statement->changeOrder(order, u"Изменение запаса"_s);
    return true;
}

// When the cost overflowed, the word «переполнение» is shown instead of any amount.
QString moneyText(const OrderCost &cost, qint64 kopecks)
{
    if (cost.overflow)
        return u"переполнение"_s;
    return formatKopecks(kopecks) + u" руб."_s;
}

QString vatTitle(int vatBasisPoints, QChar separator)
{
    return u"НДС %1 %"_s.arg(percentText(vatBasisPoints, separator));
}
