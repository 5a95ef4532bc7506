// What the calendar's display modes with a context menu share (the month view, the day view,
// an event's files and the event list): one table of the items' titles, the rating items'
// check mark and enabling, the enabling of the items that act on the selected files, and one
// dispatch of a chosen item to the mode's command. The menu bar's calendar menu reaches the
// same dispatch through the hub, so a menu item does the same from either place.
//
// A mode names the items it shows, overrides menuTitleKey() where its title differs, the
// commands it carries out, and isItemEnabled() where its enabling differs from the shared
// rule. Main thread only.
#pragma once

#include "addons/calendar/controller/CalendarModeViewController.h"
#include "addons/calendar/controller/ICalendarFileSelectable.h"

#include "shared/viewsupport/GXContextMenu.h"

#include <QList>

#include <memory>

class ActionControl;
class CalendarViewController;

class CalendarContextMenuMode : public CalendarModeViewController,
                                public ICalendarFileSelectable,
                                public IGXContextMenuDelegate {
public:
    // Ratings 0 to 5; the Rating item itself.
    static bool isRatingTag(qint32 tag);
    // The sort items, their submenu included.
    static bool isSortTag(qint32 tag);
    // The host's add-on actions; none without a host.
    static QList<std::shared_ptr<ActionControl>> actionControlsOf(CalendarViewController* controller);

    bool respondsToValidateMenuItem() const override { return true; }
    // The rating the selected files share goes to the ratings' check marks first.
    bool validateMenuItem(QAction* item) override;
    void contextMenuItemDidSelect(GXContextMenu* menu, QAction* item) override;
    // The command of the tag (a single choice's value is in the menu by then).
    void performMenuEvent(qint32 tag);

    QStringList selectedFilePathRedundantArray() override { return selectedFilePathArray(); }

protected:
    // A context menu of these items, titled by menuTitleKey() in the calendar's strings, with
    // their shortcut keys shown and this mode as its delegate.
    std::unique_ptr<GXContextMenu> makeContextMenu(const QList<qint32>& tags);
    // The title of an item in this mode's menus (a key of the calendar's strings).
    virtual QString menuTitleKey(qint32 tag) const;
    // Whether the item is enabled in this mode. The shared rule: the items that act on files
    // (Open, Delete, Print, Show in Folder, Text Recognition) need a selected file, Rename
    // exactly one, a rating a value the selected files share; the rest are enabled.
    virtual bool isItemEnabled(qint32 tag, QAction* item);

    // ---- The commands; a mode overrides those its menus offer ----------------------------------
    virtual void open() { }
    virtual void rename() { }
    virtual void remove() { }
    virtual void selectAll() { }
    // The folder of the focused file, else of the first selected one, in the navigation tree.
    virtual void openFolder();
    virtual void favoriteTo(qint32 rating);
    // After a sort item: by default the mode sorts as its menu now says.
    virtual void sortDidChange() { sortBy(); }
    virtual void registerEventFromMenu() { registerEvent(); }
    // After Show Events or Hide Events.
    virtual void eventDisplayDidChange() { }

    // The hub, not owned; set by initWithController().
    CalendarViewController* m_controller = nullptr;
};
