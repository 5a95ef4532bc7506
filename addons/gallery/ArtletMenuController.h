// The gallery's menu for the host's menu bar: open, rename, delete, duplicate, duplicate and
// open, select all and the sort choices, each enabled and checked by the gallery.
#pragma once

#include <QObject>

class ArtletViewController;
class QAction;
class QMenu;

class ArtletMenuController : public QObject {
    Q_OBJECT
public:
    explicit ArtletMenuController(ArtletViewController* controller);
    ~ArtletMenuController() override;

    QMenu* menu() const { return m_menu; }
    // Enables and checks every item as the gallery stands now.
    void validateMenuItems();
    void menuItemAction(QAction* item);

private:
    ArtletViewController* m_controller = nullptr;
    QMenu* m_menu = nullptr;
};
