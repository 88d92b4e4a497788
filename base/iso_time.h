// A moment written for a file as ISO 8601 with its offset from UTC («2026-12-13T12:43:58+03:00»,
// «Z» for UTC), so that a file read in another time zone still says when.
#pragma once

#include <QDateTime>
#include <QString>

inline QString isoTimeText(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const int offset = moment.offsetFromUtc();
    if (offset == 0)
        return moment.toUTC().toString(Qt::ISODate);
    return moment.toOffsetFromUtc(offset).toString(Qt::ISODate);
}
