// What the viewers share of their keyboard and their caller's context menu: Command-Delete
// and Command-P run the caller's menu items tagged 160 and 170, the right and left arrows
// (without Shift) step through the caller's files, and the menu opens on the viewer's area.
#pragma once

#include <QString>
#include <QVariantMap>

class DetailViewSettings;
class QKeyEvent;
class QMenu;
class QWidget;

class DetailViewKeyCommands {
public:
    DetailViewKeyCommands() = delete;

    // Posts a viewer notification with the caller's settings as sender.
    static void post(const DetailViewSettings* settings, const char* name, const QVariantMap& userInfo = {});
    // The frame's commands of a key press, after the viewer's own keys.
    static void handleKey(const DetailViewSettings* settings, const QKeyEvent* event);
    // The caller's context menu (none: the default behaviour) on `surface`.
    static void attachContextMenu(QWidget* surface, QMenu* menu);
};
