// One job, one editor: while a program has a job open, a lock file beside the job's file
// («.~lock.<file name>#», as office suites name theirs) says who has it — user, computer, process
// and since when. Another program that opens the job is told who has it; a lock left by a
// process that is gone from this computer is taken over.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct JobLockOwner {
    QString user;
    QString host;
    qint64 pid = 0;
    QDateTime since;
};

class JobLock {
public:
    JobLock() = default;
    ~JobLock(); // releases
    JobLock(const JobLock &) = delete;
    JobLock &operator=(const JobLock &) = delete;

    // Who else has the job at the path open: a live process here or one on another computer;
    // empty when nobody does (a lock of a process gone from this computer counts as none).
    static std::optional<JobLockOwner> otherOwner(const QString &jobPath);
    // The lock file of a job's file.
    static QString lockPathOf(const QString &jobPath);

    // Takes the job at the path (after releasing any other); false when another program has it
    // or the lock cannot be written (the job is then simply not locked).
    bool take(const QString &jobPath);
    void release();
    const QString &jobPath() const { return m_jobPath; }

private:
    QString m_jobPath;
};

// «пользователь ivanov на компьютере estimator-3 с 12.12.2026 9:30»
QString describeOwner(const JobLockOwner &owner);
