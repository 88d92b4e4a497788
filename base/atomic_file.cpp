// The atomic write of a whole file, shared by the log files, the exports and the job file, and
// the clean-up of what killed runs left behind.
#include "base/atomic_file.h"

#include "base/in_out_error.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// The process number in a name made of `prefix`, the number and "-..."; 0 when there is none.
pid_t ownerOf(const QByteArray &name, const QByteArray &prefix)
{
    bool ok = false;
    const pid_t pid = name.mid(prefix.size()).split('-').front().toInt(&ok);
    return ok ? pid : 0;
}

bool processIsGone(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Closes the descriptor and removes the temporary file unless the save went through.
class TemporaryFile {
public:
    explicit TemporaryFile(QByteArray path)
        : m_path(std::move(path))
    {
        m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        m_error = m_fd < 0 ? errno : 0;
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_error == 0 && !m_kept) // only a file this object made
            ::unlink(m_path.constData());
    }
    int fd() const { return m_fd; }
    int openError() const { return m_error; } // the error code of a failed creation
    // Closes the file; returns the error code of a failed close, 0 on success.
    int close()
    {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0 ? 0 : errno;
    }
    void keep() { m_kept = true; }
    const QByteArray &path() const { return m_path; }

private:
    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_kept = false;
};

int writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
    }
    return 0;
}

// The folder part of a path, "." for a bare name.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// Removes what saves of earlier runs left behind when they were killed mid-write: our own
// temporary files of this target whose process no longer exists.
void removeStaleTemporaries(const QByteArray &target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray prefix = target.mid(target.lastIndexOf('/') + 1) + ".tmp-";
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix))
            continue;
        if (processIsGone(ownerOf(name, prefix)))
            ::unlinkat(::dirfd(dir), name.constData(), 0);
    }
    ::closedir(dir);
}

// Flushes the folder's entry list, so that a rename survives a power cut. A file system that
// cannot sync a folder still holds the file; that is not a failed save.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the bytes at the start of the open file, over what is there; 0 or the error code.
int writeAllAt(int fd, const QByteArray &bytes)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    return writeAll(fd, bytes);
}

// Reads the whole open file; false when it cannot be read.
bool readAll(int fd, QByteArray *bytes)
{
    bytes->clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        bytes->append(chunk, n);
    }
}

// The fallback where no temporary file can be made beside the target (a read-only folder)
// but the target itself may be written. The new bytes are written over the old ones, and only
// then is the file cut to their length, so it is never empty on the way; on a failure the old
// bytes are put back. A kill in the middle can leave a mix of both: only this case is not
// atomic.
void rewriteInPlace(const QByteArray &target, const QByteArray &bytes)
{
    int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    QByteArray old;
    const bool restorable = fd >= 0 && readAll(fd, &old);
    if (fd < 0) // a file that may be written but not read: no old bytes to put back
        fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw EInOutError(errno);
    int error = writeAllAt(fd, bytes);
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (error != 0 && restorable && writeAllAt(fd, old) == 0) {
        (void)::ftruncate(fd, static_cast<off_t>(old.size()));
        (void)::fsync(fd);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        throw EInOutError(error);
}

// Removes a folder and everything under it (our own temporary folders hold plain files only).
void removeTree(int parent, const char *name)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (DIR *dir = ::fdopendir(fd)) {
            while (const dirent *entry = ::readdir(dir)) {
                const QByteArray child(entry->d_name);
                if (child == "." || child == "..")
                    continue;
                if (::unlinkat(::dirfd(dir), entry->d_name, 0) != 0 && errno == EISDIR)
                    removeTree(::dirfd(dir), entry->d_name);
            }
            ::closedir(dir);
        } else {
            ::close(fd);
        }
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);

    // An existing file that may not be written is refused, as the rename would not ask.
    struct stat existing { };
    const bool exists = ::stat(target.constData(), &existing) == 0;
    const bool existingFile = exists && S_ISREG(existing.st_mode);
    if (existingFile && ::access(target.constData(), W_OK) != 0)
        throw EInOutError(errno);

    removeStaleTemporaries(target);
    // The name holds our process number (so later runs know whose it is) and a random part; it
    // is created exclusively, and a name that happens to exist is replaced by another.
    const QByteArray stem = target + ".tmp-" + QByteArray::number(::getpid()) + '-';
    std::unique_ptr<TemporaryFile> temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = std::make_unique<TemporaryFile>(
            stem + QByteArray::number(QRandomGenerator::global()->generate(), 16));
        if (temp->openError() != EEXIST)
            break;
    }
    if (const int error = temp->openError()) {
        if (existingFile && (error == EACCES || error == EROFS || error == EPERM)) {
            temp.reset();
            rewriteInPlace(target, bytes);
            return;
        }
        throw EInOutError(error);
    }
    if (existingFile)
        ::fchmod(temp->fd(), existing.st_mode & 07777);

    if (const int error = writeAll(temp->fd(), bytes))
        throw EInOutError(error);
    if (::fsync(temp->fd()) != 0)
        throw EInOutError(errno);
    if (const int error = temp->close())
        throw EInOutError(error);
    if (::rename(temp->path().constData(), target.constData()) != 0)
        throw EInOutError(errno);
    temp->keep();
    syncFolder(folderOf(target));
}

QString temporaryFolderTemplate(const QString &purpose)
{
    return QDir::tempPath() + u'/' + purpose + u'-' + QString::number(::getpid())
        + QStringLiteral("-XXXXXX");
}

void removeStaleTemporaryFolders(const QString &purpose)
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    const QByteArray prefix = QFile::encodeName(purpose) + '-';
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const uid_t user = ::getuid();
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        struct stat info { };
        if (!name.startsWith(prefix)
            || ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Only our own folders of a process that is gone.
        if (S_ISDIR(info.st_mode) && info.st_uid == user && processIsGone(ownerOf(name, prefix)))
            removeTree(::dirfd(dir), entry->d_name);
    }
    ::closedir(dir);
}
