// The page list on real files: what the scan folder gives, rotation and trimming kept across
// runs, sorting, modes, undo, rename, delete to the trash, saving, and the intake of a list
// file, never of a stale one.
#include "addons/scan/main/tests/ScanFixtures.h"

#include "addons/scan/main/ScanCommandBuilder.h"
#include "addons/scan/main/ScanDetailModePDFView.h"
#include "catalog/db/CORVEXHelper.h"
#include "tools/pdf/PdfFixtures.h"
#include "catalog/objects/CorvexObject.h"
#include "common/settings/ViewSettings.h"
#include "addons/scan/main/ScanDetailModeView.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QSpinBox>
#include <QStackedWidget>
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

TEST_F(ScanController, SavingWritesTheTurnedTrimmedPageInEveryKindAsked)
{
    picture(folder + "/page.jpg", 120, 80);
    ScanViewController* controller = open();
    controller->searchTempFolder();
    controller->selectPages({ 0 });
    controller->rotate(90);
    const QString out = home.file("out");
    QDir().mkpath(out);
    const QStringList written = controller->saveImages(out, { "PNG", "JPEG", "PDF" });
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(QImage(out + "/page.png").size(), QSize(80, 120));
    EXPECT_EQ(QImage(out + "/page.jpg").size(), QSize(80, 120));
    EXPECT_TRUE(testsupport::readFile(out + "/page.pdf").startsWith("%PDF-"));
    // A second save takes new names; a missing folder saves nothing.
    EXPECT_EQ(controller->saveImages(out, { "PNG" }), QStringList { out + "/page 1.png" });
    EXPECT_TRUE(controller->saveImages(home.file("missing"), { "PNG" }).isEmpty());
}

// With searchable PDFs chosen, a scanned text page saved as PDF carries its words; without,
// the PDF holds the picture alone.
TEST_F(ScanController, ASearchablePdfCarriesTheWordsOfThePage)
{
    const QStringList lines = pdffixtures::sampleLines();
    ASSERT_TRUE(pdffixtures::renderTextPage(lines).save(folder + "/letter.png"));
    ScanViewController* controller = open();
    controller->searchTempFolder();
    controller->selectPages({ 0 });
    const QString out = home.file("out");
    QDir().mkpath(out);
    ASSERT_EQ(controller->saveImages(out, { "PDF" }), QStringList { out + "/letter.pdf" });
    EXPECT_FALSE(pdffixtures::pdfText(out + "/letter.pdf").contains(lines.first().split(' ').first()));

    controller->scanAddOnSettings()->searchablePDF = true;
    ASSERT_EQ(controller->saveImages(out, { "PDF" }), QStringList { out + "/letter 1.pdf" });
    const QString text = pdffixtures::pdfText(out + "/letter 1.pdf");
    EXPECT_TRUE(text.contains(lines.first())) << text.toStdString();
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
    const QStringList written = controller->saveImages(out, { "PNG" });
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
