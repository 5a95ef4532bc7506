/*
 * Builds four menus under one holder menu and fills them through the owning folder view
 * controller, which supplies the items, their tags and the rules for enabling them. An item calls
 * back into menuAction with its tag, which checks the rules and passes the command on to the
 * owner. validate brings all four menus up to date and runs whenever one of them is about to open.
 * The host's switch for turning menu items off overrides the rules in both places.
 */
#include "app/folderview/FolderViewMenuController.h"

#include "app/common/HostBundle.h"
#include "app/controller/DiraVudeController.h"
#include "app/folderview/FolderViewController.h"

#include "common/ui/MenuKeys.h"
#include "controls/hud/GXMenuItem.h"

#include <QMenu>

FolderViewMenuController::FolderViewMenuController(FolderViewController& owner, const DiraVudeController& host)
    : m_owner(owner)
    , m_host(host)
    , m_menu(std::make_unique<QMenu>())
{
    using Tag = FolderViewController::Tag;
    const auto run = [this](int tag) { menuAction(tag); };
    // The four menus are children of the holder and go with it; the host only borrows their
    // actions for the bar.
    const auto titled = [this](const char* key) {
        auto* menu = new QMenu(HostBundle::text(key), m_menu.get());
        // The action belongs to its menu, not to the holder, so it can be moved into the bar
        // without changing who deletes the menu.
        m_menu->addAction(menu->menuAction());
        connect(menu, &QMenu::aboutToShow, this, &FolderViewMenuController::validate);
        return menu;
    };

    m_fileMenu = titled("FolderViewMenu_File");
    m_owner.addMenuItem(m_fileMenu, "FolderView_Open", Tag::kTagOpen, run);
    m_owner.addMenuItem(m_fileMenu, "FolderView_Rename", Tag::kTagRename, run);
    m_owner.addMenuItem(m_fileMenu, "FolderView_Delete", Tag::kTagDelete, run);
    m_fileMenu->addSeparator();
    m_owner.addMenuItem(m_fileMenu, "FolderView_Print", Tag::kTagPrint, run);

    m_editMenu = titled("FolderViewMenu_Edit");
    m_owner.addMenuItem(m_editMenu, "FolderView_Copy", Tag::kTagCopy, run);
    m_owner.addMenuItem(m_editMenu, "FolderView_Paste", Tag::kTagPaste, run);
    m_editMenu->addSeparator();
    m_owner.addMenuItem(m_editMenu, "FolderView_SelectAll", Tag::kTagSelectAll, run);

    m_displayMenu = titled("FolderViewMenu_Display");
    m_owner.addOrderItems(m_displayMenu->addMenu(HostBundle::text("FolderView_Order")), run);
    m_displayMenu->addSeparator();
    m_owner.addMenuItem(m_displayMenu, "FolderView_Update", Tag::kTagUpdate, run);

    // The menu bar's items take their keys in the window; the grid keeps none of its own.
    for (QMenu* menu : { m_fileMenu, m_editMenu, m_displayMenu }) {
        // Only the direct actions of each menu are visited, so the order items in their submenu
        // get no keys here, and the Image menu is not built yet.
        for (QAction* action : menu->actions()) {
            if (const QKeySequence keys = FolderViewController::keysOfTag(action->data().toInt()); !keys.isEmpty())
                MenuKeys::bind(action, keys);
        }
    }

    m_imageMenu = titled("FolderViewMenu_Image");
    m_owner.addRatingItems(m_imageMenu->addMenu(HostBundle::text("FolderView_Rating")), run);
    m_imageMenu->addSeparator();
    // Kept because menuAction asks the owner about this item itself, not about its tag.
    m_ocrItem = m_owner.addAddOnItem(m_imageMenu, Tag::kTagOCR, run);
    // Opening one menu validates all four.
    MenuKeys::keepKeysWorking({ m_fileMenu, m_editMenu, m_displayMenu, m_imageMenu });
}

// Defined here, where QMenu is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete the holder.
FolderViewMenuController::~FolderViewMenuController() = default;

QAction* FolderViewMenuController::item(int tag) const
{
    const auto find = [tag](QMenu* menu, const auto& self) -> QAction* {
        for (QAction* action : menu->actions()) {
            // An action that opens a submenu is searched through and never returned itself,
            // whatever data it carries.
            if (action->menu()) {
                if (QAction* found = self(action->menu(), self))
                    return found;
            } else if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == tag) {
                // The test for valid data matters because an invalid QVariant converts to 0 and
                // would otherwise answer a search for tag 0.
                return action;
            }
        }
        return nullptr;
    };
    // The host takes the four menus out of the holder, so they are looked in one by one.
    for (QMenu* menu : { m_fileMenu, m_editMenu, m_displayMenu, m_imageMenu }) {
        if (QAction* found = find(menu, find))
            return found;
    }
    return nullptr;
}

void FolderViewMenuController::validate()
{
    for (QMenu* menu : { m_fileMenu, m_editMenu, m_displayMenu, m_imageMenu }) {
        if (!m_host.isMenuItemsDisabled()) {
            m_owner.validateMenu(menu, false);
            continue;
        }
        const auto disable = [](QMenu* of, const auto& self) -> void {
            for (QAction* action : of->actions()) {
                // A submenu's own action and the items inside it are both turned off, at whatever
                // depth.
                action->setEnabled(false);
                if (action->menu())
                    self(action->menu(), self);
            }
        };
        disable(menu, disable);
    }
}

void FolderViewMenuController::menuAction(int tag)
{
    // OCR is judged by its add-on item, other tags by the owner's rule, which gets the same false
    // that validate passes for whole menus.
    const bool enabled = tag == FolderViewController::kTagOCR ? m_owner.canExecuteAddOnItem(m_ocrItem)
                                                                : m_owner.validateTag(nullptr, tag, false);
    if (enabled && !m_host.isMenuItemsDisabled())
        m_owner.menuAction(tag);
}
