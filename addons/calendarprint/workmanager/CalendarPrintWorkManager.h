// The calendar's work manager, the principal class of its own plug-in bundle: it keeps one
// page per group of months, writes the calendar settings (fonts, colours, week start) into the
// pages' properties and solves every text entry that carries a calendar entry type: the year,
// the month, weekday names, day numbers, the day grid with its double cells and their
// separators, with the colours of Saturdays, Sundays and holidays. It also overrides three
// work hooks: the page count of a new calendar, the time scale written for automatic layout,
// and a layout change that keeps the calendar texts (undone in one step with the layout).
#pragma once

#include "addons/calendarprint/ICalendarPrintWorkManager.h"

#include "platform/calendar/GregorianCalendar.h"
#include "workdocs/manager/WorkManager.h"

#include <QColor>
#include <QHash>
#include <QStringList>

class APPEntryElement;
class WKXPageDocument;

class CalendarPrintWorkManager : public WorkManager, public ICalendarPrintWorkManager {
public:
    CalendarPrintWorkManager();

    void createCalendar(QVariantMap* settings, const QVariantMap& templateInfo, bool registUndo) override;
    void setCalendarInfo(const QVariantMap& settings) override;
    std::optional<QVariantMap> calendarInfo() override;
    void updateCalendar(const QVariantMap& settings, bool registUndo) override;
    void setHolidaySource(const ICalendarHolidaySource* source) override { m_holidaySource = source; }

    // Refreshes the calendar texts of `pages`; a page's months follow from its position in
    // `order` (pages not in it are left alone).
    void updateWorks(const QStringList& pages, const QStringList& order);
    // The undo bracket of a layout change: the calendar texts follow the layout both ways.
    void parepareRefleshCalendar(const QStringList& pages);
    void refleshCalendar(const QStringList& pages);

    quint32 calculatePageNumber(const QString& templateFilePath, const QString& subCategory, const QStringList& images,
                                bool doAutoFlow, bool useUpImage) override;
    std::optional<QString> createLayoutInfo(const QStringList& designList, const QStringList& images) override;
    void changeLayout(const QString& design, const QStringList& pageIds, const QStringList& images, qint32 category,
                      qint32 flowType) override;

    // ---- The solver's rules, also used on their own -----------------------------------------
    // The year and month of `baseYear`/`baseMonth` moved by `offset` months.
    static void normalizeMonth(int baseYear, int baseMonth, int offset, int* year, int* month);
    // The day of the month that grid cell (row, column) shows, 1-based; out of the month's
    // range for the neighbouring months' days.
    static int dayOfGridCell(int year, int month, int row, int column, int basisWeek);
    // Whether the date is one of the holidays (records as the holiday source gives them).
    static bool isHoliday(const platform::DateComponents& date, const QVariantList& holidays);
    // The colour index of a date: 5 holiday, 4 Sunday, 3 Saturday, 2 otherwise.
    static int colorIndexOfDate(const platform::DateComponents& date, const QVariantList& holidays);

    int baseYear() const { return m_baseYear; }
    int baseMonth() const { return m_baseMonth; }
    int basisWeek() const { return m_basisWeek; }
    int calendarType() const { return m_calendarType; }
    const QStringList& fontList() const { return m_fontList; }
    const QVariantList& colorList() const { return m_colorList; }
    const QVariantList& holidayList() const { return m_holidayList; }
    const QStringList& pageOrderAtCalendarCreated() const { return m_pageOrderAtCalendarCreated; }

private:
    QVariantMap stateForUndo() const;
    void setCalendarInfoToPropertyElement(WKXPageDocument& page);
    void solveEntry(APPEntryElement& entry, int monthOffset);
    void solveYear();
    void solveMonth();
    void solveDay(const QString& type);
    void solveDayCell(const QString& type);
    void solveWeekday(const QString& type);
    void solveWeekdayCell(const QString& type);
    void setWeekdayInfo(int weekday);
    void setDisplayString(const QString& text, int colorIndex, int styleType);
    QColor colorAt(int index) const;
    QString localized(const QString& key) const;

    int m_baseYear = 0;
    int m_baseMonth = 1;
    int m_yearDisplayMode = 0;
    int m_monthDisplayMode = 0;
    int m_weekdayDisplayMode = 0;
    QStringList m_fontList;
    QVariantList m_colorList;
    int m_basisWeek = 0;
    int m_isVariableOfBasisWeek = 0;
    QVariantList m_holidayList;
    QStringList m_pageOrderAtCalendarCreated;
    int m_calendarType = 0;
    const ICalendarHolidaySource* m_holidaySource = nullptr;

    // Only while a page is refreshed.
    APPEntryElement* m_currentEntry = nullptr;
    int m_currentYear = 0;
    int m_currentMonth = 0;
    QVariantList m_currentStyleList;
    QHash<QString, QString> m_separatorInfo;
};
