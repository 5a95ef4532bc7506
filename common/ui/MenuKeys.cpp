/*
 * Sets where a menu item's keys apply and undoes the disabling a closed menu leaves behind, since
 * Qt does not trigger a disabled action by its shortcut.
 */
#include "common/ui/MenuKeys.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace MenuKeys {

void bind(QAction* item, const QKeySequence& keys)
{
    item->setShortcut(keys);
    item->setShortcutContext(Qt::WindowShortcut);
}

void show(QAction* item, const QKeySequence& keys)
{
    item->setShortcut(keys);
    item->setShortcutContext(Qt::WidgetShortcut);
}

void keepKeysWorking(const QList<QMenu*>& menus)
{
    // Guarded pointers, because a menu may be deleted while another one still holds this list.
    const QList<QPointer<QMenu>> watched(menus.begin(), menus.end());
    for (QMenu* menu : menus) {
        QObject::connect(menu, &QMenu::aboutToHide, menu, [watched] {
            // A lambda cannot name itself, so it receives itself as an argument to descend into
            // submenus.
            const auto enable = [](QMenu* of, const auto& self) -> void {
                for (QAction* action : of->actions()) {
                    if (!action->shortcut().isEmpty())
                        action->setEnabled(true);
                    if (action->menu())
                        self(action->menu(), self);
                }
            };
            for (QMenu* each : watched) {
                if (each)
                    enable(each, enable);
            }
        });
    }
}

} // namespace MenuKeys
