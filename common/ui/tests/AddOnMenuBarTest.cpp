// The holder an add-on view hands the host for one titled menu: across launches of a shared
// view controller, after the host took the menu out of it each time.
#include "common/ui/AddOnMenuBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <gtest/gtest.h>

TEST(AddOnMenuBar, OneHolderServesEveryLaunchAndGetsItsMenuBackAfterTheHostTookIt)
{
    EXPECT_EQ(AddOnMenuBar::holding(nullptr), nullptr);
    auto* scan = new QMenu(QStringLiteral("Scan"));
    scan->addAction(QStringLiteral("Rename"));
    QMenuBar bar;
    QMenu* first = AddOnMenuBar::holding(scan);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->actions().size(), 1);
    EXPECT_EQ(first->actions().front()->menu(), scan);
    // What the host does: the item leaves the holder for the menu bar, and leaves the bar again.
    QAction* entry = first->actions().front();
    first->removeAction(entry);
    bar.addAction(entry);
    bar.removeAction(entry);
    QMenu* second = AddOnMenuBar::holding(scan);
    EXPECT_EQ(second, first);
    ASSERT_EQ(second->actions().size(), 1);
    EXPECT_EQ(second->actions().front()->menu(), scan);
    // Asked again while the holder still has it: not twice.
    EXPECT_EQ(AddOnMenuBar::holding(scan)->actions().size(), 1);
    // The holder goes with the menu.
    QPointer<QMenu> holder = second;
    delete scan;
    EXPECT_FALSE(holder);
}
