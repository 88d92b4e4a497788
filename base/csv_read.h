// Reading a CSV a row at a time, straight from its UTF-8 bytes: fields split at «;», quoted
// fields with doubled quotes inside, rows ended by LF, CRLF or CR. Only the row at hand is held
// as text, so a large file costs little beyond its bytes.
#pragma once

#include <QByteArrayView>
#include <QStringList>

class CsvRows {
public:
    // The bytes must outlive the reader; a byte-order mark at the start is skipped.
    explicit CsvRows(QByteArrayView bytes);

    // The next row's fields, or false at the end. A last line without its line break is a row.
    bool next(QStringList &row);
    // How far the reading is, in bytes.
    qsizetype position() const { return m_at; }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};
