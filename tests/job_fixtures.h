// The job files of the tests: a committed file by name, and what the job reader says of bytes.
#pragma once

#include "base/app_error.h"
#include "files/job_file.h"

#include <QByteArray>
#include <QString>

// A committed file of tests/fixtures (the tests that use it are given the folder).
inline QString fixture(const char *name)
{
    return QStringLiteral(KLADOMER_TESTS_DIR "/fixtures/") + QLatin1StringView(name);
}

// Why the job reader refuses the bytes, or «<taken>».
inline QString refusal(const QByteArray &bytes)
{
    try {
        readJobFile(bytes);
    } catch (const AppError &e) {
        return e.message();
    }
    return QStringLiteral("<taken>");
}
