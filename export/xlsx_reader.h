// Reading the first sheet of an Excel workbook (.xlsx) as rows of cell texts: what a price list
// import needs, nothing more. The workbook's zip is read with zlib and its XML with Qt.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The largest part of a workbook unpacked, and the most rows read.
inline constexpr qint64 kMaxXlsxPartBytes = 64 * 1024 * 1024;
inline constexpr int kMaxXlsxRows = 100'000;

// A cell as the sheet stores it: its text, and whether the sheet holds it as a number (a price,
// a date's serial number).
struct XlsxCell {
    QString text;
    bool number = false;
};
using XlsxRow = QList<XlsxCell>;

// The rows of the workbook's first sheet, row 1 first; rows the sheet skips are empty, so that a
// row's place is its number in the spreadsheet. Throws AppError saying in Russian why the bytes
// are not a workbook that can be read.
QList<XlsxRow> readXlsxFirstSheet(const QByteArray &bytes);
