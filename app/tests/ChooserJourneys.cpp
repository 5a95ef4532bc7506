// Journeys through the folder chooser of Open Folder… (Ctrl+O): its Delete key and its context
// menu leave the folder where it is, Return chooses it, from a screen without a folder (the
// Calendar) it opens in Pictures with nothing typed, and it lists a FIFO and /proc without
// opening a file and goes on answering.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kChooser = QStringLiteral("Open Folder");
const QString kGrid = QStringLiteral("oCollectionView");

// The chooser's list of the folder it shows (its detail view or its list view, whichever is shown).
QString chooserList(journey::Session& app)
{
    for (const QString& name : {QStringLiteral("treeView"), QStringLiteral("listView")}) {
        const std::optional<journey::Widget> view = app.widget(name);
        if (view && view->window == kChooser)
            return name;
    }
    throw journey::JourneyError(QStringLiteral("the chooser shows no list of its folder"));
}

QStringList photosIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

} // namespace

LUMENO_JOURNEY(chooser, DeleteKeyAndMenuLeaveTheFolder)
{
    app.useSampleLibrary(false);
    const QString photos = app.sampleLibrary() + QStringLiteral("/Photos");
    const QString folderName = QStringLiteral("2023-03 Spring walk");
    const QString folder = photos + QLatin1Char('/') + folderName;
    const QStringList before = photosIn(folder);
    ASSERT_FALSE(before.isEmpty());
    app.openMainWindow({photos});

    app.key(QStringLiteral("ctrl+o"));
    app.waitForActiveWindow(kChooser);
    const QString list = chooserList(app);
    app.clickItem(list, folderName);
    app.waitForItem(list, folderName, [](const journey::Item& i) { return i.selected; }, QStringLiteral("the folder is selected"));
    // Delete, then the context menu: the menu opens only after the key has been handled, and a
    // question about deleting would be an alert nobody expected.
    app.key(QStringLiteral("Delete"));
    app.rightClickItem(list, folderName);
    app.waitUntil(QStringLiteral("the chooser's context menu is open"), [&] { return !app.openMenus().isEmpty(); });
    app.screenshot(QStringLiteral("context-menu"));
    // The list is kept: a loop over a part of a temporary reads freed memory.
    const QList<QList<journey::Item>> menus = app.openMenus();
    for (const journey::Item& item : menus.constLast()) {
        if (item.name == QLatin1String("Delete") || item.name == QLatin1String("Rename")) {
            EXPECT_FALSE(item.enabled) << item.name.toStdString() << " is offered";
        }
    }
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the menu is closed"), [&] { return app.openMenus().isEmpty(); });
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(photosIn(folder), before);

    // A chooser chooses: Choose opens the selected folder in the main window.
    app.clickWidget(QStringLiteral("Choose"));
    app.waitForWindowGone(kChooser);
    app.waitForItem(kGrid, before.first());
    EXPECT_EQ(photosIn(folder), before);
}

LUMENO_JOURNEY(chooser, OpenFolderFromTheCalendarStartsInPictures)
{
    app.useSampleLibrary(false);
    app.openMainWindow();
    app.clickItem(QStringLiteral("oOutlineView"), QStringLiteral("Calendar"));
    app.waitForWidget(QStringLiteral("CalendarGroupStackView"));

    app.key(QStringLiteral("ctrl+o"));
    app.waitForActiveWindow(kChooser);
    const QString list = chooserList(app);
    // Pictures holds the sample library; the program's working folder (the home) does not.
    app.waitForItem(list, QStringLiteral("Lumeno Sample Library"));
    app.screenshot(QStringLiteral("chooser"));
    const journey::Widget name = app.waitForWidget(QStringLiteral("fileNameEdit"));
    EXPECT_TRUE(name.text.isEmpty()) << "the name field holds \"" << name.text.toStdString() << "\"";
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(kChooser);
}

// The chooser lists a folder with a FIFO and a file whose name tells nothing, and /proc, whose
// kmsg never answers a read once the kernel has nothing more to say (as root), and goes on
// answering: it guesses no file's kind by opening it.
LUMENO_JOURNEY(chooser, ListingProcAndAFifoOpensNoFileAndKeepsAnswering)
{
    app.useSampleLibrary(false);
    const QString odd = app.home() + QStringLiteral("/Odd");
    ASSERT_TRUE(QDir().mkpath(odd + QStringLiteral("/Inside")));
    QFile notes(odd + QStringLiteral("/notes"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("a file whose name tells nothing") > 0);
    notes.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(odd + QStringLiteral("/pipe")).constData(), 0600), 0);
    // What opens the entries of that folder, from now on.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(odd).constData(), IN_OPEN | IN_ACCESS), 0);
    const auto opened = [watch] {
        QStringList names;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    names.append(QString::fromUtf8(event->name));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    };
    app.openMainWindow({app.sampleLibrary() + QStringLiteral("/Photos")});

    app.key(QStringLiteral("ctrl+o"));
    app.waitForActiveWindow(kChooser);
    const QString list = chooserList(app);
    const auto names = [&] {
        QStringList shown;
        for (const journey::Item& item : app.items(list))
            shown.append(item.name);
        return shown;
    };
    // Home from the chooser's side bar, then into the folder.
    app.clickItem(QStringLiteral("sidebar"), QStringLiteral("home"));
    app.doubleClickItem(list, QStringLiteral("Odd"));
    app.waitForItem(list, QStringLiteral("Inside"));
    app.screenshot(QStringLiteral("odd-listed"));
    EXPECT_EQ(opened().join(QLatin1Char(' ')).toStdString(), "") << "the chooser opened files to list their folder";

    // Up to the root a folder at a time, with the chooser's own button, and into /proc.
    for (int up = 0; up < 40 && !names().contains(QStringLiteral("proc")); ++up) {
        const QStringList before = names();
        app.clickWidget(QStringLiteral("toParentButton"));
        app.waitUntil(QStringLiteral("the chooser shows the folder above"), [&] { return names() != before; });
    }
    app.doubleClickItem(list, QStringLiteral("proc"));
    app.waitForItem(list, QStringLiteral("self"));
    app.screenshot(QStringLiteral("proc-listed"));

    // It answers: back up to the root, then away with Escape, and the main window answers too.
    app.clickWidget(QStringLiteral("toParentButton"));
    app.waitForItem(list, QStringLiteral("proc"));
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(kChooser);
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.key(QStringLiteral("ctrl+o"));
    app.waitForActiveWindow(kChooser);
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(kChooser);
    EXPECT_EQ(opened().join(QLatin1Char(' ')).toStdString(), "");
    ::close(watch);
}
