// «Работа предприятия»: one firm's work defined or changed — its name, id, branch, measure, the
// dimensions its quantity is typed as, its openings and its resources. «OK» takes it only when
// nothing in it is refused; every refusal is said under the fields and nothing is taken.
#pragma once

#include "calc/firm_work.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

class FirmWorkDialog : public QDialog {
    Q_OBJECT
public:
    // `others`: the works the id may not repeat (the work changed is not among them).
    FirmWorkDialog(const FirmWork &work, std::vector<FirmWork> others, QWidget *parent = nullptr);

    // The work as typed, whether or not it can be taken.
    FirmWork typedWork() const;
    // The work as taken; valid after accept().
    const FirmWork &work() const { return m_work; }
    void accept() override;

    // The resources' table: a row per material.
    enum Column {
        MaterialColumn,
        UnitColumn,
        FigureColumn,
        SourceColumn,
        StatusColumn,
        ReserveColumn,
        PackColumn,
        DigitsColumn,
        ColumnCount
    };
    void addResourceRow(const FirmResource &resource);
    void removeCurrentResource();

    QLineEdit *nameEdit, *idEdit, *workUnitEdit, *measureEdit;
    QComboBox *branchBox;
    QLineEdit *dimensionEdits[kMaxFirmWorkDimensions];
    QLineEdit *dimensionUnitEdits[kMaxFirmWorkDimensions];
    QSpinBox *openingsSpin;
    QTableWidget *resourcesTable;
    QLabel *errorLabel;

private:
    std::vector<FirmWork> m_others;
    FirmWork m_work;
};

// An id for a new work not yet taken by `works`: «rabota-1», «rabota-2», …
QString freeFirmWorkId(
    const std::vector<FirmWork> &works, const QString &stem = QStringLiteral("rabota"));
