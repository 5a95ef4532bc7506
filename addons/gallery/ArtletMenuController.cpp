/*
 * Builds the gallery's menu as two submenus whose actions carry command tags as their data, so one
 * handler and one validation pass serve them all. A triggered action is passed by tag to the view
 * controller. Just before either submenu opens, the same controller is asked which tags apply and
 * which are checked; no selection or sort state is kept here.
 */
#include "addons/gallery/ArtletMenuController.h"

#include "addons/gallery/ArtletBundle.h"
#include "addons/gallery/ArtletMainViewController.h"
#include "addons/gallery/ArtletViewController.h"

#include <QMenu>

ArtletMenuController::ArtletMenuController(ArtletViewController* controller)
    : m_controller(controller)
{
    // The host shows the menu's entries in its menu bar: the commands and the sort choices.
    m_menu = new QMenu(ArtletBundle::localizedString(QStringLiteral("Artlet_Menu")));
    QMenu* commands = m_menu->addMenu(ArtletBundle::localizedString(QStringLiteral("Artlet_Menu")));
    const auto add = [this](QMenu* menu, const char* key, quint32 tag, bool checkable = false) {
        QAction* action = menu->addAction(ArtletBundle::localizedString(QLatin1String(key)));
        action->setData(tag);
        action->setCheckable(checkable);
        connect(action, &QAction::triggered, this, [this, action] { menuItemAction(action); });
    };
    using T = ArtletMainViewController;
    add(commands, "Artlet_MenuOpen", T::kTagOpen);
    add(commands, "Artlet_MenuRename", T::kTagRename);
    add(commands, "Artlet_MenuDuplicate", T::kTagDuplicate);
    add(commands, "Artlet_MenuDuplicateAndEdit", T::kTagDuplicateAndEdit);
    add(commands, "Artlet_MenuRemove", T::kTagRemove);
    commands->addSeparator();
    add(commands, "Artlet_MenuSelectAll", T::kTagSelectAll);
    QMenu* sort = m_menu->addMenu(ArtletBundle::localizedString(QStringLiteral("Artlet_MenuSort")));
    add(sort, "Artlet_MenuSortByDate", T::kTagSortByDate, true);
    add(sort, "Artlet_MenuSortByName", T::kTagSortByName, true);
    sort->addSeparator();
    add(sort, "Artlet_MenuAscending", T::kTagAscending, true);
    add(sort, "Artlet_MenuDescending", T::kTagDescending, true);
    connect(commands, &QMenu::aboutToShow, this, &ArtletMenuController::validateMenuItems);
    connect(sort, &QMenu::aboutToShow, this, &ArtletMenuController::validateMenuItems);
}

ArtletMenuController::~ArtletMenuController()
{
    // The menu was made without a parent, so it is deleted here; its submenus and their actions go
    // with it.
    delete m_menu;
}

void ArtletMenuController::validateMenuItems()
{
    QList<QAction*> actions = m_menu->actions();
    // The list grows during the walk: a submenu's actions are appended when its own entry is
    // reached, so the size must be read again on each pass.
    for (int i = 0; i < actions.size(); ++i) {
        if (QMenu* sub = actions[i]->menu())
            actions.append(sub->actions());
        const quint32 tag = actions[i]->data().toUInt();
        // Submenu entries and separators carry no data, which reads as 0; the command tags start
        // at 100.
        if (tag == 0)
            continue;
        bool checked = false;
        // The menu's items target the add-on's menu, not the gallery itself.
        actions[i]->setEnabled(m_controller->validateMenuItem(tag, false, &checked));
        // setChecked() does not emit triggered, so refreshing the marks runs no sort command.
        if (actions[i]->isCheckable())
            actions[i]->setChecked(checked);
    }
}

void ArtletMenuController::menuItemAction(QAction* item)
{
    m_controller->menuItemActionWithTag(item->data().toUInt());
}
