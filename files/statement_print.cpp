// Page layout of the printed statement: rows are measured first, split into pages, then drawn.
#include "files/statement_print.h"

#include "calc/materials.h"
#include "calc/number_rules.h"
#include "files/consumption_report.h"
#include "files/statement_sheet.h"
#include "job/statement.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Wrapped text is both measured and drawn with these flags, so the heights measured match the
// heights drawn.
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

// One table on paper: relative column widths, a header, and rows of cell texts.
struct PaperTable {
    // The shares in each table below add up to 1; the last column is given whatever width remains
    // (see cells).
    std::vector<double> widths; // shares of the page width
    std::vector<bool> numbers; // columns of numbers, aligned right
    QStringList header;
    std::vector<QStringList> rows;
    // Kept shorter than `rows`, or empty, where the last rows are not bold; strong() reads a
    // missing entry as not bold.
    std::vector<char> strong; // rows set in bold (a section's heading and subtotal); may be empty
};

// The positions' table: the materials of a position are listed in one column, one per line,
// so that any number of materials fits the page's width.
PaperTable positionsTable(const Statement &statement, const StatementSheet &sheet)
{
    PaperTable t;
    t.widths = { 0.04, 0.17, 0.14, 0.21, 0.08, 0.1, 0.26 };
    t.numbers = { true, false, false, false, true, true, false };
    // Seven columns: the first six of the positions' columns plus one that holds all of the
    // materials.
    t.header = positionColumnNames().mid(0, 6) << u"Материалы"_s;
    // Indexes into materials(), in the order of the sheet's material cells; cells[k] is paired
    // with used[k], so each cells array needs at least used.size() entries.
    const std::vector<int> used = statement.usedMaterials();
    const auto all = materials();
    // One line "name — quantity unit" for each material cell that is not empty, e.g. a cell "12,5"
    // of a material with unit "кг" gives "<name> — 12,5 кг"; the result is empty when no material
    // has a cell.
    const auto materialLines = [&](const SheetCell *cells) {
        QStringList lines;
        for (std::size_t k = 0; k < used.size(); ++k)
            if (!cells[k].text.isEmpty())
                lines << QString::fromUtf16(all[used[k]].name) + u" — "_s + cells[k].text + u' '
                        + QString::fromUtf16(all[used[k]].unit);
        return lines.join(u'\n');
    };
    // A job in sections: each section's name before its positions, its subtotal after them.
    std::size_t next = 0;
    // Emits every section row whose `before` equals the given position index; `next` only moves
    // forward, so this relies on sheet.sectionRows being ordered by `before`.
    const auto sectionRows = [&](std::size_t before) {
        for (; next < sheet.sectionRows.size() && sheet.sectionRows[next].before == int(before);
             ++next) {
            const StatementSheet::SectionRow &r = sheet.sectionRows[next];
            const bool heading = r.kind == StatementSheet::SectionRow::Heading;
            // Only a level-2 heading shows "section / title"; level-1 headings and subtotals show
            // the title alone, and only subtotals list materials.
            const QString title
                = heading && r.level == 2 ? r.section + u" / "_s + r.title : r.title;
            t.rows.push_back({ QString(), title, QString(), QString(), QString(), QString(),
                heading ? QString() : materialLines(r.materials.data()) });
            // `strong` grows only when a section row appears; the position rows before it are
            // filled with 0, and the new section row is marked bold.
            t.strong.resize(t.rows.size(), 0);
            t.strong.back() = 1;
        }
    };
    for (std::size_t i = 0; i < sheet.positions.size(); ++i) {
        sectionRows(i);
        const SheetRow &r = sheet.positions[i];
        // The quantity of work joins cells 5 and 6 with a space, e.g. "12,5" and "м²" give "12,5
        // м²"; an empty cell 5 leaves the column empty even if cell 6 has text.
        const QString work = r[5].text.isEmpty() ? QString() : r[5].text + u' ' + r[6].text;
        t.rows.push_back({ r[0].text, r[1].text, r[2].text, r[3].text, r[4].text, work,
            materialLines(r.data() + sheet.firstMaterialColumn) });
    }
    // Section rows placed after the last position, such as the final subtotal.
    sectionRows(sheet.positions.size());
    // Once any section row exists, `strong` is padded to every row; without sections it stays
    // empty, which means no bold rows.
    t.strong.resize(t.strong.empty() ? 0 : t.rows.size(), 0);
    return t;
}

// The totals by material, and with the order columns on the cost of the job under them.
PaperTable totalsTable(const StatementSheet &sheet)
{
    PaperTable t;
    // A header of more than three columns carries the order columns, so the eight-column layout is
    // used; otherwise three columns. The widths must match the length of each row.
    if (sheet.totalsHeader.size() > 3) {
        t.widths = { 0.25, 0.06, 0.1, 0.07, 0.1, 0.14, 0.12, 0.16 };
        t.numbers = { false, false, true, true, true, false, true, true };
    } else {
        t.widths = { 0.5, 0.15, 0.35 };
        t.numbers = { false, false, true };
    }
    t.header = sheet.totalsHeader;
    // Material totals and then cost rows go in one table under the same header.
    for (const auto *rows : { &sheet.totals, &sheet.costs }) {
        for (const SheetRow &r : *rows) {
            QStringList texts;
            for (const SheetCell &c : r)
                texts << c.text;
            t.rows.push_back(texts);
        }
    }
    return t;
}

// The figures the quantities rest on: work, material, figure with its unit and measure, source
// and status with the firm's reason, the set and the positions.
PaperTable basisTable(const StatementSheet &sheet)
{
    PaperTable t;
    t.widths = { 0.2, 0.15, 0.16, 0.25, 0.14, 0.1 };
    t.numbers = { false, false, false, false, false, false };
    // Six columns are shown; cells 3, 4, 7 and 8 are folded into the other columns' texts below.
    t.header = { sheet.basisHeader[0], sheet.basisHeader[1], sheet.basisHeader[2],
        sheet.basisHeader[5], sheet.basisHeader[6], sheet.basisHeader[9] };
    for (const SheetRow &r : sheet.basis) {
        QString status = r[6].text;
        if (!r[7].text.isEmpty())
            status += u": "_s + r[7].text;
        // E.g. figure "0,3", unit "кг", measure "м²" give "0,3 кг на м²", and the status reads
        // "status: reason (набор N)".
        t.rows.push_back(
            { r[0].text, r[1].text, r[2].text + u' ' + r[3].text + u" на "_s + r[4].text, r[5].text,
                status + u" (набор "_s + r[8].text + u')', r[9].text });
    }
    return t;
}

// Lays rows out top to bottom while tracking m_y, and starts pages itself; run goes twice over
// identical inputs, first dry to count the pages and then painting with that count, so both passes
// must take the same page breaks.
class StatementPainter {
public:
    StatementPainter(QPainter &painter, QPagedPaintDevice *device)
        : m_painter(painter)
        , m_device(device)
    {
        // In device units; every width and height below is measured against this area.
        m_area = painter.viewport(); // the page less its margins
        m_body = QFont(u"Arial"_s, 8);
        m_bold = m_body;
        m_bold.setBold(true);
        m_title = m_body;
        m_title.setPointSize(14);
        m_title.setBold(true);
        // The padding grows with resolution: at 300 dpi it is 300 / 50 = 6 device units, and never
        // less than 2.
        m_padding = std::max(2, device->logicalDpiX() / 50);
    }

    // Row heights are measured once, for both passes.
    void measure(const PaperTable &positions, const PaperTable &totals, const PaperTable &basis)
    {
        for (const PaperTable *t : { &positions, &totals, &basis }) {
            std::vector<int> &heights = t == &positions ? m_positionHeights
                : t == &totals                          ? m_totalHeights
                                                        : m_basisHeights;
            heights.clear();
            for (std::size_t i = 0; i < t->rows.size(); ++i)
                heights.push_back(rowHeight(*t, t->rows[i], strong(*t, i) ? m_bold : m_body));
        }
    }

    // Lays out and paints the whole statement; `pageCount` is known from a first, dry pass.
    int run(const StatementSheet &sheet, const PaperTable &positions, const PaperTable &totals,
        const PaperTable &basis, int pageCount, bool paint)
    {
        m_paint = paint;
        m_pageCount = pageCount;
        // Reset on each run so the painting pass starts again from the first page.
        m_pageNumber = 1;
        m_y = m_area.top();
        m_painter.setFont(m_title);
        text(QRect(m_area.left(), m_y, m_area.width(), lineHeight(m_title) * 2), sheet.title,
            Qt::AlignLeft | Qt::AlignTop);
        // The title's rect has room for two lines, but the layout moves on by one line plus
        // padding.
        m_y += lineHeight(m_title) + m_padding;
        m_painter.setFont(m_body);
        text(QRect(m_area.left(), m_y, m_area.width(), lineHeight(m_body) * 2), sheet.subtitle,
            Qt::AlignLeft | Qt::AlignTop);
        m_y += lineHeight(m_body) * 2;
        table(positions, m_positionHeights);
        m_y += lineHeight(m_body);
        // The heading is moved to a new page when fewer than three bold lines fit above the
        // bottom, so it is not left alone at the foot of a page.
        if (m_y + lineHeight(m_bold) * 3 > bottom())
            newPage();
        m_painter.setFont(m_bold);
        text(QRect(m_area.left(), m_y, m_area.width(), lineHeight(m_bold) * 2), sheet.totalsTitle,
            Qt::AlignLeft | Qt::AlignTop);
        m_y += lineHeight(m_bold) + m_padding;
        table(totals, m_totalHeights);
        m_painter.setFont(m_body);
        for (const QString &note : sheet.costNotes) {
            // Note heights are measured again on each pass rather than kept, which gives the same
            // result in both.
            const int height
                = QFontMetrics(m_body, m_device)
                      .boundingRect(QRect(0, 0, m_area.width(), 1 << 24), kTextFlags, note)
                      .height();
            if (m_y + height > bottom())
                newPage();
            text(QRect(m_area.left(), m_y + m_padding, m_area.width(), height), note, kTextFlags);
            m_y += height + m_padding;
        }
        // A consumption report, or a statement with no figures of the firm's own, passes an empty
        // basis and gets no basis section.
        if (!basis.rows.empty()) {
            m_y += lineHeight(m_body);
            if (m_y + lineHeight(m_bold) * 3 > bottom())
                newPage();
            m_painter.setFont(m_bold);
            text(QRect(m_area.left(), m_y, m_area.width(), lineHeight(m_bold) * 2),
                sheet.basisTitle, Qt::AlignLeft | Qt::AlignTop);
            m_y += lineHeight(m_bold) + m_padding;
            table(basis, m_basisHeights);
        }
        footer();
        // The number of the last page is the page count; the dry pass returns it for the second
        // run.
        return m_pageNumber;
    }

private:
    int lineHeight(const QFont &font) const { return QFontMetrics(font, m_device).lineSpacing(); }
    // Two lines are kept free at the bottom for the page footer.
    int bottom() const { return m_area.bottom() - 2 * lineHeight(m_body); }

    void text(const QRect &rect, const QString &s, int flags)
    {
        // In the dry pass nothing is drawn, but callers still move m_y exactly as they do when
        // painting.
        if (m_paint)
            m_painter.drawText(rect, flags, s);
    }

    void footer()
    {
        m_painter.setFont(m_body);
        // In the dry pass the count is still 0, but this text is not drawn then.
        text(QRect(m_area.left(), m_area.bottom() - lineHeight(m_body), m_area.width(),
                 lineHeight(m_body)),
            u"Страница %1 из %2"_s.arg(m_pageNumber).arg(m_pageCount),
            Qt::AlignHCenter | Qt::AlignBottom);
    }

    void newPage()
    {
        // The footer of the finished page is drawn before the device moves on; the device only
        // starts a new page in the painting pass.
        footer();
        if (m_paint)
            m_device->newPage();
        ++m_pageNumber;
        m_y = m_area.top();
    }

    std::vector<QRect> cells(const PaperTable &t, int height) const
    {
        std::vector<QRect> out;
        int x = m_area.left();
        for (std::size_t c = 0; c < t.widths.size(); ++c) {
            // The last column runs to the area's right edge and takes up the rounding left by the
            // integer widths before it.
            const int w = c + 1 == t.widths.size() ? m_area.right() - x
                                                   : static_cast<int>(m_area.width() * t.widths[c]);
            out.emplace_back(x, m_y, w, height);
            x += w;
        }
        return out;
    }

    // The lines of a text when each fits the width as it stands; empty when one needs wrapping.
    static QStringList fittingLines(const QString &s, const QFontMetrics &fm, int width)
    {
        // Cells with explicit line breaks, such as the material lists, are checked line by line;
        // one line that is too wide makes the whole cell go through wrapping layout.
        const QStringList lines = s.split(u'\n');
        for (const QString &line : lines) {
            if (fm.horizontalAdvance(line) > width)
                return {};
        }
        return lines;
    }

    int rowHeight(const PaperTable &t, const QStringList &row, const QFont &font) const
    {
        const QFontMetrics fm(font, m_device);
        // A row is at least one line high, even when all its cells are empty.
        int height = fm.lineSpacing();
        // Only the widths matter here, so a height of 1 is used.
        const std::vector<QRect> rects = cells(t, 1);
        for (std::size_t c = 0; c < rects.size(); ++c) {
            // Each row needs at least as many texts as the table has widths.
            const QString &s = row[static_cast<qsizetype>(c)];
            if (s.isEmpty())
                continue;
            const int width = rects[c].width() - 2 * m_padding;
            // Lines that fit need no layout.
            const QStringList lines = fittingLines(s, fm, width);
            // E.g. three material lines that fit give 3 × lineSpacing, and padding is added above
            // and below.
            height = std::max(height,
                !lines.isEmpty()
                    ? static_cast<int>(lines.size()) * fm.lineSpacing()
                    : fm.boundingRect(QRect(0, 0, width, 1 << 24), kTextFlags, s).height());
        }
        return height + 2 * m_padding;
    }

    void drawRow(const PaperTable &t, const QStringList &row, const QFont &font, int height)
    {
        if (m_paint) {
            m_painter.setFont(font);
            const QFontMetrics fm(font, m_device);
            const std::vector<QRect> rects = cells(t, height);
            for (std::size_t c = 0; c < rects.size(); ++c) {
                m_painter.drawRect(rects[c]);
                const QString &s = row[static_cast<qsizetype>(c)];
                const QRect inner = rects[c].adjusted(m_padding, m_padding, -m_padding, -m_padding);
                // Lines that fit are drawn at their baselines, without a layout.
                const QStringList lines = fittingLines(s, fm, inner.width());
                if (lines.isEmpty()) {
                    m_painter.drawText(inner, kTextFlags, s);
                    continue;
                }
                // Lines are placed from their baselines, the first one ascent below the inner top.
                int baseline = inner.top() + fm.ascent();
                for (const QString &line : lines) {
                    // Only lines drawn one by one are right-aligned in number columns; wrapped
                    // text keeps the left alignment of kTextFlags.
                    const int x
                        = t.numbers[c] ? inner.right() - fm.horizontalAdvance(line) : inner.left();
                    m_painter.drawText(x, baseline, line);
                    baseline += fm.lineSpacing();
                }
            }
        }
        // The row's height is added in both passes so that the page breaks match.
        m_y += height;
    }

    void table(const PaperTable &t, const std::vector<int> &heights)
    {
        const int headerHeight = rowHeight(t, t.header, m_bold);
        // The header needs room for twice its own height, which keeps it from standing alone at
        // the foot of a page.
        if (m_y + headerHeight * 2 > bottom())
            newPage();
        drawRow(t, t.header, m_bold, headerHeight);
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            const QStringList &row = t.rows[i];
            const int height = heights[i];
            // A row that does not fit goes to a new page, which gets the header first.
            if (m_y + height > bottom()) {
                newPage();
                drawRow(t, t.header, m_bold, headerHeight); // the header again on each page
            }
            drawRow(t, row, strong(t, i) ? m_bold : m_body, height);
        }
    }

    static bool strong(const PaperTable &t, std::size_t row)
    {
        return row < t.strong.size() && t.strong[row];
    }

    QPainter &m_painter;
    QPagedPaintDevice *m_device;
    QRect m_area;
    QFont m_body, m_bold, m_title;
    int m_padding = 2;
    int m_y = 0;
    int m_pageNumber = 1;
    int m_pageCount = 1;
    bool m_paint = false;
    std::vector<int> m_positionHeights, m_totalHeights, m_basisHeights;
};
} // namespace

namespace {
// A PDF of A4 landscape pages at 300 dpi, painted by `paint`.
QByteArray pdfOf(const QString &title, const std::function<void(QPagedPaintDevice *)> &paint)
{
    // QPdfWriter finishes the document when it is destroyed at the inner brace, so the bytes are
    // complete only after that scope.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setTitle(title);
        writer.setCreator(programName());
        paint(&writer);
    }
    return bytes;
}
} // namespace

void paintStatement(const Statement &statement, const QString &date, QPagedPaintDevice *device)
{
    // The quantities in the sheet use the program's decimal separator.
    const StatementSheet sheet = statementSheet(statement, date, decimalSeparator());
    const PaperTable positions = positionsTable(statement, sheet);
    const PaperTable totals = totalsTable(sheet);
    // The figures are set out where some position rests on the firm's.
    const PaperTable basis = sheet.ownFigures ? basisTable(sheet) : PaperTable {};
    QPainter painter(device);
    StatementPainter layout(painter, device);
    layout.measure(positions, totals, basis);
    // Dry pass: nothing is drawn, and it only counts the pages for the footers.
    const int pages = layout.run(sheet, positions, totals, basis, 0, false);
    layout.run(sheet, positions, totals, basis, pages, true);
}

QByteArray statementPdf(const Statement &statement, const QString &date)
{
    return pdfOf(u"Ведомость материалов"_s,
        [&](QPagedPaintDevice *writer) { paintStatement(statement, date, writer); });
}

namespace {
PaperTable paperTable(const QStringList &header, const std::vector<SheetRow> &rows,
    std::vector<double> widths, std::vector<bool> numbers)
{
    PaperTable t;
    t.widths = std::move(widths);
    t.numbers = std::move(numbers);
    t.header = header;
    for (const SheetRow &r : rows) {
        QStringList texts;
        for (const SheetCell &c : r)
            texts << c.text;
        t.rows.push_back(texts);
    }
    return t;
}
} // namespace

void paintConsumptionReport(const ConsumptionReport &report, QPagedPaintDevice *device)
{
    // Laid out as the statement is: the title, the positions, then the totals under their title.
    StatementSheet sheet;
    sheet.title = report.title;
    sheet.subtitle = report.subtitle;
    sheet.totalsTitle = report.totalsTitle;
    // Nine columns, with shares that add up to 1; quantities and amounts are right-aligned.
    const PaperTable positions = paperTable(report.positionHeader, report.positions,
        { 0.04, 0.2, 0.14, 0.06, 0.08, 0.2, 0.06, 0.1, 0.12 },
        { true, false, false, false, true, false, false, true, true });
    const PaperTable totals = paperTable(report.totalsHeader, report.totals,
        { 0.34, 0.08, 0.18, 0.18, 0.22 }, { false, false, true, true, true });
    QPainter painter(device);
    StatementPainter layout(painter, device);
    layout.measure(positions, totals, PaperTable {});
    const int pages = layout.run(sheet, positions, totals, PaperTable {}, 0, false);
    layout.run(sheet, positions, totals, PaperTable {}, pages, true);
}

QByteArray consumptionReportPdf(const ConsumptionReport &report)
{
    return pdfOf(
        report.title, [&](QPagedPaintDevice *writer) { paintConsumptionReport(report, writer); });
}
