// Journeys through the folder chooser of Open Folder… (Ctrl+O): its Delete key and its context
// menu leave the folder where it is, Return chooses it, and from a screen without a folder
// (the Calendar) it opens in Pictures with nothing typed.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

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
