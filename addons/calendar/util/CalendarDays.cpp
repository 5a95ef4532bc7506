/*
 * Converts between moments, local calendar days, text keys and day ranges. Most of it rests on
 * localDay() and dayStart(), which go from a moment to its local day and back to that day's first
 * moment. WallClockDays reads the days of stored dates in bulk and caches per day and per year
 * what it learns about the zone's offset changes, so the costly conversion runs only for days near
 * a change.
 */
#include "addons/calendar/util/CalendarDays.h"

#include "catalog/db/CorvexObjectExtensionUtil.h"

#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>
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
    // An invalid day stores 0, which makes today() follow the system clock again.
    fixedToday.store(day.isValid() ? day.toJulianDay() : 0);
}

QDateTime CalendarDays::dayStart(const QDate& day)
{
    // startOfDay gives the first moment that exists, which is later than 00:00 where a clock
    // change skips midnight.
    return day.isValid() ? day.startOfDay(Qt::LocalTime) : QDateTime();
}

QDate CalendarDays::localDay(const QDateTime& date)
{
    return date.isValid() ? date.toLocalTime().date() : QDate();
}

QString CalendarDays::mediumDate(const QDate& day, const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Drops the weekday with the separators after it and shortens the month: "dddd, MMMM d, yyyy"
    // ends up as "MMM d, yyyy".
    format.remove(QRegularExpression(QStringLiteral("d{4}[,\\s\\.]*")));
    format.remove(QRegularExpression(QStringLiteral("[,\\s]*d{4}$")));
    format.replace(QRegularExpression(QStringLiteral("M{4}")), QStringLiteral("MMM"));
    return locale.toString(day, format.trimmed());
}

QDateTime CalendarDays::timeCleared(const QDateTime& date)
{
    return dayStart(localDay(date));
}

QDateTime CalendarDays::addDays(const QDateTime& date, qint64 days)
{
    // Counts calendar days, not blocks of 24 hours, so a 23 or 25 hour day can't shift the result;
    // the time of day is dropped.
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
    // Reads back what dayKey() writes. Digits that name no real day, such as 20240230, still parse
    // but give an invalid QDate.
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
    // The types must match exactly, so a date held as text is refused. The outputs are written
    // only on success, and either may be null.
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
        // Expects ascending, distinct days: the 3rd, 4th, 5th and 9th give 3–5 and 9–9. A repeated
        // day is not the next day, so it closes the run and starts another.
        if (previous.isValid() && previous.addDays(1) == day) {
            previous = day;
            continue;
        }
        if (previous.isValid())
            ranges.append(range(start, previous));
        start = previous = day;
    }
    // The last run has no following day to close it; with no valid input there is none to add.
    if (previous.isValid())
        ranges.append(range(start, previous));
    return ranges;
}

CalendarDays::WallClockDays::WallClockDays()
    : m_zone(QTimeZone::systemTimeZone())
{
    // Without the zone's list of changes each day asks the C library, whose local time costs a
    // zone lookup (and a file status) each time.
    if (!m_zone.isValid() || !m_zone.hasTransitions())
        m_zone = QTimeZone();
}

QDate CalendarDays::WallClockDays::dayOf(const QDateTime& stored, bool* steadyDay)
{
    // Set first, so that an invalid date reports false too.
    if (steadyDay)
        *steadyDay = false;
    if (!stored.isValid())
        return QDate();
    const QDate day = stored.toUTC().date();
    auto steady = m_steady.constFind(day.toJulianDay());
    if (steady == m_steady.cend())
        steady = m_steady.insert(day.toJulianDay(), isSteady(day));
    if (steadyDay)
        *steadyDay = *steady;
    // On a steady day the UTC date is the answer as it stands; other days take the full
    // conversion.
    if (*steady)
        return day;
    return localDay(CorvexObjectExtensionUtil::localDateFromGmtDate(stored));
}

bool CalendarDays::WallClockDays::isSteady(const QDate& day)
{
    if (m_zone.isValid()) {
        // Each year's changes are listed once. The three spare days at both ends catch changes
        // whose marks cross the year's edge: one on 1 January also marks 31 December.
        if (!m_yearsListed.contains(day.year())) {
            m_yearsListed.insert(day.year());
            // A change marks the local days it falls on by the offsets before and after it,
            // and the day before them (a change at midnight is the end of that day).
            const QDateTime from(QDate(day.year(), 1, 1).addDays(-3), QTime(0, 0), Qt::UTC);
            const QDateTime to(QDate(day.year() + 1, 1, 1).addDays(3), QTime(0, 0), Qt::UTC);
            for (const QTimeZone::OffsetData& change : m_zone.transitions(from, to)) {
                // One second before the change still has the old offset. With a change at 01:00
                // UTC on 31 March from +1 h to +2 h, the local times are 02:00 and 03:00, so the
                // 30th and 31st are marked.
                const int before = m_zone.offsetFromUtc(change.atUtc.addSecs(-1));
                const QDate first = change.atUtc.addSecs(std::min(before, change.offsetFromUtc)).date();
                const QDate last = change.atUtc.addSecs(std::max(before, change.offsetFromUtc)).date();
                for (QDate marked = first.addDays(-1); marked <= last; marked = marked.addDays(1))
                    m_changeDays.insert(marked.toJulianDay());
            }
        }
        // Far from any change the offset is the same all day; near one, the midnights tell.
        if (!m_changeDays.contains(day.toJulianDay()))
            return true;
    }
    // A marked day may still be steady: in that example the 30th has +1 h at both midnights and
    // passes, while the 31st has +1 h and then +2 h and fails. A midnight without an offset makes
    // the days on both sides of it unsteady.
    const std::optional<int> start = midnightOffset(day);
    const std::optional<int> next = midnightOffset(day.addDays(1));
    return start && next && *start == *next;
}

std::optional<int> CalendarDays::WallClockDays::midnightOffset(const QDate& day)
{
    auto known = m_midnights.constFind(day.toJulianDay());
    // Neighbouring days share a midnight, so its offset is kept, and so is the finding that it has
    // none.
    if (known == m_midnights.cend()) {
        const QDateTime midnight(day, QTime(0, 0), Qt::LocalTime);
        known = m_midnights.insert(day.toJulianDay(),
                                   midnight.isValid() ? std::optional<int>(midnight.offsetFromUtc()) : std::nullopt);
    }
    return *known;
}
