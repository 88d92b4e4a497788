// The job file (.kladomer): a statement saved as a document of our own, to be opened again and
// computed again. UTF-8 JSON, versioned from its first line; each position keeps its calculator,
// its inputs as typed with their decimal separator, its choice, name and count, and its results
// as computed, so that a file can be audited. The format is described in docs/job-format.md.
#pragma once

#include "base/file_read.h"
#include "calc/firm_work.h"
#include "job/statement.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// Version 2 adds the job's order figures, version 3 the figures of norm sets other than the
// built-in one its positions rest on, version 4 the definitions of the firm's works its
// positions are made with and the consumption reported against norms, version 5 the job's
// sections and each position's section; a job is written in the lowest version that holds it.
inline constexpr int kJobSchemaVersion = 5;
inline constexpr const char *kJobFormatName = "kladomer-job";
inline constexpr const char16_t *kJobExtension = u".kladomer";
// The largest job file read: far beyond a million positions' worth of inputs.
inline constexpr qint64 kMaxJobFileBytes = 256 * 1024 * 1024;

// A job read back: its positions with the numbers stored in the file, and for each position
// whose computation today gives other numbers, today's record.
struct OpenedJob {
    std::vector<StatementPosition> positions;
    std::vector<std::optional<Calculation>> recomputed; // one per position; empty: the same
    JobOrder order; // reserves, prices and VAT rate (the defaults in a version 1 file)
    std::vector<NormSet> normSets; // the sets of figures the file keeps (version 3)
    std::vector<FirmWork> works; // the firm's works the file keeps (version 4)
    Statement::ActualConsumption actual; // the consumption reported by material (version 4)
    std::vector<JobSection> sections; // in the order shown (version 5)
    std::vector<int> sectionIds; // their ids in ascending order, as the positions are read
    int schemaVersion = kJobSchemaVersion; // of the file, before any upgrade
    QString recoveryOf; // a recovery copy's job file, as written in it (may be empty)
    QDateTime savedAt; // as written in the file; invalid when it holds none

    int changedCount() const;
    // The statement the job is: every position with today's record beside it where that
    // differs, and the order figures. The job's lists are emptied on the way, so that a large
    // job is not held twice.
    Statement takeStatement();
};

// The file's bytes. `savedAt` is written as the time of saving. A recovery copy names the job's
// own file in `recoveryOf` (empty for a job never saved).
QByteArray jobFileBytes(const Statement &statement, const QDateTime &savedAt,
    const std::optional<QString> &recoveryOf = std::nullopt);

// Reads a job file's bytes whole, checks every part and computes every position again; throws
// AppError saying in Russian what is wrong (a file that is not a job, damaged, or of a newer
// version), and then nothing of it is taken.
// `progress` is told the positions computed of all and may stop the reading (FileReadCancelled).
// A large job is parsed a position at a time, never held whole as a JSON tree.
// Each position is computed with the figures it was computed with (the file's set, or the
// built-in one); where those differ from `current`, the set new calculations take, the position is
// offered `current`'s record as one whose numbers changed.
// A position made with a firm's work whose definition `current.works` holds otherwise is offered
// the record of today's definition, when its fields are still the same.
using JobReadProgress = ReadProgress;
struct CurrentFigures {
    CurrentFigures(
        const NormSet &norms = NormSet::builtIn(), const std::vector<FirmWork> *firmWorks = nullptr)
        : set(norms)
        , works(firmWorks)
    {
    }
    NormSet set; // the set new calculations take
    const std::vector<FirmWork> *works; // the firm's works now; nullptr: not compared
};
OpenedJob readJobFile(const QByteArray &bytes, const JobReadProgress &progress = {},
    const CurrentFigures &current = {});

// The file at the path, read whole (a regular file only, never more than kMaxJobFileBytes); a
// failure's message names the file. `stamp` gets what the file was when it was read. A file that
// fails to parse and changed while it was read (another program is writing it) is read once more
// kRereadDelayMs later. `progress` is told of the reading and the computing as one way from 0 to
// its total, and may stop it (FileReadCancelled).
inline constexpr int kRereadDelayMs = 300;
OpenedJob openJobFile(const QString &path, FileStamp *stamp = nullptr,
    const JobReadProgress &progress = {}, const CurrentFigures &current = {});
// What an offer of a recovery copy shows of a job file, read without its positions: the job it
// is a copy of, when it was written and how many positions it holds. Throws AppError when the
// file cannot be read or is no job.
struct JobSummary {
    QString recoveryOf;
    QDateTime savedAt;
    int positions = 0;
};
JobSummary summarizeJobFile(const QString &path);

// Writes the job atomically: a failed save leaves the file as it was.
void saveJobFile(const QString &path, const Statement &statement, const QDateTime &savedAt);
