// The Excel workbook of the statement. libxlsxwriter writes to a file, so the workbook is made
// in a private temporary folder and its bytes are returned for the atomic save.
#include "export/statement_xlsx.h"

#include "base/atomic_file.h"

#include "base/app_error.h"
#include "base/system_error_text.h"
#include "calc/materials.h"
#include "calc/number_rules.h"
#include "export/xlsx_reader.h"
#include "files/consumption_report.h"
#include "files/price_list_file.h"
#include "files/statement_sheet.h"
#include "job/job_order.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {
// The library's failure in words: the system's reason where it left one in errno.
[[noreturn]] void fail(lxw_error error, int systemError)
{
    const bool temporary
        = error == LXW_ERROR_CREATING_TMPFILE || error == LXW_ERROR_READING_TMPFILE;
    const bool zip = error >= LXW_ERROR_ZIP_FILE_OPERATION && error <= LXW_ERROR_ZIP_CLOSE;
    QString reason;
    if ((temporary || zip || error == LXW_ERROR_CREATING_XLSX_FILE) && systemError != 0)
        reason = systemErrorText(systemError);
    else if (error == LXW_ERROR_MEMORY_MALLOC_FAILED)
        reason = u"не хватает памяти"_s;
    else if (temporary)
        reason = u"не удалось записать временный файл"_s;
    else if (zip)
        reason = u"не удалось упаковать книгу"_s;
    else
        reason = u"внутренняя ошибка (код %1)"_s.arg(int(error));
    throw AppError(u"Не удалось создать книгу Excel: "_s + reason);
}

void checkWorkbook(lxw_error error)
{
    const int systemError = errno;
    if (error != LXW_NO_ERROR)
        fail(error, systemError);
}

// The lines a text takes when wrapped at blanks in a column `width` characters wide.
int wrappedLines(const QString &text, double width)
{
    const int perLine = std::max(1, static_cast<int>(width) - 2);
    int lines = 1, used = 0;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const int size = static_cast<int>(word.size());
        if (used > 0 && used + 1 + size > perLine) {
            ++lines;
            used = 0;
        }
        used += (used > 0 ? 1 : 0) + size;
        while (used > perLine) { // a word longer than a line breaks inside
            ++lines;
            used -= perLine;
        }
    }
    return lines;
}

// A column wide enough for its longest text, within reason.
double columnWidth(int longest)
{
    return std::clamp(longest * 1.1 + 2, 6.0, 60.0);
}
} // namespace

namespace {
// The book's title, and the program as its author.
void setBookTitle(lxw_workbook *book, const QString &text)
{
    const QByteArray title = text.toUtf8();
    const QByteArray author = programName().toUtf8();
    lxw_doc_properties properties {};
    properties.title = const_cast<char *>(title.constData());
    properties.author = const_cast<char *>(author.constData());
    workbook_set_properties(book, &properties);
}

// The formats of a table's texts: its bold header row with a line under it, its title of
// `headingSize` points, and wrapped cells; all aligned to the top.
struct TableFormats {
    lxw_format *header, *heading, *wrap;
};

TableFormats tableFormats(lxw_workbook *book, double headingSize)
{
    TableFormats f { workbook_add_format(book), workbook_add_format(book),
        workbook_add_format(book) };
    format_set_bold(f.header);
    format_set_text_wrap(f.header);
    format_set_align(f.header, LXW_ALIGN_VERTICAL_TOP);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    format_set_bold(f.heading);
    format_set_font_size(f.heading, headingSize);
    format_set_text_wrap(f.wrap);
    format_set_align(f.wrap, LXW_ALIGN_VERTICAL_TOP);
    return f;
}

void fillStatement(lxw_workbook *book, const StatementSheet &sheet)
{
    setBookTitle(book, sheet.title);

    // The positions on a sheet printed landscape at full size, page after page, with the header
    // row and the first three columns (№, work, name) repeated on each; the totals on a sheet of
    // their own that fits the width of an A4 page.
    lxw_worksheet *ws = workbook_add_worksheet(book, "Ведомость");
    lxw_worksheet *totalsSheet = workbook_add_worksheet(book, "Итого");
    const TableFormats f = tableFormats(book, 14);
    lxw_format *bold = f.header, *heading = f.heading, *wrap = f.wrap;
    // A number shows the decimals of the window's text, while the cell holds the whole double.
    std::map<std::pair<int, bool>, lxw_format *> numberFormats;
    const auto numberFormat = [&](const QString &shown, bool strong = false) {
        const qsizetype comma = shown.indexOf(u',');
        const int decimals = comma < 0 ? 0 : static_cast<int>(shown.size() - comma - 1);
        lxw_format *&format = numberFormats[{ decimals, strong }];
        if (!format) {
            format = workbook_add_format(book);
            if (strong)
                format_set_bold(format);
            const QByteArray pattern
                = decimals == 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
            format_set_num_format(format, pattern.constData());
            format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        }
        return format;
    };

    const auto text
        = [&](lxw_worksheet *sheet, int row, int column, const QString &value, lxw_format *format) {
              checkWorkbook(
                  worksheet_write_string(sheet, row, column, value.toUtf8().constData(), format));
          };
    // Money shows roubles and kopecks with blanks between thousands, as the window does.
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    format_set_align(money, LXW_ALIGN_VERTICAL_TOP);
    const auto cell = [&](lxw_worksheet *sheet, int row, int column, const SheetCell &c) {
        if (c.kopecks)
            checkWorkbook(worksheet_write_number(sheet, row, column, *c.number, money));
        else if (c.number && std::isfinite(*c.number))
            checkWorkbook(
                worksheet_write_number(sheet, row, column, *c.number, numberFormat(c.text)));
        else if (!c.text.isEmpty())
            text(sheet, row, column, c.text, wrap);
    };
    const QByteArray footer = u"&CСтраница &P из &N"_s.toUtf8();
    const auto pageSetup = [&](lxw_worksheet *sheet) {
        worksheet_set_paper(sheet, 9); // A4
        worksheet_set_margins(sheet, 0.4, 0.4, 0.6, 0.6);
        worksheet_set_footer(sheet, footer.constData());
    };

    text(ws, 0, 0, sheet.title + u" — "_s + sheet.subtitle, heading);
    constexpr int kHeaderRow = 2;
    // A job in sections: the section columns come first, and each section is a heading, its
    // positions and a subtotal row, folded as an outline.
    const int off = static_cast<int>(sheet.sectionHeader.size());
    const QStringList header = sheet.sectionHeader + sheet.positionHeader;
    // Texts wrap in columns of a readable width, so that a printed page holds the repeated
    // columns and several more; numbers keep their digits on one line.
    std::vector<double> widths;
    for (int c = 0; c < off; ++c) {
        int longest = static_cast<int>(header[c].size());
        for (const auto &names : sheet.positionSections)
            longest
                = std::max(longest, static_cast<int>((c == 0 ? names.first : names.second).size()));
        widths.push_back(columnWidth(std::min(longest, 20)));
    }
    for (int c = 0; c < sheet.positionHeader.size(); ++c) {
        int longest = std::min<int>(static_cast<int>(sheet.positionHeader[c].size()), 10);
        for (const SheetRow &r : sheet.positions)
            longest = std::max(longest, static_cast<int>(r[c].text.size()));
        const int most = c == 1 ? 24 : c == 2 ? 18 : c == 3 ? 26 : 12;
        widths.push_back(columnWidth(c == 0 ? 3 : std::min(longest, most)));
    }
    for (std::size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(
            ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);
    // A wrapped text does not make its row taller in every spreadsheet: each row is given the
    // height of its tallest cell.
    const auto rowHeight = [&](const QStringList &texts) {
        int most = 1;
        for (qsizetype c = 0; c < texts.size(); ++c)
            most = std::max(most, wrappedLines(texts[c], widths[static_cast<std::size_t>(c)]));
        return 15.0 * most;
    };
    for (int c = 0; c < header.size(); ++c)
        text(ws, kHeaderRow, c, header[c], bold);
    checkWorkbook(worksheet_set_row(ws, kHeaderRow, rowHeight(header), nullptr));
    int row = kHeaderRow + 1;
    const auto setRow = [&](double height, int level) {
        lxw_row_col_options options { 0, static_cast<uint8_t>(level), 0 };
        checkWorkbook(worksheet_set_row_opt(
            ws, static_cast<lxw_row_t>(row), height, nullptr, level > 0 ? &options : nullptr));
    };
    // The headings' rows of the sections open, for their subtotals' formulas.
    std::vector<int> openHeadings;
    std::size_t next = 0; // the next row between the positions
    const auto sectionRows = [&](int before) {
        for (; next < sheet.sectionRows.size() && sheet.sectionRows[next].before == before;
             ++next) {
            const StatementSheet::SectionRow &r = sheet.sectionRows[next];
            text(ws, row, 0, r.section, nullptr);
            text(ws, row, 1, r.subsection, nullptr);
            text(ws, row, off + 1, r.title, bold);
            if (r.kind == StatementSheet::SectionRow::Heading) {
                openHeadings.push_back(row);
            } else {
                // SUBTOTAL skips the subtotals inside its range and the rows a filter hides;
                // the value stored beside the formula is the program's own sum.
                const int first = openHeadings.back() + 1;
                openHeadings.pop_back();
                for (std::size_t m = 0; m < r.materials.size(); ++m) {
                    const SheetCell &c = r.materials[m];
                    if (!c.number || !std::isfinite(*c.number))
                        continue;
                    const auto column
                        = static_cast<lxw_col_t>(off + sheet.firstMaterialColumn + int(m));
                    char from[16], to[16];
                    lxw_rowcol_to_cell(from, static_cast<lxw_row_t>(first), column);
                    lxw_rowcol_to_cell(to, static_cast<lxw_row_t>(row - 1), column);
                    const QByteArray formula = "=SUBTOTAL(9," + QByteArray(from) + ':' + to + ')';
                    checkWorkbook(worksheet_write_formula_num(ws, static_cast<lxw_row_t>(row),
                        column, formula.constData(), numberFormat(c.text, true), *c.number));
                }
            }
            setRow(15.0, r.level - 1);
            ++row;
        }
    };
    for (std::size_t i = 0; i < sheet.positions.size(); ++i) {
        sectionRows(static_cast<int>(i));
        const SheetRow &r = sheet.positions[i];
        QStringList texts;
        int level = 0;
        if (off > 0) {
            const auto &[section, subsection] = sheet.positionSections[i];
            text(ws, row, 0, section, wrap);
            text(ws, row, 1, subsection, wrap);
            texts << section << subsection;
            level = section.isEmpty() ? 0 : subsection.isEmpty() ? 1 : 2;
        }
        for (std::size_t c = 0; c < r.size(); ++c) {
            cell(ws, row, off + static_cast<int>(c), r[c]);
            texts << (r[c].number ? QString() : r[c].text);
        }
        setRow(rowHeight(texts), level);
        ++row;
    }
    sectionRows(static_cast<int>(sheet.positions.size()));
    if (off > 0) {
        // Summary rows under their details; filters on every column.
        worksheet_outline_settings(ws, LXW_TRUE, LXW_TRUE, LXW_TRUE, LXW_FALSE);
        checkWorkbook(worksheet_autofilter(ws, kHeaderRow, 0, static_cast<lxw_row_t>(row - 1),
            static_cast<lxw_col_t>(header.size() - 1)));
    }
    worksheet_freeze_panes(ws, kHeaderRow + 1, 0);
    pageSetup(ws);
    worksheet_set_landscape(ws);
    worksheet_repeat_rows(ws, kHeaderRow, kHeaderRow);
    worksheet_repeat_columns(ws, static_cast<lxw_col_t>(off), static_cast<lxw_col_t>(off + 2));

    text(totalsSheet, 0, 0, sheet.totalsTitle + u" — "_s + sheet.subtitle, heading);
    std::vector<int> totalsLongest(static_cast<std::size_t>(sheet.totalsHeader.size()), 8);
    totalsLongest[0] = 20;
    for (int c = 0; c < sheet.totalsHeader.size(); ++c) {
        text(totalsSheet, kHeaderRow, c, sheet.totalsHeader[c], bold);
        totalsLongest[std::size_t(c)] = std::max(
            totalsLongest[std::size_t(c)], static_cast<int>(sheet.totalsHeader[c].size()));
    }
    row = kHeaderRow + 1;
    const auto totalsRow = [&](const SheetRow &r, bool measured) {
        for (std::size_t c = 0; c < r.size(); ++c) {
            cell(totalsSheet, row, static_cast<int>(c), r[c]);
            if (measured)
                totalsLongest[c] = std::max(totalsLongest[c], static_cast<int>(r[c].text.size()));
        }
        ++row;
    };
    for (const SheetRow &r : sheet.totals)
        totalsRow(r, true);
    // The cost of the job under the cost column; its titles may run across the empty cells.
    if (!sheet.costs.empty())
        ++row;
    for (const SheetRow &r : sheet.costs)
        totalsRow(r, false);
    for (const QString &note : sheet.costNotes)
        text(totalsSheet, row++, 0, note, nullptr);
    for (std::size_t c = 0; c < totalsLongest.size(); ++c)
        worksheet_set_column(totalsSheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
            columnWidth(totalsLongest[c]), nullptr);
    worksheet_freeze_panes(totalsSheet, kHeaderRow + 1, 0);
    pageSetup(totalsSheet);
    worksheet_set_portrait(totalsSheet);
    worksheet_fit_to_pages(totalsSheet, 1, 0); // one page wide, as many long as it takes
    worksheet_repeat_rows(totalsSheet, kHeaderRow, kHeaderRow);

    // The figures the quantities rest on, on a sheet of their own after the others.
    lxw_worksheet *basisSheet = workbook_add_worksheet(book, "Обоснование");
    text(basisSheet, 0, 0, sheet.basisTitle + u" — "_s + sheet.subtitle, heading);
    for (int c = 0; c < sheet.basisHeader.size(); ++c)
        text(basisSheet, kHeaderRow, c, sheet.basisHeader[c], bold);
    row = kHeaderRow + 1;
    for (const SheetRow &r : sheet.basis) {
        for (std::size_t c = 0; c < r.size(); ++c)
            cell(basisSheet, row, static_cast<int>(c), r[c]);
        ++row;
    }
    const double basisWidths[] = { 30, 28, 9, 8, 22, 40, 20, 30, 12, 12 };
    for (lxw_col_t c = 0; c < std::size(basisWidths); ++c)
        worksheet_set_column(basisSheet, c, c, basisWidths[c], nullptr);
    worksheet_freeze_panes(basisSheet, kHeaderRow + 1, 0);
    pageSetup(basisSheet);
    worksheet_set_landscape(basisSheet);
    worksheet_fit_to_pages(basisSheet, 1, 0);
    worksheet_repeat_rows(basisSheet, kHeaderRow, kHeaderRow);
}
} // namespace

QByteArray workbookBytes(const std::function<void(lxw_workbook *)> &fill)
{
    // Its folder is named after this process, so an export killed midway is cleared away later.
    removeStaleTemporaryFolders(u"Kladomer-export"_s);
    QTemporaryDir dir(temporaryFolderTemplate(u"Kladomer-export"_s));
    if (!dir.isValid())
        throw AppError(u"Не удалось создать временную папку для книги Excel"_s);
    const QByteArray path = QFile::encodeName(dir.filePath(u"book.xlsx"_s));
    const QByteArray tmp = QFile::encodeName(dir.path());

    lxw_workbook_options options {};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book)
        throw AppError(u"Не удалось создать книгу Excel"_s);
    // The workbook is freed by its close, also when a step before it fails.
    struct Closer {
        lxw_workbook *book;
        ~Closer()
        {
            if (book)
                workbook_close(book);
        }
    } closer { book };
    fill(book);
    closer.book = nullptr;
    errno = 0;
    checkWorkbook(workbook_close(book));
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(u"Не удалось прочитать созданную книгу Excel"_s);
    return file.readAll();
}

QByteArray statementXlsx(const Statement &statement, const QString &date)
{
    const StatementSheet sheet = statementSheet(statement, date, u',');
    return workbookBytes([&](lxw_workbook *book) { fillStatement(book, sheet); });
}

QByteArray priceListXlsx(const PriceList &list)
{
    return workbookBytes([&](lxw_workbook *book) {
        lxw_worksheet *ws = workbook_add_worksheet(book, "Прайс-лист");
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        format_set_bottom(bold, LXW_BORDER_THIN);
        lxw_format *money = workbook_add_format(book);
        format_set_num_format(money, "#,##0.00");
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "dd.mm.yyyy");
        const auto text = [&](int row, int column, const QString &value, lxw_format *format) {
            if (!value.isEmpty())
                checkWorkbook(
                    worksheet_write_string(ws, row, column, value.toUtf8().constData(), format));
        };
        const QStringList columns = priceListColumns();
        for (int c = 0; c < columns.size(); ++c)
            text(0, c, columns[c], bold);
        int row = 1;
        for (const auto &[key, e] : list.entries()) {
            const Material *m = findMaterial(key);
            text(row, 0, key, nullptr);
            text(row, 1, m ? QString::fromUtf16(m->name) : QString(), nullptr);
            text(row, 2, m ? QString::fromUtf16(m->unit) : QString(), nullptr);
            // Kopecks over a hundred: the double nearest to the sum, which reads back exact.
            checkWorkbook(worksheet_write_number(
                ws, row, 3, static_cast<double>(e.priceKopecks) / 100, money));
            if (e.pack) {
                checkWorkbook(worksheet_write_number(ws, row, 4, e.pack->units, nullptr));
                text(row, 5, e.pack->name, nullptr);
            }
            if (e.date.isValid()) {
                lxw_datetime when { e.date.year(), e.date.month(), e.date.day(), 0, 0, 0 };
                checkWorkbook(worksheet_write_datetime(ws, row, 6, &when, date));
            }
            text(row, 7, e.source, nullptr);
            ++row;
        }
        const double widths[] = { 22, 34, 8, 14, 11, 22, 12, 40 };
        for (lxw_col_t c = 0; c < 8; ++c)
            worksheet_set_column(ws, c, c, widths[c], nullptr);
        worksheet_freeze_panes(ws, 1, 0);
    });
}

PriceImport priceListFromXlsx(const QByteArray &bytes)
{
    QList<QStringList> rows;
    for (const XlsxRow &cells : readXlsxFirstSheet(bytes)) {
        QStringList row;
        for (int c = 0; c < cells.size(); ++c) {
            const XlsxCell &cell = cells[c];
            QString value = cell.text;
            if (cell.number && c == 3) {
                // A price the spreadsheet keeps as a double («12.300000000000001» for 12,30):
                // the sum of kopecks it stands for, when it stands for one.
                bool ok = false;
                const double roubles = value.toDouble(&ok);
                const double kopecks = std::round(roubles * 100);
                if (ok && std::fabs(roubles * 100 - kopecks) < 1e-6 && kopecks >= 0
                    && kopecks <= static_cast<double>(kMaxKopecks))
                    value = plainKopecks(static_cast<qint64>(kopecks), u',');
            } else if (cell.number && c == 6) {
                // A date is the number of days since 30 December 1899.
                bool ok = false;
                const double serial = value.toDouble(&ok);
                if (ok && serial >= 1 && serial < 2958466 && std::floor(serial) == serial)
                    value = QDate(1899, 12, 30)
                                .addDays(static_cast<qint64>(serial))
                                .toString(u"dd.MM.yyyy"_s);
            }
            row << value;
        }
        rows << row;
    }
    return priceListFromRows(rows);
}

QByteArray normTableXlsx(const QList<QStringList> &rows)
{
    // The norm set's table, or the firm's works' (its first column the work's id).
    const bool works = !rows.isEmpty() && rows.first().value(0) == u"Код работы"_s;
    return workbookBytes([&](lxw_workbook *book) {
        lxw_worksheet *ws = workbook_add_worksheet(book, works ? "Работы" : "Нормы");
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        format_set_bottom(bold, LXW_BORDER_THIN);
        // The figures: the columns «Норма…», the figure per measure of a work's resource.
        const QStringList header = rows.value(0);
        std::vector<int> widths(std::size_t(header.size()), 8);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                const QString &value = rows[r][c];
                if (c < int(widths.size()))
                    widths[std::size_t(c)]
                        = std::clamp(int(value.size()) + 2, widths[std::size_t(c)], 50);
                if (value.isEmpty())
                    continue;
                if (r > 0 && header.value(c).startsWith(u"Норма"_s)) {
                    // A figure the spreadsheet can add up, where its double reads back as
                    // written; a figure of more digits stays a text, every digit kept.
                    // The workbook keeps a number as "%.16G" prints it; that text must read
                    // to the figure's own value.
                    const double number = double(ReadNumber(value, u','));
                    const QString kept = QString::asprintf("%.16G", number).replace(u'.', u',');
                    if (ReadNumber(kept, u',') == ReadNumber(value, u',')) {
                        checkWorkbook(worksheet_write_number(ws, r, c, number, nullptr));
                        continue;
                    }
                }
                checkWorkbook(worksheet_write_string(
                    ws, r, c, value.toUtf8().constData(), r == 0 ? bold : nullptr));
            }
        }
        for (std::size_t c = 0; c < widths.size(); ++c)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
        worksheet_freeze_panes(ws, 1, 0);
    });
}

QList<QStringList> rowsFromXlsx(const QByteArray &bytes)
{
    QList<QStringList> rows;
    for (const XlsxRow &cells : readXlsxFirstSheet(bytes)) {
        QStringList row;
        for (const XlsxCell &cell : cells)
            row << cell.text;
        rows << row;
    }
    return rows;
}

QByteArray consumptionReportXlsx(const ConsumptionReport &report)
{
    return workbookBytes([&](lxw_workbook *book) {
        setBookTitle(book, report.title);
        // One sheet: the positions, then the totals by material under them, printed on A4
        // landscape one page wide with the positions' header repeated on every page.
        lxw_worksheet *ws = workbook_add_worksheet(book, "Отчет М-29");
        const TableFormats f = tableFormats(book, 12);
        lxw_format *bold = f.header, *heading = f.heading, *wrap = f.wrap;
        std::map<std::pair<int, bool>, lxw_format *> formats;
        // A number shows the decimals of the window's text; a difference its sign.
        const auto numberFormat = [&](const QString &shown, bool signed_) {
            const qsizetype comma = shown.indexOf(decimalSeparator());
            const int decimals = comma < 0 ? 0 : static_cast<int>(shown.size() - comma - 1);
            lxw_format *&format = formats[{ decimals, signed_ }];
            if (!format) {
                format = workbook_add_format(book);
                const QByteArray digits
                    = decimals == 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
                const QByteArray pattern
                    = signed_ ? "+" + digits + ";-" + digits + ";" + digits : digits;
                format_set_num_format(format, pattern.constData());
                format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
            }
            return format;
        };
        const auto text = [&](int row, int column, const QString &value, lxw_format *format) {
            checkWorkbook(
                worksheet_write_string(ws, row, column, value.toUtf8().constData(), format));
        };
        const auto cell = [&](int row, int column, const SheetCell &c, bool signed_) {
            if (c.number && std::isfinite(*c.number))
                checkWorkbook(worksheet_write_number(
                    ws, row, column, *c.number, numberFormat(c.text, signed_)));
            else if (!c.text.isEmpty())
                text(row, column, c.text, wrap);
        };
        text(0, 0, report.title, heading);
        text(1, 0, report.subtitle, nullptr);
        constexpr int kHeaderRow = 3;
        for (int c = 0; c < report.positionHeader.size(); ++c)
            text(kHeaderRow, c, report.positionHeader[c], bold);
        int row = kHeaderRow + 1;
        for (const SheetRow &r : report.positions) {
            for (std::size_t c = 0; c < r.size(); ++c)
                cell(row, int(c), r[c], false);
            ++row;
        }
        row += 1;
        text(row++, 0, report.totalsTitle, heading);
        for (int c = 0; c < report.totalsHeader.size(); ++c)
            text(row, c, report.totalsHeader[c], bold);
        ++row;
        for (const SheetRow &r : report.totals) {
            for (std::size_t c = 0; c < r.size(); ++c)
                cell(row, int(c), r[c], c + 1 == r.size());
            ++row;
        }
        const double widths[] = { 5, 30, 20, 10, 12, 30, 8, 14, 14 };
        for (lxw_col_t c = 0; c < 9; ++c)
            worksheet_set_column(ws, c, c, widths[c], nullptr);
        worksheet_freeze_panes(ws, kHeaderRow + 1, 0);
        worksheet_set_paper(ws, 9); // A4
        worksheet_set_landscape(ws);
        worksheet_set_margins(ws, 0.4, 0.4, 0.6, 0.6);
        const QByteArray footer = u"&CСтраница &P из &N"_s.toUtf8();
        worksheet_set_footer(ws, footer.constData());
        worksheet_fit_to_pages(ws, 1, 0);
        worksheet_repeat_rows(ws, kHeaderRow, kHeaderRow);
    });
}
