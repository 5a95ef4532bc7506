// Journeys through the folder view: the main window's thumbnail grid of the folder selected in
// the navigation tree, used with the pointer and the keyboard.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFileInfo>

using journey::Item;

namespace {

const QString kGrid = QStringLiteral("oCollectionView");
const QString kSpringWalk = QStringLiteral("2023-03 Spring walk");

// Every photo of the folder is shown in the grid with its picture drawn.
void expectThumbnailsShown(journey::Session& app, const QString& folder, const QString& label)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    app.waitUntil(QStringLiteral("the thumbnails of %1 are drawn").arg(folder), [&] {
        const QList<Item> items = app.items(kGrid);
        if (items.size() != files.size())
            return false;
        for (const Item& item : items) {
            if (!files.contains(item.name) || (item.onScreen && !item.ready))
                return false;
        }
        return true;
    });
    const QImage screen = app.screenshot(label);
    int seen = 0;
    for (const Item& item : app.items(kGrid)) {
        if (item.visibleHitRect == item.hitRect) {
            ++seen;
            EXPECT_TRUE(journey::Session::holdsPicture(screen, item.hitRect)) << item.name.toStdString() << " shows no picture";
        }
    }
    EXPECT_GT(seen, 0) << "no thumbnail is wholly on screen";
}

} // namespace

LUMENO_JOURNEY(folder, FirstStartShowsThumbnails)
{
    app.useSampleLibrary();
    app.openMainWindow({app.sampleFolder(kSpringWalk)});
    expectThumbnailsShown(app, app.sampleFolder(kSpringWalk), QStringLiteral("first-start"));
}

LUMENO_JOURNEY(folder, RenameInPlace)
{
    app.useSampleLibrary();
    const QString folder = app.sampleFolder(kSpringWalk);
    app.openMainWindow({folder});
    app.rightClickItem(kGrid, QStringLiteral("IMG_0002.jpg"));
    app.chooseMenuItem(QStringLiteral("Rename"));
    const journey::Widget field = app.waitForWidget(QStringLiteral("oFileNameField"), [](const journey::Widget& w) { return w.focus; },
                                                    QStringLiteral("the name field has the keyboard"));
    EXPECT_EQ(field.text, QStringLiteral("IMG_0002"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Boardwalk"));
    app.key(QStringLiteral("Return"));
    app.waitForItem(kGrid, QStringLiteral("Boardwalk.jpg"));
    app.screenshot(QStringLiteral("renamed"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Boardwalk.jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/IMG_0002.jpg")));
    app.stop();
    int status = -1;
    app.catalogctl({QStringLiteral("show"), folder + QStringLiteral("/Boardwalk.jpg")}, &status);
    EXPECT_EQ(status, 0) << "the catalog does not know the new name";
    app.catalogctl({QStringLiteral("show"), folder + QStringLiteral("/IMG_0002.jpg")}, &status);
    EXPECT_EQ(status, 3) << "the catalog still has the old name";
}
