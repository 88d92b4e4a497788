// The page of a firm's work, built from its definition: its name and measure, a field per
// dimension and per opening's length and height, and a result row for the quantity of work and
// for each resource.
//
//   firmWorkField1 …  the fields in the definition's order, click-to-empty
//   firmWorkResult0  the quantity of work; firmWorkResult1 … the resources
//   firmWorkClear, firmWorkCalculate
#pragma once

#include "calc/firm_work.h"
#include "pages/page_kit.h"

class FirmWorkPage : public CalculatorPage {
    Q_OBJECT
public:
    FirmWorkPage(const FirmWork &work, CalculationLog &log, QWidget *parent = nullptr);

    // The definition the page computes with.
    const FirmWork &work() const { return *calculator().firmWork; }

    void calculateClick();
    void clearClick();

    QPushButton *clearButton = nullptr;
    QPushButton *calculateButtonOfPage = nullptr;
};
