// Dates without their time of day.
#pragma once

#include <QDateTime>

class NSDateUtility {
public:
    NSDateUtility() = delete;

    // The same calendar day at 00:00 local time.
    static QDateTime dateWithoutTime(const QDateTime& date);
};
