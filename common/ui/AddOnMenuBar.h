// The menu an add-on view hands the host: the host moves each of its items into the main menu
// bar as one entry, so each item must be a whole menu (File, Edit, ...), not a command.
#pragma once

class QMenu;

class AddOnMenuBar {
public:
    // A holder whose one item is `menu` itself, for an add-on whose commands live in one titled
    // menu. The holder is a child of `menu` and goes with it; null for a null menu.
    static QMenu* holding(QMenu* menu);
};
