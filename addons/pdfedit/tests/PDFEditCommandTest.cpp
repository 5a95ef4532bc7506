// The page commands on a real page list: what each one does and exactly how its undo puts the
// list back, including a move undone after a page's file went away.
#include "addons/pdfedit/FileAddCommand.h"
#include "addons/pdfedit/PDFEditThumbnailViewItem.h"
#include "addons/pdfedit/PDFEditThumbnailViewItemInfo.h"
#include "addons/pdfedit/PageMoveCommand.h"
#include "addons/pdfedit/PageRemoveCommand.h"
#include "addons/pdfedit/RotateCommand.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "addons/pdfedit/tests/PDFEditTestFiles.h"

#include "platform/core/TemporaryFolder.h"
#include "platform/testsupport/TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are written, so the temporary home exists before the cache
// and the cache before the list. The comma expression is there to run initialize() at that point;
// the bool only gives it a place.
class PageCommands : public ::testing::Test {
protected:
    testsupport::TempHome home;
    // The shared thumbnail cache comes first, as in the application: the list attaches to it.
    bool cache = (GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 1 << 22), true);
    GXCollectionView list;

    QString image(const QString& name) { return pdfedittest::image(home, name); }
    QString pdf(const QString& name, int pages) { return pdfedittest::pdf(home, name, pages); }
    // n image pages named p0.png ... p<n-1>.png.
    void fill(int n)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i)
            paths << image(QStringLiteral("p%1.png").arg(i));
        // The pages go in through the real command, which is dropped at once because no test
        // undoes this step.
        FileAddCommand(paths).execute(&list);
    }
    // Names the pages by their files, not by page number, so it shows where each page went:
    // "p3.png" is cut at the dot to "p3" and then to "3". A list reads like "3 0 1 2".
    QString order() const
    {
        QStringList names;
        for (const auto& object : list.objects())
            names << static_cast<PDFEditThumbnailViewItemInfo*>(object.get())->fileName().section(QLatin1Char('.'), 0, 0).mid(1);
        return names.join(QLatin1Char(' '));
    }
    // The index must be in range. The pointer does not own the page, so use it only while the list
    // still holds that page.
    PDFEditThumbnailViewItemInfo* page(int index) const
    {
        return static_cast<PDFEditThumbnailViewItemInfo*>(list.objectAtIndex(index).get());
    }
    // The set must not be empty, since its first index is passed on as well.
    void select(const GXIndexSet& set) { list.layoutManager()->selectOfIndexSet(set, false, *set.begin()); }
    GXIndexSet selection() { return list.layoutManager()->selectedIndexes(); }
};

TEST_F(PageCommands, AddingNumbersThePagesAfterTheListAndUndoTakesExactlyThemAway)
{
    fill(2);
    select({1});
    // Three PDF pages and one picture make four new pages behind the two present; the missing file
    // adds none.
    FileAddCommand add({pdf(QStringLiteral("three.pdf"), 3), image(QStringLiteral("pic.png")),
                        home.file(QStringLiteral("missing.png"))});
    add.execute(&list);
    ASSERT_EQ(list.count(), 6);
    // Page numbers start at 1 and run on through the whole list, so index 2 carries number 3.
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(page(i)->pageNum(), i + 1);
    // This number counts within the PDF instead: its pages at indexes 2 to 4 are 1 to 3.
    EXPECT_EQ(page(2)->pdfPageNum(), 1);
    EXPECT_EQ(page(4)->pdfPageNum(), 3);
    EXPECT_EQ(page(4)->pdfTotalPageNum(), 3);
    EXPECT_EQ(page(4)->pdfPageName(), QStringLiteral("(3/3)"));
    EXPECT_EQ(page(5)->fileType(), PDFEditThumbnailViewItemInfo::kFileTypeImage);
    EXPECT_EQ(page(5)->pdfPageName(), QString());
    EXPECT_EQ(add.addedIndexes(), (GXIndexSet {2, 3, 4, 5}));
    EXPECT_TRUE(list.hasAddFailedObject()); // the missing picture
    EXPECT_EQ(selection(), (GXIndexSet {2, 3, 4, 5}));
    add.undo();
    EXPECT_EQ(order(), QStringLiteral("0 1"));
    // The undo also restores the selection made before the command, not only the pages.
    EXPECT_EQ(selection(), GXIndexSet {1});
}

TEST_F(PageCommands, RemovingSelectsThePageAfterAndUndoPutsThePagesBack)
{
    struct Case {
        GXIndexSet remove;
        const char* after;
        GXIndexSet selectedAfter;
    };
    // For {1, 3} the page behind the last removed one was index 4 and moves to 2. For {4, 5} there
    // is none behind, so the last page left is selected. An emptied list selects nothing.
    const Case cases[] = {
        { {1, 3}, "0 2 4 5", {2} }, // the page that was index 4
        { {4, 5}, "0 1 2 3", {3} }, // the new last page
        { {0, 1, 2, 3, 4, 5}, "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(order().toStdString());
        list.removeAllItems();
        fill(6);
        select(c.remove);
        PageRemoveCommand remove;
        remove.execute(&list);
        EXPECT_EQ(order(), QLatin1String(c.after));
        EXPECT_EQ(selection(), c.selectedAfter);
        remove.undo();
        EXPECT_EQ(order(), QStringLiteral("0 1 2 3 4 5"));
        EXPECT_EQ(selection(), c.remove);
        // Page numbers have to be right again too, not just the order.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(page(i)->pageNum(), i + 1);
    }
}

TEST_F(PageCommands, MovesFollowTheDestinationRuleAndUndoRestoresOrderAndSelection)
{
    struct Case {
        GXIndexSet selected;
        qint32 destination;
        const char* after;
        GXIndexSet selectedAfter;
    };
    // The destination is counted before the move, so one step forward from 2 is 4, not 3: the page
    // leaves its own place and lands at 3. The tail is 6, the item count, and two pages then start
    // at 6 - 2 = 4. Destinations outside 0 to 6 change nothing.
    const Case cases[] = {
        { {1, 4}, 0, "1 4 0 2 3 5", {0, 1} },
        { {2}, 4, "0 1 3 2 4 5", {3} },   // one step forward
        { {2}, 1, "0 2 1 3 4 5", {1} },   // one step back
        { {1, 2}, 6, "0 3 4 5 1 2", {4, 5} }, // the tail
        { {0}, 0, "0 1 2 3 4 5", {0} },
        { {3}, -1, "0 1 2 3 4 5", {3} },
        { {3}, 7, "0 1 2 3 4 5", {3} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        list.removeAllItems();
        fill(6);
        select(c.selected);
        PageMoveCommand move(c.destination);
        move.execute(&list);
        EXPECT_EQ(order(), QLatin1String(c.after));
        EXPECT_EQ(selection(), c.selectedAfter);
        // The undo has to work as well for the cases in which nothing moved.
        move.undo();
        EXPECT_EQ(order(), QStringLiteral("0 1 2 3 4 5"));
        EXPECT_EQ(selection(), c.selected);
    }
}

TEST_F(PageCommands, UndoingAMoveKeepsAPageWhoseFileWentAway)
{
    fill(4);
    select({3});
    PageMoveCommand move(0);
    move.execute(&list);
    EXPECT_EQ(order(), QStringLiteral("3 0 1 2"));
    // Without the file really gone the rest would prove nothing, hence the ASSERT.
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("p3.png"))));
    move.undo();
    EXPECT_EQ(order(), QStringLiteral("0 1 2 3"));
}

TEST_F(PageCommands, RotationWrapsAtAFullTurnAndUndoesPageByPage)
{
    fill(3);
    // The two selected pages start at different angles, so they pass the full turn at different
    // steps: page 2 goes from -270 to 0 on the second turn, page 0 only on the fourth.
    page(2)->setAngle(-180);
    select({0, 2});
    std::vector<std::unique_ptr<RotateCommand>> turns;
    const int expected0[] = { -90, -180, -270, 0 };
    const int expected2[] = { -270, 0, -90, -180 };
    for (int i = 0; i < 4; ++i) {
        turns.push_back(std::make_unique<RotateCommand>(-90.0));
        turns.back()->execute(&list);
        EXPECT_EQ(page(0)->angle(), expected0[i]);
        EXPECT_EQ(page(2)->angle(), expected2[i]);
        EXPECT_EQ(page(1)->angle(), 0);
    }
    // Newest first, as an undo stack runs. Each command has to return the angle it stored: undoing
    // the second turn takes page 2 from 0 to -270, which adding 90 would miss. Index 0 leads back
    // to the starting angles.
    for (int i = 3; i >= 0; --i) {
        turns[size_t(i)]->undo();
        EXPECT_EQ(page(0)->angle(), i > 0 ? expected0[i - 1] : 0);
        EXPECT_EQ(page(2)->angle(), i > 0 ? expected2[i - 1] : -180);
    }
}

TEST_F(PageCommands, ATurnedPageShowsItsCachedThumbnailTurned)
{
    // The cells read the thumbnails, so this test needs a prototype, a size and a shown list,
    // which the tests above do without.
    list.setItemPrototype(std::make_unique<PDFEditThumbnailViewItem>());
    list.resize(600, 400);
    list.show();
    fill(1);
    list.arrangeObjects();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page(0)->image().isNull(); }, 5000));
    EXPECT_GT(page(0)->image().width(), page(0)->image().height());
    select({0});
    RotateCommand turn(-90.0);
    turn.execute(&list);
    // For a page with a cache entry execute() clears the shown picture, so an image found here was
    // read anew and is not the one from before.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page(0)->image().isNull(); }, 5000));
    EXPECT_LT(page(0)->image().width(), page(0)->image().height());
    turn.undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page(0)->image().isNull(); }, 5000));
    EXPECT_GT(page(0)->image().width(), page(0)->image().height());
}

// What the grid shows, not only what its page holds: a turn and its undo are painted.
TEST_F(PageCommands, TheGridShowsATurnAndItsUndo)
{
    list.setItemPrototype(std::make_unique<PDFEditThumbnailViewItem>());
    list.resize(600, 400);
    list.show();
    fill(2);
    list.arrangeObjects();
    // Both thumbnails must have arrived, or the late one of page 1 would change the pixels and
    // pass for the turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page(0)->image().isNull() && !page(1)->image().isNull(); }, 5000));
    select({ 0 });
    // Paints at once, so that the picture taken as `before` already shows the selection.
    list.viewport()->repaint();
    // The window's pixels as the screen has them; grabbing does not paint anew.
    const auto shown = [&] { return QGuiApplication::primaryScreen()->grabWindow(list.winId()).toImage(); };
    const QImage before = shown();
    RotateCommand turn(-90.0);
    turn.execute(&list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() != before; }, 5000)) << "the turned page is not shown";
    turn.undo();
    // Every pixel has to match, so the selection must look as it did before the turn too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == before; }, 5000)) << "the page turned back is not shown";
}

} // namespace
