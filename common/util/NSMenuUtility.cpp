/*
 * Keeps integer tags as a property on menu actions and walks nested submenus by them, one tag per
 * level.
 */
#include "common/util/NSMenuUtility.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

void NSMenuUtility::setTag(QAction* action, int tag)
{
    if (action)
        action->setProperty(kTagProperty, tag);
}

int NSMenuUtility::tag(const QAction* action)
{
    if (!action)
        return 0;
    const QVariant value = action->property(kTagProperty);
    return value.isValid() ? value.toInt() : 0;
}

QAction* NSMenuUtility::submenuItemFromMenu(QMenu* menu, const QList<int>& tags)
{
    QAction* found = nullptr;
    QMenu* current = menu;
    for (const int wanted : tags) {
        if (!current)
            return found;
        found = nullptr;
        for (QAction* action : current->actions()) {
            // tag() answers 0 for an action without a tag, so the validity test keeps a search for
            // 0 from matching one.
            if (action->property(kTagProperty).isValid() && tag(action) == wanted) {
                found = action;
                break;
            }
        }
        if (!found)
            return nullptr;
        current = found->menu();
        // Tags left over are ignored: {5, 7} answers item 5 when that has no submenu.
        if (!current)
            return found;
    }
    return found;
}
