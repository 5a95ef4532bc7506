// The detail viewer's frame as its callers use it: the settings it accepts, stepping
// through the list by button and key, dropping the shown file, the caller's menu from the
// keyboard, two viewers side by side, the browse count in the catalog and printing.
#include "ViewerFixture.h"

#include "common/contract/DetailViewSettings.h"
#include "controls/hud/GXHUDButton.h"

#include "platform/core/NotificationCenter.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace viewertest;

namespace {

// Adds to the viewer fixture a way to write small JPEG files to step through. The tests rely on
// the list order matching the file numbers, IMG_0 first.
class FrameTest : public ViewerTest {
protected:
    // Three pictures of the library.
    QStringList pictures(int count = 3)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = libraryFile(QStringLiteral("IMG_%1.jpg").arg(i));
            // The widths are 320, 360 and 400, so no two of the three default pictures have the
            // same size. EXPECT is used because ASSERT cannot stand in a function that returns a
            // value.
            EXPECT_TRUE(fixtures::writeJpeg(path, 320 + 40 * i, 240));
            paths.append(path);
        }
        return paths;
    }
};

} // namespace

// Each case makes one change to settings that would otherwise open. A refused viewer must still
// have a frame, but one without views that also refuses a later update.
TEST_F(FrameTest, AcceptsOnlyCompleteSettings)
{
    const QStringList paths = pictures();
    struct Case {
        const char* what;
        std::function<void(DetailViewSettings&)> change;
        bool accepted;
    };
    // Three paths make 0 to 2 the valid indexes, so 3 is the first one too high. The all-ones
    // value is the exception: it means no selection and opens the first file.
    const Case cases[] = {
        {"all ones", [](DetailViewSettings& s) { s.setSelectedIndex(DetailViewSettings::kNoSelection); }, true},
        {"index at the count", [](DetailViewSettings& s) { s.setSelectedIndex(3); }, false},
        {"no close action", [](DetailViewSettings& s) { s.setCloseAction(nullptr); }, false},
        {"no close target", [](DetailViewSettings& s) { s.setCloseTarget(nullptr); }, false},
        {"no path list", [](DetailViewSettings& s) { s.setPathList({}); }, false},
        {"no owner window", [](DetailViewSettings& s) { s.setOwnerWindow(nullptr); }, false},
    };
    for (const Case& c : cases) {
        // A new caller for each case, so that no callbacks or settings carry over.
        Caller caller;
        const bool opened = caller.open(paths, 0, c.change);
        EXPECT_EQ(opened, c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(caller.views().keys(), (QStringList {"controlView", "detailView"})) << "no menu";
            // The frame writes the index it chose back to the settings, so the caller no longer
            // reads the all-ones value.
            EXPECT_EQ(caller.settings()->selectedIndex(), 0u) << c.what;
            EXPECT_EQ(caller.frame()->getSelectedIndex(), 0);
            // Stops the test here if the list is not of this size, since the next line reads its
            // first element.
            ASSERT_EQ(caller.updates.size(), 1);
            EXPECT_EQ(caller.updates.first().filePath, paths.first());
        } else {
            ASSERT_NE(caller.frame(), nullptr) << c.what;
            EXPECT_TRUE(caller.views().isEmpty()) << c.what;
            // The index reads 0 after a refusal too, so it cannot tell a refused viewer from one
            // showing its first file; the empty views and the refused update do.
            EXPECT_EQ(caller.frame()->getSelectedIndex(), 0) << c.what;
            EXPECT_EQ(caller.frame()->updateDetailView(), IDetailViewFrame::kUpdateRefused) << c.what;
        }
    }
}

TEST_F(FrameTest, StepsThroughTheListByButtonAndKey)
{
    const QStringList paths = pictures();
    Caller caller;
    // Opened on the last of three files, so only the previous button may be enabled.
    ASSERT_TRUE(caller.open(paths, 2));
    auto* next = caller.find<GXHUDButton>(QStringLiteral("nextButton"));
    auto* previous = caller.find<GXHUDButton>(QStringLiteral("previousButton"));
    ASSERT_TRUE(next && previous);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        quint32 index;
        // Callbacks in total since the viewer opened, not for this step. Opening itself made the
        // first one.
        int updates;
    };
    // The rows depend on their order, as each starts where the one before ended. The index runs 2,
    // 2, 1, 0, 0, 1 and the count 1, 1, 2, 3, 3, 4, so a key that moves nothing must not report
    // anything either.
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 2, 1},    // at the end: nothing
        {Qt::Key_Left, Qt::ShiftModifier, 2, 1},  // Shift: nothing
        {Qt::Key_Left, Qt::NoModifier, 1, 2},
        {Qt::Key_Left, Qt::NoModifier, 0, 3},
        {Qt::Key_Left, Qt::NoModifier, 0, 3},     // at the start: nothing
        {Qt::Key_Right, Qt::NoModifier, 1, 4},
    };
    for (const Step& s : steps) {
        caller.pressKey(s.key, s.modifiers);
        EXPECT_EQ(caller.frame()->getSelectedIndex(), int(s.index));
        ASSERT_EQ(caller.updates.size(), s.updates);
        EXPECT_EQ(caller.updates.last().filePath, paths.at(int(s.index)));
    }
    // The keys ended at index 1. One click forward reaches the last file and disables the button,
    // and one click back returns to 1, which shows that buttons and keys move the same index.
    next->click();
    EXPECT_EQ(caller.frame()->getSelectedIndex(), 2);
    EXPECT_FALSE(next->isEnabled());
    previous->click();
    EXPECT_EQ(caller.frame()->getSelectedIndex(), 1);
    // Running into either end of the list must not close the viewer.
    EXPECT_TRUE(caller.closes.isEmpty());
}

// The caller moves its index: the same file (also through a link) is re-read without an
// update callback; another file is shown anew. A list or index it cannot show is refused.
TEST_F(FrameTest, UpdateReadsTheCallersIndexAgain)
{
    QStringList paths = pictures();
    const QString link = libraryFile(QStringLiteral("link.jpg"));
    // The link leads to IMG_1, the file the viewer is about to show.
    ASSERT_TRUE(QFile::link(paths.at(1), link));
    Caller caller;
    ASSERT_TRUE(caller.open(paths, 1));
    // The list is now link, IMG_0, IMG_1, IMG_2, so index 0 names the shown file by another path
    // and index 3 is IMG_2.
    paths.insert(0, link);
    caller.settings()->setPathList(paths);
    caller.settings()->setSelectedIndex(0);
    EXPECT_EQ(caller.frame()->updateDetailView(), 0u);
    // The one callback is still that of the opening.
    EXPECT_EQ(caller.updates.size(), 1) << "the same file: only re-read";
    EXPECT_EQ(caller.frame()->getSelectedIndex(), 0);
    // The file is the same but its place is not: at index 0 there is nothing before it, so the
    // button has to follow the new index.
    EXPECT_FALSE(caller.find<GXHUDButton>(QStringLiteral("previousButton"))->isEnabled());

    caller.settings()->setSelectedIndex(3);
    EXPECT_EQ(caller.frame()->updateDetailView(), 0u);
    ASSERT_EQ(caller.updates.size(), 2);
    EXPECT_EQ(caller.updates.last().filePath, paths.at(3));

    // Four paths end at index 3, so 4 is one too many.
    caller.settings()->setSelectedIndex(4);
    EXPECT_EQ(caller.frame()->updateDetailView(), IDetailViewFrame::kUpdateRefused);
    // The settings now say 4 while the frame stays at 3: a refused update leaves the shown file as
    // it was.
    EXPECT_EQ(caller.frame()->getSelectedIndex(), 3) << "nothing changed";
}

TEST_F(FrameTest, DeletingShowsTheNextFileOrCloses)
{
    // Run once without and once with additional information, to see that the close callback
    // reports which it was.
    for (const bool withInformation : {false, true}) {
        const QStringList paths = pictures();
        Caller caller;
        ASSERT_TRUE(caller.open(paths, 2, [&](DetailViewSettings& s) {
            if (withInformation)
                s.setAdditionalInformation({{"FrameRect", QRectF(0, 0, 10, 10)}});
        }));
        // Removing index 2 of three leaves indexes 0 and 1, so the frame falls back to 1.
        EXPECT_EQ(caller.frame()->deleteCurrentView(), 0u);
        EXPECT_EQ(caller.frame()->getSelectedIndex(), 1) << "the new last file";
        // The shortened list is written back to the caller's settings, not just kept in the frame.
        EXPECT_EQ(caller.settings()->pathList(), paths.mid(0, 2));
        EXPECT_EQ(caller.updates.last().filePath, paths.at(1));
        // Two files are left: the first call leaves one, the second leaves none and so closes the
        // viewer.
        caller.frame()->deleteCurrentView();
        caller.frame()->deleteCurrentView();
        ASSERT_EQ(caller.closes.size(), 1);
        // No file is left to name, so the path is empty. Qt compares a null string as equal to an
        // empty one, so either passes.
        EXPECT_EQ(caller.closes.first().filePath, QString(""));
        EXPECT_EQ(caller.closes.first().hasAdditionalInformation, withInformation);
        EXPECT_TRUE(caller.settings()->pathList().isEmpty());
        // With the list already empty, deleteView() still answers 0 and runs the close action a
        // second time.
        EXPECT_EQ(caller.frame()->deleteView(), 0u);
        EXPECT_EQ(caller.closes.size(), 2);
        EXPECT_EQ(caller.closes.last().filePath, QString(""));
    }
}

TEST_F(FrameTest, KeyboardRunsTheCallersMenuItems)
{
    Caller caller;
    ASSERT_TRUE(caller.open(pictures(1)));
    caller.pressKey(Qt::Key_P, Qt::ControlModifier);
    // Backspace and Delete, each with Control, both run the delete item, which gives the count of
    // 2 below.
    caller.pressKey(Qt::Key_Backspace, Qt::ControlModifier);
    caller.pressKey(Qt::Key_Delete, Qt::ControlModifier);
    // P without Control must run nothing, so the print count stays at 1.
    caller.pressKey(Qt::Key_P);
    EXPECT_EQ(caller.printCommands, 1);
    EXPECT_EQ(caller.deleteCommands, 2);

    // A menu without those items: nothing happens.
    QMenu other;
    other.addAction(QStringLiteral("Other"));
    // The menu is changed while the viewer is open. A key that still used the first menu would
    // raise the print count to 2.
    caller.settings()->setContextMenu(&other);
    caller.pressKey(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(caller.printCommands, 1);
}

// Two viewers at once: each acts on its own keys, timer and close only.
TEST_F(FrameTest, TwoViewersDoNotActOnEachOther)
{
    const QStringList paths = pictures();
    Caller first;
    Caller second;
    ASSERT_TRUE(first.open(paths, 0));
    // Both show the same list from the same index, so a key that reached the wrong viewer would
    // show in its index.
    ASSERT_TRUE(second.open(paths, 0));
    first.pressKey(Qt::Key_Right);
    EXPECT_EQ(first.frame()->getSelectedIndex(), 1);
    EXPECT_EQ(second.frame()->getSelectedIndex(), 0);
    // Space closes the viewer that receives it, and only that one may report a close.
    first.pressKey(Qt::Key_Space);
    EXPECT_EQ(first.closes.size(), 1);
    EXPECT_TRUE(second.closes.isEmpty());
    // The timer is looked up by name within each viewer: closing the first removes its own timer
    // and leaves the second's in place.
    EXPECT_NE(second.find<QTimer>(QStringLiteral("browseCountTimer")), nullptr) << "the other viewer still counts";
    EXPECT_EQ(first.find<QTimer>(QStringLiteral("browseCountTimer")), nullptr);
}

// A file counts as browsed once it stayed on screen for the timer's 10 seconds; stepping
// on or closing before that leaves it uncounted.
TEST_F(FrameTest, BrowseCountAfterTenSeconds)
{
    const QStringList paths = pictures();
    // The counts are read from the catalog, so the files are registered there before the viewer
    // opens.
    registerFiles(paths);
    Caller caller;
    ASSERT_TRUE(caller.open(paths, 0));
    QTimer* timer = caller.find<QTimer>(QStringLiteral("browseCountTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    // The real interval is checked here because the test shortens it further down.
    EXPECT_EQ(timer->interval(), 10000);

    caller.pressKey(Qt::Key_Right);
    // Looked up again after the step, as the pointer to the first file's timer may no longer be
    // valid.
    QTimer* second = caller.find<QTimer>(QStringLiteral("browseCountTimer"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(caller.settings()->pathList().at(1), caller.updates.last().filePath);
    // Let the second file's ten seconds pass at once.
    second->start(20);
    // Polls for the count instead of sleeping a fixed time, so a slow machine does not fail the
    // test.
    ASSERT_TRUE(waitFor([&] { return browseCountOf(paths.at(1)) == 1; }));
    // 60 ms is three times the shortened interval, enough for a repeating timer to have counted
    // again.
    QTest::qWait(60);
    EXPECT_EQ(browseCountOf(paths.at(1)), 1) << "counted once";
    EXPECT_EQ(browseCountOf(paths.at(0)), 0) << "stepped on before its time";
    // Once it has counted, the timer is gone, not just stopped.
    EXPECT_EQ(caller.find<QTimer>(QStringLiteral("browseCountTimer")), nullptr);

    // Moves to the third file and closes at once, well before its ten seconds are over.
    caller.pressKey(Qt::Key_Right);
    caller.pressKey(Qt::Key_Space);
    EXPECT_EQ(caller.find<QTimer>(QStringLiteral("browseCountTimer")), nullptr) << "closing drops the count";
    EXPECT_EQ(browseCountOf(paths.at(2)), 0);
}

// Printing reaches the print plug-in's entry points by class name; a plug-in that is missing
// or has no entry points yet is a failure, and so is a settings folder that cannot be made.
TEST_F(FrameTest, PrintsThroughThePrintPlugIn)
{
    const QStringList paths = pictures(2);
    Caller caller;
    ASSERT_TRUE(caller.open(paths, 1));
    QVariantMap printed;
    // Receives what the fake print plug-in was given, as the plug-in posts it in a notification.
    // An empty map therefore means that no print reached it.
    const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("lumeno.test.print"), nullptr, [&](const platform::Notification& n) { printed = n.userInfo; });
    const QString fixtures = qEnvironmentVariable("LUMENO_VIEWER_FIXTURES");
    // Makes a temporary application folder with one print plug-in, or none for an empty name. The
    // folder lasts as long as the returned pointer, so the caller keeps that while printing.
    auto appWith = [&](const QString& printPlugIn) {
        auto dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(dir->filePath(QStringLiteral("PlugIns")));
        if (!printPlugIn.isEmpty()) {
            EXPECT_TRUE(testsupport::copyTree(fixtures + QLatin1Char('/') + printPlugIn + "/kslmqprinthelper.plugin",
                                              dir->filePath(QStringLiteral("PlugIns/kslmqprinthelper.plugin"))));
        }
        return dir;
    };
    const QString settingsFolder = m_home->file(QStringLiteral("data/Lumeno/Common/PrintSettings"));
    {
        const auto none = appWith(QString());
        testsupport::ScopedEnv env;
        env.set("LUMENO_APP_DIR", none->path());
        EXPECT_EQ(caller.frame()->printCurrentView(), kStatusFailure) << "no print plug-in";
    }
    {
        const auto early = appWith(QStringLiteral("noentry"));
        testsupport::ScopedEnv env;
        env.set("LUMENO_APP_DIR", early->path());
        EXPECT_EQ(caller.frame()->printCurrentView(), kStatusFailure) << "a print plug-in without its entry points";
    }
    // Checked after both failures: neither may have got as far as a print.
    EXPECT_TRUE(printed.isEmpty());
    // Held outside the blocks because the next two both use this folder.
    const auto fake = appWith(QStringLiteral("fake"));
    {
        // A common folder that cannot be made: nothing is printed.
        testsupport::ScopedEnv env;
        env.set("LUMENO_APP_DIR", fake->path());
        // A plain file stands where the data folder should be, so no folder can be made beneath
        // it. The plug-in itself is complete here, which leaves the folder as the cause of the
        // failure.
        ASSERT_TRUE(testsupport::writeFile(m_home->file(QStringLiteral("blocked")), "a file"));
        env.set("XDG_DATA_HOME", m_home->file(QStringLiteral("blocked")));
        EXPECT_EQ(caller.frame()->printCurrentView(), kStatusFailure);
        EXPECT_TRUE(printed.isEmpty());
    }
    {
        // The folder came with the plug-in that loaded without entry points; it goes again.
        ASSERT_TRUE(QDir(settingsFolder).removeRecursively());
        testsupport::ScopedEnv env;
        env.set("LUMENO_APP_DIR", fake->path());
        EXPECT_FALSE(QFileInfo(settingsFolder).isDir());
        EXPECT_EQ(caller.frame()->printCurrentView(), 0u);
        EXPECT_TRUE(QFileInfo(settingsFolder).isDir()) << "made before the dialog";
        // The viewer was opened at index 1 of two files, and only that file is passed on.
        EXPECT_EQ(printed.value("paths").toStringList(), QStringList {paths.at(1)}) << "only the shown file";
        EXPECT_EQ(printed.value("directory").toString(), settingsFolder);
        // Counts within the printed list of one file, so it is 0 although the viewer stands at 1.
        EXPECT_EQ(printed.value("focusIndex").toUInt(), 0u);
        // Emptied so that the check of the button cannot pass on the values of the print before.
        printed.clear();
        caller.find<QAbstractButton>(QStringLiteral("printButton"))->click();
        EXPECT_EQ(printed.value("paths").toStringList(), QStringList {paths.at(1)}) << "the print button";
    }
    // The observer writes to a local variable, so it must not outlive this test.
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
}
