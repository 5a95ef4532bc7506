// The shared context menu on the offscreen platform: which items and separators a title map
// gives, the submenus and their titles, enabling through the delegate when the menu opens,
// the single choices with their check marks, and the rating pictures.
#include "shared/viewsupport/GXContextMenu.h"

#include "common/util/NSMenuUtility.h"
#include "controls/hud/GXMenuItem.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

const std::map<qint32, const char*>& names()
{
    static const std::map<qint32, const char*> n = {
        { 100, "open" }, { 110, "moveToCurrent" }, { 120, "openBrowser" }, { 130, "rename" }, { 140, "remove" },
        { 150, "print" }, { 160, "cut" }, { 170, "itemCopy" }, { 180, "paste" }, { 190, "selectAll" },
        { 200, "openFolder" }, { 210, "registProfile" }, { 220, "person" }, { 230, "registEvent" }, { 240, "event" },
        { 250, "sort" }, { 255, "sortGroup" }, { 260, "refresh" }, { 270, "favorite" }, { 280, "mendra" },
        { 290, "effect" }, { 300, "scan" }, { 310, "ocr" },
    };
    return n;
}

// The menu as a user sees it: item names and "-" for separators.
QStringList shown(const QMenu& menu)
{
    QStringList out;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        const auto it = names().find(NSMenuUtility::tag(a));
        out << (it == names().end() ? QString::number(NSMenuUtility::tag(a)) : QLatin1String(it->second));
    }
    return out;
}

QMap<qint32, QString> titles(std::initializer_list<qint32> tags)
{
    QMap<qint32, QString> t;
    for (const qint32 tag : tags)
        t.insert(tag, QStringLiteral("T%1").arg(tag));
    return t;
}

// Opens the menu as the platform does before showing it, then closes it again.
void openAndClose(QMenu& menu)
{
    menu.popup(QPoint(10, 10));
    QApplication::processEvents();
    menu.hide();
}

struct Owner : IGXContextMenuDelegate {
    std::set<qint32> disabled;
    std::vector<std::pair<qint32, qint32>> chosen; // tag, the menu's sort target at that moment
    GXContextMenu* menu = nullptr;
    void contextMenuItemDidSelect(GXContextMenu* m, QAction* item) override
    {
        EXPECT_EQ(m, menu);
        chosen.emplace_back(NSMenuUtility::tag(item), m->sortTarget());
    }
    bool validateMenuItem(QAction* item) override { return disabled.count(NSMenuUtility::tag(item)) == 0; }
};

} // namespace

TEST(ContextMenu, ItemsAndSeparatorsByGroup)
{
    struct Case {
        std::initializer_list<qint32> tags;
        QStringList items;
    };
    const Case cases[] = {
        { { 100, 150, 200 }, { "open", "-", "print", "-", "openFolder" } },
        { { 200, 210 }, { "openFolder", "-", "registProfile" } },
        { { 100, 200, 210 }, { "open", "-", "openFolder", "registProfile" } },
        { { 150 }, { "print" } },
        // The person view's thumbnails.
        { { 100, 130, 140, 150, 190, 210, 270 },
          { "open", "rename", "remove", "-", "print", "-", "selectAll", "-", "registProfile", "-", "favorite" } },
        { { 160, 170, 190, 260, 310 }, { "cut", "-", "itemCopy", "-", "selectAll", "-", "refresh", "ocr" } },
        { { 310, 280, 100, 290 }, { "open", "-", "mendra", "effect", "ocr" } },
        // Submenu tags alone show nothing at the top.
        { { 25001, 27003 }, {} },
        { { 999 }, {} },
    };
    for (const Case& c : cases) {
        GXContextMenu menu;
        menu.setMenuTitleDictionaries(titles(c.tags));
        EXPECT_EQ(shown(menu), c.items) << shown(menu).join(QLatin1Char(' ')).toStdString();
    }
}

TEST(ContextMenu, TitlesAndSubmenus)
{
    GXContextMenu menu;
    QMap<qint32, QString> t { { 250, "Sort" }, { 25001, "By date" }, { 25003, "By name" }, { 25005, "Descending" },
                              { 140, "Cut & run" } };
    menu.setMenuTitleDictionaries(t);
    EXPECT_EQ(shown(menu), (QStringList { "remove", "-", "sort" }));
    EXPECT_EQ(menu.sort()->text(), QStringLiteral("Sort"));
    EXPECT_EQ(menu.remove()->text(), QStringLiteral("Cut && run")); // shown as "Cut & run"
    ASSERT_EQ(menu.sort()->menu(), menu.sortSubMenu());
    QStringList subTitles;
    for (QAction* a : menu.sortSubMenu()->actions())
        subTitles << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Absent keys give empty titles.
    EXPECT_EQ(subTitles, (QStringList { "By date", "", "By name", "-", "", "Descending" }));
    for (const qint32 tag : { 250, 25001, 25002, 25003, 25004, 25005 })
        EXPECT_EQ(menu.showMenuTags().count(tag), 1u) << tag;

    // Showing the person item brings its two choices; the rating item its six, untitled.
    menu.showItemByTag(220);
    EXPECT_TRUE(menu.showMenuTags().count(22002));
    menu.showItemByTag(270);
    EXPECT_TRUE(menu.showMenuTags().count(27006));
    // The scan item brings nothing: its owner titles those items itself.
    menu.showItemByTag(300);
    EXPECT_FALSE(menu.showMenuTags().count(30001));
    EXPECT_EQ(menu.scanSubMenu()->actions().size(), 3);

    // A second map adds its tags and retitles: a shown tag it lacks gets the empty title.
    menu.setMenuTitleDictionaries({ { 100, "Open" } });
    EXPECT_EQ(shown(menu), (QStringList { "open", "remove", "-", "person", "sort", "-", "favorite", "scan" }));
    EXPECT_EQ(menu.open()->text(), QStringLiteral("Open"));
    EXPECT_TRUE(menu.sort()->text().isEmpty());
    EXPECT_EQ(menu.menuTitleByTag(100), QStringLiteral("Open"));
    EXPECT_TRUE(menu.menuTitleByTag(250).isEmpty());
}

TEST(ContextMenu, OwnerDecidesWhatIsEnabled)
{
    GXContextMenu menu;
    menu.setMenuTitleDictionaries(titles({ 100, 140, 250, 300 }));
    // Without an owner every item is disabled.
    openAndClose(menu);
    for (QAction* a : menu.actions()) {
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->isEnabled()) << NSMenuUtility::tag(a);
        }
    }

    Owner owner;
    owner.menu = &menu;
    owner.disabled = { 140 };
    menu.setDelegate(&owner);
    openAndClose(menu);
    EXPECT_TRUE(menu.open()->isEnabled());
    EXPECT_FALSE(menu.remove()->isEnabled());
    EXPECT_TRUE(menu.sort()->isEnabled());
    // Items of a submenu are asked when it opens; one whose tag is not shown stays disabled
    // whatever the owner says.
    openAndClose(*menu.sortSubMenu());
    EXPECT_TRUE(menu.sortName()->isEnabled());
    openAndClose(*menu.scanSubMenu());
    EXPECT_FALSE(menu.scanAuto()->isEnabled());
    EXPECT_FALSE(menu.validateMenuItem(menu.scanAuto()));
    EXPECT_FALSE(menu.validateMenuItem(menu.cut()));
    menu.setDelegate(nullptr);
    EXPECT_FALSE(menu.validateMenuItem(menu.open()));
}

TEST(ContextMenu, EveryItemReachesTheOwnerAfterTheMenuIsRebuilt)
{
    GXContextMenu menu;
    Owner owner;
    owner.menu = &menu;
    menu.setDelegate(&owner);
    // Each shown tag rebuilds the menu, and the owners rebuild it again after the titles.
    menu.setMenuTitleDictionaries(titles({ 100, 130, 140, 150, 190, 230 }));
    menu.updateMenuItems();
    int top = 0;
    for (QAction* item : menu.actions()) {
        if (item->isSeparator())
            continue;
        ++top;
        owner.chosen.clear();
        item->trigger();
        ASSERT_EQ(owner.chosen.size(), 1u) << NSMenuUtility::tag(item);
        EXPECT_EQ(owner.chosen[0].first, NSMenuUtility::tag(item));
    }
    EXPECT_EQ(top, 6);
}

TEST(ContextMenu, SingleChoicesAndCheckMarks)
{
    GXContextMenu menu;
    Owner owner;
    owner.menu = &menu;
    menu.setDelegate(&owner);
    menu.setMenuTitleDictionaries(titles({ 220, 240, 250, 270 }));
    EXPECT_EQ(menu.favoriteValue(), -1);
    EXPECT_EQ(menu.sortTarget(), 0);

    struct Choice {
        QAction* item;
        qint32 (GXContextMenu::*value)() const;
        qint32 chosen;
    };
    const Choice choices[] = {
        { menu.personFace(), &GXContextMenu::personValue, 1 }, { menu.personPicture(), &GXContextMenu::personValue, 2 },
        { menu.eventShow(), &GXContextMenu::eventValue, 1 },   { menu.eventHide(), &GXContextMenu::eventValue, 2 },
        { menu.sortDate(), &GXContextMenu::sortTarget, 1 },    { menu.sortType(), &GXContextMenu::sortTarget, 2 },
        { menu.sortName(), &GXContextMenu::sortTarget, 3 },    { menu.sortAsc(), &GXContextMenu::sortOrder, 1 },
        { menu.sortDesc(), &GXContextMenu::sortOrder, 2 },
    };
    for (const Choice& c : choices) {
        c.item->trigger();
        EXPECT_EQ((menu.*c.value)(), c.chosen) << NSMenuUtility::tag(c.item);
    }
    // The owner hears of a choice after the menu stored it.
    owner.chosen.clear();
    menu.setSortTarget(1);
    menu.sortName()->trigger();
    ASSERT_EQ(owner.chosen.size(), 1u);
    EXPECT_EQ(owner.chosen[0], std::make_pair(25003, 3));

    // Check marks follow the values when the menu asks.
    menu.setSortTarget(2);
    menu.setSortOrder(1);
    openAndClose(*menu.sortSubMenu());
    EXPECT_FALSE(menu.sortDate()->isChecked());
    EXPECT_TRUE(menu.sortType()->isChecked());
    EXPECT_FALSE(menu.sortName()->isChecked());
    EXPECT_TRUE(menu.sortAsc()->isChecked());
    EXPECT_FALSE(menu.sortDesc()->isChecked());

    // Ratings: none marked at -1; 0 marks the first item. Choosing one stores nothing.
    QMenu* ratings = menu.favorite()->menu();
    ASSERT_NE(ratings, nullptr);
    ASSERT_EQ(ratings->actions().size(), 6);
    openAndClose(*ratings);
    for (QAction* a : ratings->actions())
        EXPECT_FALSE(a->isChecked()) << NSMenuUtility::tag(a);
    menu.setFavoriteValue(0);
    openAndClose(*ratings);
    EXPECT_TRUE(ratings->actions().at(0)->isChecked());
    EXPECT_FALSE(ratings->actions().at(1)->isChecked());
    owner.chosen.clear();
    ratings->actions().at(4)->trigger();
    EXPECT_EQ(menu.favoriteValue(), 0);
    ASSERT_EQ(owner.chosen.size(), 1u);
    EXPECT_EQ(owner.chosen[0].first, 27005);
    // An item of a hidden tag is not asked about and keeps its mark as it was.
    GXContextMenu other;
    other.setEventValue(1);
    EXPECT_FALSE(other.validateMenuItem(other.eventShow()));
    EXPECT_FALSE(other.eventShow()->isChecked());
}

TEST(ContextMenu, RatingPicturesAndHostActions)
{
    GXContextMenu menu;
    menu.showItemByTag(270);
    QMenu* ratings = menu.favorite()->menu();
    ASSERT_NE(ratings, nullptr);
    for (int rate = 0; rate <= 5; ++rate) {
        QAction* item = ratings->actions().at(rate);
        EXPECT_EQ(NSMenuUtility::tag(item), 27001 + rate);
        EXPECT_TRUE(item->text().isEmpty());
        const QSize size = item->icon().availableSizes().value(0);
        EXPECT_EQ(size, QSize(96, 16)) << rate;
    }
    // The three items the owner binds to the host's actions are of the action item class.
    EXPECT_NE(dynamic_cast<GXMenuItem*>(menu.itemByTag(280)), nullptr);
    EXPECT_NE(dynamic_cast<GXMenuItem*>(menu.itemByTag(290)), nullptr);
    EXPECT_NE(dynamic_cast<GXMenuItem*>(menu.itemByTag(310)), nullptr);
    EXPECT_EQ(menu.mendra(), menu.itemByTag(280));
    EXPECT_EQ(menu.ocr(), menu.itemByTag(310));
    EXPECT_EQ(dynamic_cast<GXMenuItem*>(menu.open()), nullptr);
}
