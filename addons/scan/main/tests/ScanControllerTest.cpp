// The page list on real files: what the scan folder gives, rotation and trimming kept across
// runs, sorting, modes, undo, rename, delete to the trash, saving, and the intake of a list
// file, never of a stale one.
#include "addons/scan/main/tests/ScanFixtures.h"

#include "addons/scan/main/ScanAddOnUtility.h"
#include "addons/scan/main/ScanCommandBuilder.h"
#include "addons/scan/main/ScanDetailModePDFView.h"
#include "catalog/db/CORVEXHelper.h"
#include "tools/pdf/PdfFixtures.h"
#include "catalog/objects/CorvexObject.h"
#include "common/settings/ViewSettings.h"
#include "addons/scan/main/ScanDetailModeView.h"
#include "addons/scan/main/ScanThumbnailListWidget.h"
#include "addons/scan/main/ScanThumbnailViewItemInfo.h"
#include "common/ui/tests/ModalHelper.h"
#include "controls/collection/GXCollectionView.h"
#include "platform/core/TemporaryFolder.h"

#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>


namespace {

using scantest::picture;

class ScanController : public ::testing::Test, public scantest::ControllerFixture {
};

TEST_F(ScanController, TheFolderGivesItsPicturesAndPdfsAndTheEditStateOutlivesTheRun)
{
    picture(folder + "/A.JPG");
    picture(folder + "/c.png");
    testsupport::writeFile(folder + "/b.pdf", "%PDF-1.4\n%%EOF\n");
    testsupport::writeFile(folder + "/notes.txt", "text");
    ScanViewController* controller = open();
    controller->searchTempFolder();
    ASSERT_EQ(names(controller), (QStringList { "A.JPG", "b.pdf", "c.png" }));

    controller->selectPages({ 0 });
    controller->rotate(-90);
    ASSERT_TRUE(controller->changeMode(3));
    ASSERT_TRUE(controller->applyTrimming(QRectF(10, 20, 50, 40)));
    EXPECT_EQ(controller->displayMode(), 1);
    const QImage rendered = controller->pages().at(0)->renderedImage();
    EXPECT_EQ(rendered.size(), QSize(50, 40));
    ASSERT_TRUE(controller->save());

    // Only the edited page has an entry; the next run finds it under another letter case too.
    const QVariantList state = controller->scanAddOnSettings()->editState;
    ASSERT_EQ(state.size(), 1);
    EXPECT_EQ(state.first().toMap().value("ItemAngle").toDouble(), -90.0);
    EXPECT_EQ(state.first().toMap().value("ItemTrimmingRect").toByteArray().size(), 16);
    release();
    ASSERT_TRUE(QFile::rename(folder + "/A.JPG", folder + "/a.jpg"));
    controller = open();
    controller->searchTempFolder();
    ASSERT_EQ(controller->pages().size(), 3);
    const auto restored = controller->pages().at(0);
    EXPECT_EQ(restored->fileName(), "a.jpg");
    EXPECT_EQ(restored->angle(), -90);
    EXPECT_EQ(restored->trimmingRect(), QRectF(10, 20, 50, 40));
    EXPECT_EQ(controller->pages().at(2)->angle(), 0);
    // The file itself is untouched.
    EXPECT_EQ(QImageReader(folder + "/a.jpg").size(), QSize(120, 80));
}

// A FIFO under a picture's name renders nothing and tells no size for its saving, without
// the page's reader waiting at it for a writer.
TEST(ScanPage, AFifoNamedLikeAPictureIsNotReadAndNotWaitedFor)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("scan.jpg"));
    testsupport::FifoTrap trap(fifo, 2000);
    ASSERT_TRUE(trap.made());
    ScanThumbnailViewItemInfo page(fifo);
    EXPECT_TRUE(page.renderedImage().isNull());
    page.setTrimmingRect(QRectF(1, 1, 5, 5));
    page.saveInfo();
    EXPECT_FALSE(trap.readerWaited());
}

TEST_F(ScanController, SortsByKindThenDateThenNameBothWays)
{
    // Equal kinds go by date, equal dates by name: b.jpg is the older of the two.
    const QDateTime earlier = QDateTime::currentDateTime().addDays(-1);
    for (const char* name : { "d.tif", "b.jpg", "c.png", "a.jpg" })
        picture(folder + "/" + name);
    testsupport::writeFile(folder + "/e.pdf", "%PDF-1.4\n");
    for (const char* name : { "d.tif", "c.png", "a.jpg", "e.pdf" }) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    QFile older(folder + "/b.jpg");
    ASSERT_TRUE(older.open(QIODevice::ReadWrite) && older.setFileTime(earlier.addSecs(-60), QFileDevice::FileModificationTime));
    older.close();
    ScanViewController* controller = open();
    controller->searchTempFolder();
    controller->changeOrder(ScanAddOnSettings::kSortKind, ScanAddOnSettings::kAscending);
    EXPECT_EQ(names(controller), (QStringList { "b.jpg", "a.jpg", "e.pdf", "c.png", "d.tif" }));
    controller->changeOrder(ScanAddOnSettings::kSortKind, ScanAddOnSettings::kDescending);
    EXPECT_EQ(names(controller), (QStringList { "d.tif", "c.png", "e.pdf", "a.jpg", "b.jpg" }));
    QFile same(folder + "/b.jpg");
    ASSERT_TRUE(same.open(QIODevice::ReadWrite) && same.setFileTime(earlier, QFileDevice::FileModificationTime));
    same.close();
    controller->changeOrder(ScanAddOnSettings::kSortKind, ScanAddOnSettings::kAscending);
    EXPECT_EQ(names(controller).mid(0, 2), (QStringList { "a.jpg", "b.jpg" }));
    controller->changeOrder(ScanAddOnSettings::kSortName, ScanAddOnSettings::kDescending);
    EXPECT_EQ(names(controller).first(), "e.pdf");
    EXPECT_EQ(controller->thumbnailList()->item(0)->text(), "e.pdf");
}

TEST_F(ScanController, ModesNeedASelectedPageAndTrimmingTwiceGoesBack)
{
    picture(folder + "/one.jpg");
    picture(folder + "/two.jpg");
    ScanViewController* controller = open();
    controller->searchTempFolder();
    EXPECT_FALSE(controller->changeMode(2));
    EXPECT_EQ(controller->displayMode(), 1);
    controller->selectPages({ 0 });
    ASSERT_TRUE(controller->changeMode(2));
    controller->goToPage(1);
    EXPECT_EQ(controller->activeRow(), 1);
    controller->goToPage(1);
    EXPECT_EQ(controller->activeRow(), 1);
    ASSERT_TRUE(controller->changeMode(3));
    EXPECT_TRUE(controller->detailView()->isTrimming());
    // Nothing turns while the trimming frame is up.
    controller->rotate(90);
    EXPECT_EQ(controller->pages().at(1)->angle(), 0);
    ASSERT_TRUE(controller->changeMode(3));
    EXPECT_EQ(controller->displayMode(), 2);
    // A PDF page cannot be trimmed.
    testsupport::writeFile(folder + "/three.pdf", "%PDF-1.4\n");
    controller->changeMode(1);
    controller->addPage({ folder + "/three.pdf" }, false);
    controller->selectPages({ int(controller->pages().indexOf(*std::find_if(
        controller->pages().cbegin(), controller->pages().cend(), [](const auto& p) { return p->isPdf(); }))) });
    EXPECT_FALSE(controller->changeMode(3));
}

TEST_F(ScanController, RotationAndTrimmingUndoInTurn)
{
    picture(folder + "/page.jpg", 100, 60);
    ScanViewController* controller = open();
    controller->searchTempFolder();
    controller->selectPages({ 0 });
    const auto page = controller->pages().at(0);
    controller->rotate(90);
    controller->rotate(90);
    ASSERT_TRUE(controller->changeMode(3));
    controller->applyTrimming(QRectF(5, 5, 30, 30));
    EXPECT_EQ(page->renderedImage().size(), QSize(30, 30));
    controller->undo();
    EXPECT_EQ(page->trimmingRect(), QRectF());
    EXPECT_EQ(page->angle(), 180);
    controller->undo();
    controller->undo();
    EXPECT_EQ(page->angle(), 0);
    EXPECT_FALSE(controller->canUndo());
    controller->undo();
    EXPECT_EQ(page->renderedImage().size(), QSize(100, 60));
}

TEST_F(ScanController, AnUndoTakesBackOneWholeActionOfTheLastSix)
{
    picture(folder + "/a.jpg", 100, 60);
    picture(folder + "/b.jpg", 100, 60);
    ScanViewController* controller = open();
    controller->searchTempFolder();
    const auto a = controller->pages().at(0), b = controller->pages().at(1);
    // Both pages turn in one action; one undo turns both back and selects them again.
    controller->selectPages({ 0, 1 });
    controller->rotate(90);
    controller->selectPages({ 1 });
    controller->undo();
    EXPECT_EQ(a->angle(), 0);
    EXPECT_EQ(b->angle(), 0);
    EXPECT_EQ(controller->selectedPages(), (QList<ScanViewController::Page> { a, b }));
    EXPECT_FALSE(controller->canUndo());

    // Seven turns keep the last six: the first stays.
    controller->selectPages({ 0 });
    for (int i = 0; i < 7; ++i)
        controller->rotate(90);
    int undos = 0;
    while (controller->canUndo()) {
        controller->undo();
        ++undos;
    }
    EXPECT_EQ(undos, 6);
    EXPECT_EQ(a->angle(), 90);

    // A deleted page leaves the actions it was in; an action left empty goes.
    controller->selectPages({ 0, 1 });
    controller->rotate(90);
    controller->selectPages({ 1 });
    controller->rotate(90);
    ASSERT_TRUE(controller->thumbnailClear(false));
    ASSERT_EQ(controller->pages(), QList<ScanViewController::Page> { a });
    controller->undo();
    EXPECT_EQ(a->angle(), 90);
    EXPECT_FALSE(controller->canUndo());
}

// The list's keys as a person presses them: Return renames the page, Space opens it, Ctrl+Z
// undoes (Ctrl+Shift+Z does not).
TEST_F(ScanController, TheListsKeysRenameOpenAndUndo)
{
    picture(folder + "/scan.jpg");
    ScanViewController* controller = open();
    controller->searchTempFolder();
    controller->resize(600, 400);
    controller->show();
    controller->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller));
    QListWidget* list = controller->thumbnailList();
    list->setFocus();
    controller->selectPages({ 0 });
    const auto page = controller->pages().at(0);

    QTest::keyClick(list, Qt::Key_Return);
    QLineEdit* editor = list->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, "Letter");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->filePath() == folder + "/Letter.jpg"; }, 5000)) << page->filePath().toStdString();
    EXPECT_TRUE(QFile::exists(folder + "/Letter.jpg"));

    controller->rotate(90);
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page->angle(), 90);
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page->angle(), 0);

    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(controller->displayMode(), 2);
}

TEST_F(ScanController, AListOfAThousandPagesTakesNoFurtherScan)
{
    ScanViewController* controller = open();
    QStringList paths;
    for (int i = 0; i < 1000; ++i)
        paths.append(picture(folder + QString("/Scan_%1.png").arg(i, 4, 10, QChar('0')), 8, 8));
    scantest::registerScanProgram(home.file("support"), QStringLiteral("/bin/true"));
    controller->addPage(paths.mid(0, 999), false);
    EXPECT_EQ(controller->scan(ScanCommandBuilder::Auto), ScanUtilityWindowController::Result::Launched);
    controller->addPage(paths.mid(999), false);
    ASSERT_EQ(controller->pages().size(), 1000);
    host.messages.clear();
    EXPECT_EQ(controller->scan(ScanCommandBuilder::Photo), ScanUtilityWindowController::Result::TooManyPages);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.first().contains("1000"));
    // The scanning program's settings are never refused.
    EXPECT_EQ(controller->scan(ScanCommandBuilder::Settings), ScanUtilityWindowController::Result::Launched);
}

TEST_F(ScanController, RenameKeepsTheKindAndRefusesNamesThatLeaveTheFolder)
{
    picture(folder + "/scan.jpg");
    picture(folder + "/taken.jpg");
    ScanViewController* controller = open();
    controller->searchTempFolder();
    const auto page = controller->pages().at(0);
    for (const char* bad : { "a/../../x", "..", ".hidden", "", "taken" })
        EXPECT_FALSE(controller->renamePage(page, QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(QFile::exists(folder + "/scan.jpg"));
    EXPECT_TRUE(QFileInfo(home.file("x.jpg")).exists() == false);
    ASSERT_TRUE(controller->renamePage(page, "Holiday - page 1"));
    EXPECT_EQ(page->filePath(), folder + "/Holiday - page 1.jpg");
    EXPECT_TRUE(QFile::exists(folder + "/Holiday - page 1.jpg"));
    EXPECT_FALSE(QFile::exists(folder + "/scan.jpg"));
}

TEST_F(ScanController, DeleteMovesEachFileToTheTrashFromItsOwnFolder)
{
    // A list file may name pages elsewhere; a same-named file in the scan folder must stay.
    const QString other = picture(home.file("elsewhere/page.jpg"), 10, 10);
    picture(folder + "/page.jpg");
    picture(folder + "/keep.jpg");
    ScanViewController* controller = open();
    controller->addPage({ other, folder + "/keep.jpg" }, false);
    ASSERT_EQ(controller->pages().size(), 2);
    const int row = controller->pages().at(0)->filePath() == other ? 0 : 1;
    controller->selectPages({ row });
    ASSERT_TRUE(controller->thumbnailClear(false));
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(folder + "/page.jpg"));
    EXPECT_TRUE(QFile::exists(home.file("data/Trash/files/page.jpg")));
    EXPECT_EQ(names(controller), QStringList { "keep.jpg" });
}

// A picture whose four quarters differ, so that a turn or a crop shows in its corners.
QString quarters(const QString& path, int width = 120, int height = 80)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    painter.end();
    EXPECT_TRUE(image.save(path));
    return path;
}

// Colours of the four corners, read loosely (JPEG).
QString corners(const QImage& image)
{
    auto name = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return QString(c.red() > 128 ? QLatin1Char('R') : QLatin1Char('-')) + (c.green() > 128 ? QLatin1Char('G') : QLatin1Char('-'))
            + (c.blue() > 128 ? QLatin1Char('B') : QLatin1Char('-'));
    };
    const int r = image.width() - 3, b = image.height() - 3;
    return QStringList { name(2, 2), name(r, 2), name(2, b), name(r, b) }.join(QLatin1Char(' '));
}

// The save dialog offers the kinds the selection suggests: one single-page PDF is saved as
// one PDF, neither joined nor in its own format; mixed pictures keep their own formats.
TEST_F(ScanController, TheSaveDialogPreselectsTheKindOfTheSelection)
{
    picture(folder + "/a.jpg");
    picture(folder + "/b.jpg");
    picture(folder + "/c.png");
    {
        QPdfWriter one(folder + "/d.pdf");
        QPainter painter(&one);
    }
    {
        QPdfWriter two(folder + "/e.pdf");
        QPainter painter(&two);
        two.newPage();
    }
    ScanViewController* controller = open();
    controller->searchTempFolder();
    ASSERT_EQ(names(controller), (QStringList { "a.jpg", "b.jpg", "c.png", "d.pdf", "e.pdf" }));
    struct Case {
        QList<int> rows;
        int kind;
        bool joined, own;
    };
    const Case cases[] = {
        { { 0, 1 }, 0, true, false }, { { 0 }, 0, false, false }, { { 2 }, 2, false, false },
        { { 0, 2 }, 6, true, true },  { { 3 }, 3, false, false }, { { 4 }, 5, true, false },
        { { 3, 4 }, 5, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rows));
        controller->selectPages(c.rows);
        std::unique_ptr<PDFSaveWindowController> dialog = controller->newSaveWindowController();
        ASSERT_TRUE(dialog);
        // Save is taken once the dialog has looked at the pictures, as it lets a person.
        dialog->waitForItemChecks();
        QComboBox* kinds = dialog->window()->fileKind();
        EXPECT_EQ(kinds->currentData().toInt(), c.kind);
        EXPECT_EQ(kinds->findData(5) >= 0, c.joined);
        EXPECT_EQ(kinds->findData(6) >= 0, c.own);
    }
    controller->selectPages({});
    EXPECT_FALSE(controller->newSaveWindowController());
    EXPECT_FALSE(host.messages.isEmpty());
}

// What the dialog writes is the page as shown, turned and trimmed: in a picture kind and, for
// drags, in the page's own kind without the dialog.
TEST_F(ScanController, SavedAndDraggedPagesAreTurnedAndTrimmedAsShown)
{
    quarters(folder + "/page.png", 120, 80);
    ScanViewController* controller = open();
    controller->searchTempFolder();
    controller->selectPages({ 0 });
    // Turned clockwise: blue and red on top, yellow and green below.
    controller->rotate(90);
    ASSERT_TRUE(controller->changeMode(2));
    ASSERT_TRUE(controller->changeMode(3));
    // The lower 60 rows of the 80 x 120 upright picture, all of its width.
    ASSERT_TRUE(controller->applyTrimming(QRectF(0, 60, 80, 60)));
    controller->changeMode(1);
    controller->selectPages({ 0 });
    const QImage shown = controller->pages().first()->renderedImage();
    ASSERT_EQ(shown.size(), QSize(80, 60));

    const QString out = home.file("out");
    QDir().mkpath(out);
    controller->scanAddOnSettings()->saveFolder = out;
    std::unique_ptr<PDFSaveWindowController> dialog = controller->newSaveWindowController();
    ASSERT_TRUE(dialog);
    // Save is taken once the dialog has looked at the pictures, as it lets a person.
    dialog->waitForItemChecks();
    auto save = modalhelper::whenModal([&](QWidget*) { dialog->window()->saveButton()->click(); });
    dialog->showWindow();
    const QStringList saved = controller->didSave(*dialog);
    ASSERT_EQ(saved, QStringList { out + "/page.png" });
    EXPECT_EQ(QImage(saved.first()).size(), shown.size());
    EXPECT_EQ(corners(QImage(saved.first())), corners(shown));
    EXPECT_EQ(corners(shown), "RG- -G- RG- -G-");

    const QString dragged = home.file("dragged");
    QDir().mkpath(dragged);
    const QStringList written = controller->writeSelectedPages(dragged);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(corners(QImage(written.first())), corners(shown));
    // The scanned file itself never changes.
    EXPECT_EQ(QImage(folder + "/page.png").size(), QSize(120, 80));
}

// With searchable PDFs chosen (the default), a scanned text page saved as PDF carries its
// words; without, the PDF holds the picture alone.
TEST_F(ScanController, ASearchablePdfCarriesTheWordsOfThePage)
{
    const QStringList lines = pdffixtures::sampleLines();
    ASSERT_TRUE(pdffixtures::renderTextPage(lines).save(folder + "/letter.png"));
    ScanViewController* controller = open();
    controller->searchTempFolder();
    controller->selectPages({ 0 });
    const QString out = home.file("out");
    QDir().mkpath(out);
    controller->scanAddOnSettings()->saveFolder = out;
    EXPECT_TRUE(controller->scanAddOnSettings()->pdfSettings.searchablePDF());
    for (const bool searchable : { false, true }) {
        SCOPED_TRACE(searchable);
        controller->scanAddOnSettings()->pdfSettings.setSearchablePDF(searchable);
        std::unique_ptr<PDFSaveWindowController> dialog = controller->newSaveWindowController();
        ASSERT_TRUE(dialog);
        // Save is taken once the dialog has looked at the pictures, as it lets a person.
        dialog->waitForItemChecks();
        dialog->selectFileKindPopUpItem(3);
        auto save = modalhelper::whenModal([&](QWidget*) { dialog->window()->saveButton()->click(); });
        dialog->showWindow();
        const QStringList saved = controller->didSave(*dialog);
        ASSERT_EQ(saved.size(), 1);
        const QString text = pdffixtures::pdfText(saved.first());
        EXPECT_EQ(text.contains(lines.first()), searchable) << text.toStdString();
        QFile::remove(saved.first());
    }
}

// Printing hands the host's dialog the edited pages as upright temporary files and the others
// as they are, and removes the temporary files afterwards.
TEST_F(ScanController, PrintingGivesEditedPagesAsUprightCopiesThatGoAfterwards)
{
    quarters(folder + "/a.jpg", 120, 80);
    picture(folder + "/b.png", 50, 40);
    ScanViewController* controller = open();
    controller->searchTempFolder();
    controller->selectPages({ 0 });
    controller->rotate(90);
    controller->selectPages({ 0, 1 });
    ASSERT_TRUE(controller->printImageFromThumbnailView());
    ASSERT_EQ(host.printed.size(), 2);
    EXPECT_NE(host.printed.at(0), folder + "/a.jpg");
    EXPECT_EQ(QFileInfo(host.printed.at(0)).fileName(), "a.jpg");
    EXPECT_EQ(host.printed.at(1), folder + "/b.png");
    EXPECT_EQ(host.printFocus, 0u);
    EXPECT_EQ(host.printedImages.at(0).size(), QSize(80, 120));
    EXPECT_EQ(corners(host.printedImages.at(0)), corners(controller->pages().first()->renderedImage()));
    EXPECT_FALSE(QFile::exists(host.printed.at(0)));

    // From the large page: an untouched page prints from its own file.
    controller->selectPages({ 1 });
    ASSERT_TRUE(controller->changeMode(2));
    ASSERT_TRUE(controller->printImage());
    EXPECT_EQ(host.printed, QStringList { folder + "/b.png" });

    // A page whose file went cannot be printed, and says so.
    controller->changeMode(1);
    controller->selectPages({ 0 });
    QFile::remove(folder + "/a.jpg");
    host.printed.clear();
    EXPECT_FALSE(controller->printImageFromThumbnailView());
    EXPECT_TRUE(host.printed.isEmpty());
    EXPECT_FALSE(host.messages.isEmpty());
}

// A drag of pages onto a folder of the tree: the payload names the pages; before the drop,
// edited copies are written to a private folder and named instead, which goes afterwards.
TEST_F(ScanController, DraggedPagesReachTheTreeAsEditedCopies)
{
    quarters(folder + "/a.png", 120, 80);
    ScanViewController* controller = open();
    controller->searchTempFolder();
    controller->selectPages({ 0 });
    controller->rotate(90);
    ScanThumbnailListWidget* list = controller->thumbnailListWidget();
    std::unique_ptr<QMimeData> data(list->newDragData());
    ASSERT_TRUE(data);
    auto contentOf = [&] {
        const auto root = platform::PropertyList::fromData(data->data(GXCollectionView::kPasteboardTypeGMenu));
        const QVariantMap payload = root ? root->toMap() : QVariantMap();
        EXPECT_EQ(payload.value("Source").toString(), "SCAN");
        const QVariantMap entry = payload.value("TypeInfoList").toList().value(0).toMap();
        EXPECT_EQ(entry.value("Operation").toString(), "RenameCopy");
        return entry.value("Content").toStringList();
    };
    EXPECT_EQ(contentOf(), QStringList { folder + "/a.png" });
    ASSERT_EQ(list->prepareDrop(data.get(), {}), kStatusOK);
    const QStringList copies = contentOf();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(platform::TemporaryFolder::contains(copies.first()));
    EXPECT_EQ(QImage(copies.first()).size(), QSize(80, 120));
    EXPECT_EQ(list->disposeDrop(data.get(), {}, true), kStatusOK);
    EXPECT_FALSE(QFile::exists(copies.first()));

    // The file manager asks for files: written when asked.
    std::unique_ptr<QMimeData> files(list->newDragData());
    const QList<QUrl> urls = files->urls();
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(QImage(urls.first().toLocalFile()).size(), QSize(80, 120));
}

TEST_F(ScanController, TheListFileIsTakenInOnceAndAStaleOneNeverCounts)
{
    ScanViewController* controller = open();
    const QString a = picture(folder + "/Scan_1.jpg"), b = picture(folder + "/Scan_2.jpg");
    testsupport::writeFile(folder + "/list.txt", (a + "\r\n" + b + "\r\n").toUtf8());
    controller->scanDidDone(true);
    EXPECT_EQ(controller->pages().size(), 2);
    EXPECT_FALSE(QFile::exists(folder + "/list.txt"));
    controller->scanDidDone(true);
    EXPECT_EQ(controller->pages().size(), 2);

    // A list left by an earlier scan is gone before the scanning program starts.
    scantest::registerScanProgram(home.file("support"), QStringLiteral("/bin/true"));
    testsupport::writeFile(folder + "/list.txt", (a + "\r\n").toUtf8());
    EXPECT_EQ(controller->scan(ScanCommandBuilder::Auto), ScanUtilityWindowController::Result::Launched);
    EXPECT_FALSE(QFile::exists(folder + "/list.txt"));

    // Without the program nothing starts and the user is told.
    scantest::registerScanProgram(home.file("support"), home.file("missing-program"));
    EXPECT_EQ(controller->scan(ScanCommandBuilder::Auto), ScanUtilityWindowController::Result::NotInstalled);
    EXPECT_EQ(host.messages.last(), "The scanning program is not installed.");
}

TEST_F(ScanController, AnOversizedScanIsWarnedAboutOnceAndStillListed)
{
    ScanViewController* controller = open();
    // One-bit pictures of a single colour keep the memory and the files small.
    auto big = [&](const char* name, int width, int height) {
        QImage image(width, height, QImage::Format_Mono);
        image.fill(0);
        image.save(folder + "/" + name);
        return folder + "/" + name;
    };
    const QString wide = big("wide.png", 12000, 8000);
    const QString big1 = big("big1.png", 12000, 12000);
    const QString big2 = big("big2.png", 10500, 10500);
    testsupport::writeFile(folder + "/list.txt", (wide + "\r\n").toUtf8());
    controller->scanDidDone(true);
    EXPECT_TRUE(host.messages.isEmpty());
    testsupport::writeFile(folder + "/list.txt", (big1 + "\r\n" + big2 + "\r\n").toUtf8());
    controller->scanDidDone(true);
    EXPECT_EQ(host.messages.size(), 1);
    EXPECT_EQ(controller->pages().size(), 3);
}

} // namespace

namespace {

// A PDF whose pages are told apart by colour; `pages` 0 writes a file that only looks like one.
QString writePdf(const QString& path, int pages)
{
    if (pages == 0) {
        testsupport::writeFile(path, "%PDF-1.4\nbroken");
        return path;
    }
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(60, 80), QPageSize::Millimeter));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRect(0, 0, 170, 226), QColor::fromHsv(page * 40 % 360, 200, 220));
    }
    return path;
}

QColor centreOf(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// Turning a selection with a PDF in it turns the pictures and says that the PDF stays as it is.
TEST_F(ScanController, TurningPicturesBesideAPdfSaysThePdfStaysAsItIs)
{
    picture(folder + "/a.jpg", 100, 60);
    writePdf(folder + "/b.pdf", 2);
    picture(folder + "/c.jpg", 100, 60);
    ScanViewController* controller = open();
    controller->searchTempFolder();
    ASSERT_EQ(controller->pages().size(), 3);
    controller->selectPages({ 0, 1, 2 });
    controller->rotate(90);
    int turned = 0;
    for (const auto& page : controller->pages())
        turned += page->angle() == 90;
    EXPECT_EQ(turned, 2);
    EXPECT_EQ(controller->lastMessage(), ScanAddOnUtility::localizedStringForKey(QStringLiteral("IDS_MSG_PDF_NOT_TURNED")));
    EXPECT_TRUE(controller->lastMessage().contains(QStringLiteral("PDF Edit"))) << controller->lastMessage().toStdString();
}

TEST_F(ScanController, APdfShowsItsPagesWithAStripAndNavigation)
{
    writePdf(folder + "/a-many.pdf", 12);
    writePdf(folder + "/b-one.pdf", 1);
    writePdf(folder + "/c-broken.pdf", 0);
    ScanViewController* controller = open();
    controller->searchTempFolder();
    ASSERT_EQ(controller->pages().size(), 3);
    EXPECT_EQ(controller->pages().at(0)->totalPageCount(), 12);
    controller->selectPages({ 0 });
    ASSERT_TRUE(controller->changeMode(2));
    ScanDetailModePDFView* pdf = controller->pdfDetailView();
    EXPECT_EQ(controller->modesWidget()->currentWidget(), pdf);
    ASSERT_EQ(pdf->pageCount(), 12);
    EXPECT_FALSE(pdf->strip()->isHidden());
    EXPECT_EQ(pdf->currentIndex(), 0);
    EXPECT_FALSE(pdf->firstButton()->isEnabled());
    EXPECT_FALSE(pdf->previousButton()->isEnabled());
    EXPECT_TRUE(pdf->nextButton()->isEnabled());
    EXPECT_EQ(pdf->pageField()->maximum(), 12);
    EXPECT_EQ(pdf->totalLabel()->text(), "/ 12");
    const QColor first = centreOf(pdf->pageView()->page());

    pdf->moveNext();
    EXPECT_EQ(pdf->currentIndex(), 1);
    EXPECT_NE(centreOf(pdf->pageView()->page()), first);
    pdf->pageField()->setValue(5);
    EXPECT_EQ(pdf->currentIndex(), 4);
    EXPECT_NEAR(centreOf(pdf->pageView()->page()).hsvHue(), 160, 3);
    pdf->pageField()->setValue(40);
    EXPECT_EQ(pdf->pageField()->value(), 12);
    pdf->moveLast();
    EXPECT_EQ(pdf->currentIndex(), 11);
    EXPECT_FALSE(pdf->nextButton()->isEnabled());
    EXPECT_FALSE(pdf->lastButton()->isEnabled());
    EXPECT_TRUE(pdf->firstButton()->isEnabled());

    // The same PDF again starts at page 1; a one-page PDF has no strip and nowhere to go.
    controller->goToPage(1);
    EXPECT_EQ(pdf->pageCount(), 1);
    EXPECT_TRUE(pdf->strip()->isHidden());
    for (QToolButton* button : { pdf->firstButton(), pdf->previousButton(), pdf->nextButton(), pdf->lastButton() })
        EXPECT_FALSE(button->isEnabled());
    controller->goToPage(-1);
    EXPECT_EQ(pdf->currentIndex(), 0);
    EXPECT_EQ(centreOf(pdf->pageView()->page()), first);

    // A PDF that cannot be rendered shows the invalid picture only.
    controller->goToPage(1);
    controller->goToPage(1);
    EXPECT_TRUE(pdf->decodeFailed());
    EXPECT_TRUE(pdf->strip()->isHidden());
    EXPECT_FALSE(pdf->pageView()->page().isNull());

    // The thumbnails of the list are the first pages.
    controller->changeMode(1);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller->thumbnailList()->item(0)->icon().isNull());
}

// With a catalog open, renamed pages keep their record under the new name, deleted pages lose
// theirs, and saved files are registered.
TEST_F(ScanController, RenameDeleteAndSaveKeepTheCatalogInStep)
{
    CORVEXHelper* catalog = CORVEXHelper::instance();
    QDir().mkpath(home.file("db"));
    catalog->setThumbnailFolderPath(home.file("db"));
    catalog->initializeDBWithPath(home.file("db/imgdata"));
    ASSERT_TRUE(catalog->isCatalogOpen()) << catalog->catalogOpenError().toStdString();
    PreferenceSettings settings;
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray({ home.path() });
    view->setUseFaceDetection(false);
    settings.setViewSettings(view);
    catalog->setPreferenceSettings(&settings);
    const auto known = [&](const QString& path) {
        CorvexObjectPtr file;
        return catalog->getFileObjectFromPath(path, &file) == 0 && file;
    };

    const QString one = picture(folder + "/one.jpg"), two = picture(folder + "/two.jpg");
    CorvexObjectList files;
    ASSERT_EQ(catalog->registerFileObjectsFromPathArray({ one, two }, &files), 0u);
    ScanViewController* controller = open();
    controller->searchTempFolder();
    ASSERT_EQ(controller->pages().size(), 2);

    ASSERT_TRUE(controller->renamePage(controller->pages().at(0), "uno"));
    EXPECT_TRUE(known(folder + "/uno.jpg"));
    EXPECT_FALSE(known(one));

    const QString out = home.file("Saved");
    QDir().mkpath(out);
    controller->selectPages({ 0 });
    controller->scanAddOnSettings()->saveFolder = out;
    std::unique_ptr<PDFSaveWindowController> dialog = controller->newSaveWindowController();
    ASSERT_TRUE(dialog);
    // Save is taken once the dialog has looked at the pictures, as it lets a person.
    dialog->waitForItemChecks();
    auto save = modalhelper::whenModal([&](QWidget*) { dialog->window()->saveButton()->click(); });
    dialog->showWindow();
    const QStringList written = controller->didSave(*dialog);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(known(written.first()));

    int row = 0;
    for (; row < int(controller->pages().size()); ++row) {
        if (controller->pages().at(row)->filePath() == two)
            break;
    }
    controller->selectPages({ row });
    ASSERT_TRUE(controller->thumbnailClear(false));
    EXPECT_FALSE(QFile::exists(two));
    EXPECT_FALSE(known(two));

    release();
    catalog->setPreferenceSettings(nullptr);
    catalog->terminateDB();
    CORVEXHelper::terminate();
}
