// The norm set as a table of texts, the one layout its CSV and workbook share: a row per figure
// under a row naming the columns. Read back, every row that cannot be taken is named with its
// line and reason, and a figure the table does not give keeps the built-in one.
#pragma once

#include "calc/norms.h"

#include <QList>
#include <QStringList>

// The columns, in order: calculator id, choice (its number from 0; empty: every choice),
// material key, figure, measure, source, status, reason; and the built-in figure, written for
// the reader's eyes and not read back.
QStringList normTableColumns();
// The header row and a row per record of the set.
QList<QStringList> normTableRows(const NormSet &set);

// What a table gave: the firm's set (the built-in figures where the table gives none) and the
// rows it refused, «строка 4: норма «-1» отрицательная».
struct NormImport {
    NormSet set;
    QStringList refused; // the first kMaxNormRefusalsTold
    qsizetype refusedCount = 0; // all of them
    int taken = 0; // rows taken
    std::vector<NormRecord> given; // the records of the rows taken, in the table's order
};
inline constexpr qsizetype kMaxNormRefusalsTold = 1000;
// The most significant digits of a figure: the digits the number rules keep and show.
inline constexpr int kMaxNormDigits = 18;

// Reads rows of cell texts, the first naming the columns; a row's number in a refusal is its
// place in `rows`, counted from 1. A first row that does not name the columns refuses the table.
NormImport normSetFromRows(const QList<QStringList> &rows);

// Checks a figure as the user typed it: empty when it can be taken, else why not («норма не
// число», ...). `normalized` gets the figure as the set keeps it (a decimal comma).
QString checkNormFigure(const QString &text, QString *normalized);
