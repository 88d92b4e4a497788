// Reading a whole file safely: only a regular file is opened (a named pipe, a device, a socket
// or a folder is refused before anything waits on it), it is opened without blocking, and its
// size is checked while it is read, not only from what the file system says of it, so a link to
// a device or a file that grows without end never fills the memory.
#pragma once

#include "base/app_error.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

// A failed read; the message says why in Russian, without the file's name (the caller names it).
class FileReadError : public AppError {
public:
    FileReadError(QString message, int errorCode = 0);
    int errorCode() const noexcept { return m_errorCode; } // the system's, or 0
private:
    int m_errorCode;
};

// What a file was when it was read: enough to tell later whether another program changed it.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray hash; // of its bytes

    // Size, time and identity alike: a file that nobody touched.
    bool sameMetadata(const FileStamp &other) const
    {
        return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs
            && device == other.device && inode == other.inode;
    }
};

// The stamp of the file at the path as the file system gives it now (no hash); `exists` is false
// when there is no such file. `error` gets the system's error code of a failed look, else 0.
FileStamp statFile(const QString &path, int *error = nullptr);
// The hash the stamps keep of a file's bytes.
QByteArray contentHash(const QByteArray &bytes);

// Told while a file is read: bytes read so far of the total; returns false to stop (the read
// then throws FileReadCancelled).
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

class FileReadCancelled : public AppError {
public:
    FileReadCancelled();
};

// The whole file at the path, at most `maxBytes`; throws FileReadError. `stamp`, when given,
// gets what the file was as it was opened, with the hash of the bytes read.
QByteArray readRegularFile(const QString &path, qint64 maxBytes, FileStamp *stamp = nullptr,
    const ReadProgress &progress = {});
// The first `headBytes` of the file (all of a shorter one), checked and opened alike.
QByteArray readRegularFileHead(const QString &path, qsizetype headBytes);
