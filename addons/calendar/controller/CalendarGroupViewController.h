// Display mode 1 of the calendar: the library as a scrolling stack of months under a title
// that names the month at the top and above the date jump control. Here the user selects
// days or an event bar, opens a day (the day detail) or an event, registers a new event from
// the selected days or edits the selected one, deletes files or a period, rates files and
// prints them.
#pragma once

#include "addons/calendar/controller/CalendarContextMenuMode.h"
#include "addons/calendar/views/CalendarJumpControlViewController.h"

#include "platform/core/Object.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class CalendarGroupStackView;
class CalendarMainViewController;

class CalendarGroupViewController : public platform::Object,
                                    public CalendarContextMenuMode,
                                    public ICalendarJumpControlDelegate {
public:
    // What the menu items of this view depend on.
    struct MenuState {
        bool daySelected = false;
        bool eventFocused = false;
        bool selectedDaysHaveFiles = false;
        bool registerEnabled = false;
        qint32 favoriteValue = -1;
    };

    CalendarGroupViewController();
    ~CalendarGroupViewController() override;

    // ---- CalendarModeViewController ----------------------------------------------------------
    void initWithController(CalendarViewController* controller) override;
    QWidget* view() override;
    QWidget* activeScrollView() override;
    void mainViewDidChange() override;
    void startTakendateDidChange() override;
    bool respondsToNotifyDataBaseEventWillStart() const override { return true; }
    void notifyDataBaseEventWillStart(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                      platform::Object* displayingView) override;
    StatusCode notifyDataBaseEvent(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                   platform::Object* displayingView) override;
    void removeObjects(const CalendarFileObjectList& objects) override { updateDateObjects(objects); }
    void addObjects(const CalendarFileObjectList& objects) override { updateDateObjects(objects); }
    void updateObjects(const CalendarFileObjectList& objects) override { updateDateObjects(objects); }
    void cacheObjectsDidUpdate() override;
    void updateInfoView() override;
    GXContextMenu* currentContextMenu() override { return m_contextMenu.get(); }
    void setJumpYear(qint32 year, qint32 month, qint32 day) override;
    void jumpToYear(qint32 year, qint32 month, qint32 day) override;
    void setJumpStopWhenTextDidEndEditing(bool stop) override;
    CalendarDateComponents titleDate() const override;
    CalendarDateComponents jumpControlDate() const override;
    void pauseThumbnailLoading() override;
    void resumeThumbnailLoading() override;
    void selectAtYear(qint32 year, qint32 month, qint32 day) override;
    void clearEventItems() override;
    bool isItemSelected() override;
    void viewChangeButtonEnabled(bool enabled) override;
    bool canEnableEventRegistButton() override;
    void registerEvent() override;

    // ---- ICalendarFileSelectable ---------------------------------------------------------------
    QStringList selectedFilePathArray() override;
    QString activeFilePath() override { return {}; }
    quint32 focusedItemIndexOfSelectedItems(const QStringList& paths) override;

    // ---- Menus --------------------------------------------------------------------------------
    // The enabling rule of one tag.
    static bool isMenuItemEnabled(qint32 tag, const MenuState& state);
    MenuState menuState();
    GXContextMenu* contextMenu() const { return m_contextMenu.get(); }

    // ---- Commands -------------------------------------------------------------------------------
    // The focused selected day, else the focused event.
    void open() override;
    void selectAll() override;
    // The selected days' files, else the focused event.
    void remove() override;
    bool isEventItemSelected() const;
    bool isEnabledRegistEvent();
    void setJumpControlWithfocusItem();
    int imageCountForInfoView() const;

    // ---- Jump control and stack callbacks ----------------------------------------------------
    void jumpControlDidDateChange(CalendarJumpControlViewController* control, int year, int month, int day) override;
    void jumpControlDidViewChange(CalendarJumpControlViewController* control) override;
    void stackViewDidVirtualizingSubviews(int firstVisibleIndex);

    CalendarGroupStackView* stackView() const { return m_stack; }
    CalendarMainViewController* mainViewController() const { return m_main.get(); }
    CalendarViewController* controller() const { return m_controller; }
    // Days touched by the catalog change in progress ("%04d%02d" to day numbers).
    const QMap<QString, QSet<int>>& updateDates() const { return m_updateDates; }
    bool eventRedraw() const { return m_eventRedraw; }
    void setEventRedraw(bool redraw) { m_eventRedraw = redraw; }

protected:
    // An event is renamed here, and the event item registers one.
    QString menuTitleKey(qint32 tag) const override;
    bool isItemEnabled(qint32 tag, QAction* item) override;
    void rename() override;
    // Through the hub, which holds the event button off while the dialog is open.
    void registerEventFromMenu() override;
    void eventDisplayDidChange() override;

private:
    void createView();
    void addStackViewObjects(int fromYear, int fromMonth, int toYear, int toMonth, bool atTop);
    void updateDateObjects(const CalendarFileObjectList& objects);

    std::unique_ptr<CalendarMainViewController> m_main;
    CalendarGroupStackView* m_stack = nullptr;
    std::unique_ptr<GXContextMenu> m_contextMenu;
    QMap<QString, QSet<int>> m_updateDates;
    bool m_eventRedraw = true;
};
