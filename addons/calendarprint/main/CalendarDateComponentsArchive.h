// The stored form of a holiday's date components ("holidayDateComp" in the holiday settings
// file): the bytes of a small XML property list {"$class": "NSDateComponents", "year",
// "month", "day", "weekday", "weekdayOrdinal"}, 0 for a field not given. In memory the
// components are a map of the same five integer keys.
#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <optional>

class CalendarDateComponentsArchive {
public:
    CalendarDateComponentsArchive() = delete;

    static QVariantMap components(int year, int month, int day, int weekdayOrdinal, int weekday);
    static QByteArray archivedData(const QVariantMap& components);
    // None for bytes that are no such archive or hold a field that is not an integer.
    static std::optional<QVariantMap> componentsFromArchive(const QByteArray& data);
};
