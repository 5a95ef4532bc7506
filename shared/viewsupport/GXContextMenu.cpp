#include "shared/viewsupport/GXContextMenu.h"

#include "common/ui/GXMenuItemFavoriteRate.h"
#include "common/util/NSMenuUtility.h"
#include "controls/hud/GXMenuItem.h"

#include <QAction>
#include <QPixmap>
#include <QProxyStyle>

#include <optional>

namespace {

// Which items share a separator: one leads each group, and print and select all have their own.
enum class Group { None, OwnSeparator, A, B, C };

struct TopItem {
    qint32 tag;
    Group group;
    bool gxItem; // bound to an action of the host by the menu's owner
};

constexpr TopItem kTopItems[] = {
    { GXContextMenu::kTagOpen, Group::None, false },
    { GXContextMenu::kTagMoveToCurrent, Group::None, false },
    { GXContextMenu::kTagOpenBrowser, Group::None, false },
    { GXContextMenu::kTagRename, Group::None, false },
    { GXContextMenu::kTagRemove, Group::None, false },
    { GXContextMenu::kTagPrint, Group::OwnSeparator, false },
    { GXContextMenu::kTagCut, Group::A, false },
    { GXContextMenu::kTagCopy, Group::A, false },
    { GXContextMenu::kTagPaste, Group::A, false },
    { GXContextMenu::kTagSelectAll, Group::OwnSeparator, false },
    { GXContextMenu::kTagOpenFolder, Group::B, false },
    { GXContextMenu::kTagRegistProfile, Group::B, false },
    { GXContextMenu::kTagPerson, Group::B, false },
    { GXContextMenu::kTagRegistEvent, Group::B, false },
    { GXContextMenu::kTagEvent, Group::B, false },
    { GXContextMenu::kTagSort, Group::B, false },
    { GXContextMenu::kTagSortGroup, Group::B, false },
    { GXContextMenu::kTagRefresh, Group::C, false },
    { GXContextMenu::kTagFavorite, Group::C, false },
    { GXContextMenu::kTagMendra, Group::C, true },
    { GXContextMenu::kTagEffect, Group::C, true },
    { GXContextMenu::kTagScan, Group::C, false },
    { GXContextMenu::kTagOcr, Group::C, true },
};

// What showing a submenu's parent does to the submenu's items.
enum class Shown { TagsAndTitles, TagsOnly, Nothing };

// 0 in a submenu list stands for a separator.
struct SubMenu {
    qint32 parent;
    std::vector<qint32> items;
    Shown shown;
};

const std::vector<SubMenu>& subMenus()
{
    static const std::vector<SubMenu> menus = {
        { GXContextMenu::kTagPerson, { GXContextMenu::kTagPersonFace, GXContextMenu::kTagPersonPicture }, Shown::TagsAndTitles },
        { GXContextMenu::kTagEvent, { GXContextMenu::kTagEventShow, GXContextMenu::kTagEventHide }, Shown::TagsAndTitles },
        { GXContextMenu::kTagSort,
          { GXContextMenu::kTagSortDate, GXContextMenu::kTagSortType, GXContextMenu::kTagSortName, 0,
            GXContextMenu::kTagSortAsc, GXContextMenu::kTagSortDesc },
          Shown::TagsAndTitles },
        { GXContextMenu::kTagSortGroup, { GXContextMenu::kTagSortGroupEntry, GXContextMenu::kTagSortGroupFaceCount }, Shown::TagsAndTitles },
        { GXContextMenu::kTagFavorite,
          { GXContextMenu::kTagFavorite0, GXContextMenu::kTagFavorite0 + 1, GXContextMenu::kTagFavorite0 + 2,
            GXContextMenu::kTagFavorite0 + 3, GXContextMenu::kTagFavorite0 + 4, GXContextMenu::kTagFavorite0 + 5 },
          Shown::TagsOnly },
        // Its owner titles the scan items itself (their tags are shown only when they are keys).
        { GXContextMenu::kTagScan, { GXContextMenu::kTagScanAuto, GXContextMenu::kTagScanDriver, GXContextMenu::kTagScanSettings },
          Shown::Nothing },
    };
    return menus;
}

const TopItem* topItem(qint32 tag)
{
    for (const TopItem& item : kTopItems) {
        if (item.tag == tag)
            return &item;
    }
    return nullptr;
}

bool isRating(qint32 tag)
{
    return tag >= GXContextMenu::kTagFavorite0 && tag <= GXContextMenu::kTagFavorite0 + 5;
}

class RatingMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize)
            return 6 * GXMenuItemFavoriteRate::kStarSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Titles come from localised strings; an "&" in them is text, not a mnemonic.
QString menuText(const QString& title)
{
    QString text = title;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

GXContextMenu::GXContextMenu(QWidget* parent)
    : QMenu(parent)
{
    for (const TopItem& item : kTopItems)
        newMenuItem(item.tag, item.gxItem);
    for (const SubMenu& sub : subMenus()) {
        auto* menu = new QMenu(this);
        m_subMenus[sub.parent] = menu;
        for (const qint32 tag : sub.items) {
            if (tag == 0)
                menu->addSeparator();
            else
                menu->addAction(newMenuItem(tag, false));
        }
        m_items.at(sub.parent)->setMenu(menu);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateItemsOf(menu); });
    }
    // The rating pictures are shown at their own width, not squeezed into an icon square.
    auto* style = new RatingMenuStyle;
    style->setParent(this); // outlives the submenus, which are made first
    m_subMenus.at(kTagFavorite)->setStyle(style);
    const GXMenuItemFavoriteRate rates;
    for (int rate = 0; rate <= 5; ++rate)
        m_items.at(kTagFavorite0 + rate)->setIcon(QPixmap::fromImage(rates.image(rate)));
    connect(this, &QMenu::aboutToShow, this, [this] { validateItemsOf(this); });
}

GXContextMenu::~GXContextMenu() = default;

QAction* GXContextMenu::newMenuItem(qint32 tag, bool gxItem)
{
    QAction* item = gxItem ? new GXMenuItem(this) : new QAction(this);
    NSMenuUtility::setTag(item, tag);
    qint32 chosen = 0;
    if (choiceValue(tag, &chosen) || isRating(tag))
        item->setCheckable(true);
    // The item is its own context: a menu drops every connection of an action to itself when
    // the action leaves it, as each rebuild of the menu does.
    connect(item, &QAction::triggered, item, [this, item] { menuItemAction(item); });
    m_items[tag] = item;
    return item;
}

QAction* GXContextMenu::itemByTag(qint32 tag) const
{
    const auto it = m_items.find(tag);
    return it == m_items.end() ? nullptr : it->second;
}

QMenu* GXContextMenu::subMenuOf(qint32 tag) const
{
    const auto it = m_subMenus.find(tag);
    return it == m_subMenus.end() ? nullptr : it->second;
}

GXMenuItem* GXContextMenu::mendra() const
{
    return static_cast<GXMenuItem*>(itemByTag(kTagMendra));
}

GXMenuItem* GXContextMenu::effect() const
{
    return static_cast<GXMenuItem*>(itemByTag(kTagEffect));
}

GXMenuItem* GXContextMenu::ocr() const
{
    return static_cast<GXMenuItem*>(itemByTag(kTagOcr));
}

qint32* GXContextMenu::choiceValue(qint32 tag, qint32* chosen)
{
    switch (tag) {
    case kTagPersonFace:
    case kTagPersonPicture:
        *chosen = tag - kTagPersonFace + 1;
        return &m_personValue;
    case kTagEventShow:
    case kTagEventHide:
        *chosen = tag - kTagEventShow + 1;
        return &m_eventValue;
    case kTagSortDate:
    case kTagSortType:
    case kTagSortName:
        *chosen = tag - kTagSortDate + 1;
        return &m_sortTarget;
    case kTagSortAsc:
    case kTagSortDesc:
        *chosen = tag - kTagSortAsc + 1;
        return &m_sortOrder;
    default:
        return nullptr;
    }
}

void GXContextMenu::setMenuTitleDictionaries(const QMap<qint32, QString>& titles)
{
    m_menuTitleDictionaries = titles;
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        showItemByTag(it.key());
}

QString GXContextMenu::menuTitleByTag(qint32 tag) const
{
    return m_menuTitleDictionaries.value(tag, QString(QLatin1String("")));
}

void GXContextMenu::showItemByTag(qint32 tag)
{
    m_showMenuTags.insert(tag);
    for (const SubMenu& sub : subMenus()) {
        if (sub.parent != tag || sub.shown == Shown::Nothing)
            continue;
        for (const qint32 subTag : sub.items) {
            if (subTag == 0)
                continue;
            m_showMenuTags.insert(subTag);
            if (sub.shown == Shown::TagsAndTitles)
                m_items.at(subTag)->setText(menuText(menuTitleByTag(subTag)));
        }
    }
    updateMenuItems();
}

void GXContextMenu::updateMenuItems()
{
    for (QAction* action : actions())
        removeAction(action);
    for (QAction* separator : m_separators)
        delete separator;
    m_separators.clear();

    bool groupLed[3] = { false, false, false };
    auto addSeparatorItem = [this] { m_separators.push_back(addSeparator()); };
    for (const qint32 tag : m_showMenuTags) {
        const TopItem* top = topItem(tag);
        if (!top)
            continue;
        const bool hasItems = !actions().isEmpty();
        switch (top->group) {
        case Group::None:
            break;
        case Group::OwnSeparator:
            if (hasItems)
                addSeparatorItem();
            break;
        case Group::A:
        case Group::B:
        case Group::C: {
            bool& led = groupLed[int(top->group) - int(Group::A)];
            if (hasItems && !led) {
                addSeparatorItem();
                led = true;
            }
            break;
        }
        }
        QAction* item = m_items.at(tag);
        addAction(item);
        item->setText(menuText(menuTitleByTag(tag)));
    }
}

void GXContextMenu::menuItemAction(QAction* item)
{
    if (!item)
        return;
    const qint32 tag = NSMenuUtility::tag(item);
    qint32 chosen = 0;
    if (qint32* value = choiceValue(tag, &chosen))
        *value = chosen;
    if (m_delegate)
        m_delegate->contextMenuItemDidSelect(this, item);
}

bool GXContextMenu::validateMenuItem(QAction* item)
{
    if (!item)
        return false;
    const qint32 tag = NSMenuUtility::tag(item);
    if (m_showMenuTags.count(tag) == 0)
        return false;
    const bool enabled = m_delegate ? m_delegate->validateMenuItem(item) : false;
    qint32 chosen = 0;
    if (const qint32* value = choiceValue(tag, &chosen))
        item->setChecked(*value == chosen);
    else if (isRating(tag))
        item->setChecked(m_favoriteValue == tag - kTagFavorite0);
    return enabled;
}

void GXContextMenu::validateItemsOf(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(validateMenuItem(action));
    }
}
