// The right pane's view stack on the fake add-on Alpha: the order of the calls on the view
// objects when a view replaces the folder view or another view, overlays one or is closed,
// what a failing new view leaves behind, the add-on menus, the control bar, and the
// view-manager lock across real threads.
#include "app/tests/FakeAddOns.h"
#include "app/tests/FrameFixture.h"

#include "app/addon/AddOnData.h"
#include "app/addon/ExecType.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/splitview/SimpleViewController.h"
#include "app/viewstack/RightPaneViewStack.h"
#include "app/window/MainWindowNib.h"

#include "common/contract/AddOnMainBasic.h"
#include "common/contract/PlaceHolderView.h"
#include "controls/hud/GXHUDButton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// Drives a real window host through its controller and checks four views of the same state after a
// step: the recorded calls, the stack's entries, the menu bar's titles and the add-on's record
// count. Launches and closes go in through the controller, and the results are read back from the
// stack and the window. The log accumulates, so a test clears it before the step whose exact calls
// it compares. Members are destroyed in reverse order, so the host goes before the log and the
// add-on folder it was built on.
class ViewStack : public ::testing::Test {
protected:
    // A failed ASSERT here ends the setup and gtest skips the test body, so tests may use
    // `m_alpha` without checking it. The log is cleared last, which keeps calls made while the
    // add-on was loaded out of the first comparison.
    void SetUp() override
    {
        m_folder.add("Alpha", fake::entryData("org.alpha"));
        m_host = std::make_unique<frame::Host>(m_folder.path());
        m_host->show();
        m_alpha = controller().addOnManager()->addOnDataWithAddOnId("org.alpha");
        ASSERT_NE(m_alpha, nullptr);
        ASSERT_TRUE(m_alpha->loadAddOnMain());
        stack().showFolderView();
        m_log.clear();
    }
    DiraVudeController& controller() { return m_host->controller; }
    RightPaneViewStack& stack() { return controller().viewStack(); }
    // Hands the status back instead of asserting on it, because several tests expect
    // kStatusFailure.
    StatusCode launch(const char* className, int execType = kExecTypeAction)
    {
        return controller().loadAndExecAddOn(QString(), frame::action("org.alpha", QLatin1String(className)), execType, nullptr);
    }
    // The classes of the stack's entries, bottom first ("folder" for the folder view).
    QStringList entries()
    {
        QStringList names;
        // An entry without `addOnIFInfo` belongs to no add-on object, so there is no instance to
        // ask for a class name; such an entry is reported as "folder".
        for (const ViewStackEntryPtr& e : stack().stackRightViewInfoArray())
            names.append(e->addOnIFInfo ? e->addOnIFInfo->instance->className() : QStringLiteral("folder"));
        return names;
    }
    QStringList menuTitles()
    {
        QStringList titles;
        for (QAction* a : controller().mainMenu()->actions())
            titles.append(a->text());
        return titles;
    }
    QWidget* shown() { return controller().simpleViewController()->rightPlaceView()->displayView(); }
    // Counts the interface records the add-on data still keeps: 1 while one view lives, 0 after it
    // is closed. A record left over from a replaced or failed view would show up as one too many.
    int recordsOfAlpha() { return int(m_alpha->createdIFArray().size()); }

    fake::AddOnFolder m_folder;
    fake::CallLog m_log;
    std::unique_ptr<frame::Host> m_host;
    std::shared_ptr<AddOnData> m_alpha;
};

TEST_F(ViewStack, AViewReplacesTheFolderViewThenAnotherViewInTheOrderOfCalls)
{
    ASSERT_EQ(launch("FakeViewA"), kStatusOK);
    // The folder view is no add-on object, so replacing it logs no canDestroyView or destroyView;
    // the three calls all belong to the new view.
    EXPECT_EQ(m_log.calls(), (QStringList { "FakeViewA.initialize", "FakeViewA.createView", "FakeViewA.notifyViewAdded" }));
    EXPECT_EQ(entries(), QStringList { "FakeViewA" });
    EXPECT_EQ(controller().currentViewType(), ViewStackEntry::kAddOnView);
    EXPECT_EQ(shown()->objectName(), QStringLiteral("FakeViewAView"));
    EXPECT_EQ(menuTitles(), (QStringList { "Lumeno", "FakeViewA File", "FakeViewA Edit", "Navigate", "Help" }));
    // The index is one past the last add-on menu: "Lumeno" is at 0, the two menus of the view at 1
    // and 2, so the end is 3, where "Navigate" stands.
    EXPECT_EQ(stack().addOnMenuEndIndex(), 3);
    EXPECT_FALSE(stack().viewManager().isLocked());

    m_log.clear();
    ASSERT_EQ(launch("FakeViewB"), kStatusOK);
    // The old view agrees first; it goes only once the new one exists, and the new one hears
    // that it was added last, when it is on screen.
    EXPECT_EQ(m_log.calls(), (QStringList { "FakeViewA.canDestroyView", "FakeViewB.initialize", "FakeViewB.createView",
                                            "FakeViewA.destroyView", "FakeViewA.unInitialize", "FakeViewB.notifyViewAdded" }));
    EXPECT_EQ(entries(), QStringList { "FakeViewB" });
    EXPECT_EQ(menuTitles(), (QStringList { "Lumeno", "FakeViewB File", "FakeViewB Edit", "Navigate", "Help" }));
    EXPECT_EQ(recordsOfAlpha(), 1) << "the old view's record went with it";
    EXPECT_FALSE(stack().viewManager().isLocked());
}

TEST_F(ViewStack, AFailingNewViewLeavesTheOldOneOnScreenAndTheLockReleased)
{
    ASSERT_EQ(launch("FakeViewA"), kStatusOK);
    struct Case {
        const char* view;
        QStringList calls;
    };
    // The expected calls differ by how far the new view got. When createView itself fails there is
    // no view to take down, so only unInitialize follows; when it succeeds but brings no menu,
    // destroyView has to come before unInitialize. In both cases the old view has already agreed
    // to go, yet gets no further call.
    const Case cases[] = {
        { "FakeFailingView", { "FakeViewA.canDestroyView", "FakeFailingView.initialize", "FakeFailingView.createView",
                               "FakeFailingView.unInitialize" } },
        // Success without a menu: the view is destroyed again.
        { "FakeNoMenuView", { "FakeViewA.canDestroyView", "FakeNoMenuView.initialize", "FakeNoMenuView.createView",
                              "FakeNoMenuView.destroyView", "FakeNoMenuView.unInitialize" } },
    };
    // FakeViewA is launched once, before the loop, so the second case also proves that the first
    // failure left the stack fit for another attempt.
    for (const Case& c : cases) {
        m_log.clear();
        EXPECT_EQ(launch(c.view), kStatusFailure) << c.view;
        EXPECT_EQ(m_log.calls(), c.calls) << c.view;
        EXPECT_EQ(entries(), QStringList { "FakeViewA" }) << c.view;
        const ViewStackEntryPtr entry = stack().displayingRightViewInfo();
        // Fatal, since the entry is dereferenced on the next line.
        ASSERT_NE(entry, nullptr);
        // The field is optional and an empty one does not equal `false`: the mark has to be
        // explicitly taken back after the old view had agreed to go.
        EXPECT_EQ(entry->isDestroying, std::optional<bool>(false)) << c.view;
        EXPECT_EQ(shown()->objectName(), QStringLiteral("FakeViewAView")) << c.view;
        EXPECT_EQ(menuTitles().at(1), QStringLiteral("FakeViewA File")) << c.view;
        EXPECT_FALSE(stack().viewManager().isLocked()) << c.view;
        EXPECT_EQ(recordsOfAlpha(), 1) << c.view << ": the failed object was handed back";
    }
}

TEST_F(ViewStack, ClosingAViewPutsTheFolderViewBack)
{
    ASSERT_EQ(launch("FakeViewA"), kStatusOK);
    m_log.clear();
    EXPECT_EQ(controller().requestDestroyAddOnView(stack().displayingAddOnView()), kStatusOK);
    EXPECT_EQ(m_log.calls(), (QStringList { "FakeViewA.canDestroyView", "FakeViewA.destroyView", "FakeViewA.unInitialize" }));
    // Closing the last add-on view does not leave the stack empty; an entry for the folder view
    // takes its place.
    EXPECT_EQ(entries(), QStringList { "folder" });
    EXPECT_EQ(controller().currentViewType(), ViewStackEntry::kFolderView);
    EXPECT_EQ(shown(), controller().simpleViewController()->rightView());
    // The folder view's own menus come back with it.
    EXPECT_EQ(menuTitles(), (QStringList { "Lumeno", "File", "Edit", "View", "Photo", "Navigate", "Help" }));
    EXPECT_EQ(stack().addOnMenuEndIndex(), 5);
    EXPECT_EQ(recordsOfAlpha(), 0);
    EXPECT_FALSE(stack().viewManager().isLocked());
}

TEST_F(ViewStack, AViewThatRefusesToGoStaysWithItsMenusAndTheLockFree)
{
    ASSERT_EQ(launch("FakeRefusingView"), kStatusOK);
    // The raw pointer stays usable after the request below because the view refuses and is not
    // destroyed.
    platform::Object* refusing = stack().displayingAddOnView();
    m_log.clear();
    EXPECT_EQ(controller().requestDestroyAddOnView(refusing), kStatusFailure);
    EXPECT_EQ(m_log.calls(), QStringList { "FakeRefusingView.canDestroyView" });
    EXPECT_EQ(entries(), QStringList { "FakeRefusingView" });
    EXPECT_EQ(menuTitles().at(1), QStringLiteral("FakeRefusingView File"));
    EXPECT_FALSE(stack().viewManager().isLocked());
    EXPECT_FALSE(controller().canDestroyAll()) << "the application cannot quit past it either";
    // Nor can another add-on's view take its place.
    m_log.clear();
    EXPECT_EQ(launch("FakeViewA"), kStatusFailure);
    // The old view is asked before the new one is made, so a refusal leaves no trace of FakeViewA
    // in the log, not even its initialize.
    EXPECT_EQ(m_log.calls(), QStringList { "FakeRefusingView.canDestroyView" });
    EXPECT_FALSE(stack().viewManager().isLocked());
}

TEST_F(ViewStack, ALiaisonViewLiesOverTheViewOnScreenAndOnlyItsEndEndsTheMode)
{
    ASSERT_EQ(launch("FakeViewA"), kStatusOK);
    // Has to be set before the launch: with the mode on, the new view is laid over FakeViewA
    // instead of replacing it.
    controller().setAddOnLiaisonMode(1);
    m_log.clear();
    ASSERT_EQ(launch("FakeRefusingView"), kStatusOK);
    EXPECT_FALSE(m_log.calls().contains("FakeViewA.canDestroyView")) << "the view below stays";
    ASSERT_EQ(entries(), (QStringList { "FakeViewA", "FakeRefusingView" }));
    // The covered entry stays in the stack, at the bottom, but is explicitly marked as not
    // displayed.
    EXPECT_EQ(stack().stackRightViewInfoArray().first()->isDisplaying, std::optional<bool>(false));
    EXPECT_EQ(stack().displayingAddOnView()->className(), QStringLiteral("FakeRefusingView"));
    EXPECT_EQ(shown()->objectName(), QStringLiteral("FakeRefusingViewView"));

    // A liaison view that refuses to go keeps the mode that will bring the view below back.
    platform::Object* overlay = stack().stackRightViewInfoArray().last()->addOnIFInfo->instance;
    // The status is not looked at; the refusal is judged by what remains, the mode still 1 and
    // both entries in place.
    controller().requestDestroyAddOnView(overlay);
    EXPECT_EQ(controller().addOnLiaisonMode(), 1);
    EXPECT_EQ(entries().size(), 2);
    EXPECT_FALSE(stack().viewManager().isLocked());
}

TEST_F(ViewStack, AddOnMenusGoAfterTheApplicationMenuAndComeOutAgain)
{
    // The folder view's menus occupy the same place in the bar as an add-on's, so they must be out
    // before the exact titles below can match.
    controller().removeAddOnMenu(); // the folder view's
    // Owns the three submenus created from it, so it has to outlive their stay in the main menu;
    // they are taken out again before it goes out of scope.
    QMenu source;
    QList<QPointer<QAction>> items;
    for (const char* title : { "One", "Two", "Three" })
        items.append(source.addMenu(QLatin1String(title))->menuAction());
    controller().setAddOnMenu(items);
    EXPECT_EQ(menuTitles(), (QStringList { "Lumeno", "One", "Two", "Three", "Navigate", "Help" }));
    // Three menus after the one at index 0 give 1 + 3 = 4.
    EXPECT_EQ(stack().addOnMenuEndIndex(), 4);
    EXPECT_TRUE(source.actions().isEmpty()) << "moved out of the add-on's menu";
    controller().removeAddOnMenu();
    EXPECT_EQ(menuTitles(), (QStringList { "Lumeno", "Navigate", "Help" }));
    EXPECT_TRUE(controller().isOnlyBaseMenuDisplay());
}

TEST_F(ViewStack, TheControlBarFollowsTheLeftPanesWidth)
{
    MainWindowNib* nib = controller().mainWindowNib();
    controller().resizeControllViewWithLeftViewSize(QSizeF(200, 0));
    const QRect button = nib->selectMenuButton->geometry();
    // The button starts 5 to the right of the left pane's width: 200 + 5 = 205.
    EXPECT_EQ(button.x(), 205);
    EXPECT_EQ(nib->infoControlArea->width(), 205 + button.width() + 10);
    // The two areas meet without gap or overlap, and the second reaches the window's right edge.
    // With a button 30 wide, the first would end at 205 + 30 + 10 = 245 and the second start
    // there.
    EXPECT_EQ(nib->placeControlView->x(), nib->infoControlArea->width());
    EXPECT_EQ(nib->placeControlView->x() + nib->placeControlView->width(), controller().mainWindow()->width());
}

TEST_F(ViewStack, TheFolderViewsMenusGoWithItsViewAndComeBackNewWithIt)
{
    EXPECT_EQ(menuTitles(), (QStringList { "Lumeno", "File", "Edit", "View", "Photo", "Navigate", "Help" }));
    // A QPointer turns null when its menu is deleted, which tells a deleted menu from one merely
    // taken off the bar.
    QPointer<QMenu> file = controller().mainMenu()->actions().at(1)->menu();
    ASSERT_TRUE(file);
    QStringList items;
    for (QAction* item : file->actions())
        if (!item->isSeparator())
            items.append(item->text());
    EXPECT_EQ(items, (QStringList { "Open", "Rename", "Move to Trash", "Print..." }));

    ASSERT_EQ(launch("FakeViewA"), kStatusOK);
    EXPECT_EQ(menuTitles(), (QStringList { "Lumeno", "FakeViewA File", "FakeViewA Edit", "Navigate", "Help" }));
    ASSERT_EQ(controller().requestDestroyAddOnView(stack().displayingAddOnView()), kStatusOK);
    EXPECT_EQ(menuTitles(), (QStringList { "Lumeno", "File", "Edit", "View", "Photo", "Navigate", "Help" }));
    EXPECT_TRUE(file.isNull()) << "the menus are made anew and the old ones let go";

    // Nothing is selected in the empty folder view: File's commands are off, sorting is on.
    QMenu* view = controller().mainMenu()->actions().at(3)->menu();
    // Both menus are fetched anew by position, since the ones from before the launch no longer
    // exist.
    QMenu* fileNow = controller().mainMenu()->actions().at(1)->menu();
    controller().mainMenu()->setActiveAction(view->menuAction());
    QApplication::processEvents();
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(view->actions().first()->isEnabled()) << "the order submenu";
    // Opens the submenu at the right edge of its parent, converted to screen coordinates; the wait
    // after it gives both popups time to paint before the pictures are taken.
    view->actions().first()->menu()->popup(view->mapToGlobal(QPoint(view->width(), 0)));
    QTest::qWait(50);
    frame::screenshot(view, "folderview-main-menu-view");
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(qEnvironmentVariable("LUMENO_SCREENSHOTS") + "/folderview-main-menu-screen.png");
    view->actions().first()->menu()->hide();
    view->hide();
    // While the host keeps the main menu off, opening a menu enables nothing.
    controller().setEnabledMenuItem(false);
    // Emitting the signal by hand runs the code that updates the items without opening a popup, so
    // the state can be read on the next line.
    emit view->aboutToShow();
    EXPECT_FALSE(view->actions().last()->isEnabled()) << "Refresh";
    // Switched back on before the File menu is examined; otherwise its items would be off because
    // of the host and not because nothing is selected.
    controller().setEnabledMenuItem(true);
    emit view->aboutToShow();
    EXPECT_TRUE(view->actions().last()->isEnabled()) << "Refresh";

    emit fileNow->aboutToShow();
    for (QAction* item : fileNow->actions()) {
        if (!item->isSeparator()) {
            EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
        }
    }
}

} // namespace
