// The firm's works as a table of texts, the layout their CSV and workbook share: a row per
// resource under a row naming the columns, the work's own fields repeated on each of its rows.
// Read back, every work that cannot be taken is named with the line of the row at fault and
// the reason; the works that can are taken.
#pragma once

#include "calc/firm_work.h"

#include <QList>
#include <QStringList>

#include <vector>

// The columns, in order: the work's id, name, branch, unit of work, measure, up to three
// dimensions (caption and unit of each), the number of openings; then the resource's material
// key (empty for a material of the firm's own), the firm's own material's name, its unit, the
// figure per measure, source, status, reserve in per cent, pack (empty: as computed; 1: whole
// pieces; N: whole packs of N) and significant digits shown.
QStringList firmWorkTableColumns();
// The header row and a row per resource of every work.
QList<QStringList> firmWorkTableRows(const std::vector<FirmWork> &works);

struct FirmWorkImport {
    std::vector<FirmWork> works; // taken, in the table's order
    QStringList refused; // «строка 4: работа «plaster-20»: …»
    int rows = 0; // the rows of the works taken
};

// Reads rows of cell texts, the first naming the columns; a row's number is its place in
// `rows`, counted from 1. `others` are works a taken one may not share its id with.
FirmWorkImport firmWorksFromRows(
    const QList<QStringList> &rows, const std::vector<FirmWork> &others = {});
