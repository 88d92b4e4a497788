// The job as a document: its file (and what the file was when it was last read or written), its
// lock (and whether it has one), its recovery copy (and whether it could be written), without a
// widget. It opens, saves and checks before a save whether the file, its folder or its lock
// changed behind its back; the statement window shows it and asks the user.
#pragma once

#include "base/file_read.h"
#include "files/job_lock.h"
#include "files/recovery.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>

class Statement;

class JobDocument : public QObject {
    Q_OBJECT
public:
    explicit JobDocument(QObject *parent = nullptr);
    ~JobDocument() override;

    // The job's file (absolute), or empty for a job never saved.
    const QString &path() const { return m_path; }
    // The job has a file but no lock: none could be made beside it, so another program may
    // change it at the same time (a save still checks the file first).
    bool withoutLock() const { return !m_path.isEmpty() && !m_lock.held(); }
    const JobLock &lock() const { return m_lock; }

    // Opening, in two steps. First the lock of the file to open is claimed, the current job's
    // kept until the new one is read; `takeOver` removes what stands in the lock's place.
    JobLock::Attempt claim(const QString &path, bool takeOver = false);
    void dropClaim();
    // Then the file read (with its stamp) becomes the job's, with the lock claimed for it; a
    // path not claimed is locked now where it can be (a restored job), and false is returned
    // when another program has it.
    bool adopt(const QString &path, const FileStamp &stamp);
    // A new job: no file, no lock.
    void forget();

    // What a save over the job's own file would meet.
    enum class Check {
        Fine, // the file is as it was read or written, or deleted from a folder still there
        Changed, // another program changed the file
        LockTaken, // the lock beside the file is no longer this program's
        FolderGone, // the folder is gone or replaced (another file system), or the lock gone
    };
    Check check() const;
    // Saves the statement to the path (the job's own or a new one) atomically; throws AppError
    // saying why it failed. A new path is then the job's file, locked where it can be.
    void save(const QString &path, const Statement &statement);

    // The recovery copy: written by a thread of its own (keep) or at once (writeNow, which
    // throws when no place can be written), removed after a save or when changes are dropped.
    void keepRecovery(const Statement &statement);
    void writeRecoveryNow(const Statement &statement);
    void dropRecovery();
    RecoveryCopy &recoveryCopy() { return *m_recovery; }
    // What is wrong with the recovery copy now, in words for the user; empty while it works.
    QString recoveryProblem() const;

signals:
    // The recovery copy stopped or started working, or moved to the fallback folder.
    void recoveryProblemChanged(const QString &problem);

private:
    void recoveryWritten(const QString &problem); // on the document's thread
    void folderStamp();

    QString m_path;
    FileStamp m_stamp;
    quint64 m_folderDevice = 0, m_folderInode = 0;
    JobLock m_lock;
    JobLock m_claim;
    bool m_hadLock = false;

    std::unique_ptr<RecoveryCopy> m_recovery;
    std::atomic<quint64> m_generation = 0;
    QThreadPool m_writer; // one thread; waited for before the copy goes
    QString m_recoveryProblem;
};
