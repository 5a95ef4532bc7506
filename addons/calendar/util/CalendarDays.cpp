#include "addons/calendar/util/CalendarDays.h"

#include "catalog/db/CorvexObjectExtensionUtil.h"

#include <QVariantMap>

#include <atomic>

namespace {

// Julian day of the fixed today; 0 for none.
std::atomic<qint64> fixedToday { 0 };

} // namespace

QDate CalendarDays::today()
{
    const qint64 fixed = fixedToday.load();
    return fixed != 0 ? QDate::fromJulianDay(fixed) : QDate::currentDate();
}

void CalendarDays::setFixedToday(const QDate& day)
{
    fixedToday.store(day.isValid() ? day.toJulianDay() : 0);
}

QDateTime CalendarDays::dayStart(const QDate& day)
{
    return day.isValid() ? day.startOfDay(Qt::LocalTime) : QDateTime();
}

QDate CalendarDays::localDay(const QDateTime& date)
{
    return date.isValid() ? date.toLocalTime().date() : QDate();
}

QDateTime CalendarDays::timeCleared(const QDateTime& date)
{
    return dayStart(localDay(date));
}

QDateTime CalendarDays::addDays(const QDateTime& date, qint64 days)
{
    const QDate day = localDay(date);
    return day.isValid() ? dayStart(day.addDays(days)) : QDateTime();
}

QString CalendarDays::monthKey(int year, int month)
{
    return QString::asprintf("%04d%02d", year, month);
}

QString CalendarDays::dayKey(int year, int month, int day)
{
    return QString::asprintf("%04d%02d%02d", year, month, day);
}

QString CalendarDays::dayKey(const QDate& day)
{
    return dayKey(day.year(), day.month(), day.day());
}

QDate CalendarDays::dayOfKey(const QString& key)
{
    if (key.size() != 8)
        return {};
    bool okYear = false, okMonth = false, okDay = false;
    const int year = key.left(4).toInt(&okYear);
    const int month = key.mid(4, 2).toInt(&okMonth);
    const int day = key.mid(6, 2).toInt(&okDay);
    if (!okYear || !okMonth || !okDay)
        return {};
    return QDate(year, month, day);
}

QVariantMap CalendarDays::range(const QDate& start, const QDate& end)
{
    return { { QLatin1String(kStartDate), dayStart(start) }, { QLatin1String(kEndDate), dayStart(end) } };
}

bool CalendarDays::rangeDays(const QVariant& value, QDate* start, QDate* end)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = value.toMap();
    const QVariant s = map.value(QLatin1String(kStartDate));
    const QVariant e = map.value(QLatin1String(kEndDate));
    if (s.typeId() != QMetaType::QDateTime || e.typeId() != QMetaType::QDateTime)
        return false;
    const QDate first = localDay(s.toDateTime());
    const QDate last = localDay(e.toDateTime());
    if (!first.isValid() || !last.isValid())
        return false;
    if (start)
        *start = first;
    if (end)
        *end = last;
    return true;
}

QVariantList CalendarDays::dateRanges(const QList<QDateTime>& dates)
{
    QVariantList ranges;
    QDate start, previous;
    for (const QDateTime& date : dates) {
        const QDate day = localDay(date);
        if (!day.isValid())
            continue;
        if (previous.isValid() && previous.addDays(1) == day) {
            previous = day;
            continue;
        }
        if (previous.isValid())
            ranges.append(range(start, previous));
        start = previous = day;
    }
    if (previous.isValid())
        ranges.append(range(start, previous));
    return ranges;
}

QDate CalendarDays::WallClockDays::dayOf(const QDateTime& stored, bool* steadyDay)
{
    if (steadyDay)
        *steadyDay = false;
    if (!stored.isValid())
        return QDate();
    const QDate day = stored.toUTC().date();
    auto steady = m_steady.constFind(day.toJulianDay());
    if (steady == m_steady.cend()) {
        const std::optional<int> start = midnightOffset(day);
        const std::optional<int> next = midnightOffset(day.addDays(1));
        steady = m_steady.insert(day.toJulianDay(), start && next && *start == *next);
    }
    if (steadyDay)
        *steadyDay = *steady;
    if (*steady)
        return day;
    return localDay(CorvexObjectExtensionUtil::localDateFromGmtDate(stored));
}

std::optional<int> CalendarDays::WallClockDays::midnightOffset(const QDate& day)
{
    auto known = m_midnights.constFind(day.toJulianDay());
    if (known == m_midnights.cend()) {
        const QDateTime midnight(day, QTime(0, 0), Qt::LocalTime);
        known = m_midnights.insert(day.toJulianDay(),
                                   midnight.isValid() ? std::optional<int>(midnight.offsetFromUtc()) : std::nullopt);
    }
    return *known;
}
