// The reading utility on real files (plain, encrypted by the qpdf program, damaged, not a
// PDF) and its conversions between page-image records and images.
#include "pdfutility/reading/VWNWUtility.h"

#include "tools/pdf/PdfFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace {

class ReadingUtility : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const QString plain = path("plain.pdf");
        ASSERT_TRUE(pdffixtures::writePlainPdf(plain, 3, QSizeF(595, 842), QStringLiteral("Writer \u00e9\u4e2d\U0001F600")));
        ASSERT_TRUE(pdffixtures::writePlainPdf(path("landscape.pdf"), 1, QSizeF(595, 842), QStringLiteral("R"), 90));
        ASSERT_TRUE(pdffixtures::writePlainPdf(path("nocreator.pdf"), 1, QSizeF(300, 200), QString()));
        ASSERT_TRUE(pdffixtures::encryptPdf(plain, path("locked.pdf"), QStringLiteral("user"), QStringLiteral("owner")));
        ASSERT_TRUE(pdffixtures::encryptPdf(plain, path("restricted.pdf"), QString(), QStringLiteral("owner")));
        ASSERT_TRUE(pdffixtures::truncateFile(plain, path("truncated.pdf"), 300));
        QFile garbage(path("garbage.pdf"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray("%PDF-1.7\n") + QByteArray(4000, '\x7f'));
        garbage.close();
        QFile jpeg(path("photo.jpg"));
        ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
        jpeg.write("\xff\xd8\xff\xe0 not a pdf");
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString path(const char* name) { return s_dir->filePath(QString::fromLatin1(name)); }
    static QTemporaryDir* s_dir;
};
QTemporaryDir* ReadingUtility::s_dir = nullptr;

TEST_F(ReadingUtility, CountSizeCreatorAndPasswordOfEachKindOfFile)
{
    struct Case {
        const char* file;
        bool readable;
        int pages;
        QString creator;
        int passwordType;
        QSizeF page1;
    };
    const QString creator = QStringLiteral("Writer \u00e9\u4e2d\U0001F600");
    const Case cases[] = {
        {"plain.pdf", true, 3, creator, 0, QSizeF(595, 842)},
        {"landscape.pdf", true, 1, QStringLiteral("R"), 0, QSizeF(842, 595)},
        {"nocreator.pdf", true, 1, QString(), 0, QSizeF(300, 200)},
        {"restricted.pdf", true, 3, creator, 2, QSizeF(595, 842)},
        // Needs a password: unreadable, yet its protection is known.
        {"locked.pdf", false, -1, QString(), 1, QSizeF()},
        {"truncated.pdf", false, -1, QString(), -1, QSizeF()},
        {"garbage.pdf", false, -1, QString(), -1, QSizeF()},
        {"photo.jpg", false, -1, QString(), -1, QSizeF()},
        {"missing.pdf", false, -1, QString(), -1, QSizeF()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(c.file);
        EXPECT_EQ(VWNWUtility::isDRFPDF(file), c.readable);
        EXPECT_EQ(VWNWUtility::pdfPageNum(file), c.pages);
        EXPECT_EQ(VWNWUtility::pdfMetadata(file, 0), c.creator);
        EXPECT_EQ(VWNWUtility::pdfMetadata(file, 0).isNull(), c.creator.isEmpty());
        EXPECT_EQ(VWNWUtility::pdfPasswordType(file), c.passwordType);
        QSizeF size(-5, -5);
        const int sized = VWNWUtility::pageSizeAtPath(file, 1, &size);
        if (c.readable) {
            EXPECT_EQ(sized, 0);
            EXPECT_NEAR(size.width(), c.page1.width(), 0.5);
            EXPECT_NEAR(size.height(), c.page1.height(), 0.5);
        } else {
            EXPECT_EQ(sized, -1);
            EXPECT_EQ(size, QSizeF(-5, -5)); // left unchanged
        }
        EXPECT_EQ(VWNWUtility::canCreatePageImageFromPDF(file, 1), c.readable);
        EXPECT_EQ(VWNWUtility::newCGImageFromPDF(file, 1).isNull(), !c.readable);
    }
    EXPECT_EQ(VWNWUtility::pdfPasswordType(QString()), -1);
}

TEST_F(ReadingUtility, PagesBeyondTheCountAreRefused)
{
    const QString file = path("plain.pdf");
    QSizeF size(-5, -5);
    EXPECT_EQ(VWNWUtility::pageSizeAtPath(file, 4, &size), -1);
    EXPECT_EQ(VWNWUtility::pageSizeAtPath(file, 0, &size), -1);
    EXPECT_EQ(size, QSizeF(-5, -5));
    EXPECT_FALSE(VWNWUtility::canCreatePageImageFromPDF(file, 4));
    EXPECT_EQ(VWNWUtility::newDRTIMGFromPDF(file, 4), nullptr);
    EXPECT_TRUE(VWNWUtility::newCGImageFromPDF(file, 4).isNull());
}

TEST_F(ReadingUtility, AFileRewrittenBetweenTwoPicturesGivesTheNewFilesPages)
{
    // The pages of one file are drawn from a reader kept open; a rewritten file must not be
    // drawn from the old one.
    const QString file = path("rewritten.pdf");
    ASSERT_TRUE(pdffixtures::writePlainPdf(file, 3, QSizeF(595, 842), QStringLiteral("A")));
    DRTIMG* tall = VWNWUtility::newDRTIMGFromPDF(file, 3, 288);
    ASSERT_NE(tall, nullptr);
    EXPECT_GE(tall->height, 288);
    EXPECT_LT(tall->width, tall->height);
    VWNWUtility::releaseNativeDRTIMG(tall);
    ASSERT_TRUE(pdffixtures::writePlainPdf(file, 1, QSizeF(300, 200), QStringLiteral("B")));
    EXPECT_EQ(VWNWUtility::newDRTIMGFromPDF(file, 3, 288), nullptr);
    DRTIMG* wide = VWNWUtility::newDRTIMGFromPDF(file, 1, 288);
    ASSERT_NE(wide, nullptr);
    EXPECT_GE(wide->width, 288);
    EXPECT_GT(wide->width, wide->height);
    VWNWUtility::releaseNativeDRTIMG(wide);
}

// How many of this process's descriptors are open on `path`.
static int descriptorsOpenOn(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        count += QFileInfo(fds.filePath(fd)).symLinkTarget() == target;
    return count;
}

// A pool's thread keeps the file it drew a page of open for its next page; a program's pools
// may be static objects whose threads end during exit(), after the PDF engine's globals. The
// program's end closes the files kept open before then, and later pages are drawn without
// keeping their file. (In a child process: the closing lasts for the process.)
TEST(KeptReaders, TheProgramsEndClosesTheFilesThreadsKeepOpen)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pages.pdf"));
    ASSERT_TRUE(pdffixtures::writePlainPdf(file, 2, QSizeF(595, 842), QStringLiteral("K")));
    EXPECT_EXIT(
        {
            static QThreadPool pool;
            pool.setMaxThreadCount(1);
            pool.setExpiryTimeout(-1);
            auto draw = [&](int page) {
                auto drawn = std::make_shared<std::promise<bool>>();
                pool.start([drawn, file, page] {
                    DRTIMG* record = VWNWUtility::newDRTIMGFromPDF(file, page, 100);
                    const bool drewPage = record != nullptr;
                    VWNWUtility::releaseNativeDRTIMG(record);
                    drawn->set_value(drewPage);
                });
                return drawn->get_future().get();
            };
            if (!draw(1))
                std::_Exit(2);
            if (descriptorsOpenOn(file) == 0)
                std::_Exit(3); // the thread keeps the file for its next page
            VWNWUtility::closeKeptReaders();
            if (descriptorsOpenOn(file) != 0)
                std::_Exit(4);
            if (!draw(2) || descriptorsOpenOn(file) != 0)
                std::_Exit(5);
            // Without the static objects' end: this is a copy of the test program.
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ReadingUtility, PageImagesCarryTheirResolutionAsExactlyTwoKeys)
{
    QVariantMap metadata{{QStringLiteral("old"), 1}};
    const QImage image = VWNWUtility::newCGImageFromPDF(path("plain.pdf"), 2, &metadata);
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.width(), 595.0 * 300 / 72, 2);
    EXPECT_NEAR(image.height(), 842.0 * 300 / 72, 2);
    EXPECT_EQ(metadata.size(), 2);
    EXPECT_EQ(metadata.value(VWNWUtility::kDPIWidthKey).toInt(), 300);
    EXPECT_EQ(metadata.value(VWNWUtility::kDPIHeightKey).toInt(), 300);
    const QImage small = VWNWUtility::newNSImageFromPDF(path("plain.pdf"), 1, 200);
    EXPECT_EQ(small.height(), 200);
    EXPECT_EQ(small.width(), int(200 * 595.0 / 842.0));
}

TEST(RecordConversion, RowSizesAndPixelLayoutsBothWays)
{
    // A one-bit picture nine pixels wide: two bytes a row, bit set where the pixel is black.
    QImage mono(9, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    mono.setPixel(0, 0, 0);
    mono.setPixel(8, 0, 0);
    mono.setPixel(3, 1, 0);
    DRTIMG* record = VWNWUtility::newDRTIMGFromCGImage(mono, 200, 100);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->pixelType, DRTIMG_PIXEL_MONO1);
    EXPECT_EQ(record->rowBytes, 2);
    EXPECT_EQ(record->xResolution, 200);
    EXPECT_EQ(record->yResolution, 100);
    EXPECT_EQ(record->data[0], 0x80);
    EXPECT_EQ(record->data[1], 0x80); // pixel 8; the pixels beyond the width are white
    EXPECT_EQ(record->data[2], 0x10);
    EXPECT_EQ(record->data[3], 0x00);
    const QImage back = VWNWUtility::newCGImageFromDRTIMG(record);
    ASSERT_EQ(back.depth(), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(qGray(back.pixel(x, y)), qGray(mono.pixel(x, y))) << x << "," << y;
    VWNWUtility::releaseDRTIMG(record);

    // Colour five pixels wide: 15 bytes rounded up to 16, stored blue, green, red.
    QImage colour(5, 1, QImage::Format_RGB32);
    colour.fill(qRgb(10, 20, 30));
    colour.setPixel(4, 0, qRgb(200, 100, 50));
    record = VWNWUtility::newDRTIMGFromCGImage(colour, 0, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->pixelType, DRTIMG_PIXEL_BGR24);
    EXPECT_EQ(record->rowBytes, 16);
    EXPECT_EQ(record->data[0], 30);
    EXPECT_EQ(record->data[2], 10);
    EXPECT_EQ(record->data[12], 50);
    EXPECT_EQ(record->data[14], 200);
    const QImage colourBack = VWNWUtility::newCGImageFromDRTIMG(record);
    EXPECT_EQ(colourBack.pixel(4, 0), qRgb(200, 100, 50));
    EXPECT_EQ(qAlpha(colourBack.pixel(0, 0)), 255);
    VWNWUtility::releaseDRTIMG(record);

    // Grey seven wide: rows of eight bytes, copied as they are.
    QImage grey(7, 3, QImage::Format_Grayscale8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            grey.scanLine(y)[x] = uchar(y * 40 + x);
    record = VWNWUtility::newDRTIMGFromCGImage(grey, 300, 300);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->pixelType, DRTIMG_PIXEL_GRAY8);
    EXPECT_EQ(record->rowBytes, 8);
    EXPECT_EQ(record->data[2 * 8 + 6], 86);
    EXPECT_EQ(VWNWUtility::newCGImageFromDRTIMG(record), grey);
    record->pixelType = 17;
    EXPECT_TRUE(VWNWUtility::newCGImageFromDRTIMG(record).isNull());
    VWNWUtility::releaseDRTIMG(record);

    EXPECT_EQ(VWNWUtility::newDRTIMGFromCGImage(QImage(), 72, 72), nullptr);
    EXPECT_TRUE(VWNWUtility::newCGImageFromDRTIMG(nullptr).isNull());
}

TEST(RecordConversion, ScaleDownKeepsTheRatioAndOnlyShrinks)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    QImage limited = image;
    VWNWUtility::scaleDownImageWithQuality(&limited, 100);
    EXPECT_EQ(limited.size(), QSize(100, 50));
    EXPECT_EQ(QColor(limited.pixel(50, 25)), QColor(Qt::red));
    QImage usual = image;
    VWNWUtility::scaleDownImageWithQuality(&usual, 2147483648.0f);
    EXPECT_EQ(usual.size(), QSize(400, 200));
}

} // namespace

#include "pdfutility/reading/PdfEngine.h"

// A missing engine library is reported, and the functions then fail the way the callers
// handle (a file that does not open, a capture that does not start) instead of stopping.
TEST(PdfEngineLoading, AMissingEngineFailsEveryCallAndTheShippedOneReads)
{
    QTemporaryDir dir;
    const QByteArray pdf = QFile::encodeName(dir.filePath("one.pdf"));
    ASSERT_TRUE(pdffixtures::writePlainPdf(QFile::decodeName(pdf), 2, QSizeF(300, 200), QStringLiteral("W")));

    QString problem;
    const auto& missing = pdfutility::loadPdfEngine("libLumenoNoSuchPdfEngine.so", &problem);
    EXPECT_TRUE(problem.startsWith(QStringLiteral("the PDF engines cannot be loaded: "))) << problem.toStdString();
    int32_t error = VWNW_OK;
    EXPECT_EQ(missing.VWNWread_open(pdf.constData(), 0, 0, &error), nullptr);
    EXPECT_EQ(error, VWNW_ERR_OPEN);
    EXPECT_EQ(missing.VWNWedit_start(pdf.constData(), 0), nullptr);
    EXPECT_NE(missing.DRFC_changepath("/nowhere"), DRFC_OK);
    EXPECT_NE(missing.DRFC_exopen(pdf.constData(), 0, 0), DRFC_OK);

    problem.clear();
    const auto& shipped = pdfutility::loadPdfEngine(platform::pdfengine::kLibraryName, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    VWNWHANDLE handle = shipped.VWNWread_open(pdf.constData(), 0, 0, &error);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(error, VWNW_OK);
    int32_t pages = 0;
    EXPECT_EQ(shipped.VWNWread_pagenum(handle, &pages), VWNW_OK);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(shipped.VWNWread_close(&handle), VWNW_OK);
}
