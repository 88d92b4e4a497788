// The full-stop rule of the error box, the error sink and the guard of the event routines.
#include "base/error_report.h"

using namespace Qt::StringLiterals;

QString withFullStop(const QString &message)
{
    // The test is on the UTF-16 code unit, not on whether the text ends a sentence: a message
    // ending in a letter or a digit ('0' is 0x30) gets a full stop, while one ending in '!' (0x21)
    // or ')' (0x29) is left as it is.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

namespace {
ErrorSink &currentSink()
{
    // Built on first use and empty until setErrorSink is called, so reportError falls back to
    // qWarning before any sink is installed.
    static ErrorSink sink;
    return sink;
}
} // namespace

ErrorSink setErrorSink(ErrorSink sink)
{
    // The old sink is handed back so that a caller, such as a test, can put it back afterwards.
    ErrorSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void reportError(const QString &message)
{
    const QString text = withFullStop(message);
    if (currentSink())
        currentSink()(text);
    else
        qWarning("%s", qPrintable(text));
}

void reportCurrentException()
{
    try {
        // AppError is tried first, so its message() is reported rather than what().
        throw;
    } catch (const AppError &e) {
        reportError(e.message());
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
}

bool runGuarded(const std::function<void()> &routine)
{
    try {
        routine();
        return true;
    } catch (const std::exception &) {
        reportCurrentException();
    }
    return false;
}
