// Reading whole regular files with a size limit, and the stamps that tell a changed file.
#include "base/file_read.h"

#include "base/system_error_text.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Why a file of this type is not read, or empty for a regular file.
QString notARegularFile(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return u"это папка, а не файл"_s;
    if (S_ISFIFO(mode))
        return u"это не файл, а именованный канал"_s;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"это не файл, а устройство"_s;
    if (S_ISSOCK(mode))
        return u"это не файл, а сокет"_s;
    return u"это не обычный файл"_s;
}

FileStamp stampOf(const struct stat &info)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    return stamp;
}

QString tooLarge(qint64 maxBytes)
{
    return u"файл больше %1 МБ"_s.arg(maxBytes >> 20);
}

// A regular file opened for reading, closed with this object. Looked at before it is opened
// (opening a pipe or a device may wait or do something), and what was opened looked at again:
// another file may have been swapped in since.
class RegularFile {
public:
    explicit RegularFile(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::stat(name.constData(), &m_info) != 0)
            throw FileReadError(systemReadErrorText(errno), errno);
        if (const QString why = notARegularFile(m_info.st_mode); !why.isEmpty())
            throw FileReadError(why);
        m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0)
            throw FileReadError(systemReadErrorText(errno), errno);
        if (::fstat(m_fd, &m_info) != 0) {
            const int error = errno;
            ::close(m_fd);
            throw FileReadError(systemReadErrorText(error), error);
        }
        if (const QString why = notARegularFile(m_info.st_mode); !why.isEmpty()) {
            ::close(m_fd);
            throw FileReadError(why);
        }
    }
    ~RegularFile() { ::close(m_fd); }
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    const struct stat &info() const { return m_info; }
    // Reads into `to` up to `size` bytes: the count read, 0 at the end; throws FileReadError.
    qsizetype read(char *to, qsizetype size)
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, to, size_t(size));
            if (n >= 0)
                return qsizetype(n);
            if (errno != EINTR)
                throw FileReadError(systemReadErrorText(errno), errno);
        }
    }

private:
    struct stat m_info { };
    int m_fd = -1;
};
} // namespace

FileReadError::FileReadError(QString message, int errorCode)
    : AppError(std::move(message))
    , m_errorCode(errorCode)
{
}

FileReadCancelled::FileReadCancelled()
    : AppError(u"чтение файла отменено"_s)
{
}

FileStamp statFile(const QString &path, int *error)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (error)
            *error = errno;
        return {};
    }
    if (error)
        *error = 0;
    return stampOf(info);
}

QByteArray contentHash(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

QByteArray readRegularFile(
    const QString &path, qint64 maxBytes, FileStamp *stamp, const ReadProgress &progress)
{
    RegularFile file(path);
    const struct stat &info = file.info();
    if (info.st_size > maxBytes)
        throw FileReadError(tooLarge(maxBytes));
    const qint64 total = info.st_size;
    QByteArray bytes;
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    constexpr qsizetype kChunk = 1 << 20;
    bytes.reserve(qsizetype(total) + kChunk); // read whole without growing, as a rule
    for (;;) {
        const qsizetype at = bytes.size();
        if (at + kChunk > bytes.capacity())
            bytes.reserve(std::max<qsizetype>(at + kChunk, bytes.capacity() * 3 / 2));
        bytes.resize(at + kChunk);
        qsizetype n = 0;
        try {
            n = file.read(bytes.data() + at, kChunk);
        } catch (...) {
            bytes.resize(at);
            throw;
        }
        bytes.resize(at + n);
        if (n == 0)
            break;
        if (bytes.size() > maxBytes) // a file that grows while it is read
            throw FileReadError(tooLarge(maxBytes));
        if (stamp)
            hash.addData(QByteArrayView(bytes.constData() + at, n));
        if (progress && !progress(bytes.size(), std::max<qint64>(total, bytes.size())))
            throw FileReadCancelled();
    }
    if (stamp) {
        *stamp = stampOf(info);
        stamp->hash = hash.result();
    }
    return bytes;
}

QByteArray readRegularFileHead(const QString &path, qsizetype headBytes)
{
    RegularFile file(path);
    QByteArray bytes(headBytes, Qt::Uninitialized);
    qsizetype at = 0;
    while (at < headBytes) {
        const qsizetype n = file.read(bytes.data() + at, headBytes - at);
        if (n == 0)
            break;
        at += n;
    }
    bytes.truncate(at);
    return bytes;
}
