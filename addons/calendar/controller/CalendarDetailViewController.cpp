/*
 * Supplies what the day-by-day mode adds to the thumbnail mode it derives from: the groups, the
 * stored sort choice, and the link to the title and the jump control. buildGroups() reads the days
 * and their files from the hub anew on each call, while the sort choice lives in the hub's
 * settings. The title and jump methods reach through m_main, which must exist by then.
 */
#include "addons/calendar/controller/CalendarDetailViewController.h"

#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/views/CalendarMainViewController.h"
#include "addons/calendar/views/CalendarTitleView.h"

#include "platform/core/ClassRegistry.h"

#include <QLocale>

LUMENO_REGISTER_CLASS(CalendarDetailViewController, platform::Object)

QList<CalendarThumbnailModeController::Group> CalendarDetailViewController::buildGroups() const
{
    QList<Group> groups;
    if (!m_controller)
        return groups;
    const QDate end = m_controller->calendarEnd();
    for (const QDate& day : m_controller->cachedDays()) {
        // An invalid end means no limit. The end day itself is kept: with an end of June 30, June
        // 30 stays and July 1 is skipped.
        if (end.isValid() && day > end)
            continue;
        const CalendarFileObjectList files = m_controller->fileObjectsAtDay(day);
        if (files.isEmpty())
            continue;
        Group group;
        group.title = QLocale().toString(day, QLocale::LongFormat);
        group.day = day;
        group.paths = m_controller->filePathArrayWithFileObjects(files);
        // The dates get one entry per file, in the order of the same list the paths are made from.
        for (const CalendarFileObjectPtr& file : files)
            group.dates.append(file->takenDateTime());
        groups.append(group);
    }
    return groups;
}

QString CalendarDetailViewController::menuTitleKey(qint32 tag) const
{
    // The other titles come from the base class; makeContextMenu() picks this override up through
    // the virtual call.
    return tag == GXContextMenu::kTagRemove ? QStringLiteral("Calendar_TrashButton")
                                            : CalendarThumbnailModeController::menuTitleKey(tag);
}

int CalendarDetailViewController::sortTarget() const
{
    const int target = m_controller && m_controller->settings() ? m_controller->settings()->calendarDetailSortTarget() : 0;
    // The stored number is checked on reading, since setSort() writes what it is given; a value
    // outside kSortDate to kSortName counts as kSortDate.
    return target >= kSortDate && target <= kSortName ? target : kSortDate;
}

int CalendarDetailViewController::sortOrder() const
{
    const int order = m_controller && m_controller->settings() ? m_controller->settings()->calendarDetailSortOrder() : 0;
    // A stored value other than kDescending sorts ascending.
    return order == kDescending ? kDescending : kAscending;
}

void CalendarDetailViewController::setSort(int target, int order)
{
    if (m_controller && m_controller->settings()) {
        m_controller->settings()->setCalendarDetailSortTarget(target);
        m_controller->settings()->setCalendarDetailSortOrder(order);
    }
}

void CalendarDetailViewController::setJumpYear(qint32 year, qint32 month, qint32 day)
{
    m_main->jumpViewController()->setYear(year, month, day);
}

void CalendarDetailViewController::jumpToYear(qint32 year, qint32 month, qint32 day)
{
    m_main->jumpViewController()->jumpToYear(year, month, day);
}

void CalendarDetailViewController::setJumpStopWhenTextDidEndEditing(bool stop)
{
    m_main->jumpViewController()->setJumpStopWhenTextDidEndEditing(stop);
}

CalendarDateComponents CalendarDetailViewController::titleDate() const
{
    const CalendarTitleView* title = m_main->titleView();
    return CalendarDateComponents(qint32(title->year()), qint32(title->month()), qint32(title->day()));
}

CalendarDateComponents CalendarDetailViewController::jumpControlDate() const
{
    const CalendarJumpControlViewController* jump = m_main->jumpViewController();
    return CalendarDateComponents(jump->year(), jump->month(), jump->day());
}

void CalendarDetailViewController::focusTo(qint32 year, qint32 month, qint32 day)
{
    CalendarThumbnailModeController::focusTo(year, month, day);
    m_main->titleView()->setYear(quint32(year));
    m_main->titleView()->setMonth(quint32(month));
    // A day of 0 or less becomes 1; cast straight to quint32, -1 would turn into 4294967295.
    m_main->titleView()->setDay(quint32(std::max(1, day)));
}

QString CalendarDetailViewController::filesName() const
{
    return CalendarBundle::localizedString(QStringLiteral("Calendar_DayFilesName"), QStringLiteral("Files of the Day"));
}
