// Journeys through the folder view: the main window's thumbnail grid of the folder selected in
// the navigation tree, used with the pointer and the keyboard.
#include "app/tests/journey/HungMount.h"
#include "app/tests/journey/Journey.h"

#include "platform/testsupport/PrivateVolume.h"
#include "platform/testsupport/TestSupport.h"
#include "platform/testsupport/UnreadableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>
#include <csignal>
#include <memory>
#include <vector>

#include <unistd.h>

using journey::Item;
using journey::isDrawn;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");
const QString kTree = QStringLiteral("Navigation");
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
    // A picture handed to its cell is on screen once the cell has painted it.
    app.waitUntil(QStringLiteral("the thumbnails of %1 are on screen").arg(folder), [&] {
        const QImage screen = app.grabScreen();
        for (const Item& item : app.items(kGrid)) {
            if (item.visibleHitRect == item.hitRect && !journey::Session::holdsPicture(screen, item.hitRect))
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

// Opens the in-place name field of a photo through its context menu and types a new name over
// the old one; the field as it was when it opened.
journey::Widget typeNewName(journey::Session& app, const QString& file, const QString& name)
{
    app.rightClickItem(kGrid, file);
    app.chooseMenuItem(QStringLiteral("Rename"));
    const journey::Widget field = app.waitForWidget(QStringLiteral("File Name"), [](const journey::Widget& w) { return w.focus; },
                                                    QStringLiteral("the name field has the keyboard"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(name);
    return field;
}

} // namespace

LUMENO_JOURNEY(folder, FirstStartShowsThumbnails)
{
    app.useSampleLibrary();
    app.openMainWindow({app.sampleFolder(kSpringWalk)});
    expectThumbnailsShown(app, app.sampleFolder(kSpringWalk), QStringLiteral("first-start"));
    // The tree shows the folder shown, selected, in its visible rows.
    const Item shown = app.waitForItem(QStringLiteral("oOutlineView"), kSpringWalk);
    EXPECT_TRUE(shown.selected);
    EXPECT_TRUE(shown.onScreen);
    EXPECT_EQ(shown.visibleHitRect.top(), shown.hitRect.top());
    EXPECT_EQ(shown.visibleHitRect.bottom(), shown.hitRect.bottom());
    // The tree is not scrolled sideways past the start of the names of its rows: the top rows
    // and the selected one read from their first letter.
    for (const Item& row : app.items(QStringLiteral("oOutlineView"))) {
        if (row.onScreen && (row.depth == 0 || row.selected)) {
            EXPECT_EQ(row.visibleHitRect.left(), row.hitRect.left()) << row.name.toStdString() << " is cut on the left";
        }
    }
    app.screenshot(QStringLiteral("tree-at-start"));
}

LUMENO_JOURNEY(folder, RenameInPlace)
{
    app.useSampleLibrary();
    const QString folder = app.sampleFolder(kSpringWalk);
    app.openMainWindow({folder});
    const journey::Widget field = typeNewName(app, QStringLiteral("IMG_0002.jpg"), QStringLiteral("Boardwalk"));
    EXPECT_EQ(field.text, QStringLiteral("IMG_0002")) << "the name is edited without its extension";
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

LUMENO_JOURNEY(folder, RenameWithTheHiddenExtensionTypedAgain)
{
    app.useSampleLibrary();
    const QString folder = app.sampleFolder(kSpringWalk);
    app.openMainWindow({folder});
    // The field hides ".jpg"; a person who types it anyway means that one, not a second.
    typeNewName(app, QStringLiteral("IMG_0002.jpg"), QStringLiteral("Walk.jpg"));
    app.key(QStringLiteral("Return"));
    app.waitForItem(kGrid, QStringLiteral("Walk.jpg"));
    app.screenshot(QStringLiteral("renamed-with-extension"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Walk.jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Walk.jpg.jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/IMG_0002.jpg")));
}

LUMENO_JOURNEY(folder, MoveByDragOntoTreeFolder)
{
    app.useSampleLibrary();
    const QString from = app.sampleFolder(kSpringWalk);
    const QString to = app.sampleFolder(QStringLiteral("2023-07 Summer holiday"));
    app.openMainWindow({from});
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    app.clickItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    const Item node = app.revealItem(kTree, QStringLiteral("2023-07 Summer holiday"));
    const Item cell = app.revealItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    app.drag(cell.visibleHitRect.center(), node.visibleHitRect.center());
    app.waitUntil(QStringLiteral("the photo is moved"), [&] { return QFileInfo::exists(to + QStringLiteral("/IMG_0001.jpg")); });
    EXPECT_FALSE(QFileInfo::exists(from + QStringLiteral("/IMG_0001.jpg")));
    // The moved photo's cell goes; the others stay.
    app.waitForItemGone(kGrid, QStringLiteral("IMG_0001.jpg"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0002.jpg"));
    app.screenshot(QStringLiteral("moved"));
    app.stop();
    int status = -1;
    app.catalogctl({QStringLiteral("show"), to + QStringLiteral("/IMG_0001.jpg")}, &status);
    EXPECT_EQ(status, 0) << "the catalog does not follow the move";
}

LUMENO_JOURNEY(folder, ThumbnailsAfterDownloadedMaterial)
{
    app.useSampleLibrary();
    const QString folder = app.sampleFolder(kSpringWalk);
    app.openMainWindow({folder});
    expectThumbnailsShown(app, folder, QStringLiteral("before"));
    app.clickItem(kTree, QStringLiteral("Downloaded Material"));
    // A first visit says what downloaded material may be used for.
    app.waitForAlert(QStringLiteral("for use with this application only"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitUntil(QStringLiteral("the folder view makes way for the material manager"),
                  [&] { return !app.widget(kGrid).has_value(); });
    app.screenshot(QStringLiteral("downloaded-material"));
    app.clickItem(kTree, kSpringWalk);
    expectThumbnailsShown(app, folder, QStringLiteral("after"));
}

LUMENO_JOURNEY(folder, RenameToATakenNameSaysSo)
{
    app.useSampleLibrary();
    const QString folder = app.sampleFolder(kSpringWalk);
    app.openMainWindow({folder});
    typeNewName(app, QStringLiteral("IMG_0002.jpg"), QStringLiteral("IMG_0001"));
    app.key(QStringLiteral("Return"));
    app.waitForAlert(QStringLiteral("already exists"));
    app.screenshot(QStringLiteral("name-taken"));
    app.answerAlert(QStringLiteral("OK"));
    // Both photos keep their names, on disk and in the grid.
    app.waitForItem(kGrid, QStringLiteral("IMG_0002.jpg"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/IMG_0002.jpg")));
}

LUMENO_JOURNEY(folder, RenameFieldKeepsWithinTheLongestName)
{
    app.useSampleLibrary();
    const QString folder = app.sampleFolder(kSpringWalk);
    app.openMainWindow({folder});
    typeNewName(app, QStringLiteral("IMG_0003.jpg"), QString(300, QLatin1Char('a')));
    // A file name holds at most 255 bytes: the field takes 251 beside ".jpg".
    const QString longest = QString(251, QLatin1Char('a'));
    const journey::Widget field = app.waitForWidget(QStringLiteral("File Name"));
    EXPECT_EQ(field.text.size(), longest.size());
    app.key(QStringLiteral("Return"));
    app.waitForItem(kGrid, longest + QStringLiteral(".jpg"));
    EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + longest + QStringLiteral(".jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/IMG_0003.jpg")));
    // The longest name opens whole in the field, and renames back.
    const journey::Widget again = typeNewName(app, longest + QStringLiteral(".jpg"), QStringLiteral("IMG_0003"));
    EXPECT_EQ(again.text, longest) << "the field shows the name without its extension";
    app.key(QStringLiteral("Return"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0003.jpg"));
    app.screenshot(QStringLiteral("renamed-back"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/IMG_0003.jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1Char('/') + longest + QStringLiteral(".jpg")));
}

LUMENO_JOURNEY(folder, CopyAndPasteOverASameNamedPhoto)
{
    app.useSampleLibrary();
    const QString from = app.sampleFolder(kSpringWalk);
    const QString to = app.sampleFolder(QStringLiteral("2023-07 Summer holiday"));
    // The destination holds another picture under the copied photo's name.
    ASSERT_TRUE(QFile::copy(to + QStringLiteral("/IMG_0005.jpg"), to + QStringLiteral("/IMG_0001.jpg")));
    const QByteArray copied = journey::contentsOf(from + QStringLiteral("/IMG_0001.jpg"));
    const QByteArray replaced = journey::contentsOf(to + QStringLiteral("/IMG_0001.jpg"));
    ASSERT_FALSE(copied.isEmpty());
    ASSERT_NE(copied, replaced);
    app.openMainWindow({from});
    // Each folder is acted on once it is drawn, as a person sees it before clicking.
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    app.rightClickItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    app.chooseMenuItem(QStringLiteral("Copy"));
    app.clickItem(kTree, QStringLiteral("2023-07 Summer holiday"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0005.jpg"), isDrawn);
    app.chooseMainMenu({QStringLiteral("Edit"), QStringLiteral("Paste")});
    app.waitForAlert(QStringLiteral("already exists in the destination. Do you want to replace it?"));
    app.screenshot(QStringLiteral("replace-question"));
    app.answerAlert(QStringLiteral("Yes"));
    app.waitUntil(QStringLiteral("the copy replaces the destination's photo"),
                  [&] { return journey::contentsOf(to + QStringLiteral("/IMG_0001.jpg")) == copied; });
    EXPECT_TRUE(QFileInfo::exists(from + QStringLiteral("/IMG_0001.jpg"))) << "a copy keeps the original";
    // The replaced picture went to the Trash, not away, where the desktop can put it back.
    EXPECT_EQ(journey::contentsOf(app.trashed(to + QStringLiteral("/IMG_0001.jpg")).file), replaced);
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
}

LUMENO_JOURNEY(folder, MoveToTrash)
{
    app.useSampleLibrary();
    const QString folder = app.sampleFolder(kSpringWalk);
    const QByteArray photo = journey::contentsOf(folder + QStringLiteral("/IMG_0002.jpg"));
    app.openMainWindow({folder});
    app.rightClickItem(kGrid, QStringLiteral("IMG_0002.jpg"));
    app.chooseMenuItem(QStringLiteral("Move to Trash"));
    app.waitForAlert(QStringLiteral("move “IMG_0002.jpg” to the Trash"));
    app.answerAlert(QStringLiteral("Yes"));
    app.waitForItemGone(kGrid, QStringLiteral("IMG_0002.jpg"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/IMG_0002.jpg")));
    EXPECT_EQ(journey::contentsOf(app.trashed(folder + QStringLiteral("/IMG_0002.jpg")).file), photo);
    app.stop();
    int status = -1;
    app.catalogctl({QStringLiteral("show"), folder + QStringLiteral("/IMG_0002.jpg")}, &status);
    EXPECT_EQ(status, 3) << "the catalog keeps the trashed photo";
}

LUMENO_JOURNEY(folder, NewUserSeesManyThumbnails)
{
    // A folder of many photos, made from the sample library's.
    app.useSampleLibrary(false);
    const QString many = app.picturesFolder() + QStringLiteral("/Many");
    ASSERT_TRUE(QDir().mkpath(many));
    const QString source = app.sampleFolder(QStringLiteral("2023-07 Summer holiday")) + QStringLiteral("/IMG_0005.jpg");
    for (int i = 1; i <= 60; ++i)
        ASSERT_TRUE(QFile::copy(source, QStringLiteral("%1/photo%2.jpg").arg(many).arg(i, 2, 10, QLatin1Char('0'))));
    app.openMainWindow({many});
    app.waitForItem(kGrid, QStringLiteral("photo01.jpg"), isDrawn);
    app.screenshot(QStringLiteral("new-user"));
    int whole = 0;
    for (const Item& item : app.items(kGrid))
        whole += item.visibleHitRect == item.hitRect && !item.hitRect.isEmpty() ? 1 : 0;
    // At the window's first size on a 1400x900 screen: a few rows of several thumbnails.
    EXPECT_GE(whole, 20);
    EXPECT_LE(whole, 40);
    // Both ways of zooming are open.
    EXPECT_TRUE(app.waitForWidget(QStringLiteral("oZoomInButton")).enabled);
    EXPECT_TRUE(app.waitForWidget(QStringLiteral("oZoomOutButton")).enabled);
}

// A folder of thousands of photos (LUMENO_JOURNEY_LARGE_FOLDER of them, 3,000 unless told):
// the grid holds every one in the natural order of their names, takes a click and a
// Shift-click, scrolls under the wheel to photos drawn further down, and End goes to the last.
LUMENO_JOURNEY(folder, ALargeFolderInNaturalOrderTakesClicksShiftClicksTheWheelAndEnd)
{
    app.useSampleLibrary(false);
    const int count = std::max(200, qEnvironmentVariableIntValue("LUMENO_JOURNEY_LARGE_FOLDER") ?: 3000);
    const QString large = app.picturesFolder() + QStringLiteral("/Large");
    ASSERT_TRUE(QDir().mkpath(large));
    const QString source = app.sampleFolder(QStringLiteral("2023-07 Summer holiday")) + QStringLiteral("/IMG_0005.jpg");
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names.append(QStringLiteral("%1 %2.jpg").arg(i % 2 ? QStringLiteral("Photo") : QStringLiteral("photo")).arg(i));
        ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(large + QLatin1Char('/') + names.last()).constData()), 0);
    }
    app.openMainWindow({large});
    app.waitForItem(kGrid, names[0], isDrawn);
    app.waitUntil(QStringLiteral("every photo of the folder is in the grid"), [&] { return app.items(kGrid).size() == count; });
    QStringList shown;
    for (const Item& item : app.items(kGrid))
        shown.append(item.name);
    EXPECT_EQ(shown, names) << "not in the natural order of the names";

    const auto selectedNames = [&] {
        QStringList selected;
        for (const Item& item : app.items(kGrid)) {
            if (item.selected)
                selected.append(item.name);
        }
        return selected;
    };
    app.clickItem(kGrid, names[1]);
    // The Shift-click ranges from the photo clicked before it: that click must have landed.
    app.waitUntil(QStringLiteral("the click selects the photo alone"),
                  [&] { return selectedNames() == QStringList { names[1] }; });
    app.clickWith(QStringLiteral("shift"), app.revealItem(kGrid, names[6]).visibleHitRect.center());
    app.waitUntil(QStringLiteral("the Shift-click selects the photos from the clicked one"),
                  [&] { return selectedNames() == names.mid(1, 6); });
    app.screenshot(QStringLiteral("shift-clicked"));

    // The wheel, a few screens down: the photos there get their pictures.
    const Item first = app.revealItem(kGrid, names[0]);
    for (int turn = 0; turn < 4; ++turn)
        app.scroll(first.visibleHitRect.center(), 0, 10);
    app.waitUntil(QStringLiteral("the photos scrolled to are drawn"), [&] {
        int drawn = 0;
        for (const Item& item : app.items(kGrid)) {
            if (item.visibleHitRect == item.hitRect && !item.hitRect.isEmpty()) {
                if (!item.ready || item.name == names[0])
                    return false;
                ++drawn;
            }
        }
        return drawn > 0;
    });
    const QImage scrolled = app.screenshot(QStringLiteral("scrolled"));
    for (const Item& item : app.items(kGrid)) {
        if (item.visibleHitRect == item.hitRect && !item.hitRect.isEmpty()) {
            EXPECT_TRUE(journey::Session::holdsPicture(scrolled, item.hitRect)) << item.name.toStdString() << " shows no picture";
        }
    }

    // End: the last photo, alone selected, on screen.
    app.key(QStringLiteral("End"));
    app.waitUntil(QStringLiteral("End selects the last photo"), [&] { return selectedNames() == QStringList { names.last() }; });
    app.waitUntil(QStringLiteral("the last photo is on screen and drawn"), [&] {
        const auto last = app.item(kGrid, names.last());
        return last && last->visibleHitRect == last->hitRect && last->ready;
    });
    app.screenshot(QStringLiteral("end"));
}

namespace {

// How sharp a part of the screen is: the mean step between neighbouring pixels over the mean
// step two pixels apart. About 1 for fine detail drawn pixel for pixel; about 1/2 when each
// pixel was drawn twice as large and smoothed (0.5 before the grid drew at the screen's pixels).
double sharpness(const QImage& screen, const QRect& rect)
{
    double near = 0;
    double far = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x + 2 <= rect.right(); ++x) {
            const int grey = qGray(screen.pixel(x, y));
            near += std::abs(grey - qGray(screen.pixel(x + 1, y)));
            far += std::abs(grey - qGray(screen.pixel(x + 2, y)));
        }
    }
    return far > 0 ? near / far : 0;
}

} // namespace

LUMENO_JOURNEY(folder, ThumbnailsSharpAtDoubleScale)
{
    // Photos of fine grain, so that a thumbnail drawn at half the screen's pixels shows.
    const QString folder = app.picturesFolder() + QStringLiteral("/Grain");
    ASSERT_TRUE(QDir().mkpath(folder));
    QRandomGenerator random(64);
    for (int n = 1; n <= 3; ++n) {
        // Grains of 8 pixels: about one pixel each of a small thumbnail on that screen.
        QImage grain(1200, 900, QImage::Format_RGB32);
        QPainter painter(&grain);
        for (int y = 0; y < grain.height(); y += 8) {
            for (int x = 0; x < grain.width(); x += 8)
                painter.fillRect(x, y, 8, 8, QColor::fromHsv(random.bounded(360), 200, random.bounded(256)));
        }
        painter.end();
        ASSERT_TRUE(grain.save(QStringLiteral("%1/grain%2.jpg").arg(folder).arg(n), "JPEG", 95));
    }
    // The usual screen at twice its density.
    app.useScreen(QStringLiteral("2800x1800x24"));
    app.setProgramEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    app.start({folder});
    app.waitForActiveWindow(QStringLiteral("Welcome to Lumeno"));
    app.clickWidget(QStringLiteral("okButton"));
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.clickWidget(QStringLiteral("oCloseButton"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    const Item item = app.waitForItem(kGrid, QStringLiteral("grain1.jpg"), isDrawn);
    ASSERT_EQ(item.visibleHitRect, item.hitRect) << "the thumbnail is not wholly on screen";
    ASSERT_GE(item.hitRect.width(), 80) << "the grid does not draw at twice the size";
    // Inside the picture's frame and its border.
    const QRect inside = item.hitRect.adjusted(item.hitRect.width() / 4, item.hitRect.height() / 4,
                                               -item.hitRect.width() / 4, -item.hitRect.height() / 4);
    // The cell holds its picture before the next paint draws it.
    QImage screen;
    app.waitUntil(QStringLiteral("the thumbnail is drawn"), [&] {
        screen = app.grabScreen();
        return journey::Session::holdsPicture(screen, inside);
    });
    app.screenshot(QStringLiteral("double-scale"));
    const double measured = sharpness(screen, inside);
    EXPECT_GT(measured, 0.68) << "the thumbnail is drawn at half the screen's pixels";
}

namespace {

// Whether text is drawn in the strip under a cell's picture: pixels well off the strip's own
// background, as a file name's letters are.
bool showsTextUnder(const QImage& screen, const Item& cell)
{
    const QRect strip = QRect(cell.rect.left(), cell.rect.bottom() - 16, cell.rect.width(), 16).intersected(screen.rect());
    const int background = qGray(screen.pixel(strip.left() + 1, strip.top() + 1));
    int marked = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = strip.left(); x <= strip.right(); ++x)
            marked += std::abs(qGray(screen.pixel(x, y)) - background) > 60 ? 1 : 0;
    }
    return marked > 20;
}

// Preferences' "Show file names under thumbnails" clicked, and OK.
void toggleFileNamesInPreferences(journey::Session& app)
{
    app.key(QStringLiteral("ctrl+comma"));
    app.waitForActiveWindow(QStringLiteral("Preferences"));
    app.clickItem(QStringLiteral("Preference Panes"), QStringLiteral("General"));
    const journey::Widget box = app.waitForWidget(QStringLiteral("oFileNameDisplay"));
    const std::optional<bool> was = box.checked;
    // On the box itself: the widget runs the pane's width.
    app.click(QPoint(box.visibleRect.left() + 8, box.visibleRect.center().y()));
    app.waitForWidget(QStringLiteral("oFileNameDisplay"), [&](const journey::Widget& w) { return w.checked != was; },
                      QStringLiteral("the box changes"));
    app.screenshot(QStringLiteral("preferences"));
    app.clickWidget(QStringLiteral("okButton"));
    app.waitForWindowGone(QStringLiteral("Preferences"));
}

} // namespace

LUMENO_JOURNEY(folder, FileNamesFollowThePreferenceAtOnce)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(kSpringWalk)});
    const Item cell = app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    ASSERT_TRUE(showsTextUnder(app.screenshot(QStringLiteral("names")), cell)) << "no name under the photo to begin with";
    // Where the name was drawn.
    toggleFileNamesInPreferences(app);
    app.waitUntil(QStringLiteral("the grid on screen drops the names"), [&] { return !showsTextUnder(app.grabScreen(), cell); });
    app.screenshot(QStringLiteral("no-names"));
    toggleFileNamesInPreferences(app);
    app.waitUntil(QStringLiteral("the grid on screen shows the names again"), [&] { return showsTextUnder(app.grabScreen(), cell); });
}

namespace {

// How much of an area is drawn over its own ground (the colour near its top left corner): most
// of it under a photo fitted in, little under an icon. Its edge, where a focus ring may lie, is
// left out.
double coveredPart(const QImage& screen, const QRect& whole)
{
    const QRect area = whole.adjusted(6, 6, -6, -6);
    const QRgb ground = screen.pixel(area.topLeft() + QPoint(2, 2));
    qint64 covered = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QRgb p = screen.pixel(x, y);
            covered += std::max({std::abs(qRed(p) - qRed(ground)), std::abs(qGreen(p) - qGreen(ground)), std::abs(qBlue(p) - qBlue(ground))}) > 16;
        }
    }
    return double(covered) / ((area.width() / 2 + 1) * (area.height() / 2 + 1));
}

} // namespace

// A FIFO where the catalog has a photo (as a folder on a network or a mistaken script may leave
// one): the folder's other photos are drawn, the FIFO's cell and the information panel name it
// and the viewer opens on it without a picture, and nothing ever waits at it for a writer.
LUMENO_JOURNEY(folder, AFifoWhereAPhotoWasIsNamedAndNothingWaitsAtIt)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kSpringWalk);
    const QString name = QStringLiteral("IMG_0002.jpg");
    ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + name));
    // A reader that waits is let go only after the journey's waits would have given up.
    testsupport::FifoTrap trap(folder + QLatin1Char('/') + name, journey::Session::scaled(90000));
    ASSERT_TRUE(trap.made());
    app.openMainWindow({folder});
    app.waitUntil(QStringLiteral("the other photos are drawn and the FIFO's cell shows it has no picture"), [&] {
        const QList<Item> items = app.items(kGrid);
        return items.size() == 4 && std::all_of(items.cbegin(), items.cend(), [&](const Item& i) {
            return i.name == name ? i.ready && i.failed : isDrawn(i);
        });
    });
    app.screenshot(QStringLiteral("grid"));
    // Its cell chosen: the information panel names it.
    app.clickItem(kGrid, name);
    app.waitForItem(QStringLiteral("oInfoTableView"), name, {}, QStringLiteral("the information panel names the FIFO"));
    // Shown large: no picture, and the viewer steps on and back.
    app.doubleClickItem(kGrid, name);
    const journey::Widget picture = app.waitForWidget(QStringLiteral("oPlaceViewerView"));
    app.waitForWidget(QStringLiteral("previousButton"), [](const journey::Widget& w) { return w.enabled; },
                      QStringLiteral("the viewer is up on the FIFO"));
    EXPECT_LT(coveredPart(app.screenshot(QStringLiteral("viewer")), picture.visibleRect), 0.25) << "the viewer shows a photo";
    app.clickWidget(QStringLiteral("previousButton"));
    app.waitUntil(QStringLiteral("the viewer shows the photo before"),
                  [&] { return coveredPart(app.grabScreen(), picture.visibleRect) > 0.4; });
    app.clickWidget(QStringLiteral("thumbnailButton"));
    app.waitUntil(QStringLiteral("the grid is back"), [&] { return app.widget(kGrid).has_value(); });
    EXPECT_FALSE(trap.readerWaited()) << "the program waited at the FIFO for a writer";
    // It quits at once, with no thread left waiting either.
    app.stop();
    EXPECT_FALSE(trap.readerWaited()) << "the program waited at the FIFO for a writer";
}

// The photos of a folder dragged onto a folder on another volume that fills up on the way: the
// photos that fit are moved, the rest stay where they were, each whole, no half-written copy is
// left on the volume, the user is told, and the catalog follows each photo to where it is.
LUMENO_JOURNEY(folder, AMoveToAVolumeThatFillsUpStopsHalfWayAndLosesNothing)
{
    // Room for any one of the folder's photos and never for three (745 KB, 495 KB, 529 KB, 698 KB).
    QString why;
    std::optional<testsupport::PrivateVolume> volume =
        testsupport::PrivateVolume::make(app.picturesFolder() + QStringLiteral("/Card"), &why, 1300 << 10);
    if (!volume)
        GTEST_SKIP() << "no second volume: " << why.toStdString();
    app.useSampleLibrary(false);
    const QString from = app.sampleFolder(kSpringWalk);
    const QString to = volume->path();
    const QStringList photos = QDir(from).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(photos.size(), 4);
    QMap<QString, QByteArray> bytes;
    for (const QString& photo : photos)
        bytes.insert(photo, journey::contentsOf(from + QLatin1Char('/') + photo));

    app.openMainWindow({from});
    app.waitForItem(kGrid, photos.first(), isDrawn);
    app.clickItem(kGrid, photos.first());
    app.key(QStringLiteral("ctrl+a"));
    app.waitUntil(QStringLiteral("every photo is selected"), [&] {
        const QList<Item> items = app.items(kGrid);
        return items.size() == photos.size() && std::all_of(items.cbegin(), items.cend(), [](const Item& i) { return i.selected; });
    });
    const Item node = app.revealItem(kTree, QStringLiteral("Card"));
    const Item cell = app.revealItem(kGrid, photos.first());
    app.drag(cell.visibleHitRect.center(), node.visibleHitRect.center());
    const journey::Alert told = app.waitForAlert(QString());
    app.screenshot(QStringLiteral("told"));
    EXPECT_TRUE(told.text.contains(QStringLiteral("space"), Qt::CaseInsensitive) || told.text.contains(QStringLiteral("full"), Qt::CaseInsensitive))
        << "the alert does not say the volume is full: " << told.text.toStdString();
    app.answerAlert(QStringLiteral("OK"));

    // Each photo whole in one place; the volume holds the moved ones and nothing else.
    const QStringList moved = QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_FALSE(moved.isEmpty()) << "nothing was moved: the volume was full from the start";
    EXPECT_LT(moved.size(), photos.size()) << "the volume did not fill up";
    for (const QString& photo : photos) {
        SCOPED_TRACE(photo.toStdString());
        const bool there = moved.contains(photo);
        EXPECT_EQ(QFileInfo::exists(from + QLatin1Char('/') + photo), !there);
        EXPECT_EQ(journey::contentsOf((there ? to : from) + QLatin1Char('/') + photo), bytes.value(photo));
    }
    for (const QString& entry : moved)
        EXPECT_TRUE(photos.contains(entry)) << "the volume holds " << entry.toStdString();
    // The grid shows the photos that stayed.
    app.waitUntil(QStringLiteral("the grid shows the photos that stayed"), [&] {
        QStringList shown;
        for (const Item& item : app.items(kGrid))
            shown.append(item.name);
        shown.sort();
        return shown == QDir(from).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    });
    app.screenshot(QStringLiteral("after"));

    app.stop();
    for (const QString& photo : photos) {
        int status = -1;
        const QString path = (moved.contains(photo) ? to : from) + QLatin1Char('/') + photo;
        app.catalogctl({QStringLiteral("show"), path}, &status);
        EXPECT_EQ(status, 0) << "the catalog does not know " << path.toStdString();
    }
}

// A PDF that needs a password to be read, catalogued as such: shown in its folder as a locked
// page, after F5 too; opening it says why it does not open, and Return takes that away.
LUMENO_JOURNEY(folder, APdfLockedByAPasswordIsShownAndSaysWhyItDoesNotOpen)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleLibrary() + QStringLiteral("/Documents");
    const QString locked = folder + QStringLiteral("/Locked.pdf");
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("user-secret"), QStringLiteral("owner-secret"),
                                        QStringLiteral("256"), QStringLiteral("--"), folder + QStringLiteral("/Lumeno sample.pdf"), locked});
    if (!qpdf.waitForFinished(60000) || qpdf.exitStatus() != QProcess::NormalExit || qpdf.exitCode() != 0)
        GTEST_SKIP() << "qpdf cannot encrypt here";
    app.catalogctl({QStringLiteral("register"), QStringLiteral("--no-faces"), folder});
    EXPECT_TRUE(app.catalogctl({QStringLiteral("show"), locked}).contains(QStringLiteral("password protected: yes")));

    app.openMainWindow({folder});
    const auto drawn = [](const Item& i) { return isDrawn(i); };
    app.waitForItem(kGrid, QStringLiteral("Locked.pdf"), drawn, QStringLiteral("drawn"));
    app.waitForItem(kGrid, QStringLiteral("Lumeno sample.pdf"), drawn, QStringLiteral("drawn"));
    app.screenshot(QStringLiteral("shown-locked"));
    app.clickItem(kGrid, QStringLiteral("Locked.pdf"));
    app.key(QStringLiteral("F5"));
    app.waitForItem(kGrid, QStringLiteral("Locked.pdf"), drawn, QStringLiteral("drawn after F5"));

    app.doubleClickItem(kGrid, QStringLiteral("Locked.pdf"));
    const journey::Alert said = app.waitForAlert(QStringLiteral("protected by a password"));
    EXPECT_TRUE(said.text.contains(QStringLiteral("“Locked.pdf”"))) << said.text.toStdString();
    app.screenshot(QStringLiteral("says-why"));
    app.key(QStringLiteral("Return"));
    app.waitUntil(QStringLiteral("the message is gone"), [&] { return !app.alert(); });
    EXPECT_FALSE(app.widget(QStringLiteral("centeringView")).has_value()) << "the viewer opened a PDF it cannot read";
    app.waitForItem(kGrid, QStringLiteral("Locked.pdf"));
}

// A PDF cut short and one of 200,000 pages, which catalogctl names as kept unsupported: the
// grid shows both with the failure icon and their names, after F5 too, and with either chosen
// Make PDF is grey; Make PDF on a PDF locked by its password says that it is locked.
LUMENO_JOURNEY(folder, PdfsThatCannotBeReadAreShownAndNamedAndLeaveMakePdfGrey)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleLibrary() + QStringLiteral("/Documents");
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/Cut.pdf"), testsupport::cutPdf()));
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/Pages.pdf"), testsupport::manyPagePdf(200000)));
    const bool locked = testsupport::writeLockedPdf(folder + QStringLiteral("/Locked.pdf"));
    int status = -1;
    app.catalogctl({QStringLiteral("register"), QStringLiteral("--no-faces"), folder}, &status);
    EXPECT_EQ(status, 5) << "catalogctl does not name the PDFs it cannot read";

    app.openMainWindow({folder});
    const auto failed = [](const Item& i) { return i.ready && i.failed; };
    const auto drawn = [](const Item& i) { return isDrawn(i); };
    const auto grey = [](const journey::Widget& w) { return w.visible && !w.enabled; };
    const auto on = [](const journey::Widget& w) { return w.visible && w.enabled; };
    for (const bool refreshed : {false, true}) {
        for (const QString& name : {QStringLiteral("Cut.pdf"), QStringLiteral("Pages.pdf")})
            app.waitForItem(kGrid, name, failed, QStringLiteral("shown with the failure icon") + (refreshed ? QStringLiteral(" after F5") : QString()));
        app.waitForItem(kGrid, QStringLiteral("Lumeno sample.pdf"), drawn, QStringLiteral("drawn"));
        if (!refreshed) {
            app.screenshot(QStringLiteral("unreadable-pdfs"));
            app.clickItem(kGrid, QStringLiteral("Lumeno sample.pdf"));
            app.waitForWidget(QStringLiteral("Make PDF"), on, QStringLiteral("Make PDF is on for a PDF that reads"));
            app.key(QStringLiteral("F5"));
        }
    }
    // Each chosen in turn (never the same cell twice in a row: that is a double click).
    for (const QString& name : {QStringLiteral("Cut.pdf"), QStringLiteral("Pages.pdf")}) {
        app.clickItem(kGrid, name);
        app.waitForWidget(QStringLiteral("Make PDF"), grey, QStringLiteral("Make PDF is grey for ") + name);
    }
    app.screenshot(QStringLiteral("make-pdf-grey"));
    if (!locked)
        return;
    app.clickItem(kGrid, QStringLiteral("Locked.pdf"));
    app.waitForWidget(QStringLiteral("Make PDF"), on, QStringLiteral("Make PDF is on for the locked PDF"));
    app.clickWidget(QStringLiteral("Make PDF"));
    const journey::Alert said = app.waitForAlert(QStringLiteral("protected by a password"));
    EXPECT_TRUE(said.text.contains(QStringLiteral("“Locked.pdf”"))) << said.text.toStdString();
    app.screenshot(QStringLiteral("locked-named"));
    app.key(QStringLiteral("Return"));
    app.waitUntil(QStringLiteral("the message is gone"), [&] { return !app.alert(); });
}

// Photo › Rating › three stars on a photo: the catalog has the rating, and the thumbnail shows
// three stars at once.
LUMENO_JOURNEY(folder, ARatingFromThePhotoMenuShowsOnTheThumbnail)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kSpringWalk);
    app.openMainWindow({folder});
    const auto drawn = [](const Item& i) { return isDrawn(i); };
    const Item photo = app.waitForItem(kGrid, QStringLiteral("IMG_0002.jpg"), drawn, QStringLiteral("drawn"));
    // The stars' gold in the photo's lower part.
    const auto gold = [&] {
        const QImage screen = app.grabScreen();
        const Item now = app.waitForItem(kGrid, QStringLiteral("IMG_0002.jpg"));
        int n = 0;
        for (int y = now.hitRect.center().y(); y <= now.hitRect.bottom(); ++y) {
            for (int x = now.hitRect.left(); x <= now.hitRect.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                n += c.red() > 200 && c.green() > 150 && c.blue() < 120 ? 1 : 0;
            }
        }
        return n;
    };
    const int before = gold();
    app.clickItem(kGrid, photo.name);
    app.chooseMainMenu({QStringLiteral("Photo"), QStringLiteral("Rating"), QString(3, QChar(0x2605))});
    app.waitUntil(QStringLiteral("the thumbnail shows its stars"), [&] { return gold() > before + 30; });
    app.screenshot(QStringLiteral("rated"));
    app.stop();
    EXPECT_TRUE(app.catalogctl({QStringLiteral("show"), folder + QStringLiteral("/IMG_0002.jpg")}).contains(QStringLiteral("rating: 3")));
}

// A folder on a mount whose reads never return (a network share that went away): its cells
// wait, but the folder clicked next is shown at once, the reads that come back late change
// nothing there, and SIGTERM, with reads still waiting, ends the program as a quit does, its
// settings saved.
LUMENO_JOURNEY(folder, AMountWhoseReadsNeverReturnHoldsNothingUpAndSigtermEndsTheProgram)
{
    app.useSampleLibrary(false);
    const QString spring = app.sampleFolder(kSpringWalk);
    // Two shares: the reads of the first are let go while the program runs, those of the
    // second still wait at the end.
    std::vector<std::unique_ptr<journey::HungMount>> shares;
    for (const QString& name : {QStringLiteral("Share"), QStringLiteral("Second share")}) {
        QString why;
        shares.push_back(journey::HungMount::make(app.picturesFolder() + QLatin1Char('/') + name,
                                                  app.sampleFolder(QStringLiteral("2024-12 Winter evening")),
                                                  app.folder() + QStringLiteral("/%1-reads.log").arg(shares.size()), &why));
        if (!shares.back())
            GTEST_SKIP() << why.toStdString();
    }
    app.openMainWindow({spring});
    expectThumbnailsShown(app, spring, QStringLiteral("first-folder"));

    for (const auto& share : shares) {
        const bool lateReadsReturn = share == shares.front();
        SCOPED_TRACE(lateReadsReturn ? "the late reads return" : "the reads still wait");
        const QStringList shared = share->names();
        ASSERT_FALSE(shared.isEmpty());
        app.clickItem(kTree, QFileInfo(share->path()).fileName());
        app.waitUntil(QStringLiteral("the share's photos are listed and their reads wait"), [&] {
            QStringList names;
            for (const Item& item : app.items(kGrid))
                names.append(item.name);
            return names == shared && share->waitingReads() > 0;
        });
        app.screenshot(QStringLiteral("share-waiting"));
        app.clickItem(kTree, kSpringWalk);
        expectThumbnailsShown(app, spring, QStringLiteral("next-folder"));
        EXPECT_GT(share->waitingReads(), 0) << "the window answered only after the reads returned";
        if (!lateReadsReturn)
            break;
        const int answered = share->answeredReads();
        share->release();
        app.waitUntil(QStringLiteral("the waiting reads return"),
                      [&] { return share->waitingReads() == 0 && share->answeredReads() > answered; });
        // What they brought lands in no folder's grid: the one shown keeps its own photos.
        expectThumbnailsShown(app, spring, QStringLiteral("after-late-reads"));
    }

    // Asked to end with reads still waiting: it ends in order, and saves what a quit saves.
    const QString settings = app.home() + QStringLiteral("/.config/Lumeno/org.lumeno.Lumeno.plist");
    QFile::remove(settings);
    const qint64 pid = app.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    app.waitForExit(journey::Session::scaled(30000));
    EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
    EXPECT_TRUE(app.programOutput().contains("asked to end by SIGTERM; quitting"));
    // The folder shown last is the selected node the next start shows (kept as a property
    // list of its own, in base64).
    const QByteArray saved = journey::contentsOf(settings);
    const QRegularExpressionMatch selection =
        QRegularExpression(QStringLiteral("<key>selectionNode</key>\\s*<data>([^<]*)</data>")).match(QString::fromUtf8(saved));
    ASSERT_TRUE(selection.hasMatch()) << "the quit saved no settings:\n" << saved.toStdString();
    const QByteArray node = QByteArray::fromBase64(selection.captured(1).toLatin1());
    EXPECT_TRUE(node.contains(spring.toUtf8())) << "the settings do not hold the folder shown last:\n" << node.toStdString();
}

// A photo on a mount whose reads never return, opened in the viewer: the viewer comes up
// without a picture within seconds, as for a file that cannot be read, steps to the next photo
// and back to the grid, and the program then quits at once.
LUMENO_JOURNEY(folder, APhotoOfAMountWhoseReadsNeverReturnOpensInTheViewerWithoutAPicture)
{
    app.useSampleLibrary(false);
    QString why;
    const std::unique_ptr<journey::HungMount> share = journey::HungMount::make(
        app.picturesFolder() + QStringLiteral("/Share"), app.sampleFolder(QStringLiteral("2024-12 Winter evening")),
        app.folder() + QStringLiteral("/share-reads.log"), &why);
    if (!share)
        GTEST_SKIP() << why.toStdString();
    const QStringList shared = share->names();
    ASSERT_GE(shared.size(), 2);
    app.openMainWindow({share->path()});
    app.waitUntil(QStringLiteral("the share's photos are listed and their reads wait"), [&] {
        return app.items(kGrid).size() == shared.size() && share->waitingReads() > 0;
    });
    app.doubleClickItem(kGrid, shared.first());
    const journey::Widget picture = app.waitForWidget(QStringLiteral("oPlaceViewerView"));
    app.waitForWidget(QStringLiteral("nextButton"), [](const journey::Widget& w) { return w.enabled; },
                      QStringLiteral("the viewer is up on the photo whose read waits"));
    EXPECT_LT(coveredPart(app.screenshot(QStringLiteral("viewer")), picture.visibleRect), 0.25) << "the viewer shows a photo";
    app.clickWidget(QStringLiteral("nextButton"));
    app.clickWidget(QStringLiteral("thumbnailButton"));
    app.waitUntil(QStringLiteral("the grid is back"), [&] { return app.widget(kGrid).has_value(); });
    EXPECT_GT(share->waitingReads(), 0);
    app.stop(journey::Session::scaled(30000));
    EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
}
