// The calendar's menu in the host's menu bar. Every item carries the tag of the context-menu
// item of the same role; the hub hands it to the active view's context menu, which enables
// and performs it by that view's rules. Made by the hub under the class name
// "CalendarMenuController".
#pragma once

#include "addons/calendar/controller/CalendarMenuController.h"

#include "platform/core/Object.h"

#include <QKeySequence>
#include <QList>

#include <memory>

class QAction;

class CalendarMainMenuController : public platform::Object, public CalendarMenuController {
public:
    CalendarMainMenuController() = default;
    ~CalendarMainMenuController() override;

    void initWithController(CalendarViewController* controller) override;
    QMenu* menu() override { return m_menu.get(); }
    void menuAction(QAction* item);
    // Enables every item as the hub says.
    void validateMenuItems();
    QAction* itemByTag(int tag) const;
    // The keys of a command of the calendar's menus (empty for one without): Return renames
    // on the calendar's views as the platform has it, F2 as Linux desktops do.
    static QKeySequence keysOfTag(int tag);
    // Shows those keys beside the items of a view's context menu.
    static void showKeysIn(QMenu* menu);

private:
    QAction* addItem(QMenu* menu, const char* titleKey, const char* fallback, int tag);

    CalendarViewController* m_controller = nullptr;
    std::unique_ptr<QMenu> m_menu;
    QList<QAction*> m_items;
};
