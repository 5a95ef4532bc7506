/*
 * Builds the calendar's menus and keeps their items in step with the view shown.
 * initWithController makes everything once, gives the items tags and lists them in m_items, which
 * validation, key binding and lookup by tag all rely on. The hub decides whether an item is
 * enabled and carries out its command, so this class holds no rules about selections. Opening a
 * menu refreshes texts and enabling, and a chosen item passes through menuAction, which asks the
 * hub once more.
 */
#include "addons/calendar/controller/CalendarMainMenuController.h"

#include "addons/calendar/controller/CalendarContextMenuMode.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarBundle.h"

#include "common/ui/MenuKeys.h"
#include "common/util/NSMenuUtility.h"
#include "controls/hud/GXMenuItem.h"
#include "platform/core/ClassRegistry.h"
#include "shared/viewsupport/GXContextMenu.h"

#include <QMenu>

namespace {
// Registered as "CalendarMenuController", which differs from the C++ class name; a lookup by name
// has to use the registered one.
const platform::ClassRegistrar<CalendarMainMenuController, platform::Object> registrar("CalendarMenuController");
using Tag = GXContextMenu::Tag;
} // namespace

CalendarMainMenuController::~CalendarMainMenuController() = default;

// Adds a plain command and returns it so that the caller can make it checkable. The tag is stored
// both through NSMenuUtility and as the action's data, and the two must agree. m_menu must already
// exist, because it is the context of the connection and ends it when the menu is destroyed.
QAction* CalendarMainMenuController::addItem(QMenu* menu, const char* titleKey, const char* fallback, int tag)
{
    QAction* item = menu->addAction(CalendarBundle::localizedString(QLatin1String(titleKey), QLatin1String(fallback)));
    NSMenuUtility::setTag(item, tag);
    item->setData(tag);
    QObject::connect(item, &QAction::triggered, m_menu.get(), [this, item] { menuAction(item); });
    m_items.append(item);
    return item;
}

void CalendarMainMenuController::initWithController(CalendarViewController* controller)
{
    m_controller = controller;
    m_menu = std::make_unique<QMenu>(CalendarBundle::localizedString(QStringLiteral("Calendar_00020")));
    m_menu->setObjectName(QStringLiteral("CalendarMenu"));
    QMenu* file = m_menu->addMenu(CalendarBundle::localizedString(QStringLiteral("Calendar_00152"), QStringLiteral("File")));
    addItem(file, "Calendar_00073", "Open", Tag::kTagOpen);
    addItem(file, "Calendar_00074", "Rename", Tag::kTagRename);
    addItem(file, "Calendar_00075", "Delete", Tag::kTagRemove);
    addItem(file, "Calendar_00076", "Print...", Tag::kTagPrint);
    QMenu* edit = m_menu->addMenu(CalendarBundle::localizedString(QStringLiteral("Calendar_00153"), QStringLiteral("Edit")));
    addItem(edit, "Calendar_00077", "Select All", Tag::kTagSelectAll);
    QMenu* display = m_menu->addMenu(CalendarBundle::localizedString(QStringLiteral("Calendar_00154"), QStringLiteral("View")));
    addItem(display, "Calendar_00078", "Show in Folder", Tag::kTagOpenFolder);
    QMenu* events = display->addMenu(CalendarBundle::localizedString(QStringLiteral("Calendar_00080")));
    // The submenu's own action gets a tag and a place in m_items as well, so the hub can disable
    // the whole submenu. The month view does so while an event is focused. Sort and favorite are
    // treated alike.
    NSMenuUtility::setTag(events->menuAction(), Tag::kTagEvent);
    events->menuAction()->setData(int(Tag::kTagEvent));
    m_items.append(events->menuAction());
    addItem(events, "Calendar_00081", "Show Events", Tag::kTagEventShow)->setCheckable(true);
    addItem(events, "Calendar_00082", "Hide Events", Tag::kTagEventHide)->setCheckable(true);
    QMenu* sort = display->addMenu(CalendarBundle::localizedString(QStringLiteral("Calendar_00155"), QStringLiteral("Sort By")));
    NSMenuUtility::setTag(sort->menuAction(), Tag::kTagSort);
    sort->menuAction()->setData(int(Tag::kTagSort));
    m_items.append(sort->menuAction());
    addItem(sort, "Calendar_00156", "Date", Tag::kTagSortDate)->setCheckable(true);
    addItem(sort, "Calendar_00157", "Kind", Tag::kTagSortType)->setCheckable(true);
    addItem(sort, "Calendar_00158", "Name", Tag::kTagSortName)->setCheckable(true);
    sort->addSeparator();
    addItem(sort, "Calendar_00159", "Ascending", Tag::kTagSortAsc)->setCheckable(true);
    addItem(sort, "Calendar_00160", "Descending", Tag::kTagSortDesc)->setCheckable(true);
    QMenu* image = m_menu->addMenu(CalendarBundle::localizedString(QStringLiteral("Calendar_00161"), QStringLiteral("Image")));
    QMenu* favorite = image->addMenu(CalendarBundle::localizedString(QStringLiteral("Calendar_00089")));
    NSMenuUtility::setTag(favorite->menuAction(), Tag::kTagFavorite);
    favorite->menuAction()->setData(int(Tag::kTagFavorite));
    m_items.append(favorite->menuAction());
    // The index is the rating: 0 is the hollow star and 5 is five filled ones.
    static const char* const stars[] = { "\u2606", "\u2605", "\u2605\u2605", "\u2605\u2605\u2605", "\u2605\u2605\u2605\u2605",
                                         "\u2605\u2605\u2605\u2605\u2605" };
    for (int rating = 0; rating <= 5; ++rating) {
        QAction* item = favorite->addAction(QString::fromUtf8(stars[rating]));
        // Relies on the six rating tags following one another from kTagFavorite0, so the item with
        // three stars carries kTagFavorite0 + 3. These items skip addItem because their titles are
        // not looked up as localized strings.
        NSMenuUtility::setTag(item, Tag::kTagFavorite0 + rating);
        item->setData(int(Tag::kTagFavorite0 + rating));
        item->setCheckable(true);
        QObject::connect(item, &QAction::triggered, m_menu.get(), [this, item] { menuAction(item); });
        m_items.append(item);
    }
    QMenu* function = m_menu->addMenu(CalendarBundle::localizedString(QStringLiteral("Calendar_00162"), QStringLiteral("Function")));
    // Named by its action, as the folder view's menu names it.
    auto* ocr = new GXMenuItem(function);
    ocr->setText(CalendarBundle::localizedString(QStringLiteral("Calendar_00163"), QStringLiteral("Text Recognition")));
    // Applied to a GXMenuItem, which addItem can't supply as it makes plain actions. That is why
    // the tag, the data, the connection and the entry in m_items are repeated by hand below.
    ocr->applyActionControl(
        GXMenuItem::findActionControl(CalendarContextMenuMode::actionControlsOf(controller), QStringLiteral("OCRLink")));
    function->addAction(ocr);
    NSMenuUtility::setTag(ocr, Tag::kTagOcr);
    ocr->setData(int(Tag::kTagOcr));
    QObject::connect(ocr, &QAction::triggered, m_menu.get(), [this, ocr] { menuAction(ocr); });
    m_items.append(ocr);
    // A new submenu has to be added to this list and to the one for keepKeysWorking below. Left
    // out here, it would open without its items being refreshed.
    for (QMenu* menu : { m_menu.get(), file, edit, display, events, sort, image, favorite, function })
        QObject::connect(menu, &QMenu::aboutToShow, m_menu.get(), [this] { validateMenuItems(); });
    // Runs after the last append, so every item with keys gets them. std::as_const keeps the range
    // loop from detaching the shared list.
    for (QAction* item : std::as_const(m_items)) {
        if (const QKeySequence keys = keysOfTag(NSMenuUtility::tag(item)); !keys.isEmpty())
            MenuKeys::bind(item, keys);
    }
    // Opening one menu validates every item.
    MenuKeys::keepKeysWorking({ m_menu.get(), file, edit, display, events, sort, image, favorite, function });
}

// The one table of shortcuts, used for the menus here and for those passed to showKeysIn. An empty
// sequence means the tag has no keys, and both callers then skip the item.
QKeySequence CalendarMainMenuController::keysOfTag(int tag)
{
    switch (tag) {
    case Tag::kTagRename:
        return QKeySequence(Qt::Key_F2);
    case Tag::kTagRemove:
        return QKeySequence(QKeySequence::Delete);
    case Tag::kTagPrint:
        return QKeySequence(QKeySequence::Print);
    case Tag::kTagSelectAll:
        return QKeySequence(QKeySequence::SelectAll);
    default:
        return {};
    }
}

// Works on a menu made elsewhere, as long as its actions carry the same tags. Only the menu's
// direct actions are visited, not those inside its submenus.
void CalendarMainMenuController::showKeysIn(QMenu* menu)
{
    for (QAction* item : menu->actions()) {
        if (const QKeySequence keys = keysOfTag(NSMenuUtility::tag(item)); !keys.isEmpty())
            MenuKeys::show(item, keys);
    }
}

void CalendarMainMenuController::menuAction(QAction* item)
{
    // A key may choose an item its menu last showed disabled: the view decides now.
    if (m_controller && m_controller->validateMenuItem(item))
        m_controller->performMenuEventForMenu(item);
}

// Sets the two texts that depend on the mode, then asks the hub about each item. Without a
// controller the mode is kModeNone, so the general texts are used and every item is disabled.
void CalendarMainMenuController::validateMenuItems()
{
    // The items say what they do in the view shown: the day's files go to the Trash, an event's
    // view takes files out of the event only; the file views rename files, the others events.
    const int mode = m_controller ? m_controller->displayMode() : CalendarViewController::kModeNone;
    if (QAction* remove = itemByTag(Tag::kTagRemove)) {
        // In the day view the pair of texts is Calendar_TrashButton and Calendar_00165; in the
        // month stack it is Calendar_00075 and Calendar_00074, the keys the items were created
        // with. The text is set on each pass, as the item still has that of the last mode.
        const char* key = mode == CalendarViewController::kModeEventDetail ? "Calendar_00166"
            : mode == CalendarViewController::kModeDay                     ? "Calendar_TrashButton"
                                                                           : "Calendar_00075";
        remove->setText(CalendarBundle::localizedString(QLatin1String(key)));
    }
    if (QAction* rename = itemByTag(Tag::kTagRename)) {
        const bool files = mode == CalendarViewController::kModeDay || mode == CalendarViewController::kModeEventDetail;
        rename->setText(CalendarBundle::localizedString(files ? QStringLiteral("Calendar_00165") : QStringLiteral("Calendar_00074")));
    }
    // Covers the submenu actions in m_items too, not just the commands inside them.
    for (QAction* item : m_items)
        item->setEnabled(m_controller && m_controller->validateMenuItem(item));
}

// Returns the first item with the tag, so tags must stay unique within m_items. The result is null
// if there is none, which callers have to check.
QAction* CalendarMainMenuController::itemByTag(int tag) const
{
    for (QAction* item : m_items) {
        if (NSMenuUtility::tag(item) == tag)
            return item;
    }
    return nullptr;
}
