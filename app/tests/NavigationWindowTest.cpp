// The navigation window: its rows from the action controls of every add-on and the folder
// view, their order and enabling, and what choosing a button or closing the window opens.
#include "app/tests/FakeAddOns.h"
#include "app/tests/FakeTree.h"
#include "app/tests/FrameFixture.h"

#include "app/navigationwindow/NavigationWindowController.h"

#include "common/ui/tests/ModalHelper.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionButtonView.h"
#include "controls/hud/GXHUDButton.h"

#include <QDialog>
#include <QTest>

namespace {

// Wraps each pair in a map of its own under "Option", so { "GroupId", "Print1" } becomes {
// "Option": { "OptionKey": "GroupId", "OptionValue": "Print1" } }. The list keeps the order of the
// pairs.
QVariantList options(const QList<QPair<const char*, QVariant>>& pairs)
{
    QVariantList list;
    for (const auto& [key, value] : pairs)
        list.append(QVariantMap { { "Option", QVariantMap { { "OptionKey", key }, { "OptionValue", value } } } });
    return list;
}

// The add-on id is fixed: it matches the entry data "org.alpha" given to the fake add-on, and it
// comes back as the first half of the expected "org.alpha/node-9". With no options the "Options"
// key is left out altogether, rather than set to an empty list.
QVariantMap control(const char* type, const char* caption, const QVariantList& opts = {})
{
    QVariantMap c { { "ControlType", type }, { "Caption", caption }, { "AddOnId", "org.alpha" } };
    if (!opts.isEmpty())
        c.insert("Options", opts);
    return c;
}

// Folds the enabled state into the text, so that one list comparison checks captions, order and
// enabling together: a disabled "Scan" reads "Scan (off)". The pointers must not be null.
QStringList captions(const QList<GXActionButton*>& row)
{
    QStringList out;
    for (GXActionButton* b : row)
        out.append(b->text() + (b->isEnabled() ? "" : " (off)"));
    return out;
}

// A host whose tree is recorded.
class Navigation : public ::testing::Test {
protected:
    // Call this before openAndDo(), which needs m_host. The factory has to be set before show(),
    // because m_tree is used straight afterwards.
    void start(const QString& addOnFolder)
    {
        m_host = std::make_unique<frame::Host>(addOnFolder);
        m_host->controller.setGlobalMenuTreeFactory([this](IGlobalMenuTreeHost&) {
            auto tree = std::make_unique<fake::Tree>();
            // Ownership goes to the caller with the return; the fixture keeps only a plain pointer
            // for reading the recorded calls.
            m_tree = tree.get();
            return tree;
        });
        m_host->show();
        // Forgets what the tree recorded while the host was being shown, so the tests compare only
        // the calls that the navigation window causes.
        m_tree->calls.clear();
    }
    // Opens the window from the menu and acts on it with `action` while it runs.
    void openAndDo(const std::function<void(NavigationWindowController&)>& action)
    {
        // Registered before the window is shown, because the action has to run inside
        // showModalNavigationWindow(). Each action ends by clicking the close button or a row's
        // button.
        const auto watch1 = modalhelper::whenModal([this, action](QWidget*) {
            ASSERT_NE(m_shown, nullptr);
            action(*m_shown);
        });
        NavigationWindowController window(m_host->controller);
        m_shown = &window;
        // Start-up is read from the host each time, so a test moves past it by calling
        // setAppDidFinishLaunching(true) between two openings.
        window.setIsStartup(!m_host->controller.isAppDidFinishLaunching());
        window.showModalNavigationWindow(m_host->controller.isNavigationWindowShowAtStarted());
        // The window is a local about to be destroyed, so the pointer must not outlive this call.
        m_shown = nullptr;
    }

    std::unique_ptr<frame::Host> m_host;
    // Not owned; set by the factory in start().
    fake::Tree* m_tree = nullptr;
    NavigationWindowController* m_shown = nullptr;
};

TEST_F(Navigation, EveryAddOnAndTheFolderViewGetTheirRowsAndAClosedStartSelectsTheFirstNode)
{
    start(frame::appFolder() + "/AddOn");
    QHash<QString, QStringList> rows;
    // Starts as false, and rows starts empty, so the checks below fail if the action never runs.
    bool checkBoxFollowsSetting = false;
    openAndDo([&](NavigationWindowController& window) {
        for (const QString& group : NavigationWindowController::groups()) {
            QList<GXActionButton*> buttons;
            for (QWidget* w : window.rowView(group)->actionButtons())
                buttons.append(qobject_cast<GXActionButton*>(w));
            rows.insert(group, captions(buttons));
        }
        frame::screenshot(window.window(), "navigation-window");
        QTest::mouseClick(window.showAtLaunchButton(), Qt::LeftButton);
        checkBoxFollowsSetting = window.showAtLaunchButton()->isChecked() == m_host->controller.isNavigationWindowShowAtStarted();
        QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    });
    // The print add-ons can run with the sample themes installed; the scanner is not installed here.
    EXPECT_EQ(rows.value("Print1"), (QStringList { "Photo Layout", "Collage", "Cards", "Calendars" }));
    // Only the number of buttons is checked here and for "DXR", not their captions or enabling.
    EXPECT_EQ(rows.value("Print2").size(), 4);
    EXPECT_EQ(rows.value("FileManage"), (QStringList { "Folders", "Browse by Date", "Browse by Person", "Saved Works" }));
    EXPECT_EQ(rows.value("Scan"), QStringList { "Scan (off)" });
    EXPECT_EQ(rows.value("DXR").size(), 3);
    EXPECT_TRUE(checkBoxFollowsSetting);
    // The whole list is compared, so a second call to the tree would fail as well.
    EXPECT_EQ(m_tree->calls, QStringList { "selectNodeFirstExec" }) << "closed at start-up: the first node";

    // Later, closing changes nothing; the folder button opens the folder tree.
    m_host->controller.setAppDidFinishLaunching(true);
    m_tree->calls.clear();
    openAndDo([](NavigationWindowController& window) { QTest::mouseClick(window.closeButton(), Qt::LeftButton); });
    EXPECT_TRUE(m_tree->calls.isEmpty());
    m_host->controller.setCurrentViewType(ViewStackEntry::kAddOnView);
    openAndDo([](NavigationWindowController& window) {
        QTest::mouseClick(window.rowView("FileManage")->actionButtons().first(), Qt::LeftButton);
    });
    // The recorded text ends in a space with nothing after it, and the comparison is exact.
    EXPECT_EQ(m_tree->calls, QStringList { "selectFolderNode " });
}

TEST_F(Navigation, ButtonsGoByGroupAndPriorityAndOpenTheirPlace)
{
    fake::AddOnFolder folder;
    folder.add("Alpha", fake::entryData("org.alpha"),
               fake::items("ActionControl", {
                   control("NavigationCreate", "First", options({ { "GroupId", "Print1" }, { "GroupPriority", 1 } })),
                   control("NavigationCreate", "Later", options({ { "GroupId", "Print1" }, { "GroupPriority", 1 } })),
                   control("NavigationCreate", "Unordered", options({ { "GroupId", "Print1" } })),
                   control("NavigationSelect", "No group"),
                   control("NavigationSelect", "Elsewhere", options({ { "GroupId", "Online" } })),
                   control("NavigationSelect", "Open node", options({ { "GroupId", "DXR" }, { "NodeId", "node-9" } })),
                   control("Button", "Not for navigation", options({ { "GroupId", "DXR" } })),
               }));
    start(folder.path());
    QStringList print;
    openAndDo([&](NavigationWindowController& window) {
        for (QWidget* w : window.rowView("Print1")->actionButtons())
            print.append(static_cast<GXActionButton*>(w)->text());
        QTest::mouseClick(window.rowView("DXR")->actionButtons().first(), Qt::LeftButton);
    });
    // Equal priorities: the later control first; no priority: the largest.
    EXPECT_EQ(print, (QStringList { "Later", "First", "Unordered" }));
    // Add-on id and "NodeId" joined by a slash. Other recorded calls are allowed here, unlike in
    // the exact comparison further down.
    EXPECT_TRUE(m_tree->calls.contains("selectExecuteNode org.alpha/node-9"));

    // A new work whose liaison cannot run opens the works' node at start-up.
    m_tree->calls.clear();
    // This test never reports the launch as finished, so the second opening still counts as
    // start-up. The first button is "Later", as the order checked above shows.
    openAndDo([](NavigationWindowController& window) {
        QTest::mouseClick(window.rowView("Print1")->actionButtons().first(), Qt::LeftButton);
    });
    EXPECT_EQ(m_tree->calls, QStringList { "selectExecuteNode Artlet/Workshop" });
    // The empty row is the edge case: a button of priority 5 still goes in at index 0.
    EXPECT_EQ(NavigationWindowController::indexAtObjectWillInserted({}, 5), 0);
}

} // namespace
