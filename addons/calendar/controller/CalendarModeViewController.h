// The controller of one display mode of the calendar: 1 the month view, 2 the day view,
// 3 an event's detail, 4 the event list. The hub makes the active mode's controller by class
// name ("CalendarGroupViewController", "CalendarDetailViewController",
// "CalendarEventDetailViewController", "CalendarEventGroupViewController"), hands it the hub
// with initWithController(), shows its view and releases it when the mode changes.
//
// A mode's controller derives from platform::Object (so that it can be made by name) and from
// this class, and overrides what its mode does; every operation below has a do-nothing answer,
// and the hub calls each only in the modes named beside it. Controllers whose views show files
// also adopt ICalendarFileSelectable.
#pragma once

#include "addons/calendar/model/CalendarDateComponents.h"
#include "addons/calendar/records/CalendarFileObject.h"

#include "catalog/db/UpdateCorvexObjects.h"
#include "common/contract/StatusCode.h"

#include <QString>
#include <QVariantMap>

class CalendarViewController;
class GXContextMenu;
class QAction;
class QWidget;

namespace platform {
class Object;
}

class CalendarModeViewController {
public:
    virtual ~CalendarModeViewController() = default;

    // ---- Every mode ----------------------------------------------------------------------
    // The hub, not owned; called once right after the controller is made.
    virtual void initWithController(CalendarViewController* controller) = 0;
    // The mode's view, owned by the controller.
    virtual QWidget* view() = 0;
    // The scrolling view (stack or collection view): the sender of liaison requests.
    virtual QWidget* activeScrollView() { return view(); }
    // After the hub has switched to this mode.
    virtual void mainViewDidChange() { }
    // The earliest shooting month of the library changed.
    virtual void startTakendateDidChange() { }
    // Catalog changes: the first on the changing thread before the caches are updated, the
    // second afterwards, also on that thread; the hub returns the second's status.
    virtual bool respondsToNotifyDataBaseEventWillStart() const { return false; }
    virtual void notifyDataBaseEventWillStart(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                              platform::Object* displayingView)
    {
        (void)state;
        (void)updates;
        (void)displayingView;
    }
    virtual StatusCode notifyDataBaseEvent(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                           platform::Object* displayingView)
    {
        (void)state;
        (void)updates;
        (void)displayingView;
        return kStatusOK;
    }
    // The file records a catalog change took out of, put into and changed in the caches
    // (main thread), then the end of the change.
    virtual void removeObjects(const CalendarFileObjectList& objects) { (void)objects; }
    virtual void addObjects(const CalendarFileObjectList& objects) { (void)objects; }
    virtual void updateObjects(const CalendarFileObjectList& objects) { (void)objects; }
    virtual void cacheObjectsDidUpdate() { }
    // Feeds the information panel for the current selection.
    virtual void updateInfoView() { }
    // The context menu a menu-bar item acts on; null when none.
    virtual GXContextMenu* currentContextMenu() { return nullptr; }
    // A menu item of tag 310 asks the controller itself when it answers.
    virtual bool respondsToValidateMenuItem() const { return false; }
    virtual bool validateMenuItem(QAction* item)
    {
        (void)item;
        return false;
    }
    // The context menu whose sort and event display the hub sets and saves (modes 1 to 3).
    virtual GXContextMenu* contextMenu() { return nullptr; }

    // ---- Modes 1 and 2: the frame's jump control and title ------------------------------
    // Sets the jump control's date (day 0: month only).
    virtual void setJumpYear(qint32 year, qint32 month, qint32 day)
    {
        (void)year;
        (void)month;
        (void)day;
    }
    // Lets the jump control jump there, as if the user had typed the date.
    virtual void jumpToYear(qint32 year, qint32 month, qint32 day)
    {
        (void)year;
        (void)month;
        (void)day;
    }
    virtual void setJumpStopWhenTextDidEndEditing(bool stop) { (void)stop; }
    // The date the title shows and the jump control holds (undefined parts when none).
    virtual CalendarDateComponents titleDate() const { return {}; }
    virtual CalendarDateComponents jumpControlDate() const { return {}; }
    // Pauses and resumes thumbnail or primary-image loading while a print dialog is open
    // (modes 1 to 3).
    virtual void pauseThumbnailLoading() { }
    virtual void resumeThumbnailLoading() { }

    // ---- Mode 1: the month view --------------------------------------------------------
    // Scrolls to the month and selects that day alone.
    virtual void selectAtYear(qint32 year, qint32 month, qint32 day)
    {
        (void)year;
        (void)month;
        (void)day;
    }
    // Clears the selected-and-focused and the mouse-over event bars.
    virtual void clearEventItems() { }
    // Whether the month stack has a selected day.
    virtual bool isItemSelected() { return false; }
    virtual void viewChangeButtonEnabled(bool enabled) { (void)enabled; }

    // ---- Modes 1 and 4: event registration ---------------------------------------------
    virtual bool canEnableEventRegistButton() { return false; }
    virtual void registerEvent() { }
    // Mode 4: the number of selected events of the list.
    virtual qint32 selectedItemCount() { return 0; }

    // ---- Modes 2 and 3: thumbnails and the full-size viewer ----------------------------
    virtual void sortBy() { }
    virtual void sliderValueChanged(double value) { (void)value; }
    virtual void showThumbnailLabel(bool show) { (void)show; }
    virtual void showThumbnailView() { }
    // Opens the full-size viewer (which sets the hub's thumbnail mode to 1).
    virtual void showDetailView() { }
    virtual void closeDetailView(const QVariantMap& info) { (void)info; }
    virtual void clearSelection() { }
    virtual void personSettings() { }
    virtual bool canChangeModePersonRegist() { return false; }
    virtual bool isPersonRegistMode() { return false; }

    // ---- Mode 2: the day view ----------------------------------------------------------
    virtual void focusTo(qint32 year, qint32 month, qint32 day)
    {
        (void)year;
        (void)month;
        (void)day;
    }
    virtual void selectItemAtPath(const QString& path) { (void)path; }
};
