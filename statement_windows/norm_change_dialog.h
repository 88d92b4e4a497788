// «Пересчет по нынешним нормам»: before positions take the figures of the set new calculations
// take, each figure that changes, old → new, with the work, the material and how many positions
// rest on it; «Пересчитать» applies them all as one step.
#pragma once

#include "calc/norms.h"
#include "job/statement.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTableView;

// A figure a recompute changes: the record the positions rest on and the current one.
struct NormChange {
    NormRecord before;
    NormRecord after;
    int positions = 0; // positions resting on `before`
};

// The figures that change when the positions `rows` take `current`'s, in the order first met.
std::vector<NormChange> normChanges(
    const Statement &statement, const std::vector<int> &rows, const NormSet &current);

class NormChangeDialog : public QDialog {
    Q_OBJECT
public:
    enum Column { Work, Material, Positions, Before, After };

    NormChangeDialog(const std::vector<NormChange> &changes, int positions, const NormSet &current,
        QWidget *parent = nullptr);

    QTableView *table;
    QLabel *summary;
};
