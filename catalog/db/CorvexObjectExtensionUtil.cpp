#include "catalog/db/CorvexObjectExtensionUtil.h"


namespace {

QTime wholeSeconds(const QTime& t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

} // namespace

QDateTime CorvexObjectExtensionUtil::gmtDateFromLocalDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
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
