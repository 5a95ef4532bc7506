// Journeys of what people do most days in the main window: sorting the grid, picking photos
// with Shift- and Ctrl-clicks and acting on just those, putting a photo back from the Trash,
// copying onto another volume, adding a
// folder to the library after the first start, and reading a PDF and turning a page of it.
#include "app/tests/journey/Journey.h"

#include "platform/testsupport/PrivateVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

using journey::Item;
using journey::isDrawn;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");
const QString kTree = QStringLiteral("Navigation");
const QString kSpringWalk = QStringLiteral("2023-03 Spring walk");

// The grid's cells in the order shown.
QStringList shownOrder(journey::Session& app)
{
    QStringList names;
    for (const Item& item : app.items(kGrid))
        names.append(item.name);
    return names;
}

QStringList selectedNames(journey::Session& app)
{
    QStringList names;
    for (const Item& item : app.items(kGrid)) {
        if (item.selected)
            names.append(item.name);
    }
    return names;
}

// The grid shows these cells in this order, each with its picture drawn.
void waitForCellsDrawn(journey::Session& app, const QStringList& names, const QString& what)
{
    app.waitUntil(what, [&] {
        const QList<Item> items = app.items(kGrid);
        return shownOrder(app) == names && std::all_of(items.cbegin(), items.cend(), isDrawn);
    });
}

// The program quit and started again on the folder, past the navigation window.
void startAgain(journey::Session& app, const QString& folder)
{
    app.stop();
    app.openMainWindowAgain({folder});
}

// The start-up scan registers what changed while the program was away; a stop before it ends
// leaves those files out of the catalog. The log, kept across starts, holds one line per scan
// once the start-up's information lines are let through (logStartUp).
void logStartUp(journey::Session& app)
{
    app.setProgramEnvironment(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumeno.launch.info=true"));
}

qsizetype scansLogged(const journey::Session& app)
{
    return app.programOutput().count("library scanned");
}

void waitForTheStartUpScan(journey::Session& app, qsizetype scansBefore)
{
    app.waitUntil(QStringLiteral("the start-up scan is over"), [&] { return scansLogged(app) > scansBefore; });
}

// View › Sort By › `choice`, then the cells stand in `expected` order on screen.
void sortBy(journey::Session& app, const QString& choice, const QStringList& expected)
{
    app.chooseMainMenu({QStringLiteral("View"), QStringLiteral("Sort By"), choice});
    app.waitUntil(QStringLiteral("the cells stand in the order of %1: %2").arg(choice, expected.join(QLatin1String(", "))),
                  [&] { return shownOrder(app) == expected; });
    // The order is the one drawn: each cell stands left of or below the one before.
    const QList<Item> cells = app.items(kGrid);
    for (qsizetype i = 1; i < cells.size(); ++i) {
        const QRect& a = cells[i - 1].rect;
        const QRect& b = cells[i].rect;
        EXPECT_TRUE(b.top() > a.top() || (b.top() == a.top() && b.left() > a.left()))
            << cells[i].name.toStdString() << " is not drawn after " << cells[i - 1].name.toStdString();
    }
}

} // namespace

// View › Sort By: Name, Kind and Date, each ascending and descending, put the cells in that
// order on screen; the order chosen last is the one the next start shows.
LUMENO_JOURNEY(folder, SortByNameKindAndDateOrdersTheCellsAndIsKept)
{
    app.useSampleLibrary(false);
    // Outside the library: the grid sorts by the files' own dates. Name, kind and date orders
    // all differ.
    const QString folder = app.home() + QStringLiteral("/Sorting");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = app.sampleFolder(kSpringWalk) + QStringLiteral("/IMG_0001.jpg");
    const QImage picture(source);
    ASSERT_FALSE(picture.isNull());
    const struct {
        QString name;
        int year;
    } files[] = {
        {QStringLiteral("c.jpg"), 2020}, {QStringLiteral("a.png"), 2021}, {QStringLiteral("b.jpg"), 2022}, {QStringLiteral("d.png"), 2019}};
    for (const auto& file : files) {
        const QString path = folder + QLatin1Char('/') + file.name;
        ASSERT_TRUE(file.name.endsWith(QLatin1String(".png")) ? picture.scaled(400, 300).save(path) : QFile::copy(source, path));
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::ReadWrite));
        ASSERT_TRUE(made.setFileTime(QDateTime(QDate(file.year, 6, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    const QStringList byName {QStringLiteral("a.png"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.png")};
    // Kind: the extension, then the date.
    const QStringList byKind {QStringLiteral("c.jpg"), QStringLiteral("b.jpg"), QStringLiteral("d.png"), QStringLiteral("a.png")};
    const QStringList byDate {QStringLiteral("d.png"), QStringLiteral("c.jpg"), QStringLiteral("a.png"), QStringLiteral("b.jpg")};
    const auto reversed = [](QStringList names) {
        std::reverse(names.begin(), names.end());
        return names;
    };

    app.openMainWindow({folder});
    // A new user's grid is in date order, oldest first.
    app.waitUntil(QStringLiteral("the grid shows the folder by date"), [&] { return shownOrder(app) == byDate; });
    sortBy(app, QStringLiteral("Name"), byName);
    sortBy(app, QStringLiteral("Descending"), reversed(byName));
    sortBy(app, QStringLiteral("Kind"), reversed(byKind));
    sortBy(app, QStringLiteral("Ascending"), byKind);
    sortBy(app, QStringLiteral("Date"), byDate);
    sortBy(app, QStringLiteral("Descending"), reversed(byDate));
    app.screenshot(QStringLiteral("newest-first"));

    // Kept: the next start shows the newest first.
    startAgain(app, folder);
    app.waitUntil(QStringLiteral("the next start keeps the order"), [&] { return shownOrder(app) == reversed(byDate); });
}

// A click, a Shift-click and Ctrl-clicks: the selection is exactly the range less the one
// Ctrl-clicked off plus the one Ctrl-clicked on; Delete asks about that many and moves exactly
// those to the Trash, the others stay on disk, in the grid and in the catalog.
LUMENO_JOURNEY(folder, ShiftAndCtrlClicksSelectExactlyThoseAndTheTrashTakesOnlyThem)
{
    app.useSampleLibrary(false);
    const QString folder = app.picturesFolder() + QStringLiteral("/Picks");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = app.sampleFolder(kSpringWalk) + QStringLiteral("/IMG_0001.jpg");
    QStringList names;
    for (int i = 1; i <= 7; ++i) {
        names.append(QStringLiteral("pick%1.jpg").arg(i));
        ASSERT_TRUE(QFile::copy(source, folder + QLatin1Char('/') + names.last()));
    }
    app.catalogctl({QStringLiteral("register"), QStringLiteral("--no-faces"), folder});
    app.openMainWindow({folder});
    app.waitUntil(QStringLiteral("every photo is in the grid"), [&] { return app.items(kGrid).size() == names.size(); });
    ASSERT_EQ(shownOrder(app), names);

    app.clickItem(kGrid, names[1]);
    // The Shift-click ranges from the photo clicked before it: that click must have landed.
    app.waitUntil(QStringLiteral("the click selects the photo alone"), [&] { return selectedNames(app) == QStringList {names[1]}; });
    app.clickWith(QStringLiteral("shift"), app.revealItem(kGrid, names[4]).visibleHitRect.center());
    app.waitUntil(QStringLiteral("the Shift-click selects the range"), [&] { return selectedNames(app) == names.mid(1, 4); });
    app.clickWith(QStringLiteral("ctrl"), app.revealItem(kGrid, names[2]).visibleHitRect.center());
    app.waitUntil(QStringLiteral("a Ctrl-click takes one out"),
                  [&] { return selectedNames(app) == QStringList {names[1], names[3], names[4]}; });
    app.clickWith(QStringLiteral("ctrl"), app.revealItem(kGrid, names[6]).visibleHitRect.center());
    const QStringList picked {names[1], names[3], names[4], names[6]};
    app.waitUntil(QStringLiteral("a Ctrl-click adds one"), [&] { return selectedNames(app) == picked; });
    app.screenshot(QStringLiteral("picked"));

    app.key(QStringLiteral("Delete"));
    app.waitForAlert(QStringLiteral("move the 4 selected items to the Trash"));
    app.answerAlert(QStringLiteral("Yes"));
    const QStringList kept {names[0], names[2], names[5]};
    app.waitUntil(QStringLiteral("the grid keeps the others"), [&] { return shownOrder(app) == kept; });
    app.screenshot(QStringLiteral("trashed"));
    const QByteArray bytes = journey::contentsOf(source);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_EQ(QFileInfo::exists(path), kept.contains(name));
        if (picked.contains(name)) {
            EXPECT_EQ(journey::contentsOf(app.trashed(path).file), bytes);
        }
    }
    EXPECT_EQ(journey::trashEntries(app.homeTrash()).size(), picked.size()) << "the Trash holds more than the picked photos";
    app.stop();
    for (const QString& name : names) {
        int status = -1;
        app.catalogctl({QStringLiteral("show"), folder + QLatin1Char('/') + name}, &status);
        EXPECT_EQ(status, kept.contains(name) ? 0 : 3) << name.toStdString();
    }
}

// A photo moved to the Trash in the grid and put back by the desktop (its item moved back to
// the path its information file names, the information file gone): the folder, chosen again
// in the tree, shows it drawn in its place, and the next start takes it into the catalog again.
LUMENO_JOURNEY(trash, APhotoPutBackByTheDesktopIsShownAgainAndTheNextStartRegistersIt)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kSpringWalk);
    const QString other = QStringLiteral("2023-07 Summer holiday");
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 3);
    const QString name = names[1];
    const QString path = folder + QLatin1Char('/') + name;
    const QByteArray bytes = journey::contentsOf(path);
    app.openMainWindow({folder});
    waitForCellsDrawn(app, names, QStringLiteral("the folder's photos are drawn"));

    app.clickItem(kGrid, name);
    app.waitUntil(QStringLiteral("the photo is selected"), [&] { return selectedNames(app) == QStringList {name}; });
    app.key(QStringLiteral("Delete"));
    app.waitForAlert(QStringLiteral("move “%1” to the Trash").arg(name));
    app.answerAlert(QStringLiteral("Yes"));
    app.waitForItemGone(kGrid, name);
    ASSERT_FALSE(QFileInfo::exists(path));

    // Put back as a file manager does it.
    const journey::TrashEntry entry = app.trashed(path);
    ASSERT_EQ(entry.path, path) << "the information file names where the photo was";
    ASSERT_TRUE(QFile::rename(entry.file, entry.path));
    ASSERT_TRUE(QFile::remove(entry.infoFile));

    app.clickItem(kTree, other);
    app.waitUntil(QStringLiteral("the other folder is shown"), [&] { return !app.items(kGrid).isEmpty() && !shownOrder(app).contains(name); });
    app.clickItem(kTree, kSpringWalk);
    waitForCellsDrawn(app, names, QStringLiteral("the photo put back is drawn in its place"));
    app.screenshot(QStringLiteral("put-back"));
    EXPECT_EQ(journey::contentsOf(path), bytes);

    logStartUp(app);
    const qsizetype scans = scansLogged(app);
    startAgain(app, folder);
    waitForCellsDrawn(app, names, QStringLiteral("the next start shows the photo put back"));
    waitForTheStartUpScan(app, scans);
    app.stop();
    int status = -1;
    app.catalogctl({QStringLiteral("show"), path}, &status);
    EXPECT_EQ(status, 0) << "the photo put back is not in the catalog again";
}

// Two photos copied and pasted onto another volume: each copy holds the same bytes
// as its photo, the photos stay, the volume's grid shows the copies, and the
// catalog knows the photos and the copies each where they are.
LUMENO_JOURNEY(folder, CopyToAnotherVolumeKeepsTheSourceAndTheCatalogKnowsBoth)
{
    QString why;
    std::optional<testsupport::PrivateVolume> volume =
        testsupport::PrivateVolume::make(app.picturesFolder() + QStringLiteral("/Card"), &why);
    if (!volume)
        GTEST_SKIP() << "no second volume: " << why.toStdString();
    app.useSampleLibrary(false);
    const QString from = app.sampleFolder(kSpringWalk);
    const QString to = volume->path();
    const QStringList photos {QStringLiteral("IMG_0002.jpg"), QStringLiteral("IMG_0004.jpg")};
    app.openMainWindow({from});
    app.waitForItem(kGrid, photos[0], isDrawn);
    app.clickItem(kGrid, photos[0]);
    app.clickWith(QStringLiteral("ctrl"), app.revealItem(kGrid, photos[1]).visibleHitRect.center());
    app.waitUntil(QStringLiteral("both photos are selected"), [&] { return selectedNames(app) == photos; });
    app.key(QStringLiteral("ctrl+c"));
    app.clickItem(kTree, QStringLiteral("Card"));
    app.waitUntil(QStringLiteral("the empty volume is shown"), [&] { return app.items(kGrid).isEmpty(); });
    app.chooseMainMenu({QStringLiteral("Edit"), QStringLiteral("Paste")});
    waitForCellsDrawn(app, photos, QStringLiteral("the grid shows the copies drawn"));
    const QImage screen = app.screenshot(QStringLiteral("copied"));
    for (const Item& item : app.items(kGrid)) {
        EXPECT_TRUE(journey::Session::holdsPicture(screen, item.hitRect)) << item.name.toStdString() << " shows no picture";
    }
    for (const QString& photo : photos) {
        SCOPED_TRACE(photo.toStdString());
        const QByteArray original = journey::contentsOf(from + QLatin1Char('/') + photo);
        ASSERT_FALSE(original.isEmpty()) << "the source went";
        EXPECT_EQ(journey::contentsOf(to + QLatin1Char('/') + photo), original);
    }
    EXPECT_EQ(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), photos)
        << "the volume holds something besides the copies";
    app.stop();
    for (const QString& folder : {from, to}) {
        for (const QString& photo : photos) {
            int status = -1;
            app.catalogctl({QStringLiteral("show"), folder + QLatin1Char('/') + photo}, &status);
            EXPECT_EQ(status, 0) << "the catalog does not know " << (folder + QLatin1Char('/') + photo).toStdString();
        }
    }
}

// A folder outside the library added in Preferences after the first start (Add, the folder
// typed into the chooser, OK): Preferences lists it, the tree shows it with its photos drawn,
// and from the next start on its photos are in the catalog.
LUMENO_JOURNEY(preferences, AFolderAddedAfterTheFirstStartIsShownAndRegistered)
{
    app.useSampleLibrary(false);
    const QString added = app.home() + QStringLiteral("/Trips");
    ASSERT_TRUE(QDir().mkpath(added));
    const QStringList photos {QStringLiteral("harbour.jpg"), QStringLiteral("lighthouse.jpg")};
    for (const QString& photo : photos)
        ASSERT_TRUE(QFile::copy(app.sampleFolder(kSpringWalk) + QStringLiteral("/IMG_0003.jpg"), added + QLatin1Char('/') + photo));
    int status = -1;
    app.catalogctl({QStringLiteral("show"), added + QLatin1Char('/') + photos[0]}, &status);
    ASSERT_EQ(status, 3) << "the folder is in the catalog before it was added";
    app.openMainWindow({app.sampleFolder(kSpringWalk)});

    app.key(QStringLiteral("ctrl+comma"));
    app.waitForActiveWindow(QStringLiteral("Preferences"));
    app.clickItem(QStringLiteral("Preference Panes"), QStringLiteral("View"));
    app.clickWidget(QStringLiteral("addButton"));
    app.waitUntil(QStringLiteral("the folder chooser is open"), [&] {
        const QList<journey::Window> windows = app.windows();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [](const journey::Window& w) { return w.active && w.objectName == QLatin1String("browseFolderPanel"); });
    });
    app.type(added);
    app.key(QStringLiteral("Return"));
    app.waitForAlert(QStringLiteral("takes effect the next time Lumeno starts"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForItem(QStringLiteral("oFolderListTableView"), added);
    app.screenshot(QStringLiteral("preferences"));
    app.clickWidget(QStringLiteral("okButton"));
    app.waitForWindowGone(QStringLiteral("Preferences"));

    app.clickItem(kTree, QStringLiteral("Trips"));
    waitForCellsDrawn(app, photos, QStringLiteral("the added folder's photos are drawn"));
    app.screenshot(QStringLiteral("added-folder"));
    // The library's folders are gone through as the program starts: the next start takes the
    // added folder's photos in.
    logStartUp(app);
    const qsizetype scans = scansLogged(app);
    startAgain(app, added);
    app.waitForItem(kGrid, photos[0], isDrawn);
    waitForTheStartUpScan(app, scans);
    app.stop();
    for (const QString& photo : photos) {
        app.catalogctl({QStringLiteral("show"), added + QLatin1Char('/') + photo}, &status);
        EXPECT_EQ(status, 0) << photo.toStdString() << " is not in the catalog";
    }
}

namespace {

// What pdfinfo says of each page's turn ("rot: 90"), page by page.
QList<int> pageTurns(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), pdf});
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        throw journey::JourneyError(QStringLiteral("pdfinfo cannot read %1: %2").arg(pdf, QString::fromLocal8Bit(info.readAllStandardError())));
    QList<int> turns;
    const QRegularExpression rot(QStringLiteral("^Page +\\d+ rot: +(\\d+)"), QRegularExpression::MultilineOption);
    for (auto match = rot.globalMatch(QString::fromUtf8(info.readAllStandardOutput())); match.hasNext();)
        turns.append(match.next().captured(1).toInt());
    return turns;
}

} // namespace

// A PDF of the library read in the viewer: Next page shows its second page; then in PDF Edit
// (Make PDF) its second page turned right and the whole saved under a new name: the saved file
// holds both pages, the second turned a quarter, and the PDF read stays as it was.
LUMENO_JOURNEY(detail, APdfReadToItsSecondPageThenTurnedInPdfEditAndSaved)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleLibrary() + QStringLiteral("/Documents");
    const QString name = QStringLiteral("Lumeno sample.pdf");
    const QString pdf = folder + QLatin1Char('/') + name;
    const QByteArray before = journey::contentsOf(pdf);
    ASSERT_EQ(pageTurns(pdf), (QList<int> {0, 0}));
    app.openMainWindow({folder});
    app.doubleClickItem(kGrid, name);
    const journey::Widget page = app.waitForWidget(QStringLiteral("centeringView"));
    // The page bar: the page shown, of two.
    const auto pageShown = [&] {
        for (const journey::Widget& w : app.widgets(QStringLiteral("numField"))) {
            if (w.visible && w.window == QLatin1String("Lumeno"))
                return w.text;
        }
        return QString();
    };
    app.waitUntil(QStringLiteral("the viewer is on the first page"), [&] { return pageShown() == QLatin1String("1"); });
    EXPECT_EQ(app.waitForWidget(QStringLiteral("oTotalPageText")).text, QStringLiteral("/ 2"));
    app.waitUntil(QStringLiteral("the first page is drawn"),
                  [&] { return journey::Session::holdsPicture(app.grabScreen(), page.visibleRect); });
    const QImage first = app.screenshot(QStringLiteral("first-page")).copy(page.visibleRect);
    app.clickWidget(QStringLiteral("moveNextButton"));
    app.waitUntil(QStringLiteral("the page bar says the second page"), [&] { return pageShown() == QLatin1String("2"); });
    app.waitUntil(QStringLiteral("the viewer draws the second page"), [&] {
        const QImage now = app.grabScreen().copy(page.visibleRect);
        return now != first && journey::Session::holdsPicture(now, now.rect());
    });
    app.screenshot(QStringLiteral("second-page"));

    app.clickWidget(QStringLiteral("thumbnailButton"));
    app.waitUntil(QStringLiteral("the grid is back"), [&] { return app.widget(kGrid).has_value(); });
    app.clickItem(kGrid, name);
    app.clickWidget(QStringLiteral("Make PDF"));
    app.waitForWidget(QStringLiteral("rotateRightButton"), [](const journey::Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("PDF Edit is up"));
    app.waitUntil(QStringLiteral("PDF Edit holds the two pages"), [&] { return app.items(QStringLiteral("collectionView")).size() == 2; });
    // The second page chosen (the pages are named by their file) and turned right.
    const Item second = app.items(QStringLiteral("collectionView")).value(1);
    app.click(second.visibleHitRect.center());
    app.waitUntil(QStringLiteral("the second page alone is chosen"), [&] {
        const QList<Item> pages = app.items(QStringLiteral("collectionView"));
        return pages.size() == 2 && !pages[0].selected && pages[1].selected;
    });
    app.clickWidget(QStringLiteral("rotateRightButton"));
    app.waitForWidget(QStringLiteral("undoButton"), [](const journey::Widget& w) { return w.enabled; },
                      QStringLiteral("the page is turned"));
    app.screenshot(QStringLiteral("turned"));

    // Save All…: the dialog offers the PDF's folder; the name typed over the offered one.
    app.clickWidget(QStringLiteral("saveAllPagesButton"));
    app.waitForActiveWindow(QStringLiteral("Save"));
    app.waitForWidget(QStringLiteral("fileName"), [](const journey::Widget& w) { return w.focus; },
                      QStringLiteral("the name field has the keyboard"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Turned"));
    app.screenshot(QStringLiteral("save"));
    app.key(QStringLiteral("Return"));
    app.waitForWindowGone(QStringLiteral("Save"));
    const QString saved = folder + QStringLiteral("/Turned.pdf");
    app.waitUntil(QStringLiteral("the PDF is saved"), [&] { return QFileInfo(saved).size() > 0; });
    app.stop();
    EXPECT_EQ(pageTurns(saved), (QList<int> {0, 90})) << "the saved PDF does not have its second page turned";
    EXPECT_EQ(journey::contentsOf(pdf), before) << "the PDF read was changed";
}
