// The statement laid out as the tables every export writes: a title, the positions with one
// column per material, and the totals by material. A cell holds its text and, where it is a
// quantity, the stored double.
#pragma once

#include "job/statement.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct SheetCell {
    QString text;
    std::optional<double> number; // set for quantities (and the count)
    std::optional<qint64> kopecks {}; // set for money; its number is the roubles
};
using SheetRow = std::vector<SheetCell>;

struct StatementSheet {
    QString title; // "Ведомость материалов"
    QString subtitle; // program name and date
    QStringList positionHeader;
    std::vector<SheetRow> positions;
    QString totalsTitle;
    QStringList totalsHeader;
    std::vector<SheetRow> totals;
    // With the order columns on: the cost of the job as rows of the totals' width (the title
    // first, the sum last: «Сумма», «НДС 22 %», «Всего с НДС»), and the notes under them.
    std::vector<SheetRow> costs;
    QStringList costNotes;
    // Index of the first material column in positionHeader.
    int firstMaterialColumn = 0;
    // «Обоснование»: each figure the quantities rest on, one row per work, choice, material and
    // norm set, with its measure, source and status and the positions that rest on it.
    QString basisTitle;
    QStringList basisHeader;
    std::vector<SheetRow> basis;
    // Some position rests on figures other than the built-in ones (the firm's).
    bool ownFigures = false;

    // A job in sections (all empty without them). Each position's section of the job and the
    // section of that (empty for a position of no section), named in columns of their own.
    QStringList sectionHeader; // «Раздел», «Подраздел»
    std::vector<std::pair<QString, QString>> positionSections;
    // The rows between the positions: a section's heading before its positions, its subtotal
    // after them (and after its own sections'), in the order they come.
    struct SectionRow {
        enum Kind { Heading, Subtotal } kind;
        int level; // 1: a section of the job, 2: a section's section
        QString section, subsection; // as in the positions' section columns
        QString title; // the name; «Итого по разделу «…»» for a subtotal
        int before; // the position row it comes before (the count of rows: after the last)
        int first, last; // a subtotal's position rows, [first, last)
        SheetRow materials; // a subtotal's quantities, one cell per material column
    };
    std::vector<SectionRow> sectionRows;
    // The subtotals again as a table of their own, a row per section: its names and a column
    // per material (for a file without rows between the positions).
    QString sectionTotalsTitle;
    QStringList sectionTotalsHeader;
    std::vector<SheetRow> sectionTotals;
};

// The names of the columns, one for each in the window and in every file: the positions'
// fixed columns (№, work, name, inputs, count, the work's quantity and its unit) and the totals'
// columns (material, unit, total).
const QStringList &positionColumnNames();
const QStringList &totalsColumnNames();
// The totals' columns that follow the total in the window when the job shows what to order:
// reserve, the quantity to order («24 поддона = 11 520 шт.»), unit price and cost.
const QStringList &orderColumnNames();
// The same in the files, where the quantity to order is a number and its packs a text of their
// own: reserve, to order, packs, unit price and cost.
const QStringList &sheetOrderColumnNames();

// `date` is the short date text of the day; `separator` writes the decimal texts.
StatementSheet statementSheet(const Statement &statement, const QString &date, QChar separator);

// The positions' numbers, from 1, in short: «1, 3–5, 9».
QString positionNumbers(const std::vector<int> &rows);

// The program's name as its files name it.
QString programName();

// CSV for spreadsheet programs under Russian settings: UTF-8 with a byte-order mark, ";"
// between fields, decimal comma, CR LF line ends, quotes where a field needs them. A job resting
// on the firm's figures has its «Обоснование» after the totals.
QByteArray statementCsv(const Statement &statement, const QString &date);
