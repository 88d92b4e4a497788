// The lock file beside an open job.
#include "statement/job_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// The USER variable names the owner; when it is unset or empty, the numeric user id is written
// instead.
QString userName()
{
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(::getuid()) : user;
}

// Only a file that cannot be opened gives nothing: a garbled lock still yields an owner, with
// missing fields empty, pid 0 and an invalid since.
std::optional<JobLockOwner> readLock(const QString &lockPath)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // user,host,pid,since (ISO 8601)
    const QStringList parts = QString::fromUtf8(file.read(4096)).trimmed().split(u',');
    JobLockOwner owner;
    owner.user = parts.value(0);
    owner.host = parts.value(1);
    owner.pid = parts.value(2).toLongLong();
    owner.since = QDateTime::fromString(parts.value(3), Qt::ISODate);
    return owner;
}

// A lock counts as abandoned only when it names this computer and a positive pid, and signal 0
// fails with ESRCH; locks from other hosts, pid 0, or a process merely refusing the signal count
// as live.
bool isGoneFromHere(const JobLockOwner &owner)
{
    return owner.host == QSysInfo::machineHostName() && owner.pid > 0
        && ::kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH;
}
} // namespace

JobLock::~JobLock()
{
    release();
}

// For /jobs/house.job this gives /jobs/.~lock.house.job#.
QString JobLock::lockPathOf(const QString &jobPath)
{
    const QFileInfo job(jobPath);
    return job.dir().filePath(u".~lock."_s + job.fileName() + u'#');
}

std::optional<JobLockOwner> JobLock::otherOwner(const QString &jobPath)
{
    std::optional<JobLockOwner> owner = readLock(lockPathOf(jobPath));
    if (!owner || isGoneFromHere(*owner))
        return std::nullopt;
    return owner;
}

// Holding the same path already succeeds without touching the file; otherwise the current lock
// goes first, so a refusal leaves this object holding none.
bool JobLock::take(const QString &jobPath)
{
    if (jobPath == m_jobPath && !m_jobPath.isEmpty())
        return true;
    release();
    const QString lockPath = lockPathOf(jobPath);
    if (std::optional<JobLockOwner> owner = readLock(lockPath)) {
        if (!isGoneFromHere(*owner))
            return false;
        QFile::remove(lockPath); // left by a process that is gone: taken over
    }
    // The line's four comma-separated fields are exactly what readLock splits back into user,
    // host, pid and since.
    const QByteArray line
        = (userName() + u',' + QSysInfo::machineHostName() + u',' + QString::number(::getpid())
            + u',' + QDateTime::currentDateTime().toString(Qt::ISODate) + u'\n')
              .toUtf8();
    // O_EXCL makes creation fail if another program made the file after the check above, so two
    // programs cannot both take the job.
    const int fd = ::open(
        QFile::encodeName(lockPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, line.constData(), size_t(line.size())) == line.size();
    ::close(fd);
    // A short write counts as failure, and the partial file is removed so it is not read later as
    // someone's lock.
    if (!written) {
        QFile::remove(lockPath);
        return false;
    }
    m_jobPath = jobPath;
    return true;
}

void JobLock::release()
{
    if (m_jobPath.isEmpty())
        return;
    const QString lockPath = lockPathOf(m_jobPath);
    // Only a lock that is still ours is removed.
    if (std::optional<JobLockOwner> owner = readLock(lockPath);
        owner && owner->pid == ::getpid() && owner->host == QSysInfo::machineHostName())
        QFile::remove(lockPath);
    // The path is cleared even when the file was left for its new owner, so a second release does
    // nothing.
    m_jobPath.clear();
}

QString describeOwner(const JobLockOwner &owner)
{
    return u"пользователь %1 на компьютере %2 с %3"_s.arg(owner.user, owner.host,
        QLocale().toString(owner.since.toLocalTime(), QLocale::ShortFormat));
}
