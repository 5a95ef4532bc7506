// Journeys through the main window's menus and the desktop's standard keys: Help with the
// online help out of reach or still being looked for, About, F11, Ctrl+O and Delete in the photo grid,
// and the session ending while a notice is open.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTcpServer>

#include <optional>

#include <csignal>

namespace {

const QString kGrid = QStringLiteral("oCollectionView");
const QString kTree = QStringLiteral("Navigation");

// The mean grey of a part of the screen: a window in the dark look is well below the middle.
double meanGrey(const QImage& screen, const QRect& rect)
{
    const QRect area = rect.intersected(screen.rect());
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(screen.pixel(x, y));
    }
    return area.isEmpty() ? 255 : sum / (double(area.width()) * area.height());
}

} // namespace

LUMENO_JOURNEY(menus, HelpAboutAndFullScreen)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});

    // No address answers here: the installed manual shows, and the window says so.
    app.chooseMainMenu({QStringLiteral("Help"), QStringLiteral("Lumeno Help")});
    app.waitForActiveWindow(QStringLiteral("Lumeno Help"));
    app.waitForWidget(QStringLiteral("oManualStatus"),
                      [](const journey::Widget& w) { return w.text.contains(QStringLiteral("cannot be reached")); },
                      QStringLiteral("the manual window says the online help cannot be reached"));
    const journey::Widget manual = app.waitForWidget(QStringLiteral("oManualText"));
    EXPECT_TRUE(manual.text.contains(QStringLiteral("Lumeno"))) << manual.text.left(200).toStdString();
    app.screenshot(QStringLiteral("manual"));
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(QStringLiteral("Lumeno Help"));

    app.chooseMainMenu({QStringLiteral("Lumeno"), QStringLiteral("About Lumeno")});
    app.waitForAlert(QStringLiteral("Lumeno 0."));
    app.screenshot(QStringLiteral("about"));
    app.answerAlert(QStringLiteral("OK"));

    const journey::Window normal = app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.key(QStringLiteral("F11"));
    app.waitUntil(QStringLiteral("the main window fills the screen"), [&] {
        const auto w = app.window(QStringLiteral("Lumeno"));
        return w && w->rect.width() >= 1400 && w->rect.height() >= 900;
    });
    app.screenshot(QStringLiteral("full-screen"));
    app.key(QStringLiteral("F11"));
    app.waitUntil(QStringLiteral("the main window is back to its size"), [&] {
        const auto w = app.window(QStringLiteral("Lumeno"));
        return w && w->rect.size() == normal.rect.size();
    });
}

LUMENO_JOURNEY(menus, OpenFolderAndDeleteKey)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});

    // Ctrl+O: a folder chosen by typing its path is shown.
    const QString other = app.sampleFolder(QStringLiteral("2023-07 Summer holiday"));
    const QStringList photos = QDir(other).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_GE(photos.size(), 2);
    // A menu's pop-up and the folder chooser in the main window's dark look.
    const journey::Item photoMenu = app.revealItem(QStringLiteral("oMainMenu"), QStringLiteral("Photo"));
    app.click(photoMenu.rect.center());
    app.waitUntil(QStringLiteral("the Photo menu is open"), [&] { return !app.openMenus().isEmpty(); });
    std::optional<journey::Window> popup;
    for (const journey::Window& w : app.windows())
        popup = w.popup ? std::optional(w) : popup;
    ASSERT_TRUE(popup.has_value());
    EXPECT_LT(meanGrey(app.screenshot(QStringLiteral("menu")), popup->rect), 110);
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the menu is closed"), [&] { return app.openMenus().isEmpty(); });

    app.key(QStringLiteral("ctrl+o"));
    const journey::Window chooser = app.waitForActiveWindow(QStringLiteral("Open Folder"));
    EXPECT_LT(meanGrey(app.screenshot(QStringLiteral("folder-chooser")), chooser.rect), 110);
    app.type(other);
    app.key(QStringLiteral("Return"));
    app.waitForWindowGone(QStringLiteral("Open Folder"));
    app.waitForItem(kGrid, photos.first());

    // Delete, with the grid's selection, moves the photo to the trash after asking.
    app.clickItem(kGrid, photos.first());
    app.waitForItem(kGrid, photos.first(), [](const journey::Item& i) { return i.selected; }, QStringLiteral("selected"));
    app.key(QStringLiteral("Delete"));
    app.waitForAlert(QStringLiteral("delete the selected items"));
    app.screenshot(QStringLiteral("delete-asks"));
    app.answerAlert(QStringLiteral("Yes"));
    app.waitForItemGone(kGrid, photos.first());
    EXPECT_FALSE(QFileInfo::exists(other + QLatin1Char('/') + photos.first()));
    EXPECT_TRUE(QFileInfo::exists(app.home() + QStringLiteral("/.local/share/Trash/files/") + photos.first()));
    EXPECT_TRUE(QFileInfo::exists(other + QLatin1Char('/') + photos.at(1)));
}

LUMENO_JOURNEY(menus, QuitWhileHelpIsStillLooking)
{
    // The online help's address is reached through a proxy that takes the connection and never
    // answers, so the check waits for its time-out of 10 s.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    app.setProgramEnvironment(QStringLiteral("https_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.chooseMainMenu({QStringLiteral("Help"), QStringLiteral("Lumeno Help")});
    app.waitForActiveWindow(QStringLiteral("Lumeno Help"));
    // The journey's own event loop may have taken the connection in already.
    app.waitUntil(QStringLiteral("the help's check reaches the proxy"),
                  [&] { return silent.hasPendingConnections() || silent.waitForNewConnection(0); });
    QElapsedTimer asked;
    asked.start();
    const journey::Widget status = app.waitForWidget(QStringLiteral("oManualStatus"));
    EXPECT_FALSE(status.text.contains(QStringLiteral("cannot be reached"))) << status.text.toStdString();

    // Quitting meanwhile (the help still open) ends the program at once: the check is
    // cancelled, not waited for.
    app.chooseMainMenu({QStringLiteral("Lumeno"), QStringLiteral("Quit Lumeno")});
    app.waitForExit();
    EXPECT_TRUE(app.exitedNormally());
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_LT(asked.elapsed(), 10000) << "the quit waited for the check's time-out";
}

LUMENO_JOURNEY(menus, TheSessionEndingQuitsPastAnOpenNotice)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    // The first visit to the downloaded material brings its notice, a window of its own.
    app.doubleClickItem(kTree, QStringLiteral("Downloaded Material"));
    app.waitForAlert(QStringLiteral("for use with this application only"));
    app.screenshot(QStringLiteral("notice"));
    // The session ends: the notice goes with the program, which quits as it would from its menu.
    const qint64 pid = app.programPid();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGTERM);
    app.waitForExit(30000);
    EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
    EXPECT_EQ(app.exitCode(), 0);
}

LUMENO_JOURNEY(menus, TheSessionEndingQuitsPastTheCorrectionWindow)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.clickItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    app.clickWidget(QStringLiteral("Correct"));
    app.waitForActiveWindow(QStringLiteral("Image Correction"));
    app.screenshot(QStringLiteral("correction"));
    const qint64 pid = app.programPid();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGTERM);
    app.waitForExit(30000);
    EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
    EXPECT_EQ(app.exitCode(), 0);
}
