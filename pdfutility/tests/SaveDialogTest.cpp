// The save dialog on the offscreen platform, driven as a user would: each file kind, sequence
// names, the dated folder, the page limits, adding to an existing PDF, option availability
// and the list of written paths.
#include "pdfutility/dialogs/PDFSaveWindowController.h"

#include "common/ui/AlertPanel.h"
#include "controls/text/GXSaveFileNameTextField.h"
#include "pdfutility/capture/DRFCaptureUtility.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "pdfutility/tests/PdfUtilityTestSupport.h"
#include "platform/testsupport/TestSupport.h"
#include "tools/pdf/PdfFixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace {

// Runs `action` on the next modal window named `name` (its object name) once it shows.
void whenModal(const QString& name, std::function<void(QWidget*)> action)
{
    // Arm this before the call that opens the window, since that call blocks until the window
    // closes. The timer has no parent and polls every 20 ms until the named window is up; each
    // call serves one window only.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
        QWidget* modal = QApplication::activeModalWidget();
        // Only the topmost modal window counts. A waiter for the save window therefore stays quiet
        // while an alert lies over it, which lets several waiters be armed at the same time.
        if (!modal || modal->objectName() != name || !modal->isVisible())
            return;
        // Stopped before the action runs, because the action may click something that opens
        // another modal window. Its nested event loop would let a running timer fire again and
        // repeat the action.
        timer->stop();
        // Deferred, since this code runs inside the timer's own signal.
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

// Answers the next alert and records its text.
void answerAlert(QString* seen, bool firstButton = true)
{
    // Returns at once and only arms a waiter, so the string behind seen must live until the alert
    // has been answered. A null seen just presses the button.
    whenModal(QStringLiteral("AlertPanel"), [seen, firstButton](QWidget* w) {
        auto* panel = static_cast<AlertPanel*>(w);
        if (seen)
            *seen = panel->messageLabel()->text();
        // The alternate button is used only when it was asked for and the panel has one; otherwise
        // the default button is pressed, so an alert with a single button still gets closed.
        QPushButton* chosen = firstButton || !panel->alternateButton() ? panel->defaultButton() : panel->alternateButton();
        chosen->click();
    });
}

// Call before showWindow(), which returns only when the dialog has ended. The controller must
// still exist when the waiter fires.
void pressSave(PDFSaveWindowController* controller)
{
    whenModal(QStringLiteral("PDFSaveWindow"), [controller](QWidget*) { controller->window()->saveButton()->click(); });
}

// Lets a test tell a completed save (one start, one end) from a refused one (no start). The
// counters are atomic, so they hold up whichever thread reports.
struct Delegate : IPDFSaveWindowControllerDelegate {
    std::atomic<int> starts{0}, ends{0};
    void saveWindowControllerProcessStart() override { ++starts; }
    void saveWindowControllerProcessEnd() override { ++ends; }
};

// Gives each test its own temporary home and settings. The dialogs receive the settings by
// pointer, so what one dialog stores is visible to the test afterwards and also shapes the next
// dialog opened in the same test.
class SaveDialog : public ::testing::Test {
protected:
    testsupport::TempHome home;
    // Keeps the control library loaded, as the application does.
    GXSaveFileNameTextField keepLoaded;
    PDFSaveSettings settings;

    void SetUp() override
    {
        // The stored settings decide how a new dialog starts, so the ones the tests depend on are
        // fixed: kind 5 (all pages in one PDF), no recognition.
        settings.setFileKind(5);
        settings.setSearchablePDF(false);
        settings.setRegCode(-1);
        settings.setJpegCompressionMode(1);
    }
    QString out() const { return home.file(QStringLiteral("out")); }
    QString names(const QString& folder = {}) const
    {
        // File names only, sorted and joined by single spaces. Subfolders are left out, and an
        // empty or absent folder gives an empty string, which the tests use as proof that nothing
        // was written.
        return QDir(folder.isEmpty() ? out() : folder).entryList(QDir::Files, QDir::Name).join(QLatin1Char(' '));
    }
    QString image(const QString& name, int dpi = 300)
    {
        // At the default 300 dpi this is a page of 2/3 by 1 inch. The resolution, not the pixel
        // count, is what the option tests vary.
        QImage picture(200, 300, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QString path = home.file(name);
        EXPECT_TRUE(pdfutiltest::writeImage(picture, path, dpi));
        return path;
    }
    QString pdf(const QString& name, int pages, const QString& creator = QStringLiteral("Other"))
    {
        const QString path = home.file(name);
        EXPECT_TRUE(pdffixtures::writePlainPdf(path, pages, QSizeF(100, 100), creator));
        return path;
    }
    std::unique_ptr<PDFSaveWindowController> dialog(const QList<PDFSaveInfo>& items)
    {
        // Made here each time because a test may have removed the folder between two dialogs.
        QDir().mkpath(out());
        auto controller = std::make_unique<PDFSaveWindowController>(items, &settings, out());
        controller->setCacheDirPath(home.file(QStringLiteral("cache")));
        // The items are examined in the background and Save is disabled meanwhile. Without this
        // wait a click on Save could do nothing, and the option checks could read a state that is
        // not final.
        controller->waitForItemChecks();
        return controller;
    }
    void setName(PDFSaveWindowController* c, const QString& name)
    {
        QLineEdit* edit = c->window()->fileNameEdit();
        // Selected first so that the keys replace the suggested name instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
    }
};

// Saves the same three-page PDF once for each picture kind and checks the file names, the returned
// paths, the delegate calls and the stored kind.
TEST_F(SaveDialog, ImagesOfPdfPagesAsJpegTiffAndPngInSequence)
{
    const QString doc = pdf(QStringLiteral("Doc.pdf"), 3);
    for (int tag : {0, 1, 2}) {
        SCOPED_TRACE(tag);
        // Each round writes another extension, so files left from the last round would show up in
        // names(). The dialog() helper makes the folder again.
        QDir(out()).removeRecursively();
        // Given without a page number, the item stands for the whole document: one item, three
        // files.
        auto c = dialog({PDFSaveInfo(doc)});
        Delegate delegate;
        c->setDelegate(&delegate);
        c->selectFileKindPopUpItem(tag);
        // Of the three picture kinds only JPEG, tag 0, has settings of its own to open.
        EXPECT_EQ(c->window()->fileKindSetting()->isEnabled(), tag == 0);
        EXPECT_EQ(c->window()->fileNameEdit()->text(), QStringLiteral("Doc")); // one item in scan mode
        setName(c.get(), QStringLiteral("Scan"));
        pressSave(c.get());
        c->showWindow();
        EXPECT_EQ(c->resultCode(), 1);
        const QString ext = tag == 0 ? QStringLiteral("jpg") : tag == 1 ? QStringLiteral("tif") : QStringLiteral("png");
        // The first file takes the bare name and numbering starts at the second, so three pages
        // end at _0002, not _0003.
        EXPECT_EQ(names(), QStringLiteral("Scan.%1 Scan_0001.%1 Scan_0002.%1").arg(ext));
        EXPECT_EQ(c->savedPathArray(),
                  QStringList({QDir(out()).filePath(QStringLiteral("Scan.") + ext),
                               QDir(out()).filePath(QStringLiteral("Scan_0001.") + ext),
                               QDir(out()).filePath(QStringLiteral("Scan_0002.") + ext)}));
        EXPECT_EQ(delegate.starts.load(), 1);
        EXPECT_EQ(delegate.ends.load(), 1);
        EXPECT_EQ(settings.fileKind(), tag);
    }
}

// Runs three dialogs one after the other on the same settings and folder. The third adds to the
// PDF that the second wrote, so their order matters.
TEST_F(SaveDialog, PdfKindsWithSourceNamesDatedFolderAndAddingToAnExistingPdf)
{
    const QString a = image(QStringLiteral("a.png"));
    const QString b = image(QStringLiteral("b.png"));
    // One PDF per page: several items in scan mode take their sources' names.
    auto perPage = dialog({PDFSaveInfo(a), PDFSaveInfo(b)});
    perPage->selectFileKindPopUpItem(3);
    // With two items the names come from the sources, so there is no single name to type and the
    // field is disabled.
    EXPECT_TRUE(perPage->useSourceName());
    EXPECT_FALSE(perPage->window()->fileNameEdit()->isEnabled());
    perPage->window()->todayDir()->click();
    const QString dated = QDir(out()).filePath(QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")));
    // The shown path changes as soon as the box is clicked, before anything is saved.
    EXPECT_EQ(perPage->window()->directoryPath()->text(), dated);
    pressSave(perPage.get());
    perPage->showWindow();
    EXPECT_EQ(perPage->resultCode(), 1);
    EXPECT_EQ(names(dated), QStringLiteral("a.pdf b.pdf"));
    EXPECT_EQ(perPage->savedPathArray().size(), 2);
    EXPECT_TRUE(settings.todayDir());

    // All pages in one file, written in the system's own form.
    settings.setTodayDir(false);
    // The first dialog stored the dated folder choice. It is switched off above so that this PDF
    // lands directly in out(), where the third dialog looks for it.
    auto all = dialog({PDFSaveInfo(a), PDFSaveInfo(b)});
    // With these five kinds removed only 3 and 5 remain. That is how the controller learns it was
    // not opened from scanning, and the suggested name then gains _NEW: a.png gives a_NEW.
    all->deleteFileKindPopUpItem(0);
    all->deleteFileKindPopUpItem(1);
    all->deleteFileKindPopUpItem(2);
    all->deleteFileKindPopUpItem(4);
    all->deleteFileKindPopUpItem(6);
    EXPECT_FALSE(all->calledFromScan()); // the PDF edit add-on's two kinds
    all->selectFileKindPopUpItem(5);
    EXPECT_EQ(all->window()->fileNameEdit()->text(), QStringLiteral("a_NEW"));
    pressSave(all.get());
    all->showWindow();
    ASSERT_EQ(all->resultCode(), 1);
    const QString joined = QDir(out()).filePath(QStringLiteral("a_NEW.pdf"));
    ASSERT_EQ(all->savedPathArray(), QStringList({joined}));
    EXPECT_EQ(VWNWUtility::pdfPageNum(joined), 2);
    EXPECT_TRUE(DRFCaptureUtility::isCompatiblePDF(joined));
    EXPECT_EQ(all->saveFileName(), joined);

    // Added behind the pages of that PDF, under a new name.
    auto add = dialog({PDFSaveInfo(a)});
    // The waiters are nested in the order the windows open. Selecting kind 4 opens the add dialog,
    // and its add button opens the file chooser. Each waiter has to be armed before the step that
    // opens its window, because that step blocks.
    whenModal(QStringLiteral("PDFAddDialog"), [add = add.get()](QWidget*) {
        whenModal(QStringLiteral("PDFAddOpenPanel"), [](QWidget* w) {
            // Typed into the chooser's name field as a user would, once its folder is listed.
            QTimer::singleShot(300, w, [w] {
                // This is the object name Qt gives the name field of its own file dialog; a native
                // chooser would have no such child.
                auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(QStringLiteral("a_NEW.pdf"));
                QTest::keyClick(name, Qt::Key_Return);
            });
        });
        add->pdfAddDialogController()->window()->addButton()->click();
    });
    // Announces the change before it happens, as the popup would, while the old kind and name can
    // still be noted for a cancelled add dialog.
    add->fileKindPopUpWillChanging();
    add->selectFileKindPopUpItem(4);
    // The suggestion now comes from the chosen PDF, not from the picture: a_NEW becomes a_NEW_NEW.
    EXPECT_EQ(add->window()->fileNameEdit()->text(), QStringLiteral("a_NEW_NEW"));
    pressSave(add.get());
    add->showWindow();
    ASSERT_EQ(add->resultCode(), 1);
    const QString added = QDir(out()).filePath(QStringLiteral("a_NEW_NEW.pdf"));
    EXPECT_EQ(add->savedPathArray(), QStringList({added}));
    // Two pages of the existing PDF plus the one picture.
    EXPECT_EQ(VWNWUtility::pdfPageNum(added), 3);
    EXPECT_EQ(VWNWUtility::pdfPageNum(joined), 2); // the existing file is left as it was
}

// Kind 4 needs a second dialog, so choosing it can be called off halfway. The popup and the name
// field must then show what they did before.
TEST_F(SaveDialog, CancellingTheAddDialogRestoresTheKindAndTheName)
{
    auto c = dialog({PDFSaveInfo(image(QStringLiteral("scan.png")))});
    c->selectFileKindPopUpItem(5);
    // A typed name differs from any suggestion, so finding it again shows that the user's own text
    // came back and not a newly built default.
    setName(c.get(), QStringLiteral("Typed"));
    whenModal(QStringLiteral("PDFAddDialog"), [c = c.get()](QWidget*) {
        c->pdfAddDialogController()->window()->cancelButton()->click();
    });
    c->fileKindPopUpWillChanging();
    c->selectFileKindPopUpItem(4);
    EXPECT_EQ(c->selectedTag(), 5);
    EXPECT_EQ(c->window()->fileNameEdit()->text(), QStringLiteral("Typed"));
}

// Checks both sides of the 99-page limit, then how a list with missing files is thinned out before
// a dialog is opened.
TEST_F(SaveDialog, PageLimitSizeLimitAndUnusableItemsKeepTheDialogOpen)
{
    const QString hundred = pdf(QStringLiteral("hundred.pdf"), 100);
    auto c = dialog({PDFSaveInfo(hundred)});
    c->selectFileKindPopUpItem(5);
    QString seen;
    // Armed before the window's waiter below, because the click on Save there is what brings up
    // the alert.
    answerAlert(&seen);
    // After the refusal the dialog is still open: cancel it.
    whenModal(QStringLiteral("PDFSaveWindow"), [c = c.get(), &seen](QWidget*) {
        c->window()->saveButton()->click();
        // This cancel is what ends the dialog, so showWindow() returns only after these checks
        // have run, and the captured seen is still alive.
        QTimer::singleShot(50, [c, &seen] {
            EXPECT_EQ(seen, QStringLiteral("A PDF can hold at most 99 pages. Reduce the number of pages."));
            EXPECT_TRUE(c->window()->isVisible());
            c->window()->cancelButton()->click();
        });
    });
    c->showWindow();
    EXPECT_EQ(c->resultCode(), 0);
    EXPECT_TRUE(c->savedPathArray().isEmpty());
    EXPECT_EQ(names(), QString());

    // Exactly 99 pages is still accepted; the limit refuses from 100 on.
    const QString ninetyNine = pdf(QStringLiteral("ninetynine.pdf"), 99);
    auto ok = dialog({PDFSaveInfo(ninetyNine)});
    ok->selectFileKindPopUpItem(5);
    pressSave(ok.get());
    ok->showWindow();
    ASSERT_EQ(ok->resultCode(), 1);
    EXPECT_EQ(VWNWUtility::pdfPageNum(ok->savedPathArray().value(0)), 99);

    // Items: one missing of three is left out after a message; all missing answers none.
    const QString x = image(QStringLiteral("x.png"));
    const QString y = image(QStringLiteral("y.png"));
    // The earlier waiter was used up by the page limit alert, so each further alert needs a new
    // one.
    answerAlert(&seen);
    const auto some = PDFSaveWindowController::getValidItemArray(
        {PDFSaveInfo(x), PDFSaveInfo(home.file(QStringLiteral("gone.png"))), PDFSaveInfo(y)}, false);
    ASSERT_TRUE(some.has_value());
    ASSERT_EQ(some->size(), 2);
    // The remaining items keep their order: y.png was third and moves up to index 1 when gone.png
    // drops out.
    EXPECT_EQ(some->at(1).filePath(), y);
    EXPECT_EQ(seen, QStringLiteral("Some of the selected files cannot be used. The other files will be saved."));
    answerAlert(&seen);
    // With nothing left the result has no value at all, which differs from an empty list.
    EXPECT_FALSE(PDFSaveWindowController::getValidItemArray({PDFSaveInfo(home.file(QStringLiteral("gone.png")))}, false));
    EXPECT_EQ(seen, QStringLiteral("The selected files no longer exist."));
}

// Follows a 72 dpi picture through the dialog: the options it cannot support are disabled, and
// saving still works without them.
TEST_F(SaveDialog, LowResolutionSourcesDisableThePdfOptions)
{
    // Both options are stored as switched on, so the results below come from the picture's
    // resolution and not from the settings.
    settings.setSearchablePDF(true);
    settings.setCompressionMode(1);
    auto c = dialog({PDFSaveInfo(image(QStringLiteral("screen.png"), 72))});
    // The controls that depend on resolution are disabled while the compression label stays
    // enabled, so the compression group is not switched off as a whole.
    EXPECT_FALSE(c->optionPanel()->searchablePDF()->isEnabled());
    EXPECT_FALSE(c->optionPanel()->rotate()->isEnabled());
    EXPECT_FALSE(c->optionPanel()->compressionModeHigh()->isEnabled());
    EXPECT_TRUE(c->optionPanel()->compressionModeLabel()->isEnabled());
    c->selectFileKindPopUpItem(5);
    pressSave(c.get());
    c->showWindow();
    ASSERT_EQ(c->resultCode(), 1);
    EXPECT_EQ(c->exopenOption(), 0); // no recognition reaches the engine
    EXPECT_EQ(c->compMode(), 2);     // the stored compression still applies

    // The counterpart with the same stored settings: only the resolution differs, and recognition
    // is available again.
    auto fine = dialog({PDFSaveInfo(image(QStringLiteral("scan.png"), 300))});
    EXPECT_TRUE(fine->optionPanel()->searchablePDF()->isEnabled());
}

// Compares two files with equal pixels, one stating 96 dpi and one stating nothing. An image
// reader alone could report 96 for both, so the difference has to come from the file itself.
TEST_F(SaveDialog, TheFilesOwnResolutionDecidesNotTheReadersDefault)
{
    // 96 dpi is what Qt gives a picture whose file names no resolution; here the file says so.
    auto named = dialog({PDFSaveInfo(image(QStringLiteral("named.png"), 96))});
    EXPECT_TRUE(named->optionPanel()->searchablePDF()->isEnabled());
    EXPECT_TRUE(named->optionPanel()->compressionModeHigh()->isEnabled());

    // The same picture without its resolution chunk counts as 72 dpi.
    const QString path = image(QStringLiteral("unnamed.png"), 96);
    QByteArray png = testsupport::readFile(path);
    // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum. The search
    // finds the type, so the chunk begins 4 bytes earlier; pHYs holds 9 bytes of data, which makes
    // 21 bytes to remove.
    const qsizetype chunk = png.indexOf("pHYs");
    // Also stops the test when the chunk is not found, as indexOf() then gives -1 and the removal
    // would start at a wrong place.
    ASSERT_GT(chunk, 4);
    png.remove(chunk - 4, 4 + 4 + 9 + 4);
    ASSERT_TRUE(testsupport::writeFile(path, png));
    // The shortened file must still load, otherwise the disabled options below could be due to
    // damage instead of the absent resolution.
    ASSERT_FALSE(QImage(path).isNull());
    auto unnamed = dialog({PDFSaveInfo(path)});
    EXPECT_FALSE(unnamed->optionPanel()->searchablePDF()->isEnabled());
    EXPECT_FALSE(unnamed->optionPanel()->compressionModeHigh()->isEnabled());
}

// The dialog comes up at once: the pictures are looked at on another thread while it shows a
// sign of the work, and Save waits for the result.
TEST_F(SaveDialog, ThePicturesAreLookedAtBesideTheOpenDialog)
{
    // The probe uses these locals by reference from another thread. They must outlive the checks,
    // which is why the test waits for the checks and removes the probe before it ends.
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> entered{false};
    std::atomic<bool> onMainThread{false};
    // Set before the controller is built, since the construction already starts the checks.
    PDFSaveWindowController::setImageErrorProbe([&](const PDFSaveInfo& item) {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        entered = true;
        std::unique_lock guard(lock);
        // Bounded: a look made on the main thread would otherwise never be released.
        released.wait_for(guard, std::chrono::seconds(10), [&] { return release; });
        // Hands over to the real check, so the final state of the options is a true result and not
        // one made up by the probe.
        return PDFSaveWindowController::getImageError(item);
    });
    QDir().mkpath(out());
    // Built directly, because the dialog() helper would wait for the checks and hide the state
    // this test is about.
    PDFSaveWindowController c({PDFSaveInfo(image(QStringLiteral("a.png"))), PDFSaveInfo(pdf(QStringLiteral("d.pdf"), 1), 1)},
                              &settings, out());
    // The worker is held in the probe, so the checks cannot have finished yet and these three
    // expectations do not depend on timing.
    EXPECT_TRUE(c.checkingItems());
    EXPECT_FALSE(c.window()->saveButton()->isEnabled());
    EXPECT_FALSE(c.window()->checkingBar()->isHidden());
    {
        // The flag is changed under the lock so that the worker cannot miss the wake-up between
        // testing the flag and going to sleep.
        std::lock_guard guard(lock);
        release = true;
    }
    released.notify_all();
    c.waitForItemChecks();
    // The probe is static and would otherwise reach later tests with references to locals that are
    // gone.
    PDFSaveWindowController::setImageErrorProbe(nullptr);
    EXPECT_TRUE(entered);
    EXPECT_FALSE(onMainThread);
    EXPECT_FALSE(c.checkingItems());
    EXPECT_TRUE(c.window()->saveButton()->isEnabled());
    EXPECT_TRUE(c.window()->checkingBar()->isHidden());
    EXPECT_TRUE(c.optionPanel()->searchablePDF()->isEnabled()); // the 300 dpi picture allows recognition
}

// What is kept and what is made anew is said before saving, in the window.
TEST_F(SaveDialog, TheWindowSaysWhichPagesBecomePicturesAndWhetherTheyGetText)
{
    const QString doc = pdf(QStringLiteral("d.pdf"), 2);
    const QString a = image(QStringLiteral("a.png"));
    const PDFSaveInfo p1(doc, 1), p2(doc, 2), pic(a);
    struct Case {
        QList<PDFSaveInfo> items;
        int kind;
        bool recognises;
        const char* says;
    };
    // The numbers are positions in the list being saved, not page numbers of the source: in the
    // second case p2 stands third, so the pictures are 2, 4 and 5. Three neighbours are written as
    // a range, two are joined by "and".
    const Case cases[] = {
        {{p1, p2}, 5, false, "Every page is kept as it is"},
        {{p1, pic, p2, pic, pic}, 5, false, "Pages 2, 4 and 5 are made from pictures and saved as pictures without text"},
        {{pic, pic, pic, p1}, 3, true, "Pages 1\u20133 are made from pictures and saved as pictures with recognised text"},
        {{p1, pic}, 5, true, "Page 2 is made from a picture and saved as a picture with recognised text"},
        {{pic, pic}, 5, false, "Every page is made from a picture and saved as a picture without text"},
        {{p1, pic}, 0, false, "The pages of PDF files are saved as pictures: their text is not kept."},
    };
    for (const Case& c : cases) {
        // Only the beginning is compared, so a notice may go on after it. The expected text is
        // read as UTF-8 because of the dash in the range.
        const QString said = PDFSaveWindowController::contentNotice(c.items, c.kind, c.recognises, false);
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.says))) << said.toStdString();
    }
    EXPECT_TRUE(PDFSaveWindowController::contentNotice({pic}, 0, false, true).isEmpty());

    // In the window: recognition off in the stored settings.
    auto shown = dialog({p1, pic});
    // SetUp() switched recognition off, so the notice for the picture has to say "without text".
    shown->selectFileKindPopUpItem(5);
    EXPECT_FALSE(shown->window()->contentNotice()->isHidden());
    EXPECT_TRUE(shown->window()->contentNotice()->text().contains(QLatin1String("without text")))
        << shown->window()->contentNotice()->text().toStdString();
}

// A folder short of room is said before any work, naming the file and the folder; the
// dialog stays for another folder and nothing is written. The job checks again before each
// file it writes.
TEST_F(SaveDialog, AFolderShortOfRoomIsToldBeforeTheWork)
{
    // Reports 4096 free bytes for every folder, so the shortage does not depend on the real disk.
    // It is static as well, hence the reset at the end.
    PDFSaveJob::setFreeBytesProbe([](const QString&) { return qint64(4096); });
    const QString doc = pdf(QStringLiteral("Doc.pdf"), 3);
    auto c = dialog({PDFSaveInfo(doc, 1), PDFSaveInfo(doc, 3)});
    Delegate delegate;
    c->setDelegate(&delegate);
    for (int tag : {6, 4, 2, 1, 0}) // as PDF edit offers it
        c->deleteFileKindPopUpItem(tag);
    c->selectFileKindPopUpItem(5);
    // Read before saving, because the message is expected to quote this suggested name with its
    // extension.
    const QString name = c->window()->fileNameEdit()->text() + QStringLiteral(".pdf");
    QString seen;
    bool cancelled = false;
    // Three waiters follow one another: the save window, the alert its click raises, and the save
    // window once more.
    whenModal(QStringLiteral("PDFSaveWindow"), [&](QWidget*) {
        whenModal(QStringLiteral("AlertPanel"), [&](QWidget* w) {
            auto* panel = static_cast<AlertPanel*>(w);
            seen = panel->messageLabel()->text();
            // Armed before the alert is closed. It stays idle while the alert is on top and fires
            // when the save window is the active one again, which proves that the dialog survived
            // the refusal.
            whenModal(QStringLiteral("PDFSaveWindow"), [&](QWidget*) {
                cancelled = true;
                c->window()->cancelButton()->click();
            });
            panel->defaultButton()->click();
        });
        c->window()->saveButton()->click();
    });
    c->showWindow();
    EXPECT_TRUE(cancelled); // the dialog was still there after the message
    EXPECT_EQ(c->resultCode(), 0);
    EXPECT_TRUE(seen.contains(QLatin1Char('"') + name + QLatin1Char('"'))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QDir::toNativeSeparators(out()))) << seen.toStdString();
    EXPECT_EQ(delegate.starts.load(), 0); // no job began
    EXPECT_EQ(names(), QString());

    // The job on its own: each kind refuses before writing and names its first file.
    for (int kind : {int(kFileKindPDFAll), int(kFileKindPDFPerPage), int(kFileKindJPEG)}) {
        SCOPED_TRACE(kind);
        // Run without a controller, so the refusal checked here is the job's own and not the one
        // the dialog makes beforehand.
        PDFSaveJob job;
        PDFSaveJobDictionary dict;
        dict.imageType = kind;
        dict.directoryPath = out();
        job.fileName = QStringLiteral("Short");
        // Pictures get their list of files from makeSaveDictionary(), while the PDF kinds are
        // given a target path through createSaveInfo(). The expected first name is therefore
        // Short.jpg or Short.pdf.
        if (kind == kFileKindJPEG)
            PDFSaveJob::makeSaveDictionary(&dict, {PDFSaveInfo(doc, 1)}, kind);
        else
            dict.saveInfo = PDFSaveJob::createSaveInfo(QDir(out()).filePath(QStringLiteral("Short.pdf")),
                                                       {PDFSaveInfo(doc, 1), PDFSaveInfo(doc, 3)}, false);
        // The outcome is written back into the dictionary: the return code, the path that failed
        // and both byte counts.
        job.run(dict, nullptr);
        EXPECT_EQ(dict.returnCode, kPDFSaveErrorDiskFull);
        EXPECT_EQ(QFileInfo(dict.failedPath).fileName(),
                  kind == kFileKindJPEG ? QStringLiteral("Short.jpg") : QStringLiteral("Short.pdf"));
        EXPECT_EQ(dict.freeBytes, 4096);
        // The amount needed must exceed the 4096 bytes reported as free, otherwise there was no
        // ground for refusing.
        EXPECT_GT(dict.neededBytes, 4096);
        EXPECT_TRUE(job.savedPathArray.isEmpty());
        // The folder is shared by all three rounds, so it must be empty after each of them.
        EXPECT_EQ(names(), QString());
    }
    PDFSaveJob::setFreeBytesProbe(nullptr);
}

} // namespace
