// What the calendar add-on's main bundle asks of the calendar work manager, which its own
// plug-in bundle holds: the calendar pages built and refreshed from the calendar settings
// (the "CalendarPrintDetailSettings.plist" dictionary), and the template's calendar style.
// Holiday records come from a source the data manager provides.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The months a page shows, as a calendar theme's sub-category names them: the digits right after
// its four-character prefix ("Cal_1M" and "CAL_1" both give 1); 0 when there are none.
inline int calendarSubCategoryNumber(const QString& subCategory)
{
    const QString rest = subCategory.mid(4);
    qsizetype digits = 0;
    while (digits < rest.size() && digits < 9 && rest.at(digits) >= QLatin1Char('0') && rest.at(digits) <= QLatin1Char('9'))
        ++digits;
    return rest.left(digits).toInt();
}

class ICalendarHolidaySource {
public:
    virtual ~ICalendarHolidaySource() = default;
    // Records {"holidayName", "holidayDateComp": {year, month, day, weekday, weekdayOrdinal}}.
    virtual QVariantList currentHolidayList() const = 0;
};

class ICalendarPrintWorkManager {
public:
    virtual ~ICalendarPrintWorkManager() = default;

    // Makes the work hold span / calendarType pages (adding pages of the template's layout
    // and background, or removing the last ones) and fills every page; "pageOrder" of the
    // settings is replaced. Nothing for a months-per-page value below 1.
    virtual void createCalendar(QVariantMap* settings, const QVariantMap& templateInfo, bool registUndo) = 0;
    virtual void setCalendarInfo(const QVariantMap& settings) = 0;
    // The calendar style of the work's first page: "calFont", "calTextColor", "basisWeek",
    // "isVariable"; none without pages.
    virtual std::optional<QVariantMap> calendarInfo() = 0;
    virtual void updateCalendar(const QVariantMap& settings, bool registUndo) = 0;
    virtual void setHolidaySource(const ICalendarHolidaySource* source) = 0;
};
