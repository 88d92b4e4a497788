// The statement's export tables and its CSV text.
#include "files/statement_sheet.h"

#include "files/csv.h"

#include "calc/calculator.h"
#include "calc/materials.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

QString programName()
{
    return u"Кладомер 2"_s;
}

const QStringList &positionColumnNames()
{
    // The seven fixed columns of a position row; statementSheet takes their count as
    // firstMaterialColumn, so a column added here moves every material column right, and the row
    // built in statementSheet must gain a matching cell.
    static const QStringList names { u"№"_s, u"Работа"_s, u"Наименование"_s, u"Исходные данные"_s,
        u"Количество"_s, u"Объем работ"_s, u"Ед. изм."_s };
    return names;
}

const QStringList &totalsColumnNames()
{
    static const QStringList names { u"Материал"_s, u"Ед. изм."_s, u"Итого"_s };
    return names;
}

const QStringList &orderColumnNames()
{
    static const QStringList names { u"Запас, %"_s, u"К заказу"_s, u"Цена, руб."_s,
        u"Стоимость, руб."_s };
    return names;
}

const QStringList &sheetOrderColumnNames()
{
    // These are the five cells appendOrderCells pushes, in the same order; the files use them
    // instead of orderColumnNames, so a change to one must be followed in the other.
    static const QStringList names { u"Запас, %"_s, u"К заказу"_s, u"Упаковки"_s, u"Цена, руб."_s,
        u"Стоимость, руб."_s };
    return names;
}

namespace {
SheetCell textCell(const QString &text)
{
    // A cell with no number, which statementCsv writes through csvTextField.
    return { text, std::nullopt };
}

SheetCell quantityCell(const MaterialQuantity &q)
{
    // An empty text gives a wholly empty cell with no number, so a material that a position does
    // not use stays blank rather than showing zero.
    if (q.text.isEmpty())
        return {};
    return { q.text, q.value };
}

SheetCell moneyCell(qint64 kopecks)
{
    // The number is roubles as a double: 1113750 kopecks give the text «11 137,50» and the number
    // 11137.5. The exact kopecks go along so that statementCsv can write the sum without a
    // double's rounding.
    return { formatKopecks(kopecks), static_cast<double>(kopecks) / 100, kopecks };
}

// The order columns of a totals row.
void appendOrderCells(SheetRow &row, const MaterialOrder &o, QChar separator)
{
    // The reserve is in basis points and becomes a percentage: 250 gives the text «2,5» and the
    // number 2.5.
    row.push_back({ percentText(o.reserveBasisPoints, separator), o.reserveBasisPoints / 100.0 });
    // A need whose reserve carried it past a finite double has no number to show, only the
    // overflow text.
    if (std::isfinite(o.line.toOrder))
        row.push_back({ shortestText(o.line.toOrder, separator, false), o.line.toOrder });
    else
        row.push_back(textCell(u"переполнение"_s));
    row.push_back(textCell(packsText(o)));
    // Without a price entry, both the price cell and the cost cell say «нет цены». The cost cell
    // also tells a missing price apart from a cost too large to count, since orderLine then sets
    // overflow and leaves costKopecks empty.
    row.push_back(o.price ? moneyCell(o.price->priceKopecks) : textCell(u"нет цены"_s));
    row.push_back(o.line.costKopecks ? moneyCell(*o.line.costKopecks)
            : o.line.overflow        ? textCell(u"переполнение"_s)
                                     : textCell(u"нет цены"_s));
}

// The cost of the job under the totals: a title and a sum in the cost column.
void appendCosts(StatementSheet &sheet, const std::vector<MaterialOrder> &orders,
    int vatBasisPoints, QChar separator)
{
    // anyPrice decides whether the sums are shown at all: with no priced line, a zero sum would
    // read as a real price, so the rows say «нет цены» instead.
    const OrderCost cost = jobCost(orders, vatBasisPoints);
    const bool anyPrice = std::any_of(orders.begin(), orders.end(),
        [](const MaterialOrder &o) { return o.line.costKopecks.has_value(); });
    const auto costRow = [&](const QString &title, qint64 kopecks) {
        // Each cost row has the width of the totals header (material, unit, total and the five
        // order columns), and only its two ends are filled: the title under «Материал» and the sum
        // under the cost column.
        SheetRow row(static_cast<std::size_t>(sheet.totalsHeader.size()));
        row.front() = textCell(title);
        // One overflowing line makes all three rows say overflow, because the sum would leave that
        // line out.
        row.back() = cost.overflow ? textCell(u"переполнение"_s)
            : anyPrice             ? moneyCell(kopecks)
                                   : textCell(u"нет цены"_s);
        sheet.costs.push_back(std::move(row));
    };
    costRow(u"Сумма"_s, cost.sumKopecks);
    costRow(u"НДС %1 %"_s.arg(percentText(vatBasisPoints, separator)), cost.vatKopecks);
    costRow(u"Всего с НДС"_s, cost.totalKopecks);
    // Lines without a price are left out of the sum, and this note counts them.
    if (cost.linesWithoutPrice > 0)
        sheet.costNotes << u"Материалов без цены: %1 — в сумму не вошли."_s.arg(
            cost.linesWithoutPrice);
    sheet.costNotes << costDisclaimer();
}
} // namespace

QString positionNumbers(const std::vector<int> &rows)
{
    QStringList parts;
    // Runs are found only between neighbours that rise by one; an empty vector gives an empty
    // text.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        // rows {0, 2, 3, 4, 8} give «1, 3–5, 9». A run of exactly two is written as two numbers,
        // so {5, 6} gives «6, 7», not a range.
        parts << (j == i     ? QString::number(rows[i] + 1)
                : j == i + 1 ? QString::number(rows[i] + 1) + u", "_s + QString::number(rows[j] + 1)
                             : QString::number(rows[i] + 1) + u'–' + QString::number(rows[j] + 1));
        i = j + 1;
    }
    return parts.join(u", "_s);
}

namespace {
// The figures the positions rest on: a row per figure of each set, work and choice, in the order
// of the positions that first use them.
void appendBasis(StatementSheet &sheet, const Statement &statement, QChar separator)
{
    sheet.basisTitle = u"Обоснование"_s;
    sheet.basisHeader = { u"Работа"_s, u"Материал"_s, u"Норма"_s, u"Ед. изм."_s,
        u"На единицу работ"_s, u"Источник"_s, u"Статус"_s, u"Обоснование изменения"_s,
        u"Набор норм"_s, u"Позиции"_s };
    struct Group {
        const Calculation *first;
        std::vector<int> rows;
    };
    std::vector<Group> groups;
    // Positions share a group when they have the same norm set identity, calculator and choice, so
    // a figure used by many positions appears once, listing all their numbers.
    std::map<std::tuple<const void *, const Calculator *, int>, std::size_t> found;
    for (int i = 0; i < statement.size(); ++i) {
        const Calculation &c = statement.at(i).calculation;
        // This flag decides whether statementCsv writes the basis table at all. A set that shares
        // records with the built-in one, or has no records, leaves it unset.
        if (!c.norms.sharesRecordsWith(NormSet::builtIn()) && !c.norms.records().empty())
            sheet.ownFigures = true;
        const auto key = std::tuple(c.norms.identity(), c.calculator, c.request.choice);
        auto it = found.find(key);
        if (it == found.end()) {
            it = found.emplace(key, groups.size()).first;
            groups.push_back({ &c, {} });
        }
        // Groups keep the order of first use, and each group's rows rise with i, which lets
        // positionNumbers merge them into runs.
        groups[it->second].rows.push_back(i);
    }
    for (const Group &g : groups) {
        const Calculation &c = *g.first;
        const QString numbers = positionNumbers(g.rows);
        QString work = c.work;
        std::vector<const NormRecord *> taken;
        for (const CalculationResult &r : c.results) {
            // Several results can rest on the same norm record, so taken keeps each record to one
            // row per group; results with no record are skipped.
            const NormRecord *norm = c.norms.record(c, r);
            if (!norm || std::find(taken.begin(), taken.end(), norm) != taken.end())
                continue;
            taken.push_back(norm);
            // The stored figure uses a comma. The shown text takes the separator, while the number
            // is read from the stored text with the comma.
            QString figure = norm->figure;
            figure.replace(u',', separator);
            SheetCell figureCell { figure, double(ReadNumber(norm->figure, u',')) };
            sheet.basis.push_back({ textCell(work), textCell(normName(norm->key)), figureCell,
                textCell(normUnit(norm->key)), textCell(norm->measure), textCell(norm->source),
                textCell(normStatusText(norm->status)), textCell(norm->reason),
                textCell(c.norms.kindText()), textCell(numbers) });
        }
    }
}
} // namespace

namespace {
// The sections of a job: each position's section columns, the headings and subtotals between
// the positions, and the table of subtotals.
void appendSections(StatementSheet &sheet, const Statement &statement, QChar separator)
{
    sheet.sectionHeader = { u"Раздел"_s, u"Подраздел"_s };
    // A top section (parent 0) fills only the first column; a subsection fills both, with its
    // parent's name first. An id that section() does not find gives two empty names.
    const auto names = [&](int id) -> std::pair<QString, QString> {
        const JobSection *s = statement.section(id);
        if (!s)
            return {};
        if (s->parent == 0)
            return { s->name, QString() };
        return { statement.section(s->parent)->name, s->name };
    };
    for (int i = 0; i < statement.size(); ++i)
        sheet.positionSections.push_back(names(statement.at(i).section));

    const Statement::Subtotals subtotals = statement.subtotals();
    const std::vector<int> used = statement.usedMaterials();
    // One cell per used material, in the same order as the positions' material columns, so
    // subtotal cells line up under them.
    const auto quantities = [&](int scope) {
        SheetRow row;
        for (int m : used)
            row.push_back(quantityCell(subtotals.quantity(scope, m, separator)));
        return row;
    };
    using Row = StatementSheet::SectionRow;
    const auto subtotal = [&](const JobSection &s, std::pair<int, int> range) {
        const auto [section, subsection] = names(s.id);
        // The level depends on whether the section has a parent. before is the end of the range,
        // so the subtotal is placed after the range's last position; first and last hold the
        // half-open range.
        sheet.sectionRows.push_back({ Row::Subtotal, s.parent ? 2 : 1, section, subsection,
            u"Итого по разделу «%1»"_s.arg(s.name), range.second, range.first, range.second,
            quantities(s.id) });
    };
    const std::vector<JobSection> &sections = statement.sections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const JobSection &s = sections[i];
        const auto [section, subsection] = names(s.id);
        // A heading is placed before its section's first own position, and its first, last and
        // materials stay empty.
        sheet.sectionRows.push_back({ Row::Heading, s.parent ? 2 : 1, section, subsection, s.name,
            statement.ownPositions(s.id).first, 0, 0, {} });
        // A subsection is added up right after its heading, over its own positions. A top section
        // waits until all its subsections are passed and then covers every position in its scope,
        // so its subtotal comes after theirs.
        if (s.parent != 0)
            subtotal(s, statement.ownPositions(s.id));
        // A section of the job is added up after its last own section.
        const bool lastOfTop = i + 1 == sections.size() || sections[i + 1].parent == 0;
        if (lastOfTop) {
            // For a subsection, the section to add up is its parent; a top section with no
            // subsections is its own top and gets its subtotal at once.
            const JobSection &top = s.parent ? *statement.section(s.parent) : s;
            subtotal(top, statement.scopePositions(top.id));
        }
    }

    sheet.sectionTotalsTitle = u"Итого по разделам"_s;
    sheet.sectionTotalsHeader = sheet.sectionHeader;
    const auto all = materials();
    for (int m : used)
        sheet.sectionTotalsHeader << QString::fromUtf16(all[m].name) + u", "_s
                + QString::fromUtf16(all[m].unit);
    const auto totalsRow = [&](const QString &section, const QString &subsection, int scope) {
        SheetRow row { textCell(section), textCell(subsection) };
        const SheetRow q = quantities(scope);
        row.insert(row.end(), q.begin(), q.end());
        sheet.sectionTotals.push_back(std::move(row));
    };
    // The row for positions outside any section is added only when the end of ownPositions(0) lies
    // past row 0.
    if (statement.ownPositions(0).second > 0)
        totalsRow(u"(вне разделов)"_s, QString(), 0);
    for (const JobSection &s : sections) {
        const auto [section, subsection] = names(s.id);
        totalsRow(section, subsection, s.id);
    }
}
} // namespace

StatementSheet statementSheet(const Statement &statement, const QString &date, QChar separator)
{
    StatementSheet sheet;
    sheet.title = u"Ведомость материалов"_s;
    sheet.subtitle = programName() + u", "_s + date;
    sheet.positionHeader = positionColumnNames();
    // This is read before the material names are appended, so it is the count of fixed columns.
    sheet.firstMaterialColumn = static_cast<int>(sheet.positionHeader.size());
    const std::vector<int> used = statement.usedMaterials();
    const auto all = materials();
    for (int m : used)
        sheet.positionHeader << QString::fromUtf16(all[m].name) + u", "_s
                + QString::fromUtf16(all[m].unit);

    for (int i = 0; i < statement.size(); ++i) {
        const StatementPosition &p = statement.at(i);
        const CalculationResult *work = p.calculation.workQuantity();
        // The number and count carry numbers so that a spreadsheet can sum them. The cells must
        // follow positionColumnNames one for one.
        SheetRow row { { QString::number(i + 1), double(i + 1) }, textCell(p.calculation.work),
            textCell(p.name), textCell(p.calculation.summary),
            { QString::number(p.count), double(p.count) },
            quantityCell(statement.workQuantity(i, separator)),
            textCell(work ? work->unit : QString()) };
        for (int m : used)
            row.push_back(quantityCell(statement.quantity(i, m, separator)));
        sheet.positions.push_back(std::move(row));
    }

    sheet.totalsTitle = u"Итого по материалам"_s;
    sheet.totalsHeader = totalsColumnNames();
    const JobOrder &order = statement.order();
    // With the order off, the totals stay three cells wide and no cost rows are made; the headers
    // and the cells grow together under order.shown.
    if (order.shown)
        sheet.totalsHeader << sheetOrderColumnNames();
    const std::vector<MaterialQuantity> totals = statement.totals(separator);
    // materialOrders pushes one order per total, in the same order, so orders[i] belongs to
    // totals[i].
    const std::vector<MaterialOrder> orders = materialOrders(totals, order);
    for (std::size_t i = 0; i < totals.size(); ++i) {
        const MaterialQuantity &t = totals[i];
        SheetRow row { textCell(QString::fromUtf16(all[t.material].name)),
            textCell(QString::fromUtf16(all[t.material].unit)), quantityCell(t) };
        if (order.shown)
            appendOrderCells(row, orders[i], separator);
        sheet.totals.push_back(std::move(row));
    }
    if (order.shown)
        appendCosts(sheet, orders, order.vatBasisPoints, separator);
    appendBasis(sheet, statement, separator);
    // Without sections, the section fields stay empty; statementCsv relies on this to write no
    // section columns and no section table.
    if (statement.hasSections())
        appendSections(sheet, statement, separator);
    return sheet;
}

namespace {
// The text in quotes, its own quotes doubled.
} // namespace

QByteArray statementCsv(const Statement &statement, const QString &date)
{
    // Spreadsheets under Russian settings read "12,5" as a number; the file always uses the
    // comma, whatever the program's own settings.
    const StatementSheet sheet = statementSheet(statement, date, u',');
    QList<QStringList> rows;
    // A money cell is written from its exact kopecks without thousand blanks (1113750 gives
    // «11137,50»). Other numbered cells go through csvField, and text cells through csvTextField.
    const auto cells = [](const SheetRow &row) {
        QStringList fields;
        for (const SheetCell &c : row)
            fields << (c.kopecks ? plainKopecks(*c.kopecks, u',')
                    : c.number   ? csvField(c.text)
                                 : csvTextField(c.text));
        return fields;
    };
    const auto header = [](const QStringList &names) {
        QStringList fields;
        for (const QString &name : names)
            fields << csvTextField(name);
        return fields;
    };
    const auto text = [](const QString &line) { return QStringList { csvTextField(line) }; };
    // An empty QStringList becomes a blank line between the blocks of the file.
    rows << text(sheet.title) << text(sheet.subtitle) << QStringList();
    // A job in sections names each position's section in the first columns, so that a pivot
    // table groups them; the subtotals follow the totals as a table of their own.
    rows << header(sheet.sectionHeader + sheet.positionHeader);
    for (std::size_t i = 0; i < sheet.positions.size(); ++i) {
        QStringList fields;
        if (!sheet.positionSections.empty())
            fields << csvTextField(sheet.positionSections[i].first)
                   << csvTextField(sheet.positionSections[i].second);
        rows << fields + cells(sheet.positions[i]);
    }
    rows << QStringList() << text(sheet.totalsTitle) << header(sheet.totalsHeader);
    for (const SheetRow &row : sheet.totals)
        rows << cells(row);
    if (!sheet.costs.empty())
        rows << QStringList();
    for (const SheetRow &row : sheet.costs)
        rows << cells(row);
    for (const QString &note : sheet.costNotes)
        rows << text(note);
    if (!sheet.sectionTotals.empty()) {
        rows << QStringList() << text(sheet.sectionTotalsTitle)
             << header(sheet.sectionTotalsHeader);
        for (const SheetRow &row : sheet.sectionTotals)
            rows << cells(row);
    }
    // The basis rows are always built, but they are written only when some position rests on
    // figures other than the built-in ones.
    if (sheet.ownFigures) {
        rows << QStringList() << text(sheet.basisTitle) << header(sheet.basisHeader);
        for (const SheetRow &row : sheet.basis)
            rows << cells(row);
    }
    return csvDocument(rows);
}
