#include "addons/calendar/records/CalendarFileObject.h"

QString CalendarFileObject::filePath() const
{
    if (m_folderPath.isEmpty())
        return m_fileName;
    if (m_folderPath.endsWith(QLatin1Char('/')))
        return m_folderPath + m_fileName;
    return m_folderPath + QLatin1Char('/') + m_fileName;
}
