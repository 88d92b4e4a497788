// The recovery copies of changed jobs and the search for orphaned ones.
#include "files/recovery.h"

#include "base/app_error.h"
#include "base/atomic_file.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Every copy's file name starts with this; orphanedCopies finds copies by this prefix together
// with the job extension.
const QString kPrefix = u"recovery-"_s;

QString lockPathOf(const QString &copyPath)
{
    // Expects the path to end in the job extension, which holds for names made by the constructor
    // and by orphanedCopies's filter; the lock sits beside the copy under the same stem, e.g.
    // "recovery-1234-9f3a" plus the extension gives "recovery-1234-9f3a.lock".
    return copyPath.chopped(QString::fromUtf16(kJobExtension).size()) + u".lock"_s;
}
} // namespace

QString recoveryFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is treated like an unset one, so the copy goes under
    // ~/.local/state.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + u"/.local/state"_s;
    return state + u"/kladomer"_s;
}

QString fallbackRecoveryFolder()
{
    // Resolved against the working folder at each call, so the path stored by the constructor and
    // the one searched by orphanedCopies agree only while the working folder stays the same.
    return QDir::current().absoluteFilePath(u"data"_s);
}

RecoveryCopy::RecoveryCopy()
{
    // The process id plus a random 32-bit number in hex keeps the names of different programs
    // apart; the same name is used in both folders.
    const QString name = kPrefix + QString::number(::getpid()) + u'-'
        + QString::number(QRandomGenerator::global()->generate(), 16)
        + QString::fromUtf16(kJobExtension);
    m_primary.path = recoveryFolder() + u'/' + name;
    m_fallback.path = fallbackRecoveryFolder() + u'/' + name;
}

RecoveryCopy::~RecoveryCopy() = default; // the copy stays: only remove() takes it away

void RecoveryCopy::writeAt(Place &place, const QByteArray &bytes)
{
    // The lock is taken on the first write at a place and kept, so later writes reuse it; if
    // another process holds it, the write fails before any bytes are written.
    if (!place.lock) {
        auto lock = std::make_unique<QLockFile>(lockPathOf(place.path));
        lock->setStaleLockTime(0); // held as long as this program lives
        if (!lock->tryLock(0))
            throw AppError(u"не удалось занять файл копии"_s);
        place.lock = std::move(lock);
    }
    // If the atomic write throws, the place keeps its lock and `exists` keeps its old value.
    writeFileAtomically(place.path, bytes);
    place.exists = true;
}

void RecoveryCopy::clear(Place &place)
{
    if (place.exists)
        QFile::remove(place.path);
    place.exists = false;
    // The file is removed before the lock is released, so a scan taking the lock afterwards never
    // finds a copy that is being deleted.
    place.lock.reset(); // unlocks and removes the lock file
}

void RecoveryCopy::write(const Statement &statement, const QString &jobPath, quint64 generation)
{
    // The bytes are built before the mutex is taken, so building a large job does not hold up
    // other threads; the generation check then decides whether they are written.
    const QByteArray bytes = jobFileBytes(statement, QDateTime::currentDateTime(), jobPath);
    const std::lock_guard<std::mutex> guard(m_mutex);
    // E.g. with generation 5 on disk, a late write of generation 4 returns without touching the
    // disk.
    if (generation < m_written)
        return; // a newer state is on disk already
    QString why;
    try {
        // A failed mkpath is turned into an error code, ENOTDIR when something is already at the
        // path and EACCES otherwise, so the message carries a system error text.
        if (!QDir().mkpath(recoveryFolder()))
            throw EInOutError(QFileInfo(recoveryFolder()).exists() ? ENOTDIR : EACCES);
        writeAt(m_primary, bytes);
        m_written = generation;
        m_inFallback = false;
        // At most one place keeps the copy after a successful write.
        clear(m_fallback); // the recovery folder works again
        return;
    } catch (const EInOutError &e) {
        why = systemErrorText(e.errorCode());
    } catch (const AppError &e) {
        why = e.message();
    }
    // The data folder is never made here: where there is none, there is no fallback either.
    try {
        if (!QFileInfo(fallbackRecoveryFolder()).isDir())
            throw EInOutError(ENOENT);
        writeAt(m_fallback, bytes);
        m_written = generation;
        m_inFallback = true;
        clear(m_primary);
        return;
    } catch (const AppError &) {
        // A failed fallback write also removes any earlier fallback copy and releases that lock;
        // the error thrown below gives the primary folder's reason only.
        clear(m_fallback);
    }
    throw AppError(
        u"Не удалось сохранить копию ведомости для восстановления в папку «%1»: %2"_s.arg(
            QDir::toNativeSeparators(recoveryFolder()), why));
}

void RecoveryCopy::remove(quint64 generation)
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    // Raising the mark makes any write of a lower generation still waiting for the mutex return
    // early, so that write cannot bring the removed copy back.
    m_written = std::max(m_written, generation);
    clear(m_primary);
    clear(m_fallback);
    m_inFallback = false;
}

bool RecoveryCopy::exists() const
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    return m_primary.exists || m_fallback.exists;
}

QString RecoveryCopy::path() const
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    // Before any write this is the primary path.
    return m_inFallback ? m_fallback.path : m_primary.path;
}

bool RecoveryCopy::inFallback() const
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    return m_inFallback;
}

std::vector<OrphanedCopy> orphanedCopies()
{
    std::vector<OrphanedCopy> found;
    // The recovery folder is searched before the fallback; both sets of names go into one list and
    // are sorted by time further on.
    for (const QString &where : { recoveryFolder(), fallbackRecoveryFolder() }) {
        const QDir folder(where);
        if (!folder.exists())
            continue;
        const QStringList names = folder.entryList(
            { kPrefix + u'*' + QString::fromUtf16(kJobExtension) }, QDir::Files, QDir::Name);
        for (const QString &name : names)
            found.push_back(OrphanedCopy { folder.filePath(name), {}, {}, 0, nullptr });
    }
    std::vector<OrphanedCopy> offered;
    for (OrphanedCopy &copy : found) {
        copy.lock = std::make_shared<QLockFile>(lockPathOf(copy.path));
        copy.lock->setStaleLockTime(0);
        // tryLock(0) returns at once, so a copy held elsewhere costs no wait; its lock object is
        // dropped together with `found`.
        if (!copy.lock->tryLock(0))
            continue; // a running program's copy, or another start offering it now
        try {
            // A copy that was locked stays locked through the shared lock in the returned entry
            // until that lock is released, so two starts do not offer the same copy.
            const JobSummary job = summarizeJobFile(copy.path);
            copy.jobPath = job.recoveryOf;
            copy.savedAt = job.savedAt;
            copy.positions = job.positions;
        } catch (const AppError &) {
            // An unreadable copy keeps an empty job path and zero positions, and takes its time
            // from the file's modification time.
            copy.savedAt = QFileInfo(copy.path).lastModified();
        }
        offered.push_back(std::move(copy));
    }
    std::sort(offered.begin(), offered.end(),
        [](const OrphanedCopy &a, const OrphanedCopy &b) { return a.savedAt > b.savedAt; });
    return offered;
}

void removeOrphanedCopy(const OrphanedCopy &copy)
{
    // The file goes before the lock is released, as in clear; an entry without a lock only has its
    // file removed.
    QFile::remove(copy.path);
    if (copy.lock)
        copy.lock->unlock();
}
