// Recovery copies: while a job has unsaved changes, a copy of it is kept in the user's state
// folder ($XDG_STATE_HOME/kladomer, by default ~/.local/state/kladomer), one per running program
// and locked by it, never over the job's own file. A copy whose program is gone (a crash, a kill,
// a power loss, or a stop from outside) is offered at the next start.
#pragma once

#include "statement/job_file.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class QLockFile;

// The folder of the recovery copies; made when the first copy is written.
QString recoveryFolder();

// This program's recovery copy. Nothing is on disk until the first write.
class RecoveryCopy {
public:
    RecoveryCopy();
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy &) = delete;
    RecoveryCopy &operator=(const RecoveryCopy &) = delete;

    // Writes the job as the copy, atomically; `generation` orders writes that race (an older
    // one never replaces a newer). Safe to call from any thread; throws on failure.
    void write(const Statement &statement, const QString &jobPath, quint64 generation);
    // Removes the copy and its lock (the job was saved, or its changes dropped); a write of an
    // earlier generation still under way is then dropped.
    void remove(quint64 generation);
    bool exists() const;
    QString path() const { return m_path; }

private:
    mutable std::mutex m_mutex;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    quint64 m_written = 0; // the generation on disk
    bool m_exists = false;
};

// A copy left by a program that is gone, locked by this one while it is being offered.
struct OrphanedCopy {
    QString path;
    QString jobPath; // the job's own file, or empty
    QDateTime savedAt;
    int positions = 0;
    std::shared_ptr<QLockFile> lock;
};

// The copies no running program holds, newest first. Costs one look at a folder when there are
// none. A copy that cannot be read is listed with no positions.
std::vector<OrphanedCopy> orphanedCopies();
// Removes an orphaned copy and its lock.
void removeOrphanedCopy(const OrphanedCopy &copy);
