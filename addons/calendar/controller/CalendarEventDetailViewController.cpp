#include "addons/calendar/controller/CalendarEventDetailViewController.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/views/CalendarMainViewController.h"
#include "addons/calendar/views/CalendarTitleView.h"

#include "platform/core/ClassRegistry.h"

#include <QLocale>
#include <QMap>

LUMENO_REGISTER_CLASS(CalendarEventDetailViewController, platform::Object)

QList<CalendarThumbnailModeController::Group> CalendarEventDetailViewController::buildGroups() const
{
    QList<Group> groups;
    if (!m_controller)
        return groups;
    const quint32 masterId = m_controller->groupId().toUInt();
    QMap<QDate, CalendarFileObjectList> byDay;
    for (const CalendarFileObjectPtr& file : CalendarDBManager::getEventFileObjects(masterId))
        byDay[file->takenDay()].append(file);
    for (auto it = byDay.begin(); it != byDay.end(); ++it) {
        Group group;
        group.title = QLocale().toString(it.key(), QLocale::LongFormat);
        group.day = it.key();
        group.paths = m_controller->filePathArrayWithFileObjects(it.value());
        for (const CalendarFileObjectPtr& file : it.value())
            group.dates.append(file->takenDateTime());
        groups.append(group);
    }
    return groups;
}

void CalendarEventDetailViewController::modeDidInit()
{
    if (!m_controller)
        return;
    const CalendarEventMasterObjectPtr master = m_controller->eventMasterObjectFromId(m_controller->groupId().toUInt());
    const QDate start = master ? CalendarDays::localDay(master->eventStartDate()) : QDate();
    if (start.isValid()) {
        m_main->titleView()->setYear(quint32(start.year()));
        m_main->titleView()->setMonth(quint32(start.month()));
        m_main->titleView()->setDay(quint32(start.day()));
    }
}

int CalendarEventDetailViewController::sortTarget() const
{
    const int target = m_controller && m_controller->settings() ? m_controller->settings()->eventDetailSortTarget() : 0;
    return target >= kSortDate && target <= kSortName ? target : kSortDate;
}

int CalendarEventDetailViewController::sortOrder() const
{
    const int order = m_controller && m_controller->settings() ? m_controller->settings()->eventDetailSortOrder() : 0;
    return order == kDescending ? kDescending : kAscending;
}

void CalendarEventDetailViewController::setSort(int target, int order)
{
    if (m_controller && m_controller->settings()) {
        m_controller->settings()->setEventDetailSortTarget(target);
        m_controller->settings()->setEventDetailSortOrder(order);
    }
}
