// Reading a CSV a row at a time.
#include "base/csv_read.h"

#include <QByteArray>

namespace {
bool meansSomething(char c, bool quoted)
{
    return c == '"' || (!quoted && (c == ';' || c == '\n' || c == '\r'));
}
} // namespace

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
