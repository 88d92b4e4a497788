// A quantity of one material as the statement, its totals and the order show it.
#pragma once

#include <QString>

// A quantity of one material: the stored double and its text in fixed notation, with the
// significant digits its calculation's results show (every digit of the integer part kept).
struct MaterialQuantity {
    int material = -1; // index into materials()
    double value = 0;
    QString text;
};
