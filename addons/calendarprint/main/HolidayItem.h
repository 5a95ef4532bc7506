// One row of the holiday table: the holiday's name, the text that shows its date, and its date
// components ({year, month, day, weekdayOrdinal, weekday}).
#pragma once

#include <QString>
#include <QVariantMap>

struct HolidayItem {
    QString strHolidayName;
    QString strHolidayDate;
    QVariantMap datecmpHoliday;

    QVariantMap record() const
    {
        return { { QStringLiteral("holidayName"), strHolidayName }, { QStringLiteral("holidayDateComp"), datecmpHoliday } };
    }
};
