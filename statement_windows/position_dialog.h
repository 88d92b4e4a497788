// The dialog that reopens a position of the statement: its calculator's fields with the texts as
// they were typed, its list of choices with the choice made, OK and Cancel. OK computes the changed
// inputs through the calculator, read as they were typed (with the position's decimal separator);
// an invalid text or a failed check shows the program's error box and keeps the dialog open.
#pragma once

#include "calc/calculation.h"

#include <QDialog>

#include <optional>
#include <vector>

class QButtonGroup;
class QDialogButtonBox;
class QLineEdit;

class PositionInputsDialog : public QDialog {
    Q_OBJECT
public:
    // `calculation` must come from a calculator.
    explicit PositionInputsDialog(const Calculation &calculation, QWidget *parent = nullptr);

    // The request the dialog shows now.
    CalculationRequest request() const;
    // The record of the accepted inputs; empty until OK succeeded.
    const std::optional<Calculation> &result() const { return m_result; }

    std::vector<QLineEdit *> fields; // in the calculator's order
    QButtonGroup *choices; // ids are the calculator's choices
    QDialogButtonBox *buttons;

    void accept() override; // computes; stays open when that fails

private:
    const Calculator &m_calculator;
    QChar m_separator;
    std::optional<Calculation> m_result;
};
