#include "common/util/NSDateUtility.h"

#include <QTimeZone>

QDateTime NSDateUtility::dateWithoutTime(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    return QDateTime(date.toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
}
