// The calculation log's lines and its whole text.
#include "log/calculation_log.h"

using namespace Qt::StringLiterals;

QString CalculationLog::headerLine()
{
    return u"Ведеться история расчетов программы \"Кладомер 2\""_s;
}

// The header line is the first element from construction on, so lines() never comes back empty and
// text() and the log file always start with it.
CalculationLog::CalculationLog()
    : m_lines { headerLine() }
{
}

void CalculationLog::append(const QString &line)
{
    m_lines.append(line);
    if (m_showLine)
        m_showLine(line);
}

void CalculationLog::append(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    m_lines.append(lines);
    if (m_showLine)
        m_showLine(lines.join(u'\n'));
}

// The first pass adds each line's length plus two for the CR LF. The single reserve then holds the
// whole text without regrowing. For example, lines of 10 and 3 characters reserve 17.
QString CalculationLog::text() const
{
    qsizetype size = 0;
    for (const QString &line : m_lines)
        size += line.size() + 2;
    QString all;
    all.reserve(size);
    for (const QString &line : m_lines) {
        all += line;
        all += u"\r\n"_s;
    }
    return all;
}
