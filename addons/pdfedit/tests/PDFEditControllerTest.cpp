// The editor's controller on real files: settings and limits, validation messages, the undo
// bound, the unsaved-changes mark after a save and an undo, and a real save of a mixed list.
#include "addons/pdfedit/PDFEditBottomViewController.h"
#include "addons/pdfedit/PDFEditControlViewController.h"
#include "addons/pdfedit/PDFEditDetailViewController.h"
#include "addons/pdfedit/PDFEditResources.h"
#include "addons/pdfedit/PDFEditSettings.h"
#include "addons/pdfedit/PDFEditViewController.h"

#include "common/ui/AlertPanel.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/text/GXNumberField.h"
#include "common/util/GXNumberFormatter.h"
#include "pdfutility/dialogs/PDFSaveWindow.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "addons/pdfedit/tests/PDFEditTestFiles.h"

#include "platform/core/TemporaryFolder.h"
#include "platform/testsupport/TestSupport.h"
#include "platform/testsupport/UnreadableFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Answers every alert with its default button and the save dialog with Save; keeps the texts.
class Answerer {
public:
    Answerer()
    {
        // A modal dialog blocks the test's own code in a nested event loop. The timer still fires
        // in there, which is how the dialog gets its answer.
        m_timer.setInterval(15);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            // A window stays up while its work runs or until its button can be pressed (a save
            // on a busy machine): it is pressed again, but its texts are kept once.
            const bool seen = modal == m_answered;
            if (auto* panel = dynamic_cast<AlertPanel*>(modal)) {
                m_answered = modal;
                if (!seen) {
                    texts.append(panel->messageLabel()->text());
                    // A panel without a native window is entered as null, so `owners` keeps the
                    // same length and order as `texts`.
                    owners.append(panel->windowHandle() ? panel->windowHandle()->transientParent() : nullptr);
                }
                // Pressed last, after the text and the owner were read, since the click may close
                // the panel.
                panel->defaultButton()->click();
            } else if (auto* save = dynamic_cast<PDFSaveWindow*>(modal)) {
                // Save waits while the dialog looks at the pictures.
                if (!save->saveButton()->isEnabled())
                    return;
                // Set only once Save can be pressed. A dialog passed over above therefore still
                // counts as new on a later tick, and its kinds are recorded then.
                m_answered = modal;
                QStringList kinds;
                // The entries are kept by their data, not by their visible text, in the order of
                // the box.
                for (int i = 0; i < save->fileKind()->count(); ++i)
                    kinds << save->fileKind()->itemData(i).toString();
                if (!seen)
                    offered.append(kinds.join(QLatin1Char(',')) + QLatin1Char('/') + save->fileKind()->currentData().toString());
                save->saveButton()->click();
            }
        });
        m_timer.start();
    }
    QStringList texts;
    // The window each alert was kept above.
    QList<QWindow*> owners;
    // The kinds each save dialog offered, and the one chosen ("3,5/5").
    QStringList offered;

private:
    QTimer m_timer;
    // Goes null by itself when the dialog is destroyed, so a later dialog at the same address is
    // not taken for one already seen.
    QPointer<QWidget> m_answered;
};

// Every test works on the shared controller, fetched after the home and the cache are set up and
// released in TearDown(), before those two go. An Answerer is a local of the test body, so it is
// already gone by then.
class Controller : public ::testing::Test {
protected:
    testsupport::TempHome home;
    bool cache = (GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 1 << 22), true);
    PDFEditViewController* c = PDFEditViewController::sharedController();

    void TearDown() override { PDFEditViewController::sharedRelease(); }
    QString image(const QString& name, QSize size = QSize(200, 300)) { return pdfedittest::image(home, name, size); }
    QString pdf(const QString& name, int pages, QSizeF sizePt = QSizeF(200, 200))
    {
        return pdfedittest::pdf(home, name, pages, sizePt);
    }
};

TEST(PDFEditSettingsFile, DefaultsRoundTripAndMissingKeys)
{
    testsupport::TempHome home;
    PDFEditSettings fresh;
    EXPECT_EQ(fresh.displayMode(), 1);
    EXPECT_EQ(fresh.zoomSlider(), 0.0);
    ASSERT_TRUE(fresh.PDFSettings());
    // The kinds are the ones the save dialog offers: 5 is one PDF of all pages, 3 one PDF per
    // page.
    EXPECT_EQ(fresh.PDFSettings()->fileKind(), 5);
    EXPECT_TRUE(fresh.PDFSettings()->searchablePDF());
    EXPECT_EQ(fresh.PDFSettings()->regCode(), -1);
    EXPECT_EQ(fresh.PDFSettings()->jpegCompressionMode(), 1);

    // The zoom and the file kind differ from the defaults checked above, so a reader that ignored
    // the file would be noticed.
    fresh.setZoomSlider(1.4);
    fresh.PDFSettings()->setFileKind(3);
    fresh.PDFSettings()->setCompressionMode(2);
    const QString path = home.file(QStringLiteral("PDFEditSettings.plist"));
    ASSERT_TRUE(fresh.writeToFile(path));
    const auto back = PDFEditSettings::readFromFile(path);
    ASSERT_TRUE(back);
    // Compared exactly, so the number must come through the file without rounding.
    EXPECT_EQ(back->zoomSlider(), 1.4);
    ASSERT_TRUE(back->PDFSettings());
    EXPECT_EQ(back->PDFSettings()->fileKind(), 3);
    EXPECT_EQ(back->PDFSettings()->compressionMode(), 2);

    // A file that is no archive, or one of another class, reads as none.
    QFile damaged(home.file(QStringLiteral("damaged.plist")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Well-formed, but it names a class that is not the settings' own, so reading must refuse it
    // by the class and not by the syntax.
    damaged.write("<plist><dict><key>$class</key><string>QProcess</string></dict></plist>");
    // Closed before it is read, so that the text is really on the disk.
    damaged.close();
    EXPECT_FALSE(PDFEditSettings::readFromFile(damaged.fileName()));
}

TEST(PDFEditResourcesList, MissingLimitsFallBackInsteadOfBreakingTheEditor)
{
    const PDFEditResources none { QVariantMap() };
    EXPECT_EQ(none.maxUndoCount(), PDFEditResources::kDefaultMaxUndoCount);
    EXPECT_EQ(none.maxFileCount(), PDFEditResources::kDefaultMaxFileCount);
    // The lower limit has to stay below the upper one, or the zoom would have no range to move in.
    EXPECT_LT(none.thumbnailMinScale(), none.thumbnailMaxScale());
    const PDFEditResources given { QVariantMap { { QStringLiteral("MaxUndoCount"), 3 }, { QStringLiteral("MaxSaveNameBytes"), 0 },
                                                 { QStringLiteral("DetailMinScale"), 20.0 }, { QStringLiteral("DetailMaxScale"), 300.0 } } };
    EXPECT_EQ(given.maxUndoCount(), 3);
    // A limit given as 0 stays 0; the fallback is for missing keys only.
    EXPECT_EQ(given.maxSaveNameBytes(), 0);
    EXPECT_EQ(given.detailMinScale(), 20.0);
    EXPECT_EQ(given.detailMaxScale(), 300.0);
}

TEST_F(Controller, ValidationMessagesAndThePageBudget)
{
    // Each refused or partly refused call below raises one alert, so the index into `texts` goes
    // up by one each time. value() gives an empty string when an alert is missing, so the check
    // fails without a crash.
    Answerer answers;
    EXPECT_FALSE(c->addPage(QStringList { home.file(QStringLiteral("gone.png")) }, true));
    EXPECT_EQ(answers.texts.value(0), QStringLiteral("IDS_ERROR_DELETED_IMAGES"));
    EXPECT_FALSE(c->addPage(QStringList { image(QStringLiteral("huge.png"), QSize(11000, 20)) }, true));
    EXPECT_EQ(answers.texts.value(1), QStringLiteral("IDS_ZNVEX_MSG_105"));
    // A mixed request succeeds in part: the picture is added and the call returns true, while the
    // hidden file still raises a message.
    EXPECT_TRUE(c->addPage(QStringList { image(QStringLiteral("a.png")), image(QStringLiteral(".hidden.png")) }, true));
    EXPECT_EQ(answers.texts.value(2), QStringLiteral("IDS_ERROR_ADD_THUMBNAIL"));
    // Only a.png is in the list, so the two refused calls before it added nothing.
    EXPECT_EQ(c->collectionView()->count(), 1);

    c->resources()->setMaxFileCount(4);
    EXPECT_FALSE(c->addPage(QStringList { pdf(QStringLiteral("three.pdf"), 3) }, true)); // 1 + 3 reaches the budget
    EXPECT_EQ(answers.texts.value(3), QStringLiteral("IDS_ZNVEX_MSG_106"));
    // One page and two more make 3, which is still below the limit of 4. The count has to stay
    // under the limit, not just reach it.
    EXPECT_TRUE(c->addPage(QStringList { pdf(QStringLiteral("two.pdf"), 2) }, true));
    EXPECT_EQ(c->collectionView()->count(), 3);
}

// The editor's messages stand over the window it is shown in, not behind it.
TEST_F(Controller, MessagesBelongToTheEditorsWindow)
{
    QWidget window;
    c->setParent(&window);
    // The window gets its native handle when it is shown; the owner of the alert is compared with
    // that handle below.
    window.show();
    Answerer answers;
    EXPECT_FALSE(c->addPage(QStringList { home.file(QStringLiteral("gone.png")) }, true));
    ASSERT_EQ(answers.owners.size(), 1);
    EXPECT_EQ(answers.owners.first(), window.windowHandle());
    // The controller lives on until TearDown(), the window only to the end of this body, so the
    // two are parted first.
    c->setParent(nullptr);
}

TEST_F(Controller, UndoBoundResetAndTheUnsavedMark)
{
    c->resources()->setMaxUndoCount(2);
    ASSERT_TRUE(c->addPage(QStringList { image(QStringLiteral("a.png")), image(QStringLiteral("b.png")) }, true));
    c->setResetFiles(QStringList { home.file(QStringLiteral("a.png")), home.file(QStringLiteral("b.png")) });
    // Adding the pages left an undo step of its own. It is dropped here, so that the count below
    // is made up of turns alone.
    c->clearUndoBuffer();
    c->setChangedFlag(false);
    // Three turns against a bound of two: the oldest step is dropped, and its turn can no longer
    // be undone.
    for (int i = 0; i < 3; ++i)
        c->rotateRight();
    EXPECT_EQ(c->undoCount(), 2);
    EXPECT_TRUE(c->changedFlag());
    c->undo();
    c->undo();
    EXPECT_EQ(c->undoCount(), 0);
    EXPECT_TRUE(c->resettable());
    // Both steps are used up, but the first turn is still in the pages, so the list counts as
    // changed and can be reset.
    EXPECT_TRUE(c->changedFlag());
    // Goes back to the files given to setResetFiles(), which also takes away the turn that no undo
    // could reach.
    c->reset();
    EXPECT_FALSE(c->resettable());
    EXPECT_FALSE(c->changedFlag());
    EXPECT_EQ(c->collectionView()->count(), 2);
}

TEST_F(Controller, ZoomStepsOfBothModesAndTheEnableRulesOfThePageActions)
{
    PDFEditControlViewController* zoom = c->controlViewController();
    zoom->changeMode(2);
    // Every step goes to the next multiple of ten beyond the value, also from in between: 14 goes
    // in to 20 and out to 10, while 20 goes out to 10 and 21 only to 20. At the ends the value is
    // held at 400 and 10.
    for (int v = 10; v <= 400; ++v) {
        zoom->setSliderValue(v);
        zoom->zoomIn();
        EXPECT_EQ(zoom->sliderValue(), std::min(400, (v / 10 + 1) * 10)) << v;
        zoom->setSliderValue(v);
        zoom->zoomOut();
        EXPECT_EQ(zoom->sliderValue(), std::max(10, ((v + 9) / 10 - 1) * 10)) << v;
    }
    zoom->setSliderValue(400);
    // Setting the value directly is followed by this call to bring the buttons up to date; after
    // zoomIn() below it is not needed.
    zoom->setEnabledZoomInOutButton();
    EXPECT_FALSE(zoom->zoomInButton()->isEnabled());
    zoom->changeMode(1);
    zoom->setSliderValue(1.9);
    zoom->zoomIn();
    // The step ends exactly on the upper limit of this mode, where zooming in switches off.
    EXPECT_EQ(zoom->sliderValue(), 2.0);
    EXPECT_FALSE(zoom->zoomInButton()->isEnabled());

    QStringList five;
    for (int i = 0; i < 5; ++i)
        five << image(QStringLiteral("p%1.png").arg(i));
    ASSERT_TRUE(c->addPage(QStringList { five.first() }, true));
    PDFEditBottomViewController* bar = c->bottomViewController();
    c->updateControls();
    // A single page can be turned and removed, but there is no place to move it to.
    EXPECT_TRUE(bar->rotateRightButton()->isEnabled());
    EXPECT_TRUE(bar->removePageButton()->isEnabled());
    for (GXHUDButton* move : { bar->moveFirstButton(), bar->moveLeftButton(), bar->moveRightButton(), bar->moveLastButton() })
        EXPECT_FALSE(move->isEnabled());
    ASSERT_TRUE(c->addPage(five.mid(1), true));
    // Pages at both ends are selected together, and this switches off all four moves, though page
    // 4 alone could still go forward in the list.
    c->collectionView()->layoutManager()->selectOfIndexSet({ 0, 4 }, false, 0);
    // The selection was set on the layout manager directly, so the buttons are updated by hand.
    c->updateControls();
    for (GXHUDButton* move : { bar->moveFirstButton(), bar->moveLeftButton(), bar->moveRightButton(), bar->moveLastButton() })
        EXPECT_FALSE(move->isEnabled());
    // A page in the middle has room on both sides, so all four moves are on.
    c->collectionView()->layoutManager()->selectOfIndexSet({ 2 }, false, 2);
    c->updateControls();
    for (GXHUDButton* move : { bar->moveFirstButton(), bar->moveLeftButton(), bar->moveRightButton(), bar->moveLastButton() })
        EXPECT_TRUE(move->isEnabled());
    // Emptied: the page field shows 0 and nothing breaks on the count's digits.
    c->selectAll();
    c->removePage();
    EXPECT_EQ(c->collectionView()->count(), 0);
    EXPECT_FALSE(bar->rotateRightButton()->isEnabled());
}

// The preview's page bar follows the active page: its number of the count, the buttons that
// lead elsewhere, and a typed page number that selects that page; an empty list shows page 0
// with every button off.
TEST_F(Controller, ThePreviewsPageBarFollowsTheActivePage)
{
    // Twelve, so that the count has two digits and the field's length limit of 2 can be told from
    // a limit of 1.
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << image(QStringLiteral("p%1.png").arg(i));
    ASSERT_TRUE(c->addPage(twelve, true));
    QWidget window;
    c->setParent(&window);
    window.resize(900, 700);
    window.show();
    // The keyboard focus given to the field further down takes effect only in an active window.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    c->changeMode(2);
    c->selectAt(0);
    c->updateControls();
    PDFEditDetailViewController* preview = c->detailViewController();
    GXNumberField* field = preview->numField();
    EXPECT_EQ(preview->totalPageText()->text(), QStringLiteral("/ 12"));
    EXPECT_EQ(field->maxValue(), 12);
    EXPECT_EQ(static_cast<GXNumberFormatter*>(field->formatter())->maxLength(), 2);
    // Gives the index of the active page, counted from 0, while the field shows numbers from 1.
    const auto active = [this] {
        return c->collectionView()->indexOfObject(c->collectionView()->activeObject().get());
    };
    struct Step {
        GXHUDButton* button; // or null: type `text` and Return
        const char* text;
        qint32 page;
    };
    // The steps build on one another, each starting from the page the last one reached: 6, 7, 11,
    // 10, 0 and 11. Typing "7" therefore has to give index 6.
    const Step steps[] = {
        {nullptr, "7", 6},
        {preview->nextPageButton(), nullptr, 7},
        {preview->lastPageButton(), nullptr, 11},
        {preview->previousPageButton(), nullptr, 10},
        {preview->firstPageButton(), nullptr, 0},
        {nullptr, "12", 11},
    };
    for (const Step& s : steps) {
        if (s.button) {
            s.button->click();
        } else {
            field->setFocus();
            // The typed digits must replace the number already shown and not be added to it.
            field->selectAll();
            QTest::keyClicks(field, QLatin1String(s.text));
            QTest::keyClick(field, Qt::Key_Return);
        }
        // Names the failing step by its button, or by the typed text where there is no button.
        const std::string what = s.button ? s.button->objectName().toStdString() : s.text;
        EXPECT_EQ(active(), s.page) << what;
        EXPECT_EQ(field->text(), QString::number(s.page + 1)) << what;
        // On page 0 nothing lies before, on page 11 nothing behind, so one pair of buttons is off
        // there; on the pages between all four are on.
        EXPECT_EQ(preview->firstPageButton()->isEnabled(), s.page != 0) << what;
        EXPECT_EQ(preview->previousPageButton()->isEnabled(), s.page != 0) << what;
        EXPECT_EQ(preview->nextPageButton()->isEnabled(), s.page != 11) << what;
        EXPECT_EQ(preview->lastPageButton()->isEnabled(), s.page != 11) << what;
    }

    // Typing the last step left the focus in the number field; it moves to the page list before
    // the pages are removed.
    c->collectionView()->setFocus();
    c->selectAll();
    c->removePage();
    ASSERT_EQ(c->collectionView()->count(), 0);
    // With no page left the field must fall to 0 and not keep the 12 typed before.
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    EXPECT_EQ(preview->totalPageText()->text(), QStringLiteral("/ 0"));
    for (GXHUDButton* button : {preview->firstPageButton(), preview->previousPageButton(), preview->nextPageButton(),
                                preview->lastPageButton()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    c->setParent(nullptr);
}

TEST_F(Controller, AMixedListSavesAsOnePdfAndAnUndoAfterTheSaveAsksAgain)
{
    Answerer answers;
    const QString doc = pdf(QStringLiteral("doc.pdf"), 2, QSizeF(300, 400));
    ASSERT_TRUE(c->addPage(QStringList { doc, image(QStringLiteral("photo.png")) }, true));
    ASSERT_EQ(c->collectionView()->count(), 3);
    // Only the first page is turned, so the saved file holds one turned page beside untouched
    // ones.
    c->collectionView()->layoutManager()->selectOfIndexSet({ 0 }, false, 0);
    c->rotateRight();
    // The setting is on by default, as the settings test shows; this save runs without it.
    c->settings()->PDFSettings()->setSearchablePDF(false);
    c->saveAllPages();
    // The Answerer takes the preselected kind, one PDF of all pages, so three pages give one path.
    // It is an ASSERT because first() must not be called on an empty list.
    ASSERT_EQ(c->savedPDFPathArray().size(), 1);
    const QString saved = c->savedPDFPathArray().first();
    EXPECT_FALSE(c->changedFlag());
    QProcess qpdf;
    // An independent tool counts the pages. If qpdf is not installed, waitForFinished() returns
    // false and the test fails here.
    qpdf.start(QStringLiteral("qpdf"), { QStringLiteral("--show-npages"), saved });
    ASSERT_TRUE(qpdf.waitForFinished(20000));
    EXPECT_EQ(QString::fromLatin1(qpdf.readAllStandardOutput()).trimmed(), QStringLiteral("3"));
    QProcess check;
    check.start(QStringLiteral("qpdf"), { QStringLiteral("--check"), saved });
    ASSERT_TRUE(check.waitForFinished(20000));
    // qpdf ends with 0 only when its check finds neither errors nor warnings.
    EXPECT_EQ(check.exitCode(), 0);

    // The first page went out turned a quarter clockwise: its top edge, with the text, is now
    // the right-hand edge.
    const QImage first = VWNWUtility::newCGImageFromPDF(saved, 1);
    ASSERT_FALSE(first.isNull());
    // The page was 300 by 400 and is now wider than high. A turn the other way would give the same
    // shape, so the place of the text is measured next.
    EXPECT_GT(first.width(), first.height());
    double sumX = 0;
    qint64 dark = 0;
    // One byte per pixel, so that x indexes the scan line directly.
    const QImage grey = first.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.constScanLine(y)[x] < 128) {
                sumX += x;
                ++dark;
            }
    // Without a dark pixel the average below would divide by zero.
    ASSERT_GT(dark, 0);
    // The average x of the dark pixels must lie in the right-hand quarter; after a
    // counterclockwise turn the text would be at the left.
    EXPECT_GT(sumX / double(dark), 0.75 * grey.width());

    // One page offers one PDF per page only; two or more also one PDF of all, preselected.
    c->collectionView()->layoutManager()->selectOfIndexSet({ 1 }, false, 1);
    c->saveSelectedPages();
    // The first entry is from the save of all three pages, the second from this single page.
    EXPECT_EQ(answers.offered, QStringList({ QStringLiteral("3,5/5"), QStringLiteral("3/3") }));
    // The paths of both saves add up; the second save does not clear the first.
    EXPECT_EQ(c->savedPDFPathArray().size(), 2);

    // The undo brings back a list that was never saved.
    c->undo();
    EXPECT_TRUE(c->changedFlag());
}

} // namespace

// A PDF that needs its password to be read is named with its lock, whether it came with the
// files of Make PDF (alone or beside a picture) or from Add Pages; a PDF that is only damaged
// gets the general words alone.
TEST_F(Controller, APdfLockedByAPasswordIsNamedWithTheLock)
{
    Answerer answers;
    const QString plain = pdf(QStringLiteral("plain.pdf"), 1);
    const QString locked = home.file(QStringLiteral("locked.pdf"));
    // The test is skipped, not failed, when the locked file cannot be made.
    if (!pdffixtures::encryptPdf(plain, locked, QStringLiteral("user"), QStringLiteral("owner")))
        GTEST_SKIP() << "qpdf cannot encrypt here";
    const QString cut = home.file(QStringLiteral("cut.pdf"));
    ASSERT_TRUE(testsupport::writeFile(cut, testsupport::cutPdf()));
    // Without the add-on's bundle the texts are their keys.
    const struct {
        // Each case names the files, whether they come through the file panel or straight as an
        // argument, whether the list should grow, and the whole text of the alert. Where two
        // messages apply they stand in one alert.
        const char* name;
        QStringList paths;
        bool fromPanel;
        bool added;
        QString said;
    } cases[] = {
        { "alone", { locked }, false, false, "IDS_ERROR_INVALID_IMAGES_ALL PDFEdit_LockedPDF" },
        { "beside a picture", { image(QStringLiteral("a.png")), locked }, false, true, "IDS_ERROR_ADD_THUMBNAIL PDFEdit_LockedPDF" },
        { "from Add Pages", { locked }, true, false, "PDFEdit_LockedPDF" },
        { "cut short", { cut }, false, false, "IDS_ERROR_INVALID_IMAGES_ALL" },
    };
    for (const auto& c0 : cases) {
        SCOPED_TRACE(c0.name);
        // The same Answerer serves all cases, so the texts of the case before are dropped.
        answers.texts.clear();
        // Taken anew for each case, since the picture added by the second one stays in the list.
        const qint32 before = c->collectionView()->count();
        // Replaces the file panel with a function that returns the case's paths. It refers to c0,
        // so it is taken out again before the next case.
        PDFEditViewController::setOpenPanelForTesting([&](const QString&, const QStringList&) { return c0.paths; });
        // Without a list of paths addPage() asks the panel, which is here the function set above.
        const bool added = c->addPage(c0.fromPanel ? std::nullopt : std::optional<QStringList>(c0.paths), true);
        PDFEditViewController::setOpenPanelForTesting({});
        EXPECT_EQ(added, c0.added);
        EXPECT_EQ(c->collectionView()->count() > before, c0.added);
        // Comparing the whole list also shows that there was exactly one alert.
        EXPECT_EQ(answers.texts, QStringList { c0.said });
    }
}

// A PDF whose owner allows neither printing nor changes (as qpdf writes it: print=none,
// modify=none) is not saved anew without its protection: the save is refused with a message
// naming it, and no file is written.
TEST_F(Controller, APdfItsOwnerProtectsIsNotSavedAnewWithoutItsProtection)
{
    Answerer answers;
    const QString plain = pdf(QStringLiteral("plain.pdf"), 2, QSizeF(300, 400));
    const QString locked = home.file(QStringLiteral("owned.pdf"));
    // The user password is empty, so the file opens without asking, and only the owner's
    // restrictions remain. That sets it apart from the locked file in the test before.
    ASSERT_TRUE(pdffixtures::encryptPdf(plain, locked, QString(), QStringLiteral("owner")));
    EXPECT_EQ(VWNWUtility::pdfDeniedPermissions(locked), VWNWUtility::kDeniesPrinting | VWNWUtility::kDeniesChanges);
    EXPECT_EQ(VWNWUtility::pdfDeniedPermissions(plain), 0);
    // The protected file may be added and shown, two pages from each file; it is the save that
    // gets refused.
    ASSERT_TRUE(c->addPage(QStringList { plain, locked }, true));
    ASSERT_EQ(c->collectionView()->count(), 4);
    // The names are kept to compare after the refusal. entryList() sorts by name, so an unchanged
    // folder gives an equal list.
    const QStringList before = QDir(home.path()).entryList(QDir::Files);
    c->saveAllPages();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts.first().contains(QStringLiteral("\"owned.pdf\" does not allow"))) << answers.texts.first().toStdString();
    EXPECT_TRUE(answers.offered.isEmpty()) << "no save dialog for a refused save";
    // One protected file in the list stops the whole save, the plain pages included.
    EXPECT_TRUE(c->savedPDFPathArray().isEmpty());
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), before);

    // The plain file's pages alone save as before.
    c->collectionView()->layoutManager()->selectOfIndexSet({ 0, 1 }, false, 0);
    // The selection leaves out the protected pages 2 and 3. The one path found afterwards comes
    // from this save, as the list of paths was empty before it.
    c->saveSelectedPages();
    EXPECT_EQ(c->savedPDFPathArray().size(), 1);
}

