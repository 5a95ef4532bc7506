#include "catalog/db/CorvexObjectExtensionUtil.h"

#include <QByteArray>

#include <array>
#include <chrono>
#include <cstdlib>
#include <limits>

namespace {

QTime wholeSeconds(const QTime& t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

int offsetFromTheCLibrary(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toLocalTime().offsetFromUtc();
}

// The zone's offset at an instant, from a small table of quarter hours for each thread: a
// scan turns tens of thousands of dates, and each local time of the C library takes a lock
// of the whole process. A quarter hour whose two ends have one offset has it throughout (no
// zone changes twice so fast). The table starts afresh when TZ changes, and forgets within a
// second, so that a change of the system's zone shows at once.
int localOffsetAt(qint64 seconds)
{
    constexpr qint64 kQuarter = 15 * 60;
    struct Slot {
        qint64 quarter = std::numeric_limits<qint64>::min();
        int offset = 0;
        std::chrono::steady_clock::time_point readAt;
    };
    thread_local std::array<Slot, 64> table;
    thread_local QByteArray zone;
    const char* now = std::getenv("TZ");
    if (zone != QByteArrayView(now ? now : "")) {
        zone = now ? now : "";
        table.fill(Slot());
    }
    const qint64 quarter = seconds >= 0 ? seconds / kQuarter : (seconds - kQuarter + 1) / kQuarter;
    Slot& slot = table[size_t(quarter & 63)];
    const auto clock = std::chrono::steady_clock::now();
    if (slot.quarter == quarter && clock - slot.readAt < std::chrono::seconds(1))
        return slot.offset;
    const int atStart = offsetFromTheCLibrary(quarter * kQuarter);
    if (atStart != offsetFromTheCLibrary(quarter * kQuarter + kQuarter - 1))
        return offsetFromTheCLibrary(seconds);
    slot = { quarter, atStart, clock };
    return atStart;
}

} // namespace

QDateTime CorvexObjectExtensionUtil::gmtDateFromLocalDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    if (date.timeSpec() == Qt::UTC) {
        // The wall-clock reading of the instant, in whole seconds.
        const qint64 msecs = date.toMSecsSinceEpoch();
        const qint64 seconds = msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000;
        return QDateTime::fromSecsSinceEpoch(seconds + localOffsetAt(seconds), Qt::UTC);
    }
    const QDateTime local = date.toLocalTime();
    return QDateTime(local.date(), wholeSeconds(local.time()), Qt::UTC);
}

QDateTime CorvexObjectExtensionUtil::localDateFromGmtDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    const QDateTime gmt = date.toUTC();
    return QDateTime(gmt.date(), wholeSeconds(gmt.time()), Qt::LocalTime);
}

QDateTime CorvexObjectExtensionUtil::wallClockFromGmtDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    const QDateTime gmt = date.toUTC();
    return QDateTime(gmt.date(), wholeSeconds(gmt.time()), Qt::UTC);
}

QDateTime CorvexObjectExtensionUtil::storedNullDate()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}
