// Material downloads against the content site's stand-in, with a real catalog: install,
// the description and archive checks that refuse and roll back, the size cap, a failing
// write, cancelling, the journal and its recovery at activation, and the controller's
// delete and new-work liaisons.
#include "PremiumMaterialTestSupport.h"

#include "addons/PremiumMaterial/MaterialBrowserView.h"
#include "addons/PremiumMaterial/PremiumMaterialMain.h"
#include "addons/PremiumMaterial/controller/PremiumMaterialController.h"
#include "addons/PremiumMaterial/download/MaterialDownloadOperation.h"
#include "addons/PremiumMaterial/model/PremiumMaterialDefaults.h"
#include "addons/PremiumMaterial/model/PremiumMaterialItem.h"
#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"

#include "catalog/db/CORVEXHelper.h"
#include "platform/core/PropertyList.h"
#include "platform/xml/NSXMLDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include <signal.h>
#include <sys/resource.h>

using namespace premiumtest;

namespace {

// Gives each test its own temporary home, catalog, host and content site. The controller and the
// defaults are shared by the whole process, so SetUp clears them and TearDown detaches them again;
// otherwise one test's materials and settings would show up in the next.
class MaterialDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The catalog comes first and initializeController last, since the controller needs the
        // catalog for its register and the host for the data root.
        ASSERT_TRUE(openCatalog(home.file(QStringLiteral("catalog"))));
        PremiumMaterialController::sharedController()->reset();
        PremiumMaterialDefaults::reset();
        PremiumMaterialController::setDiraVudeInterface(&host);
        PremiumMaterialController::initializeController();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so that the controller shuts down while the host
        // and the catalog are still there.
        PremiumMaterialController::uninitializeController();
        PremiumMaterialController::setDiraVudeInterface(nullptr);
        closeCatalog();
    }

    QString root() const { return host.dataRoot; }
    // The place where a material is installed, for example <root>/CollagePrint/template/T001.lmq.
    // Both the add-on name and the theme id become parts of the path, which is why the tests below
    // try so hard to misuse them.
    QString folderOf(const Material& m) const { return root() + QLatin1Char('/') + m.addOn + "/template/" + m.id + ".lmq"; }
    // One file serves all running downloads; it exists only while it has entries or other content
    // to keep.
    QString journal() const { return root() + QStringLiteral("/DXR/.ticket"); }

    // The bridge's download as the web view starts it: description, then the archive.
    std::shared_ptr<MaterialDownloadOperation> download(const QString& id, int* code, bool run = true)
    {
        // The operation is made for the archive, but canDownloadWithRequest first decides from the
        // description alone whether it may start. It answers 0 for yes and a reason otherwise.
        auto op = MaterialDownloadOperation::operationWithRequest(platform::URLRequest(site.url("/zip/" + id + ".zip"), 10),
                                                                  nullptr);
        *code = op->canDownloadWithRequest(platform::URLRequest(site.url("/desc/" + id + ".xml"), 10));
        // With run set to false the caller gets an accepted operation that has not started, for
        // tests that must change the conditions or watch the transfer first.
        if (*code == 0 && run) {
            op->start();
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
            // cannot be used in a function that returns one.
            EXPECT_TRUE(op->waitUntilFinished(20000));
        }
        return op;
    }
    // Every file and folder below the data root but the add-on's own settings folder.
    QStringList leftOnDisk() const
    {
        QStringList found;
        // Hidden is needed for the journal, whose name starts with a dot; without it a forgotten
        // journal would go unseen.
        QDirIterator it(root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Drops the root and the slash after it, so the entries read like "DXR/.ticket" and
            // can be compared without the temporary path.
            const QString path = it.next().mid(root().size() + 1);
            if (path != QLatin1String("DXR") && !path.startsWith(QLatin1String("DXR/PremiumMaterialSettings")))
                found.append(path);
        }
        return found;
    }
    QStringList registered() const
    {
        // Asks the catalog itself and not the controller, so a registration that the controller
        // has forgotten still counts.
        QStringList paths;
        CORVEXHelper::existingInstance()->getPremiumObjectPaths(&paths);
        return paths;
    }

    // The order of the members matters: host takes its data root from home, so home must be built
    // before it, and it is destroyed after it.
    testsupport::TempHome home;
    FakeHost host { home.file(QStringLiteral("AddOnData")) };
    ContentSite site;
};

// The complete good case, checked in three places that must agree: the files on disk, the
// catalog's register and the controller's item. The other tests rely on this state as the meaning
// of "installed".
TEST_F(MaterialDownload, AMaterialIsUnpackedGetsItsDescriptionAndIsRegistered)
{
    const Material m;
    site.addMaterial(m, archiveOf());
    // Starts at a value that means neither accepted nor done, so the 0 below must have come from
    // the check itself.
    int code = -1;
    const auto op = download(m.id, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(op->status(), MaterialDownloadOperation::kDone);

    const QString folder = folderOf(m);
    EXPECT_TRUE(QFileInfo(folder + "/template/theme.xml").isFile());
    EXPECT_TRUE(QFileInfo(folder + "/template/thumbnail.jpg").isFile());
    EXPECT_EQ(testsupport::readFile(folder + "/template/themeExInfo.xml"), descriptionOf(m)) << "stored as it came";
    EXPECT_FALSE(QFileInfo::exists(journal())) << "the journal is empty again";
    EXPECT_EQ(registered(), QStringList { folder });

    const PremiumMaterialItemPtr item = PremiumMaterialController::sharedController()->materialForThemeId(m.id);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->alive());
    EXPECT_EQ(item->addOnName(), m.addOn);
    EXPECT_EQ(item->templateName(), m.templateName) << "the user's language (en) before the default";
    EXPECT_EQ(item->copyright(), QStringLiteral("(c) Lumeno")) << "the default string without one for the language";
    EXPECT_EQ(item->paperSizeIds(), m.paperSizes) << "the sizes of the user's region";
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between the macro's arguments.
    EXPECT_EQ((std::array { item->categoryA(), item->categoryB(), item->categoryC() }), (std::array { 1, 2, 3 }));
    EXPECT_TRUE(item->downloadDateTime().isValid());
    ASSERT_EQ(PremiumMaterialController::sharedController()->managerViewModel()->items().size(), 1);

    // The same material again is refused before anything is fetched.
    const int archives = site.hits("/zip/");
    download(m.id, &code);
    EXPECT_EQ(code, PremiumMaterialController::kAlreadyDownloaded);
    // An unchanged count proves that the second attempt ended at the description and did not fetch
    // the archive only to throw it away.
    EXPECT_EQ(site.hits("/zip/"), archives);
}

// Each case must be refused on the strength of the description alone, with the same code and with
// no trace on disk, whether the fault lies in the reply, the XML or the names in it.
TEST_F(MaterialDownload, DescriptionsThatMayNotChooseAFolderOrAnAddOnAreRefusedAndNothingIsWritten)
{
    struct Case {
        const char* name;
        Material material;
        QByteArray contentType;
        int status;
        QByteArray body; // empty: the material's description
    };
    Material parent;
    parent.id = QStringLiteral("..");
    // Used as a folder name this id would create template/a/b.lmq, one level deeper than a
    // material may lie.
    Material slash;
    slash.id = QStringLiteral("a/b");
    // Not in printAddOnNames(), so it is refused although it is a harmless folder name.
    Material foreign;
    foreign.addOn = QStringLiteral("MovieCapture");
    // Used as a folder this add-on name would lead out of the data root, to the template folder of
    // its parent.
    Material climbing;
    climbing.addOn = QStringLiteral("..");
    Material empty;
    empty.id.clear();
    // Folder names made of text with control characters, a NUL (raw or as a reference), a
    // line break or a C1 control: refused, never cut short or taken as they are.
    const auto withId = [](const QString& id) {
        Material m;
        m.id = id;
        return m;
    };
    const auto withAddOn = [](const QString& addOn) {
        Material m;
        m.addOn = addOn;
        return m;
    };
    // The first two rows show that the content type must be exactly application/xml: text/xml is
    // refused, and so is the right type with a charset behind it. The rows with a character
    // reference put the control character into the text only once the XML is parsed, so a check of
    // the raw bytes would not find it.
    const Case cases[] = {
        { "served as text/xml", Material(), "text/xml", 200, {} },
        { "a charset parameter", Material(), "application/xml; charset=utf-8", 200, {} },
        { "an error page", Material(), "application/xml", 404, {} },
        { "not XML", Material(), "application/xml", 200, "<themeExInfo><unclosed>" },
        { "theme id ..", parent, "application/xml", 200, {} },
        { "theme id with a slash", slash, "application/xml", 200, {} },
        { "no theme id", empty, "application/xml", 200, {} },
        { "not a print add-on", foreign, "application/xml", 200, {} },
        { "add-on ..", climbing, "application/xml", 200, {} },
        { "theme id with a control character", withId(QStringLiteral("T\x01x")), "application/xml", 200, {} },
        { "theme id with DEL", withId(QStringLiteral("T\x7fx")), "application/xml", 200, {} },
        { "theme id with a C1 control", withId(QStringLiteral("T") + QChar(0x85) + QStringLiteral("x")), "application/xml", 200, {} },
        { "theme id with a line break", withId(QStringLiteral("T&#10;x")), "application/xml", 200, {} },
        { "theme id with a raw NUL", withId(QStringLiteral("T") + QChar(0) + QStringLiteral("x")), "application/xml", 200, {} },
        { "theme id with a NUL reference", withId(QStringLiteral("T&#0;x")), "application/xml", 200, {} },
        { "add-on with a NUL", withAddOn(QStringLiteral("CollagePrint") + QChar(0) + QStringLiteral("x")), "application/xml", 200, {} },
        { "add-on with a tab", withAddOn(QStringLiteral("CollagePrint&#9;")), "application/xml", 200, {} },
    };
    for (const Case& c : cases) {
        testhttp::Reply reply;
        reply.contentType = c.contentType;
        reply.status = c.status;
        reply.pieces = { c.body.isEmpty() ? descriptionOf(c.material) : c.body };
        // All cases share the path of X; setting the reply again replaces the one of the case
        // before.
        site.setReply("/desc/X.xml", reply);
        // Starts at 0, the value for "accepted", so a check that forgot to report its refusal
        // would fail the test.
        int code = 0;
        download(QStringLiteral("X"), &code);
        EXPECT_EQ(code, PremiumMaterialController::kFailedDownload) << c.name;
        // Compares the whole tree with an empty list, so a journal, a half-made folder or a stray
        // file would each be noticed and named in the output.
        EXPECT_EQ(leftOnDisk(), QStringList()) << c.name;
    }
    EXPECT_EQ(site.hits("/zip/"), 0);
    EXPECT_TRUE(registered().isEmpty());
}

// Here the description is good and the archive is not, so the operation does start. Whatever it
// set up before the failure must be gone afterwards: the folder, the journal entry, the
// controller's item and the registration.
TEST_F(MaterialDownload, ArchivesThatFailRollBackTheFolderTheJournalAndTheRegistration)
{
    // Lowers the limit to 65536 bytes, so that a filling of 100 * 1024, or 102400 bytes, is enough
    // to exceed it and the test need not send hundreds of megabytes.
    PremiumMaterialDefaults::setObject(qint64(64 * 1024), QStringLiteral("maximumDownloadSize"));
    struct Case {
        const char* name;
        QByteArray contentType;
        QByteArray archive;
        // The length the server claims to send: -1 leaves the usual one, and -2 sends none. The
        // last case needs that, since the limit must then be kept by counting the bytes that
        // arrive.
        qint64 announced = -1;
    };
    QByteArray truncated = archiveOf();
    // A ZIP file ends with a record that leads to its directory, 22 bytes long without a comment.
    // Taking 40 bytes off removes it, so the archive cannot be opened in the normal way.
    truncated.chop(40);
    const Case cases[] = {
        { "served as octet-stream", "application/octet-stream", archiveOf() },
        { "no template folder at the top", "application/zip", archiveOf(QStringLiteral("pages")) },
        { "a cut archive", "application/zip", truncated },
        { "larger than the cap", "application/zip", archiveOf(QStringLiteral("template"), Qt::red, 100 * 1024) },
        { "larger than the cap, no length announced", "application/zip",
          archiveOf(QStringLiteral("template"), Qt::red, 100 * 1024), -2 },
    };
    int n = 0;
    for (const Case& c : cases) {
        Material m;
        // A new id for each case, F1 to F5, so that the remains of one failure cannot influence
        // the next.
        m.id = QStringLiteral("F%1").arg(++n);
        // Only the description is wanted from this call; the empty archive is replaced by the
        // case's own reply just below.
        site.addMaterial(m, {});
        testhttp::Reply zip;
        zip.contentType = c.contentType;
        zip.pieces = { c.archive };
        zip.announcedLength = c.announced;
        site.setReply("/zip/" + m.id.toUtf8() + ".zip", zip);
        int code = -1;
        const auto op = download(m.id, &code);
        // The description must pass in each case; otherwise the failure checked next would not be
        // the archive's.
        ASSERT_EQ(code, 0) << c.name;
        EXPECT_EQ(op->status(), MaterialDownloadOperation::kFailed) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folderOf(m))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(journal())) << c.name;
        EXPECT_FALSE(PremiumMaterialController::sharedController()->materialForThemeId(m.id)) << c.name;
    }
    EXPECT_TRUE(registered().isEmpty());
}

// The description and the archive may be redirected, but every hop must stay on the site's
// scheme, host and port: a chain that leaves it after a hop on the site is refused before it
// gets there.
TEST_F(MaterialDownload, RedirectsMustStayOnTheSiteAtEveryHop)
{
    // Answers with a 302 and an absolute address, so that the target alone decides whether the
    // next hop is on the site.
    const auto redirect = [](const QUrl& to) {
        testhttp::Reply r;
        r.status = 302;
        r.headers = { { "Location", to.toEncoded() } };
        return r;
    };
    // The same paths served on another port of the same host.
    ContentSite otherPort;
    enum Away { Stays, OtherHost, OtherPort };
    // OtherHost is the same server under another host name and OtherPort is a second server on the
    // same host, so each case changes one part of the address. Both targets really answer, and a
    // redirect that was followed by mistake would be counted as a hit.
    const auto target = [&](Away away, const QString& path) {
        switch (away) {
        case OtherHost:
            return site.server.url(path, QStringLiteral("localhost"));
        case OtherPort:
            return otherPort.url(path);
        default:
            return site.url(path);
        }
    };
    struct Case {
        const char* what;
        const char* id;
        Away description;
        Away archive;
    };
    const Case cases[] = {
        { "both stay on the site", "R1", Stays, Stays },
        { "the description leaves the host", "R2", OtherHost, Stays },
        { "the archive leaves the host", "R3", Stays, OtherHost },
        { "the description goes to another port", "R4", OtherPort, Stays },
        { "the archive goes to another port", "R5", Stays, OtherPort },
    };
    for (const Case& c : cases) {
        Material m;
        m.id = QString::fromLatin1(c.id);
        const QByteArray id(c.id);
        // Sets up the usual replies; those under /desc/ and /zip/ are replaced by redirects below.
        site.addMaterial(m, archiveOf());
        // /desc/<id>.xml -> /hop/<id>.xml -> (the site or elsewhere) /real/<id>.xml, and so for the archive.
        const QString real = "/real/" + m.id;
        site.setReply("/desc/" + id + ".xml", redirect(site.url("/hop/" + m.id + ".xml")));
        site.setReply("/hop/" + id + ".xml", redirect(target(c.description, real + ".xml")));
        site.setReply("/zip/" + id + ".zip", redirect(site.url("/hop/" + m.id + ".zip")));
        site.setReply("/hop/" + id + ".zip", redirect(target(c.archive, real + ".zip")));
        testhttp::Reply description;
        description.contentType = "application/xml";
        description.pieces = { descriptionOf(m) };
        testhttp::Reply archive;
        archive.contentType = "application/zip";
        archive.pieces = { archiveOf() };
        // Both servers get the real files, so leaving the site would lead to a working download. A
        // refusal can then come only from the check and not from a missing page.
        for (ContentSite* server : { &site, &otherPort }) {
            server->setReply("/real/" + id + ".xml", description);
            server->setReply("/real/" + id + ".zip", archive);
        }

        int code = -1;
        const auto op = download(m.id, &code);
        const bool descriptionLeaves = c.description != Stays;
        const bool refused = descriptionLeaves || c.archive != Stays;
        // The two refusals show in different places: a description that leaves the site is
        // reported through the code before the operation starts, an archive that leaves it through
        // the status of the operation that ran.
        if (descriptionLeaves)
            EXPECT_EQ(code, PremiumMaterialController::kFailedDownload) << c.what;
        else
            EXPECT_EQ(op->status(), refused ? MaterialDownloadOperation::kFailed : MaterialDownloadOperation::kDone) << c.what;
        EXPECT_EQ(QFileInfo::exists(folderOf(m)), !refused) << c.what;
        // One hit for the description if it stays and one for the archive if nothing was refused:
        // R1 expects 2, R3 expects 1 and R2 expects 0. Requests through the other host name reach
        // this same server, so they would raise the count.
        const int expectedHits = (descriptionLeaves ? 0 : 1) + (refused ? 0 : 1);
        EXPECT_EQ(site.hits("/real/" + id), expectedHits) << c.what << ": nothing is fetched off the site";
        EXPECT_EQ(otherPort.hits("/real/"), 0) << c.what;
    }
}

// Tests the comparison behind the redirect rule by itself, including the spellings that differ as
// text but mean the same site.
TEST(MaterialSite, AnAddressIsOnTheSiteWithItsSchemeHostAndPort)
{
    // Has no port, so it stands for 443, the default of https. The address with ":443" must
    // therefore match, as must the host in capitals, while http on port 443 fails on its scheme.
    const QUrl first(QStringLiteral("https://materials.example/desc/T1.xml"));
    const struct {
        const char* next;
        bool on;
    } cases[] = {
        { "https://materials.example/zip/T1.zip", true },
        { "https://MATERIALS.example:443/zip/T1.zip", true },
        { "http://materials.example/zip/T1.zip", false },
        { "https://materials.example:8443/zip/T1.zip", false },
        { "https://elsewhere.example/zip/T1.zip", false },
        { "http://materials.example:443/zip/T1.zip", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaterialDownloadOperation::isOnTheSite(first, QUrl(QString::fromLatin1(c.next))), c.on) << c.next;
    EXPECT_TRUE(MaterialDownloadOperation::isOnTheSite(QUrl(QStringLiteral("http://127.0.0.1:8080/a")),
                                                       QUrl(QStringLiteral("http://127.0.0.1:8080/b"))));
    // Without a port an http address means 80, which is not 8080, so the same host is not enough.
    EXPECT_FALSE(MaterialDownloadOperation::isOnTheSite(QUrl(QStringLiteral("http://127.0.0.1:8080/a")),
                                                        QUrl(QStringLiteral("http://127.0.0.1/b"))));
}

// A write can fail in the middle of unpacking, after the transfer went well. The operation must
// then report a failure and remove what it had already written.
TEST_F(MaterialDownload, AWriteFailureWhileUnpackingIsAFailureNotAnInstalledMaterial)
{
    const Material m;
    // With a filling of 256 KiB the unpacked content is four times the file size allowed below,
    // while the download itself stays far under the default limit.
    site.addMaterial(m, archiveOf(QStringLiteral("template"), Qt::blue, 256 * 1024));
    int code = -1;
    // Prepared but not started, so that the file size limit is in force for as short a time as
    // possible.
    auto op = download(m.id, &code, false);
    ASSERT_EQ(code, 0);
    // As on a full disk: no file of the process may grow past 64 KiB while it runs.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default the signal sent for passing the limit ends the process. When it is ignored the
    // write fails with an error instead, and that is what the test needs.
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit capped = old;
    // Only the soft limit is lowered. The hard limit stays, because a process without special
    // rights could not raise it again afterwards.
    capped.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &capped);
    op->start();
    // The result is kept and asserted only after the limit and the signal handler are restored; an
    // assertion here would return early and leave both changed for the tests that follow.
    const bool finished = op->waitUntilFinished(20000);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    ASSERT_TRUE(finished);
    EXPECT_EQ(op->status(), MaterialDownloadOperation::kFailed);
    EXPECT_FALSE(QFileInfo::exists(folderOf(m)));
    EXPECT_TRUE(registered().isEmpty());
}

// Cancelling must clean up as thoroughly as a failure does, and must end with a status of its own
// so that the two can be told apart.
TEST_F(MaterialDownload, CancellingDuringTheTransferLeavesNothingBehind)
{
    const Material m;
    site.addMaterial(m, {});
    testhttp::Reply slow;
    slow.contentType = "application/zip";
    // The server sends 2000 of 100000 announced bytes and then keeps the connection open. The
    // transfer can therefore not finish on its own, and only the cancel ends it.
    slow.pieces = { QByteArray(1000, 'x'), QByteArray(1000, 'y') };
    slow.announcedLength = 100000;
    slow.holdOpen = true;
    site.setReply("/zip/T001.zip", slow);
    int code = -1;
    auto op = download(m.id, &code, false);
    ASSERT_EQ(code, 0);
    op->start();
    // Waits for the first bytes, at most 200 times 10 ms or about two seconds, so that the cancel
    // falls into a running transfer and not before it.
    for (int i = 0; i < 200 && op->data().isEmpty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(QFileInfo::exists(journal())) << "in the journal while it runs";
    op->cancel();
    // cancel() only asks for the end; the folder and the journal may be checked only once the
    // operation has finished.
    ASSERT_TRUE(op->waitUntilFinished(10000));
    EXPECT_EQ(op->status(), MaterialDownloadOperation::kCancelled);
    EXPECT_FALSE(QFileInfo::exists(folderOf(m)));
    EXPECT_FALSE(QFileInfo::exists(journal()));
}

// Uses the journal functions directly, without a download, to show that an entry is removed by its
// add-on and id and that the rest of the file is kept.
TEST_F(MaterialDownload, LeavingTheJournalKeepsTheOtherMaterialsEntries)
{
    const auto a = PremiumMaterialItem::materialWithId(QStringLiteral("A"), QStringLiteral("CardPrint"));
    const auto b = PremiumMaterialItem::materialWithId(QStringLiteral("B"), QStringLiteral("CollagePrint"));
    // B is entered before A, and A leaves first, so code that merely dropped the first entry would
    // remove the wrong one.
    ASSERT_TRUE(MaterialDownloadOperation::enterDownloadSection(b));
    ASSERT_TRUE(MaterialDownloadOperation::enterDownloadSection(a));
    ASSERT_TRUE(MaterialDownloadOperation::leaveDownloadSection(a));
    const auto file = platform::PropertyList::readDictionaryFile(journal());
    ASSERT_TRUE(file);
    const QVariantList entries = file->value(QStringLiteral("journal")).toList();
    ASSERT_EQ(entries.size(), 1);
    // The stored form is a list of maps in which "primero" holds the add-on name and "segundo" the
    // theme id. Recovery reads these keys, so they must not change as long as old journals may
    // exist.
    EXPECT_EQ(entries[0].toMap().value(QStringLiteral("primero")), QStringLiteral("CollagePrint"));
    EXPECT_EQ(entries[0].toMap().value(QStringLiteral("segundo")), QStringLiteral("B"));
    ASSERT_TRUE(MaterialDownloadOperation::leaveDownloadSection(b));
    // The last entry to leave takes the file with it; an empty journal is not left lying about.
    EXPECT_FALSE(QFileInfo::exists(journal()));
}

// A crash between unpacking and registration, as a hand-made journal: the next activation
// removes the unpacked folder, keeps an entry it could not undo and drops what it must not touch.
TEST_F(MaterialDownload, TheNextActivationUndoesWhatTheJournalNames)
{
    // SetUp has already activated the controller, so it is shut down first; the journal must be on
    // disk before the activation that is to read it.
    PremiumMaterialController::uninitializeController();
    const QString crashed = root() + QStringLiteral("/CardPrint/template/C1.lmq");
    ASSERT_TRUE(QDir().mkpath(crashed + "/template"));
    ASSERT_TRUE(testsupport::writeFile(crashed + "/template/theme.xml", "<theme/>"));
    // A folder that is a link cannot be undone here; what it points at stays.
    const QString elsewhere = home.file(QStringLiteral("keep"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(testsupport::writeFile(elsewhere + "/precious.txt", "x"));
    ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/StickerPrint/template")));
    ASSERT_TRUE(QFile::link(elsewhere, root() + QStringLiteral("/StickerPrint/template/L1.lmq")));
    const QVariantMap linked { { "primero", "StickerPrint" }, { "segundo", "L1" } };
    // Four entries for four outcomes: C1 can be undone, L1 is a link and stays listed, the third
    // has no theme id and the fourth names ".." as its add-on, so both are dropped. The "other"
    // value shows that rewriting the file keeps what does not belong to the journal.
    const QVariantMap ticket {
        { "journal",
          QVariantList { QVariantMap { { "primero", "CardPrint" }, { "segundo", "C1" } }, linked,
                         QVariantMap { { "primero", "CardPrint" } }, QVariantMap { { "primero", ".." }, { "segundo", "keep" } } } },
        { "other", "carried along" },
    };
    ASSERT_TRUE(QDir().mkpath(root() + "/DXR"));
    ASSERT_TRUE(platform::PropertyList::writeFile(journal(), ticket));

    PremiumMaterialMain main;
    ASSERT_EQ(main.initialize(&host), 1);
    EXPECT_FALSE(QFileInfo::exists(crashed));
    // Removing the link's folder by following it would have deleted this file.
    EXPECT_TRUE(QFileInfo(elsewhere + "/precious.txt").isFile());
    const auto file = platform::PropertyList::readDictionaryFile(journal());
    ASSERT_TRUE(file) << "the entry that could not be undone stays for the next time";
    // Comparing the whole list proves both things at once: the linked entry is still there, and
    // the other three are gone.
    EXPECT_EQ(file->value(QStringLiteral("journal")).toList(), QVariantList { linked });
    EXPECT_EQ(file->value(QStringLiteral("other")).toString(), QStringLiteral("carried along"));
    main.unInitialize();
}

// Follows two materials of different add-ons through new work, deletion, a second download and a
// refused deletion. The steps build on each other, so their order cannot be changed.
TEST_F(MaterialDownload, DeletingAndStartingAWorkGoThroughTheLiaisonsOfTheOwningAddOn)
{
    Material first;
    Material second;
    second.id = QStringLiteral("T002");
    second.addOn = QStringLiteral("CardPrint");
    site.addMaterial(first, archiveOf());
    site.addMaterial(second, archiveOf());
    int code = -1;
    download(first.id, &code);
    download(second.id, &code);
    PremiumMaterialController* controller = PremiumMaterialController::sharedController();
    const auto one = controller->materialForThemeId(first.id);
    const auto two = controller->materialForThemeId(second.id);
    ASSERT_TRUE(one && two);
    // Taking the calls also empties the host's list, so the downloads' own liaisons do not count
    // in the numbers below.
    host.takeLiaisons();

    // A new work: "Move" to the owning add-on, then this view goes.
    platform::Object view;
    PremiumMaterialController::setActiveAddOnView(&view);
    // Lets the request to CardPrint fail, so that the first of the two attempts is refused and the
    // second, to the other add-on, succeeds.
    host.liaisonAnswers.insert(QStringLiteral("CardPrint"), 0x800a0001);
    EXPECT_FALSE(PremiumMaterialController::createWorkshopWithMaterial(two, QStringLiteral("A4")));
    EXPECT_TRUE(host.destroyedViews.isEmpty()) << "a refused liaison keeps the view";
    EXPECT_TRUE(PremiumMaterialController::createWorkshopWithMaterial(one, QStringLiteral("L")));
    EXPECT_EQ(host.destroyedViews, QList<platform::Object*> { &view });
    QList<LiaisonCall> calls = host.takeLiaisons();
    // The refused request was sent as well and counts, which is why the successful one is at index
    // 1.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].action, first.addOn);
    EXPECT_EQ(calls[1].flow, QStringLiteral("Move"));
    EXPECT_EQ(calls[1].params, (QVariantList { QVariantMap { { "theme", first.id }, { "paperSizeId", "L" } } }));

    // Deleting: the proposals first, then each add-on's projects, then the folder.
    ASSERT_TRUE(PremiumMaterialController::deleteMaterials({ one, two }));
    calls = host.takeLiaisons();
    // One call for the proposals with both folders together, then one call for each add-on with
    // its own themes; 1 + 2 makes 3.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].action, QStringLiteral("ArrangeDXRData"));
    EXPECT_EQ(calls[0].flow, QStringLiteral("Liaison"));
    EXPECT_EQ(calls[0].params, (QVariantList { folderOf(first), folderOf(second) }));
    // The action is the add-on's name with "Delete" added, so the name from the description
    // decides who is asked. That is why it is checked against the known add-ons before.
    EXPECT_EQ(calls[1].action, QStringLiteral("CollagePrintDelete"));
    EXPECT_EQ(calls[1].flow, QStringLiteral("Modal"));
    EXPECT_EQ(calls[1].params, (QVariantList { QVariantMap { { "theme", first.id } } }));
    EXPECT_EQ(calls[2].action, QStringLiteral("CardPrintDelete"));
    EXPECT_FALSE(QFileInfo::exists(folderOf(first)));
    EXPECT_FALSE(QFileInfo::exists(folderOf(second)));
    // The item held here outlives its folder; it is marked as no longer alive instead of vanishing
    // from under those who still show it.
    EXPECT_FALSE(one->alive());
    EXPECT_TRUE(controller->managerViewModel()->items().isEmpty());
    EXPECT_EQ(registered().size(), 2) << "the registrations stay";

    // Downloaded again: the held item comes back alive with its first download date.
    const QDateTime firstDate = one->downloadDateTime();
    download(first.id, &code);
    // Compares the pointers: the second download must revive the same item, so that holders of the
    // old one see it alive again, and not put a new one beside it.
    EXPECT_EQ(controller->materialForThemeId(first.id), one);
    EXPECT_TRUE(one->alive());
    EXPECT_EQ(one->downloadDateTime(), firstDate);

    // An empty delete still tells the proposals; a refused project deletion stops the loop.
    EXPECT_TRUE(PremiumMaterialController::deleteMaterials({}));
    calls = host.takeLiaisons();
    ASSERT_EQ(calls.size(), 1);
    // The list must be sent empty rather than left out, as the receiver is told the set of folders
    // in either case.
    EXPECT_EQ(calls[0].params, QVariantList());
    host.liaisonAnswers.insert(QStringLiteral("CollagePrintDelete"), 0x800a0001);
    EXPECT_FALSE(PremiumMaterialController::deleteMaterials({ one }));
    // The projects are asked before the folder is removed, so a refusal leaves the material usable
    // for the projects that still need it.
    EXPECT_TRUE(QFileInfo::exists(folderOf(first)));
    // The view is a local object and the controller's pointer to it is static, so the pointer is
    // cleared before the object goes out of scope.
    PremiumMaterialController::setActiveAddOnView(nullptr);
}

// Imitates a restart within one process: the controller forgets everything and must rebuild the
// item from the catalog and the files on disk.
TEST_F(MaterialDownload, TheRegisterIsReadBackAtTheNextStart)
{
    const Material m;
    site.addMaterial(m, archiveOf());
    int code = -1;
    download(m.id, &code);
    // Read before reset(), which removes the item from the controller.
    const QDateTime when = PremiumMaterialController::sharedController()->materialForThemeId(m.id)->downloadDateTime();
    PremiumMaterialController::sharedController()->reset();
    PremiumMaterialController::loadController();
    const auto item = PremiumMaterialController::sharedController()->materialForThemeId(m.id);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->alive());
    // Compared in whole seconds, so the test also holds if the stored date carries no fractions of
    // a second.
    EXPECT_EQ(item->downloadDateTime().toSecsSinceEpoch(), when.toSecsSinceEpoch());
    const auto items = PremiumMaterialController::sharedController()->managerViewModel()->items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->templateName(), m.templateName) << "read from the stored description";
}

// ---- Settings, items and launch options ---------------------------------------------------------

TEST_F(MaterialDownload, SettingsKeepTheAdministratorsAddressAndNeverWriteTheLaunchAddress)
{
    // The file is written before loadDefaults() runs, as an administrator would have placed it
    // before the start.
    const QString path = PremiumMaterialDefaults::propertyPath();
    ASSERT_TRUE(platform::PropertyList::writeFile(path, QVariantMap { { "url", "https://site.example/dxr" },
                                                                      { "receiveTimeout", 30 } }));
    PremiumMaterialDefaults::loadDefaults();
    EXPECT_EQ(PremiumMaterialResourceProvider::currentAccessURL(), QUrl(QStringLiteral("https://site.example/dxr")));
    // A positive setting replaces the default of 1800 seen in currentGETTimeout.
    EXPECT_EQ(PremiumMaterialResourceProvider::currentGETTimeout(), 30);
    // Changes the address in memory only, as a launch option does. The sort order set next is an
    // ordinary setting and must reach the file, so the test shows that saving leaves out the
    // address and not simply everything.
    PremiumMaterialDefaults::setObject(QStringLiteral("https://launch.example/"), QStringLiteral("url"));
    PremiumMaterialDefaults::setObject(4, QStringLiteral("sortOrder"));
    ASSERT_TRUE(PremiumMaterialDefaults::saveDefaults());
    const auto saved = platform::PropertyList::readDictionaryFile(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(QStringLiteral("url")).toString(), QStringLiteral("https://site.example/dxr"));
    EXPECT_EQ(saved->value(QStringLiteral("sortOrder")).toInt(), 4);
    // A value that was loaded but not touched must survive the saving too.
    EXPECT_EQ(saved->value(QStringLiteral("receiveTimeout")).toInt(), 30);
}

// These functions depend only on their arguments, so the test needs no fixture, host or settings.
TEST(PremiumMaterialCodes, LanguageTablesAndTheRedirectQuery)
{
    using R = PremiumMaterialResourceProvider;
    EXPECT_EQ(R::languageCodeForLocalization(QStringLiteral("zh_CN")), QStringLiteral("sc"));
    EXPECT_EQ(R::lngCodeForLocalization(QStringLiteral("zh_CN")), QStringLiteral("SC"));
    EXPECT_EQ(R::languageCodeForLocalization(QStringLiteral("Klingon")), QStringLiteral("others"));
    EXPECT_EQ(R::lngCodeForLocalization(QStringLiteral("Klingon")), QStringLiteral("EN"));
    // Empty residence values take their defaults, "america" and "Others"; leaving a field out
    // would change the shape of the query.
    EXPECT_EQ(R::redirectURLString(QStringLiteral("http://rd"), QStringLiteral("EN"), {}, {}, QStringLiteral("6.1.0")),
              QStringLiteral("http://rd/rd.cgi?LNG=EN&RES=america&ARA=Others&FNC=LMQ_DXR&OSV=M6.1.0"));
    EXPECT_EQ(R::redirectURLString(QStringLiteral("http://rd"), QStringLiteral("JP"), QStringLiteral("asia"),
                                   QStringLiteral("J&P"), QStringLiteral("1.2.3")),
              QStringLiteral("http://rd/rd.cgi?LNG=JP&RES=asia&ARA=J%26P&FNC=LMQ_DXR&OSV=M1.2.3"))
        << "a residence value cannot add query fields";
    // Qt treats a null and an empty string as equal here, so this checks only that there is no
    // text.
    EXPECT_EQ(R::localizedMediaNameForKey(QStringLiteral("Canvas")), QString());
}

TEST(PremiumMaterialItemTest, CategoryIdsAndReadingADescriptionOnce)
{
    struct Case {
        const char* id;
        std::array<int, 3> numbers;
        const char* title;
    };
    // All three parts are needed: "t1d1" gives 0, 0, 0 and not 0, 1, 1. "c9t1d1" is read in full,
    // but category 9 has no title of its own and is shown as "Other".
    const Case cases[] = { { "c1t2d3", { 1, 2, 3 }, "Category_1" }, { "c9t1d1", { 9, 1, 1 }, "Other" },
                           { "c0t0d0", { 0, 0, 0 }, "Other" },      { "t1d1", { 0, 0, 0 }, "Other" } };
    for (const Case& c : cases) {
        PremiumMaterialItem item;
        item.setCategoryId(QLatin1String(c.id));
        EXPECT_EQ((std::array { item.categoryA(), item.categoryB(), item.categoryC() }), c.numbers) << c.id;
        EXPECT_EQ(item.workshopName(), QLatin1String(c.title)) << c.id;
    }
    Material first;
    Material second;
    second.templateName = QStringLiteral("Autumn");
    // Without sizes this description covers the "None" text; the changed name above tells which of
    // the two was read.
    second.paperSizes.clear();
    const auto one = platform::NSXMLDocument::fromData(descriptionOf(first));
    const auto two = platform::NSXMLDocument::fromData(descriptionOf(second));
    ASSERT_TRUE(one && two);
    PremiumMaterialItem item;
    item.loadXMLDocument(*one);
    // The second description must have no effect, because an item that has been read keeps its
    // first values.
    item.loadXMLDocument(*two);
    EXPECT_EQ(item.templateName(), first.templateName) << "read once";
    // A new item is needed, since the one above no longer takes a description.
    PremiumMaterialItem none;
    none.loadXMLDocument(*two);
    EXPECT_EQ(none.paperSizeDescription(), QStringLiteral("None")) << "no sizes for the region";
    // The expected text is the key itself, which localizedStringForKey returns when it has no text
    // for it.
    EXPECT_EQ(none.mediaDescription(), QStringLiteral("PaperType_Glossy"));
}

// The launch options name a file that holds an address. Its content may come from anywhere, so
// only web addresses are taken, and the file is deleted only if it lies in the add-on's own
// hand-off folder.
TEST_F(MaterialDownload, LaunchOptionsTakeOnlyWebAddressesAndDeleteOnlyOurOwnFiles)
{
    MaterialBrowserView view;
    EXPECT_EQ(view.setExecParameters(QStringLiteral("-f=\"QDK_DXR\"")), StatusCode(0x80000002)) << "not initialised";
    view.initialize();

    // Lies in the hand-off folder, so it is removed once read; the other file lies in the user's
    // home and must stay, even though its address is taken.
    const QString ours = MaterialBrowserView::handOffFolder() + QStringLiteral("/DXR_0001.txt");
    const QString theirs = home.file(QStringLiteral("notes.txt"));
    struct Case {
        QString file;
        QByteArray text;
        QString url; // taken
        bool deleted;
    };
    // The two refused addresses still expect the file to be deleted: cleaning up depends on where
    // the file lies and not on whether its content was usable. The first text ends in a line break
    // that must not become part of the address.
    const Case cases[] = {
        { ours, "https://site.example/page?x=1\n", QStringLiteral("https://site.example/page?x=1"), true },
        { ours, "javascript:alert(1)", QString(), true },
        { ours, "file:///etc/passwd", QString(), true },
        { theirs, "https://site.example/other", QStringLiteral("https://site.example/other"), false },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::writeFile(c.file, c.text));
        // A new view for each case, so that an address left from the case before cannot pass for a
        // result.
        MaterialBrowserView fresh;
        fresh.initialize();
        ASSERT_EQ(fresh.setExecParameters(QStringLiteral("-f=\"QDK_DispDXRContents\" -d=\"%1\"").arg(c.file)), 0u);
        EXPECT_EQ(fresh.externalURL(), c.url) << c.text.constData();
        // True even where the address was refused: the request as such was made, and only its
        // address is empty.
        EXPECT_TRUE(fresh.externalRequest());
        EXPECT_EQ(!QFileInfo::exists(c.file), c.deleted) << c.text.constData();
    }
    MaterialBrowserView plain;
    plain.initialize();
    ASSERT_EQ(plain.setExecParameters(QStringLiteral("-f=\"QDK_DispDXRContents\"")), 0u);
    EXPECT_FALSE(plain.externalRequest()) << "without a file nothing is set";
    // This function name needs no file: it marks the request and leaves the address empty, while
    // the one above did nothing without its file.
    ASSERT_EQ(plain.setExecParameters(QStringLiteral("-f=\"QDK_DXR\"")), 0u);
    EXPECT_TRUE(plain.externalRequest());
    EXPECT_TRUE(plain.externalURL().isEmpty());
}

} // namespace
