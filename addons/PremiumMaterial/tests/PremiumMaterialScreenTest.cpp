// The add-on from its main bundle, as the host drives it, against the content site's
// stand-in: the notice, the site page whose script call downloads a material under the
// progress sheet, then the manager with the material under its category title, sorting,
// zooming, a new work through the paper-size window, and deleting. LUMENO_SHOT_DIR, when set,
// receives screenshots.
#include "PremiumMaterialTestSupport.h"

#include "online/tests/OnlineTestSupport.h"

#include "common/contract/IAddOnMainBasic.h"
#include "common/contract/IAddOnView.h"
#include "common/ui/tests/ModalHelper.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "controls/stack/GXTitleThumbnailStackView.h"
#include "controls/stack/GXTitleThumbnailViewItemInfo.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

// Loads the built add-on bundles, creates the main object by its registered name and shows its
// views in a plain window, with a fake host and a local content site around them. A test writes
// the settings, initializes the main object and enters a view; leaving goes back in the opposite
// order. The page's script asks for downloads through the bridge, the files land under the host's
// data root, and the manager view lists them. Notices and questions run modally and block their
// caller, so the answer to one is prepared before the call that opens it. The host records
// messages and liaisons for the tests to take.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    // The AddressSanitizer runtime looks this function up by name, hence the C linkage, the
    // default visibility and the used attribute. The option stops it from reporting a delete whose
    // type has another size than the one allocated.
    return "new_delete_type_mismatch=0";
}

using namespace premiumtest;

namespace {

// A screen reader reads the widget by its name or by a label tied to it.
bool readByName(QWidget* widget)
{
    // A missing widget counts as unreadable, so a wrong object name fails the check instead of
    // crashing it.
    QAccessibleInterface* readable = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return readable && (!readable->text(QAccessible::Name).trimmed().isEmpty() || !readable->relations(QAccessible::Label).isEmpty());
}

// ZIP1, XML1, ZIP2 and XML2 are placeholders that a test replaces with addresses. One download
// call takes a single string: the archive's address, a comma, the description's address. The
// script runs on load and does nothing where the bridge object is absent.
const QByteArray kPage = R"(<!DOCTYPE html><html><head><title>Design Material</title><style>
body { font-family: sans-serif; background: #f3efe6; color: #333; margin: 40px; }
.card { display: inline-block; width: 220px; margin: 12px; padding: 12px; background: white; border-radius: 8px;
        box-shadow: 0 2px 6px rgba(0,0,0,.15); } .pic { height: 120px; border-radius: 4px; }
</style><script>
window.addEventListener('load', function () {
    if (window.externalcocoa) {
        window.externalcocoa.InvokeMeFromJavascript('executeDownload', 'ignored');
        window.externalcocoa.InvokeMeFromJavascript('download', 'ZIP1,XML1');
        window.externalcocoa.InvokeMeFromJavascript('download', 'ZIP2,XML2');
    }
});
</script></head><body><h1>Design Material</h1>
<div class="card"><div class="pic" style="background:#2a8f8f"></div><p>Spring Garden</p></div>
<div class="card"><div class="pic" style="background:#b8452e"></div><p>Winter Lights</p></div>
</body></html>)";

// Holds one add-on and at most one shown view at a time. The view pointer is the mark that a view
// is shown: enter sets it and leave clears it.
class PremiumMaterialScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openCatalog(home.file(QStringLiteral("catalog"))));
        QString error;
        ASSERT_TRUE(onlinetest::loadBundle(QStringLiteral("PlugIns/kslmqprinthelper.plugin"), &error)) << error.toStdString();
        ASSERT_TRUE(onlinetest::loadBundle(QStringLiteral("AddOn/PremiumMaterial/kslmqpremiummaterialmain.plugin"), &error))
            << error.toStdString();
        // The class is created by name once its bundle is loaded, and the test works with it
        // through the interface alone.
        mainObject = platform::ClassRegistry::create(QStringLiteral("PremiumMaterialMain"));
        main = dynamic_cast<IAddOnMainBasic*>(mainObject.get());
        ASSERT_TRUE(main);
        window.resize(1100, 760);
        window.setCentralWidget(new QWidget);
        new QVBoxLayout(window.centralWidget());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        // Does nothing if the test has already left its view. A test that uninitializes the add-on
        // itself sets main to null, so that it is not done twice here; main is also null when
        // SetUp stopped early.
        leave();
        if (main)
            main->unInitialize();
        closeCatalog();
    }

    void writeSettings(const QVariantMap& settings)
    {
        // Each test calls this before main->initialize, so the add-on starts with these settings.
        ASSERT_TRUE(QDir().mkpath(host.dataRoot + "/DXR"));
        ASSERT_TRUE(platform::PropertyList::writeFile(host.dataRoot + "/DXR/PremiumMaterialSettings.plist", settings));
    }
    // Shows a view the way the host does.
    void enter(const char* className)
    {
        // The main object hands out the view and gets it back through releaseInterface, so the
        // test must not delete it.
        viewObject = main->createInterface(QLatin1String(className));
        view = dynamic_cast<IAddOnView*>(viewObject);
        ASSERT_TRUE(view);
        view->initialize();
        QWidget* controlView = nullptr;
        QMenu* menu = nullptr;
        // Zero means success; the call fills in the screen, the control view and the menu.
        ASSERT_EQ(view->createView(&window, &screen, &controlView, &menu), 0u);
        ASSERT_TRUE(screen && controlView && menu);
        window.centralWidget()->layout()->addWidget(screen);
        window.centralWidget()->layout()->addWidget(controlView);
        control = controlView;
        // The view is told only after both widgets are in the window's layout.
        view->notifyViewAdded();
        QTest::qWait(50);
    }
    void leave()
    {
        if (!view)
            return;
        view->destroyView();
        // The layout made the window the parent of both widgets, and a parent deletes its
        // children. They are taken out before the view is released, so the window no longer has a
        // claim on them.
        screen->setParent(nullptr);
        control->setParent(nullptr);
        view->unInitialize();
        main->releaseInterface(viewObject);
        view = nullptr;
    }
    // Runs `answer` on the next modal dialog that opens (the notices and windows run modally).
    void whenModal(std::function<void(QDialog*)> answer)
    {
        // The caller is blocked inside the dialog's own event loop, where a timer still fires; it
        // looks for the active modal widget every 30 ms.
        auto* timer = new QTimer(&window);
        timer->setInterval(30);
        QObject::connect(timer, &QTimer::timeout, &window, [timer, answer] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Stopped before the wait below, which runs events and would otherwise enter this
                // handler again. One call therefore answers one dialog; a second dialog needs
                // another call.
                timer->stop();
                timer->deleteLater();
                QTest::qWait(100);
                answer(dialog);
            }
        });
        timer->start();
    }
    static void click(QWidget* root, const char* name)
    {
        auto* button = root->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        // Qt ignores click() on a disabled button, so that case shows only in what the test checks
        // next.
        button->click();
    }
    void shoot(QWidget* widget, const char* name)
    {
        const QByteArray folder = qgetenv("LUMENO_SHOT_DIR");
        if (!folder.isEmpty())
            widget->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
    }
    bool waitFor(const std::function<bool()>& condition, int ms = 20000)
    {
        // The condition is tried before the first wait and once more after the last: 20000 ms
        // gives up to 400 tries and a final one. The wait runs the event loop, so downloads and
        // the page go on. The condition may run many times and must allow for that.
        for (int waited = 0; waited < ms; waited += 50) {
            if (condition())
                return true;
            QTest::qWait(50);
        }
        return condition();
    }
    GXTitleThumbnailStackView* stack() const { return screen->findChild<GXTitleThumbnailStackView*>(QStringLiteral("materialStack")); }
    // Group titles with the theme ids of their thumbnails, in display order.
    QList<QPair<QString, QStringList>> groups() const
    {
        QList<QPair<QString, QStringList>> shown;
        for (const GXStackObject& object : stack()->objects()) {
            const auto group = GXTitleThumbnailViewItemInfo::fromStackObject(object);
            QStringList ids;
            for (const auto& item : group->objects()) {
                const auto* thumb = dynamic_cast<const GXThumbnailCollectionViewItemObject*>(item.get());
                // The id is the name of the folder two levels above the file:
                // .../SPRING01.lmq/template/thumbnail.jpg gives SPRING01.lmq, and the part before
                // the first dot is SPRING01.
                ids.append(QFileInfo(QFileInfo(thumb->filePath()).path()).dir().dirName().section('.', 0, 0));
            }
            shown.append({ group->title(), ids });
        }
        return shown;
    }
    QAction* menuAction(int tag) const
    {
        // Searches submenus depth first and returns null if no action has the tag. An action
        // without data reads as 0, so 0 cannot serve as a tag.
        std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
            for (QAction* a : menu->actions()) {
                if (a->data().toInt() == tag)
                    return a;
                if (a->menu())
                    if (QAction* inner = find(a->menu()))
                        return inner;
            }
            return nullptr;
        };
        return find(stack()->menu());
    }

    // Declared first because the host takes its data root from it; members are destroyed in
    // reverse, so the folder also outlasts the host and the window.
    testsupport::TempHome home;
    FakeHost host { home.file(QStringLiteral("AddOnData")) };
    ContentSite site;
    // This pointer owns the add-on; main below is the same object seen through its interface and
    // goes with it.
    std::unique_ptr<platform::Object> mainObject;
    IAddOnMainBasic* main = nullptr;
    platform::Object* viewObject = nullptr;
    IAddOnView* view = nullptr;
    QWidget* screen = nullptr;
    QWidget* control = nullptr;
    QMainWindow window;
};

// One long journey on purpose of state: the manager's half works on the materials that the site's
// half has downloaded, and the deletion at the end needs both.
TEST_F(PremiumMaterialScreen, TheSitesScriptCallDownloadsMaterialsThatTheManagerListsSortsUsesAndDeletes)
{
    Material spring;
    spring.id = QStringLiteral("SPRING01");
    spring.category = QStringLiteral("c1t1d1");
    Material winter;
    winter.id = QStringLiteral("WINTER02");
    winter.addOn = QStringLiteral("CardPrint");
    winter.category = QStringLiteral("c2t1d1");
    winter.templateName = QStringLiteral("Winter Lights");
    winter.artist = QStringLiteral("Bo Artist");
    // The add-on left at its default puts this material under CollagePrint, while the second one
    // names CardPrint, so the two land in different folders and groups.
    site.addMaterial(spring, archiveOf(QStringLiteral("template"), QColor(0x2a, 0x8f, 0x8f)));
    site.addMaterial(winter, archiveOf(QStringLiteral("template"), QColor(0xb8, 0x45, 0x2e)));
    QByteArray page = kPage;
    page.replace("ZIP1", site.url("/zip/SPRING01.zip").toEncoded()).replace("XML1", site.url("/desc/SPRING01.xml").toEncoded());
    page.replace("ZIP2", site.url("/zip/WINTER02.zip").toEncoded()).replace("XML2", site.url("/desc/WINTER02.xml").toEncoded());
    testhttp::Reply html;
    html.contentType = "text/html";
    html.pieces = { page };
    site.setReply("/page", html);
    writeSettings({ { "url", site.url("/page").toString() } });
    ASSERT_EQ(main->initialize(&host), 1);

    // The notice first; accepting it without the box stores nothing.
    bool noticeShown = false;
    // The box is left alone here; the saved settings are checked for that after the view is left.
    whenModal([&](QDialog* notice) {
        noticeShown = true;
        shoot(notice, "premium-notice.png");
        click(notice, "agreeButton");
    });
    enter("MaterialBrowserView");
    EXPECT_TRUE(noticeShown);
    auto* web = screen->findChild<QWebEngineView*>();
    ASSERT_TRUE(web);
    // WINTER02 belongs to the page's last call. Messages from the host are printed on a timeout,
    // since a failed download reports itself there.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(host.dataRoot + "/CardPrint/template/WINTER02.lmq/template/themeExInfo.xml"); }))
        << host.takeMessages().join('|').toStdString();
    // The sheet may be deleted or merely hidden when the work is done; both count as gone.
    ASSERT_TRUE(waitFor([&] { return !window.findChild<QDialog*>(QStringLiteral("materialProgressWindow"))
                                         || window.findChild<QDialog*>(QStringLiteral("materialProgressWindow"))->isHidden(); }));
    EXPECT_TRUE(web->isVisible());
    EXPECT_EQ(site.hits("/zip/"), 2) << "the call with executeDownload starts nothing";
    EXPECT_TRUE(host.takeMessages().isEmpty());
    EXPECT_EQ(host.displayModes, QList<int> { 1 }) << "the info view is hidden for the site";
    QTest::qWait(300);
    shoot(&window, "premium-site.png");
    // The view has to go before the settings file is read, because leaving is what writes it.
    leave();
    EXPECT_EQ(host.displayModes.last(), 0) << "and shown again afterwards";
    const auto saved = platform::PropertyList::readDictionaryFile(host.dataRoot + "/DXR/PremiumMaterialSettings.plist");
    ASSERT_TRUE(saved) << "written when the add-on's last view goes";
    EXPECT_FALSE(saved->contains(QStringLiteral("legalAgreementWeb"))) << "accepted without the box: asked again next time";

    // The manager: its own notice, then the two materials under their category titles.
    whenModal([&](QDialog* notice) { click(notice, "agreeButton"); });
    // The add-on is not initialized again: the same main object now shows another view, which has
    // a notice of its own.
    enter("MaterialManagerView");
    ASSERT_TRUE(stack());
    EXPECT_EQ(groups(), (QList<QPair<QString, QStringList>> { { "Collage", { "SPRING01" } }, { "Cards", { "WINTER02" } } }));
    QTest::qWait(300);
    shoot(&window, "premium-manager.png");

    // The materials and each control under them are read by a name.
    for (const char* name : { "zoomSlider", "zoomInButton", "zoomOutButton", "workshopButton" })
        EXPECT_TRUE(readByName(control->findChild<QWidget*>(QLatin1String(name)))) << name;
    EXPECT_TRUE(readByName(stack())) << "the materials";

    // Zoom and sort.
    const double scale = stack()->scale();
    click(control, "zoomInButton");
    EXPECT_GT(stack()->scale(), scale);
    // Triggering one sort entry must check it and leave the other unchecked.
    ASSERT_TRUE(menuAction(322));
    menuAction(322)->trigger();
    EXPECT_TRUE(menuAction(322)->isChecked());
    EXPECT_FALSE(menuAction(321)->isChecked());

    // A new work from one material: the paper-size window, then "Move" into its print add-on.
    stack()->selectAtTotalIndex(0);
    // Empties the record, so that the count below covers this new work alone.
    host.takeLiaisons();
    bool paperShown = false;
    whenModal([&](QDialog* paper) {
        paperShown = true;
        auto* list = paper->findChild<QListWidget*>(QStringLiteral("paperSizeList"));
        ASSERT_TRUE(list);
        EXPECT_TRUE(readByName(list)) << "the paper sizes";
        EXPECT_EQ(list->count(), 2);
        list->setCurrentRow(1);
        QTest::qWait(50);
        shoot(paper, "premium-papersize.png");
        click(paper, "okButton");
    });
    // Returns once the paper-size window has closed, so the results can be checked at once without
    // waiting.
    click(control, "workshopButton");
    EXPECT_TRUE(paperShown);
    QList<LiaisonCall> calls = host.takeLiaisons();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].flow, QStringLiteral("Move"));
    EXPECT_EQ(calls[0].action, QStringLiteral("CollagePrint"));
    // The second row was chosen, and its paper id travels with the theme id in one map.
    EXPECT_EQ(calls[0].params, (QVariantList { QVariantMap { { "theme", "SPRING01" }, { "paperSizeId", "L" } } }));
    EXPECT_TRUE(host.takeMessages().isEmpty());

    // The print add-on refuses (the material's folder went meanwhile): the user is told.
    host.liaisonAnswers.insert(QStringLiteral("CollagePrint"), 1);
    whenModal([&](QDialog* paper) {
        paper->findChild<QListWidget*>(QStringLiteral("paperSizeList"))->setCurrentRow(0);
        click(paper, "okButton");
    });
    click(control, "workshopButton");
    // One message is expected, and the single liaison checked next shows that the request was made
    // once and not repeated.
    EXPECT_EQ(host.takeMessages(), QStringList { "A new work could not be started with this design material. Its files may "
                                                 "be missing or damaged: delete it and download it again." });
    EXPECT_EQ(host.takeLiaisons().size(), 1);
    // Taken back, so that the deletion below does not meet the same refusal.
    host.liaisonAnswers.remove(QStringLiteral("CollagePrint"));

    // Deleting everything after the question: both liaisons, then the folders.
    GXObjectList all;
    // The selection is gathered across the groups, so one Delete covers materials of two print
    // add-ons.
    for (const GXStackObject& object : stack()->objects()) {
        for (const auto& item : GXTitleThumbnailViewItemInfo::fromStackObject(object)->objects())
            all.push_back(item);
    }
    stack()->selectOfObjects(all);
    ASSERT_TRUE(menuAction(101));
    EXPECT_TRUE(menuAction(101)->isEnabled());
    {
        // Return at the question keeps the materials and their works.
        auto watch = modalhelper::returnAtNextModal();
        menuAction(101)->trigger();
        EXPECT_TRUE(watch.fired()) << "no question was asked";
        // No liaison was sent, so the refusal came before any add-on was asked to do something.
        EXPECT_TRUE(host.takeLiaisons().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(host.dataRoot + "/CollagePrint/template/SPRING01.lmq"));
    }
    auto yes = modalhelper::whenModal([](QWidget* question) {
        // Return declines, as shown above, so agreeing takes a search for the button by its text.
        for (QAbstractButton* button : question->findChildren<QAbstractButton*>()) {
            if (button->text() == QLatin1String("Yes")) {
                button->click();
                return;
            }
        }
    });
    menuAction(101)->trigger();
    EXPECT_TRUE(yes.fired());
    calls = host.takeLiaisons();
    // Three calls go out for the two materials, with ArrangeDXRData as the first.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].action, QStringLiteral("ArrangeDXRData"));
    EXPECT_FALSE(QFileInfo::exists(host.dataRoot + "/CollagePrint/template/SPRING01.lmq"));
    EXPECT_FALSE(QFileInfo::exists(host.dataRoot + "/CardPrint/template/WINTER02.lmq"));
    // The folders are gone as soon as the trigger returns, but the list is given up to three
    // seconds to follow.
    ASSERT_TRUE(waitFor([&] { return groups().isEmpty(); }, 3000));
    QTest::qWait(200);
    shoot(&window, "premium-manager-empty.png");
}

// The redirect service sends the view to the content site: a page of another origin than the
// configured address may use the bridge only when that origin is the configured content site.
TEST_F(PremiumMaterialScreen, OnlyTheConfiguredSitesPagesMayStartDownloads)
{
    Material m;
    site.addMaterial(m, archiveOf());
    QByteArray page = kPage;
    // The same server under another host name: to the browser this is another origin, although the
    // port and the content are the same.
    const QString other = QStringLiteral("localhost");
    // A second pair on another port of the page's host is not the page's site.
    ContentSite otherPort;
    Material second;
    second.id = QStringLiteral("T002");
    otherPort.addMaterial(second, archiveOf());
    // The second call is turned into two: one whose argument has no comma and so is no pair, and
    // one whose pair is well formed but lies on the other port. The search text includes the
    // closing quote and bracket, so the inserted script stays valid.
    page.replace("ZIP1", site.server.url("/zip/T001.zip", other).toEncoded())
        .replace("XML1", site.server.url("/desc/T001.xml", other).toEncoded())
        .replace("'ZIP2,XML2');", "'not-a-pair');\n        window.externalcocoa.InvokeMeFromJavascript('download', '"
                                  + otherPort.server.url("/zip/T002.zip", other).toEncoded() + ","
                                  + otherPort.server.url("/desc/T002.xml", other).toEncoded() + "');");
    testhttp::Reply html;
    html.contentType = "text/html";
    html.pieces = { page };
    site.setReply("/page", html);
    testhttp::Reply redirect;
    // The configured address answers with a redirect, so the page that runs the script is not at
    // the address in the settings.
    redirect.status = 302;
    redirect.headers = { { "Location", site.server.url("/page", other).toEncoded() } };
    site.setReply("/rd.cgi", redirect);
    // Dropping the path leaves scheme, host and port, the three parts that make an origin.
    const QString origin = site.server.url("/", other).toString(QUrl::RemovePath);

    // The pass without the content site must come first: the site's hit counts add up over both
    // passes, and zero could not be expected after the allowed download.
    for (const bool named : { false, true }) {
        // The agreement is stored beforehand, so no notice opens and none has to be answered.
        QVariantMap settings { { "url", site.url("/rd.cgi").toString() }, { "legalAgreementWeb", true } };
        if (named)
            settings.insert(QStringLiteral("contentSite"), origin);
        writeSettings(settings);
        ASSERT_EQ(main->initialize(&host), 1);
        enter("MaterialBrowserView");
        auto* web = screen->findChild<QWebEngineView*>();
        // The view's address changes to the other host only after the redirect has been followed.
        ASSERT_TRUE(waitFor([&] { return web->url().host() == other; }));
        if (named) {
            ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(host.dataRoot + "/CollagePrint/template/T001.lmq/template/themeExInfo.xml"); }));
            // The refusals come with the page's last calls, which may arrive after the download.
            QStringList messages;
            // takeMessages hands over what has come so far, so the pieces are added up across the
            // tries until both refusals are there.
            ASSERT_TRUE(waitFor([&] {
                messages += host.takeMessages();
                return messages.size() >= 2;
            }));
            EXPECT_EQ(messages, QStringList(2, "The design material could not be downloaded."))
                << "the call with one address and the pair on another port are refused";
            // The other server was not even contacted: the pair is refused before a request is
            // made.
            EXPECT_EQ(otherPort.hits("/"), 0);
        } else {
            // That nothing happens cannot be polled for, so the page gets a fixed time in which to
            // try.
            QTest::qWait(1500);
            EXPECT_EQ(site.hits("/desc/"), 0) << "the redirected page is not the configured site";
        }
        leave();
        // Uninitialized in each pass, so that the next one starts with the settings written for
        // it.
        main->unInitialize();
    }
    main = nullptr;
}

// A description that crawls in a byte at a time is fetched while the window goes on: the
// progress sheet is up at once, and its Cancel ends the download without a message or a trace.
TEST_F(PremiumMaterialScreen, ACrawlingDescriptionLeavesTheWindowUsableAndCanBeCancelled)
{
    Material m;
    site.addMaterial(m, archiveOf());
    // This reply replaces the description that addMaterial set up at the same address; the archive
    // stays available, so its absence from the hits means something.
    testhttp::Reply crawl = testhttp::Reply::trickle(400);
    crawl.contentType = "application/xml";
    site.setReply("/desc/T001.xml", crawl);
    QByteArray page = kPage;
    page.replace("ZIP1", site.url("/zip/T001.zip").toEncoded()).replace("XML1", site.url("/desc/T001.xml").toEncoded());
    // First the second pair is emptied, then the call left with an empty argument is cut out. In
    // the opposite order the second replacement would find nothing, and an empty call would remain
    // to bring a message.
    page.replace("ZIP2,XML2", "");
    page.replace("window.externalcocoa.InvokeMeFromJavascript('download', '');", "");
    testhttp::Reply html;
    html.contentType = "text/html";
    html.pieces = { page };
    site.setReply("/page", html);
    writeSettings({ { "url", site.url("/page").toString() }, { "legalAgreementWeb", true } });
    ASSERT_EQ(main->initialize(&host), 1);
    enter("MaterialBrowserView");
    const auto sheet = [&] { return window.findChild<QDialog*>(QStringLiteral("materialProgressWindow")); };
    // One hit on the description together with a visible sheet shows that the sheet does not wait
    // for the reply to end.
    ASSERT_TRUE(waitFor([&] { return sheet() && sheet()->isVisible() && site.hits("/desc/") == 1; }, 10000))
        << "the sheet shows while the description is still arriving";
    shoot(&window, "premium-description-crawls.png");
    click(sheet(), "cancelButton");
    ASSERT_TRUE(waitFor([&] { return !sheet() || !sheet()->isVisible(); }, 5000));
    // Leaves time for a late message from the ended download before the check that there is none.
    QTest::qWait(100);
    EXPECT_TRUE(host.takeMessages().isEmpty()) << "a cancel is not a failure";
    // The archive was not requested while the description was incomplete, so the cancel leaves no
    // folder to remove.
    EXPECT_EQ(site.hits("/zip/"), 0);
    EXPECT_FALSE(QFileInfo::exists(host.dataRoot + "/CollagePrint/template/T001.lmq"));
    leave();
    main->unInitialize();
    main = nullptr;
}

TEST_F(PremiumMaterialScreen, DecliningTheNoticeLeavesTheSiteUnloaded)
{
    testhttp::Reply html;
    html.contentType = "text/html";
    html.pieces = { "<html><body>site</body></html>" };
    site.setReply("/page", html);
    writeSettings({ { "url", site.url("/page").toString() } });
    ASSERT_EQ(main->initialize(&host), 1);
    // The box is ticked before declining, the one combination in which a tick could wrongly be
    // kept as consent.
    whenModal([&](QDialog* notice) {
        click(notice, "doNotShowAgain");
        click(notice, "disagreeButton");
    });
    enter("MaterialBrowserView");
    // Declining ends in the same message as a site that cannot be reached.
    EXPECT_EQ(host.takeMessages(), QStringList { "The design material site cannot be shown. Check your network connection and try again." });
    EXPECT_EQ(site.hits("/page"), 0);
    // The web view exists even then; it is hidden and has requested nothing.
    EXPECT_FALSE(screen->findChild<QWebEngineView*>()->isVisible());
    leave();
    main->unInitialize();
    const auto saved = platform::PropertyList::readDictionaryFile(host.dataRoot + "/DXR/PremiumMaterialSettings.plist");
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->contains(QStringLiteral("legalAgreementWeb"))) << "declining with the box ticked stores nothing";
    // Already uninitialized above, so TearDown must find no add-on to close.
    main = nullptr;
}

} // namespace
