// The firm's works' table of texts and its reader.
#include "calc/firm_work_table.h"

#include "calc/norm_table.h"

#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
// The positions of the cells in a row, in the order firmWorkTableColumns names them; ColumnCount
// is how many there are, and each dimension's unit sits right after its caption, which the reader
// relies on when it steps by two from Dimension1 and Unit1.
enum Column {
    Id,
    Name,
    Branch,
    WorkUnit,
    Measure,
    Dimension1,
    Unit1,
    Dimension2,
    Unit2,
    Dimension3,
    Unit3,
    Openings,
    MaterialKey,
    NewMaterial,
    Unit,
    Figure,
    Source,
    Status,
    Reserve,
    PackUnits,
    Digits,
    ColumnCount
};
// The first twelve cells, Id through Openings, belong to the work and must read the same on every
// one of its rows.
constexpr int kWorkColumns = MaterialKey; // the work's own fields come first

// Always gives twelve cells, so every row keeps the full width: a work with one dimension gets
// empty caption and unit cells for the second and third.
QStringList workCells(const FirmWork &w)
{
    QStringList cells { w.id, w.name, w.branch, w.workUnit, w.measure };
    for (int d = 0; d < kMaxFirmWorkDimensions; ++d) {
        const bool given = d < int(w.dimensions.size());
        cells << (given ? w.dimensions[std::size_t(d)].caption : QString())
              << (given ? w.dimensions[std::size_t(d)].unit : QString());
    }
    // Openings are written even when there are none, as «0».
    cells << QString::number(w.openings);
    return cells;
}

// A whole number of a cell, or `fallback` for an empty one; nullopt for another text.
std::optional<int> wholeNumber(const QString &text, int fallback)
{
    // Surrounding spaces are ignored, so « 12 » reads 12; «1,5» or a number too large for int
    // gives nullopt.
    if (text.trimmed().isEmpty())
        return fallback;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}
} // namespace

QStringList firmWorkTableColumns()
{
    return { u"Код работы"_s, u"Работа"_s, u"Ветвь дерева"_s, u"Единица работ"_s, u"Измеритель"_s,
        u"Размер 1"_s, u"Единица размера 1"_s, u"Размер 2"_s, u"Единица размера 2"_s, u"Размер 3"_s,
        u"Единица размера 3"_s, u"Проемов"_s, u"Материал"_s, u"Новый материал"_s, u"Единица"_s,
        u"Норма на измеритель"_s, u"Источник"_s, u"Статус"_s, u"Запас, %"_s, u"Упаковка"_s,
        u"Значащих цифр"_s };
}

QList<QStringList> firmWorkTableRows(const std::vector<FirmWork> &works)
{
    // The header row comes first, as firmWorksFromRows requires.
    QList<QStringList> rows { firmWorkTableColumns() };
    for (const FirmWork &w : works) {
        const QStringList work = workCells(w);
        // A work without resources gives no row at all, so it is not written.
        for (const FirmResource &r : w.resources)
            rows << work
                    + QStringList { r.material, r.newMaterial, r.unit, r.figure, r.source,
                          normStatusText(r.status), r.reserve,
                          r.packUnits == 0 ? QString() : QString::number(r.packUnits),
                          QString::number(r.digits) };
    }
    return rows;
}

FirmWorkImport firmWorksFromRows(
    const QList<QStringList> &rows, const std::vector<FirmWork> &others)
{
    FirmWorkImport result;
    const QStringList columns = firmWorkTableColumns();
    // Only the first ColumnCount cells of the header are compared, exactly as typed; extra cells
    // after them are allowed.
    if (rows.isEmpty() || rows.first().mid(0, ColumnCount) != columns) {
        result.refused << u"строка 1: первая строка должна называть столбцы: %1"_s.arg(
            columns.join(u"; "));
        return result;
    }
    // The works in the order of their first rows, each with the lines of its resources.
    struct Read {
        FirmWork work;
        QStringList workCells;
        std::vector<qsizetype> lines;
        QStringList faults; // of single rows, with their lines
    };
    std::vector<Read> read;
    std::map<QString, std::size_t> byId;
    // Row 0 is the header; a row's line is its index plus one, so rows[3] is reported as «строка
    // 4».
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QStringList row = rows[i];
        // Skipping a blank row does not renumber the ones after it, since the line still comes
        // from the row's index.
        if (std::all_of(
                row.begin(), row.end(), [](const QString &c) { return c.trimmed().isEmpty(); }))
            continue; // an empty line between rows
        // Short rows are padded so that indexing by Column stays in range.
        while (row.size() < ColumnCount)
            row << QString();
        const qsizetype line = i + 1;
        const QString id = row[Id].trimmed();
        // Rows are grouped by trimmed id wherever they fall, so a work's rows need not be
        // adjacent; works keep the order of their first rows.
        auto [at, isNew] = byId.emplace(id, read.size());
        if (isNew) {
            Read r;
            // The work's cells are kept as typed, not trimmed, so a later row whose cells differ
            // only in spaces counts as not matching.
            r.workCells = row.mid(0, kWorkColumns);
            FirmWork &w = r.work;
            w.id = id;
            w.name = row[Name].trimmed();
            w.branch = row[Branch].trimmed();
            w.workUnit = row[WorkUnit].trimmed();
            w.measure = row[Measure].trimmed();
            for (int d = 0; d < kMaxFirmWorkDimensions; ++d) {
                const QString caption = row[Dimension1 + 2 * d].trimmed();
                const QString unit = row[Unit1 + 2 * d].trimmed();
                // A dimension is kept when its caption or unit is filled; an empty pair is
                // dropped, so a filled «Размер 2» under an empty «Размер 1» becomes the first
                // dimension.
                if (!caption.isEmpty() || !unit.isEmpty())
                    w.dimensions.push_back({ caption, unit });
            }
            // A bad count is recorded as a fault and read as 0, so the rest of the work is still
            // read and all its faults are reported together.
            const std::optional<int> openings = wholeNumber(row[Openings], 0);
            if (!openings)
                r.faults << u"строка %1: работа «%2»: число проемов «%3» не целое"_s.arg(line).arg(
                    id, row[Openings].trimmed());
            w.openings = openings.value_or(0);
            read.push_back(std::move(r));
        }
        Read &work = read[at->second];
        // The message names the line of the work's first row; the mismatched row's resource is not
        // read.
        if (!isNew && row.mid(0, kWorkColumns) != work.workCells) {
            work.faults << u"строка %1: работа «%2»: поля работы не совпадают со строкой %3"_s
                               .arg(line)
                               .arg(id)
                               .arg(work.lines.empty() ? line : work.lines.front());
            continue;
        }
        FirmResource r;
        r.material = row[MaterialKey].trimmed();
        r.newMaterial = row[NewMaterial].trimmed();
        r.unit = row[Unit].trimmed();
        QString figure;
        // When the check returns an empty text its normalised figure is stored; otherwise the cell
        // is kept as typed, so the refusal checks later name that figure.
        r.figure = checkNormFigure(row[Figure], &figure).isEmpty() ? figure : row[Figure].trimmed();
        r.source = row[Source].trimmed().isEmpty() ? QString::fromUtf16(kNoSource)
                                                   : row[Source].trimmed();
        if (!normStatusOf(row[Status].trimmed(), &r.status))
            work.faults << u"строка %1: работа «%2»: неизвестный статус «%3»"_s.arg(line).arg(
                id, row[Status].trimmed());
        QString reserve;
        // An empty reserve stays empty (none); one the check turns down is kept as typed; one it
        // takes is stored in the form it writes out.
        r.reserve
            = row[Reserve].trimmed().isEmpty() || !checkNormFigure(row[Reserve], &reserve).isEmpty()
            ? row[Reserve].trimmed()
            : reserve;
        // The fallbacks 0 and 4 match FirmResource's defaults and the writer's empty pack cell;
        // either number failing gives one message.
        const std::optional<int> pack = wholeNumber(row[PackUnits], 0);
        const std::optional<int> digits = wholeNumber(row[Digits], 4);
        if (!pack || !digits)
            work.faults << u"строка %1: работа «%2»: упаковка и значащие цифры — целые числа"_s
                               .arg(line)
                               .arg(id);
        r.packUnits = pack.value_or(0);
        r.digits = digits.value_or(4);
        work.work.resources.push_back(std::move(r));
        work.lines.push_back(line);
    }
    // Each work taken is added to `taken`, so a later work in the table cannot reuse its id; a
    // refused work is not added.
    std::vector<FirmWork> taken = others;
    for (Read &r : read) {
        const qsizetype first = r.lines.empty() ? 0 : r.lines.front();
        QStringList faults = r.faults;
        for (const QString &why : firmWorkRefusals(r.work, taken)) {
            // «Материал 2 …» is the row of the second resource.
            qsizetype line = first;
            // «Материал 2: …» gives 2 after the nine characters of «Материал »; since resources
            // and lines are pushed together, resource n is on lines[n - 1]. A number out of range,
            // or no number, falls back to the work's first line.
            if (why.startsWith(u"Материал "_s)) {
                const int n = why.mid(9).section(u' ', 0, 0).section(u':', 0, 0).toInt();
                if (n >= 1 && n <= int(r.lines.size()))
                    line = r.lines[std::size_t(n - 1)];
            }
            faults << u"строка %1: работа «%2»: %3"_s.arg(line).arg(r.work.id, why);
        }
        // Any fault, of a single row or of the whole work, refuses the whole work with all its
        // messages.
        if (!faults.isEmpty()) {
            result.refused << faults;
            continue;
        }
        // Counts only the resource rows of the works taken.
        result.rows += int(r.lines.size());
        taken.push_back(r.work);
        result.works.push_back(std::move(r.work));
    }
    return result;
}
