// The add-on's menu in the host's menu bar. Its items carry the tags of the screens' context
// menus; validating and performing them goes to the context menu the current screen names
// (the detail viewer's while one is open), so the menu bar and the context menus always agree.
// Main thread.
#pragma once

#include <QMenu>

#include <QPointer>

class PersonViewController;
class QAction;

class PersonViewMenuController {
public:
    explicit PersonViewMenuController(PersonViewController* hub);
    ~PersonViewMenuController();
    PersonViewMenuController(const PersonViewMenuController&) = delete;
    PersonViewMenuController& operator=(const PersonViewMenuController&) = delete;

    QMenu* menu() const { return m_menu; }
    bool validateMenuItem(QAction* item);
    void menuItemAction(QAction* item);

    QAction* openMenu() const { return m_open; }
    QAction* renameMenu() const { return m_rename; }
    QAction* deleteMenu() const { return m_delete; }
    QAction* printMenu() const { return m_print; }
    QAction* selectAllMenu() const { return m_selectAll; }
    QAction* openFolderMenu() const { return m_openFolder; }
    QAction* displayFaceMenu() const { return m_displayFace; }
    QAction* displayPictureMenu() const { return m_displayPicture; }
    QAction* sortByDateMenu() const { return m_sortByDate; }
    QAction* sortByTypeMenu() const { return m_sortByType; }
    QAction* sortByNameMenu() const { return m_sortByName; }
    QAction* sortAscMenu() const { return m_sortAsc; }
    QAction* sortDescMenu() const { return m_sortDesc; }
    QAction* ratingMenu(int rating) const;

private:
    QAction* item(QMenu* menu, int tag, const char* titleKey, bool checkable = false);
    static QMenu* submenu(QMenu* parent, const char* titleKey, const QString& name);
    void validateItemsOf(QMenu* menu);

    PersonViewController* m_hub;
    QPointer<QMenu> m_menu;
    QAction* m_open = nullptr;
    QAction* m_rename = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_print = nullptr;
    QAction* m_selectAll = nullptr;
    QAction* m_openFolder = nullptr;
    QAction* m_displayFace = nullptr;
    QAction* m_displayPicture = nullptr;
    QAction* m_sortByDate = nullptr;
    QAction* m_sortByType = nullptr;
    QAction* m_sortByName = nullptr;
    QAction* m_sortAsc = nullptr;
    QAction* m_sortDesc = nullptr;
    QAction* m_sortByEntry = nullptr;
    QAction* m_sortByFaceDesc = nullptr;
    QAction* m_rating[6] = {};
};
