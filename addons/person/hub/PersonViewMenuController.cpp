/*
 * Builds the add-on's menu tree and passes its items on to the context menu of whichever screen is
 * current. Each item carries a GXContextMenu tag, and both its enabled state and its action are
 * decided by that context menu, so the menu bar and the context menu follow the same rules. The
 * screen is looked up through the hub on every use and never stored, which keeps the items right
 * after a change of display mode. The hub must therefore outlive this object.
 */
#include "addons/person/hub/PersonViewMenuController.h"

#include "addons/person/hub/IPersonMainViewController.h"
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"

#include "common/ui/GXMenuItemFavoriteRate.h"
#include "common/util/NSMenuUtility.h"
#include "shared/viewsupport/GXContextMenu.h"

#include <QMenu>
#include <QPixmap>

PersonViewMenuController::PersonViewMenuController(PersonViewController* hub)
    : m_hub(hub)
{
    // The host puts the menu's own submenus into its menu bar, File to Photo.
    m_menu = new QMenu(PersonBundle::localizedString("Person_00120"));
    m_menu->setObjectName(QStringLiteral("PersonMenu"));
    QMenu* file = submenu(m_menu, "Person_00121", QStringLiteral("PersonFileMenu"));
    m_open = item(file, GXContextMenu::kTagOpen, "Person_00062");
    m_rename = item(file, GXContextMenu::kTagRename, "Person_00063");
    m_delete = item(file, GXContextMenu::kTagRemove, "Person_00064");
    file->addSeparator();
    m_print = item(file, GXContextMenu::kTagPrint, "Person_00065");
    QMenu* edit = submenu(m_menu, "Person_00122", QStringLiteral("PersonEditMenu"));
    m_selectAll = item(edit, GXContextMenu::kTagSelectAll, "Person_00066");
    QMenu* view = submenu(m_menu, "Person_00123", QStringLiteral("PersonViewMenu"));
    m_openFolder = item(view, GXContextMenu::kTagOpenFolder, "Person_00067");
    view->addSeparator();
    QMenu* display = submenu(view, "Person_00069", QString());
    m_displayFace = item(display, GXContextMenu::kTagPersonFace, "Person_00070", true);
    m_displayPicture = item(display, GXContextMenu::kTagPersonPicture, "Person_00071", true);
    QMenu* sort = submenu(view, "Person_00072", QString());
    m_sortByDate = item(sort, GXContextMenu::kTagSortDate, "Person_00073", true);
    m_sortByType = item(sort, GXContextMenu::kTagSortType, "Person_00074", true);
    m_sortByName = item(sort, GXContextMenu::kTagSortName, "Person_00075", true);
    sort->addSeparator();
    m_sortAsc = item(sort, GXContextMenu::kTagSortAsc, "Person_00076", true);
    m_sortDesc = item(sort, GXContextMenu::kTagSortDesc, "Person_00077", true);
    QMenu* order = submenu(view, "Person_00111", QString());
    m_sortByEntry = item(order, GXContextMenu::kTagSortGroupEntry, "Person_00112");
    m_sortByFaceDesc = item(order, GXContextMenu::kTagSortGroupFaceCount, "Person_00113");
    QMenu* photo = submenu(m_menu, "Person_00124", QStringLiteral("PersonPhotoMenu"));
    QMenu* rating = submenu(photo, "Person_00078", QString());
    const GXMenuItemFavoriteRate rates;
    // The tags for the ratings have to be consecutive: rating 3 gets kTagFavorite0 + 3. Rating 0
    // takes its title from the bundle, and the others start without text.
    for (int r = 0; r <= 5; ++r) {
        // Named as the folder grid names them, so that a rating reads as well as it looks.
        m_rating[r] = item(rating, GXContextMenu::kTagFavorite0 + r, r == 0 ? "Person_00125" : nullptr, true);
        // Repeats the star character r times, so rating 3 reads as three stars.
        if (r > 0)
            m_rating[r]->setText(QString(r, QChar(0x2605)));
        m_rating[r]->setIcon(QPixmap::fromImage(rates.image(r)));
    }
    // Items are validated as their menu opens, not when the selection changes. Each submenu is
    // listed by itself because validateItemsOf does not descend into submenus.
    for (QMenu* menu : {file, edit, view, display, sort, order, photo, rating})
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { validateItemsOf(menu); });
}

QMenu* PersonViewMenuController::submenu(QMenu* parent, const char* titleKey, const QString& name)
{
    QMenu* menu = parent->addMenu(PersonBundle::localizedString(titleKey));
    if (!name.isEmpty())
        menu->setObjectName(name);
    return menu;
}

PersonViewMenuController::~PersonViewMenuController()
{
    // The submenus and actions are children of this menu and go with it. So do the connections,
    // whose lambdas hold this object.
    delete m_menu.data();
}

QAction* PersonViewMenuController::item(QMenu* menu, int tag, const char* titleKey, bool checkable)
{
    QAction* action = menu->addAction(titleKey ? PersonBundle::localizedString(titleKey) : QString());
    NSMenuUtility::setTag(action, tag);
    action->setCheckable(checkable);
    // For a checkable item Qt has already switched the check mark by the time triggered arrives.
    QObject::connect(action, &QAction::triggered, menu, [this, action] { menuItemAction(action); });
    return action;
}

QAction* PersonViewMenuController::ratingMenu(int rating) const
{
    // Ratings outside 0 to 5 give null, so 6 does not read past the array.
    return rating >= 0 && rating <= 5 ? m_rating[rating] : nullptr;
}

bool PersonViewMenuController::validateMenuItem(QAction* item)
{
    IPersonMainViewController* screen = m_hub->currentViewController();
    GXContextMenu* menu = screen ? screen->currentContextMenu() : nullptr;
    // With no screen, or a screen without a context menu, the item counts as invalid and is greyed
    // out.
    return menu && menu->validateMenuItem(item);
}

void PersonViewMenuController::menuItemAction(QAction* item)
{
    IPersonMainViewController* screen = m_hub->currentViewController();
    if (GXContextMenu* menu = screen ? screen->currentContextMenu() : nullptr)
        menu->menuItemAction(item);
}

void PersonViewMenuController::validateItemsOf(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        // Separators and the entries that open submenus are left as they are, so a submenu can be
        // opened even if all its items are disabled.
        if (!action->isSeparator() && !action->menu())
            action->setEnabled(validateMenuItem(action));
    }
}
