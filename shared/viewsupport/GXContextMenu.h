// The context menu that the thumbnail views of the calendar and person add-ons share. It
// owns a fixed catalogue of items identified by tags; the owning view decides which appear
// by handing it a tag-to-title map, learns of choices through its delegate, and is asked
// before the menu opens whether each shown item is enabled. A few items are single choices
// (person display, event display, sort key, sort order, rating) whose values the menu keeps
// and shows as check marks. Main thread only.
#pragma once

#include <QMap>
#include <QMenu>
#include <QString>

#include <map>
#include <set>
#include <vector>

class GXContextMenu;
class GXMenuItem;
class QAction;

// The owner's side; an owner that goes away first clears itself with setDelegate(nullptr).
class IGXContextMenuDelegate {
public:
    virtual ~IGXContextMenuDelegate() = default;
    // After the menu has stored a single choice's value.
    virtual void contextMenuItemDidSelect(GXContextMenu* menu, QAction* item)
    {
        (void)menu;
        (void)item;
    }
    // Whether a shown item is enabled; items are disabled unless the owner says otherwise.
    virtual bool validateMenuItem(QAction* item)
    {
        (void)item;
        return false;
    }
};

class GXContextMenu : public QMenu {
    Q_OBJECT

public:
    enum Tag : qint32 {
        kTagOpen = 100,
        kTagMoveToCurrent = 110,
        kTagOpenBrowser = 120,
        kTagRename = 130,
        kTagRemove = 140,
        kTagPrint = 150,
        kTagCut = 160,
        kTagCopy = 170,
        kTagPaste = 180,
        kTagSelectAll = 190,
        kTagOpenFolder = 200,
        kTagRegistProfile = 210,
        kTagPerson = 220,
        kTagRegistEvent = 230,
        kTagEvent = 240,
        kTagSort = 250,
        kTagSortGroup = 255,
        kTagRefresh = 260,
        kTagFavorite = 270,
        kTagMendra = 280,
        kTagEffect = 290,
        kTagScan = 300,
        kTagOcr = 310,
        kTagPersonFace = 22001,
        kTagPersonPicture = 22002,
        kTagEventShow = 24004,
        kTagEventHide = 24005,
        kTagSortDate = 25001,
        kTagSortType = 25002,
        kTagSortName = 25003,
        kTagSortAsc = 25004,
        kTagSortDesc = 25005,
        kTagSortGroupEntry = 25501,
        kTagSortGroupFaceCount = 25502,
        kTagFavorite0 = 27001, // ratings 0 to 5: 27001 to 27006
        kTagScanAuto = 30001,
        kTagScanDriver = 30002,
        kTagScanSettings = 30003,
    };

    explicit GXContextMenu(QWidget* parent = nullptr);
    ~GXContextMenu() override;

    // Keeps the map and shows the item of every key (tags once shown stay shown).
    void setMenuTitleDictionaries(const QMap<qint32, QString>& titles);
    const QMap<qint32, QString>& menuTitleDictionaries() const { return m_menuTitleDictionaries; }
    void showItemByTag(qint32 tag);
    // The map's title for the tag, or the empty text.
    QString menuTitleByTag(qint32 tag) const;
    // Rebuilds the menu from the shown tags: in tag order, with separators between groups.
    void updateMenuItems();
    // The action of every item.
    void menuItemAction(QAction* item);
    // Whether the item is enabled, setting the check marks of the single choices.
    bool validateMenuItem(QAction* item);
    const std::set<qint32>& showMenuTags() const { return m_showMenuTags; }

    IGXContextMenuDelegate* delegate() const { return m_delegate; }
    void setDelegate(IGXContextMenuDelegate* delegate) { m_delegate = delegate; }

    qint32 personValue() const { return m_personValue; }
    void setPersonValue(qint32 value) { m_personValue = value; }
    qint32 eventValue() const { return m_eventValue; }
    void setEventValue(qint32 value) { m_eventValue = value; }
    qint32 sortTarget() const { return m_sortTarget; }
    void setSortTarget(qint32 value) { m_sortTarget = value; }
    qint32 sortOrder() const { return m_sortOrder; }
    void setSortOrder(qint32 value) { m_sortOrder = value; }
    qint32 favoriteValue() const { return m_favoriteValue; }
    void setFavoriteValue(qint32 value) { m_favoriteValue = value; }

    // The item of a tag of the catalogue (null for another tag).
    QAction* itemByTag(qint32 tag) const;

    QAction* open() const { return itemByTag(kTagOpen); }
    QAction* moveToCurrent() const { return itemByTag(kTagMoveToCurrent); }
    QAction* openBrowser() const { return itemByTag(kTagOpenBrowser); }
    QAction* rename() const { return itemByTag(kTagRename); }
    QAction* remove() const { return itemByTag(kTagRemove); }
    QAction* print() const { return itemByTag(kTagPrint); }
    QAction* cut() const { return itemByTag(kTagCut); }
    QAction* itemCopy() const { return itemByTag(kTagCopy); }
    QAction* paste() const { return itemByTag(kTagPaste); }
    QAction* selectAll() const { return itemByTag(kTagSelectAll); }
    QAction* openFolder() const { return itemByTag(kTagOpenFolder); }
    QAction* registProfile() const { return itemByTag(kTagRegistProfile); }
    QAction* person() const { return itemByTag(kTagPerson); }
    QAction* registEvent() const { return itemByTag(kTagRegistEvent); }
    QAction* event() const { return itemByTag(kTagEvent); }
    QAction* sort() const { return itemByTag(kTagSort); }
    QAction* sortGroup() const { return itemByTag(kTagSortGroup); }
    QAction* refresh() const { return itemByTag(kTagRefresh); }
    QAction* favorite() const { return itemByTag(kTagFavorite); }
    GXMenuItem* mendra() const;
    GXMenuItem* effect() const;
    QAction* scan() const { return itemByTag(kTagScan); }
    GXMenuItem* ocr() const;
    QAction* personFace() const { return itemByTag(kTagPersonFace); }
    QAction* personPicture() const { return itemByTag(kTagPersonPicture); }
    QAction* eventShow() const { return itemByTag(kTagEventShow); }
    QAction* eventHide() const { return itemByTag(kTagEventHide); }
    QAction* sortDate() const { return itemByTag(kTagSortDate); }
    QAction* sortType() const { return itemByTag(kTagSortType); }
    QAction* sortName() const { return itemByTag(kTagSortName); }
    QAction* sortAsc() const { return itemByTag(kTagSortAsc); }
    QAction* sortDesc() const { return itemByTag(kTagSortDesc); }
    QAction* sortGroupEntry() const { return itemByTag(kTagSortGroupEntry); }
    QAction* sortGroupFaceCount() const { return itemByTag(kTagSortGroupFaceCount); }
    QAction* scanAuto() const { return itemByTag(kTagScanAuto); }
    QAction* scanDriver() const { return itemByTag(kTagScanDriver); }
    QAction* scanSettings() const { return itemByTag(kTagScanSettings); }
    QMenu* personSubMenu() const { return subMenuOf(kTagPerson); }
    QMenu* eventSubMenu() const { return subMenuOf(kTagEvent); }
    QMenu* sortSubMenu() const { return subMenuOf(kTagSort); }
    QMenu* sortGroupSubMenu() const { return subMenuOf(kTagSortGroup); }
    QMenu* scanSubMenu() const { return subMenuOf(kTagScan); }

protected:
    using QMenu::event;

private:
    QAction* newMenuItem(qint32 tag, bool gxItem);
    QMenu* subMenuOf(qint32 tag) const;
    // The value a single-choice item stands for and the choice it makes; null for other items.
    qint32* choiceValue(qint32 tag, qint32* chosen);
    // Asks about every item of a menu that is about to open, as the platform's menus do.
    void validateItemsOf(QMenu* menu);

    std::map<qint32, QAction*> m_items;
    std::map<qint32, QMenu*> m_subMenus;
    std::vector<QAction*> m_separators;
    std::set<qint32> m_showMenuTags;
    IGXContextMenuDelegate* m_delegate = nullptr;
    qint32 m_personValue = 0;
    qint32 m_eventValue = 0;
    qint32 m_sortTarget = 0;
    qint32 m_sortOrder = 0;
    qint32 m_favoriteValue = -1;
    QMap<qint32, QString> m_menuTitleDictionaries;
};
