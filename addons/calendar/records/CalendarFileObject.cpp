/*
 * Builds a file's path and its shooting time, the local time on demand and the second count at
 * once.
 */
#include "addons/calendar/records/CalendarFileObject.h"

#include "catalog/db/CorvexObjectExtensionUtil.h"

QString CalendarFileObject::filePath() const
{
    if (m_folderPath.isEmpty())
        return m_fileName;
    if (m_folderPath.endsWith(QLatin1Char('/')))
        return m_folderPath + m_fileName;
    return m_folderPath + QLatin1Char('/') + m_fileName;
}

QDateTime CalendarFileObject::takenDateTime() const
{
    // Threads sharing the record convert only once; setTaken must therefore come before the first
    // call, since a later one does not renew the local time.
    std::call_once(m_localMade,
                   [this] { m_takenDateTime = CorvexObjectExtensionUtil::localDateFromGmtDate(m_storedTaken); });
    return m_takenDateTime;
}

void CalendarFileObject::setTaken(const QDateTime& stored, const QDate& day, bool steadyDay)
{
    m_storedTaken = stored;
    m_takenDay = day;
    m_steadyDay = steadyDay && day.isValid();
    const qint64 msecs = stored.isValid() ? stored.toMSecsSinceEpoch() : 0;
    // Division truncates toward zero, so a negative remainder takes off one more: -1500 ms gives
    // -1 - 1 = -2.
    m_wallClockSeconds = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
}
