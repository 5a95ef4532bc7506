// Finding a menu item by a path of tags: the tag of a menu action is its "tag" property.
#pragma once

#include <QList>

class QAction;
class QMenu;

class NSMenuUtility {
public:
    NSMenuUtility() = delete;

    static constexpr const char* kTagProperty = "tag";
    static void setTag(QAction* action, int tag);
    static int tag(const QAction* action);

    // The item reached through the tags in order; an item without a submenu ends the walk at
    // once. Null when a tag is not found or the list is empty.
    static QAction* submenuItemFromMenu(QMenu* menu, const QList<int>& tags);
};
