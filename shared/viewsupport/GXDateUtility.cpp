#include "shared/viewsupport/GXDateUtility.h"

#include <QDate>
#include <QTime>

#include <limits>

namespace {

constexpr qint64 kSecondsPerDay = 86400;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// QDate counts 1 BC as year -1; the calendar's years count on through 0.
int qdateYear(qint64 year)
{
    return int(year <= 0 ? year - 1 : year);
}

// Year, month and day rolled over as the calendar counts; invalid beyond what it can hold.
QDate civilDate(qint64 year, qint64 month, qint64 day)
{
    constexpr qint64 kYearLimit = std::numeric_limits<int>::max() / 2;
    if (year > kYearLimit || year < -kYearLimit || month > kYearLimit || month < -kYearLimit)
        return QDate();
    const qint64 total = year * 12 + (month - 1);
    const qint64 y = floorDiv(total, 12);
    const int m = int(total - y * 12) + 1;
    if (y > kYearLimit || y < -kYearLimit)
        return QDate();
    return QDate(qdateYear(y), m, 1).addDays(day - 1);
}

// A local wall-clock time; a time that a clock change skips comes out just after the change.
QDateTime localDateTime(const QDate& date, qint64 seconds)
{
    if (!date.isValid())
        return QDateTime();
    const QDate day = date.addDays(floorDiv(seconds, kSecondsPerDay));
    const qint64 rest = seconds - floorDiv(seconds, kSecondsPerDay) * kSecondsPerDay;
    if (rest == 0)
        return day.startOfDay();
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(rest * 1000));
    const QDateTime local(day, time);
    if (local.isValid() || !day.isValid())
        return local;
    // Skipped by a clock change: read with the offset in force before it, which moves the
    // time forward by the length of the gap.
    const qint64 asUtc = QDateTime(day, time, Qt::UTC).toSecsSinceEpoch();
    const int before = QDateTime::fromSecsSinceEpoch(asUtc - kSecondsPerDay).offsetFromUtc();
    return QDateTime::fromSecsSinceEpoch(asUtc - before);
}

} // namespace

QDateTime GXDateUtility::makeNSDateWithYear(quint32 year, quint32 month, quint32 day)
{
    return localDateTime(civilDate(year, month, day), 0);
}

QDateTime GXDateUtility::makeNSDateWithYear(quint32 year, quint32 month, quint32 day, quint32 hour, quint32 minute,
                                            quint32 second)
{
    return localDateTime(civilDate(year, month, day), qint64(hour) * 3600 + qint64(minute) * 60 + second);
}

quint32 GXDateUtility::lastDayAtYear(quint32 year, quint32 month)
{
    const QDate first = civilDate(year, month, 1);
    return first.isValid() ? quint32(first.daysInMonth()) : 0;
}

quint32 GXDateUtility::weekdayOfTopDay(quint32 year, quint32 month)
{
    const QDate first = civilDate(year, month, 1);
    if (!first.isValid())
        return 0;
    // The calendar's weekday counts 1 Sunday to 7 Saturday.
    const int weekday = first.dayOfWeek() % 7 + 1;
    return quint32((weekday + 5) % 7);
}
