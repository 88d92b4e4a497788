// The zip container of a workbook, its shared strings and its first sheet.
#include "export/xlsx_reader.h"

#include "base/app_error.h"

#include <QXmlStreamReader>

#include <zlib.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {
// Every read failure ends here: the reason is wrapped into one AppError message, and since it
// never returns, callers need no value after it.
[[noreturn]] void damaged(const QString &why)
{
    throw AppError(u"это не книга Excel или она повреждена (%1)"_s.arg(why));
}

// Reads two bytes as a little-endian number, low byte first. The caller must keep at and at + 1
// inside b. For example, bytes 0x50 0x4b give 0x4b50.
quint32 le16(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}

// Reads two little-endian halves, low half first. For example, bytes 50 4b 05 06 give 0x06054b50,
// the signature sought by zipEntries.
quint32 le32(const QByteArray &b, qsizetype at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

// The parts of a zip archive by name: where their data starts, how it is packed, their sizes.
struct ZipEntry {
    // The compression method as the directory gives it: unpack accepts only 0 (stored) and 8
    // (deflate).
    quint32 method = 0;
    qint64 packedSize = 0;
    qint64 size = 0;
    // The offset, from the start of the archive, of the entry's local header; its data follows
    // that header.
    qint64 localHeader = 0;
};

// Finds the end record by scanning backward from the last place a 22-byte record fits, at most
// 65535 bytes further back. It then reads the entry count at offset 10 and the directory's offset
// at offset 16, and walks that many 46-byte headers.
std::map<QString, ZipEntry> zipEntries(const QByteArray &zip)
{
    // The end of the central directory: within the last 64 KiB and its 22 bytes.
    const qsizetype last = zip.size() - 22;
    qsizetype end = -1;
    // A file shorter than 22 bytes makes last negative, so the loop never runs and the archive is
    // refused.
    for (qsizetype at = last; at >= 0 && at >= last - 65535; --at) {
        if (le32(zip, at) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end < 0)
        damaged(u"нет оглавления архива"_s);
    const qint64 count = le16(zip, end + 10);
    qint64 at = le32(zip, end + 16);
    std::map<QString, ZipEntry> entries;
    for (qint64 i = 0; i < count; ++i) {
        // Each header's fixed 46 bytes are checked before any field is read.
        if (at + 46 > zip.size() || le32(zip, at) != 0x02014b50)
            damaged(u"оглавление архива повреждено"_s);
        ZipEntry e;
        e.method = le16(zip, at + 10);
        e.packedSize = le32(zip, at + 20);
        e.size = le32(zip, at + 24);
        const qint64 nameLength = le16(zip, at + 28);
        const qint64 extra = le16(zip, at + 30), comment = le16(zip, at + 32);
        e.localHeader = le32(zip, at + 42);
        if (at + 46 + nameLength > zip.size())
            damaged(u"оглавление архива повреждено"_s);
        // Names are decoded as UTF-8. A repeated name replaces the earlier entry, so the last one
        // wins.
        entries[QString::fromUtf8(zip.mid(at + 46, nameLength))] = e;
        // Skips the header's name, extra field and comment. For example, a 19-byte name with no
        // extra field or comment puts the next header 65 bytes on.
        at += 46 + nameLength + extra + comment;
    }
    return entries;
}

QByteArray unpack(const QByteArray &zip, const ZipEntry &e)
{
    const qint64 h = e.localHeader;
    if (h < 0 || h + 30 > zip.size() || le32(zip, h) != 0x04034b50)
        damaged(u"часть архива повреждена"_s);
    // The local header's own name and extra lengths, at offsets 26 and 28, may differ from the
    // directory's, so the data's start is computed from them.
    const qint64 data = h + 30 + le16(zip, h + 26) + le16(zip, h + 28);
    if (data + e.packedSize > zip.size())
        damaged(u"архив обрезан"_s);
    // The declared size is checked before the output buffer is allocated.
    if (e.size > kMaxXlsxPartBytes)
        damaged(u"часть архива слишком велика"_s);
    if (e.method == 0)
        return zip.mid(data, e.packedSize);
    if (e.method != 8)
        damaged(u"неизвестный способ сжатия"_s);
    QByteArray out(static_cast<qsizetype>(e.size), Qt::Uninitialized);
    z_stream stream {};
    // A negative window size selects raw deflate with no zlib header, which is how zip stores its
    // data.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        damaged(u"не удалось распаковать"_s);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData() + data));
    stream.avail_in = static_cast<uInt>(e.packedSize);
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // A single call with Z_FINISH has the whole input and the exactly sized output at hand. It
    // reports Z_STREAM_END only when the stream ends inside that buffer.
    const int status = inflate(&stream, Z_FINISH);
    // total_out is read before inflateEnd releases the stream.
    const qint64 produced = static_cast<qint64>(stream.total_out);
    inflateEnd(&stream);
    // The size in the directory is all that is unpacked: a part that claims less is cut there
    // and refused, never grown without bound.
    if (status != Z_STREAM_END || produced != e.size)
        damaged(u"не удалось распаковать часть архива"_s);
    return out;
}

// A missing optional part comes back as an empty array, which sharedStrings treats as "no
// strings". A missing required part throws, naming the part.
QByteArray part(const QByteArray &zip, const std::map<QString, ZipEntry> &entries,
    const QString &name, bool required)
{
    const auto it = entries.find(name);
    if (it == entries.end()) {
        if (required)
            damaged(u"нет части %1"_s.arg(name));
        return {};
    }
    return unpack(zip, it->second);
}

// Makes one string per si element, in document order, so a t="s" cell's index points straight into
// the list. All t texts inside an si, such as split rich-text runs, are joined.
QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    if (xml.isEmpty())
        return strings; // a book of numbers and inline strings has none
    QXmlStreamReader reader(xml);
    QString current;
    bool inString = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si") {
            inString = true;
            current.clear();
        } else if (reader.isEndElement() && reader.name() == u"si") {
            inString = false;
            strings << current;
        } else if (inString && reader.isStartElement() && reader.name() == u"t") {
            current += reader.readElementText();
        }
    }
    if (reader.hasError())
        damaged(u"список строк: "_s + reader.errorString());
    return strings;
}

// "C12" → column 2 (from 0), row 11 (from 0); -1 where the reference is no cell.
std::pair<int, int> cellPlace(QStringView reference)
{
    // Letters count base 26 with A = 1: "C12" gives column 3 and row 12, returned as {2, 11}, and
    // "AA1" gives 27, returned as 26. Lowercase letters, more than three letters, row 0 or any
    // trailing character give {-1, -1}.
    int column = 0, row = 0, letters = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z'; ++i, ++letters)
        column = column * 26 + (reference[i].unicode() - u'A' + 1);
    // Digits stop being read once the row passes kMaxXlsxRows, which leaves i short of the end, so
    // an overlong row number is refused rather than overflowing.
    for (; i < reference.size() && reference[i].isDigit() && row <= kMaxXlsxRows; ++i)
        row = row * 10 + (reference[i].unicode() - u'0');
    if (letters == 0 || letters > 3 || row == 0 || i != reference.size())
        return { -1, -1 };
    return { column - 1, row - 1 };
}

// The path of the workbook's first sheet, as its relations give it.
QString firstSheetPath(const QByteArray &zip, const std::map<QString, ZipEntry> &entries)
{
    // Takes the id attribute, whatever its prefix, of the first sheet element that has one. It
    // then looks up the Relationship with that Id. A relative target is taken under xl/, and a
    // leading slash is dropped: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    QString id;
    QXmlStreamReader workbook(part(zip, entries, u"xl/workbook.xml"_s, true));
    while (!workbook.atEnd() && id.isEmpty()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == u"sheet") {
            for (const QXmlStreamAttribute &a : workbook.attributes())
                if (a.name() == u"id")
                    id = a.value().toString();
        }
    }
    QXmlStreamReader relations(part(zip, entries, u"xl/_rels/workbook.xml.rels"_s, true));
    while (!relations.atEnd() && !id.isEmpty()) {
        relations.readNext();
        if (relations.isStartElement() && relations.name() == u"Relationship"
            && relations.attributes().value(u"Id"_s) == id) {
            QString target = relations.attributes().value(u"Target"_s).toString();
            return target.startsWith(u'/') ? target.mid(1) : u"xl/"_s + target;
        }
    }
    damaged(u"нет листа"_s);
}
} // namespace

// The zip directory is read first, then the shared strings, then the sheet the workbook names
// first. Each cell is placed by its reference or, if it has none, after the previous cell.
QList<XlsxRow> readXlsxFirstSheet(const QByteArray &bytes)
{
    const std::map<QString, ZipEntry> entries = zipEntries(bytes);
    const QStringList strings
        = sharedStrings(part(bytes, entries, u"xl/sharedStrings.xml"_s, false));
    QXmlStreamReader sheet(part(bytes, entries, firstSheetPath(bytes, entries), true));
    QList<XlsxRow> rows;
    // A row or a cell may leave out its reference: it is then the one after the previous.
    int row = -1, column = -1;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"row") {
            bool ok = false;
            const int number = sheet.attributes().value(u"r"_s).toInt(&ok);
            // r="5" gives row 4. A row without a number follows the previous one, and the column
            // restarts so that its first unreferenced cell is column 0.
            row = ok ? number - 1 : row + 1;
            column = -1;
            if (row < 0 || row >= kMaxXlsxRows)
                damaged(u"строка %1 вне листа"_s.arg(row + 1));
            continue;
        }
        if (!sheet.isStartElement() || sheet.name() != u"c")
            continue;
        const QStringView reference = sheet.attributes().value(u"r"_s);
        if (reference.isEmpty()) {
            ++column;
        } else {
            const auto place = cellPlace(reference);
            // A referenced cell must lie on the current row. A cell before any row element has row
            // -1 and is refused here or at the check below.
            if (place.second < 0 || place.second != row)
                damaged(u"ячейка %1 вне листа"_s.arg(reference.left(20)));
            column = place.first;
        }
        // Only columns 0 to 63 are kept.
        if (row < 0 || column >= 64)
            damaged(u"ячейка вне листа"_s);
        const QString type = sheet.attributes().value(u"t"_s).toString();
        XlsxCell cell;
        // The value, or the inline string, up to the cell's end.
        while (!sheet.atEnd() && !(sheet.isEndElement() && sheet.name() == u"c")) {
            sheet.readNext();
            if (sheet.isStartElement() && (sheet.name() == u"v" || sheet.name() == u"t"))
                cell.text += sheet.readElementText();
        }
        // A shared-string cell holds an index: "1" becomes strings[1].
        if (type == u"s") {
            bool ok = false;
            const int index = cell.text.toInt(&ok);
            if (!ok || index < 0 || index >= strings.size())
                damaged(u"ссылка на несуществующую строку"_s);
            cell.text = strings[index];
        } else if (type.isEmpty() || type == u"n") {
            cell.number = !cell.text.isEmpty();
        }
        // Rows and cells are padded with empty ones so that a place's index is its row and column.
        // A later cell at the same place replaces the earlier one.
        while (rows.size() <= row)
            rows.append(XlsxRow {});
        XlsxRow &cells = rows[row];
        while (cells.size() <= column)
            cells.append(XlsxCell {});
        cells[column] = cell;
    }
    if (sheet.hasError())
        damaged(u"лист: "_s + sheet.errorString());
    return rows;
}
