// The statement as a table model for the statement window: one row per position, columns №,
// work, name, inputs, count, the work's quantity and one per material used. Name and count are
// edited in place; adding, deleting and editing go through an undo stack. A job in sections has
// a heading row before the positions of each section: its name (edited in place) and its
// subtotals in the material columns; the positions of no section come first, without one.
// Positions are dragged onto another section's rows to move them there.
#pragma once

#include "job/statement.h"

#include <QAbstractTableModel>
#include <QUndoStack>

#include <limits>
#include <optional>

class QMimeData;

class StatementModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Work, Name, Inputs, Count, WorkQuantity, FirstMaterial };

    explicit StatementModel(QObject *parent = nullptr);

    const Statement &statement() const { return m_statement; }
    QUndoStack *undoStack() { return &m_undo; }
    // The materials of the columns from FirstMaterial on, as indices into materials().
    const std::vector<int> &materialColumns() const { return m_materials; }

    // Rows and positions. Without sections a row is the position of its number; with them the
    // heading rows come between. positionOfRow() is -1 for a heading.
    int positionOfRow(int row) const;
    int rowOfPosition(int position) const;
    // The section of a row: a heading's own, or the position's (0: none).
    int sectionOfRow(int row) const;
    int headingRow(int section) const; // -1 for 0 or a section that is none
    // The totals of the job and its sections (computed once per change).
    const Statement::Subtotals &subtotals() const;

    // The section new positions go to: the one the user is in (0: none). A section that is gone
    // takes them out of sections.
    int currentSection() const { return m_currentSection; }
    void setCurrentSection(int section) { m_currentSection = section; }

    // Adds the calculation as a new position (count 1, no name), the last of the current
    // section; undoable.
    void addPosition(const Calculation &calculation);
    // Deletes these positions; one undo step brings them all back.
    void removePositions(QList<int> positions);
    // Puts a copy of the position (name and count included) right below it; undoable.
    void duplicatePosition(int position);
    // Replaces the position's calculation by one computed from changed inputs; name and count
    // stay. One undo step brings the previous inputs and numbers back.
    void changeInputs(int position, const Calculation &calculation);

    // Sections, each change one undo step. A new section goes last among the job's sections, or
    // last among the sections of `parent`; its id is returned (0: the name is refused, and
    // editRefused says why, or the parent is a section's section).
    int addSection(const QString &name, int parent = 0);
    bool renameSection(int section, const QString &name);
    // Deletes the section with its own sections; their positions go to the section above
    // (`keepPositions`) or are deleted with them.
    void removeSection(int section, bool keepPositions);
    // Moves the section before the previous (-1) or after the next (+1) of its level; a section
    // takes its own sections and all their positions with it. False when it is first or last.
    bool moveSection(int section, int delta);
    // Moves the positions to the end of the section (0: out of sections), where those there
    // already stay; or, given a position of the section (or the end of its positions), right
    // before it, those of the section among them too. Returns how many moved (0: no step).
    int movePositions(QList<int> positions, int section, int before = -1);
    // The name a user typed for a section, trimmed; empty with `error` set when it is refused.
    static QString sectionName(const QString &text, QString *error);
    // Positions opened with numbers that today's computation changes, and taking today's
    // numbers for all of them (one undo step).
    int changedCount() const;
    void recomputeChanged();
    // Each position of the list takes its record (computed again with other figures, say): one
    // undo step.
    void recompute(std::vector<std::pair<int, Calculation>> records);

    // The job the statement is: its file (empty for a job never saved), and the statement of a
    // job opened or begun, with no undo history.
    const QString &jobPath() const { return m_jobPath; }
    void setJobPath(const QString &path);
    void replaceAll(
        std::vector<StatementPosition> positions, const QString &path, JobOrder order = {});
    // The same with the statement built already (off the window's thread, say): only the model
    // is reset here.
    void replaceAll(Statement statement, const QString &path);

    // The job's order figures (reserves, prices, VAT rate, the order columns shown) changed at
    // once, one undo step named `text`; nothing happens when they stay the same.
    void changeOrder(const JobOrder &order, const QString &text);
    void setOrder(const JobOrder &order); // the undo command's step
    // The actual consumption of a material (by its key) as the user typed it: one undo step; a
    // text that is no number not below zero is refused (editRefused says why) and false returned.
    // An empty text takes the figure back.
    bool changeActualConsumption(const QString &material, const QString &text);
    void setActualConsumption(const Statement::ActualConsumption &actual); // the undo step

    // Changes since the job was last saved (or opened); a statement never saved counts only
    // while it has positions.
    bool hasUnsavedChanges() const
    {
        return !m_undo.isClean() && (!m_statement.isEmpty() || !m_jobPath.isEmpty());
    }
    void markSaved() { m_undo.setClean(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Drag and drop of positions within the window.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    // The positions a drag of this model carries (empty for another's), and where a drop there
    // puts them: the section and the position they go before (-1, -1: nowhere).
    QList<int> draggedPositions(const QMimeData *data) const;
    std::pair<int, int> dropPlace(int row, const QModelIndex &parent) const;

    // The steps the undo commands take, each announcing its change to the views: positions
    // put in from `position` on, or `count` of them taken from `position` on.
    void insertPositions(int position, std::vector<StatementPosition> positions);
    std::vector<StatementPosition> takePositions(int position, int count);
    void changeName(int position, const QString &name);
    void changeCount(int position, int count);
    void changePosition(int position, const StatementPosition &after);
    // Other sections and another order of the positions (see Statement::rearrange).
    void rearrangePositions(std::vector<JobSection> sections, const std::vector<int> &order,
        const std::vector<int> &sectionOf);

    // While one lives, the steps of a command are one change: the material columns, the row
    // numbers and statementChanged() follow once, when the last batch ends.
    class ChangeBatch {
    public:
        explicit ChangeBatch(StatementModel *model);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch &) = delete;
        ChangeBatch &operator=(const ChangeBatch &) = delete;

    private:
        StatementModel *m_model;
    };

signals:
    // Any change of positions, names or counts: the totals follow it.
    void statementChanged();
    // The order figures changed (the positions did not).
    void orderChanged();
    // The actual consumption reported changed.
    void actualConsumptionChanged();
    // Another job's file, or none.
    void jobPathChanged();
    // A typed name or count that was not taken, and why; nothing changed.
    void editRefused(const QString &message);

private:
    // Material columns follow the materials used; a change of them resets the model.
    bool materialColumnsChanged() const { return m_statement.usedMaterials() != m_materials; }
    void resetColumns();
    // After a step: columns, row numbers and the change signal, unless a batch is open.
    void finishChange();
    // The heading rows follow the positions.
    void updateHeadings();
    QVariant sectionData(int row, int column, int role) const;
    // The sections and each position's section changed at once, one undo step named `text`
    // (none when nothing changes: false). Within a section the positions go in the order of
    // their `slot` (0, 1, 2), keeping their order within one.
    bool arrange(std::vector<JobSection> sections, std::vector<int> sectionOf,
        const std::vector<char> &slot, const QString &text);
    // Other sections, every position staying in its own: one undo step named `text`.
    bool changeSections(std::vector<JobSection> sections, const QString &text);

    Statement m_statement;
    std::vector<int> m_headingRows; // by the sections' order
    mutable std::optional<Statement::Subtotals> m_subtotals;
    int m_currentSection = 0;
    std::vector<int> m_materials;
    QUndoStack m_undo;
    QChar m_separator;
    QString m_jobPath;
    int m_batchDepth = 0;
    int m_firstRenumbered = std::numeric_limits<int>::max(); // first position whose № changed
};

// The totals by material, recomputed whenever the statement or its order figures change:
// material, unit, quantity; with the order columns on, also the reserve (edited in place), the
// quantity to order, the unit price and the cost, and the cost of the job.
class TotalsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Material, Unit, Need, Reserve, ToOrder, Price, Cost };

    explicit TotalsModel(StatementModel *statement, QObject *parent = nullptr);

    // Whose totals: Statement::kWholeJob (at first), 0 for the positions of no section, or a
    // section's id. A section that is gone gives the whole job's again.
    int scope() const { return m_scope; }
    void setScope(int scope);

    const std::vector<MaterialQuantity> &totals() const { return m_totals; }
    const std::vector<MaterialOrder> &orders() const { return m_orders; }
    const OrderCost &cost() const { return m_cost; }
    bool orderShown() const { return m_shown; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The totals and the cost were computed again.
    void refreshed();
    // A typed reserve that was not taken, and why; nothing changed.
    void editRefused(const QString &message);

private:
    void refresh();

    StatementModel *m_statement;
    QChar m_separator;
    int m_scope = Statement::kWholeJob;
    bool m_shown = false;
    std::vector<MaterialQuantity> m_totals;
    std::vector<MaterialOrder> m_orders;
    OrderCost m_cost;
};

// «Сумма», «НДС 22 %» and «Всего с НДС» of the job's cost, or «нет цен» when no line has a price.
QString moneyText(const OrderCost &cost, qint64 kopecks);
QString vatTitle(int vatBasisPoints, QChar separator);
