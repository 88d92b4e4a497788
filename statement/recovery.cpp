// The recovery copies of changed jobs and the search for orphaned ones.
#include "statement/recovery.h"

#include "base/app_error.h"
#include "base/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const QString kPrefix = u"recovery-"_s;

// The job extension at the end is replaced by «.lock»; the paths passed in end with it, as built
// by RecoveryCopy or matched by the filter in orphanedCopies.
QString lockPathOf(const QString &copyPath)
{
    return copyPath.chopped(QString::fromUtf16(kJobExtension).size()) + u".lock"_s;
}
} // namespace

QString recoveryFolder()
{
    // XDG_STATE_HOME is used only when set and absolute; otherwise the folder falls back to
    // ~/.local/state.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + u"/.local/state"_s;
    return state + u"/kladomer"_s;
}

// The name joins this process's pid and a random 32-bit number in hex, so copies of several
// programs or of one program differ; no file exists until write.
RecoveryCopy::RecoveryCopy()
    : m_path(recoveryFolder() + u'/' + kPrefix + QString::number(::getpid()) + u'-'
        + QString::number(QRandomGenerator::global()->generate(), 16)
        + QString::fromUtf16(kJobExtension))
{
}

RecoveryCopy::~RecoveryCopy() = default; // the copy stays: only remove() takes it away

// The bytes are built before the mutex is taken, so serialising does not hold up other callers; a
// write of an older generation than the last written or removed is then dropped.
void RecoveryCopy::write(const Statement &statement, const QString &jobPath, quint64 generation)
{
    const QByteArray bytes = jobFileBytes(statement, QDateTime::currentDateTime(), jobPath);
    const std::lock_guard<std::mutex> guard(m_mutex);
    if (generation < m_written)
        return; // a newer state is on disk already
    // The lock is taken on the first write and kept until remove; when another holder has it,
    // tryLock(0) fails at once and the copy is not written.
    if (!m_lock) {
        QDir().mkpath(recoveryFolder());
        auto lock = std::make_unique<QLockFile>(lockPathOf(m_path));
        lock->setStaleLockTime(0); // held as long as this program lives
        if (!lock->tryLock(0))
            throw AppError(u"Не удалось занять копию для восстановления ведомости"_s);
        m_lock = std::move(lock);
    }
    // m_written and m_exists change only after the atomic write succeeds; if it throws, the copy's
    // state stays as it was.
    writeFileAtomically(m_path, bytes);
    m_written = generation;
    m_exists = true;
}

void RecoveryCopy::remove(quint64 generation)
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    // Raising m_written here makes a slower write of an older generation return without bringing
    // the copy back.
    m_written = std::max(m_written, generation);
    if (m_exists)
        QFile::remove(m_path);
    m_exists = false;
    m_lock.reset(); // unlocks and removes the lock file
}

bool RecoveryCopy::exists() const
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    return m_exists;
}

// A copy whose lock can be taken has no live owner; the lock is kept in the entry, shared between
// copies of it, so the copy stays claimed while it is offered.
std::vector<OrphanedCopy> orphanedCopies()
{
    std::vector<OrphanedCopy> found;
    const QDir folder(recoveryFolder());
    if (!folder.exists())
        return found;
    const QStringList names = folder.entryList(
        { kPrefix + u'*' + QString::fromUtf16(kJobExtension) }, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        OrphanedCopy copy;
        copy.path = folder.filePath(name);
        copy.lock = std::make_shared<QLockFile>(lockPathOf(copy.path));
        copy.lock->setStaleLockTime(0);
        if (!copy.lock->tryLock(0))
            continue; // a running program's copy, or another start offering it now
        try {
            const OpenedJob job = openJobFile(copy.path);
            copy.jobPath = job.recoveryOf;
            copy.savedAt = job.savedAt;
            copy.positions = static_cast<int>(job.positions.size());
        } catch (const AppError &) {
            copy.savedAt = QFileInfo(copy.path).lastModified();
        }
        found.push_back(std::move(copy));
    }
    // The newest copies come first.
    std::sort(found.begin(), found.end(),
        [](const OrphanedCopy &a, const OrphanedCopy &b) { return a.savedAt > b.savedAt; });
    return found;
}

// The file goes first, then the lock is released, so no other start can claim the copy in between.
void removeOrphanedCopy(const OrphanedCopy &copy)
{
    QFile::remove(copy.path);
    if (copy.lock)
        copy.lock->unlock();
}
