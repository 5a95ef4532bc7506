#include "common/util/NSDateUtility.h"

#include <QTimeZone>

QDateTime NSDateUtility::dateWithoutTime(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    return date.toLocalTime().date().startOfDay(Qt::LocalTime);
}

QDateTime NSDateUtility::localDateTime(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local;
    // In a gap: the reading counts with the offset in force just before the gap, found at
    // the last valid reading before it (gaps are shorter than a day).
    const QDateTime reading(date, time, Qt::UTC);
    for (int step = 1; step <= 96; ++step) {
        const QDateTime earlier = reading.addSecs(-900 * step);
        const QDateTime before(earlier.date(), earlier.time(), Qt::LocalTime);
        if (before.isValid())
            return reading.addSecs(-before.offsetFromUtc()).toLocalTime();
    }
    return {};
}
