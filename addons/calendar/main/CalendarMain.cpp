/*
 * Sets the add-on's id at construction and passes the host interface to each view or catalog-event
 * object as it is created.
 */
#include "addons/calendar/main/CalendarMain.h"

#include "addons/calendar/main/CalendarNotifyEvent.h"
#include "addons/calendar/main/CalendarThumbnailGroupView.h"
#include "addons/calendar/util/CalendarBundle.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CalendarMain, AddOnMainBasic)

CalendarMain::CalendarMain()
{
    initAddOnEntryData(QString::fromLatin1(CalendarBundle::kAddOnId));
}

platform::Object* CalendarMain::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    if (auto* view = dynamic_cast<CalendarThumbnailGroupView*>(object))
        view->setDiraVudeIF(diraVudeInterface());
    else if (auto* notify = dynamic_cast<CalendarNotifyEvent*>(object))
        notify->setDiraVudeIF(diraVudeInterface());
    // A null object fails both casts and is returned as it is, like an object of another class.
    return object;
}
