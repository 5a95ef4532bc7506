// The correction add-on over real files and our own engine: which files a run takes, the
// messages it gives, the file limit that ends the request, the EXIF block length read
// big-endian, and a whole run whose corrected copies land beside their sources.
#include "addons/mendra/MendraEffectView.h"
#include "addons/mendra/MendraLiaisonExec.h"
#include "addons/mendra/MendraManager.h"
#include "addons/mendra/MendraSettings.h"
#include "addons/mendra/MendraView.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/objects/CorvexObject.h"

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"

#include "common/image/CGImageUtility.h"

#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"
#include "platform/mendra/MendraEngineWindow.h"
#include "platform/testsupport/TestSupport.h"
#include "platform/testsupport/UnreadableFiles.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Plays the host for the add-ons under test and records what they tell it instead of acting on it.
// A plain view ends through notifyAddOnEnd and a liaison through notifyLiaisonEnd; both leave
// their list in results, so the separate counters ends and liaisonEnds tell which way was taken
// and how often.
class StubHost : public platform::Object,
                 public IDiraVudeInterface,
                 public IDiraVudeMessage,
                 public IDiraVudeAddOnController,
                 public IDiraVudeLiaisonAction {
public:
    platform::Object* getInterface(const QString& name) override
    {
        // One object plays all three parts, so the same pointer answers for each. Any other name
        // gets null, IDiraVudePreferences among them, which is the case in which
        // propertyFilePathOf gives an empty path and the run has no stored window place.
        return name == QLatin1String("IDiraVudeMessage") || name == QLatin1String("IDiraVudeAddOnController")
                || name == QLatin1String("IDiraVudeLiaisonAction")
            ? this
            : nullptr;
    }
    StatusCode requestLiaison(const QString&, const QString&, platform::Object*, const QVariantList&, QVariant*, QWidget*) override
    {
        return 0;
    }
    StatusCode notifyLiaisonEnd(platform::Object* delegate, const QVariant& liaisonParam, platform::Object*) override
    {
        liaisonDelegate = delegate;
        results = liaisonParam.toList();
        ++liaisonEnds;
        return 0;
    }
    StatusCode enumLiaisonAction(QVariantList*) override { return 0; }
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>*) override { return 0; }
    platform::Object* liaisonDelegate = nullptr;
    int liaisonEnds = 0;
    int showMessage(const QString& text, const QString&, const QString&, const QString&, int) override
    {
        messages.append(text);
        return 0;
    }
    StatusCode requestDestroy(platform::Object* instance) override
    {
        // Noted, not deleted: the add-ons in these tests live on the stack, so a delete here would
        // be undefined behaviour. The list lets a test check that the add-on asked for its own end
        // exactly once.
        destroyed.append(instance);
        return 0;
    }
    StatusCode notifyAddOnEnd(platform::Object*, const QVariant& result) override
    {
        results = result.toList();
        ++ends;
        return 0;
    }
    StatusCode getAddOnIdWithInterface(QStringList*, const QString&) override { return 0; }
    StatusCode requestCreateInterface(platform::Object**, const QString&, const QString&) override { return 0; }
    StatusCode requestReleaseInterface(platform::Object*) override { return 0; }

    QStringList messages;
    QList<platform::Object*> destroyed;
    QVariantList results;
    int ends = 0;
};

QString picture(const QString& path, QImage::Format format = QImage::Format_RGB32, QColor colour = QColor(190, 130, 90))
{
    // The file type follows from the path's extension. Format_RGB32 carries no alpha, so even a
    // PNG made with the defaults is opaque; a transparent one needs a format with alpha and a
    // colour whose alpha is below 255, as clear.png has with ARGB32 and 100. Returning the path
    // lets a caller create a file and name it in one line.
    QImage image(64, 48, format);
    image.fill(colour);
    image.save(path);
    return path;
}

TEST(MendraCheck, TakesTheReadableOpaquePicturesAndSaysWhatItLeftOut)
{
    QTemporaryDir dir;
    const QString good1 = picture(dir.filePath("one.jpg")), good2 = picture(dir.filePath("two.png"));
    const QString hidden = picture(dir.filePath(".hidden.jpg"));
    const QString clear = picture(dir.filePath("clear.png"), QImage::Format_ARGB32, QColor(10, 20, 30, 100));
    testsupport::writeFile(dir.filePath("broken.jpg"), "not a picture");
    struct Case {
        QStringList paths;
        StatusCode status;
        QStringList files, messages;
    };
    // Nothing selected and nothing left on disk count alike. A gone file among good ones is
    // dropped and the status stays 0, while a list with no usable file fails. Transparency is
    // different: clear.png stops the whole request though one.jpg beside it is fine, and files
    // still holds both paths.
    const Case cases[] = {
        { {}, kStatusInvalidArgument, {}, { "MsgWarningSelectedImageDeleted" } },
        { { dir.filePath("gone.jpg") }, kStatusInvalidArgument, {}, { "MsgWarningSelectedImageDeleted" } },
        { { good1, dir.filePath("gone.jpg"), good2 }, 0, { good1, good2 }, { "MsgWarningExcludeIncorrectImages" } },
        { { hidden, dir.filePath("broken.jpg") }, kStatusInvalidArgument, {}, { "MsgWarningProcessCannotIncorrectImages" } },
        { { clear, good1 }, kStatusInvalidArgument, { clear, good1 }, { "IDS_ERROR_MSG_CANNOT_USED_SINCE_TRANSPARENCY_SET" } },
        { { good1, good2 }, 0, { good1, good2 }, {} },
    };
    for (const Case& c : cases) {
        const MendraCheckResult result = MendraManager::checkImageProcessParameter(c.paths);
        EXPECT_EQ(result.status, c.status) << c.paths.join(',').toStdString();
        EXPECT_EQ(result.files, c.files) << c.paths.join(',').toStdString();
        EXPECT_EQ(result.messages, c.messages) << c.paths.join(',').toStdString();
    }
    EXPECT_EQ(MendraManager::checkImageProcessParameter({ clear }).transparentFile, "clear.png");
}

// A FIFO under a picture's name is left out as a file that cannot be corrected, without
// the check's transparency probe waiting at it for a writer.
TEST(MendraCheck, AFifoNamedLikeAPictureIsLeftOutWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("photo.jpg");
    testsupport::FifoTrap trap(fifo, 2000);
    ASSERT_TRUE(trap.made());
    const MendraCheckResult result = MendraManager::checkImageProcessParameter({ fifo });
    EXPECT_TRUE(result.files.isEmpty());
    EXPECT_TRUE(result.transparentFile.isEmpty());
    EXPECT_EQ(result.status, kStatusInvalidArgument);
    EXPECT_FALSE(trap.readerWaited());
}

// What the check says names each file it cannot take and why: a picture that does not decode
// is one that cannot be read (whatever its header claims of transparency), a FIFO is said to be
// one, a file that is gone is gone; a long list names the first few and counts the rest.
TEST(MendraCheck, TheMessagesNameEachFileThatCannotBeCorrectedWithWhy)
{
    QTemporaryDir dir;
    const QString good = picture(dir.filePath("good.jpg"));
    const QString broken = dir.filePath("broken.png");
    ASSERT_TRUE(testsupport::writeFile(broken, testsupport::undecodableAlphaPng()));
    const QString pipe = dir.filePath("pipe.jpg");
    testsupport::FifoTrap trap(pipe, 2000);
    ASSERT_TRUE(trap.made());
    QStringList many;
    for (int i = 1; i <= 8; ++i) {
        many.append(dir.filePath(QStringLiteral("bad%1.jpg").arg(i)));
        ASSERT_TRUE(testsupport::writeFile(many.back(), "not a picture"));
    }
    struct Case {
        const char* name;
        QStringList paths;
        StatusCode status;
        QStringList said;    // in the one message, in this order
        QStringList unsaid;  // nowhere in it
    };
    // Every row expects a single message, even when there are two reasons to give, as with the
    // gone file beside the FIFO. In the last row eight files share one reason: five are named and
    // 8 - 5 = 3 are counted, so bad6.jpg must not turn up.
    const Case cases[] = {
        { "a picture that does not decode", { broken }, kStatusInvalidArgument,
          { "None of the selected pictures can be corrected", "“broken.png” cannot be read as a picture" },
          { "transparent" } },
        { "a FIFO", { pipe }, kStatusInvalidArgument, { "“pipe.jpg” is a named pipe (FIFO), not a picture file" },
          { "no longer exist" } },
        { "one of two left out", { good, broken }, 0,
          { "Pictures that cannot be corrected are left out", "“broken.png” cannot be read as a picture" }, { "transparent" } },
        { "gone beside a FIFO", { dir.filePath("gone.jpg"), pipe }, kStatusInvalidArgument,
          { "“gone.jpg” no longer exists", "“pipe.jpg” is a named pipe" }, {} },
        { "eight that do not decode", many, kStatusInvalidArgument,
          { "“bad1.jpg”, “bad2.jpg”, “bad3.jpg”, “bad4.jpg”, “bad5.jpg” and 3 more cannot be read as pictures" },
          { "bad6.jpg" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MendraCheckResult result = MendraManager::checkImageProcessParameter(c.paths);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.transparentFile.isEmpty());
        ASSERT_EQ(result.messages.size(), 1);
        const QString text = MendraManager::messageText(result, result.messages.first());
        qsizetype at = 0;
        // Each part is looked for from where the one before it began, which checks the order as
        // well as the presence. indexOf gives -1 for a missing part; std::max then keeps the last
        // good position, so one failure does not upset the search for the parts after it.
        for (const QString& part : c.said) {
            const qsizetype found = text.indexOf(part, at);
            EXPECT_GE(found, 0) << part.toStdString() << " in " << text.toStdString();
            at = std::max(at, found);
        }
        for (const QString& part : c.unsaid)
            EXPECT_FALSE(text.contains(part)) << text.toStdString();
    }
    EXPECT_FALSE(trap.readerWaited());
}

TEST(MendraCheck, TheApp1LengthIsBigEndianAndBounded)
{
    // The explicit length 4 is needed because the third byte is zero, where a plain C string would
    // end. The block is 24 bytes long while its own length field says 8; as it starts with the
    // marker FF E1, the answer is the full 24.
    const QByteArray marked = QByteArray("\xFF\xE1\x00\x08", 4) + QByteArray(20, 'x');
    EXPECT_EQ(MendraManager::app1Size(marked), uint32_t(marked.size()));
    QByteArray unmarked(40, '\0');
    // Bytes 4 and 5 read 00 10, which is 16 big-endian, and 16 + 4 = 20 fits in the 40 bytes. Read
    // the other way round they would be 4096 and the answer would be capped at 40, so this case
    // tells the byte orders apart.
    unmarked[4] = 0x00;
    unmarked[5] = 0x10;
    EXPECT_EQ(MendraManager::app1Size(unmarked), 0x10u + 4);
    // Now the length is 0x1000, so 4096 + 4 = 4100 lies past the end of the block and the answer
    // stops at its 40 bytes.
    unmarked[4] = 0x10;
    unmarked[5] = 0x00;
    EXPECT_EQ(MendraManager::app1Size(unmarked), uint32_t(unmarked.size()));
}

TEST(MendraRunLimit, AHundredFilesEndTheRequestWithAFailure)
{
    QTemporaryDir dir;
    const QString one = picture(dir.filePath("p.jpg"));
    StubHost host;
    MendraView view;
    view.setDiraVudeIF(&host);
    view.initialize();
    QVariantList paths;
    // The same path goes in a hundred times, which shows that entries are counted and not
    // different files. A hundred is already refused, and the one message shown through the host
    // names 99.
    for (int i = 0; i < 100; ++i)
        paths.append(one);
    view.setDataSource(paths);
    EXPECT_NE(view.execAddOn(nullptr), kStatusOK);
    EXPECT_FALSE(MendraManager::isRunning());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.first().contains("99")) << host.messages.first().toStdString();
}

TEST(MendraRun, CorrectedCopiesLandBesideTheSourcesWhichStayAsTheyWere)
{
    QTemporaryDir dir;
    const QString photo = picture(dir.filePath("photo.jpg"), QImage::Format_RGB32, QColor(210, 140, 80));
    const QString scan = picture(dir.filePath("scan.tif"), QImage::Format_RGB32, QColor(120, 120, 170));
    // Kept for the byte-for-byte comparison at the end, which would catch a run that wrote to its
    // source.
    const QByteArray before = testsupport::readFile(photo);
    StubHost host;
    MendraEffectView effects;
    EXPECT_EQ(effects.mendraFlag(), uint32_t(kMendraFlagEffect));
    MendraView view;
    view.setDiraVudeIF(&host);
    view.initialize();
    // Two calls instead of one show that the second adds to the list and keeps the order.
    view.setDataSource({ photo });
    view.setDataSource({ scan });
    EXPECT_EQ(view.filePathArray(), (QStringList { photo, scan }));
    ASSERT_EQ(view.execAddOn(nullptr), kStatusOK);
    ASSERT_TRUE(MendraManager::isRunning());

    mendra::MendraEngineWindow* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* w = qobject_cast<mendra::MendraEngineWindow*>(widget); w && w->isVisible())
            window = w;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->imageCount(), 2);
    window->saveAll();
    // Closing the window ends the run. processEvents does not deliver deferred deletions, so these
    // are sent explicitly afterwards; without that, objects released through deleteLater could
    // still be alive when the checks below look at the outcome.
    window->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(MendraManager::isRunning());
    EXPECT_EQ(host.ends, 1);
    ASSERT_EQ(host.results.size(), 2);
    // The suffix goes before the extension, and the extension need not be the source's own:
    // scan.tif gives scan_corrected.tiff. The results come in the order in which the paths were
    // handed in.
    EXPECT_EQ(host.results.at(0).toMap().value(photo).toString(), dir.filePath("photo_corrected.jpg"));
    EXPECT_EQ(host.results.at(1).toMap().value(scan).toString(), dir.filePath("scan_corrected.tiff"));
    EXPECT_EQ(QImage(dir.filePath("photo_corrected.jpg")).size(), QSize(64, 48));
    EXPECT_EQ(QImage(dir.filePath("scan_corrected.tiff")).size(), QSize(64, 48));
    EXPECT_EQ(testsupport::readFile(photo), before);
    EXPECT_EQ(host.destroyed, QList<platform::Object*> { &view });
}

mendra::MendraEngineWindow* openEngineWindow()
{
    // A window that is closed but not yet deleted can still be among the top-level widgets, so
    // visibility is checked as well as the class. Null means that no engine window is showing;
    // callers assert on it before using the pointer, and leave the pointer alone once they have
    // closed the window.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* w = qobject_cast<mendra::MendraEngineWindow*>(widget); w && w->isVisible())
            return w;
    }
    return nullptr;
}

// A corrected copy keeps its source's JPEG quality and claims no maker or shooting date its
// source did not have; one that had them keeps them.
TEST(MendraRun, CorrectedCopiesKeepTheSourcesQualityAndTags)
{
    namespace ip = platform::imageprops;
    QTemporaryDir dir;
    QImage photo(320, 240, QImage::Format_RGB888);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
    }
    const QString bare = dir.filePath("bare.jpg"), tagged = dir.filePath("tagged.jpg");
    ASSERT_TRUE(photo.save(bare, "JPEG", 95));
    // The quality is given as a fraction here and read back from the copy as a whole number up to
    // 100, so 0.6 has to come out as 60 below.
    const QVariantMap tags { { ip::kTIFFDictionary, QVariantMap { { ip::kTIFFMake, "Canon" } } },
                             { ip::kExifDictionary, QVariantMap { { ip::kExifDateTimeOriginal, "2019:05:04 10:11:12" } } },
                             { ip::kLossyCompressionQuality, 0.6 } };
    ASSERT_TRUE(CGImageUtility::saveTo(photo, tagged, ip::kTypeJPEG, tags, nullptr));

    StubHost host;
    MendraView view;
    view.setDiraVudeIF(&host);
    view.initialize();
    view.setDataSource({ bare, tagged });
    ASSERT_EQ(view.execAddOn(nullptr), kStatusOK);
    mendra::MendraEngineWindow* window = openEngineWindow();
    ASSERT_NE(window, nullptr);
    window->saveAll();
    window->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    struct Case {
        QString copy;
        int quality;
        QVariant make, taken;
    };
    // For a missing key value() gives an invalid QVariant, which is what {} stands for in the
    // first row: there both tags have to be absent from the copy. The second row expects them
    // unchanged.
    for (const Case& c : { Case { dir.filePath("bare_corrected.jpg"), 95, {}, {} },
                           Case { dir.filePath("tagged_corrected.jpg"), 60, "Canon", "2019:05:04 10:11:12" } }) {
        SCOPED_TRACE(c.copy.toStdString());
        const auto copy = platform::ImageSource::open(c.copy);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->jpegQuality(), c.quality);
        const QVariantMap properties = copy->properties();
        EXPECT_EQ(properties.value(ip::kTIFFDictionary).toMap().value(ip::kTIFFMake), c.make);
        EXPECT_EQ(properties.value(ip::kExifDictionary).toMap().value(ip::kExifDateTimeOriginal), c.taken);
        // Neither source had a digitising date.
        EXPECT_FALSE(properties.value(ip::kExifDictionary).toMap().value(ip::kExifDateTimeDigitized).isValid());
        // The copy says who wrote it.
        EXPECT_EQ(properties.value(ip::kTIFFDictionary).toMap().value(ip::kTIFFSoftware).toString(), "Lumeno");
    }
}

TEST(MendraLiaison, TakesTheFourActionsWithTargetPathsAndRefusesTheRest)
{
    platform::Object requester;
    const QVariantList target { QVariantMap { { "TargetPath", QStringList { "/a.jpg" } } } };
    const struct {
        const char* action;
        QVariantList params;
        StatusCode status;
        uint32_t flag;
    } cases[] = {
        { "Mendra", target, kStatusOK, kMendraFlagCorrect },
        { "MendraWS", target, kStatusOK, kMendraFlagCorrectWS },
        { "Effect", target, kStatusOK, kMendraFlagEffect },
        { "EffectWS", target, kStatusOK, kMendraFlagEffectWS },
        { "AutoScan", target, kStatusInvalidArgument, 0 },
        { "EffectWS", { QVariantMap { { "savePath", "/tmp" } } }, kStatusInvalidArgument, 0 },
        { "EffectWS", {}, kStatusInvalidArgument, 0 },
    };
    for (const auto& c : cases) {
        // A new object for each row, so that nothing kept from an accepted request can make a
        // later one look right. The parameters are taken in but no run is started, so /a.jpg need
        // not be a real picture.
        MendraLiaisonExec liaison;
        liaison.initialize();
        EXPECT_EQ(liaison.setLiaisonParameters(QString::fromLatin1(c.action), &requester, c.params), c.status) << c.action;
        // The 0 in the flag column of the refused rows is a filler that is not compared.
        if (c.status == kStatusOK) {
            EXPECT_EQ(liaison.flag(), c.flag) << c.action;
            EXPECT_EQ(liaison.srcPathArray(), QStringList { "/a.jpg" });
            EXPECT_EQ(liaison.liaisonSrcDelegate(), &requester);
        }
    }
    // The same action and target are accepted above; here there is no requester to hand the copies
    // back to, and the request is refused.
    MendraLiaisonExec liaison;
    EXPECT_EQ(liaison.setLiaisonParameters("Mendra", nullptr, target), kStatusInvalidArgument);
}

// A print project's request: the corrected copy goes back to the requester with the end of the
// liaison, and with a catalog open it is registered.
TEST(MendraLiaison, HandsTheSavedCopiesBackAndRegistersThem)
{
    QTemporaryDir dir;
    const QString photo = picture(dir.filePath("photo.jpg"), QImage::Format_RGB32, QColor(200, 150, 90));
    // The catalog is one object shared through instance(), so this test opens it inside its own
    // temporary folder and shuts it down at the end. Left open, it would still point at that
    // folder after the folder is removed.
    CORVEXHelper* catalog = CORVEXHelper::instance();
    QDir().mkpath(dir.filePath("db"));
    catalog->setThumbnailFolderPath(dir.filePath("db"));
    catalog->initializeDBWithPath(dir.filePath("db/imgdata"));
    ASSERT_TRUE(catalog->isCatalogOpen()) << catalog->catalogOpenError().toStdString();
    PreferenceSettings settings;
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray({ dir.path() });
    view->setUseFaceDetection(false);
    settings.setViewSettings(view);
    catalog->setPreferenceSettings(&settings);

    StubHost host;
    platform::Object requester;
    const QString saved = dir.filePath("photo_corrected.jpg");
    MendraLiaisonExec liaison;
    liaison.setDiraVudeIF(&host);
    liaison.initialize();
    ASSERT_EQ(liaison.setLiaisonParameters("MendraWS", &requester, { QVariantMap { { "TargetPath", QStringList { photo } } } }),
              kStatusOK);
    // The count nests and belongs to the shared catalog, so it is compared with its value before
    // the run and not with zero. It goes up by one at the start, is left unchanged by the saves
    // and comes back once the window is closed; a missed resume would leave it one too high.
    const qint32 pausedBefore = catalog->stopNestCount();
    ASSERT_EQ(liaison.execAddOn(nullptr), kStatusOK);
    mendra::MendraEngineWindow* window = openEngineWindow();
    ASSERT_NE(window, nullptr);
    // The catalog's registration waits for the whole run, saves included.
    EXPECT_EQ(catalog->stopNestCount(), pausedBefore + 1);
    window->saveAll();
    EXPECT_EQ(catalog->stopNestCount(), pausedBefore + 1);
    window->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MendraManager::isRunning());
    EXPECT_EQ(catalog->stopNestCount(), pausedBefore);
    EXPECT_EQ(host.liaisonEnds, 1);
    EXPECT_EQ(host.liaisonDelegate, &requester);
    ASSERT_EQ(host.results.size(), 1);
    EXPECT_EQ(host.results.at(0).toMap().value(photo).toString(), saved);
    EXPECT_EQ(host.destroyed, QList<platform::Object*> { &liaison });
    CorvexObjectPtr file;
    // The lookup goes by the copy's own path and has to give an object as well as a success code:
    // the registration held back during the run has taken place by now.
    EXPECT_EQ(catalog->getFileObjectFromPath(saved, &file), 0u);
    EXPECT_TRUE(file);

    // The catalog was given the address of the local settings and can outlive this function, so
    // the pointer is taken back while settings still exists.
    catalog->setPreferenceSettings(nullptr);
    catalog->terminateDB();
    CORVEXHelper::terminate();
}

// A work's copy of a photo has a made-up name: the window lists it by the name the requester
// gives, and its corrected copy, saved beside the work's copy, is named after that photo.
TEST(MendraLiaison, AWorksCopyIsShownAndSavedByThePhotosName)
{
    QTemporaryDir dir;
    const QString copy = picture(dir.filePath("PKdhtXMm.jpg"), QImage::Format_RGB32, QColor(200, 150, 90));
    const QString other = picture(dir.filePath("aB3dE5fG.jpg"), QImage::Format_RGB32, QColor(90, 150, 200));
    // The rows share one folder and so depend on their order: the first saves
    // photo00_corrected.jpg, and the third, which comes to the same name, moves on to
    // photo00_corrected_0001.jpg. Run alone, the third would not meet that clash. The name
    // beach.jpeg shows that the copy does not take its extension from the given name, as it ends
    // in .jpg.
    const struct {
        QVariantMap params;
        QStringList shown;
        QStringList saved;
    } cases[] = {
        { { { "TargetPath", QStringList { copy, other } }, { "TargetName", QStringList { "photo00.jpg", "beach.jpeg" } } },
          { "photo00.jpg", "beach.jpeg" }, { "photo00_corrected.jpg", "beach_corrected.jpg" } },
        // Names that do not match the paths one for one are left aside.
        { { { "TargetPath", QStringList { copy, other } }, { "TargetName", QStringList { "photo00.jpg" } } },
          { "PKdhtXMm.jpg", "aB3dE5fG.jpg" }, { "PKdhtXMm_corrected.jpg", "aB3dE5fG_corrected.jpg" } },
        // Only a name's last part counts.
        { { { "TargetPath", QStringList { copy } }, { "TargetName", QStringList { "../../elsewhere/photo00.jpg" } } },
          { "../../elsewhere/photo00.jpg" }, { "photo00_corrected_0001.jpg" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.join(", ").toStdString());
        StubHost host;
        platform::Object requester;
        MendraLiaisonExec liaison;
        liaison.setDiraVudeIF(&host);
        liaison.initialize();
        ASSERT_EQ(liaison.setLiaisonParameters("MendraWS", &requester, { c.params }), kStatusOK);
        ASSERT_EQ(liaison.execAddOn(nullptr), kStatusOK);
        mendra::MendraEngineWindow* window = openEngineWindow();
        ASSERT_NE(window, nullptr);
        QStringList listed;
        for (int row = 0; row < window->imageList()->count(); ++row)
            listed.append(QAccessible::queryAccessibleInterface(window->imageList())->child(row)->text(QAccessible::Name));
        EXPECT_EQ(listed, c.shown);
        ASSERT_EQ(window->saveImage(0), 0u);
        EXPECT_EQ(window->status(), QStringLiteral("Saved as %1").arg(c.saved.first()));
        QAccessibleInterface* first = QAccessible::queryAccessibleInterface(window->imageList())->child(0);
        EXPECT_EQ(first->text(QAccessible::Name), c.shown.first()) << "the saved mark is seen, not read into the name";
        EXPECT_EQ(first->text(QAccessible::Description), QStringLiteral("saved"));
        // Row 0 is saved already. The others follow one by one, so host.results comes in row order
        // and can be compared directly with c.saved.
        for (int row = 1; row < window->imageCount(); ++row)
            ASSERT_EQ(window->saveImage(row), 0u);
        window->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList saved;
        // Each result is a map with a single pair from source to copy, so first() is the copy's
        // path.
        for (const QVariant& result : host.results)
            saved.append(QFileInfo(result.toMap().first().toString()).fileName());
        EXPECT_EQ(saved, c.saved);
        // A name given by the requester has no say in the folder: the ../../elsewhere/ of the
        // third row is shown in the list, yet the copy still lands beside the work's copy.
        for (const QVariant& result : host.results)
            EXPECT_EQ(QFileInfo(result.toMap().first().toString()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    }
}

TEST(MendraSettingsFile, KeepsThePlaceAndRefusesAFileInTheFolderPlace)
{
    QTemporaryDir dir;
    MendraSettings settings;
    // The four numbers differ, so a value landing in the wrong field can show in the checks of cx
    // and Y. The Mendra folder does not exist yet, and save has to create it first.
    settings.mendraFrame = { 10, 20, 792, 558 };
    ASSERT_TRUE(settings.save(dir.filePath("Mendra/MendraSettings.plist")));
    MendraSettings read;
    ASSERT_TRUE(read.load(dir.filePath("Mendra/MendraSettings.plist")));
    EXPECT_EQ(read.mendraFrame.cx, 792);
    EXPECT_EQ(read.mendraFrame.Y, 20);
    // A plain file now holds the place of the folder, so save gives up before it writes anything.
    testsupport::writeFile(dir.filePath("file"), "x");
    EXPECT_FALSE(settings.save(dir.filePath("file/MendraSettings.plist")));
    EXPECT_FALSE(read.load(dir.filePath("missing.plist")));
}

} // namespace
