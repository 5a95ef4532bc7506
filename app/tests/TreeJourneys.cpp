// Journeys through the navigation tree: every node's screen in turn.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using journey::Item;
using journey::isDrawn;

namespace {

const QString kTree = QStringLiteral("Navigation");
const QString kGrid = QStringLiteral("Thumbnails");

// The notices a first visit may bring, by a part of their text: the screens that greet a
// first visit, and those that tell that an online service cannot be reached. Any other alert
// (an error) fails the journey.
const QStringList kFirstVisitNotices {
    // Design Material and Downloaded Material: the terms of the material, and the site.
    QStringLiteral("The design material on the following pages is for use with this application only."),
    QStringLiteral("The design material site cannot be shown."),
    QStringLiteral("Downloaded design material is for use with this application only."),
};

// A notice is answered as a person would, by its default answer. True when there was one.
bool answerNotice(journey::Session& app)
{
    if (const std::optional<journey::Alert> notice = app.alert()) {
        const bool known = std::any_of(kFirstVisitNotices.begin(), kFirstVisitNotices.end(),
                                       [&](const QString& text) { return notice->text.contains(text); });
        if (!known)
            throw journey::JourneyError(QStringLiteral("an alert that is no first visit's notice: ") + notice->text);
        for (const QString& answer : {QStringLiteral("OK"), QStringLiteral("Agree"), QStringLiteral("Yes")}) {
            for (const journey::Widget& button : notice->buttons) {
                if (QString(button.text).remove(QLatin1Char('&')) == answer) {
                    app.answerAlert(answer);
                    return true;
                }
            }
        }
        throw journey::JourneyError(QStringLiteral("a notice without a default answer: ") + notice->text);
    }
    return false;
}

// A click on a node of the tree. A notice of the last screen may come late (a site that
// cannot be reached): it holds the tree until it is answered, as it would hold a person's click.
void clickNode(journey::Session& app, const QString& node)
{
    for (int attempt = 0;; ++attempt) {
        answerNotice(app);
        try {
            app.clickItem(kTree, node);
            return;
        } catch (const journey::JourneyError&) {
            if (attempt == 2 || !app.alert())
                throw;
        }
    }
}

// How many colours a part of the screen shows, on a grid of every third pixel: a screen that
// drew nothing shows one or two.
int coloursIn(const QImage& screen, const QRect& rect)
{
    QSet<QRgb> colours;
    const QRect area = rect.intersected(screen.rect());
    for (int y = area.top(); y <= area.bottom(); y += 3) {
        for (int x = area.left(); x <= area.right(); x += 3)
            colours.insert(screen.pixel(x, y));
    }
    return int(colours.size());
}

} // namespace

LUMENO_JOURNEY(tree, EveryNodeAndBackToALoadingFolder)
{
    app.useSampleLibrary();
    // A folder big enough that its thumbnails are still loading when the user moves on.
    const QString many = app.picturesFolder() + QStringLiteral("/Many");
    ASSERT_TRUE(QDir().mkpath(many));
    const QStringList sources = QDir(app.sampleFolder(QStringLiteral("2024-12 Winter evening"))).entryList({QStringLiteral("*.jpg")});
    ASSERT_FALSE(sources.isEmpty());
    for (int i = 0; i < 80; ++i) {
        const QString from = app.sampleFolder(QStringLiteral("2024-12 Winter evening")) + QLatin1Char('/') + sources[i % sources.size()];
        ASSERT_TRUE(QFile::copy(from, QStringLiteral("%1/photo%2.jpg").arg(many).arg(i, 2, 10, QLatin1Char('0'))));
    }
    app.openMainWindow({many});
    app.waitForItem(kGrid, QStringLiteral("photo00.jpg"));

    // Every top node but the computer, one after the other, as soon as the folder is shown.
    QStringList nodes;
    for (const Item& item : app.items(kTree)) {
        if (item.depth == 0 && !nodes.isEmpty())
            nodes.append(item.name);
        else if (item.depth == 0)
            nodes.append(QString());
    }
    nodes.removeAll(QString());
    ASSERT_GE(nodes.size(), 8) << nodes.join(QStringLiteral(", ")).toStdString();
    // Some screens greet a first visit with a notice.
    const journey::AlertsAnswered notices(app);
    for (const QString& node : nodes) {
        clickNode(app, node);
        // Its screen comes up and draws something, or, after a notice, the screen may refuse
        // and the tree go back.
        bool noticed = false;
        app.waitUntil(QStringLiteral("\"%1\" is selected and its screen drawn").arg(node), [&] {
            noticed = answerNotice(app) || noticed;
            bool selected = false;
            for (const Item& item : app.items(kTree)) {
                if (item.selected && (item.name == node || noticed))
                    selected = true;
            }
            const std::optional<journey::Widget> pane = app.widget(QStringLiteral("oRightPlaceView"));
            return selected && pane && coloursIn(app.grabScreen(), pane->visibleRect) >= 12;
        });
        app.screenshot(node);
    }

    // Back to the folder: its thumbnails load and are drawn.
    app.clickItem(kTree, QStringLiteral("Many"));
    app.waitUntil(QStringLiteral("the thumbnails on screen are drawn"), [&] {
        const QList<Item> items = app.items(kGrid);
        if (items.size() != 80)
            return false;
        return std::all_of(items.begin(), items.end(), [](const Item& i) { return !i.onScreen || isDrawn(i); });
    }, 120000);
    const QImage screen = app.screenshot(QStringLiteral("back"));
    for (const Item& item : app.items(kGrid)) {
        if (item.visibleHitRect == item.hitRect && !item.hitRect.isEmpty()) {
            EXPECT_TRUE(journey::Session::holdsPicture(screen, item.hitRect)) << item.name.toStdString();
        }
    }
}

// Saved Works without works has nothing to open; Events left open comes back open after a
// restart, its event in sight.
LUMENO_JOURNEY(tree, OpenNodesComeBackAndAnEmptySavedWorksHasNoTriangle)
{
    app.useSampleLibrary(false);
    const QString party = app.sampleFolder(QStringLiteral("2024-06 Garden party"));
    app.catalogctl({QStringLiteral("add-event"), QStringLiteral("Garden party"), QStringLiteral("2024-06-15"),
                    QStringLiteral("2024-06-15"), party + QStringLiteral("/IMG_0018.jpg")});
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.waitUntil(QStringLiteral("Saved Works shows no triangle"), [&] {
        const std::optional<Item> works = app.item(kTree, QStringLiteral("Saved Works"));
        return works && !works->hasChildren;
    });
    const Item events = app.waitForItem(kTree, QStringLiteral("Events"));
    EXPECT_TRUE(events.hasChildren);
    EXPECT_FALSE(events.expanded);
    app.clickItem(kTree, QStringLiteral("Events"));
    app.key(QStringLiteral("Right"));
    app.waitForItem(kTree, QStringLiteral("Garden party"));
    app.screenshot(QStringLiteral("events-open"));

    app.stop();
    app.openMainWindowAgain({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.waitUntil(QStringLiteral("Events comes back open"), [&] {
        const std::optional<Item> again = app.item(kTree, QStringLiteral("Events"));
        return again && again->expanded && app.item(kTree, QStringLiteral("Garden party")).has_value();
    });
    app.screenshot(QStringLiteral("after-restart"));
}

// The web screen of Design Material, then a quit: the web page goes before the web engine's
// profile does, and the program ends cleanly.
LUMENO_JOURNEY(tree, QuitAfterTheDesignMaterialWebScreen)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    // Its first visit greets with notices; the site cannot be reached from here.
    const journey::AlertsAnswered notices(app);
    // The web screen, the host's folder, and the web screen again: the view is taken out and
    // put back.
    for (const QString& node : {QStringLiteral("Design Material"), QStringLiteral("2023-03 Spring walk"),
                                QStringLiteral("Design Material")}) {
        clickNode(app, node);
        app.waitUntil(QStringLiteral("\"%1\" is selected").arg(node), [&] {
            answerNotice(app);
            const std::optional<Item> item = app.item(kTree, node);
            return item && item->selected && !app.alert();
        });
    }
    EXPECT_TRUE(app.widget(QStringLiteral("materialWebView")).has_value());
    app.screenshot(QStringLiteral("web-screen"));
    app.stop();
    EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
    const QByteArray output = app.programOutput();
    EXPECT_FALSE(output.contains("WebEnginePage still not deleted")) << output.toStdString();
}

// New Folder in a folder's menu, twice: the first takes the name typed into its field (Return),
// the second keeps the name it was offered (Return at once); both are on disk and in the tree
// under the folder, and the first shows an empty grid.
LUMENO_JOURNEY(tree, NewFolderTakesTheTypedNameOrTheOfferedOne)
{
    app.useSampleLibrary(false);
    const QString walk = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    const QString photos = QFileInfo(walk).path();
    const QString parent = QFileInfo(photos).fileName();
    const auto subfolders = [&] { return QDir(photos).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name); };
    const QStringList before = subfolders();
    app.openMainWindow({walk});
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"));

    const auto newFolder = [&] {
        app.rightClickItem(kTree, parent);
        app.chooseMenuItem(QStringLiteral("New Folder"));
        app.waitUntil(QStringLiteral("the new folder's name field has the keyboard and offers \"untitled folder\""), [&] {
            const std::optional<journey::Widget> focus = app.focusWidget();
            return focus && focus->className == QLatin1String("GlobalMenuNameField") && focus->text == QLatin1String("untitled folder");
        });
    };
    newFolder();
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Picnic"));
    app.screenshot(QStringLiteral("typed"));
    app.key(QStringLiteral("Return"));
    app.waitForItem(kTree, QStringLiteral("Picnic"), [](const Item& i) { return i.selected; }, QStringLiteral("the new folder is selected"));
    newFolder();
    app.key(QStringLiteral("Return"));
    app.waitForItem(kTree, QStringLiteral("untitled folder"), [](const Item& i) { return i.selected; },
                    QStringLiteral("the second new folder is selected"));
    app.screenshot(QStringLiteral("made"));

    QStringList expected = before + QStringList {QStringLiteral("Picnic"), QStringLiteral("untitled folder")};
    expected.sort();
    EXPECT_EQ(subfolders(), expected);
    for (const QString& name : {QStringLiteral("Picnic"), QStringLiteral("untitled folder")}) {
        const Item node = app.waitForItem(kTree, name);
        const std::optional<Item> above = app.item(kTree, parent);
        ASSERT_TRUE(above.has_value());
        EXPECT_EQ(node.depth, above->depth + 1) << name.toStdString() << " is not shown inside " << parent.toStdString();
    }
    app.clickItem(kTree, QStringLiteral("Picnic"));
    app.waitUntil(QStringLiteral("the new folder is shown, empty"), [&] {
        const std::optional<Item> node = app.item(kTree, QStringLiteral("Picnic"));
        return node && node->selected && app.items(kGrid).isEmpty();
    });
}

// Back from PDF Edit to the folder, the tree is where it was, not scrolled sideways.
LUMENO_JOURNEY(tree, BackFromPdfEditTheTreeIsNotScrolledSideways)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleLibrary() + QStringLiteral("/Documents");
    const QString name = QStringLiteral("Lumeno sample.pdf");
    app.openMainWindow({folder});
    // Where a top row would start, from the rows on screen (a row steps right by one indent a
    // level), from the tree's left edge: how far the tree is scrolled sideways.
    const auto topRowStart = [&] {
        const std::optional<journey::Widget> tree = app.widget(kTree);
        std::optional<Item> shallow;
        std::optional<Item> deep;
        for (const Item& item : app.items(kTree)) {
            if (!item.onScreen)
                continue;
            if (!shallow || item.depth < shallow->depth)
                shallow = item;
            if (!deep || item.depth > deep->depth)
                deep = item;
        }
        if (!tree || !shallow || deep->depth == shallow->depth)
            throw journey::JourneyError(QStringLiteral("the tree shows no rows of two levels"));
        const double indent = double(deep->hitRect.left() - shallow->hitRect.left()) / (deep->depth - shallow->depth);
        const double top = shallow->hitRect.left() - shallow->depth * indent;
        return top - tree->visibleRect.left();
    };
    app.waitForItem(kGrid, name);
    const double before = topRowStart();
    app.clickItem(kGrid, name);
    app.clickWidget(QStringLiteral("Make PDF"));
    app.waitForWidget(QStringLiteral("rotateRightButton"), [](const journey::Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("PDF Edit is up"));
    app.screenshot(QStringLiteral("pdf-edit"));
    app.clickWidget(QStringLiteral("Done"));
    app.waitForItem(kGrid, name);
    app.waitForItem(kTree, QStringLiteral("Documents"), [](const Item& i) { return i.selected && i.onScreen; },
                    QStringLiteral("the folder is selected in sight"));
    app.screenshot(QStringLiteral("back"));
    EXPECT_EQ(topRowStart(), before) << "the tree is scrolled sideways";
}

namespace {

// The name field where a person sees it: inside the tree, on the row of the folder it names,
// from about where that row's name starts.
void expectFieldOnItsRow(journey::Session& app, const QString& folder, const QString& label)
{
    std::optional<journey::Widget> field;
    app.waitUntil(QStringLiteral("the name field of \"%1\" has the keyboard").arg(folder), [&] {
        field = app.focusWidget();
        return field && field->className == QLatin1String("GlobalMenuNameField") && field->visible;
    });
    app.screenshot(label);
    const journey::Widget tree = app.waitForWidget(kTree);
    const Item row = app.waitForItem(kTree, folder);
    EXPECT_TRUE(tree.visibleRect.contains(field->visibleRect)) << label.toStdString() << ": the field is not inside the tree";
    EXPECT_EQ(field->visibleRect, field->rect) << label.toStdString() << ": the field is cut";
    EXPECT_TRUE(row.onScreen) << label.toStdString() << ": its row is out of sight";
    EXPECT_LE(std::abs(field->rect.center().y() - row.rect.center().y()), row.rect.height() / 2)
        << label.toStdString() << ": the field is not on its row";
    // Its row's triangle and icon come before the name.
    EXPECT_GE(field->rect.left(), row.rect.left()) << label.toStdString() << ": the field starts left of its row";
    EXPECT_LE(field->rect.left(), row.rect.left() + 48) << label.toStdString() << ": the field is far from its row's name";
}

// A folder's new name is selected in the tree before the program renames it on disk behind
// its modal "Processing..." window: keys reach the tree once that run is over, the main
// window has the keyboard back and the tree holds it.
void waitUntilTheTreeHasTheKeysAgain(journey::Session& app)
{
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.waitUntil(QStringLiteral("the tree has the keyboard again"), [&] {
        const std::optional<journey::Widget> focus = app.focusWidget();
        return focus && (focus->accessibleName == kTree || focus->objectName == kTree);
    });
}

// Pictures/Deep/Level 1/…/Level 9, made; empty when it could not be.
QString nineLevelsDeep(journey::Session& app)
{
    QString deep = app.picturesFolder() + QStringLiteral("/Deep");
    for (int level = 1; level <= 9; ++level)
        deep += QStringLiteral("/Level %1").arg(level);
    return QDir().mkpath(deep) ? deep : QString();
}

} // namespace

// New Folder and F2 in a deep tree, the tree scrolled to its start: each name field is drawn
// on its row, in sight, and what is typed into it names the folder.
LUMENO_JOURNEY(tree, NewFolderAndRenameInADeepTreeShowTheFieldOnItsRow)
{
    app.useSampleLibrary(false);
    const QString deep = nineLevelsDeep(app);
    ASSERT_FALSE(deep.isEmpty());
    app.openMainWindow({deep});
    app.waitForItem(kTree, QStringLiteral("Level 9"), [](const Item& i) { return i.selected; }, QStringLiteral("selected"));

    app.rightClickItem(kTree, QStringLiteral("Level 9"));
    app.chooseMenuItem(QStringLiteral("New Folder"));
    expectFieldOnItsRow(app, QStringLiteral("untitled folder"), QStringLiteral("new-folder-field"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Picnic"));
    app.key(QStringLiteral("Return"));
    app.waitForItem(kTree, QStringLiteral("Picnic"), [](const Item& i) { return i.selected; }, QStringLiteral("the new folder is selected"));
    waitUntilTheTreeHasTheKeysAgain(app);
    EXPECT_TRUE(QFileInfo(deep + QStringLiteral("/Picnic")).isDir());

    app.key(QStringLiteral("F2"));
    expectFieldOnItsRow(app, QStringLiteral("Picnic"), QStringLiteral("rename-field"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Beach"));
    app.key(QStringLiteral("Return"));
    app.waitForItem(kTree, QStringLiteral("Beach"), [](const Item& i) { return i.selected; }, QStringLiteral("the renamed folder is selected"));
    waitUntilTheTreeHasTheKeysAgain(app);
    EXPECT_TRUE(QFileInfo(deep + QStringLiteral("/Beach")).isDir());
}

// A new user's first screen, then a folder nine levels deep opened by double clicks and chosen
// by one click, in the usual window: what the tree draws of each name lies inside it and reads,
// the sample folders apart from each other, the chosen folder's name whole.
LUMENO_JOURNEY(tree, TheFirstScreenAndADeepFolderReadTheirNames)
{
    app.useSampleLibrary(false);
    const QString deep = nineLevelsDeep(app);
    ASSERT_FALSE(deep.isEmpty());
    const QStringList samples = QDir(app.sampleLibrary() + QStringLiteral("/Photos")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_GE(samples.size(), 2);
    // As a new user's first run opens: on the first folder of the sample library's photos.
    app.openMainWindow({app.sampleFolder(samples.first())});
    app.waitForItem(kTree, samples.first(), [](const Item& i) { return i.selected; }, QStringLiteral("selected"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    app.screenshot(QStringLiteral("first-screen"));
    const journey::Widget tree = app.waitForWidget(kTree);
    const auto letters = [](const QString& text) {
        return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    // The shown folder reads by a few letters at least; its siblings (as narrow a place: this
    // home lies deeper than a person's) at least apart from each other.
    QSet<QString> drawn;
    for (const QString& name : samples) {
        const Item item = app.waitForItem(kTree, name);
        EXPECT_TRUE(tree.visibleRect.contains(item.shownRect)) << name.toStdString() << " is drawn outside the tree";
        EXPECT_GE(letters(item.shown), name == samples.first() ? 3 : 1) << name.toStdString() << " reads \"" << item.shown.toStdString() << '"';
        drawn.insert(item.shown);
    }
    EXPECT_EQ(drawn.size(), samples.size()) << "sample folders read alike: " << QStringList(drawn.begin(), drawn.end()).join(QStringLiteral(" | ")).toStdString();

    app.doubleClickItem(kTree, QStringLiteral("Deep"));
    for (int level = 1; level <= 8; ++level) {
        app.waitForItem(kTree, QStringLiteral("Level %1").arg(level));
        app.doubleClickItem(kTree, QStringLiteral("Level %1").arg(level));
    }
    app.waitForItem(kTree, QStringLiteral("Level 9"));
    app.clickItem(kTree, QStringLiteral("Level 9"));
    app.waitForItem(kTree, QStringLiteral("Level 9"), [&](const Item& i) {
        return i.selected && i.shown == i.name && tree.visibleRect.contains(i.shownRect);
    }, QStringLiteral("selected, its name drawn whole inside the tree"));
    app.screenshot(QStringLiteral("deep-selected"));
}
