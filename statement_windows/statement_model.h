// The statement as a table model for the statement window: one row per position, columns №,
// work, name, inputs, count, the work's quantity and one per material used. Name and count are
// edited in place; adding, deleting and editing go through an undo stack.
#pragma once

#include "job/statement.h"

#include <QAbstractTableModel>
#include <QUndoStack>

#include <limits>

class StatementModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Work, Name, Inputs, Count, WorkQuantity, FirstMaterial };

    explicit StatementModel(QObject *parent = nullptr);

    const Statement &statement() const { return m_statement; }
    QUndoStack *undoStack() { return &m_undo; }
    // The materials of the columns from FirstMaterial on, as indices into materials().
    const std::vector<int> &materialColumns() const { return m_materials; }

    // Adds the calculation as a new last position (count 1, no name); undoable.
    void addPosition(const Calculation &calculation);
    // Deletes the positions of these rows; one undo step brings them all back.
    void removePositions(QList<int> rows);
    // Puts a copy of the position (name and count included) right below it; undoable.
    void duplicatePosition(int row);
    // Replaces the position's calculation by one computed from changed inputs; name and count
    // stay. One undo step brings the previous inputs and numbers back.
    void changeInputs(int row, const Calculation &calculation);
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

    // The steps the undo commands take, each announcing its change to the views: positions
    // put in from `row` on, or `count` of them taken from `row` on.
    void insertPositions(int row, std::vector<StatementPosition> positions);
    std::vector<StatementPosition> takePositions(int row, int count);
    void changeName(int row, const QString &name);
    void changeCount(int row, int count);
    void changePosition(int row, const StatementPosition &position);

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

    Statement m_statement;
    std::vector<int> m_materials;
    QUndoStack m_undo;
    QChar m_separator;
    QString m_jobPath;
    int m_batchDepth = 0;
    int m_firstRenumbered = std::numeric_limits<int>::max(); // first row whose № changed
};

// The totals by material, recomputed whenever the statement or its order figures change:
// material, unit, quantity; with the order columns on, also the reserve (edited in place), the
// quantity to order, the unit price and the cost, and the cost of the job.
class TotalsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Material, Unit, Need, Reserve, ToOrder, Price, Cost };

    explicit TotalsModel(StatementModel *statement, QObject *parent = nullptr);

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
    bool m_shown = false;
    std::vector<MaterialQuantity> m_totals;
    std::vector<MaterialOrder> m_orders;
    OrderCost m_cost;
};

// «Сумма», «НДС 22 %» and «Всего с НДС» of the job's cost, or «нет цен» when no line has a price.
QString moneyText(const OrderCost &cost, qint64 kopecks);
QString vatTitle(int vatBasisPoints, QChar separator);
