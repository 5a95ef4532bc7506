// The welcome window of a first run: the folders it lists, adding and removing them through
// the folder panel, and what OK and a close leave in the preferences.
#include "app/tests/FrameFixture.h"

#include "app/welcome/WelcomeWindowController.h"

#include "common/settings/ViewSettings.h"
#include "common/ui/tests/ModalHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QFileDialog>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

// Answers the next folder panel with `folder` (a null string: Cancel).
[[nodiscard]] modalhelper::ModalWatch chooseInNextPanel(const QString& folder, QWidget* skip)
{
    // The folder is captured by value because the callback runs during a later click, after this
    // function has returned. Keep the returned watch until that click is done.
    return modalhelper::whenModal(
        [folder](QWidget* modal) {
            auto* panel = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(panel, nullptr);
            if (folder.isNull()) {
                panel->reject();
                return;
            }
            // As the user types the folder's path into the panel's name field.
            auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Qt's own file dialog has this child, a native panel does not. A failed ASSERT here
            // leaves only the callback, not the test that armed it.
            ASSERT_NE(name, nullptr);
            name->setText(folder);
            // QFileDialog declares accept() protected and QDialog has it public. The call is
            // virtual, so the file dialog's own handling of the typed name still runs.
            static_cast<QDialog*>(panel)->accept();
        },
        skip);
}

class WelcomeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : { "Pictures", "Photos", "Extra" })
            ASSERT_TRUE(QDir().mkpath(m_host.home(name)));
        // A second path to the same folder: comparing the path strings alone would not find the
        // duplicate.
        ASSERT_TRUE(QFile::link(m_host.home("Pictures"), m_host.home("PicturesLink")));
        // "Gone" is never created and stands between two folders that exist, so leaving it out
        // must also keep the order of the others. "Extra" is on disk but not yet in the list.
        views()->setManagedFolderArray({ m_host.home("Pictures"), m_host.home("Gone"), m_host.home("Photos") });
    }
    std::shared_ptr<ViewSettings> views() { return m_host.controller.preferenceSettings()->viewSettings(); }
    static QStringList rows(WelcomeWindowController& welcome)
    {
        QStringList paths;
        for (const AnalyzeFolderInfo& info : welcome.arrayController()->arrangedObjects())
            paths.append(info.folderPath());
        return paths;
    }

    frame::Host m_host;
};

TEST_F(WelcomeWindow, ListsTheFoldersThatExistAndStoresTheEditedListOnOK)
{
    WelcomeWindowController welcome(m_host.controller);
    QStringList shownAtFirst;
    QStringList afterAdding;
    bool removeOffWhenEmpty = false;
    bool removeOnAgain = false;
    // Armed before the window is shown, since showModalWelcomeWindow() returns only once the
    // window has been answered. The callback fills the locals above, which are checked after that.
    const auto watch1 = modalhelper::whenModal([&](QWidget* modal) {
        ASSERT_EQ(modal, welcome.welcomeWindow());
        shownAtFirst = rows(welcome);
        frame::screenshot(modal, "welcome-window");
        // The same folder through a link is refused; a new one is added at the end.
        const auto panel1 = chooseInNextPanel(m_host.home("PicturesLink"), modal);
        QTest::mouseClick(welcome.addButton(), Qt::LeftButton);
        const auto panel2 = chooseInNextPanel(m_host.home("Extra"), modal);
        QTest::mouseClick(welcome.addButton(), Qt::LeftButton);
        // Two rows at first and three clicks on the add button end in three rows: the link is
        // refused, Extra is added, and this cancelled panel adds nothing.
        const auto panel3 = chooseInNextPanel(QString(), modal);
        QTest::mouseClick(welcome.addButton(), Qt::LeftButton);
        afterAdding = rows(welcome);
        welcome.listView()->selectAll();
        QTest::mouseClick(welcome.removeButton(), Qt::LeftButton);
        removeOffWhenEmpty = !welcome.removeButton()->isEnabled();
        const auto panel4 = chooseInNextPanel(m_host.home("Extra"), modal);
        QTest::mouseClick(welcome.addButton(), Qt::LeftButton);
        removeOnAgain = welcome.removeButton()->isEnabled();
        QTest::mouseClick(welcome.okButtonWidget(), Qt::LeftButton);
    });
    EXPECT_EQ(welcome.showModalWelcomeWindow(), 0);
    EXPECT_EQ(shownAtFirst, (QStringList { m_host.home("Pictures"), m_host.home("Photos") })) << "a missing folder is left out";
    EXPECT_EQ(afterAdding, (QStringList { m_host.home("Pictures"), m_host.home("Photos"), m_host.home("Extra") }));
    EXPECT_TRUE(removeOffWhenEmpty);
    EXPECT_TRUE(removeOnAgain);
    // OK replaces the stored list and does not merge into it: Pictures, Photos and the missing
    // Gone are dropped, and only the folder added last remains.
    EXPECT_EQ(views()->managedFolderArray(), QStringList { m_host.home("Extra") });
}

TEST_F(WelcomeWindow, ClosingKeepsTheFoldersAndAnEmptyListIsStoredEmpty)
{
    // Holds all three folders of SetUp(), Gone included, so the comparison below also catches a
    // close that stores the list without the missing one.
    const QStringList before = views()->managedFolderArray();
    {
        WelcomeWindowController welcome(m_host.controller);
        const auto watch2 = modalhelper::whenModal([&](QWidget* modal) { modal->close(); });
        EXPECT_EQ(welcome.showModalWelcomeWindow(), 1);
        EXPECT_EQ(views()->managedFolderArray(), before);
    }
    WelcomeWindowController welcome(m_host.controller);
    const auto watch3 = modalhelper::whenModal([&](QWidget*) {
        welcome.listView()->selectAll();
        QTest::mouseClick(welcome.removeButton(), Qt::LeftButton);
        QTest::mouseClick(welcome.okButtonWidget(), Qt::LeftButton);
    });
    EXPECT_EQ(welcome.showModalWelcomeWindow(), 0);
    EXPECT_TRUE(views()->managedFolderArray().isEmpty());
}

TEST_F(WelcomeWindow, ComesOnlyOnAFirstRun)
{
    const QString settingsFile = m_host.home("settings.plist");
    m_host.controller.setUserSettingsPath(settingsFile);
    ASSERT_TRUE(testsupport::writeFile(settingsFile, "<plist><dict/></plist>"));
    bool appeared = false;
    // Closes the window if it does come, so that a failure shows in the flag and does not leave
    // the test waiting in a modal window.
    const auto watch4 = modalhelper::whenModal([&](QWidget* modal) {
        appeared = true;
        modal->close();
    });
    m_host.controller.showWelcomeWindow();
    // Gives a window whose opening was queued the chance to appear before the flag is read.
    QApplication::processEvents();
    EXPECT_FALSE(appeared);
}

} // namespace
