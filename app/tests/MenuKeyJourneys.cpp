// Journeys through the main window's menus and the desktop's standard keys: Help with the
// online help out of reach or still being looked for, About, F11, Ctrl+O and Delete in the photo grid,
// and the session ending while a notice is open.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTcpServer>

#include <algorithm>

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

// Help shows the user's pages, not the developers' notes: every link of its first page leads
// to a page with text, drawn, and Back (its button or Alt+Left) comes back to the first page.
LUMENO_JOURNEY(menus, HelpLinksLeadToPagesAndBack)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.key(QStringLiteral("F1"));
    app.waitForActiveWindow(QStringLiteral("Lumeno Help"));
    const QString text = QStringLiteral("oManualText");
    const journey::Widget first = app.waitForWidget(text, [](const journey::Widget& w) { return !w.text.isEmpty(); });
    EXPECT_TRUE(first.text.contains(QStringLiteral("Getting started"))) << first.text.left(300).toStdString();
    EXPECT_FALSE(first.text.contains(QStringLiteral("make test"))) << "Help shows the developers' notes";
    // The line above the text says whether the online help answered; the text moves down
    // when that takes two lines, so the links are pointed at once it has said so.
    app.waitForWidget(QStringLiteral("oManualStatus"),
                      [](const journey::Widget& w) { return w.text.contains(QStringLiteral("installed with Lumeno")); },
                      QStringLiteral("the help says whether the online help answered"));
    const QList<journey::Item> links = app.items(text);
    ASSERT_GE(links.size(), 2);
    bool byKey = false;
    for (const journey::Item& link : links) {
        app.clickItem(text, link.name);
        app.waitUntil(QStringLiteral("the link \"%1\" (%2) leads to a page").arg(link.name, link.description), [&] {
            const std::optional<journey::Widget> page = app.widget(text);
            return page && !page->text.trimmed().isEmpty() && page->text != first.text;
        });
        const journey::Widget page = app.waitForWidget(text);
        // Drawn: the page's text shows as dark and light, not one flat colour.
        const QImage screen = app.screenshot(link.name);
        QSet<QRgb> shades;
        for (int y = page.visibleRect.top(); y <= page.visibleRect.bottom(); y += 2) {
            for (int x = page.visibleRect.left(); x <= page.visibleRect.right(); x += 2)
                shades.insert(screen.pixel(x, y));
        }
        EXPECT_GE(shades.size(), 8) << link.name.toStdString() << " is blank";
        if (byKey) {
            app.clickWidget(QStringLiteral("oManualBack"));
        } else {
            app.key(QStringLiteral("alt+Left"));
            byKey = true;
        }
        app.waitUntil(QStringLiteral("Back comes back to the first page"), [&] {
            const std::optional<journey::Widget> page = app.widget(text);
            return page && page->text == first.text;
        });
    }
    app.key(QStringLiteral("ctrl+w"));
    app.waitForWindowGone(QStringLiteral("Lumeno Help"));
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
    const QByteArray photo = journey::contentsOf(other + QLatin1Char('/') + photos.first());
    app.clickItem(kGrid, photos.first());
    app.waitForItem(kGrid, photos.first(), [](const journey::Item& i) { return i.selected; }, QStringLiteral("selected"));
    app.key(QStringLiteral("Delete"));
    app.waitForAlert(QStringLiteral("move “%1” to the Trash").arg(photos.first()));
    app.screenshot(QStringLiteral("delete-asks"));
    app.answerAlert(QStringLiteral("Yes"));
    app.waitForItemGone(kGrid, photos.first());
    EXPECT_FALSE(QFileInfo::exists(other + QLatin1Char('/') + photos.first()));
    EXPECT_EQ(journey::contentsOf(app.trashed(other + QLatin1Char('/') + photos.first()).file), photo);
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

namespace {

// The items of a menu of the main window's menu bar, opened with a click; the menu is closed again.
QList<journey::Item> menuBarItems(journey::Session& app, const QString& title)
{
    app.click(app.revealItem(QStringLiteral("oMainMenu"), title).rect.center());
    QList<journey::Item> items;
    app.waitUntil(QStringLiteral("the %1 menu is open").arg(title), [&] {
        const QList<QList<journey::Item>> menus = app.openMenus();
        items = menus.isEmpty() ? QList<journey::Item>() : menus.last();
        return !items.isEmpty();
    });
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the menu is closed"), [&] { return app.openMenus().isEmpty(); });
    return items;
}

QString keysOf(const QList<journey::Item>& items, const QString& name)
{
    for (const journey::Item& item : items) {
        if (item.name == name)
            return item.keys;
    }
    return QStringLiteral("(no item %1)").arg(name);
}

} // namespace

LUMENO_JOURNEY(menus, GridKeysCopyPasteAndRename)
{
    app.useSampleLibrary(false);
    const QString from = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    const QString to = app.sampleFolder(QStringLiteral("2023-07 Summer holiday"));
    app.openMainWindow({from});
    // The menus show their keys.
    const QList<journey::Item> edit = menuBarItems(app, QStringLiteral("Edit"));
    EXPECT_EQ(keysOf(edit, QStringLiteral("Copy")), QStringLiteral("Ctrl+C"));
    EXPECT_EQ(keysOf(edit, QStringLiteral("Paste")), QStringLiteral("Ctrl+V"));
    EXPECT_EQ(keysOf(edit, QStringLiteral("Select All")), QStringLiteral("Ctrl+A"));
    const QList<journey::Item> file = menuBarItems(app, QStringLiteral("File"));
    EXPECT_EQ(keysOf(file, QStringLiteral("Rename")), QStringLiteral("F2"));
    EXPECT_EQ(keysOf(file, QStringLiteral("Move to Trash")), QStringLiteral("Del"));
    EXPECT_EQ(keysOf(file, QStringLiteral("Print...")), QStringLiteral("Ctrl+P"));

    // Ctrl+C on a photo, Ctrl+V in another folder: a copy there.
    app.clickItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    app.key(QStringLiteral("ctrl+c"));
    app.clickItem(QStringLiteral("Navigation"), QStringLiteral("2023-07 Summer holiday"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0005.jpg"));
    app.clickItem(kGrid, QStringLiteral("IMG_0005.jpg"));
    app.key(QStringLiteral("ctrl+v"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    EXPECT_TRUE(QFileInfo::exists(to + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_TRUE(QFileInfo::exists(from + QStringLiteral("/IMG_0001.jpg")));
    // Ctrl+A selects every photo.
    app.key(QStringLiteral("ctrl+a"));
    app.waitUntil(QStringLiteral("every photo is selected"), [&] {
        const QList<journey::Item> items = app.items(kGrid);
        return !items.isEmpty() && std::all_of(items.begin(), items.end(), [](const journey::Item& i) { return i.selected; });
    });
    // F2 renames, as Return does (Home takes the first photo, the copy).
    app.key(QStringLiteral("Home"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), [](const journey::Item& i) { return i.selected; });
    app.key(QStringLiteral("F2"));
    app.waitForWidget(QStringLiteral("File Name"), [](const journey::Widget& w) { return w.focus; },
                      QStringLiteral("F2 opens the name field"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Copied"));
    app.key(QStringLiteral("Return"));
    app.waitForItem(kGrid, QStringLiteral("Copied.jpg"));
    app.screenshot(QStringLiteral("renamed"));
    EXPECT_TRUE(QFileInfo::exists(to + QStringLiteral("/Copied.jpg")));
}

LUMENO_JOURNEY(menus, TreeKeysAndCtrlWClosesWindows)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(QStringLiteral("2023-07 Summer holiday"));
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    const QString tree = QStringLiteral("Navigation");
    // In the tree, Delete asks to move the folder to the Trash (No keeps it), F2 renames it and
    // Escape leaves the name; the grid's photos are not touched by either key.
    app.clickItem(tree, QStringLiteral("2023-07 Summer holiday"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0005.jpg"));
    app.clickItem(tree, QStringLiteral("2023-07 Summer holiday"));
    app.key(QStringLiteral("Delete"));
    app.waitForAlert(QStringLiteral("Trash"));
    app.screenshot(QStringLiteral("tree-delete"));
    app.answerAlert(QStringLiteral("No"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/IMG_0005.jpg")));
    app.key(QStringLiteral("F2"));
    QString field;
    app.waitUntil(QStringLiteral("F2 opens the folder's name field"), [&] {
        const std::optional<journey::Widget> focus = app.focusWidget();
        field = focus ? focus->className : QString();
        return focus && focus->text == QLatin1String("2023-07 Summer holiday");
    });
    app.screenshot(QStringLiteral("tree-rename"));
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the name field closes"), [&] {
        const std::optional<journey::Widget> focus = app.focusWidget();
        return focus && focus->className != field;
    });
    EXPECT_TRUE(QFileInfo::exists(folder));

    // Ctrl+W closes the window it is pressed in: Preferences, the navigation window.
    app.key(QStringLiteral("ctrl+comma"));
    app.waitForActiveWindow(QStringLiteral("Preferences"));
    app.key(QStringLiteral("ctrl+w"));
    app.waitForWindowGone(QStringLiteral("Preferences"));
    app.clickWidget(QStringLiteral("oSelectMenuButton"));
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.key(QStringLiteral("ctrl+w"));
    app.waitForWindowGone(QStringLiteral("What would you like to do?"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
}
