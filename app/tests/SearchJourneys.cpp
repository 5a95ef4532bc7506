// Journeys through the photo search (the Photo Sharing add-on) against a stand-in of the relay
// and the photo site that runs in the journey itself: words typed into the search field and
// Return fill the result grid with the site's photos drawn, one of them saved through the Save
// window lands in a folder of the library, a relay that fails a search is told of, and a search
// answered with an error page takes the earlier results off the screen and says what came.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

#include "online/tests/RelayStandIn.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

using journey::Item;
using journey::expectUsableByKeyboard;
using journey::isDrawn;
using journey::ScreenReader;
using journey::tabTo;
using journey::walkByKeyboard;

namespace {

const QString kTree = QStringLiteral("Navigation");
const QString kGrid = QStringLiteral("Thumbnails");
const QString kResults = QStringLiteral("photoGrid");
const QString kField = QStringLiteral("searchField");
const QString kSearchNode = QStringLiteral("Photo Search");
const QString kSpringWalk = QStringLiteral("2023-03 Spring walk");
const QString kChooser = QStringLiteral("Find Directory");

// A JPEG of coloured patches with grain, different for each seed: a photograph to the eye and
// to holdsPicture at any size, drawn without fonts (the journey has no GUI application).
QByteArray patchworkPicture(quint32 seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    constexpr int kPatches = 8;
    QList<QColor> patches;
    for (int i = 0; i < kPatches * kPatches; ++i)
        patches.append(QColor::fromHsv(int(random.bounded(360)), 90 + int(random.bounded(120)), 70 + int(random.bounded(160))));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QColor patch = patches[(y * kPatches / height) * kPatches + x * kPatches / width];
            const int grain = int(random.bounded(31)) - 15;
            image.setPixel(x, y, qRgb(std::clamp(patch.red() + grain, 0, 255), std::clamp(patch.green() + grain, 0, 255),
                                      std::clamp(patch.blue() + grain, 0, 255)));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Whether the part of the screen shows such a patchwork, not a placeholder: a picture, with
// patches of many hues (a broken-picture icon is grey with a red stroke).
bool showsPatchwork(const QImage& screen, const QRect& rect)
{
    if (!journey::Session::holdsPicture(screen, rect))
        return false;
    const QRect area = rect.intersected(screen.rect());
    QList<int> hues(12, 0);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor(screen.pixel(x, y)).toHsv();
            if (c.hsvSaturation() >= 60 && c.value() >= 50)
                ++hues[c.hsvHue() / 30];
        }
    }
    const int enough = area.width() * area.height() / 50;
    return std::count_if(hues.begin(), hues.end(), [&](int n) { return n >= enough; }) >= 5;
}

// The stand-in's address in the user's settings of the journey's home, which the program reads
// when a search first needs the relay. Its path follows XDG_CONFIG_HOME, as the program's does.
void pointTheProgramAt(const onlinetest::RelayStandIn& relay, journey::Session& app)
{
    const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(app.home() + QStringLiteral("/.config")));
    const bool written = relay.pointClientHere();
    if (had)
        qputenv("XDG_CONFIG_HOME", before);
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (!written)
        throw journey::JourneyError(QStringLiteral("cannot write the relay's address into the journey's settings"));
}

// The words of the searches the relay was asked, in order ("Text=" of each request).
QStringList searchedWords(const onlinetest::RelayStandIn& relay)
{
    QStringList words;
    for (const testhttp::Request& r : relay.server.requests()) {
        if (!r.path.contains("Method=Photos.PublicSearch"))
            continue;
        const qsizetype at = r.path.indexOf("&Text=");
        const qsizetype end = r.path.indexOf('&', at + 1);
        words.append(at < 0 ? QString() : QUrl::fromPercentEncoding(r.path.mid(at + 6, end < 0 ? -1 : end - at - 6)));
    }
    return words;
}

// Clicks the button of that name in the window of that title: the main window behind a dialog
// may show a button of the same name.
void clickButtonIn(journey::Session& app, const QString& window, const QString& name)
{
    journey::Widget button;
    app.waitUntil(QStringLiteral("\"%1\" is shown and enabled in \"%2\"").arg(name, window), [&] {
        for (const journey::Widget& w : app.widgets(name)) {
            if (w.window == window && w.visible && w.enabled && !w.visibleRect.isEmpty()) {
                button = w;
                return true;
            }
        }
        return false;
    });
    app.click(button.visibleRect.center());
}

// The folder chooser's list of the folder it shows (its detail view or its list view).
QString chooserList(journey::Session& app)
{
    for (const QString& name : {QStringLiteral("treeView"), QStringLiteral("listView")}) {
        const std::optional<journey::Widget> view = app.widget(name);
        if (view && view->window == kChooser)
            return name;
    }
    throw journey::JourneyError(QStringLiteral("the folder chooser shows no list of its folder"));
}

// Opens the photo search from its node in the tree, clicks into the empty search field, types
// the words and presses Return.
void searchFor(journey::Session& app, const QString& words)
{
    app.clickItem(kTree, kSearchNode);
    app.waitForWidget(kField);
    app.clickWidget(kField);
    app.waitForWidget(kField, [](const journey::Widget& w) { return w.focus; }, QStringLiteral("the search field has the keyboard"));
    app.type(words);
    app.waitForWidget(kField, [&](const journey::Widget& w) { return w.text == words; }, QStringLiteral("the words are in the field"));
    app.key(QStringLiteral("Return"));
}

// The result grid showing `count` results, each with its thumbnail drawn, the main window
// active again.
void waitForResultsDrawn(journey::Session& app, qsizetype count)
{
    app.waitUntil(QStringLiteral("the result grid shows %1 results drawn").arg(count), [&] {
        const QList<Item> shown = app.items(kResults);
        return shown.size() == count && std::all_of(shown.begin(), shown.end(), [](const Item& i) { return isDrawn(i); });
    });
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
}

} // namespace

LUMENO_JOURNEY(search, AKeywordTypedAndReturnShowsThePhotosAndOneSavedLandsInTheLibrary)
{
    onlinetest::RelayStandIn relay;
    const QByteArray pictures = relay.server.url(QStringLiteral("/pictures")).toEncoded();
    const QStringList titles {QStringLiteral("harbour1"), QStringLiteral("harbour2"), QStringLiteral("harbour3")};
    QByteArray answer = "<rsp stat=\"ok\"><photos pages=\"1\" perpage=\"30\" total=\"3\">";
    QList<QByteArray> fullSize;
    for (int i = 0; i < titles.size(); ++i) {
        const QByteArray title = titles[i].toLatin1();
        answer += onlinetest::photoXml(title, title + ".jpg", pictures);
        fullSize.append(patchworkPicture(quint32(2 * i + 1), 1600, 1200));
        std::lock_guard<std::mutex> guard(relay.lock);
        relay.pictures.insert("t/" + title + ".jpg", patchworkPicture(quint32(2 * i + 2), 240, 180));
        relay.pictures.insert("i/" + title + ".jpg", fullSize.last());
    }
    relay.setSearchAnswer(answer + "</photos></rsp>");

    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kSpringWalk);
    app.openMainWindow({folder});
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    pointTheProgramAt(relay, app);

    searchFor(app, QStringLiteral("harbour"));
    // Every photo of the answer, in its order, with its thumbnail drawn.
    waitForResultsDrawn(app, titles.size());
    const QImage found = app.screenshot(QStringLiteral("found"));
    const QList<Item> shown = app.items(kResults);
    QStringList names;
    for (const Item& item : shown) {
        EXPECT_TRUE(showsPatchwork(found, item.visibleHitRect)) << "a result shows no picture";
        names.append(item.name);
    }
    EXPECT_EQ(names, titles) << "each result is read out by its title";
    EXPECT_EQ(searchedWords(relay).join(QLatin1Char('|')).toStdString(), "harbour");
    EXPECT_EQ(app.waitForWidget(QStringLiteral("resultText")).text, QStringLiteral("3 found"));

    // The second photo alone selected, then Save…: the copyright notice, then the Save window.
    app.click(shown[1].visibleHitRect.center());
    app.waitUntil(QStringLiteral("the second photo alone is selected"), [&] {
        const QList<Item> now = app.items(kResults);
        return now.size() == 3 && !now[0].selected && now[1].selected && !now[2].selected;
    });
    app.clickWidget(QStringLiteral("saveButton"));
    app.waitForActiveWindow(QStringLiteral("Copyright"));
    app.screenshot(QStringLiteral("copyright"));
    clickButtonIn(app, QStringLiteral("Copyright"), QStringLiteral("okButton"));
    app.waitForActiveWindow(QStringLiteral("Save Photos"));
    EXPECT_EQ(app.waitForWidget(QStringLiteral("fileNameText")).text, QStringLiteral("harbour2"));
    app.screenshot(QStringLiteral("save-window"));

    // The folder of the library chosen in the folder chooser, by double clicks and Choose.
    clickButtonIn(app, QStringLiteral("Save Photos"), QStringLiteral("Choose…"));
    app.waitForActiveWindow(kChooser);
    const QString list = chooserList(app);
    app.doubleClickItem(list, QStringLiteral("Lumeno Sample Library"));
    app.doubleClickItem(list, QStringLiteral("Photos"));
    app.clickItem(list, kSpringWalk);
    app.waitForItem(list, kSpringWalk, [](const Item& i) { return i.selected; }, QStringLiteral("the folder is selected"));
    app.screenshot(QStringLiteral("chooser"));
    clickButtonIn(app, kChooser, QStringLiteral("Choose"));
    app.waitForActiveWindow(QStringLiteral("Save Photos"));
    app.waitForWidget(QStringLiteral("folderPathText"), [&](const journey::Widget& w) { return w.text == folder; },
                      QStringLiteral("the Save window names the chosen folder"));
    app.screenshot(QStringLiteral("folder-chosen"));
    clickButtonIn(app, QStringLiteral("Save Photos"), QStringLiteral("Save"));

    const QString saved = folder + QStringLiteral("/harbour2.jpg");
    app.waitUntil(QStringLiteral("the photo is saved"), [&] { return QFileInfo::exists(saved); });
    app.waitForWindowGone(QStringLiteral("Save Photos"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_EQ(journey::contentsOf(saved), fullSize[1]) << "the saved file is not the site's full-size photo";

    // The library's folder shows it, drawn, beside the photos it had.
    app.clickItem(kTree, kSpringWalk);
    const Item inFolder = app.waitForItem(kGrid, QStringLiteral("harbour2.jpg"), isDrawn);
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    const QImage folderShot = app.screenshot(QStringLiteral("in-the-folder"));
    EXPECT_TRUE(showsPatchwork(folderShot, inFolder.visibleHitRect)) << "the saved photo's thumbnail shows no picture";

    // And the catalog holds its record.
    app.stop();
    int status = -1;
    const QString record = app.catalogctl({QStringLiteral("show"), saved}, &status);
    EXPECT_EQ(status, 0) << "the saved photo has no record";
    EXPECT_TRUE(record.contains(QStringLiteral("size: %1 bytes").arg(fullSize[1].size()))) << record.toStdString();
    EXPECT_TRUE(record.contains(QStringLiteral("pixels: 1600 x 1200"))) << record.toStdString();
}

LUMENO_JOURNEY(search, ARelayThatFailsTheSearchIsToldAndTheWordsStay)
{
    onlinetest::RelayStandIn relay;
    relay.setSearchAnswer("<rsp stat=\"fail\"><err code=\"6\"/></rsp>");
    app.openMainWindow();
    pointTheProgramAt(relay, app);

    searchFor(app, QStringLiteral("storm"));
    app.waitForAlert(QStringLiteral("The photo service cannot answer this search now."));
    app.screenshot(QStringLiteral("told"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_EQ(app.waitForWidget(kField).text.toStdString(), "storm");
    EXPECT_TRUE(app.items(kResults).isEmpty());
    EXPECT_EQ(searchedWords(relay).join(QLatin1Char('|')).toStdString(), "storm");
    app.screenshot(QStringLiteral("words-kept"));
}

LUMENO_JOURNEY(search, AnErrorPageInsteadOfPhotosClearsTheEarlierResultsAndIsNamed)
{
    onlinetest::RelayStandIn relay;
    const QByteArray pictures = relay.server.url(QStringLiteral("/pictures")).toEncoded();
    QByteArray answer = "<rsp stat=\"ok\"><photos pages=\"3\" perpage=\"30\" total=\"75\">";
    for (const QByteArray& title : {QByteArray("bay1"), QByteArray("bay2"), QByteArray("gone")}) {
        answer += onlinetest::photoXml(title, title + ".jpg", pictures);
        std::lock_guard<std::mutex> guard(relay.lock);
        // The third thumbnail is a web page where a JPEG should be.
        relay.pictures.insert("t/" + title + ".jpg", title == "gone" ? QByteArray("<html><body>gone</body></html>")
                                                                     : patchworkPicture(qHash(title), 240, 180));
    }
    relay.setSearchAnswer(answer + "</photos></rsp>");
    app.openMainWindow();
    pointTheProgramAt(relay, app);

    searchFor(app, QStringLiteral("bay"));
    waitForResultsDrawn(app, 3);
    const QImage found = app.screenshot(QStringLiteral("found-with-placeholder"));
    const QList<Item> shown = app.items(kResults);
    EXPECT_TRUE(showsPatchwork(found, shown[0].visibleHitRect));
    EXPECT_FALSE(showsPatchwork(found, shown[2].visibleHitRect)) << "the result without a picture shows one";
    EXPECT_TRUE(journey::Session::holdsPicture(found, shown[2].visibleHitRect)) << "the placeholder is not drawn";
    EXPECT_EQ(app.waitForWidget(QStringLiteral("resultText")).text, QStringLiteral("75 found"));
    EXPECT_EQ(app.waitForWidget(QStringLiteral("totalPages")).text, QStringLiteral("/ 3"));

    // The next search meets a proxy's error page.
    relay.setSearchAnswer("<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>"
                          "<body><h1>502 Bad Gateway</h1></body></html>");
    app.clickWidget(kField);
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("harbour"));
    app.waitForWidget(kField, [](const journey::Widget& w) { return w.text == QLatin1String("harbour"); },
                      QStringLiteral("the new words are in the field"));
    app.key(QStringLiteral("Return"));
    const journey::Alert told = app.waitForAlert(QStringLiteral("not a list of photos"));
    EXPECT_TRUE(told.text.contains(QStringLiteral("The photo service answered: a web page titled \u201c502 Bad Gateway\u201d")))
        << told.text.toStdString();
    app.screenshot(QStringLiteral("told"));
    app.key(QStringLiteral("Return"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_TRUE(app.items(kResults).isEmpty()) << "the earlier results stay";
    EXPECT_TRUE(app.waitForWidget(QStringLiteral("resultText")).text.isEmpty());
    EXPECT_TRUE(app.waitForWidget(QStringLiteral("totalPages")).text.isEmpty());
    EXPECT_TRUE(app.waitForWidget(QStringLiteral("pageField")).text.isEmpty());
    app.screenshot(QStringLiteral("cleared"));
}

// A slow search shows its wait window under the screen's name, and Return on its focused
// Cancel stops the search as Space and Escape do: the window goes, no result comes.
LUMENO_JOURNEY(search, ReturnOnTheFocusedCancelStopsASlowSearch)
{
    onlinetest::RelayStandIn relay;
    relay.setSearchAnswer(relay.pageOfPhotos(1, 3, 3, 1));
    relay.searchDelayMs = 4000;
    app.openMainWindow();
    pointTheProgramAt(relay, app);

    searchFor(app, QStringLiteral("slow"));
    app.waitForActiveWindow(QStringLiteral("Photo Search"));
    const journey::Widget cancel = app.waitForWidget(
        QStringLiteral("Cancel"), [](const journey::Widget& w) { return w.window == QLatin1String("Photo Search") && w.focus; },
        QStringLiteral("the wait window's Cancel has the keyboard"));
    EXPECT_TRUE(cancel.enabled);
    app.screenshot(QStringLiteral("searching"));
    app.key(QStringLiteral("Return"));
    app.waitForWindowGone(QStringLiteral("Photo Search"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_TRUE(app.items(kResults).isEmpty()) << "the cancelled search still showed its photos";
    EXPECT_EQ(app.waitForWidget(kField).text.toStdString(), "slow");
    app.screenshot(QStringLiteral("cancelled"));
}

// A relay that answers after the client stopped waiting is told as a time-out, not as a
// network that cannot be reached.
LUMENO_JOURNEY(search, ASearchThatTimesOutIsToldAsATimeOut)
{
    onlinetest::RelayStandIn relay;
    relay.setSearchAnswer(relay.pageOfPhotos(1, 3, 3, 1));
    relay.relayTimeoutSeconds = 1;
    relay.searchDelayMs = 3000;
    app.openMainWindow();
    pointTheProgramAt(relay, app);

    searchFor(app, QStringLiteral("late"));
    const journey::Alert told = app.waitForAlert(QStringLiteral("did not answer in time"));
    EXPECT_FALSE(told.text.contains(QStringLiteral("cannot be reached"))) << told.text.toStdString();
    app.screenshot(QStringLiteral("timed-out"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_TRUE(app.items(kResults).isEmpty());
    EXPECT_EQ(app.waitForWidget(kField).text.toStdString(), "late");
}

// The search screen, its Copyright notice and its Save window by the keyboard alone, read by a
// screen reader: Tab goes round the field, the choices, the results and the paging, each read
// by a name with its focus shown; the arrows choose a result, Tab and Space save it, Return
// takes the notice and Escape leaves the Save window without a file; a page number typed and
// Return asks for that page.
LUMENO_JOURNEY(search, UsedByKeyboardAlone)
{
    onlinetest::RelayStandIn relay;
    const QByteArray pictures = relay.server.url(QStringLiteral("/pictures")).toEncoded();
    QByteArray answer = "<rsp stat=\"ok\"><photos pages=\"3\" perpage=\"30\" total=\"75\">";
    for (const QByteArray& title : {QByteArray("bay1"), QByteArray("bay2")}) {
        answer += onlinetest::photoXml(title, title + ".jpg", pictures);
        std::lock_guard<std::mutex> guard(relay.lock);
        relay.pictures.insert("t/" + title + ".jpg", patchworkPicture(qHash(title), 240, 180));
    }
    relay.setSearchAnswer(answer + "</photos></rsp>");
    const ScreenReader reader(app);
    app.openMainWindow();
    pointTheProgramAt(relay, app);
    searchFor(app, QStringLiteral("bay"));
    waitForResultsDrawn(app, 2);
    app.screenshot(QStringLiteral("found"));
    expectUsableByKeyboard(walkByKeyboard(app, reader, QStringLiteral("Lumeno"),
                                          {kField, QStringLiteral("searchButton"), QStringLiteral("orderPopup"),
                                           QStringLiteral("licensePopup"), QStringLiteral("saveButton"), kResults,
                                           QStringLiteral("pageField"), QStringLiteral("nextPage"),
                                           QStringLiteral("zoomSlider")},
                                          80));

    // Page 2 typed into the page field and Return.
    tabTo(app, QStringLiteral("pageField"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("2"));
    app.key(QStringLiteral("Return"));
    app.waitUntil(QStringLiteral("page 2 is asked for"), [&] {
        const QList<testhttp::Request> asked = relay.server.requests();
        return std::any_of(asked.begin(), asked.end(), [](const testhttp::Request& r) {
            return r.path.contains("Method=Photos.PublicSearch") && r.path.contains("&Page=2");
        });
    });
    app.waitUntil(QStringLiteral("page 2 is shown"), [&] {
        const std::optional<journey::Widget> field = app.widget(QStringLiteral("pageField"));
        return field && field->text == QLatin1String("2") && app.items(kResults).size() == 2 && !app.alert();
    });
    app.waitForActiveWindow(QStringLiteral("Lumeno"));

    // The second result chosen by the arrows, then saved from the keys.
    tabTo(app, kResults);
    app.key(QStringLiteral("Home"));
    app.key(QStringLiteral("Right"));
    app.waitUntil(QStringLiteral("the second result alone is chosen"), [&] {
        const QList<Item> now = app.items(kResults);
        return now.size() == 2 && !now[0].selected && now[1].selected;
    });
    tabTo(app, QStringLiteral("saveButton"));
    app.key(QStringLiteral("space"));
    app.waitForActiveWindow(QStringLiteral("Copyright"));
    expectUsableByKeyboard(walkByKeyboard(app, reader, QStringLiteral("Copyright"),
                                          {QStringLiteral("noMoreCheck"), QStringLiteral("okButton")}));
    app.key(QStringLiteral("Return"));
    app.waitForActiveWindow(QStringLiteral("Save Photos"));
    app.screenshot(QStringLiteral("save-window"));
    expectUsableByKeyboard(walkByKeyboard(app, reader, QStringLiteral("Save Photos"),
                                          {QStringLiteral("folderPathText"), QStringLiteral("fileNameText"),
                                           QStringLiteral("Choose…"), QStringLiteral("Save"), QStringLiteral("Cancel")}));
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(QStringLiteral("Save Photos"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_FALSE(QFileInfo::exists(app.picturesFolder() + QStringLiteral("/bay2.jpg"))) << "Escape saved the photo";

    // The next page from its button, after the Save window was left.
    tabTo(app, QStringLiteral("nextPage"));
    app.key(QStringLiteral("space"));
    app.waitUntil(QStringLiteral("page 3 is shown"), [&] {
        const std::optional<journey::Widget> field = app.widget(QStringLiteral("pageField"));
        return field && field->text == QLatin1String("3") && app.items(kResults).size() == 2 && !app.alert();
    });
}
