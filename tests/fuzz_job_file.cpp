// libFuzzer target for the job file's reader: arbitrary bytes into readJobFile. Nothing may crash
// or hang, a refusal is an AppError, and a job that is taken saves to bytes that read back to the
// same positions with the same numbers offered anew and the same order figures, and save again to
// the same bytes.
#include "base/app_error.h"
#include "files/job_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const OpenedJob job = readJobFile(bytes);
        Statement statement;
        statement.insert(0, job.positions);
        statement.setOrder(job.order);
        const QByteArray again = jobFileBytes(statement, QDateTime());
        const OpenedJob reread = readJobFile(again);
        if (reread.positions.size() != job.positions.size()
            || reread.changedCount() != job.changedCount() || !(reread.order == job.order))
            std::abort();
        Statement second;
        second.insert(0, reread.positions);
        second.setOrder(reread.order);
        if (jobFileBytes(second, QDateTime()) != again)
            std::abort();
    } catch (const AppError &) {
        // A refusal with a word: what a damaged file gets.
    }
    return 0;
}
