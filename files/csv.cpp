// The CSV writer and reader.
#include "files/csv.h"

#include <QByteArray>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {
QString quotedField(QString text)
{
    text.replace(u"\""_s, u"\"\""_s);
    return u'"' + text + u'"';
}

bool meansSomething(char c, bool quoted)
{
    return c == '"' || (!quoted && (c == ';' || c == '\n' || c == '\r'));
}
} // namespace

QString csvField(const QString &text)
{
    const bool quote = text.contains(u';') || text.contains(u'"') || text.contains(u'\n')
        || text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    return quote ? quotedField(text) : text;
}

QString csvTextField(const QString &text)
{
    // A spreadsheet takes a field that starts with one of these as a formula (or, in Excel, a
    // command); an apostrophe before it keeps the field a text.
    static constexpr char16_t kFormulaStarts[] = { u'=', u'+', u'-', u'@', u'\t', u'\r' };
    if (!text.isEmpty()
        && std::find(std::begin(kFormulaStarts), std::end(kFormulaStarts), text.front().unicode())
            != std::end(kFormulaStarts))
        return quotedField(u'\'' + text);
    return csvField(text);
}

QByteArray csvDocument(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows)
        text += row.join(u';') + u"\r\n"_s;
    return "\xEF\xBB\xBF" + text.toUtf8();
}

CsvRows::CsvRows(QByteArrayView bytes)
    : m_bytes(bytes)
{
    if (m_bytes.startsWith("\xEF\xBB\xBF"))
        m_at = 3;
}

bool CsvRows::next(QStringList &row)
{
    row.clear();
    const qsizetype n = m_bytes.size();
    if (m_at >= n)
        return false;
    // The separators, quotes and line breaks are ASCII and never part of a UTF-8 sequence: the
    // bytes are split first and each field decoded whole.
    QByteArray field;
    bool quoted = false;
    while (m_at < n) {
        // The run of bytes up to the next one that means something here, taken at once.
        const qsizetype run = m_at;
        while (m_at < n && !meansSomething(m_bytes[m_at], quoted))
            ++m_at;
        field.append(m_bytes.sliced(run, m_at - run));
        if (m_at >= n)
            break;
        const char c = m_bytes[m_at++];
        if (quoted) {
            if (c == '"' && m_at < n && m_bytes[m_at] == '"') {
                field += '"';
                ++m_at;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            row << QString::fromUtf8(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && m_at < n && m_bytes[m_at] == '\n')
                ++m_at;
            row << QString::fromUtf8(field);
            return true;
        } else {
            field += c;
        }
    }
    row << QString::fromUtf8(field);
    return true;
}

QString csvUnprotected(const QString &text)
{
    if (text.size() > 1 && text.front() == u'\'' && QStringView(u"=+-@\t\r").contains(text[1]))
        return text.mid(1);
    return text;
}

QByteArray csvTextTable(QList<QStringList> rows)
{
    for (QStringList &row : rows)
        for (QString &field : row)
            field = csvTextField(field);
    return csvDocument(rows);
}

QList<QStringList> csvTextTableRows(QByteArrayView bytes)
{
    CsvRows reader(bytes);
    QList<QStringList> rows;
    QStringList row;
    while (reader.next(row)) {
        for (QString &field : row)
            field = csvUnprotected(field);
        rows << row;
    }
    return rows;
}
