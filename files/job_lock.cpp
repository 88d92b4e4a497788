// The lock file beside an open job.
#include "files/job_lock.h"

#include "base/iso_time.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// The lock's line: user,host,pid,since,machine id,token,full name. Older versions read the
// first four fields and no more.
QByteArray lockLine(const JobLockOwner &owner)
{
    QString fullName = owner.fullName;
    fullName.replace(u',', u' ').replace(u'\n', u' ');
    return (QStringList { owner.user, owner.host, QString::number(owner.pid),
                isoTimeText(owner.since), owner.machineId, owner.token, fullName }
                .join(u',')
        + u'\n')
        .toUtf8();
}

// What a lock file holds, or nothing when it cannot be read as a lock; `what` then says what
// was found.
std::optional<JobLockOwner> parseLock(const QByteArray &bytes, QString *what)
{
    const QString text = QString::fromUtf8(bytes).trimmed();
    const QStringList parts = text.split(u',');
    JobLockOwner owner;
    bool pidRead = false;
    if (parts.size() >= 4) {
        owner.user = parts[0];
        owner.host = parts[1];
        owner.pid = parts[2].toLongLong(&pidRead);
        owner.since = QDateTime::fromString(parts[3], Qt::ISODate);
        owner.machineId = parts.value(4);
        owner.token = parts.value(5);
        owner.fullName = parts.mid(6).join(u',');
    }
    if (pidRead && owner.pid > 0 && !owner.host.isEmpty() && owner.since.isValid())
        return owner;
    if (bytes.isEmpty())
        *what = u"файл блокировки пуст"_s;
    else
        *what = u"файл блокировки не читается: «%1»"_s.arg(
            text.left(60).replace(QRegularExpression(u"[^\\p{L}\\p{N}\\p{P} ]"_s), u"?"_s));
    return std::nullopt;
}

// A folder in the lock's place is no lock, and nothing a program may remove: no lock can be
// made there.
enum class Read { Missing, Lock, Unreadable, Folder };
Read readLock(const QString &lockPath, JobLockOwner *owner, QString *what)
{
    QFile file(lockPath);
    // A lock is a small regular file: anything else is read as a broken lock, never waited on.
    const QFileInfo info(lockPath);
    if (!info.exists() && !info.isSymLink())
        return Read::Missing;
    if (info.isDir())
        return Read::Folder;
    if (!info.isFile()) {
        *what = u"на месте файла блокировки — не файл"_s;
        return Read::Unreadable;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return Read::Missing;
        *what = u"файл блокировки не открывается: %1"_s.arg(file.errorString());
        return Read::Unreadable;
    }
    const std::optional<JobLockOwner> read = parseLock(file.read(4096), what);
    if (!read)
        return Read::Unreadable;
    *owner = *read;
    return Read::Lock;
}

// The name of a running process's program (15 characters at most, as the kernel keeps it).
QString processName(qint64 pid)
{
    QFile comm(u"/proc/%1/comm"_s.arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}

bool isThisComputer(const JobLockOwner &owner)
{
    return owner.host == QSysInfo::machineHostName()
        && (owner.machineId.isEmpty() || owner.machineId == machineId());
}

bool isRunningHere(qint64 pid)
{
    return !(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

JobLock::Look lookAt(const QString &lockPath)
{
    JobLock::Look look;
    JobLockOwner owner;
    Read read = readLock(lockPath, &owner, &look.what);
    if (read == Read::Unreadable) {
        // A lock being written by an older version is empty for a moment.
        QThread::msleep(50);
        look.what.clear();
        read = readLock(lockPath, &owner, &look.what);
    }
    if (read == Read::Missing || read == Read::Folder)
        return look;
    if (read == Read::Unreadable) {
        look.found = JobLock::Found::Broken;
        return look;
    }
    look.owner = owner;
    if (!isThisComputer(owner)) {
        look.found = JobLock::Found::Colleague;
        return look;
    }
    if (owner.pid <= 0 || !isRunningHere(owner.pid))
        return { JobLock::Found::None, owner, {} }; // left by a process that is gone
    static const QString ours = processName(::getpid());
    const QString name = processName(owner.pid);
    if (!name.isEmpty() && name != ours) {
        look.found = JobLock::Found::Broken;
        look.what = u"блокировка названа процессом %1 этого компьютера, но это программа «%2», "
                    u"а не Кладомер"_s.arg(owner.pid)
                        .arg(name);
        return look;
    }
    look.found = JobLock::Found::Colleague;
    return look;
}

QString newToken()
{
    return QString::number(QRandomGenerator::system()->generate64(), 16);
}
} // namespace

QString accountName()
{
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::getuid());
}

QString accountFullName()
{
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_gecos)
        return QString::fromLocal8Bit(entry->pw_gecos).section(u',', 0, 0).trimmed();
    return {};
}

QString machineId()
{
    static const QString id = [] {
        QFile file(u"/etc/machine-id"_s);
        if (file.open(QIODevice::ReadOnly)) {
            const QString read = QString::fromLatin1(file.read(64)).trimmed();
            if (read.size() >= 16)
                return read;
        }
        QSettings settings(
            QSettings::IniFormat, QSettings::UserScope, u"kladomer"_s, u"kladomer"_s);
        QString kept = settings.value(u"machineId"_s).toString();
        if (kept.isEmpty()) {
            kept = newToken() + newToken();
            settings.setValue(u"machineId"_s, kept);
        }
        return kept;
    }();
    return id;
}

JobLock::~JobLock()
{
    release();
}

QString JobLock::lockPathOf(const QString &jobPath)
{
    const QFileInfo job(jobPath);
    return job.dir().filePath(u".~lock."_s + job.fileName() + u'#');
}

JobLock::Look JobLock::look(const QString &jobPath)
{
    return lookAt(lockPathOf(jobPath));
}

std::optional<JobLockOwner> JobLock::otherOwner(const QString &jobPath)
{
    const Look found = look(jobPath);
    return found.found == Found::Colleague ? found.owner : std::nullopt;
}

JobLock::Attempt JobLock::take(const QString &jobPath)
{
    if (jobPath == m_jobPath && !m_jobPath.isEmpty() && stillOurs())
        return {};
    release();
    const QString lockPath = lockPathOf(jobPath);
    Attempt attempt;
    attempt.look = lookAt(lockPath);
    if (attempt.look.found == Found::Colleague) {
        attempt.taken = Taken::ByOther;
        return attempt;
    }
    if (attempt.look.found == Found::Broken) {
        attempt.taken = Taken::Broken;
        return attempt;
    }
    if (attempt.look.owner)
        QFile::remove(lockPath); // left by a process that is gone: taken over

    JobLockOwner me { accountName(), QSysInfo::machineHostName(), ::getpid(),
        QDateTime::currentDateTime(), machineId(), newToken(), accountFullName() };
    const QByteArray line = lockLine(me);
    // Written whole under a name of its own, then linked to the lock's name: the link either
    // makes the lock, complete, or finds one there.
    const QByteArray target = QFile::encodeName(lockPath);
    const QByteArray temporary = target + '.' + me.token.toLatin1();
    int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool linked = false;
    int error = 0;
    if (fd >= 0) {
        const bool written = ::write(fd, line.constData(), size_t(line.size())) == line.size();
        error = written ? 0 : errno;
        ::close(fd);
        if (written && ::link(temporary.constData(), target.constData()) == 0)
            linked = true;
        else if (written)
            error = errno;
        ::unlink(temporary.constData());
        if (!linked && error != EEXIST && error != 0) {
            // A file system without links: the lock made in one step, then written.
            fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                linked = ::write(fd, line.constData(), size_t(line.size())) == line.size();
                error = linked ? 0 : errno;
                ::close(fd);
                if (!linked)
                    ::unlink(target.constData());
            } else {
                error = errno;
            }
        }
    } else {
        error = errno;
    }
    if (linked) {
        m_jobPath = jobPath;
        m_token = me.token;
        return {};
    }
    if (error == EEXIST) {
        // Another program took it a moment before: who it is, as for a lock found.
        attempt.look = lookAt(lockPath);
        if (attempt.look.found != Found::None) {
            attempt.taken = attempt.look.found == Found::Colleague ? Taken::ByOther : Taken::Broken;
            return attempt;
        }
    }
    attempt.taken = Taken::Impossible;
    attempt.error = error;
    return attempt;
}

JobLock::Attempt JobLock::takeOver(const QString &jobPath)
{
    release();
    const QString lockPath = lockPathOf(jobPath);
    if (!QFileInfo(lockPath).isDir())
        QFile::remove(lockPath);
    return take(jobPath);
}

bool JobLock::stillOurs() const
{
    if (m_jobPath.isEmpty())
        return false;
    JobLockOwner owner;
    QString what;
    return readLock(lockPathOf(m_jobPath), &owner, &what) == Read::Lock && owner.token == m_token
        && owner.pid == ::getpid() && isThisComputer(owner);
}

bool JobLock::gone() const
{
    return !m_jobPath.isEmpty() && !QFileInfo(lockPathOf(m_jobPath)).exists()
        && !QFileInfo(lockPathOf(m_jobPath)).isSymLink();
}

void JobLock::release()
{
    if (m_jobPath.isEmpty())
        return;
    // Only a lock that is still ours is removed.
    if (stillOurs())
        QFile::remove(lockPathOf(m_jobPath));
    m_jobPath.clear();
    m_token.clear();
}

QString describeOwner(const JobLockOwner &owner)
{
    const QString user = owner.fullName.isEmpty() || owner.fullName == owner.user
        ? owner.user
        : u"%1 (%2)"_s.arg(owner.user, owner.fullName);
    return u"пользователь %1 на компьютере %2 с %3"_s.arg(
        user, owner.host, QLocale().toString(owner.since.toLocalTime(), QLocale::ShortFormat));
}
