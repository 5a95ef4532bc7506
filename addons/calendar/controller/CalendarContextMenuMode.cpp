/*
 * Builds the context menus of the calendar's file modes and carries a chosen item through to a
 * command. makeContextMenu() collects the titles and installs the mode as the menu's delegate;
 * validateMenuItem() then answers for an item, and contextMenuItemDidSelect() passes the tag of a
 * chosen one to performMenuEvent(). Titles, enabling and commands go through virtual methods, so a
 * mode changes one answer and leaves the rest to the code here. m_controller must be set before a
 * menu is built, since the add-on actions come from its host.
 */
#include "addons/calendar/controller/CalendarContextMenuMode.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarMainMenuController.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarBundle.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/util/NSMenuUtility.h"
#include "controls/hud/GXMenuItem.h"

namespace {

using Tag = GXContextMenu::Tag;

} // namespace

bool CalendarContextMenuMode::isRatingTag(qint32 tag)
{
    return tag == Tag::kTagFavorite || (tag >= Tag::kTagFavorite0 && tag <= Tag::kTagFavorite0 + 5);
}

bool CalendarContextMenuMode::isSortTag(qint32 tag)
{
    // The range test relies on the sort tags lying side by side from kTagSortDate to kTagSortDesc;
    // a tag added between them counts as a sort item too.
    return tag == Tag::kTagSort || (tag >= Tag::kTagSortDate && tag <= Tag::kTagSortDesc);
}

QString CalendarContextMenuMode::menuTitleKey(qint32 tag) const
{
    switch (tag) {
    case Tag::kTagOpen:
        return QStringLiteral("Calendar_00073");
    case Tag::kTagRename:
        return QStringLiteral("Calendar_00165");
    case Tag::kTagRemove:
        return QStringLiteral("Calendar_00075");
    case Tag::kTagPrint:
        return QStringLiteral("Calendar_00076");
    case Tag::kTagSelectAll:
        return QStringLiteral("Calendar_00077");
    case Tag::kTagOpenFolder:
        return QStringLiteral("Calendar_00078");
    case Tag::kTagRegistEvent:
        return QStringLiteral("Calendar_00144");
    case Tag::kTagEvent:
        return QStringLiteral("Calendar_00080");
    case Tag::kTagEventShow:
        return QStringLiteral("Calendar_00081");
    case Tag::kTagEventHide:
        return QStringLiteral("Calendar_00082");
    case Tag::kTagSort:
        return QStringLiteral("Calendar_00155");
    case Tag::kTagSortDate:
        return QStringLiteral("Calendar_00156");
    case Tag::kTagSortType:
        return QStringLiteral("Calendar_00157");
    case Tag::kTagSortName:
        return QStringLiteral("Calendar_00158");
    case Tag::kTagSortAsc:
        return QStringLiteral("Calendar_00159");
    case Tag::kTagSortDesc:
        return QStringLiteral("Calendar_00160");
    case Tag::kTagFavorite:
        return QStringLiteral("Calendar_00089");
    case Tag::kTagMendra:
        return QStringLiteral("Calendar_00090");
    case Tag::kTagEffect:
        return QStringLiteral("Calendar_00091");
    case Tag::kTagOcr:
        return QStringLiteral("Calendar_00092");
    // A tag without a title yields an empty key, which makes makeContextMenu() leave it out of the
    // titles; the ratings 0 to 5 have no key here.
    default:
        return {};
    }
}

QList<std::shared_ptr<ActionControl>> CalendarContextMenuMode::actionControlsOf(CalendarViewController* controller)
{
    IDiraVudeInterface* host = controller ? controller->diraVudeIF() : nullptr;
    auto* liaison = host ? host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")) : nullptr;
    QList<std::shared_ptr<ActionControl>> controls;
    // A failed call drops whatever was already put in the list, so callers get what a successful
    // call delivered or an empty list.
    if (!liaison || liaison->enumActionControl(&controls) != kStatusOK)
        return {};
    return controls;
}

std::unique_ptr<GXContextMenu> CalendarContextMenuMode::makeContextMenu(const QList<qint32>& tags)
{
    // Keyed by tag, so the order of the tags passed in is lost and a repeated tag counts once.
    QMap<qint32, QString> titles;
    for (const qint32 tag : tags) {
        if (const QString key = menuTitleKey(tag); !key.isEmpty())
            titles.insert(tag, CalendarBundle::localizedString(key));
    }
    auto menu = std::make_unique<GXContextMenu>();
    menu->setMenuTitleDictionaries(titles);
    menu->updateMenuItems();
    // The add-on actions' items are named as every other screen names them: by the action.
    const QList<std::shared_ptr<ActionControl>> controls = actionControlsOf(m_controller);
    for (const auto& [item, type] : { std::pair { menu->mendra(), "Mendra" }, std::pair { menu->effect(), "Effect" },
                                      std::pair { menu->ocr(), "OCRLink" } }) {
        // A menu may lack one of the three items, hence the null test.
        if (item)
            item->applyActionControl(GXMenuItem::findActionControl(controls, QLatin1String(type)));
    }
    CalendarMainMenuController::showKeysIn(menu.get());
    menu->setDelegate(this);
    return menu;
}

bool CalendarContextMenuMode::validateMenuItem(QAction* item)
{
    const qint32 tag = NSMenuUtility::tag(item);
    if (isRatingTag(tag)) {
        // The shared rating has to be in the menu before isItemEnabled() runs, because that reads
        // it back through favoriteValue(). With the order reversed, the item would be judged by
        // the previous selection's rating.
        if (GXContextMenu* menu = currentContextMenu())
            menu->setFavoriteValue(CalendarDBManager::favoriteValueOfPathArray(selectedFilePathArray()));
    }
    return isItemEnabled(tag, item);
}

bool CalendarContextMenuMode::isItemEnabled(qint32 tag, QAction* item)
{
    (void)item;
    if (isRatingTag(tag)) {
        const GXContextMenu* menu = currentContextMenu();
        const qint32 value = menu ? menu->favoriteValue() : -1;
        // Without a menu the value is -1 and the rating items are disabled; the same goes for a
        // value outside 0 to 5 reported by the menu.
        return value >= 0 && value <= 5;
    }
    switch (tag) {
    case Tag::kTagOpen:
    case Tag::kTagRemove:
    case Tag::kTagPrint:
    case Tag::kTagOpenFolder:
    case Tag::kTagOcr:
        return !selectedFilePathArray().isEmpty();
    case Tag::kTagRename:
        return selectedFilePathArray().size() == 1;
    default:
        return true;
    }
}

void CalendarContextMenuMode::contextMenuItemDidSelect(GXContextMenu* menu, QAction* item)
{
    (void)menu;
    performMenuEvent(NSMenuUtility::tag(item));
}

void CalendarContextMenuMode::performMenuEvent(qint32 tag)
{
    // The rating is the distance from kTagFavorite0: kTagFavorite0 + 3 calls favoriteTo(3).
    if (tag >= Tag::kTagFavorite0 && tag <= Tag::kTagFavorite0 + 5) {
        favoriteTo(tag - Tag::kTagFavorite0);
        return;
    }
    switch (tag) {
    case Tag::kTagOpen:
        open();
        break;
    case Tag::kTagRename:
        rename();
        break;
    case Tag::kTagRemove:
        remove();
        break;
    case Tag::kTagPrint:
        if (m_controller)
            m_controller->print();
        break;
    case Tag::kTagSelectAll:
        selectAll();
        break;
    case Tag::kTagOpenFolder:
        openFolder();
        break;
    case Tag::kTagMendra:
        if (m_controller)
            m_controller->performMendra();
        break;
    case Tag::kTagEffect:
        if (m_controller)
            m_controller->performFilter();
        break;
    case Tag::kTagOcr:
        if (m_controller)
            m_controller->performOCR();
        break;
    // The menu already holds the new target or order, so the five sort items share one call that
    // reads it back.
    case Tag::kTagSortDate:
    case Tag::kTagSortType:
    case Tag::kTagSortName:
    case Tag::kTagSortAsc:
    case Tag::kTagSortDesc:
        sortDidChange();
        break;
    case Tag::kTagRegistEvent:
        registerEventFromMenu();
        break;
    case Tag::kTagEventShow:
    case Tag::kTagEventHide:
        eventDisplayDidChange();
        break;
    default:
        break;
    }
}

void CalendarContextMenuMode::openFolder()
{
    const QString active = activeFilePath();
    // value(0) gives an empty string for an empty selection, so with neither a focused nor a
    // selected file nothing happens.
    const QString path = active.isEmpty() ? selectedFilePathArray().value(0) : active;
    if (m_controller && !path.isEmpty())
        m_controller->selectFolderNodeAtPath(path);
}

void CalendarContextMenuMode::favoriteTo(qint32 rating)
{
    CalendarDBManager::setFavoriteValue(rating, selectedFilePathArray());
}
