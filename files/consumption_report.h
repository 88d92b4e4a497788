// The report of material consumption against norms, in the layout of the monthly report of the
// main materials against production norms (form М-29): for each position its work, the unit and
// volume of work done, and for each of its materials the norm per unit of work and the
// consumption by norm for that volume; then by material the total by norm, the actual
// consumption the user reported and the saving (−) or overspending (+).
#pragma once

#include "files/statement_sheet.h"

struct ConsumptionReport {
    QString title;
    QString subtitle; // program name and date
    QStringList positionHeader;
    std::vector<SheetRow> positions; // a row per position and material
    QString totalsTitle;
    QStringList totalsHeader;
    std::vector<SheetRow> totals;
    std::vector<int> totalMaterials; // the material of each totals row, into materials()
};

// The columns of the two tables.
const QStringList &reportPositionColumns();
const QStringList &reportTotalsColumns();
// The column of the totals the user types the actual consumption in.
inline constexpr int kActualColumn = 3;

ConsumptionReport consumptionReport(
    const Statement &statement, const QString &date, QChar separator);

// The saving (−) or overspending (+): the actual consumption less the total by norm, taken in
// extended precision from the typed decimal and the stored total, and stored once.
double consumptionDifference(const QString &actual, double byNorm);
// The difference as shown: with the decimals of the figures it is taken from, «+» before an
// overspending; a difference that rounds to nothing is «0».
QString differenceText(double difference, int decimals, QChar separator);
