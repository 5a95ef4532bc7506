// Journeys through the print-project editor: a collage made from the folder view's Print
// Works, edited with the mouse and the keyboard, saved, reopened and printed.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyStepWalk.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"
#include "app/tests/journey/WorkScreens.h"

#include "platform/testsupport/IppTestPrinter.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <cstdlib>

#include <sys/stat.h>

using journey::Item;
using journey::openCollageFromFolder;
using journey::Widget;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");
const QString kMaterials = QStringLiteral("Photos");
const QString kCanvas = QStringLiteral("Page");
const QString kStrip = QStringLiteral("Pages");
const QString kTab = QStringLiteral("Page tab");
const QString kGardenParty = QStringLiteral("2024-06 Garden party");

[[maybe_unused]] QList<Item> itemsWhere(journey::Session& app, const QString& list, const std::function<bool(const Item&)>& condition)
{
    QList<Item> found;
    for (const Item& item : app.items(list))
        if (condition(item))
            found.append(item);
    return found;
}

// Every frame of the page shown is on the screen with what it holds.
QList<Item> waitForCanvas(journey::Session& app, const QString& what)
{
    QList<Item> items;
    try {
        app.waitUntil(what, [&] {
            items = app.items(kCanvas);
            return !items.isEmpty() && std::all_of(items.cbegin(), items.cend(), [](const Item& i) { return i.onScreen; });
        });
    } catch (const journey::JourneyError& error) {
        QStringList off;
        for (const Item& item : items)
            off.append(QStringLiteral("%1%2").arg(item.name, item.onScreen ? QString() : QStringLiteral(" (off screen)")));
        throw journey::JourneyError(QString::fromUtf8(error.what()) + QStringLiteral("; the canvas lists: ") + off.join(QStringLiteral(", ")));
    }
    return items;
}

bool isTextName(const QString& name)
{
    return name == QLatin1String("Text box") || name.startsWith(QLatin1String("Text: "));
}

// An object of the page by what it is ("Photo frame 2"), whatever it holds (", photo00.jpg").
// A text box is read by its words, which change as it is typed in: any name of a text box
// finds the page's text box (these journeys draw one a page).
std::optional<Item> canvasItemIfShown(journey::Session& app, const QString& name)
{
    for (const Item& item : app.items(kCanvas))
        if (item.name == name || item.name.startsWith(name + QStringLiteral(", "))
            || (isTextName(name) && isTextName(item.name)))
            return item;
    return std::nullopt;
}

[[maybe_unused]] Item canvasItem(journey::Session& app, const QString& name)
{
    if (const std::optional<Item> item = canvasItemIfShown(app, name))
        return *item;
    throw journey::JourneyError(QStringLiteral("the page shows no %1").arg(name));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A work of the navigation tree's Saved Works clicked open.
void openSavedWork(journey::Session& app, const QString& name)
{
    const QString tree = QStringLiteral("Navigation");
    const auto shown = [&] {
        const QList<Item> nodes = app.items(tree);
        return std::any_of(nodes.cbegin(), nodes.cend(), [&](const Item& i) { return i.name == name; });
    };
    if (!shown()) {
        app.clickItem(tree, QStringLiteral("Saved Works"));
        app.key(QStringLiteral("Right"));
        app.waitForItem(tree, QStringLiteral("Collage"));
        app.clickItem(tree, QStringLiteral("Collage"));
        app.key(QStringLiteral("Right"));
        app.waitForItem(tree, name);
    }
    app.clickItem(tree, name);
}

// The program started again, its navigation window closed and the work opened from the tree.
void startAndOpenSavedWork(journey::Session& app, const QString& name)
{
    app.openMainWindowAgain();
    openSavedWork(app, name);
    app.waitForWidget(QStringLiteral("Add Page"), [](const Widget& w) { return w.visible; }, QStringLiteral("the work is open"));
}

// The first page of a printed document as a picture, kept as printed.png in `folder`.
QImage renderedPage(const QString& document, const QString& folder)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), document, folder + QStringLiteral("/printed")});
    if (!render.waitForFinished(journey::Session::scaled(60000)) || render.exitCode() != 0)
        return {};
    return QImage(folder + QStringLiteral("/printed.png"));
}

// `printer` started and made the program's only printer.
void usePrinter(journey::Session& app, testsupport::IppTestPrinter& printer)
{
    QString error;
    ASSERT_TRUE(printer.start(&error)) << error.toStdString();
    app.setProgramEnvironment(QStringLiteral("LUMENO_IPP_PRINTERS"), printer.name() + QLatin1Char('=') + printer.uri());
    app.setProgramEnvironment(QStringLiteral("CUPS_SERVER"), QStringLiteral("localhost:%1").arg(testsupport::freeLoopbackPort()));
}

// A button of the edit screen's bar, scrolled into view as a person scrolls the bar.
void clickBarButton(journey::Session& app, const QString& name)
{
    for (int i = 0; i < 12; ++i) {
        const auto button = app.widget(name);
        if (button && button->visible && !button->visibleRect.isEmpty())
            break;
        const auto more = app.widget(QStringLiteral("Scroll the buttons right"));
        if (!more || !more->visible || !more->enabled)
            break;
        app.clickWidget(QStringLiteral("Scroll the buttons right"));
    }
    app.clickWidget(name);
}

// An object drawn with the bar's Insert › `kind` by a drag from `from` to `to`; the new object
// as the canvas lists it.
Item insertObject(journey::Session& app, const QString& kind, const QPoint& from, const QPoint& to)
{
    const QList<Item> before = app.items(kCanvas);
    clickBarButton(app, QStringLiteral("Insert"));
    app.chooseMenuItem(kind);
    app.drag(from, to);
    Item made;
    app.waitUntil(QStringLiteral("the new object is on the page"), [&] {
        for (const Item& item : app.items(kCanvas))
            if (std::none_of(before.cbegin(), before.cend(), [&](const Item& b) { return b.name == item.name; }))
                made = item;
        return !made.name.isEmpty();
    });
    return made;
}

// A text box drawn from a quarter into the first frame to its middle.
Item drawTextBox(journey::Session& app)
{
    const QRect big = canvasItem(app, QStringLiteral("Photo frame 1")).rect;
    return insertObject(app, QStringLiteral("Text"), big.topLeft() + QPoint(big.width() / 4, big.height() / 4), big.center());
}

// Return in the dialog once it is the active window: its default button. (A frameless dialog
// placed by the window manager is not always where the program believes, so a click at the
// button's reported place may miss it.)
void pressDefaultButton(journey::Session& app, const QString& dialog)
{
    app.waitUntil(QStringLiteral("the dialog is the active window"), [&] {
        const QList<journey::Window> windows = app.windows();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [&](const journey::Window& w) { return w.active && w.objectName == dialog; });
    });
    app.key(QStringLiteral("Return"));
}

// The bar's Theme button, the theme dialog's paper pop-up moved one entry down and OK: the page
// on the new paper is shown. The paper it was on before.
QString chooseThemeOnAnotherPaper(journey::Session& app)
{
    clickBarButton(app, QStringLiteral("Theme"));
    app.waitForActiveWindow(QStringLiteral("Choose a theme"));
    const QString paper = app.waitForWidget(QStringLiteral("paperSize")).text;
    app.clickWidget(QStringLiteral("paperSize"));
    app.key(QStringLiteral("Down"));
    app.key(QStringLiteral("Return"));
    app.waitForWidget(QStringLiteral("paperSize"), [&](const Widget& w) { return w.text != paper; },
                      QStringLiteral("another paper is chosen"));
    app.screenshot(QStringLiteral("theme-dialog"));
    app.clickWidget(QStringLiteral("ok"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.waitForWidget(kTab, [&](const Widget& w) { return !w.text.startsWith(paper); }, QStringLiteral("the page is on the new paper"));
    waitForCanvas(app, QStringLiteral("the new design is shown"));
    return paper;
}

} // namespace

LUMENO_JOURNEY(editor, CollageToPrinter)
{
    // A photo printer of the journey's own, which the program reaches as its only printer.
    testsupport::IppTestPrinter printer(QStringLiteral("Journey Photo Printer"),
                                        testsupport::IppTestPrinter::photoPrinterAttributes());
    ASSERT_NO_FATAL_FAILURE(usePrinter(app, printer));

    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kGardenParty);
    openCollageFromFolder(app, folder);
    QList<Item> frames = waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    app.screenshot(QStringLiteral("collage-made"));
    QStringList shown;
    for (const Item& f : frames)
        if (f.name.startsWith(QLatin1String("Photo frame ")))
            shown.append(f.description);
    ASSERT_EQ(shown.size(), 5);
    EXPECT_FALSE(shown.contains(QString())) << "every frame holds a photo";

    // A photo the page does not show yet, dragged from the list onto the second frame.
    const QList<Item> unused = itemsWhere(app, kMaterials, [](const Item& i) { return i.description.isEmpty(); });
    ASSERT_FALSE(unused.isEmpty());
    const QString dragged = unused.front().name;
    const QString replaced = canvasItem(app, QStringLiteral("Photo frame 2")).description;
    app.drag(unused.front().visibleHitRect.center(), canvasItem(app, QStringLiteral("Photo frame 2")).hitRect.center());
    app.waitUntil(QStringLiteral("the second frame shows the dragged photo"),
                  [&] { return canvasItem(app, QStringLiteral("Photo frame 2")).description == dragged; });
    app.waitForItem(kMaterials, dragged, [](const Item& i) { return i.description == QLatin1String("in use"); },
                    QStringLiteral("the dragged photo is marked in use"));
    app.waitForItem(kMaterials, replaced, [](const Item& i) { return i.description.isEmpty(); },
                    QStringLiteral("the photo it replaced is no longer marked"));
    app.screenshot(QStringLiteral("photo-dropped"));

    // A page added: the strip, the tab and the canvas show it; deleted again, the first page
    // with its photo is back.
    clickBarButton(app, QStringLiteral("Add Page"));
    app.waitForWidget(kTab, [](const Widget& w) { return w.text.endsWith(QLatin1String("page 2 of 2")); },
                      QStringLiteral("the tab says page 2 of 2"));
    app.waitUntil(QStringLiteral("the strip selects the new page"), [&] {
        const QList<Item> pages = app.items(kStrip);
        return pages.size() == 2 && pages[1].selected && !pages[0].selected;
    });
    waitForCanvas(app, QStringLiteral("the new page is shown"));
    EXPECT_NE(canvasItem(app, QStringLiteral("Photo frame 2")).description, dragged) << "the canvas shows the new page";
    EXPECT_FALSE(app.widget(QStringLiteral("Next page"))->enabled);
    EXPECT_TRUE(app.widget(QStringLiteral("Previous page"))->enabled);
    app.screenshot(QStringLiteral("page-added"));
    clickBarButton(app, QStringLiteral("Delete Page"));
    app.waitForWidget(kTab, [](const Widget& w) { return w.text.endsWith(QLatin1String("page 1 of 1")); },
                      QStringLiteral("the tab says page 1 of 1"));
    app.waitUntil(QStringLiteral("the first page with the dragged photo is shown"),
                  [&] { return app.items(kStrip).size() == 1 && canvasItem(app, QStringLiteral("Photo frame 2")).description == dragged; });

    // A text box drawn on the page and typed in.
    const Item text = drawTextBox(app);
    app.screenshot(QStringLiteral("text-box-drawn"));
    app.doubleClick(text.hitRect.center());
    const QString typed = QStringLiteral("Garden Party 2024");
    app.type(typed);
    app.screenshot(QStringLiteral("text-typed"));
    const auto palette = app.widget(QStringLiteral("Object palette"));
    EXPECT_FALSE(palette && palette->visible) << "the object palette is not over the text palette while typing";
    // A click on the paper beside the frames ends the typing.
    const QRect paper = canvasItem(app, QStringLiteral("Photo frame 4")).rect;
    app.click(QPoint(paper.left() - 8, paper.center().y()));
    const auto textShows = [&](const QString& what) {
        const std::optional<Item> box = canvasItemIfShown(app, text.name);
        return box && box->description == what;
    };
    app.waitUntil(QStringLiteral("the text box holds the typed text"), [&] { return textShows(typed); });

    // Undo and redo with the keyboard, the page having it.
    app.key(QStringLiteral("ctrl+z"));
    app.waitUntil(QStringLiteral("the typing is undone"), [&] { return !textShows(typed); });
    app.screenshot(QStringLiteral("undone"));
    app.key(QStringLiteral("ctrl+shift+z"));
    app.waitUntil(QStringLiteral("the typing is done again"), [&] { return textShows(typed); });
    app.screenshot(QStringLiteral("redone"));

    // Quit, and the work opened again from the navigation tree.
    app.stop();
    startAndOpenSavedWork(app, QStringLiteral("Project 1"));
    waitForCanvas(app, QStringLiteral("the reopened page is shown"));
    EXPECT_EQ(canvasItem(app, QStringLiteral("Photo frame 2")).description, dragged);
    EXPECT_EQ(canvasItem(app, text.name).description, typed);
    app.screenshot(QStringLiteral("reopened"));

    // Printed: the printer's page holds the five photos where the page shows them.
    const QList<Item> page = app.items(kCanvas);
    clickBarButton(app, QStringLiteral("Print the project"));
    app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return w.enabled; },
                      QStringLiteral("the print dialog is up"));
    app.screenshot(QStringLiteral("print-dialog"));
    pressDefaultButton(app, QStringLiteral("PrintDialog"));
    app.waitForAlert(QStringLiteral("Load the paper"));
    app.answerAlert(QStringLiteral("OK"));
    const QStringList documents = printer.documents(1, journey::Session::scaled(120000));
    ASSERT_EQ(documents.size(), 1) << "the printer received the collage";
    const QImage printed = renderedPage(documents.front(), app.folder());
    ASSERT_FALSE(printed.isNull());
    const QRect paperOnScreen = page.front().rect;
    ASSERT_EQ(page.front().name, QStringLiteral("Paper"));
    int photos = 0;
    for (const Item& frame : page) {
        if (!frame.name.startsWith(QLatin1String("Photo frame ")))
            continue;
        // The middle half of the frame, at its place on the printed page.
        const QRectF part = QRectF(frame.rect).adjusted(frame.rect.width() / 4.0, frame.rect.height() / 4.0,
                                                        -frame.rect.width() / 4.0, -frame.rect.height() / 4.0);
        const double sx = double(printed.width()) / paperOnScreen.width(), sy = double(printed.height()) / paperOnScreen.height();
        const QRect there((part.left() - paperOnScreen.left()) * sx, (part.top() - paperOnScreen.top()) * sy,
                          part.width() * sx, part.height() * sy);
        photos += journey::Session::holdsPicture(printed, there) ? 1 : 0;
    }
    EXPECT_EQ(photos, 5) << "see " << qPrintable(app.folder()) << "/printed.png";
}

namespace {

// A new work of `kind` from every photo of `folder`: the program started on the folder (the
// first time as a new user), all of its photos chosen, then Print Works and the kind.
void makeWorkFromFolder(journey::Session& app, const QString& folder, const QString& kind, bool firstTime)
{
    if (firstTime) {
        app.openMainWindow({folder});
    } else {
        // The folder handed to the running program, as the file manager hands it over.
        const journey::RunResult handed = app.runLumeno({folder});
        if (handed.exitCode != 0)
            throw journey::JourneyError(QStringLiteral("the folder was not handed over: ") + QString::fromLocal8Bit(handed.standardError));
    }
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    app.waitForItem(kGrid, files.front());
    app.clickItem(kGrid, files.front());
    app.key(QStringLiteral("ctrl+a"));
    app.waitUntil(QStringLiteral("every photo of the folder is selected"), [&] {
        const QList<Item> items = app.items(kGrid);
        return items.size() == files.size() && std::all_of(items.cbegin(), items.cend(), [](const Item& i) { return i.selected; });
    });
    app.clickWidget(QStringLiteral("Print Works"));
    app.chooseMenuItem(kind);
    app.waitForWidget(QStringLiteral("Theme"), [](const Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("the edit screen of the new work is up"));
    waitForCanvas(app, QStringLiteral("the new work's page is shown"));
}

// The buttons of the edit screen's bar among `names`, paged through as a person pages the bar,
// each with whether it is enabled.
QMap<QString, bool> barButtons(journey::Session& app, const QStringList& names)
{
    const auto clickable = [&](const QString& name) {
        const auto w = app.widget(name);
        return w && w->visible && !w->visibleRect.isEmpty() && w->enabled;
    };
    while (clickable(QStringLiteral("Scroll the buttons left")))
        app.clickWidget(QStringLiteral("Scroll the buttons left"));
    QMap<QString, bool> found;
    for (int page = 0; page < 12; ++page) {
        for (const QString& name : names)
            if (const auto w = app.widget(name); w && w->visible && !w->visibleRect.isEmpty())
                found.insert(name, w->enabled);
        if (!clickable(QStringLiteral("Scroll the buttons right")))
            break;
        app.clickWidget(QStringLiteral("Scroll the buttons right"));
    }
    return found;
}

} // namespace

LUMENO_JOURNEY(editor, EachKindShowsItsButtons)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kGardenParty);
    struct Kind {
        const char* menu;
        bool pageButtons;
        bool settings;
    };
    const QStringList names {QStringLiteral("Theme"), QStringLiteral("Add Page"), QStringLiteral("Delete Page"),
                             QStringLiteral("Settings"), QStringLiteral("Undo")};
    bool firstTime = true;
    for (const Kind& kind : {Kind {"Calendars", false, true}, Kind {"Cards", false, false},
                             Kind {"Paper Craft", false, false}, Kind {"Collage", true, false},
                             Kind {"Photo Layout", true, true}}) {
        const QString name = QString::fromLatin1(kind.menu);
        const QString shot = QString(name).remove(QLatin1Char(' '));
        SCOPED_TRACE(kind.menu);
        makeWorkFromFolder(app, folder, name, std::exchange(firstTime, false));
        const QMap<QString, bool> bar = barButtons(app, names);
        app.screenshot(QStringLiteral("bar-") + shot);
        EXPECT_TRUE(bar.contains(QStringLiteral("Theme")) && bar.contains(QStringLiteral("Undo"))) << "the whole bar was seen";
        EXPECT_EQ(bar.contains(QStringLiteral("Add Page")), kind.pageButtons);
        EXPECT_EQ(bar.contains(QStringLiteral("Delete Page")), kind.pageButtons);
        ASSERT_TRUE(bar.contains(QStringLiteral("Settings")));
        EXPECT_EQ(bar.value(QStringLiteral("Settings")), kind.settings);
        if (kind.settings) {
            // The button does something: the kind's settings come up, and Escape closes them.
            clickBarButton(app, QStringLiteral("Settings"));
            app.waitUntil(QStringLiteral("the settings dialog is up"), [&] {
                const QList<journey::Window> windows = app.windows();
                return std::any_of(windows.cbegin(), windows.cend(), [](const journey::Window& w) { return w.active && w.modal; });
            });
            app.screenshot(QStringLiteral("settings-") + shot);
            app.key(QStringLiteral("Escape"));
            app.waitForActiveWindow(QStringLiteral("Lumeno"));
        }
    }
}

LUMENO_JOURNEY(editor, DamagedProjectKept)
{
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    app.stop();
    // The work's settings cut short, as a crash in the middle of a save leaves them.
    const QDir work(app.home() + QStringLiteral("/.local/share/Lumeno/AddOn/CollagePrint/work"));
    const QStringList projects = work.entryList({QStringLiteral("*.lmq")}, QDir::Dirs);
    ASSERT_EQ(projects.size(), 1);
    const QString project = work.filePath(projects.front());
    const QString settings = project + QStringLiteral("/work/ProjectSettings.plist");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    const QByteArray cut = readAll(settings);

    // The program opens the work it showed last: the damaged file is named.
    app.start();
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.clickWidget(QStringLiteral("oCloseButton"));
    app.waitForAlert(QStringLiteral("ProjectSettings.plist"));
    app.screenshot(QStringLiteral("damaged-named"));
    // Kept closed: the file is as it was.
    app.answerAlert(QStringLiteral("Keep It Closed"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_EQ(readAll(settings), cut);
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/damaged")));
    EXPECT_FALSE(app.widget(QStringLiteral("Add Page")).has_value()) << "the work stays closed";

    // Opened anyway: the file is moved aside as it is and stays so after the work is saved.
    app.clickItem(QStringLiteral("Navigation"), QStringLiteral("Calendar"));
    openSavedWork(app, QStringLiteral("Project 1"));
    app.waitForAlert(QStringLiteral("ProjectSettings.plist"));
    app.answerAlert(QStringLiteral("Open Without Them"));
    app.waitForWidget(QStringLiteral("Add Page"), [](const Widget& w) { return w.visible; }, QStringLiteral("the work is open"));
    waitForCanvas(app, QStringLiteral("the work's page is shown"));
    app.screenshot(QStringLiteral("opened-anyway"));
    app.stop();
    QStringList kept;
    for (QDirIterator it(project + QStringLiteral("/damaged"), {QStringLiteral("ProjectSettings.plist")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        kept.append(it.next());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readAll(kept.front()), cut);
    EXPECT_TRUE(QFileInfo(settings).isFile()) << "the work has its settings again";
}

// A frame's photo corrected from the bar: the correction window and the page name it, and its
// corrected copy, after the photo the user put in, not after the work's own copy of it.
LUMENO_JOURNEY(editor, AFramesCorrectedPhotoIsNamedAfterThePhoto)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kGardenParty);
    openCollageFromFolder(app, folder);
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    const Item frame = canvasItem(app, QStringLiteral("Photo frame 1"));
    const QString photo = frame.description;
    ASSERT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + photo)) << "the frame reads " << frame.name.toStdString();
    EXPECT_EQ(frame.name, QStringLiteral("Photo frame 1, ") + photo);
    app.click(frame.hitRect.center());
    app.waitUntil(QStringLiteral("the frame is selected"), [&] { return canvasItem(app, QStringLiteral("Photo frame 1")).selected; });
    clickBarButton(app, QStringLiteral("Correct"));
    app.waitForActiveWindow(QStringLiteral("Image Correction"));
    app.screenshot(QStringLiteral("correction-window"));
    app.clickWidget(QStringLiteral("Save"));
    const QString saved = QFileInfo(photo).completeBaseName() + QStringLiteral("_corrected.jpg");
    app.waitUntil(QStringLiteral("the window says the copy is saved under the photo's name"), [&] {
        const auto status = app.widget(QStringLiteral("status"));
        return status && status->text == QStringLiteral("Saved as ") + saved;
    }, journey::Session::kDefaultTimeoutMs * 4);
    app.screenshot(QStringLiteral("saved"));
    app.clickWidget(QStringLiteral("Close"));
    app.waitForWindowGone(QStringLiteral("Image Correction"));
    app.waitUntil(QStringLiteral("the frame shows the corrected copy"),
                  [&] { return canvasItem(app, QStringLiteral("Photo frame 1")).description == saved; });
    EXPECT_EQ(canvasItem(app, QStringLiteral("Photo frame 1")).name, QStringLiteral("Photo frame 1, ") + saved);
    app.waitForItem(kMaterials, saved);
    app.screenshot(QStringLiteral("frame-corrected"));
    // The copy lies in the work's own photo folder, beside the work's copy of the photo.
    QStringList copies;
    for (QDirIterator it(app.home() + QStringLiteral("/.local/share/Lumeno/AddOn/CollagePrint/work"), {saved}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        if (const QString path = it.next(); path.contains(QLatin1String("/work/srcimage/")))
            copies.append(path);
    EXPECT_EQ(copies.size(), 1) << copies.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1Char('/') + saved)) << "the user's folder is left as it was";
}

LUMENO_JOURNEY(editor, TurnedFrame)
{
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    const QString palette = QStringLiteral("Object palette");
    const QString photoPalette = QStringLiteral("Photo palette");
    const auto visible = [&](const QString& name) {
        const auto w = app.widget(name);
        return w && w->visible;
    };
    // Moved by a drag on its edge: the palette is put away while the button is held, and is
    // beside the frame after.
    const QRect before = canvasItem(app, QStringLiteral("Photo frame 1")).rect;
    const QPoint from(before.left() + 1, before.center().y());
    app.press(from);
    app.moveHeld(from, from + QPoint(30, 20));
    app.screenshot(QStringLiteral("moving"));
    EXPECT_FALSE(visible(palette)) << "no palette in the way of the drag";
    app.release();
    app.waitUntil(QStringLiteral("the frame moved"), [&] { return canvasItem(app, QStringLiteral("Photo frame 1")).rect != before; });
    app.waitForWidget(palette, [](const Widget& w) { return w.visible; }, QStringLiteral("the palette is back"));

    // Turned a quarter: the frame stands on its short side.
    const QRect flat = canvasItem(app, QStringLiteral("Photo frame 1")).rect;
    app.clickWidget(QStringLiteral("Rotate 90°"));
    app.waitUntil(QStringLiteral("the frame is turned"), [&] {
        const QRect r = canvasItem(app, QStringLiteral("Photo frame 1")).rect;
        return r.height() > r.width();
    });
    const QRect turned = canvasItem(app, QStringLiteral("Photo frame 1")).rect;
    app.screenshot(QStringLiteral("turned"));
    ASSERT_TRUE(canvasItem(app, QStringLiteral("Photo frame 1")).selected);

    // A click beside the turned frame, where it lay before it turned, is a click on the paper.
    const QPoint beside(flat.left() + 12, flat.center().y());
    ASSERT_FALSE(turned.contains(beside));
    app.click(beside);
    app.waitUntil(QStringLiteral("the click beside it deselects the frame"),
                  [&] { return !canvasItem(app, QStringLiteral("Photo frame 1")).selected; });
    app.screenshot(QStringLiteral("clicked-beside"));
    EXPECT_FALSE(visible(photoPalette)) << "a click beside the frame does not put its photo into trimming";

    // On the frame itself two clicks put the photo into trimming, its palette beside it.
    app.click(canvasItem(app, QStringLiteral("Photo frame 1")).hitRect.center());
    app.waitUntil(QStringLiteral("the turned frame is selected"), [&] { return canvasItem(app, QStringLiteral("Photo frame 1")).selected; });
    // Two clicks, not a double-click: a person's second click comes after a pause longer than
    // the program's double-click time (Qt's 400 ms).
    QThread::msleep(700);
    app.click(canvasItem(app, QStringLiteral("Photo frame 1")).hitRect.center());
    app.waitForWidget(photoPalette, [](const Widget& w) { return w.visible; }, QStringLiteral("the photo is in trimming"));
    app.screenshot(QStringLiteral("trimming"));
}

// The list's marks name exactly the photos the page shows.
static void expectMarksMatchThePage(journey::Session& app, const QString& when)
{
    app.waitUntil(QStringLiteral("the list marks the photos the page shows %1").arg(when), [&] {
        QStringList shown, marked;
        for (const Item& item : app.items(kCanvas))
            if (item.name.startsWith(QLatin1String("Photo frame ")) && !item.description.isEmpty())
                shown.append(item.description);
        for (const Item& item : app.items(kMaterials))
            if (item.description == QLatin1String("in use"))
                marked.append(item.name);
        shown.sort();
        shown.removeDuplicates();
        marked.sort();
        return !shown.isEmpty() && shown == marked;
    });
}

LUMENO_JOURNEY(editor, InUseMarksFollowTheWork)
{
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    // A photo the page did not show put into a frame: the new design flows the list's photos
    // in order, so it no longer shows the dragged one.
    const QList<Item> unused = itemsWhere(app, kMaterials, [](const Item& i) { return i.description.isEmpty(); });
    ASSERT_FALSE(unused.isEmpty());
    const QString dragged = unused.back().name;
    app.drag(unused.back().visibleHitRect.center(), canvasItem(app, QStringLiteral("Photo frame 2")).hitRect.center());
    app.waitUntil(QStringLiteral("the second frame shows the dragged photo"),
                  [&] { return canvasItem(app, QStringLiteral("Photo frame 2")).description == dragged; });
    expectMarksMatchThePage(app, QStringLiteral("after the drop"));

    // The theme chosen again on another paper.
    const QString paper = chooseThemeOnAnotherPaper(app);
    expectMarksMatchThePage(app, QStringLiteral("after the theme change"));
    app.screenshot(QStringLiteral("theme-changed"));

    // Undone: the first design and its marks are back.
    app.key(QStringLiteral("ctrl+z"));
    app.waitForWidget(kTab, [&](const Widget& w) { return w.text.startsWith(paper); }, QStringLiteral("the first paper is back"));
    app.waitUntil(QStringLiteral("the dragged photo is shown again"),
                  [&] { return canvasItem(app, QStringLiteral("Photo frame 2")).description == dragged; });
    expectMarksMatchThePage(app, QStringLiteral("after the undo"));

    // A photo the page shows, deleted from the work's folder behind the program's back: it is
    // named, and leaves the list.
    // The work keeps its own copy under a made-up name, and the photo's name beside it.
    QString removed;
    const QRegularExpression entry(QStringLiteral("<info\\b[^>]*\\bname=\"%1\"[^>]*>\\s*<originalPath>\\./srcimage/([^<]+)</originalPath>")
                                       .arg(QRegularExpression::escape(dragged)));
    for (QDirIterator it(app.home() + QStringLiteral("/.local/share/Lumeno/AddOn/CollagePrint/work"), {QStringLiteral("srcinfo.xml")},
                         QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString info = it.next();
        if (!info.endsWith(QLatin1String("/work/srcinfo.xml")))
            continue;
        if (const QRegularExpressionMatch match = entry.match(QString::fromUtf8(readAll(info))); match.hasMatch())
            removed = QFileInfo(info).absolutePath() + QStringLiteral("/srcimage/") + match.captured(1);
    }
    ASSERT_FALSE(removed.isEmpty()) << "the dragged photo is in the work's folder";
    ASSERT_TRUE(QFile::remove(removed));
    app.waitForAlert(dragged);
    app.screenshot(QStringLiteral("deleted-named"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForItemGone(kMaterials, dragged);
    expectMarksMatchThePage(app, QStringLiteral("after the photo is gone"));
}

namespace {

const QString kOpeningWait = QStringLiteral("OpeningWaitWindow");

// `count` photos (of 1600 x 1200 unless said), each of its own colours and shapes, in `folder`.
void makeDistinctPhotos(const QString& folder, int count, const QSize& size = QSize(1600, 1200))
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QImage photo(1600, 1200, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 1600, 1200);
        sky.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 230));
        sky.setColorAt(1, QColor::fromHsv((i * 37 + 140) % 360, 220, 90));
        painter.fillRect(photo.rect(), sky);
        painter.setPen(Qt::NoPen);
        for (int k = 0; k < 1 + i % 5; ++k) {
            painter.setBrush(QColor::fromHsv((i * 53 + k * 70) % 360, 200, 200));
            painter.drawEllipse(QPoint(200 + (i * 131 + k * 290) % 1200, 200 + (i * 71 + k * 170) % 800), 180 - k * 20, 140);
        }
        painter.end();
        if (size != photo.size())
            photo = photo.scaled(size);
        ASSERT_TRUE(photo.save(QStringLiteral("%1/photo%2.jpg").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0')), "JPEG", 85));
    }
}

std::optional<journey::Window> openingWaitWindow(journey::Session& app)
{
    for (const journey::Window& w : app.windows())
        if (w.objectName == kOpeningWait)
            return w;
    return std::nullopt;
}

// The wait window over the screen being built: up, painted with its message, and the program
// answering the whole time.
void expectTheWaitWindow(journey::Session& app, const QString& what)
{
    journey::Window wait;
    app.waitUntil(QStringLiteral("the wait window is up while %1").arg(what), [&] {
        const auto w = openingWaitWindow(app);
        if (w)
            wait = *w;
        return w && w->active;
    });
    QElapsedTimer answer;
    qint64 slowest = 0;
    for (int i = 0; i < 5; ++i) {
        answer.start();
        ASSERT_TRUE(openingWaitWindow(app)) << "the opening ended before the wait window was looked at";
        slowest = std::max(slowest, answer.elapsed());
    }
    EXPECT_LT(slowest, journey::Session::scaled(1500)) << "the program answers while the screen is built";
    const QImage shown = app.screenshot(QStringLiteral("wait-window"));
    ASSERT_TRUE(openingWaitWindow(app)) << "the opening ended before the wait window was looked at";
    QSet<QRgb> colours;
    const QRect area = wait.rect.intersected(shown.rect());
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            colours.insert(shown.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the wait window is painted";
    EXPECT_FALSE(app.waitForWidget(QStringLiteral("message1")).text.isEmpty()) << "the wait window says what goes on";
}

// Every file of `folder` with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return files;
}

} // namespace

LUMENO_JOURNEY(editor, LargeWorkOpensBehindAWaitWindow)
{
    constexpr int kPhotos = 300;
    const QString folder = app.picturesFolder() + QStringLiteral("/Many photos");
    makeDistinctPhotos(folder, kPhotos);

    // Print Works on all of them: the new collage is built behind the wait window, and opens
    // with every photo.
    app.openMainWindow({folder});
    app.waitForItem(kGrid, QStringLiteral("photo0001.jpg"));
    app.clickItem(kGrid, QStringLiteral("photo0001.jpg"));
    app.key(QStringLiteral("ctrl+a"));
    app.waitUntil(QStringLiteral("every photo is selected"), [&] {
        const QList<Item> items = app.items(kGrid);
        return items.size() == kPhotos && std::all_of(items.cbegin(), items.cend(), [](const Item& i) { return i.selected; });
    });
    app.clickWidget(QStringLiteral("Print Works"));
    app.chooseMenuItem(QStringLiteral("Collage"));
    expectTheWaitWindow(app, QStringLiteral("the new collage is built"));
    app.waitUntil(QStringLiteral("the wait window goes with the build"), [&] { return !openingWaitWindow(app); });
    app.waitForWidget(QStringLiteral("Add Page"), [](const Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("the edit screen is up"));
    app.waitUntil(QStringLiteral("the material list holds every photo"), [&] { return app.items(kMaterials).size() == kPhotos; });
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    app.screenshot(QStringLiteral("work-open"));
    app.stop();
    const QDir work(app.home() + QStringLiteral("/.local/share/Lumeno/AddOn/CollagePrint/work"));
    const QStringList projects = work.entryList({QStringLiteral("*.lmq")}, QDir::Dirs);
    ASSERT_EQ(projects.size(), 1);
    const QString project = work.filePath(projects.front());
    // Its photos' thumbnails cleared, the work has them all to make again as it opens: long
    // enough to be cancelled.
    ASSERT_TRUE(QDir(project + QStringLiteral("/cache/PictureThumbnail")).removeRecursively());
    const QMap<QString, QByteArray> saved = filesBelow(project);

    // Reopened at the start and cancelled with Escape: the main window without the work,
    // which is as it was.
    app.start();
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.clickWidget(QStringLiteral("oCloseButton"));
    expectTheWaitWindow(app, QStringLiteral("the work is reopened"));
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the wait window goes"), [&] { return !openingWaitWindow(app); });
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.waitUntil(QStringLiteral("the edit screen goes"), [&] { return !app.widget(QStringLiteral("Add Page")).has_value(); });
    app.screenshot(QStringLiteral("reopening-cancelled"));
    app.stop();
    EXPECT_TRUE(filesBelow(project) == saved) << "nothing of the work changed";

    // The session ends (SIGTERM) while the work is reopened: the opening is cancelled and the
    // program ends, where it used to stay up behind the wait window.
    app.start();
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.clickWidget(QStringLiteral("oCloseButton"));
    app.waitUntil(QStringLiteral("the wait window is up while the work is reopened again"),
                  [&] { return openingWaitWindow(app).has_value(); });
    app.stop();
    EXPECT_TRUE(filesBelow(project) == saved) << "a quit during the opening changes nothing of the work";

    // Opened from the navigation tree, the whole work is back.
    startAndOpenSavedWork(app, QStringLiteral("Project 1"));
    app.waitUntil(QStringLiteral("the material list holds every photo again"), [&] { return app.items(kMaterials).size() == kPhotos; });
    waitForCanvas(app, QStringLiteral("the reopened page is shown"));
    app.screenshot(QStringLiteral("reopened"));
}

namespace {

// Every photo of the folder shown chosen, then Print Works and Collage.
void printWorksCollage(journey::Session& app, int count)
{
    app.waitForItem(kGrid, QStringLiteral("photo0001.jpg"));
    app.clickItem(kGrid, QStringLiteral("photo0001.jpg"));
    app.key(QStringLiteral("ctrl+a"));
    app.waitUntil(QStringLiteral("every photo is selected"), [&] {
        const QList<Item> items = app.items(kGrid);
        return items.size() == count && std::all_of(items.cbegin(), items.cend(), [](const Item& i) { return i.selected; });
    });
    app.clickWidget(QStringLiteral("Print Works"));
    app.chooseMenuItem(QStringLiteral("Collage"));
}

std::optional<journey::Window> windowNamed(journey::Session& app, const QString& objectName)
{
    for (const journey::Window& w : app.windows())
        if (w.objectName == objectName)
            return w;
    return std::nullopt;
}

} // namespace

LUMENO_JOURNEY(editor, ANewWorkNeverShownLeavesNothing)
{
    const QString tooMany = app.picturesFolder() + QStringLiteral("/Too many");
    makeDistinctPhotos(tooMany, 1011, QSize(160, 120));
    const QString many = app.picturesFolder() + QStringLiteral("/Many photos");
    makeDistinctPhotos(many, 600);
    const QDir work(app.home() + QStringLiteral("/.local/share/Lumeno/AddOn/CollagePrint/work"));
    const auto works = [&] { return work.entryList({QStringLiteral("*.lmq")}, QDir::Dirs); };
    const auto savedWorks = [&] {
        QStringList names;
        for (const Item& item : app.items(QStringLiteral("Navigation")))
            if (item.name.startsWith(QLatin1String("Project ")))
                names.append(item.name);
        return names;
    };

    // More photos than a work holds: refused, and no work is left behind.
    app.openMainWindow({tooMany});
    printWorksCollage(app, 1011);
    app.waitForAlert(QStringLiteral("1000"));
    app.screenshot(QStringLiteral("refused"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_TRUE(works().isEmpty()) << works().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(app.widget(QStringLiteral("Add Page")).has_value());

    // Cancelled while the photos are copied: the wait window offers Cancel, and nothing of the
    // work stays.
    ASSERT_EQ(app.runLumeno({many}).exitCode, 0);
    printWorksCollage(app, 600);
    journey::Window copying;
    app.waitUntil(QStringLiteral("the photos are copied behind a wait window"), [&] {
        const auto w = windowNamed(app, QStringLiteral("PhotoCopyWaitWindow"));
        if (w)
            copying = *w;
        return w && w->active;
    });
    const auto cancel = app.widget(QStringLiteral("cancelButton"));
    ASSERT_TRUE(cancel && cancel->visible && cancel->enabled) << "the copy can be cancelled";
    app.screenshot(QStringLiteral("copying"));
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the copy's wait window goes"), [&] { return !windowNamed(app, QStringLiteral("PhotoCopyWaitWindow")); });
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_FALSE(windowNamed(app, kOpeningWait).has_value()) << "the cancelled work is not opened";
    EXPECT_TRUE(works().isEmpty()) << works().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(savedWorks().isEmpty()) << savedWorks().join(QLatin1Char(' ')).toStdString();

    // Cancelled while its screen is built: the work, its photos and its node go.
    printWorksCollage(app, 600);
    app.waitUntil(QStringLiteral("the new work is built behind the wait window"),
                  [&] { const auto w = windowNamed(app, kOpeningWait); return w && w->active; });
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the wait window goes"), [&] { return !windowNamed(app, kOpeningWait); });
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.waitUntil(QStringLiteral("the edit screen goes"), [&] { return !app.widget(QStringLiteral("Add Page")).has_value(); });
    app.screenshot(QStringLiteral("opening-cancelled"));
    EXPECT_TRUE(works().isEmpty()) << works().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(savedWorks().isEmpty()) << savedWorks().join(QLatin1Char(' ')).toStdString();

    // The next start lists no work that cannot be opened.
    app.stop();
    app.openMainWindowAgain();
    app.clickItem(QStringLiteral("Navigation"), QStringLiteral("Saved Works"));
    app.waitForItem(QStringLiteral("Navigation"), QStringLiteral("Saved Works"), [](const Item& i) { return i.selected; },
                    QStringLiteral("selected"));
    app.key(QStringLiteral("Right"));
    // Opened by the key, or nothing to open.
    app.waitForItem(QStringLiteral("Navigation"), QStringLiteral("Saved Works"),
                    [](const Item& i) { return i.expanded || !i.hasChildren; }, QStringLiteral("open"));
    app.screenshot(QStringLiteral("saved-works"));
    EXPECT_TRUE(savedWorks().isEmpty()) << savedWorks().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(app.alert().has_value());
}

namespace {

// The frames of the page shown with what each holds ("" for an empty one), by what they are
// ("Photo frame 2"; their names go on with what they hold).
QMap<QString, QString> framesShown(journey::Session& app)
{
    QMap<QString, QString> frames;
    for (const Item& item : waitForCanvas(app, QStringLiteral("the page is shown")))
        if (item.name.startsWith(QLatin1String("Photo frame ")))
            frames.insert(item.name.section(QStringLiteral(", "), 0, 0), item.description);
    return frames;
}

// The bar's Layout button, a layout of the dialog's list not among `used` (their places in the
// list; the page's own is added first) and OK: the page shows it.
void chooseAnotherLayout(journey::Session& app, QList<QRect>& used)
{
    const qsizetype before = framesShown(app).size();
    clickBarButton(app, QStringLiteral("Layout"));
    const QString list = QStringLiteral("layoutList");
    app.waitUntil(QStringLiteral("the layout dialog lists the layouts"), [&] { return app.items(list).size() >= 3; });
    std::optional<Item> other;
    for (const Item& item : app.items(list)) {
        if (item.selected && !used.contains(item.rect))
            used.append(item.rect);
        else if (!item.selected && !used.contains(item.rect) && !other)
            other = item;
    }
    ASSERT_TRUE(other.has_value()) << "the dialog offers no layout not used yet";
    used.append(other->rect);
    app.click(other->visibleHitRect.center());
    app.waitUntil(QStringLiteral("the other layout is chosen"), [&] {
        const QList<Item> items = app.items(list);
        return std::any_of(items.cbegin(), items.cend(), [&](const Item& i) { return i.selected && i.rect == other->rect; });
    });
    app.screenshot(QStringLiteral("layout-dialog"));
    app.clickWidget(QStringLiteral("ok"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.waitUntil(QStringLiteral("the page takes the other layout"), [&] { return framesShown(app).size() != before; });
}

// Ctrl+Z, and the page as it was: every frame with the photo it held.
void undoTo(journey::Session& app, const QMap<QString, QString>& frames, const QString& what)
{
    const auto said = [](const QMap<QString, QString>& shown) {
        QStringList frames;
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            frames.append(it.key() + QLatin1Char('=') + it.value());
        return frames.join(QLatin1Char(' ')).toStdString();
    };
    app.key(QStringLiteral("ctrl+z"));
    try {
        app.waitUntil(what, [&] { return framesShown(app) == frames; });
    } catch (const journey::JourneyError&) {
        ADD_FAILURE() << "not " << what.toStdString() << ": the page shows " << said(framesShown(app)) << ", not " << said(frames);
    }
    app.screenshot(QStringLiteral("undone"));
}

// The part of the screen the page's items lie in.
QRect pageArea(journey::Session& app)
{
    QRect area;
    for (const Item& item : waitForCanvas(app, QStringLiteral("the page is shown")))
        area |= item.rect;
    return area;
}

// The part of the page area not covered by the page tab and the page strip, which lie over
// the canvas's lower edge at a height of their own.
QRect shownPart(journey::Session& app, const QRect& page)
{
    QRect area = page;
    for (const QString& over : {kTab, kStrip}) {
        const std::optional<Widget> w = app.widget(over);
        if (w && w->rect.intersects(area))
            area.setBottom(std::min(area.bottom(), w->rect.top() - 1));
    }
    return area;
}

// The share of the points of two equal pictures (every other pixel) whose greys differ clearly.
double differingPart(const QImage& a, const QImage& b)
{
    qint64 differ = 0;
    qint64 points = 0;
    for (int y = 0; y < a.height(); y += 2) {
        for (int x = 0; x < a.width(); x += 2, ++points)
            differ += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 24 ? 1 : 0;
    }
    return points > 0 ? double(differ) / double(points) : 1.0;
}

} // namespace

// Two other layouts chosen in turn (one with more frames, one with fewer, whatever their order),
// then a theme on another paper; all undone with Ctrl+Z from the keyboard right after the theme
// dialog: each undo brings back the page as it was, with every frame and the photo each held,
// and at the end the page is drawn as it was at first (no frame lines of a later layout left).
LUMENO_JOURNEY(editor, UndoRightAfterTheThemeDialog)
{
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    const QRect page = pageArea(app);
    const QRect seenAtFirst = shownPart(app, page);
    const QImage drawn = app.screenshot(QStringLiteral("first")).copy(seenAtFirst);
    QList<QMap<QString, QString>> pages {framesShown(app)};
    ASSERT_FALSE(pages.first().values().contains(QString())) << "every frame holds a photo";
    QList<QRect> used;
    for (int i = 0; i < 2; ++i) {
        chooseAnotherLayout(app, used);
        pages.append(framesShown(app));
    }
    app.screenshot(QStringLiteral("layouts-changed"));
    // The theme chosen again on another paper, straight from the bar.
    const QString paper = chooseThemeOnAnotherPaper(app);
    app.screenshot(QStringLiteral("theme-changed"));
    // The keyboard is the screen's again: Ctrl+Z undoes the change at once.
    undoTo(app, pages.takeLast(), QStringLiteral("the last layout is back with its frames"));
    app.waitForWidget(kTab, [&](const Widget& w) { return w.text.startsWith(paper); }, QStringLiteral("the first paper is back"));
    undoTo(app, pages.takeLast(), QStringLiteral("the layout before is back with its frames"));
    undoTo(app, pages.takeLast(), QStringLiteral("the first layout is back with its frames"));
    ASSERT_EQ(pageArea(app), page);
    // Only the part of the page shown both times: the page strip may stand at another height.
    const QRect seen = shownPart(app, page) & seenAtFirst;
    ASSERT_FALSE(seen.isEmpty());
    double part = 1.0;
    try {
        app.waitUntil(QStringLiteral("the page is drawn as it was at first"), [&] {
            part = differingPart(drawn.copy(seen.translated(-seenAtFirst.topLeft())), app.grabScreen().copy(seen));
            return part < 0.005;
        });
    } catch (const journey::JourneyError&) {
        ADD_FAILURE() << "the page is not drawn as it was at first: " << part * 100 << "% of it differs (compared "
                      << seen.width() << " x " << seen.height() << " at " << seen.x() << ", " << seen.y() << ")";
    }
}

// The edit screen opened over a folder gives way to that folder when it is asked for again: a
// click on the tree's row of the folder, and the same folder handed over by a second `lumeno
// FOLDER`. The work is kept among the saved works each time.
LUMENO_JOURNEY(editor, TheSelectedFolderAskedForAgainLeavesTheEditor)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kGardenParty);
    const QDir work(app.home() + QStringLiteral("/.local/share/Lumeno/AddOn/CollagePrint/work"));
    const auto works = [&] { return work.entryList({QStringLiteral("*.lmq")}, QDir::Dirs); };
    const QString first = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name).value(0);
    openCollageFromFolder(app, folder);
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    app.clickItem(QStringLiteral("Navigation"), kGardenParty);
    app.waitUntil(QStringLiteral("the edit screen goes"), [&] { return !app.widget(QStringLiteral("Add Page")).has_value(); });
    app.waitForItem(kGrid, first);
    app.screenshot(QStringLiteral("tree-click"));
    EXPECT_EQ(works().size(), 1) << works().join(QLatin1Char(' ')).toStdString();

    // The same folder from outside.
    app.clickItem(kGrid, first);
    app.key(QStringLiteral("ctrl+a"));
    app.clickWidget(QStringLiteral("Print Works"));
    app.chooseMenuItem(QStringLiteral("Collage"));
    app.waitForWidget(QStringLiteral("Add Page"), [](const Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("the edit screen is up again"));
    waitForCanvas(app, QStringLiteral("the second collage's page is shown"));
    const journey::RunResult handed = app.runLumeno({folder});
    EXPECT_EQ(handed.exitCode, 0) << handed.standardError.constData();
    app.waitUntil(QStringLiteral("the edit screen goes for the folder handed over"),
                  [&] { return !app.widget(QStringLiteral("Add Page")).has_value(); });
    app.waitForItem(kGrid, first);
    EXPECT_EQ(works().size(), 2) << works().join(QLatin1Char(' ')).toStdString();
}

namespace {

// The material list's photos no page uses.
QStringList unusedPhotos(journey::Session& app)
{
    QStringList names;
    for (const Item& item : app.items(kMaterials))
        if (item.description.isEmpty())
            names.append(item.name);
    return names;
}

// The bar's Undo button is on (wherever the bar is paged to).
bool undoIsOn(journey::Session& app)
{
    const QList<Widget> buttons = app.widgets(QStringLiteral("Undo"));
    return std::any_of(buttons.cbegin(), buttons.cend(), [](const Widget& w) {
        return w.className == QLatin1String("GXHUDButton") && w.window == QLatin1String("Lumeno") && w.enabled;
    });
}

// The bar's Auto Fill, then the menu item of that text.
void autoFill(journey::Session& app, const QString& order)
{
    clickBarButton(app, QStringLiteral("Auto Fill"));
    app.chooseMenuItem(order);
}

} // namespace

LUMENO_JOURNEY(editor, AutoFillAndLayoutsBringInUnusedPhotos)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kGardenParty);
    openCollageFromFolder(app, folder);
    const QMap<QString, QString> five = framesShown(app);
    ASSERT_EQ(five.size(), 5);
    const QStringList unused = unusedPhotos(app);
    ASSERT_FALSE(unused.isEmpty()) << "the folder has more photos than the collage's frames";

    // The layout of six frames: the sixth takes a photo the work did not use.
    clickBarButton(app, QStringLiteral("Layout"));
    app.waitUntil(QStringLiteral("the layout dialog is the active window"), [&] {
        const QList<journey::Window> windows = app.windows();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [](const journey::Window& w) { return w.active && w.objectName == QLatin1String("LayoutSelectDialog"); });
    });
    const QList<Item> layouts = app.items(QStringLiteral("layoutList"));
    ASSERT_EQ(layouts.size(), 3);
    app.click(layouts.back().visibleHitRect.center());
    app.screenshot(QStringLiteral("six-frame-layout-chosen"));
    app.clickWidget(QStringLiteral("ok"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    QMap<QString, QString> six;
    app.waitUntil(QStringLiteral("the page shows six frames"), [&] {
        six = framesShown(app);
        return six.size() == 6;
    });
    app.screenshot(QStringLiteral("six-frames"));
    EXPECT_FALSE(six.values().contains(QString())) << "no frame is left empty while photos sit unused";
    const QStringList nowShown = six.values();
    EXPECT_TRUE(std::any_of(unused.cbegin(), unused.cend(), [&](const QString& p) { return nowShown.contains(p); }))
        << "a photo the work did not use is in a frame";

    // A frame emptied by its menu, then Auto Fill: the frame takes an unused photo, and Undo
    // takes it out again.
    const QString emptied = six.firstKey();
    app.rightClick(canvasItem(app, emptied).hitRect.center());
    app.chooseMenuItem(QStringLiteral("Remove Photo"));
    app.waitUntil(QStringLiteral("the frame is empty"), [&] { return canvasItem(app, emptied).description.isEmpty(); });
    const QStringList before = unusedPhotos(app);
    ASSERT_FALSE(before.isEmpty());
    autoFill(app, QStringLiteral("Material list order"));
    QMap<QString, QString> filled;
    app.waitUntil(QStringLiteral("Auto Fill fills every frame"), [&] {
        filled = framesShown(app);
        return filled.size() == 6 && !filled.values().contains(QString());
    });
    app.screenshot(QStringLiteral("auto-filled"));
    const QStringList placed = filled.values();
    EXPECT_TRUE(std::any_of(before.cbegin(), before.cend(), [&](const QString& p) { return placed.contains(p); }))
        << "Auto Fill brings in a photo that no frame showed";
    // The frames fill behind Auto Fill's wait window; the keyboard is handed on once that
    // window has gone and the edit screen's window is active again.
    app.waitUntil(QStringLiteral("Auto Fill's wait window goes"), [&] { return !windowNamed(app, QStringLiteral("AutoFlowWaitWindow")); });
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    std::optional<Widget> strip;
    app.waitUntil(QStringLiteral("a widget of the edit screen has the keyboard"), [&] {
        strip = app.focusWidget();
        return strip && strip->window == QLatin1String("Lumeno");
    });
    EXPECT_TRUE(strip && strip->objectName.contains(QLatin1String("Page"), Qt::CaseInsensitive))
        << "the page strip has the keyboard: "
        << (strip ? QStringList({strip->className, strip->objectName, strip->accessibleName}).join(QLatin1Char(' ')) : QStringLiteral("nobody has it")).toStdString();
    app.waitUntil(QStringLiteral("Undo is on"), [&] { return undoIsOn(app); });
    app.key(QStringLiteral("ctrl+z"));
    app.waitUntil(QStringLiteral("the undo empties the frame again"), [&] { return canvasItem(app, emptied).description.isEmpty(); });

    // A calendar of the same photos: each month's frame is filled by Auto Fill from the photos
    // no other month shows, and the fill can be undone.
    makeWorkFromFolder(app, folder, QStringLiteral("Calendars"), false);
    const QMap<QString, QString> month = framesShown(app);
    ASSERT_EQ(month.size(), 1);
    const QString frame = month.firstKey();
    if (!month.first().isEmpty()) {
        app.rightClick(canvasItem(app, frame).hitRect.center());
        app.chooseMenuItem(QStringLiteral("Remove Photo"));
        app.waitUntil(QStringLiteral("the month's frame is empty"), [&] { return canvasItem(app, frame).description.isEmpty(); });
    }
    const QStringList free = unusedPhotos(app);
    ASSERT_FALSE(free.isEmpty());
    autoFill(app, QStringLiteral("Material list order"));
    app.waitUntil(QStringLiteral("Auto Fill puts a photo into the month"), [&] { return !canvasItem(app, frame).description.isEmpty(); });
    EXPECT_TRUE(free.contains(canvasItem(app, frame).description)) << "the photo is one that no other month shows";
    app.screenshot(QStringLiteral("calendar-auto-filled"));
    app.waitUntil(QStringLiteral("Undo is on"), [&] { return undoIsOn(app); });
    clickBarButton(app, QStringLiteral("Undo"));
    app.waitUntil(QStringLiteral("the undo empties the month again"), [&] { return canvasItem(app, frame).description.isEmpty(); });
}

namespace {

// The box opened for typing by a double click, `typed` put in place of what it held, and the
// typing left open: no click elsewhere has handed it in.
void typeIntoTextBox(journey::Session& app, const QString& boxName, const QString& typed)
{
    const QString input = QStringLiteral("Text of the box");
    app.doubleClick(canvasItem(app, boxName).hitRect.center());
    app.waitForWidget(input, [](const Widget& w) { return w.visible && w.focus; }, QStringLiteral("the box is open for typing"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(typed);
    app.waitForWidget(input, [&](const Widget& w) { return w.text == typed; }, QStringLiteral("the input box shows the typing"));
}

// The saved settings of the only collage.
QByteArray savedCollageSettings(journey::Session& app)
{
    const QDir work(app.home() + QStringLiteral("/.local/share/Lumeno/AddOn/CollagePrint/work"));
    const QStringList projects = work.entryList({QStringLiteral("*.lmq")}, QDir::Dirs);
    return projects.size() == 1 ? readAll(work.filePath(projects.front()) + QStringLiteral("/work/ProjectSettings.plist"))
                                : QByteArray();
}

} // namespace

// A text box typed in, and at once, with the typing still open, a print started by each way
// there is: the print has the words.
LUMENO_JOURNEY(editor, TypedTextGoesIntoAPrintStartedAtOnce)
{
    testsupport::IppTestPrinter printer(QStringLiteral("Journey Photo Printer"),
                                        testsupport::IppTestPrinter::photoPrinterAttributes());
    ASSERT_NO_FATAL_FAILURE(usePrinter(app, printer));
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    const QString box = drawTextBox(app).name;
    struct Start {
        const char* name;
        std::function<void()> print;
    };
    const Start starts[] = {
        {"the bar's button", [&] { clickBarButton(app, QStringLiteral("Print the project")); }},
        {"ctrl+p", [&] { app.key(QStringLiteral("ctrl+p")); }},
        {"File › Print…", [&] { app.chooseMainMenu({QStringLiteral("File"), QStringLiteral("Print…")}); }},
    };
    int round = 0;
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        const QString typed = QStringLiteral("Printed as typed %1").arg(++round);
        typeIntoTextBox(app, box, typed);
        app.screenshot(QStringLiteral("typing-%1").arg(round));
        start.print();
        app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return w.visible; }, QStringLiteral("the print dialog is up"));
        app.screenshot(QStringLiteral("print-dialog-%1").arg(round));
        // The print reads the work as it was saved for it: with the text.
        EXPECT_TRUE(savedCollageSettings(app).contains(typed.toUtf8())) << "the saved work holds the typed text";
        app.key(QStringLiteral("Escape"));
        app.waitForActiveWindow(QStringLiteral("Lumeno"));
        EXPECT_EQ(canvasItem(app, box).description.toStdString(), typed.toStdString());
    }
}

// Words being typed in a text box are kept however the program or the edit screen is left:
// each way out with the typing still open, then the work opened again shows them.
LUMENO_JOURNEY(editor, WordsBeingTypedAreKeptOnEveryWayOut)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kGardenParty);
    const QString first = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name).value(0);
    // The program ends by itself, as a person sees it go.
    const auto ended = [&] {
        app.waitForExit();
        if (!app.exitedNormally())
            throw journey::JourneyError(QStringLiteral("Lumeno ") + app.exitDescription());
    };
    struct WayOut {
        const char* name;
        std::function<void()> leave;
        // The program ends, rather than the edit screen alone.
        bool quits;
    };
    const WayOut ways[] = {
        {"ctrl+q", [&] { app.key(QStringLiteral("ctrl+q")); ended(); }, true},
        {"Lumeno › Quit Lumeno", [&] { app.chooseMainMenu({QStringLiteral("Lumeno"), QStringLiteral("Quit Lumeno")}); ended(); }, true},
        {"the window's close button", [&] {
             // At the right end of the title bar, right of the minimise and maximise buttons.
             const journey::Window shown = app.waitForActiveWindow(QStringLiteral("Lumeno"));
             app.click(QPoint(shown.rect.right() - 9, shown.rect.top() - 10));
             ended();
         }, true},
        {"a folder handed over from outside", [&] {
             const journey::RunResult handed = app.runLumeno({folder});
             if (handed.exitCode != 0)
                 throw journey::JourneyError(QStringLiteral("the folder was not handed over: ") + QString::fromLocal8Bit(handed.standardError));
             app.waitUntil(QStringLiteral("the edit screen goes for the folder handed over"),
                           [&] { return !app.widget(QStringLiteral("Add Page")).has_value(); });
             app.waitForItem(kGrid, first);
         }, false},
        // As a logout ends the program.
        {"SIGTERM", [&] { app.stop(); }, true},
    };
    openCollageFromFolder(app, folder);
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    const QString box = drawTextBox(app).name;
    int round = 0;
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        const QString typed = QStringLiteral("Typed before leaving %1").arg(++round);
        typeIntoTextBox(app, box, typed);
        app.screenshot(QStringLiteral("typing-%1").arg(round));
        way.leave();
        EXPECT_TRUE(savedCollageSettings(app).contains(typed.toUtf8())) << "the saved work holds the words typed";
        if (way.quits) {
            startAndOpenSavedWork(app, QStringLiteral("Project 1"));
        } else {
            openSavedWork(app, QStringLiteral("Project 1"));
            app.waitForWidget(QStringLiteral("Add Page"), [](const Widget& w) { return w.visible; }, QStringLiteral("the work is open"));
        }
        waitForCanvas(app, QStringLiteral("the reopened page is shown"));
        app.screenshot(QStringLiteral("reopened-%1").arg(round));
        EXPECT_EQ(canvasItem(app, box).description.toStdString(), typed.toStdString()) << "the reopened box shows the words typed";
    }
}

LUMENO_JOURNEY(editor, AddPhotosNamesWhatIsNoPhoto)
{
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    const int materials = int(app.items(kMaterials).size());
    const QString drawing = app.picturesFolder() + QStringLiteral("/logo.svg");
    QFile svg(drawing);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><circle cx=\"20\" cy=\"20\" r=\"15\"/></svg>");
    svg.close();
    // The drawing's name typed into the open panel, as a person picks a file the filter hides.
    clickBarButton(app, QStringLiteral("Add Photos"));
    app.waitForActiveWindow(QStringLiteral("Add Photos to the Project"));
    app.type(drawing);
    app.screenshot(QStringLiteral("panel"));
    app.key(QStringLiteral("Return"));
    const journey::Alert told = app.waitForAlert(QStringLiteral("logo.svg"));
    EXPECT_TRUE(told.text.contains(QStringLiteral("JPEG, PNG and TIFF"))) << told.text.toStdString();
    app.screenshot(QStringLiteral("refused"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_EQ(app.items(kMaterials).size(), materials) << "nothing was added";
}

// The open panel enters a folder, by its typed path and Return as by its name and Open; a FIFO named
// like a photo and typed into it is refused there, with what it is, and the panel stays:
// reading it would never end.
LUMENO_JOURNEY(editor, AddPhotosEntersAFolderAndRefusesAFifo)
{
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    const int materials = int(app.items(kMaterials).size());
    const QString documents = app.picturesFolder() + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents + QStringLiteral("/Trip")));
    ASSERT_TRUE(QFile::copy(app.sampleFolder(kGardenParty) + QLatin1Char('/')
                                + QDir(app.sampleFolder(kGardenParty)).entryList({QStringLiteral("*.jpg")}, QDir::Files).value(0),
                            documents + QStringLiteral("/Trip/walk.jpg")));
    const QString fifo = app.picturesFolder() + QStringLiteral("/pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    clickBarButton(app, QStringLiteral("Add Photos"));
    app.waitForActiveWindow(QStringLiteral("Add Photos to the Project"));
    app.type(documents);
    app.key(QStringLiteral("Return"));
    app.waitForItem(QStringLiteral("Files"), QStringLiteral("Trip"));
    if (const auto refused = app.alert())
        ADD_FAILURE() << "the folder was refused: " << refused->text.toStdString();
    // The folder's name in the name field, as choosing it in the list puts it there, and Open
    // (by its key, Alt+O).
    app.type(QStringLiteral("Trip"));
    app.key(QStringLiteral("alt+o"));
    app.waitForItem(QStringLiteral("Files"), QStringLiteral("walk.jpg"));
    if (const auto refused = app.alert())
        ADD_FAILURE() << "the folder was refused: " << refused->text.toStdString();
    app.screenshot(QStringLiteral("entered"));
    app.waitForActiveWindow(QStringLiteral("Add Photos to the Project"));
    app.type(fifo);
    app.key(QStringLiteral("Return"));
    app.waitForAlert(QStringLiteral("“pipe.jpg” cannot be chosen: it is a pipe, not an ordinary file"));
    app.screenshot(QStringLiteral("refused"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForActiveWindow(QStringLiteral("Add Photos to the Project"));
    app.key(QStringLiteral("Escape"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_EQ(app.items(kMaterials).size(), materials) << "something was added";
}

namespace {

// The buttons of the edit screen's bar that can be seen now, in order.
QStringList shownBarButtons(journey::Session& app, const QStringList& names)
{
    QList<Widget> shown;
    for (const QString& name : names)
        for (const Widget& w : app.widgets(name))
            if (w.window == QLatin1String("Lumeno") && w.visible && !w.visibleRect.isEmpty())
                shown.append(w);
    std::sort(shown.begin(), shown.end(), [](const Widget& a, const Widget& b) { return a.rect.x() < b.rect.x(); });
    QStringList out;
    for (const Widget& w : shown)
        out.append(w.accessibleName);
    return out;
}

} // namespace

// The bar paged to its end and back with its arrows stays back when the pointer leaves it, so
// that the first buttons are there to click; and the keyboard alone reaches every button.
LUMENO_JOURNEY(editor, TheBarPagedBackStaysBackAndTabReachesEveryButton)
{
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    const QStringList names {QStringLiteral("Add Photos"), QStringLiteral("Theme"), QStringLiteral("Background"),
                             QStringLiteral("Layout"), QStringLiteral("Insert"), QStringLiteral("Add Page"),
                             QStringLiteral("Delete Page"), QStringLiteral("Auto Fill"), QStringLiteral("Correct"),
                             QStringLiteral("Effects"), QStringLiteral("Settings"), QStringLiteral("Undo")};
    const QStringList first = shownBarButtons(app, names);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_EQ(first.front(), QStringLiteral("Add Photos"));
    ASSERT_LT(first.size(), names.size()) << "the bar must be too narrow for its buttons";
    const auto arrow = [&](const QString& name) {
        const auto w = app.widget(name);
        return w && w->visible && !w->visibleRect.isEmpty();
    };
    // To the end, one click at a time, each moving the bar one button on.
    for (int i = 0; i < names.size() && arrow(QStringLiteral("Scroll the buttons right")); ++i) {
        const QStringList before = shownBarButtons(app, names);
        app.clickWidget(QStringLiteral("Scroll the buttons right"));
        app.waitUntil(QStringLiteral("the bar moves on"), [&] { return shownBarButtons(app, names) != before; });
    }
    EXPECT_EQ(shownBarButtons(app, names).back(), QStringLiteral("Undo"));
    app.screenshot(QStringLiteral("bar-at-its-end"));
    // And back to the start.
    for (int i = 0; i < names.size() && arrow(QStringLiteral("Scroll the buttons left")); ++i) {
        const QStringList before = shownBarButtons(app, names);
        app.clickWidget(QStringLiteral("Scroll the buttons left"));
        app.waitUntil(QStringLiteral("the bar moves back"), [&] { return shownBarButtons(app, names) != before; });
    }
    // The pointer off the bar, onto the page; an arrow repeats only while it is held down,
    // and neither is (one hidden under the press that took the bar to its start used to stay so).
    const QRect bar = app.widget(QStringLiteral("oActionButtonView"))->rect;
    app.moveTo(QPoint(bar.center().x(), bar.top() - 120));
    app.waitUntil(QStringLiteral("no arrow of the bar is held down"), [&] {
        for (const QString& name : {QStringLiteral("More buttons"), QStringLiteral("Earlier buttons")}) {
            for (const Widget& w : app.widgets(name))
                if (w.json.value(QStringLiteral("down")).toBool())
                    return false;
        }
        return true;
    });
    app.screenshot(QStringLiteral("bar-back-pointer-away"));
    EXPECT_EQ(shownBarButtons(app, names), first) << "the bar springs forward again";

    // The first buttons are there to click: each opens its window, and Escape closes it.
    struct Opened {
        const char* button;
        const char* window;
    };
    for (const Opened& o : {Opened {"Add Photos", "Add Photos to the Project"}, Opened {"Theme", "Choose a theme"}}) {
        SCOPED_TRACE(o.button);
        app.clickWidget(QString::fromLatin1(o.button));
        app.waitForActiveWindow(QString::fromLatin1(o.window));
        app.key(QStringLiteral("Escape"));
        app.waitForActiveWindow(QStringLiteral("Lumeno"));
    }
    app.clickWidget(QStringLiteral("Background"));
    app.waitUntil(QStringLiteral("the background dialog is up"), [&] {
        const QList<journey::Window> windows = app.windows();
        return std::any_of(windows.cbegin(), windows.cend(), [](const journey::Window& w) { return w.active && w.modal; });
    });
    app.key(QStringLiteral("Escape"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));

    // By keyboard: Tab into the bar, then through it; every enabled button takes the keys in
    // turn, shown while it has them, the hidden ones scrolled in (Auto Fill is past the first
    // screenful; Settings, Correct, Effects, Undo and Delete Page are off in a fresh collage).
    const auto focusedName = [&] {
        const auto f = app.focusWidget();
        return f ? (f->accessibleName.isEmpty() ? f->objectName : f->accessibleName) : QString();
    };
    for (int i = 0; i < 40 && !names.contains(focusedName()); ++i)
        app.key(QStringLiteral("Tab"));
    ASSERT_TRUE(names.contains(focusedName())) << "Tab never reaches the bar; the keys are at " << qPrintable(focusedName());
    while (true) {
        const QString at = focusedName();
        app.key(QStringLiteral("shift+Tab"));
        QString now;
        app.waitUntil(QStringLiteral("Shift+Tab moves the keys"), [&] { return (now = focusedName()) != at; });
        if (!names.contains(now)) {
            app.key(QStringLiteral("Tab"));
            app.waitUntil(QStringLiteral("Tab comes back to the bar"), [&] { return focusedName() == at; });
            break;
        }
    }
    QStringList reached;
    for (int i = 0; i < 2 * names.size(); ++i) {
        const QString at = focusedName();
        if (!names.contains(at))
            break;
        const auto w = app.focusWidget();
        EXPECT_TRUE(w->visible && !w->visibleRect.isEmpty()) << qPrintable(at) << " has the keys out of sight";
        reached.append(at);
        if (at == QLatin1String("Layout"))
            app.screenshot(QStringLiteral("keys-on-layout"));
        app.key(QStringLiteral("Tab"));
        app.waitUntil(QStringLiteral("Tab moves the keys"), [&] { return focusedName() != at; });
    }
    app.screenshot(QStringLiteral("keys-past-the-bar"));
    for (const QString& name : {QStringLiteral("Add Photos"), QStringLiteral("Theme"), QStringLiteral("Layout"),
                                QStringLiteral("Add Page"), QStringLiteral("Auto Fill")})
        EXPECT_TRUE(reached.contains(name)) << qPrintable(name) << " not reached; reached " << qPrintable(reached.join(QStringLiteral(", ")));
    EXPECT_EQ(reached.front(), QStringLiteral("Add Photos"));
}

// The edit screen by keyboard alone: one round of Tab from the material list reaches the bar and
// the page, walks its frames one by one with their palettes, and the page tab; every stop shows it
// has the keys and a screen reader reads every control by its name. A frame chosen by Tab moves
// with the arrows.
LUMENO_JOURNEY(editor, ThePageWalkedByKeysShowsAndNamesEveryStop)
{
    const journey::ScreenReader reader(app);
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    const QList<Item> frames = waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    const auto focusedName = [&] {
        const auto f = app.focusWidget();
        return f ? (f->accessibleName.isEmpty() ? f->objectName : f->accessibleName) : QString();
    };
    // The walk starts from a photo of the material list.
    app.clickItem(kMaterials, app.items(kMaterials).front().name);
    app.waitUntil(QStringLiteral("the material list has the keys"), [&] { return focusedName() == kMaterials; });

    const journey::KeyStepWalk walk = journey::walkByKeys(app, QStringLiteral("Lumeno"), 160);
    app.screenshot(QStringLiteral("walked-round"));
    const QString stops = walk.stopNames().join(QStringLiteral("; "));
    EXPECT_TRUE(walk.closed) << "Tab never came back to the material list: " << qPrintable(stops);
    // Round again: the bar, scrolled to its end by the first round, is entered at its first button.
    app.key(QStringLiteral("Tab"));
    try {
        app.waitUntil(QStringLiteral("Tab enters the bar at its first button"), [&] { return focusedName() == QLatin1String("Add Photos"); });
    } catch (const journey::JourneyError&) {
        ADD_FAILURE() << "Tab enters the scrolled bar at " << qPrintable(focusedName()) << ", not at its first button";
    }
    const auto isCanvas = [](const Widget& w) { return w.className == QLatin1String("PageScrollView"); };
    EXPECT_TRUE(std::any_of(walk.stops.cbegin(), walk.stops.cend(), isCanvas)) << "Tab never reaches the page: " << qPrintable(stops);
    const QStringList missing = walk.missing({kTab, QStringLiteral("Rotate 90°"), QStringLiteral("Align"), QStringLiteral("Arrange")});
    EXPECT_TRUE(missing.isEmpty()) << "not reached: " << qPrintable(missing.join(QStringLiteral(", "))) << "; the stops: " << qPrintable(stops);
    EXPECT_TRUE(walk.focusNotShown.isEmpty()) << "the focus does not show on " << qPrintable(walk.focusNotShown.join(QStringLiteral("; ")));
    EXPECT_TRUE(walk.outOfSight.isEmpty()) << "the keys out of sight on " << qPrintable(walk.outOfSight.join(QStringLiteral("; ")));
    // Each photo frame was reached, its palette with it (the title, a text of the theme's, is
    // framed only).
    QSet<QPoint> palettes;
    for (const Widget& w : walk.stops) {
        if (w.accessibleName == QStringLiteral("Rotate 90°"))
            palettes.insert(w.rect.topLeft());
    }
    EXPECT_GE(palettes.size(), frames.size() - 1) << "not every frame was reached: " << qPrintable(stops);

    // The edit screen's controls, from its material list rightwards, its zoom under it included
    // (the window's navigation on the left is the host's).
    const QRect screen(QPoint(app.widget(kMaterials)->rect.left(), 0), QPoint(100000, 100000));
    const QStringList unnamed = journey::unnamedShownControls(journey::readWindow(app, reader, QStringLiteral("Lumeno")), screen);
    EXPECT_TRUE(unnamed.isEmpty()) << "read without a name: " << qPrintable(unnamed.join(QStringLiteral("; ")));

    // A frame chosen by Tab: the arrows move it.
    const auto onCanvas = [&] {
        const auto f = app.focusWidget();
        return f && f->className == QLatin1String("PageScrollView");
    };
    for (int i = 0; i < 60 && !onCanvas(); ++i)
        app.key(QStringLiteral("Tab"));
    ASSERT_TRUE(onCanvas());
    // Entered by Tab, the keys are on the page itself: the next Tab chooses its first frame.
    std::optional<Item> chosen;
    app.key(QStringLiteral("Tab"));
    app.waitUntil(QStringLiteral("Tab chooses a frame"), [&] {
        const QList<Item> items = app.items(kCanvas);
        const auto it = std::find_if(items.cbegin(), items.cend(), [](const Item& i) { return i.selected; });
        if (it != items.cend())
            chosen = *it;
        return chosen.has_value();
    });
    app.key(QStringLiteral("shift+Right"));
    app.key(QStringLiteral("shift+Right"));
    app.key(QStringLiteral("shift+Down"));
    app.waitUntil(QStringLiteral("the arrows move the chosen frame"), [&] {
        const auto now = app.item(kCanvas, chosen->name);
        return now && now->rect.x() > chosen->rect.x() && now->rect.y() > chosen->rect.y();
    });
    app.screenshot(QStringLiteral("frame-moved-by-keys"));
    // The page shows it has the keys: its edge looks otherwise once they go on to the palette.
    const QRect canvas = app.focusWidget()->visibleRect;
    const QRect edge(canvas.left(), canvas.top() + canvas.height() / 4, 16, canvas.height() / 2);
    const QImage focused = app.grabScreen().copy(edge);
    app.key(QStringLiteral("Tab"));
    app.waitUntil(QStringLiteral("Tab goes on to the frame's palette"), [&] { return !onCanvas(); });
    EXPECT_NE(app.grabScreen().copy(edge), focused) << "the page's focus does not show";
}

namespace {

// The open menu's item names and where it stands, once one is shown.
struct ShownMenu {
    QStringList items;
    QRect rect;
};

ShownMenu waitForMenu(journey::Session& app, const QString& what)
{
    ShownMenu shown;
    app.waitUntil(what, [&] {
        const QList<QList<Item>> menus = app.openMenus();
        const QList<journey::Window> windows = app.windows();
        const auto popup = std::find_if(windows.cbegin(), windows.cend(), [](const journey::Window& w) { return w.popup; });
        if (menus.isEmpty() || menus.front().isEmpty() || popup == windows.cend())
            return false;
        shown.items.clear();
        for (const Item& item : menus.front())
            shown.items.append(item.name);
        shown.rect = popup->rect;
        return true;
    });
    return shown;
}

void closeMenu(journey::Session& app)
{
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the menu closes"), [&] { return app.openMenus().isEmpty(); });
}

} // namespace

// A frame chosen by the keys opens, by the menu key and by Shift+F10, the menu a right click on it
// opens, placed at the frame.
LUMENO_JOURNEY(editor, TheMenuKeyOpensTheFramesMenuAtTheFrame)
{
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    const auto onCanvas = [&] {
        const auto f = app.focusWidget();
        return f && f->className == QLatin1String("PageScrollView");
    };
    for (int i = 0; i < 60 && !onCanvas(); ++i)
        app.key(QStringLiteral("Tab"));
    ASSERT_TRUE(onCanvas()) << "Tab never reaches the page";
    app.key(QStringLiteral("Tab"));
    Item chosen;
    app.waitUntil(QStringLiteral("Tab chooses a frame"), [&] {
        const QList<Item> items = app.items(kCanvas);
        const auto it = std::find_if(items.cbegin(), items.cend(), [](const Item& i) { return i.selected; });
        if (it != items.cend())
            chosen = *it;
        return it != items.cend();
    });

    QList<QStringList> menus;
    // Each key with the keys on the page, then on the first control of the frame's palette.
    const struct {
        const char* keys;
        bool fromPalette;
    } presses[] = { { "Menu", false }, { "shift+F10", false }, { "Menu", true }, { "shift+F10", true } };
    for (const auto& press : presses) {
        const QString keys = QString::fromLatin1(press.keys);
        SCOPED_TRACE(keys.toStdString() + (press.fromPalette ? " on the palette" : " on the page"));
        app.waitUntil(QStringLiteral("the page has the keys"), onCanvas);
        if (press.fromPalette) {
            app.key(QStringLiteral("Tab"));
            app.waitUntil(QStringLiteral("Tab goes on to the frame's palette"), [&] { return !onCanvas(); });
        }
        app.key(keys);
        ShownMenu opened;
        try {
            opened = waitForMenu(app, QStringLiteral("the key opens a menu"));
        } catch (const journey::JourneyError&) {
            ADD_FAILURE() << "no menu opens";
            if (press.fromPalette)
                app.key(QStringLiteral("Escape"));
            continue;
        }
        app.screenshot(QStringLiteral("menu-by-") + QString(keys).replace(QLatin1Char('+'), QLatin1Char('-'))
                       + (press.fromPalette ? QStringLiteral("-on-palette") : QString()));
        EXPECT_TRUE(chosen.rect.contains(opened.rect.topLeft()))
            << "the menu stands at " << opened.rect.x() << "," << opened.rect.y() << ", away from the frame at "
            << chosen.rect.x() << "," << chosen.rect.y() << " " << chosen.rect.width() << "x" << chosen.rect.height();
        closeMenu(app);
        const auto still = app.item(kCanvas, chosen.name);
        EXPECT_TRUE(still && still->selected) << "the frame lost its choice";
        menus.append(opened.items);
    }
    // The right click's menu on that frame is the same.
    app.rightClick(chosen.visibleHitRect.center());
    const ShownMenu clicked = waitForMenu(app, QStringLiteral("the right click opens the frame's menu"));
    for (const QStringList& items : menus)
        EXPECT_EQ(items, clicked.items);
    closeMenu(app);
}

namespace {

// The title of the modal window that has the keys, once one has.
QString waitForActiveDialog(journey::Session& app, const QString& what)
{
    QString title;
    app.waitUntil(what, [&] {
        for (const journey::Window& w : app.windows()) {
            if (w.active && w.modal && w.title != QLatin1String("Lumeno")) {
                title = w.title;
                return true;
            }
        }
        return false;
    });
    return title;
}

} // namespace

// Each dialog the edit screen's bar opens, by the keyboard alone: Tab reaches each of its panes
// and buttons, shows where the keys are and a screen reader reads every control by a name; Escape
// leaves it with the work as it was.
LUMENO_JOURNEY(editor, TheBarsDialogsWalkedByKeys)
{
    const journey::ScreenReader reader(app);
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    const struct {
        const char* button;
        QStringList reach;
    } dialogs[] = {
        { "Add Photos", { QStringLiteral("Files"), QStringLiteral("fileNameEdit"), QStringLiteral("fileTypeCombo") } },
        { "Theme", { QStringLiteral("Themes"), QStringLiteral("paperSize"), QStringLiteral("paperOrientation"), QStringLiteral("ok") } },
        { "Background", { QStringLiteral("Pattern"), QStringLiteral("changeAllPages"), QStringLiteral("ok") } },
        { "Layout", { QStringLiteral("Layouts"), QStringLiteral("changeAllPages"), QStringLiteral("ok") } },
    };
    for (const auto& d : dialogs) {
        const QString button = QString::fromLatin1(d.button);
        SCOPED_TRACE(d.button);
        clickBarButton(app, button);
        const QString title = waitForActiveDialog(app, QStringLiteral("the %1 dialog has the keys").arg(button));
        app.screenshot(QStringLiteral("dialog-") + QString(button).remove(QLatin1Char(' ')));
        const journey::KeyboardWalk walk = journey::walkByKeyboard(app, reader, title, d.reach);
        journey::expectUsableByKeyboard(walk);
        if (button == QLatin1String("Background")) {
            // The solid colours, chosen by the arrows among the kinds, walked too.
            const auto focused = [&](const QString& name) {
                const auto f = app.focusWidget();
                return f && (f->accessibleName == name || f->objectName == name);
            };
            for (int i = 0; i < 12 && !focused(QStringLiteral("No background")); ++i)
                app.key(QStringLiteral("Tab"));
            for (int i = 0; i < 4 && !focused(QStringLiteral("Solid colour")); ++i)
                app.key(QStringLiteral("Down"));
            app.waitForWidget(QStringLiteral("Preset colours"), [](const Widget& w) { return w.visible; },
                              QStringLiteral("the solid colours are shown"));
            app.screenshot(QStringLiteral("dialog-Background-solid"));
            journey::expectUsableByKeyboard(journey::walkByKeyboard(app, reader, title, {QStringLiteral("presetColorMatrix")}));
        }
        app.key(QStringLiteral("Escape"));
        app.waitForActiveWindow(QStringLiteral("Lumeno"));
    }
}

// The settings dialog of each kind that has one, by the keyboard alone, as the bar's dialogs.
LUMENO_JOURNEY(editor, TheSettingsDialogsWalkedByKeys)
{
    const journey::ScreenReader reader(app);
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kGardenParty);
    bool firstTime = true;
    for (const char* kind : {"Calendars", "Photo Layout"}) {
        SCOPED_TRACE(kind);
        makeWorkFromFolder(app, folder, QString::fromLatin1(kind), std::exchange(firstTime, false));
        clickBarButton(app, QStringLiteral("Settings"));
        const QString title = waitForActiveDialog(app, QStringLiteral("the settings dialog has the keys"));
        app.screenshot(QStringLiteral("settings-") + QString::fromLatin1(kind).remove(QLatin1Char(' ')));
        journey::expectUsableByKeyboard(journey::walkByKeyboard(app, reader, title, {}, 80));
        // The calendar's folded sections, each opened by Space on its header and walked.
        for (const QString& section : QLatin1String(kind) == QLatin1String("Calendars")
                 ? QStringList {QStringLiteral("Year"), QStringLiteral("Month"), QStringLiteral("Days of the week")}
                 : QStringList {}) {
            SCOPED_TRACE(section.toStdString());
            const auto onHeader = [&] {
                const auto f = app.focusWidget();
                return f && f->accessibleName == section;
            };
            for (int i = 0; i < 40 && !onHeader(); ++i)
                app.key(QStringLiteral("Tab"));
            ASSERT_TRUE(onHeader()) << "Tab never reaches the section's header";
            app.key(QStringLiteral("space"));
            app.waitUntil(QStringLiteral("Space opens the section"), [&] {
                const auto now = app.widget(section);
                return now && now->checked == true;
            });
            app.screenshot(QStringLiteral("settings-") + QString(section).remove(QLatin1Char(' ')));
            journey::expectUsableByKeyboard(journey::walkByKeyboard(app, reader, title, {}, 80));
        }
        app.key(QStringLiteral("Escape"));
        app.waitForActiveWindow(QStringLiteral("Lumeno"));
    }
}

// The work's print dialog, opened from the edit screen, by the keyboard alone; Escape leaves it
// without printing.
LUMENO_JOURNEY(editor, TheWorksPrintDialogWalkedByKeys)
{
    testsupport::IppTestPrinter printer(QStringLiteral("Journey Photo Printer"), testsupport::IppTestPrinter::photoPrinterAttributes());
    ASSERT_NO_FATAL_FAILURE(usePrinter(app, printer));
    const journey::ScreenReader reader(app);
    app.useSampleLibrary(false);
    openCollageFromFolder(app, app.sampleFolder(kGardenParty));
    waitForCanvas(app, QStringLiteral("the collage's page is shown"));
    clickBarButton(app, QStringLiteral("Print the project"));
    app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return w.enabled; }, QStringLiteral("the print dialog is up"));
    const QString title = waitForActiveDialog(app, QStringLiteral("the print dialog has the keys"));
    app.screenshot(QStringLiteral("print-dialog"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, title,
        {QStringLiteral("Printer Settings"), QStringLiteral("PrinterList"), QStringLiteral("PaperSizeList"),
         QStringLiteral("Detailed Settings"), QStringLiteral("printButton"), QStringLiteral("cancelButton")},
        80));
    app.key(QStringLiteral("Escape"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_TRUE(printer.documents(0, 0).isEmpty()) << "Escape printed";
}

// A new work started with no photo chosen: the editor says so in a dialog a screen reader names,
// walked by Tab; Space ticks its box and Return closes it, and with the box ticked the next new
// work says nothing.
LUMENO_JOURNEY(editor, TheNoPhotoInformationWalkedByKeys)
{
    const journey::ScreenReader reader(app);
    const QString information = QStringLiteral("Information");
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kGardenParty);
    app.openMainWindow({folder});
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first work" : "second work");
        if (!first) {
            // Back to the folder, handed to the running program as the file manager hands it.
            const journey::RunResult handed = app.runLumeno({folder});
            ASSERT_EQ(handed.exitCode, 0) << handed.standardError.toStdString();
        }
        app.waitForItem(kGrid, QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name).front());
        app.clickWidget(QStringLiteral("Print Works"));
        app.chooseMenuItem(QStringLiteral("Collage"));
        if (first) {
            app.waitForActiveWindow(information);
            app.screenshot(QStringLiteral("information"));
            journey::expectUsableByKeyboard(journey::walkByKeyboard(
                app, reader, information, {QStringLiteral("Do not show this message again"), QStringLiteral("OK")}));
            journey::tabTo(app, QStringLiteral("Do not show this message again"));
            app.key(QStringLiteral("space"));
            app.key(QStringLiteral("Return"));
            app.waitForWindowGone(information);
        }
        app.waitForWidget(QStringLiteral("Theme"), [](const Widget& w) { return w.visible && w.enabled; },
                          QStringLiteral("the edit screen of the new work is up"));
        waitForCanvas(app, QStringLiteral("the new work's page is shown"));
        const QList<journey::Window> windows = app.windows();
        EXPECT_FALSE(std::any_of(windows.cbegin(), windows.cend(), [&](const journey::Window& w) { return w.title == information; }));
    }
}

// Arched text on a disc label, opened with a double click on the arc, takes the words typed at
// once: its input box lies at the top of the disc, away from where the double click's second
// press lands.
LUMENO_JOURNEY(editor, ArchedTextTakesWhatIsTypedAtOnce)
{
    app.useSampleLibrary(false);
    makeWorkFromFolder(app, app.sampleFolder(kGardenParty), QStringLiteral("Disc Labels"), true);
    // From the disc's left to its middle: the arc lies on the left, its input box at the top.
    const QRect disc = canvasItem(app, QStringLiteral("Paper")).rect;
    const Item arc = insertObject(app, QStringLiteral("Arched Text"), disc.center() - QPoint(disc.width() / 3, 0), disc.center());
    app.screenshot(QStringLiteral("arc-drawn"));
    const QString typed = QStringLiteral("Summer songs");
    app.doubleClick(arc.hitRect.center());
    app.type(typed);
    // The keys reach the program before the probe's question about them, or soon after.
    std::optional<Widget> input;
    app.waitUntil(QStringLiteral("the input box holds the words typed"), [&] {
        input = app.widget(QStringLiteral("Text of the box"));
        return input && input->text == typed;
    }, journey::Session::kDefaultTimeoutMs / 6);
    app.screenshot(QStringLiteral("typed"));
    EXPECT_TRUE(input->focus) << "the keys are with the typing";
    // Escape ends the typing: the arc holds the words.
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the typing ends"), [&] { return !app.widget(QStringLiteral("Text of the box")).has_value(); });
    app.screenshot(QStringLiteral("typing-ended"));
    EXPECT_EQ(canvasItem(app, arc.name).description.toStdString(), typed.toStdString());
}

namespace {

// The part of `rect` where two screens differ (by more than the smoothing of an edge).
QRect changedIn(const QImage& before, const QImage& after, const QRect& rect)
{
    QRect changed;
    const QRect area = rect & before.rect() & after.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::abs(qGray(before.pixel(x, y)) - qGray(after.pixel(x, y))) > 40)
                changed |= QRect(x, y, 1, 1);
    return changed;
}

} // namespace

// A vertical text box (the tool a Japanese desktop offers) is typed in its own shape: the input
// box is the box, taller than wide, and what is typed stands in a column down its right side
// while typing, where the box keeps it once the typing ends.
LUMENO_JOURNEY(editor, VerticalTextIsTypedStandingInItsBox)
{
    app.setProgramEnvironment(QStringLiteral("LANGUAGE"), QStringLiteral("ja_JP"));
    app.useSampleLibrary(false);
    makeWorkFromFolder(app, app.sampleFolder(kGardenParty), QStringLiteral("Collage"), true);
    const QRect paper = canvasItem(app, QStringLiteral("Paper")).rect;
    const QPoint from = paper.topLeft() + QPoint(paper.width() * 70 / 100, paper.height() * 15 / 100);
    const QPoint to = paper.topLeft() + QPoint(paper.width() * 85 / 100, paper.height() * 75 / 100);
    const Item box = insertObject(app, QStringLiteral("Vertical Text"), from, to);
    ASSERT_GT(box.rect.height(), 2 * box.rect.width()) << "the box is drawn tall and narrow";
    const QString input = QStringLiteral("Text of the box");
    app.doubleClick(box.hitRect.center());
    const Widget field = app.waitForWidget(input, [](const Widget& w) { return w.visible && w.focus; },
                                           QStringLiteral("the box is open for typing"));
    EXPECT_GT(field.rect.height(), field.rect.width()) << "the input box is taller than wide";
    EXPECT_TRUE(box.rect.adjusted(-3, -3, 3, 3).contains(field.rect))
        << "the input box lies on the box: " << field.rect.x() << "," << field.rect.y() << " " << field.rect.width() << "x"
        << field.rect.height() << " in " << box.rect.x() << "," << box.rect.y() << " " << box.rect.width() << "x" << box.rect.height();
    // Large letters, set in the palette, and back into the box to type.
    app.clickWidget(QStringLiteral("Font size"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("36"));
    app.waitForWidget(QStringLiteral("Font size"), [](const Widget& w) { return w.text == QLatin1String("36"); },
                      QStringLiteral("the size is taken"));
    app.click(field.rect.center());
    app.waitForWidget(input, [](const Widget& w) { return w.focus; }, QStringLiteral("the keys are back in the box"));
    const QImage empty = app.screenshot(QStringLiteral("vertical-open"));

    const QString typed = QStringLiteral("Summer");
    app.type(typed);
    app.waitForWidget(input, [&](const Widget& w) { return w.text == typed; }, QStringLiteral("the input box holds the words typed"));
    const QImage typing = app.screenshot(QStringLiteral("vertical-typing"));
    // Inside the frame of the input box: what the typing put on the screen.
    const QRect inside = field.rect.adjusted(3, 3, -3, -3);
    const QRect ink = changedIn(empty, typing, inside);
    ASSERT_FALSE(ink.isEmpty()) << "the typing shows";
    EXPECT_GT(ink.height(), 3 * ink.width()) << "the words stand in a column: " << ink.width() << "x" << ink.height();
    EXPECT_GT(ink.left(), inside.center().x()) << "the first column is at the box's right";

    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the typing ends"), [&] { return !app.widget(input).has_value(); });
    EXPECT_EQ(canvasItem(app, box.name).description.toStdString(), typed.toStdString());
    // The box shows the words where they stood while typed (its selection frame aside).
    const QImage ended = app.screenshot(QStringLiteral("vertical-typing-ended"));
    const QRect stands = changedIn(empty, ended, inside.adjusted(6, 6, -6, -6));
    ASSERT_FALSE(stands.isEmpty()) << "the box shows the words";
    EXPECT_LE(std::abs(stands.center().x() - ink.center().x()), 4);
    EXPECT_LE(std::abs(stands.top() - ink.top()), 4);
    EXPECT_GT(stands.height(), 3 * stands.width());
}
