// Recovery copies: while a job has unsaved changes, a copy of it is kept in the user's state
// folder ($XDG_STATE_HOME/kladomer, by default ~/.local/state/kladomer), one per running program
// and locked by it, never over the job's own file. A copy whose program is gone (a crash, a kill,
// a power loss, or a stop from outside) is offered at the next start.
#pragma once

#include "files/job_file.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class QLockFile;

// The folder of the recovery copies; made when the first copy is written.
QString recoveryFolder();
// Where a copy goes when the recovery folder cannot be written: the data folder of the working
// folder, beside the calculation histories. The next start looks in both.
QString fallbackRecoveryFolder();

// This program's recovery copy. Nothing is on disk until the first write.
class RecoveryCopy {
public:
    RecoveryCopy();
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy &) = delete;
    RecoveryCopy &operator=(const RecoveryCopy &) = delete;

    // Writes the job as the copy, atomically, in the recovery folder or, where that fails, in
    // the fallback folder; `generation` orders writes that race (an older one never replaces a
    // newer). Safe to call from any thread; throws when no place could be written, saying why.
    void write(const Statement &statement, const QString &jobPath, quint64 generation);
    // Removes the copy and its lock (the job was saved, or its changes dropped); a write of an
    // earlier generation still under way is then dropped.
    void remove(quint64 generation);
    bool exists() const;
    // Where the copy is (or would first be written).
    QString path() const;
    // The copy was last written to the fallback folder, because the recovery folder failed.
    bool inFallback() const;

private:
    struct Place {
        QString path;
        std::unique_ptr<QLockFile> lock;
        bool exists = false;
    };
    // Writes the bytes at the place, locking it first; throws on failure.
    static void writeAt(Place &place, const QByteArray &bytes);
    static void clear(Place &place);

    mutable std::mutex m_mutex;
    Place m_primary, m_fallback;
    bool m_inFallback = false;
    quint64 m_written = 0; // the generation on disk
};

// A copy left by a program that is gone, locked by this one while it is being offered.
struct OrphanedCopy {
    QString path;
    QString jobPath; // the job's own file, or empty
    QDateTime savedAt;
    int positions = 0;
    std::shared_ptr<QLockFile> lock;
};

// The copies no running program holds, in both folders, newest first. Costs one look at a
// folder when there are none. Reads of each copy only what the offer shows (its job, time and
// count of positions), not its positions; a copy that cannot be read is listed with none.
std::vector<OrphanedCopy> orphanedCopies();
// Removes an orphaned copy and its lock.
void removeOrphanedCopy(const OrphanedCopy &copy);
