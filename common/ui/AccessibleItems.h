// A list that paints its items, instead of holding a widget for each, says what it shows
// through this interface: each item's name and where it stands on the screen. Assistive
// tools and the journey tests' probe find items by it, as they find widgets by their
// accessible names.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

struct AccessibleItem {
    QString name;
    // The whole item and the part a click selects it by, in global coordinates.
    QRect rect;
    QRect hitRect;
    bool selected = false;
    // Inside the list's visible part.
    bool onScreen = false;
    // Its content (a thumbnail, say) is drawn, not a placeholder.
    bool ready = false;
    // What a person reads off the item beyond its name ("in use", the photo it shows).
    QString description;
};

class IAccessibleItems {
public:
    virtual ~IAccessibleItems() = default;
    // In the list's order.
    virtual QList<AccessibleItem> accessibleItems() = 0;
};
