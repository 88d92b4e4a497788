// Windows-1251 encoding through iconv, the log files' names and their write.
#include "log/log_file.h"

#include "base/atomic_file.h"
#include "base/in_out_error.h"

#include <QList>

#include <cerrno>
#include <iconv.h>

using namespace Qt::StringLiterals;

QByteArray toWindows1251(const QString &text)
{
    // toUcs4 yields one 32-bit value per character. Windows-1251 writes one byte per character, so
    // ucs4.size() is the expected output size.
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray out;
    out.reserve(ucs4.size());
    // A failed open is reported as EInOutError with errno, before any conversion is tried.
    iconv_t cd = iconv_open("CP1251", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw EInOutError(errno);
    QByteArray in(reinterpret_cast<const char *>(ucs4.constData()), ucs4.size() * 4);
    char *inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char chunk[4096];
    while (inLeft > 0) {
        char *outPtr = chunk;
        size_t outLeft = sizeof chunk;
        // Each pass converts into the 4096-byte chunk and appends what was written before the
        // result is checked. Output produced before a stop is kept. E2BIG only means the chunk
        // filled, and the loop goes on with a fresh chunk.
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(chunk, static_cast<qsizetype>(outPtr - chunk));
        if (rc == static_cast<size_t>(-1)) {
            if (errno == EILSEQ || errno == EINVAL) {
                // One character with no Windows-1251 code: write "?" and go on.
                out.append('?');
                // Steps over the four bytes of the character that had no code. inLeft is clamped
                // so it cannot wrap below zero.
                inPtr += 4;
                inLeft = inLeft >= 4 ? inLeft - 4 : 0;
            } else if (errno != E2BIG) {
                iconv_close(cd);
                throw EInOutError(errno);
            }
        }
    }
    iconv_close(cd);
    return out;
}

QByteArray logFileBytes(const QString &logText)
{
    // text() already ends every line with CR LF, so this extra pair ends the file with one empty
    // line.
    return toWindows1251(logText + u"\r\n"_s);
}

QString safeFileName(const QString &text)
{
    QString name = text;
    for (QChar &c : name) {
        // Characters below a blank and the nine characters in the list become "-". For example,
        // "a/b:c" becomes "a-b-c".
        if (c < u' ' || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'-';
    }
    return name;
}

QString datedLogPath(const QString &currentDateText)
{
    return u"data/"_s + safeFileName(currentDateText) + u".txt"_s;
}

QString closingLogPath()
{
    return u"data/history.txt"_s;
}

void writeLogFile(const QString &path, const QByteArray &bytes)
{
    writeFileAtomically(path, bytes);
}
