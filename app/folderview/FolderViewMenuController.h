// The folder view's menus in the main menu bar: File, Edit, View and Photo, handed to the
// host as one holder whose items are the four titled menus. They run the context menu's
// commands by tag and follow its enabling rules, except that Select All, the order items and
// Refresh do not depend on the selection here.
#pragma once

#include <QObject>

#include <memory>

class DiraVudeController;
class FolderViewController;
class GXMenuItem;
class QAction;
class QMenu;

class FolderViewMenuController : public QObject {
    Q_OBJECT
public:
    FolderViewMenuController(FolderViewController& owner, const DiraVudeController& host);
    ~FolderViewMenuController() override;

    // The holder; its actions are the menus' own, which the host moves into the bar.
    QMenu* menu() const { return m_menu.get(); }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* editMenu() const { return m_editMenu; }
    QMenu* displayMenu() const { return m_displayMenu; }
    QMenu* imageMenu() const { return m_imageMenu; }
    // The item of a tag, in any of the four menus; null when none carries it.
    QAction* item(int tag) const;
    // Enables the items of the four menus and sets their check marks, as opening them does;
    // while the host keeps the main menu off, every item stays off.
    void validate();

private:
    // Asks the rules once more, as a shortcut or a stale menu may ask for a disabled item.
    void menuAction(int tag);

    FolderViewController& m_owner;
    const DiraVudeController& m_host;
    std::unique_ptr<QMenu> m_menu;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_displayMenu = nullptr;
    QMenu* m_imageMenu = nullptr;
    GXMenuItem* m_ocrItem = nullptr;
};
