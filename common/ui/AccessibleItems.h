// A list that paints its items, instead of holding a widget for each, says what it shows
// through this interface: each item's name and where it stands on the screen. Screen readers
// (through the accessible interface installAccessibleItems() gives these lists) and the
// journey tests' probe both read the items from here.
#pragma once

#include <QAccessible>
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

struct AccessibleItem {
    QString name;
    // The whole item and the part a click selects it by, in global coordinates.
    QRect rect;
    QRect hitRect;
    bool selected = false;
    // The item the keyboard acts on.
    bool focused = false;
    // Inside the list's visible part.
    bool onScreen = false;
    // Its content (a thumbnail, say) is drawn, not a placeholder.
    bool ready = false;
    // Its content could not be made: what stands in its place (a failure icon) is no picture.
    bool failed = false;
    // What a person reads off the item beyond its name ("in use", the photo it shows).
    QString description;
};

class IAccessibleItems {
public:
    virtual ~IAccessibleItems() = default;
    // In the list's order.
    virtual QList<AccessibleItem> accessibleItems() = 0;
    // What the list is and what its items are, as a screen reader names them.
    virtual QAccessible::Role accessibleListRole() const { return QAccessible::List; }
    virtual QAccessible::Role accessibleItemRole() const { return QAccessible::ListItem; }
    // False for a list that only gathers the items of lists inside it (which are its child
    // widgets and speak for themselves).
    virtual bool paintsAccessibleItems() const { return true; }
};

// Gives every widget that paints accessible items an accessible interface whose children are
// those items, and every pop-up one that names it by its label. Once, after the application
// object exists.
void installAccessibleItems();

// Tells screen readers that the keyboard moved to the item at that index of the list.
void notifyAccessibleItemFocus(QWidget* list, int index);
