// One job, one editor: while a program has a job open, a lock file beside the job's file
// («.~lock.<file name>#», as office suites name theirs) says who has it — user, computer, process
// and since when, then the computer's machine id and a mark of this very lock. Another program
// that opens the job is told who has it. A lock left by a process that is gone from this
// computer (the same host name and machine id) is taken over; a lock that cannot be read, or that
// names a live process here that is no Kladomer, is no colleague: the user is told what was found
// and may take it over.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct JobLockOwner {
    QString user; // the account's name
    QString host;
    qint64 pid = 0;
    QDateTime since;
    QString machineId; // empty in the locks of older versions
    QString token; // this lock's own mark
    QString fullName; // the account's full name, where it has one
};

class JobLock {
public:
    JobLock() = default;
    ~JobLock(); // releases
    JobLock(const JobLock &) = delete;
    JobLock &operator=(const JobLock &) = delete;

    // What a look at a job's lock found.
    enum class Found {
        None, // no lock, or one left by a process gone from this computer
        Colleague, // a live program here or a program on another computer
        Broken, // a lock that cannot be read, or a live process here that is no Kladomer
    };
    struct Look {
        Found found = Found::None;
        std::optional<JobLockOwner> owner; // Colleague, and Broken when it could be read
        QString what; // Broken: what was found, in words for the user
    };
    static Look look(const QString &jobPath);
    // Who else has the job at the path open, or nothing (a broken lock names nobody).
    static std::optional<JobLockOwner> otherOwner(const QString &jobPath);
    // The lock file of a job's file.
    static QString lockPathOf(const QString &jobPath);

    // The outcome of taking a job's lock.
    enum class Taken {
        Yes,
        ByOther, // a colleague has it: `look` says who
        Broken, // `look` says what stands there
        Impossible, // no lock can be made there (`error` says why): the job is simply not locked
    };
    struct Attempt {
        Taken taken = Taken::Yes;
        Look look;
        int error = 0;
    };
    // Takes the lock of the job at the path (after releasing any other). The lock appears whole
    // at once, so of two programs taking it at the same moment one has it and the other reads
    // who does.
    Attempt take(const QString &jobPath);
    // Takes the lock over: what stands in its place is removed first.
    Attempt takeOver(const QString &jobPath);
    void release();
    const QString &jobPath() const { return m_jobPath; }
    bool held() const { return !m_jobPath.isEmpty(); }
    // The lock beside the job is still the one this object wrote.
    bool stillOurs() const;
    // The lock file is gone from beside the job.
    bool gone() const;
    void swap(JobLock &other) noexcept
    {
        m_jobPath.swap(other.m_jobPath);
        m_token.swap(other.m_token);
    }

private:
    QString m_jobPath;
    QString m_token;
};

// «пользователь ivanov на компьютере estimator-3 с 12.12.2026 9:30»; with the full name, where
// the lock has one: «пользователь ivanov (Иван Иванов) на компьютере …».
QString describeOwner(const JobLockOwner &owner);

// This account's name and full name as the system knows them (never from the environment).
QString accountName();
QString accountFullName();
// What tells this computer from others of the same host name: /etc/machine-id, or else a random
// id kept in the user's configuration.
QString machineId();
