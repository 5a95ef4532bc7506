// The text recognition add-on with our capture engine: the checks of the image count, size
// and resolution, combined and per-image runs whose files reach a fake text application that
// records its arguments, the liaison's result, and the background run from a list file.
#include "addons/ocrlink/OCRLinkController.h"
#include "addons/ocrlink/OCRLinkLiaisonExec.h"
#include "addons/ocrlink/OCRLinkMain.h"
#include "addons/ocrlink/OCRLinkUtility.h"
#include "addons/ocrlink/OCROptionExec.h"

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ScanSettings.h"

#include "common/ui/tests/ModalHelper.h"
#include "platform/testsupport/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Plays the program's side for the add-on: one object behind the message, preference and
// controller interfaces. It opens no dialog and destroys nothing. It records what it is told, and
// a test steers it through the public fields before it starts a run.
class StubHost : public platform::Object,
                 public IDiraVudeInterface,
                 public IDiraVudeMessage,
                 public IDiraVudePreferences,
                 public IDiraVudeAddOnController {
public:
    // The object hands itself out for three names and gives nullptr for the rest. The caller
    // receives a platform::Object pointer and has to cast it to the interface it asked for.
    platform::Object* getInterface(const QString& name) override
    {
        return name == QLatin1String("IDiraVudeMessage") || name == QLatin1String("IDiraVudePreferences")
                || name == QLatin1String("IDiraVudeAddOnController")
            ? this
            : nullptr;
    }
    // Returns at once with 1, so a message never blocks a test. Each call adds one entry to all
    // three lists, so equal indexes belong to the same message.
    int showMessage(const QString& text, const QString& button, const QString&, const QString&, int iconType) override
    {
        messages.append(text);
        buttons.append(button);
        icons.append(iconType);
        return 1;
    }
    // Builds new settings from the fields on each call. A test that changes appPath or combine
    // therefore affects the next query, not settings already handed out.
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override
    {
        auto settings = std::make_unique<PreferenceSettings>();
        auto scan = std::make_shared<ScanSettings>();
        scan->setOcrAppPath(appPath);
        scan->setOcrCombineText(combine);
        scan->setOcrLanguage(0);
        settings->setScanSettings(scan);
        settings->setAddOnDataRoot(dataRoot);
        *out = std::move(settings);
        return kStatusOK;
    }
    // Notes the request without deleting the object, so a test can still query the instance and
    // release it itself afterwards.
    StatusCode requestDestroy(platform::Object* instance) override
    {
        destroyed.append(instance);
        return kStatusOK;
    }
    // These four report success without writing to their output parameters.
    StatusCode notifyAddOnEnd(platform::Object*, const QVariant&) override { return kStatusOK; }
    StatusCode getAddOnIdWithInterface(QStringList*, const QString&) override { return kStatusOK; }
    StatusCode requestCreateInterface(platform::Object**, const QString&, const QString&) override { return kStatusOK; }
    StatusCode requestReleaseInterface(platform::Object*) override { return kStatusOK; }

    // May be empty or name a program that does not exist; the tests use both to reach the other
    // ways of finding an application.
    QString appPath;
    QString dataRoot;
    // True puts the text of all images into one file, false gives each image its own. It also
    // decides which limit on the image count applies: 99 or 10.
    bool combine = true;
    QStringList messages;
    QStringList buttons;
    QList<int> icons;
    // Not owned; the tests compare these pointers by identity.
    QList<platform::Object*> destroyed;
};

// A page as a flatbed gives it: off-white paper, grey ink, sensor noise, a slight tilt.
QImage scannedText(const QStringList& lines)
{
    // Grows with the text: one line gives 230 pixels in height, two give 340. An empty list still
    // gives a page 120 pixels high, which serves as the blank scan.
    QImage image(1400, 120 + 110 * int(lines.size()), QImage::Format_RGB32);
    image.fill(QColor(238, 234, 226));
    {
        // The inner scope ends the painter before the loop below writes to the pixels directly.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // In degrees, about the top left corner: at the right edge, 1400 pixels away, the text
        // sits about 10 pixels lower.
        painter.rotate(0.4);
        QFont font(QStringLiteral("DejaVu Sans"));
        // Set in pixels so that the screen's resolution has no influence. At the 300 dpi most
        // pictures here are saved with, 54 pixels are about 13 points.
        font.setPixelSize(54);
        painter.setFont(font);
        painter.setPen(QColor(40, 40, 48));
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(70, 120 + 110 * i, lines[i]);
    }
    // Seeded differently in each process, so no two runs see the same pixels and a test can
    // compare recognised words but not images.
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < image.height(); ++y) {
        // The cast holds because Format_RGB32 stores each pixel as one 32-bit QRgb; another format
        // would need another access.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // bounded(17) gives 0 to 16, so n runs from -8 to 8. The same n goes to all three
            // channels, which changes the brightness and leaves the tint nearly alone: a red of
            // 238 ends between 230 and 246.
            const int n = int(random->bounded(17)) - 8;
            const QRgb p = row[x];
            row[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255), std::clamp(qBlue(p) + n, 0, 255));
        }
    }
    return image;
}

// Writes the image with the given resolution; a dpiY of 0 means the same as dpiX. The image is
// taken by value, so the caller's copy keeps its own resolution. A failed write marks the test as
// failed but still returns the path, since gtest's ASSERT macros need a function returning void.
QString save(QImage image, const QString& path, double dpiX, double dpiY = 0)
{
    // Qt keeps the resolution in whole dots per metre, so it is rounded: 300 dpi becomes 11811,
    // and 75 dpi becomes 2953, which reads back as slightly more than 75.
    image.setDotsPerMeterX(qRound(dpiX / 0.0254));
    image.setDotsPerMeterY(qRound((dpiY ? dpiY : dpiX) / 0.0254));
    EXPECT_TRUE(image.save(path));
    return path;
}

// Lines of the fake text application's record: one per launch, the file it was given and
// what the file held.
QStringList waitForLaunches(const QString& record, int count)
{
    // On a timeout the function returns what it has, so callers must check the size before they
    // index the list.
    QDeadlineTimer deadline(10000);
    QStringList launches;
    while (!deadline.hasExpired()) {
        // Only launches whose record is complete.
        launches = QString::fromUtf8(testsupport::readFile(record)).split(QStringLiteral("\n--end--\n"));
        // The piece after the last end mark is either empty or a record still being written.
        // Splitting an empty text also gives one piece, so there is something to remove.
        launches.removeLast();
        // More launches than asked for are returned too, which lets the callers' exact size checks
        // notice a surplus one.
        if (launches.size() >= count)
            break;
        // Keeps this thread's queued events moving while it waits for the other process.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return launches;
}

// Gives each test its own home folder, environment, host and initialised add-on. The members are
// destroyed in reverse order, so the add-on goes before the host whose address it was given.
class OCRLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.dataRoot = home.file(QStringLiteral("data"));
        record = home.file(QStringLiteral("launches.txt"));
        // Kept apart from host.appPath, because tests clear or replace that one while their
        // desktop entries must still start this script.
        recorder = host.appPath = home.file(QStringLiteral("texteditor"));
        // Each launch appends the argument count, a colon and the first argument, then the file's
        // content and an end mark. A launch with one file thus begins with "1:" and its path.
        // QString::arg replaces the numbered %1 and leaves the shell's %s alone.
        ASSERT_TRUE(testsupport::writeFile(
            host.appPath, QStringLiteral("#!/bin/sh\n{ printf '%s\\n' \"$#:$1\"; cat \"$1\"; printf '\\n--end--\\n'; } >> '%1'\n")
                              .arg(record)
                              .toUtf8()));
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(host.appPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The desktop's applications and defaults are only what a test puts in the home.
        env.set("XDG_DATA_DIRS", home.file(QStringLiteral("system/share")));
        env.set("XDG_CONFIG_DIRS", home.file(QStringLiteral("system/etc")));
        // xdg-mime picks its lookup by the running desktop; with both names unset it takes the
        // generic way on every machine.
        env.unset("XDG_CURRENT_DESKTOP");
        env.unset("DESKTOP_SESSION");
        main.initialize(&host);
    }
    QString textImage(const QString& name, const QStringList& lines) { return save(scannedText(lines), home.file(name), 300); }
    // A desktop entry of the user's that opens plain text with the recording program.
    QString installEditor(const QString& id, const QString& name, const QString& types = QStringLiteral("text/plain;"))
    {
        // Lies below the same data folder that SetUp gives the host as its data root.
        const QString entry = home.file(QStringLiteral("data/applications/%1.desktop").arg(id));
        // The three values are filled in by a single arg call, so a percent sign inside one of
        // them is not replaced again, and the %f for the file stays as it is.
        EXPECT_TRUE(testsupport::writeFile(entry, QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %f\n"
                                                                "MimeType=%3\n")
                                                      .arg(name, recorder, types)
                                                      .toUtf8()));
        return entry;
    }
    // One interactive recognition of a picture over a window.
    QStringList recognise(QWidget* window)
    {
        // A new liaison for each call, so nothing carries over from one run to the next except
        // what the add-on stored on disk.
        OCRLinkLiaisonExec liaison;
        liaison.setDiraVudeIF(&host);
        EXPECT_EQ(liaison.setLiaisonParameters(QStringLiteral("OCRLink"), nullptr,
                                               { textImage(QStringLiteral("page.png"), { QStringLiteral("Hello there") }) }),
                  kStatusOK);
        liaison.execAddOn(window);
        // An invalid result turns into an empty list here, which is how a cancelled choice shows
        // to the caller.
        return liaison.getLiaisonResult().toStringList();
    }

    testsupport::TempHome home;
    testsupport::ScopedEnv env;
    StubHost host;
    OCRLinkMain main;
    QString record;
    QString recorder; // the fake text application
};

// Runs a table of path lists through checkImageFiles and compares the verdict and the exact
// messages. The cases sit on both sides of each limit.
TEST_F(OCRLink, ChecksCountSizeAndResolution)
{
    QImage plain(200, 100, QImage::Format_Grayscale8);
    plain.fill(255);
    const QString good = save(plain, home.file(QStringLiteral("good.png")), 300);
    struct Case {
        const char* name;
        bool combine;
        QStringList paths;
        bool passes;
        QString message;
    };
    // Qt always writes a resolution chunk: take it out again.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(plain.save(&buffer, "PNG"));
    }
    // A PNG chunk is a length of 4 bytes, a type of 4, its data and a checksum of 4. The search
    // finds the type, so the chunk starts 4 bytes earlier, and with the 9 data bytes of pHYs 21
    // bytes have to go.
    const qsizetype chunk = png.indexOf("pHYs");
    // A missing chunk would give -1 and make the removal below cut at a wrong place.
    ASSERT_GT(chunk, 4);
    png.remove(chunk - 4, 4 + 4 + 9 + 4);
    const QString bare = home.file(QStringLiteral("bare.png"));
    ASSERT_TRUE(testsupport::writeFile(bare, png));
    // One pixel apart: 10500 is the widest that passes.
    QImage wide(10501, 100, QImage::Format_Grayscale8), widest(10500, 100, QImage::Format_Grayscale8);
    wide.fill(255);
    widest.fill(255);
    const QString broken = home.file(QStringLiteral("broken.png"));
    // Exists but cannot be decoded, while the path in gone is never written; the two lead to
    // different messages.
    ASSERT_TRUE(testsupport::writeFile(broken, "not an image"));
    const QString gone = home.file(QStringLiteral("gone.png"));
    const QString tooMany99 = OCRLinkUtility::localizedStringForKey(QStringLiteral("IDS_ERROR24_MSG_1"), QStringLiteral("99"));
    const QString tooMany10 = OCRLinkUtility::localizedStringForKey(QStringLiteral("IDS_ERROR24_MSG_1"), QStringLiteral("10"));
    const QString outOfLimits = OCRLinkUtility::localizedStringForKey(QStringLiteral("IDS_OCR_MSG_1"));
    // Repeated paths count each time, so 99 copies of one file reach the limit. One axis out of
    // range is enough to refuse, as 600 x 601 shows. The last case passes and still shows a
    // message, because one of its two files was dropped.
    const Case cases[] = {
        { "99 combined", true, QStringList(99, good), true, {} },
        { "100 combined", true, QStringList(100, good), false, tooMany99 },
        { "10 separate", false, QStringList(10, good), true, {} },
        { "11 separate", false, QStringList(11, good), false, tooMany10 },
        { "10500 wide", true, { save(widest, home.file(QStringLiteral("w1.png")), 300) }, true, {} },
        { "10501 wide", true, { save(wide, home.file(QStringLiteral("w2.png")), 300) }, false, outOfLimits },
        { "no resolution", true, { bare }, false, outOfLimits },
        { "75 x 600", true, { save(plain, home.file(QStringLiteral("r1.png")), 75, 600) }, true, {} },
        { "600 x 601", true, { save(plain, home.file(QStringLiteral("r2.png")), 600, 601) }, false, outOfLimits },
        { "all missing", true, { gone }, false, OCRLinkUtility::localizedStringForKey(QStringLiteral("IDS_ERROR_ALLFILES_DELETED")) },
        { "none decodable", true, { gone, broken }, false,
          OCRLinkUtility::localizedStringForKey(QStringLiteral("IDS_ERROR_INVALID_THUMBNAIL_ALL")) },
        { "some decodable", true, { broken, good }, true,
          OCRLinkUtility::localizedStringForKey(QStringLiteral("IDS_ERROR_INVALID_THUMBNAIL")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.combine = c.combine;
        // The buttons are not cleared, so the check after the loop covers the messages of all
        // cases together.
        host.messages.clear();
        OCRLinkController controller;
        controller.setDiraVudeIF(&host);
        QStringList usable;
        EXPECT_EQ(controller.checkImageFiles(c.paths, &usable), c.passes);
        // Compares the whole list, so a second message for the same case would fail as well.
        EXPECT_EQ(host.messages, c.message.isEmpty() ? QStringList() : QStringList { c.message });
        if (c.passes) {
            EXPECT_FALSE(usable.contains(broken));
        }
    }
    EXPECT_TRUE(host.buttons.contains(QStringLiteral("OK")));
}

TEST_F(OCRLink, CombinedRunHandsOneFileWithEveryTextInOrder)
{
    const QString first = textImage(QStringLiteral("first.png"), { QStringLiteral("Invoice number 4711") });
    // Paper and noise without text, placed in the middle: a page that yields no words must not end
    // the run before the third one.
    const QString blank = save(scannedText({}), home.file(QStringLiteral("blank.png")), 300);
    const QString third = textImage(QStringLiteral("third.png"), { QStringLiteral("Delivered to Berlin") });
    // A file left from an earlier run keeps its name.
    const QString folder = OCRLinkController::workingFolderPath();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Takes the first number, so the run has to move on to tmp_0002.txt.
    ASSERT_TRUE(testsupport::writeFile(QDir(folder).filePath(QStringLiteral("tmp_0001.txt")), "old"));

    OCRLinkLiaisonExec liaison;
    liaison.setDiraVudeIF(&host);
    ASSERT_EQ(liaison.setLiaisonParameters(QStringLiteral("OCRLink"), nullptr, { first, blank, third }), kStatusOK);
    liaison.execAddOn(nullptr);

    const QString expected = QDir(folder).filePath(QStringLiteral("tmp_0002.txt"));
    EXPECT_EQ(liaison.getLiaisonResult().toStringList(), QStringList { expected });
    // Three images but one launch, since the combined text is handed over as a single file.
    const QStringList launches = waitForLaunches(record, 1);
    ASSERT_EQ(launches.size(), 1);
    EXPECT_TRUE(launches[0].startsWith(QStringLiteral("1:") + expected));
    // Collapses line breaks and runs of spaces, so the search does not depend on how the
    // recognised text is laid out.
    const QString text = launches[0].simplified();
    const qsizetype invoice = text.indexOf(QStringLiteral("Invoice number 4711"));
    const qsizetype berlin = text.indexOf(QStringLiteral("Delivered to Berlin"));
    EXPECT_GE(invoice, 0) << text.toStdString();
    // A later position than the invoice line proves the order of the images; a text that was not
    // found would give -1 and fail too.
    EXPECT_GT(berlin, invoice) << text.toStdString();
    EXPECT_EQ(testsupport::readFile(QDir(folder).filePath(QStringLiteral("tmp_0001.txt"))), QByteArray("old"));
}

TEST_F(OCRLink, SeparateRunHandsEachImageItsOwnFile)
{
    host.combine = false;
    const QString a = textImage(QStringLiteral("a.jpg"), { QStringLiteral("Alpha meeting notes") });
    const QString b = textImage(QStringLiteral("b.png"), { QStringLiteral("Second page here") });
    OCRLinkLiaisonExec liaison;
    liaison.setDiraVudeIF(&host);
    ASSERT_EQ(liaison.setLiaisonParameters(QStringLiteral("OCRLink"), nullptr, { a, b }), kStatusOK);
    liaison.execAddOn(nullptr);
    const QStringList result = liaison.getLiaisonResult().toStringList();
    ASSERT_EQ(result.size(), 2);
    const QStringList launches = waitForLaunches(record, 2);
    ASSERT_EQ(launches.size(), 2);
    // The two launches are separate processes and may record in either order, so the checks look
    // through both records at once.
    QString joined = launches.join(QLatin1Char('|'));
    EXPECT_TRUE(joined.contains(QStringLiteral("Alpha meeting notes"))) << joined.toStdString();
    EXPECT_TRUE(joined.contains(QStringLiteral("Second page here"))) << joined.toStdString();
    for (const QString& file : result)
        EXPECT_TRUE(joined.contains(QStringLiteral("1:") + file));
}

TEST_F(OCRLink, LiaisonFailuresAndAMissingTextApplication)
{
    OCRLinkLiaisonExec liaison;
    liaison.setDiraVudeIF(&host);
    EXPECT_EQ(liaison.setLiaisonParameters(QString(), nullptr, { QStringLiteral("/x.png") }), kStatusInvalidArgument);
    EXPECT_EQ(liaison.setLiaisonParameters(QStringLiteral("OCRLink"), nullptr, {}), kStatusInvalidArgument);
    // The two refused calls above show one message between them, not one each.
    EXPECT_EQ(host.icons, QList<int> { 1 });
    // An image that is not there is a failure of the run's input files, told apart from the
    // malformed arguments above by its status.
    EXPECT_EQ(liaison.setLiaisonParameters(QStringLiteral("OCRLink"), nullptr, { home.file(QStringLiteral("none.png")) }),
              kStatusFailure);

    host.appPath = home.file(QStringLiteral("no-such-editor"));
    // Drops what the refused calls reported, so that the last check sees the messages of this run
    // alone.
    host.messages.clear();
    const QString image = textImage(QStringLiteral("x.png"), { QStringLiteral("Hello") });
    ASSERT_EQ(liaison.setLiaisonParameters(QStringLiteral("OCRLink"), nullptr, { image }), kStatusOK);
    // There is no window to ask over, so a missing program ends in an error message instead of the
    // chooser.
    liaison.execAddOn(nullptr);
    // The result stays unset, which differs from a valid but empty list.
    EXPECT_FALSE(liaison.getLiaisonResult().isValid());
    EXPECT_EQ(host.messages, QStringList { OCRLinkUtility::localizedStringForKey(QStringLiteral("IDS_ERROR_MSG_INTERNAL_ERROR")) });
}

// With no text application in the preferences the desktop's default text editor opens the
// text, as xdg-mime names it.
TEST_F(OCRLink, WithoutAChoiceTheDesktopsDefaultTextEditorOpensTheText)
{
    host.appPath.clear();
    // The id given here must match the name in mimeapps.list below, where it stands with its
    // .desktop suffix.
    installEditor(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"));
    ASSERT_TRUE(testsupport::writeFile(home.file(QStringLiteral("config/mimeapps.list")),
                                       "[Default Applications]\ntext/plain=org.example.Notes.desktop\n"));
    QWidget window;
    const QStringList result = recognise(&window);
    ASSERT_EQ(result.size(), 1);
    const QStringList launches = waitForLaunches(record, 1);
    ASSERT_EQ(launches.size(), 1);
    EXPECT_TRUE(launches[0].startsWith(QStringLiteral("1:") + result[0]));
    EXPECT_TRUE(host.messages.isEmpty());
}

// With neither a choice nor a default, the run asks which application to use, lists the ones
// that open text, and keeps the answer for the next run; a cancelled choice opens nothing.
TEST_F(OCRLink, WithoutAnyTextApplicationTheUserChoosesOneThatIsKept)
{
    // One file per image: no progress window comes before the question.
    host.combine = false;
    // A path in the preferences that no longer exists counts as no choice, just like an empty one.
    host.appPath = home.file(QStringLiteral("uninstalled-editor"));
    // An editor of marked-up text: no default for plain text, yet one to offer.
    installEditor(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), QStringLiteral("text/markdown;"));
    // Opens pictures only, so it must be missing from the list offered below.
    installEditor(QStringLiteral("org.example.Viewer"), QStringLiteral("Viewer"), QStringLiteral("image/png;"));
    QWidget window;
    window.show();

    QStringList offered;
    // Set up before the run, because recognise() does not return while the chooser is open; the
    // handler has to press the button from inside.
    auto cancel = modalhelper::whenModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        for (int i = 0; list && i < list->count(); ++i)
            offered.append(list->item(i)->text());
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_TRUE(recognise(&window).isEmpty());
    EXPECT_TRUE(cancel.fired());
    EXPECT_EQ(offered, QStringList { QStringLiteral("Notes") });
    EXPECT_TRUE(host.messages.isEmpty()) << "a cancel is no failure to tell";

    auto choose = modalhelper::whenModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        list->setCurrentRow(0);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    const QStringList first = recognise(&window);
    EXPECT_TRUE(choose.fired());
    ASSERT_EQ(first.size(), 1);
    // Waits for the first record before the next run starts, so that launches[1] below is certain
    // to be the second run's.
    ASSERT_EQ(waitForLaunches(record, 1).size(), 1);

    // The next run opens the kept choice without asking.
    bool asked = false;
    // Closes a dialog that should not appear, so that a forgotten choice fails the test instead of
    // blocking it.
    auto watch = modalhelper::whenModal([&](QWidget* dialog) {
        asked = true;
        dialog->close();
    });
    const QStringList second = recognise(&window);
    ASSERT_EQ(second.size(), 1);
    const QStringList launches = waitForLaunches(record, 2);
    ASSERT_EQ(launches.size(), 2);
    EXPECT_TRUE(launches[1].startsWith(QStringLiteral("1:") + second[0]));
    EXPECT_FALSE(asked);
}

// Takes a background run through its whole life: refused parameters, a good list, the run, the
// request for its destruction and the release.
TEST_F(OCRLink, BackgroundRunFromAListFile)
{
    auto* option = dynamic_cast<OCROptionExec*>(main.createInterface(QStringLiteral("OCROptionExec")));
    ASSERT_NE(option, nullptr);
    option->initialize();
    const QString list = home.file(QStringLiteral("list.txt"));
    const QString options = QStringLiteral("-f=\"ZUL_OCR\" -d=\"%1\"").arg(list);
    // Blank lines name no image, so a list made of nothing else is refused like a missing -d
    // option.
    ASSERT_TRUE(testsupport::writeFile(list, "\r\n\n\r\n"));
    EXPECT_EQ(option->setExecParameters(options), kStatusInvalidArgument);
    EXPECT_EQ(option->setExecParameters(QStringLiteral("-f=\"ZUL_OCR\"")), kStatusInvalidArgument);
    // The bytes 0xff and 0xfe do not occur in UTF-8, so this list cannot be read as paths.
    ASSERT_TRUE(testsupport::writeFile(list, "\xff\xfe bad"));
    EXPECT_EQ(option->setExecParameters(options), kStatusInvalidArgument);

    const QString image = textImage(QStringLiteral("scan one.png"), { QStringLiteral("Background reading") });
    // The blank first line and the carriage return must not become part of a path, while the space
    // in the file name must survive.
    ASSERT_TRUE(testsupport::writeFile(list, (QStringLiteral("\n") + image + QStringLiteral("\r\n")).toUtf8()));
    ASSERT_EQ(option->setExecParameters(options), kStatusOK);
    ASSERT_EQ(option->execAddOn(nullptr), kStatusOK);
    QDeadlineTimer deadline(15000);
    // execAddOn returns before the work is done. The end shows as a request to the host to destroy
    // the object, and events have to be processed until it arrives.
    while (host.destroyed.isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    // Exactly one request, and for this object. The host only noted it, so the object can still be
    // asked whether it is executing.
    EXPECT_EQ(host.destroyed, QList<platform::Object*> { option });
    EXPECT_FALSE(option->isExecuting());
    const QStringList launches = waitForLaunches(record, 1);
    ASSERT_EQ(launches.size(), 1);
    EXPECT_TRUE(launches[0].contains(QStringLiteral("Background reading"))) << launches[0].toStdString();
    EXPECT_EQ(main.releaseInterface(option), kStatusOK);
    // The first release ended the add-on's hold on the object, so the same pointer is now unknown
    // and is refused.
    EXPECT_EQ(main.releaseInterface(option), kStatusInvalidArgument);
}

TEST_F(OCRLink, ReleasingARunningBackgroundRunCancelsItAndAsksNoDestruction)
{
    host.combine = true;
    auto* option = dynamic_cast<OCROptionExec*>(main.createInterface(QStringLiteral("OCROptionExec")));
    ASSERT_NE(option, nullptr);
    option->initialize();
    const QString image = textImage(QStringLiteral("page.png"), { QStringLiteral("Cancelled text") });
    const QString list = home.file(QStringLiteral("list.txt"));
    // Twenty images keep the run busy long enough for the release right after the start to meet it
    // unfinished.
    ASSERT_TRUE(testsupport::writeFile(list, QStringList(20, image).join(QLatin1Char('\n')).toUtf8()));
    ASSERT_EQ(option->setExecParameters(QStringLiteral("-f=\"ZUL_OCR\" -d=\"%1\"").arg(list)), kStatusOK);
    ASSERT_EQ(option->execAddOn(nullptr), kStatusOK);
    EXPECT_EQ(main.releaseInterface(option), kStatusOK);
    // Gives a request that was already queued the chance to arrive, so the empty list below means
    // that none was made.
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.destroyed.isEmpty());
    // The partial file stays; nothing was launched.
    EXPECT_EQ(QDir(OCRLinkController::workingFolderPath()).entryList(QDir::Files).size(), 1);
    // A text application started by mistake would need a moment to write its record; checking at
    // once could miss it.
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(record));
}

// Needs neither host nor home, so it runs without the fixture. The number has four digits and
// starts at 0001.
TEST(OCRLinkUtilityNames, NextFreeNumber)
{
    QTemporaryDir dir;
    EXPECT_EQ(OCRLinkUtility::uniqueFilePath(dir.path(), QStringLiteral("tmp"), QStringLiteral("txt")), dir.filePath(QStringLiteral("tmp_0001.txt")));
    // An empty file is enough to take the number; the next call then answers with 0002.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(QStringLiteral("tmp_0001.txt")), ""));
    EXPECT_EQ(OCRLinkUtility::uniqueFilePath(dir.path(), QStringLiteral("tmp"), QStringLiteral("txt")), dir.filePath(QStringLiteral("tmp_0002.txt")));
}

} // namespace
