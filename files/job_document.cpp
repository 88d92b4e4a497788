// The job document: its file, lock and recovery copy.
#include "files/job_document.h"

#include "base/atomic_file.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"
#include "files/job_file.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {
QString fallbackNotice()
{
    return u"Папка копий для восстановления «%1» недоступна: копия ведомости записывается в "
           u"папку «%2»"_s.arg(QDir::toNativeSeparators(recoveryFolder()),
               QDir::toNativeSeparators(fallbackRecoveryFolder()));
}
} // namespace

JobDocument::JobDocument(QObject *parent)
    : QObject(parent)
    , m_recovery(std::make_unique<RecoveryCopy>())
{
    m_writer.setMaxThreadCount(1);
}

JobDocument::~JobDocument()
{
    m_writer.waitForDone(); // the writer uses the copy
}

JobLock::Attempt JobDocument::claim(const QString &path, bool takeOver)
{
    if (path == m_path && m_lock.held() && !takeOver)
        return {};
    if (path == m_path) // the job's own file: its lock is taken anew
        m_lock.release();
    return takeOver ? m_claim.takeOver(path) : m_claim.take(path);
}

void JobDocument::dropClaim()
{
    m_claim.release();
}

void JobDocument::folderStamp()
{
    const FileStamp folder = statFile(QFileInfo(m_path).absolutePath());
    m_folderDevice = folder.device;
    m_folderInode = folder.inode;
}

bool JobDocument::adopt(const QString &path, const FileStamp &stamp)
{
    if (path.isEmpty()) {
        forget();
        return true;
    }
    if (m_claim.jobPath() == path) {
        m_lock.release();
        m_lock.swap(m_claim);
    } else if (m_lock.jobPath() != path) {
        m_lock.release();
        const JobLock::Attempt attempt = m_lock.take(path);
        if (attempt.taken == JobLock::Taken::ByOther || attempt.taken == JobLock::Taken::Broken)
            return false;
    }
    m_claim.release();
    m_path = path;
    m_stamp = stamp;
    m_hadLock = m_lock.held();
    folderStamp();
    return true;
}

void JobDocument::forget()
{
    m_claim.release();
    m_lock.release();
    m_path.clear();
    m_stamp = {};
    m_hadLock = false;
    m_folderDevice = m_folderInode = 0;
}

JobDocument::Check JobDocument::check() const
{
    if (m_path.isEmpty())
        return Check::Fine;
    // The folder the job was opened in: gone, unreachable or another one in its place.
    int error = 0;
    const FileStamp folder = statFile(QFileInfo(m_path).absolutePath(), &error);
    if (!folder.exists || folder.device != m_folderDevice || folder.inode != m_folderInode)
        return Check::FolderGone;
    if (m_hadLock && m_lock.gone())
        return Check::FolderGone;
    if (m_hadLock && !m_lock.stillOurs())
        return Check::LockTaken;
    const FileStamp now = statFile(m_path, &error);
    if (!now.exists)
        return error == ENOENT ? Check::Fine : Check::FolderGone;
    if (!m_stamp.exists)
        return Check::Changed; // a file appeared where there was none
    if (now.sameMetadata(m_stamp))
        return Check::Fine;
    // Touched, copied back or rewritten: the same bytes are the same file.
    try {
        FileStamp read;
        readRegularFile(m_path, kMaxJobFileBytes, &read);
        return read.hash == m_stamp.hash ? Check::Fine : Check::Changed;
    } catch (const AppError &) {
        return Check::Changed;
    }
}

void JobDocument::save(const QString &path, const Statement &statement)
{
    const QByteArray bytes = jobFileBytes(statement, QDateTime::currentDateTime());
    try {
        writeFileAtomically(path, bytes);
    } catch (const EInOutError &e) {
        throw AppError(u"Не удалось сохранить ведомость в файл «%1»: %2"_s.arg(
            QFileInfo(path).fileName(), systemErrorText(e.errorCode())));
    }
    FileStamp stamp = statFile(path);
    stamp.hash = contentHash(bytes);
    if (path != m_path) {
        m_lock.release();
        m_lock.take(path); // where none can be made, the job is simply not locked
        m_path = path;
        m_hadLock = m_lock.held();
    } else if (!m_lock.held() || !m_lock.stillOurs()) {
        // Written over by the user's word: the lock is this program's again where it can be.
        if (m_lock.take(path).taken != JobLock::Taken::Yes)
            m_lock.release();
        m_hadLock = m_lock.held();
    }
    m_stamp = stamp;
    folderStamp();
}

void JobDocument::keepRecovery(const Statement &statement)
{
    // The statement is copied here (its texts are shared, not copied) and written by the
    // writer's thread, so the window never waits for the disk.
    const quint64 generation = ++m_generation;
    m_writer.start([this, snapshot = statement, path = m_path, generation] {
        QString problem;
        try {
            m_recovery->write(snapshot, path, generation);
        } catch (const AppError &e) {
            problem = e.message();
        } catch (const std::exception &) {
            problem = u"Не удалось сохранить копию ведомости для восстановления"_s;
        }
        if (problem.isEmpty() && m_recovery->inFallback())
            problem = fallbackNotice();
        QMetaObject::invokeMethod(
            this, [this, problem] { recoveryWritten(problem); }, Qt::QueuedConnection);
    });
}

void JobDocument::writeRecoveryNow(const Statement &statement)
{
    try {
        m_recovery->write(statement, m_path, ++m_generation);
    } catch (const AppError &e) {
        recoveryWritten(e.message());
        throw;
    }
    recoveryWritten(m_recovery->inFallback() ? fallbackNotice() : QString());
}

void JobDocument::dropRecovery()
{
    m_recovery->remove(++m_generation);
    recoveryWritten({});
}

QString JobDocument::recoveryProblem() const
{
    return m_recoveryProblem;
}

void JobDocument::recoveryWritten(const QString &problem)
{
    if (problem == m_recoveryProblem)
        return;
    m_recoveryProblem = problem;
    emit recoveryProblemChanged(problem);
}
