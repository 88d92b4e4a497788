// The memory a benchmark reports, from /proc/self/status.
#pragma once

#include <QByteArray>
#include <QFile>

// A figure of /proc/self/status in kilobytes: "VmHWM:" the peak resident memory, "VmRSS:" today's.
inline qint64 memoryKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const qsizetype length = qstrlen(field);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(length).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
