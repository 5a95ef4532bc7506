// The photo sharing screen from its main bundle, as the host drives it, against the stand-in of
// the relay and the photo site. LUMENO_SHOT_DIR, when set, receives screenshots of the screen.
#include "online/tests/OnlineTestSupport.h"
#include "catalog/db/CORVEXHelper.h"
#include "catalog/objects/CorvexObject.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "online/tests/RelayStandIn.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include "common/contract/IAddOnMainBasic.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeMessage.h"
#include "controls/collection/GXCollectionView.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QApplication>
#include <QScopeGuard>
#include <QComboBox>
#include <QFileInfo>
#include <QMimeData>
#include <QCompleter>
#include <QStringListModel>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The host as the add-on sees it: messages and information rows are recorded.
class FakeHost : public platform::Object, public IDiraVudeInterface, public IDiraVudeMessage, public IDiraVudeInfoView {
public:
    // Only the two interfaces recorded here are handed out; a request for another name gets null.
    platform::Object* getInterface(const QString& name) override
    {
        return name == QLatin1String("IDiraVudeMessage") || name == QLatin1String("IDiraVudeInfoView") ? this : nullptr;
    }
    // Answers 1 at once without opening a window, so a message never blocks a test. For the
    // question whether to replace a file, the save test relies on 1 letting the replacement go
    // ahead.
    int showMessage(const QString& text, const QString&, const QString&, const QString&, int) override
    {
        messages.append(text);
        return 1;
    }
    // Keeps only the latest rows, as each call replaces those before it.
    void displayInfoView(const QVariantList& shown) override { rows = shown; }

    QStringList messages;
    QVariantList rows;
};

class PhotoSharingScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The client is pointed at the relay before the bundle is loaded, so the screen never
        // exists without it.
        ASSERT_TRUE(relay.pointClientHere());
        QString error;
        ASSERT_TRUE(onlinetest::loadBundle(QStringLiteral("AddOn/PhotoSharing/kslmqphotosharingmain.plugin"), &error))
            << error.toStdString();
        // The class is looked up by name, so the bundle that brings it must be loaded first.
        // mainObject owns the object; main is only another view of it and must not be deleted.
        mainObject = platform::ClassRegistry::create(QStringLiteral("PhotoSharingMain"));
        main = dynamic_cast<IAddOnMainBasic*>(mainObject.get());
        ASSERT_TRUE(main);
        main->initialize(&host);
        window.resize(1100, 760);
        window.setCentralWidget(new QWidget);
        new QVBoxLayout(window.centralWidget());
        window.show();
    }
    void TearDown() override
    {
        // The view goes before the main object that made it. This also runs when SetUp stopped
        // early, so main may still be null here and leave() may have nothing to do.
        leave();
        if (main)
            main->unInitialize();
    }

    // Shows the screen the way the host does on every visit.
    void enter()
    {
        // The main object is kept across visits while the view is asked for anew, so whatever a
        // second visit restores has outlived leave().
        viewObject = main->createInterface(QStringLiteral("PhotoSharingView"));
        view = dynamic_cast<IAddOnView*>(viewObject);
        // A failed ASSERT in a helper returns from the helper only; the test that called it goes
        // on.
        ASSERT_TRUE(view);
        view->initialize();
        QWidget* addOnView = nullptr;
        QWidget* controlView = nullptr;
        QMenu* menu = nullptr;
        ASSERT_EQ(view->createView(&window, &addOnView, &controlView, &menu), 0u);
        ASSERT_TRUE(addOnView && controlView && menu);
        window.centralWidget()->layout()->addWidget(addOnView);
        window.centralWidget()->layout()->addWidget(controlView);
        screen = addOnView;
        // Runs the event loop for a moment, so that layout and posted work are done before the
        // test touches the controls.
        QTest::qWait(50);
    }
    void leave()
    {
        // Makes a second call harmless: a test may leave by itself and TearDown calls this again.
        if (!view)
            return;
        // Taken out of the window first, because a parent widget deletes its children and the
        // add-on is about to tear down its own view.
        screen->setParent(nullptr);
        view->unInitialize();
        // Takes the very pointer createInterface() gave, not the cast one, which is why both are
        // kept.
        main->releaseInterface(viewObject);
        view = nullptr;
        screen = nullptr;
    }

    template <class T>
    T* find(const char* name) const
    {
        // Looks below the current screen by object name and type, so it needs a visit in progress.
        // It gives null when nothing matches, as when a control is renamed.
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    GXCollectionView* grid() const { return find<GXCollectionView>("photoGrid"); }
    QByteArray lastSearch() const
    {
        QByteArray path;
        // Goes through the whole list and keeps the last match, since picture requests are in it
        // too; with no search so far the result is empty.
        for (const testhttp::Request& r : relay.server.requests()) {
            if (r.path.contains("PublicSearch"))
                path = r.path;
        }
        return path;
    }

    void search(const QString& words)
    {
        // setText replaces what an earlier search left in the field. The wait after the key lets
        // the event loop deliver the answer and the thumbnails; checks made right after the key
        // would see the old page.
        find<QLineEdit>("searchField")->setText(words);
        QTest::keyClick(find<QLineEdit>("searchField"), Qt::Key_Return);
        QTest::qWait(100);
    }

    void shoot(const char* name)
    {
        const QByteArray folder = qgetenv("LUMENO_SHOT_DIR");
        if (!folder.isEmpty())
            window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
    }

    // Members are destroyed in reverse order, so the window goes first, then the main object, and
    // only later the host it was given a pointer to, the relay and the home folder.
    testsupport::TempHome home;
    onlinetest::RelayStandIn relay;
    FakeHost host;
    std::unique_ptr<platform::Object> mainObject;
    IAddOnMainBasic* main = nullptr;
    platform::Object* viewObject = nullptr;
    IAddOnView* view = nullptr;
    QWidget* screen = nullptr;
    QMainWindow window;
};

TEST_F(PhotoSharingScreen, AKeywordSearchFillsTheGridAndPagingKeepsTheQuery)
{
    // Photos 1 to 30 of 190 on 7 pages: six full pages make 180 and the seventh holds the last 10.
    relay.setSearchAnswer(relay.pageOfPhotos(1, 30, 190, 7));
    enter();
    // The words begin with an ideographic space (U+3000) and an ordinary one and end with two
    // ordinary ones.
    search(QString::fromUtf8("\xE3\x80\x80 tower  "));
    ASSERT_EQ(grid()->count(), 30);
    EXPECT_EQ(find<QLabel>("resultText")->text(), QStringLiteral("190 found"));
    EXPECT_EQ(find<QLabel>("totalPages")->text(), QStringLiteral("/ 7"));
    EXPECT_EQ(find<QLineEdit>("searchField")->text(), QStringLiteral("tower")) << "trimmed of both kinds of space";
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(QLatin1Char('|')).toStdString();
    // One request per result: a search fetches the thumbnails and no full-size picture.
    EXPECT_EQ(relay.hits("/pictures/"), 30);
    ASSERT_EQ(host.rows.size(), 2) << "the first photo is active";
    EXPECT_EQ(host.rows[0].toMap().value(QStringLiteral("Value")).toString(), QStringLiteral("photo1"));
    EXPECT_EQ(host.rows[1].toMap().value(QStringLiteral("Value")).toString(), QStringLiteral("author of photo1"));
    shoot("photosharing-search.png");

    // Changing the order without searching again does not change the query of the next page.
    find<QComboBox>("orderPopup")->setCurrentIndex(1);
    relay.setSearchAnswer(relay.pageOfPhotos(31, 30, 190, 7));
    QTest::mouseClick(find<QPushButton>("nextPage"), Qt::LeftButton);
    QTest::qWait(100);
    // Sort=1 goes with index 0 of the popup, the order the search was made with, although the
    // popup stood at 1 when the page was turned.
    EXPECT_TRUE(lastSearch().contains("&Sort=1&Per_Page=30&License=0,1,2,3,4,5,6&Page=2")) << lastSearch().constData();
    EXPECT_EQ(find<QComboBox>("orderPopup")->currentIndex(), 0) << "set back to the stored query";
    EXPECT_EQ(find<QLineEdit>("pageField")->text(), QStringLiteral("2"));
    ASSERT_EQ(grid()->count(), 30);
    QTest::mouseClick(find<QPushButton>("previousPage"), Qt::LeftButton);
    QTest::qWait(100);
    // The relay still answers with photos 31 to 60; only the page number asked for matters here.
    EXPECT_TRUE(lastSearch().contains("&Page=1"));
    const int searches = relay.hits("PublicSearch");
    QTest::mouseClick(find<QPushButton>("previousPage"), Qt::LeftButton);
    EXPECT_EQ(relay.hits("PublicSearch"), searches) << "there is no page before the first";
}

TEST_F(PhotoSharingScreen, TheLastRowOfTheRecentKeywordsClearsThem)
{
    relay.setSearchAnswer(relay.pageOfPhotos(1, 30, 40, 2));
    enter();
    QCompleter* completer = find<QLineEdit>("searchField")->completer();
    ASSERT_TRUE(completer);
    // Captures the completer variable by reference, so after the second visit, when the variable
    // is set to the new completer, the same function reads the new list.
    const auto rows = [&] { return qobject_cast<QStringListModel*>(completer->model())->stringList(); };
    const auto choose = [&](int row) {
        // Sends the signal a click on the row would send, so the popup list need not be open.
        emit completer->activated(completer->model()->index(row, 0));
        QTest::qWait(50);
    };
    if (!rows().isEmpty())
        choose(int(rows().size()) - 1); // keywords of earlier runs
    EXPECT_TRUE(rows().isEmpty()) << "no keywords, no clearing row";
    search(QStringLiteral("harbour"));
    search(QStringLiteral("tower"));
    // The latest keyword comes first, and the clearing row is there only while there is a keyword
    // to clear.
    ASSERT_EQ(rows(), (QStringList { "tower", "harbour", "Clear the recent searches" }));

    choose(1);
    EXPECT_EQ(rows().size(), 3) << "a keyword row only fills the field";
    // Two keywords take rows 0 and 1, so the clearing row is row 2.
    choose(2);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(find<QLineEdit>("searchField")->text().isEmpty());
    leave();
    enter();
    completer = find<QLineEdit>("searchField")->completer();
    EXPECT_TRUE(rows().isEmpty()) << "the cleared list is what the settings keep";
}

TEST_F(PhotoSharingScreen, MissingThumbnailsAreDroppedAndAnAllMissingPageIsToldOncePerKeyword)
{
    relay.setSearchAnswer(relay.pageOfPhotos(1, 30, 60, 2));
    {
        // The relay reads this set on its server's side while the test runs, so changes are made
        // under its lock.
        std::lock_guard<std::mutex> guard(relay.lock);
        relay.missingPictures = { "t/photo3.jpg", "t/photo7.jpg" };
    }
    enter();
    search(QStringLiteral("bridge"));
    // 30 results less the 2 missing ones. As long as some photos remain, nothing is said.
    EXPECT_EQ(grid()->count(), 28);
    EXPECT_TRUE(host.messages.isEmpty());

    {
        std::lock_guard<std::mutex> guard(relay.lock);
        // Covers photos 1 to 60, so both this page and the next one have nothing left to show.
        for (int i = 1; i <= 60; ++i)
            relay.missingPictures.insert("t/photo" + QByteArray::number(i) + ".jpg");
    }
    search(QStringLiteral("bridge"));
    EXPECT_EQ(grid()->count(), 0);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0], QStringLiteral("None of the photos of this page can be shown any more."));
    // Photos 31 to 60 are missing too. Turning to them is still the same search, so the count of
    // messages must stay at 1.
    relay.setSearchAnswer(relay.pageOfPhotos(31, 30, 60, 2));
    find<QLineEdit>("pageField")->setText(QStringLiteral("1"));
    QTest::mouseClick(find<QPushButton>("nextPage"), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(host.messages.size(), 1) << "once per keyword";
    search(QStringLiteral("river"));
    EXPECT_EQ(host.messages.size(), 2) << "a new search tells again";
}

// Every search that fails takes the earlier page off the screen (the grid, the number found and
// the page bar), and its message says what the service answered.
TEST_F(PhotoSharingScreen, AFailedSearchClearsTheEarlierPageAndSaysWhatCame)
{
    enter();
    // Used twice: with status 200 the message has to quote the page's title, with status 502 it
    // has to name the status.
    const QByteArray page = "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>"
                            "<body><h1>502 Bad Gateway</h1></body></html>";
    // The told text need only be a part of the message. The name with control characters is built
    // with its length, 9 bytes, because a NUL would otherwise end it after "sun".
    const struct {
        const char* what;
        int http;
        QByteArray answer;
        const char* told;
    } cases[] = {
        { "nothing found", 200, "<rsp stat=\"ok\"><photos pages=\"0\" perpage=\"30\" total=\"0\"></photos></rsp>",
          "No photos were found." },
        { "an error page", 200, page,
          "not a list of photos, so nothing can be shown for this search. Try again later.\nThe photo service "
          "answered: a web page titled \u201c502 Bad Gateway\u201d." },
        { "an error status", 502, page, "The photo service answered: HTTP 502 Bad Gateway." },
        { "negative counts", 200,
          "<rsp stat=\"ok\"><photos pages=\"-3\" perpage=\"30\" total=\"-15\">" + onlinetest::photoXml("x", "x.jpg")
              + "</photos></rsp>",
          "The photo service answered: a list of photos whose counts are no counts (total \u201c-15\u201d, pages "
          "\u201c-3\u201d)." },
        // With NUL and control characters.
        { "no XML", 200,
          "<rsp stat=\"ok\"><photos pages=\"1\" perpage=\"30\" total=\"90\">"
              + onlinetest::photoXml(QByteArray("sun\0\x01\x1b[2J", 9), "sun.jpg") + "</photos></rsp>",
          "not an XML document" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a good page, so there is something to clear. The status has to be
        // set back as well, since the case before may have left 502.
        relay.searchHttp = 200;
        relay.setSearchAnswer(relay.pageOfPhotos(1, 15, 45, 3));
        search(QStringLiteral("clouds"));
        ASSERT_EQ(grid()->count(), 15);
        ASSERT_EQ(find<QLabel>("totalPages")->text(), QStringLiteral("/ 3"));
        // Dropped after the good search, so that the one message expected below can only come from
        // the failing one.
        host.messages.clear();

        relay.searchHttp = c.http;
        relay.setSearchAnswer(c.answer);
        search(QStringLiteral("nothing-like-this"));
        ASSERT_EQ(host.messages.size(), 1);
        EXPECT_TRUE(host.messages[0].contains(QString::fromUtf8(c.told))) << host.messages[0].toStdString();
        EXPECT_EQ(grid()->count(), 0) << "the earlier page stays";
        EXPECT_TRUE(find<QLabel>("resultText")->text().isEmpty()) << find<QLabel>("resultText")->text().toStdString();
        EXPECT_TRUE(find<QLabel>("totalPages")->text().isEmpty()) << find<QLabel>("totalPages")->text().toStdString();
        EXPECT_TRUE(find<QLineEdit>("pageField")->text().isEmpty());
        EXPECT_FALSE(find<QLineEdit>("pageField")->isEnabled());
        EXPECT_FALSE(find<QPushButton>("nextPage")->isEnabled());
        EXPECT_FALSE(find<QPushButton>("previousPage")->isEnabled());
    }
    shoot("photosharing-failed.png");

    host.messages.clear();
    // The last case left the page bar empty and disabled; blank words must neither search nor
    // complain.
    search(QStringLiteral("   "));
    EXPECT_TRUE(host.messages.isEmpty()) << "blank words start nothing";
    // Away and back: nothing of the earlier page comes back either.
    leave();
    enter();
    EXPECT_EQ(grid()->count(), 0);
}

// A result whose thumbnail is no picture (a web page where a JPEG should be) keeps its place in
// the grid with a placeholder; only those whose thumbnails are missing (404) go.
TEST_F(PhotoSharingScreen, AThumbnailThatIsNoPictureShowsAPlaceholder)
{
    // Puts the photos' addresses on the relay. The keys of its pictures and missing lists are the
    // paths below this one: "t/" leads to thumbnails, "i/" to full-size pictures.
    const QByteArray pictures = relay.server.url(QStringLiteral("/pictures")).toEncoded();
    relay.setSearchAnswer("<rsp stat=\"ok\"><photos pages=\"1\" perpage=\"30\" total=\"3\">"
                          + onlinetest::photoXml("page", "page.jpg", pictures)
                          + onlinetest::photoXml("empty", "empty.jpg", pictures)
                          + onlinetest::photoXml("real", "real.jpg", pictures) + "</photos></rsp>");
    {
        std::lock_guard<std::mutex> guard(relay.lock);
        // Given as an ordinary answer and not as a 404, so the download succeeds and only reading
        // it as a picture fails. That difference decides between a placeholder and a dropped
        // result.
        relay.pictures.insert("t/page.jpg", "<html><body>Sorry, this photo is gone</body></html>");
        relay.pictures.insert("t/empty.jpg", "");
    }
    enter();
    search(QStringLiteral("lake"));
    ASSERT_EQ(grid()->count(), 3);
    EXPECT_EQ(find<QLabel>("resultText")->text(), QStringLiteral("3 found"));
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(QLatin1Char('|')).toStdString();
    // The placeholder is drawn on an even dark grey; the site's pictures are coloured.
    QStringList placeholders;
    for (const auto& object : grid()->objects()) {
        auto* thumbnail = dynamic_cast<GXThumbnailCollectionViewItemObject*>(object.get());
        ASSERT_TRUE(thumbnail);
        const QImage shown = thumbnail->image();
        ASSERT_FALSE(shown.isNull()) << thumbnail->accessibleName().toStdString();
        // Tests two opposite corners, two pixels in from the edges: in an image 100 wide these are
        // columns 2 and 97. Both must have the exact grey, so one dark pixel in a real picture is
        // not enough.
        if (shown.pixel(2, 2) == qRgb(72, 72, 72) && shown.pixel(shown.width() - 3, shown.height() - 3) == qRgb(72, 72, 72))
            placeholders << thumbnail->accessibleName();
    }
    // Compared in grid order, which also shows that the two kept their places before the real
    // picture.
    EXPECT_EQ(placeholders, (QStringList { "page", "empty" }));
    shoot("photosharing-placeholders.png");
}

TEST_F(PhotoSharingScreen, LeavingAndComingBackRestoresTheGridSelectionAndBars)
{
    relay.setSearchAnswer(relay.pageOfPhotos(1, 30, 95, 4));
    enter();
    search(QStringLiteral("harbour"));
    ASSERT_EQ(grid()->count(), 30);
    // Changed after the search and not searched again: a return must bring back the bar as it was
    // left, not as the last query had it.
    find<QComboBox>("licensePopup")->setCurrentIndex(2);
    grid()->layoutManager()->selectOfIndexSet(GXIndexSet { 4, 6 }, false, 6);
    leave();

    // Taken between the visits, so any thumbnail fetched again on the way back would raise the
    // count.
    const int pictures = relay.hits("/pictures/");
    enter();
    ASSERT_EQ(grid()->count(), 30);
    EXPECT_EQ(relay.hits("/pictures/"), pictures) << "restored from the view state, not fetched";
    EXPECT_EQ(find<QLineEdit>("searchField")->text(), QStringLiteral("harbour"));
    EXPECT_EQ(find<QLabel>("resultText")->text(), QStringLiteral("95 found"));
    EXPECT_EQ(find<QLineEdit>("pageField")->text(), QStringLiteral("1"));
    EXPECT_EQ(find<QComboBox>("licensePopup")->currentIndex(), 2);
    const GXIndexSet selected = grid()->layoutManager()->selectedIndexes();
    EXPECT_EQ(selected, (GXIndexSet { 4, 6 }));
    shoot("photosharing-restored.png");
}

TEST_F(PhotoSharingScreen, SavingWritesTheArrivedPhotosUnderDistinctSafeNames)
{
    const QByteArray pictures = relay.server.url(QStringLiteral("/pictures")).toEncoded();
    // Two photos share one file name, one has lost its full-size picture, and one has a name with
    // encoded slashes that would climb out of the folder if they were decoded.
    relay.setSearchAnswer("<rsp stat=\"ok\"><photos pages=\"1\" perpage=\"30\" total=\"4\">"
                          + onlinetest::photoXml("lake", "same.jpg", pictures)
                          + onlinetest::photoXml("hill", "same.jpg", pictures)
                          + onlinetest::photoXml("gone", "gone.jpg", pictures)
                          + onlinetest::photoXml("dots", "..%2F..%2Fescape.jpg", pictures) + "</photos></rsp>");
    {
        std::lock_guard<std::mutex> guard(relay.lock);
        // Only the full-size picture is missing; the thumbnail still arrives, so the grid shows
        // all four and the loss comes out at saving.
        relay.missingPictures = { "i/gone.jpg" };
    }
    enter();
    search(QStringLiteral("lake"));
    ASSERT_EQ(grid()->count(), 4);

    // The first photo becomes active after a search, so the selection is emptied to reach the
    // message.
    grid()->layoutManager()->clearSelection();
    QTest::mouseClick(find<QPushButton>("saveButton"), Qt::LeftButton);
    ASSERT_EQ(host.messages.size(), 1);
    // Takes the message out of the list, so the counts after the save begin from nothing.
    EXPECT_EQ(host.messages.takeFirst(), QStringLiteral("Select the photos to save first."));

    // A catalog over the home folder: saved photos get their records.
    CORVEXHelper* catalog = CORVEXHelper::instance();
    QDir().mkpath(home.file(QStringLiteral("db")));
    catalog->setThumbnailFolderPath(home.file(QStringLiteral("db")));
    catalog->initializeDBWithPath(home.file(QStringLiteral("db/imgdata")));
    ASSERT_TRUE(catalog->isCatalogOpen()) << catalog->catalogOpenError().toStdString();
    PreferenceSettings settings;
    auto view = std::make_shared<ViewSettings>();
    // The target folder lies inside the home folder, which is managed here, so the saved files
    // belong in the catalog.
    view->setManagedFolderArray({ home.path() });
    view->setUseFaceDetection(false);
    settings.setViewSettings(view);
    catalog->setPreferenceSettings(&settings);
    // The catalog holds a pointer to the local settings. This guard is declared after them, so it
    // runs before they are destroyed, also when an ASSERT ends the test early.
    const auto closeCatalog = qScopeGuard([catalog] {
        catalog->setPreferenceSettings(nullptr);
        catalog->terminateDB();
        CORVEXHelper::terminate();
    });

    const QString folder = home.file(QStringLiteral("Saved"));
    QDir().mkpath(folder);
    // A file already in the way brings up the question about replacing it; its old content shows
    // later whether it was replaced.
    QFile existing(folder + QStringLiteral("/same.jpg"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();

    grid()->layoutManager()->selectAll();
    bool noticeShown = false;
    // Held in a named std::function because the handler starts the timer again with itself. It is
    // captured by reference and must stay alive until the save window is answered.
    const std::function<void()> answerSaveWindow = [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        if (dialog->objectName() == QLatin1String("copyrightWindow")) {
            // The notice comes first; OK without the check box keeps it for the next save.
            noticeShown = true;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Copyright"));
            if (!qgetenv("LUMENO_SHOT_DIR").isEmpty())
                dialog->grab().save(QString::fromLocal8Bit(qgetenv("LUMENO_SHOT_DIR")) + QStringLiteral("/photosharing-copyright.png"));
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
            // The save window opens only after this one has closed and the handler has returned,
            // so it needs a timer of its own.
            QTimer::singleShot(300, answerSaveWindow);
            return;
        }
        if (!qgetenv("LUMENO_SHOT_DIR").isEmpty())
            dialog->grab().save(QString::fromLocal8Bit(qgetenv("LUMENO_SHOT_DIR")) + QStringLiteral("/photosharing-save.png"));
        dialog->findChild<QLineEdit*>(QStringLiteral("folderPathText"))->setText(folder);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text().contains(QStringLiteral("Save")))
                button->click();
        }
    };
    // Started before the click, because the click does not return while the modal windows are
    // open; the timer fires inside their event loop.
    QTimer::singleShot(300, answerSaveWindow);
    QTest::mouseClick(find<QPushButton>("saveButton"), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_TRUE(noticeShown) << "the copyright notice comes before the save window";

    // Asked once for the two photos named same.jpg: the first replaces the file that was there,
    // the second gets a free name, same_0001.jpg, without a question.
    EXPECT_EQ(host.messages.count(QStringLiteral("A file of this name exists already. Replace it?")), 1);
    EXPECT_EQ(host.messages.count(QStringLiteral("Some photos are no longer on the photo service and were not saved.")), 1);
    // Three files for four photos, as the missing one leaves none. "..%2F..%2Fescape.jpg" loses
    // its leading dots and keeps %2F as plain characters, so it stays one name inside the folder.
    const QStringList written = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList { QStringLiteral("%2F..%2Fescape.jpg"), QStringLiteral("same.jpg"),
                                      QStringLiteral("same_0001.jpg") }));
    QFile replaced(folder + QStringLiteral("/same.jpg"));
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_NE(replaced.readAll(), QByteArray("old"));
    EXPECT_TRUE(QDir(home.path()).entryList({ QStringLiteral("escape.jpg") }, QDir::Files).isEmpty());
    for (const QString& name : written) {
        CorvexObjectPtr file;
        // A result of 0 alone is not enough; the object must be filled in too for the file to have
        // its record.
        EXPECT_EQ(catalog->getFileObjectFromPath(folder + QLatin1Char('/') + name, &file), 0u) << name.toStdString();
        EXPECT_TRUE(file) << name.toStdString();
    }
}

TEST_F(PhotoSharingScreen, DraggingOntoAFolderNodeListsTheDownloadedFilesAndCleansUp)
{
    const QByteArray pictures = relay.server.url(QStringLiteral("/pictures")).toEncoded();
    relay.setSearchAnswer("<rsp stat=\"ok\"><photos pages=\"1\" perpage=\"30\" total=\"3\">"
                          + onlinetest::photoXml("lake", "lake.jpeg", pictures)
                          + onlinetest::photoXml("hill", "hill.jpg", pictures)
                          + onlinetest::photoXml("gone", "gone.jpg", pictures) + "</photos></rsp>");
    {
        std::lock_guard<std::mutex> guard(relay.lock);
        // As the thumbnail is still there, the photo can be selected and dragged, and is found
        // missing only at the drop.
        relay.missingPictures = { "i/gone.jpg" };
    }
    enter();
    search(QStringLiteral("lake"));
    ASSERT_EQ(grid()->count(), 3);
    IGXCollectionViewDelegate* delegate = grid()->delegate();
    ASSERT_TRUE(delegate);
    EXPECT_EQ(delegate->collectionViewWillDragAndDrop(grid()), QStringList { "PHOTOSHARING" });

    // Reads the file list of the first entry in the drag data. A missing key or a wrong type gives
    // an empty value at each step, so broken data yields an empty list and no crash.
    const auto content = [](const QMimeData& data) {
        const auto root = platform::PropertyList::fromData(data.data(GXCollectionView::kPasteboardTypeGMenu));
        return root ? root->toMap().value("TypeInfoList").toList().value(0).toMap().value("Content").toStringList() : QStringList();
    };
    QMimeData empty;
    grid()->layoutManager()->clearSelection();
    // Refused before anything is written, so the drag data has no entry of this type either.
    EXPECT_EQ(delegate->draggingViewWillDrag(grid(), &empty), 0x8000ffffu) << "nothing selected, no drag";
    EXPECT_FALSE(empty.hasFormat(GXCollectionView::kPasteboardTypeGMenu));

    // atStart holds what the drag carries before anything is fetched, the missing photo included;
    // saved holds what is on disk at the drop, in sorted order. A single lake.jpeg becomes
    // lake.jpg, but keeps its own ending among several.
    const struct {
        const char* what;
        GXIndexSet selection;
        QStringList atStart;
        QStringList saved;
    } cases[] = {
        { "one photo: its base name with .jpg", GXIndexSet { 0 }, { "lake.jpeg" }, { "lake.jpg" } },
        { "several: their own names, the missing one left out", GXIndexSet { 0, 1, 2 },
          { "lake.jpeg", "hill.jpg", "gone.jpg" }, { "hill.jpg", "lake.jpeg" } },
    };
    for (const auto& c : cases) {
        // Passes the last index of the selection, 2 for {0, 1, 2}, so a case must not have an
        // empty selection.
        grid()->layoutManager()->selectOfIndexSet(c.selection, false, *c.selection.rbegin());
        QMimeData data;
        ASSERT_EQ(delegate->draggingViewWillDrag(grid(), &data), 0u) << c.what;
        EXPECT_EQ(content(data), c.atStart) << c.what;

        const QVariantMap node { { "FullPath", "/home/u/Pictures/Trips/2024/05" } };
        // The drop fetches the photos and replaces the bare names in the same data object with
        // full paths, which is why the content is read again.
        ASSERT_EQ(delegate->draggingViewWillDrop(grid(), &data, node), 0u) << c.what;
        const QStringList paths = content(data);
        QStringList names;
        for (const QString& path : paths) {
            EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
            EXPECT_EQ(QFileInfo(path).dir().dirName(), QStringLiteral("05")) << "the node's own name";
            names << QFileInfo(path).fileName();
        }
        // Sorted because downloads that run side by side may end in a different order each time.
        names.sort();
        EXPECT_EQ(names, c.saved) << c.what;
        ASSERT_FALSE(paths.isEmpty());
        // Two steps up from a file: from LMQ_PS_.../05/lake.jpg to 05 and then to the private
        // folder. The check before it is needed, as first() must not be called on an empty list.
        const QString unique = QFileInfo(QFileInfo(paths.first()).absolutePath()).absolutePath();
        EXPECT_TRUE(QFileInfo(unique).fileName().startsWith("LMQ_PS_"));
        // Until this call the files have to stay, since the receiver of the drop reads them from
        // the private folder.
        EXPECT_EQ(delegate->draggingViewDidDrop(grid(), &data, node, true), 0u);
        EXPECT_FALSE(QFileInfo::exists(unique)) << "the private folder goes after the drop";
        host.messages.clear();
    }
}

} // namespace
