// A calculator as a value: its stable identifier, its work, its fields in the order they are
// read, its list of choices, and one function from a request (the texts as typed, the choice, the
// decimal separator) to the calculation record. A page, the statement and a saved job all compute
// through it, so they can never disagree.
#pragma once

#include "calc/calculation.h"
#include "calc/norms.h"

#include <QStringView>

#include <span>

struct CalculatorField {
    const char16_t *caption; // as the page captions the field
    const char16_t *initial; // the page's first text
    bool setByChoice = false; // read-only: the choice writes it (the masonry thickness)
};

struct CalculatorChoice {
    const char16_t *item; // as the page's list shows it
    // The text the choice writes into the field set by choice, with a comma (written with the
    // separator of the request); nullptr when the calculator has no such field.
    const char16_t *fieldText = nullptr;
};

struct FirmWork;

struct Calculator {
    const char *id; // stored in files; never changes once released
    const char16_t *work; // the work a record names (masonry: when no thickness is chosen)
    std::span<const CalculatorField> fields;
    const char16_t *choiceTitle; // the caption of the list of choices
    std::span<const CalculatorChoice> choices;
    // Reads the texts in field order and checks them and the choice, in the order the page
    // does; throws the page's errors (EConvertError, AppError, EOverflow). Its figures come from
    // the norm set given.
    Calculation (*compute)(const CalculationRequest &request, const NormSet &norms);
    // A work the firm defined itself, whose figures are its own: computed from this definition
    // (`compute` is not called). nullptr for the program's own calculators.
    const FirmWork *firmWork = nullptr;

    // The record of the request: `compute` after a check that the request fits this calculator
    // (one text per field, a choice of the list or none), with the calculator and the request
    // kept in it. The figures are the set's: the built-in one unless another is given.
    Calculation operator()(
        const CalculationRequest &request, const NormSet &norms = NormSet::builtIn()) const;
    // The request of the page's first texts, with the given choice.
    CalculationRequest initialRequest(int choice = -1) const;
    // The field set by choice, or -1.
    int choiceField() const;
    // The text the choice writes into the field set by choice, with the separator; empty when
    // the choice writes none.
    QString choiceFieldText(int choice, QChar separator) const;
};

// Every calculator, in the order of the section tree.
std::span<const Calculator *const> calculators();
// The calculator of the identifier, or nullptr.
const Calculator *findCalculator(QStringView id);
