// Journeys through Move to Trash on a second volume (a tmpfs of the journey's own): a photo
// deleted in the grid and the folder shown deleted in the tree go into that volume's trash with
// their information files, out of the catalog, and the grid then shows the folder the tree
// selects; once the volume is read-only, Delete is refused with the reason, the photo left
// where it is and nothing in any trash.
#include "app/tests/journey/Journey.h"

#include "platform/testsupport/PrivateVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

const QString kGrid = QStringLiteral("oCollectionView");
const QString kTree = QStringLiteral("oOutlineView");

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The sample library in Pictures with the folder "Card" there a volume of its own; the sample
// folder whose photos the journeys copy to it. Nothing when no second volume can be made (why).
std::optional<testsupport::PrivateVolume> cardVolume(journey::Session& app, QString* source, QString* why)
{
    // In Pictures, which a new user's library holds.
    std::optional<testsupport::PrivateVolume> volume = testsupport::PrivateVolume::make(app.picturesFolder() + QStringLiteral("/Card"), why);
    if (!volume)
        return volume;
    app.useSampleLibrary(false);
    *source = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    return volume;
}

} // namespace

LUMENO_JOURNEY(trash, PhotosAndFoldersOnAnotherVolume)
{
    QString why;
    QString source;
    std::optional<testsupport::PrivateVolume> volume = cardVolume(app, &source, &why);
    if (!volume)
        GTEST_SKIP() << "no second volume: " << why.toStdString();
    const QString v = volume->path();
    const QStringList photos = QDir(source).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_GE(photos.size(), 3);
    // Album is Trip's only sub-folder: once it is gone the tree selects Trip.
    const QString album = v + QStringLiteral("/Trip/Album");
    ASSERT_TRUE(QDir().mkpath(album));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + photos[i], v + QStringLiteral("/Trip/") + photos[i]));
    ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + photos[2], album + QLatin1Char('/') + photos[2]));
    app.catalogctl({QStringLiteral("register"), QStringLiteral("--no-faces"), v});
    for (const QString& photo : {v + QStringLiteral("/Trip/") + photos[0], album + QLatin1Char('/') + photos[2]}) {
        int status = -1;
        const QString shown = app.catalogctl({QStringLiteral("show"), photo}, &status);
        ASSERT_EQ(status, 0) << photo.toStdString() << " is not registered: " << shown.toStdString();
    }
    const QString homeTrash = app.homeTrash();
    const QString volumeTrash = v + QStringLiteral("/.Trash-") + QString::number(::geteuid());

    // Delete in the grid, with the question answered Yes.
    const auto deleteInTheGrid = [&](const QString& photo) {
        app.clickItem(kGrid, photo);
        app.waitForItem(kGrid, photo, [](const journey::Item& i) { return i.selected; }, QStringLiteral("selected"));
        app.key(QStringLiteral("Delete"));
        app.waitForAlert(QStringLiteral("move “%1” to the Trash").arg(photo));
        app.answerAlert(QStringLiteral("Yes"));
    };

    app.openMainWindow({v + QStringLiteral("/Trip")});
    deleteInTheGrid(photos[0]);
    app.waitForItemGone(kGrid, photos[0]);
    EXPECT_FALSE(QFileInfo::exists(v + QStringLiteral("/Trip/") + photos[0]));
    EXPECT_EQ(journey::contentsOf(journey::trashedFrom(volumeTrash, QStringLiteral("Trip/") + photos[0], app.began()).file),
              journey::contentsOf(source + QLatin1Char('/') + photos[0]));

    // The folder shown: Move to Trash in the tree's menu. The grid then shows Trip, which the
    // tree selects, and nothing of the trashed folder.
    app.clickItem(kTree, QStringLiteral("Trip"));
    app.key(QStringLiteral("Right"));
    app.clickItem(kTree, QStringLiteral("Album"));
    app.waitForItem(kGrid, photos[2]);
    const QString question = QStringLiteral("the folder “Album” and everything in it to the Trash");
    const auto askToTrashAlbum = [&] {
        app.rightClickItem(kTree, QStringLiteral("Album"));
        app.chooseMenuItem(QStringLiteral("Move to Trash"));
        app.waitForAlert(question);
    };
    // Return takes the safe answer: the folder stays.
    askToTrashAlbum();
    app.answerAlertByKey(QStringLiteral("Return"));
    EXPECT_TRUE(QFileInfo(album + QLatin1Char('/') + photos[2]).isFile()) << "Return sent the folder to the Trash";
    askToTrashAlbum();
    app.answerAlert(QStringLiteral("Yes"));
    app.waitForItemGone(kTree, QStringLiteral("Album"));
    EXPECT_FALSE(QFileInfo::exists(album));
    EXPECT_EQ(journey::contentsOf(journey::trashedFrom(volumeTrash, QStringLiteral("Trip/Album"), app.began()).file + QLatin1Char('/') + photos[2]),
              journey::contentsOf(source + QLatin1Char('/') + photos[2]));
    app.waitForItem(kTree, QStringLiteral("Trip"), [](const journey::Item& i) { return i.selected; }, QStringLiteral("selected"));
    app.waitUntil(QStringLiteral("the grid shows Trip, not the trashed folder"), [&] {
        QStringList shown;
        for (const journey::Item& item : app.items(kGrid))
            shown.append(item.name);
        return shown == QStringList {photos[1]};
    });
    app.screenshot(QStringLiteral("trashed"));

    // The volume read-only: Delete is refused, and nothing moves anywhere.
    ASSERT_TRUE(volume->setReadOnly(true, &why)) << why.toStdString();
    deleteInTheGrid(photos[1]);
    const journey::Alert refused = app.waitForAlert(QStringLiteral("on a volume that cannot be written to"));
    EXPECT_TRUE(refused.text.contains(QStringLiteral("“%1” could not be moved to the Trash").arg(photos[1]))) << refused.text.toStdString();
    app.screenshot(QStringLiteral("refused"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForItem(kGrid, photos[1]);
    EXPECT_EQ(journey::contentsOf(v + QStringLiteral("/Trip/") + photos[1]), journey::contentsOf(source + QLatin1Char('/') + photos[1]));
    EXPECT_EQ(entriesOf(homeTrash + QStringLiteral("/files")), QStringList());
    EXPECT_EQ(entriesOf(homeTrash + QStringLiteral("/info")), QStringList());
    EXPECT_EQ(entriesOf(volumeTrash + QStringLiteral("/files")), (QStringList {QStringLiteral("Album"), photos[0]}));

    // The catalog follows: what went to the trash is out of it, what was refused is in it.
    app.stop();
    int status = 0;
    app.catalogctl({QStringLiteral("show"), v + QStringLiteral("/Trip/") + photos[0]}, &status);
    EXPECT_EQ(status, 3);
    app.catalogctl({QStringLiteral("show"), album + QLatin1Char('/') + photos[2]}, &status);
    EXPECT_EQ(status, 3);
    app.catalogctl({QStringLiteral("show"), v + QStringLiteral("/Trip/") + photos[1]}, &status);
    EXPECT_EQ(status, 0);
}

// A folder that cannot go to the Trash (on a volume that has turned read-only): its Move to
// Trash is greyed in the tree's menu and says why where the pointer rests on it; Delete on the
// selected folder says the same instead of asking; the folder stays where it is.
LUMENO_JOURNEY(trash, AFolderThatCannotGoSaysWhy)
{
    QString why;
    QString source;
    std::optional<testsupport::PrivateVolume> volume = cardVolume(app, &source, &why);
    if (!volume)
        GTEST_SKIP() << "no second volume: " << why.toStdString();
    const QString v = volume->path();
    const QString photo = QDir(source).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name).value(0);
    ASSERT_TRUE(QDir().mkpath(v + QStringLiteral("/Trip")));
    ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + photo, v + QStringLiteral("/Trip/") + photo));
    app.openMainWindow({v + QStringLiteral("/Trip")});
    app.waitForItem(kGrid, photo);
    ASSERT_TRUE(volume->setReadOnly(true, &why)) << why.toStdString();
    const QString reason = QStringLiteral("on a volume that cannot be written to");

    app.rightClickItem(kTree, QStringLiteral("Trip"));
    app.waitUntil(QStringLiteral("the tree's menu is open"), [&] { return !app.openMenus().isEmpty(); });
    std::optional<journey::Item> trash;
    const QList<QList<journey::Item>> menus = app.openMenus();
    for (const journey::Item& item : menus.constLast()) {
        if (item.name == QLatin1String("Move to Trash"))
            trash = item;
    }
    ASSERT_TRUE(trash.has_value());
    EXPECT_FALSE(trash->enabled) << "Move to Trash is offered for a folder that cannot go";
    app.moveTo(trash->rect.center());
    app.waitForWidget(QStringLiteral("qtooltip_label"), [&](const journey::Widget& w) { return w.visible && w.text.contains(reason); },
                      QStringLiteral("the greyed item says why"));
    app.screenshot(QStringLiteral("greyed-with-reason"));
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the menu is closed"), [&] { return app.openMenus().isEmpty(); });

    // Delete on the selected folder: the reason, not the question.
    app.clickItem(kTree, QStringLiteral("Trip"));
    app.waitForItem(kTree, QStringLiteral("Trip"), [](const journey::Item& i) { return i.selected; }, QStringLiteral("selected"));
    app.key(QStringLiteral("Delete"));
    const journey::Alert said = app.waitForAlert(reason);
    EXPECT_TRUE(said.text.contains(QStringLiteral("Trip"))) << said.text.toStdString();
    app.answerAlert(QStringLiteral("OK"));
    EXPECT_TRUE(QFileInfo::exists(v + QStringLiteral("/Trip/") + photo));
    app.waitForItem(kTree, QStringLiteral("Trip"));
}
