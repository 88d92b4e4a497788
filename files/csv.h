// CSV for spreadsheet programs under Russian settings, the one writer and reader of every CSV
// the program writes and reads: UTF-8 with a byte-order mark, «;» between fields, CR LF line
// ends, quotes where a field needs them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

// A field quoted when it holds ";", a quote, a line break or blanks at its ends.
QString csvField(const QString &text);
// A text field that no spreadsheet evaluates: one starting with "=", "+", "-", "@", a tab or a
// carriage return is quoted with an apostrophe in front ("'=1+1"), which keeps it a text.
QString csvTextField(const QString &text);
// A text field as the user typed it: csvTextField's apostrophe taken off («'=1+1» → «=1+1»).
QString csvUnprotected(const QString &text);
// The file of these rows, each of fields written by the two above (or numbers): the byte-order
// mark, the fields joined with «;», CR LF after every row (an empty row is an empty line).
QByteArray csvDocument(const QList<QStringList> &rows);
// A table of texts the user typed (the norm set's, the firm's works'): every field a text field,
// and read back whole with the apostrophes taken off.
QByteArray csvTextTable(QList<QStringList> rows);
QList<QStringList> csvTextTableRows(QByteArrayView bytes);

// Reading a CSV a row at a time, straight from its UTF-8 bytes: fields split at «;», quoted
// fields with doubled quotes inside, rows ended by LF, CRLF or CR. Only the row at hand is held
// as text, so a large file costs little beyond its bytes.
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
