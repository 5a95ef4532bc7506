// The reading half on real files: plain, rotated, encrypted with the qpdf program,
// damaged and foreign files.
#include "platform/pdf/PageImageLibrary.h"

#include "platform/pdf/tests/PdfTestSupport.h"
#include "platform/testsupport/TestSupport.h"
#include "tools/pdf/PdfFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The files are written once for the whole suite and shared by its tests, which only read them.
// path() and p() go through s_dir, so they work only between SetUpTestSuite and TearDownTestSuite;
// deleting the QTemporaryDir removes the files with it.
class PdfReading : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const QString plain = path("plain.pdf");
        // The creator ends in a character outside the 16-bit range, which a QString holds as two
        // units. Read back as UTF-32 it must be one again: 17 characters from 18 units.
        ASSERT_TRUE(pdffixtures::writePlainPdf(plain, 3, QSizeF(595, 842), QStringLiteral("Fixture Writer \u00e9\U0001F600")));
        ASSERT_TRUE(pdffixtures::writePlainPdf(path("rotated.pdf"), 1, QSizeF(595, 842), QStringLiteral("R"), 90));
        ASSERT_TRUE(pdffixtures::writePlainPdf(path("nocreator.pdf"), 1, QSizeF(300, 200), QString()));
        ASSERT_TRUE(pdffixtures::encryptPdf(plain, path("locked.pdf"), QStringLiteral("user"), QStringLiteral("owner")));
        // With an empty user password the file opens without being asked for one, yet is still
        // encrypted; locked.pdf is the counterpart that cannot be read without its password.
        ASSERT_TRUE(pdffixtures::encryptPdf(plain, path("restricted.pdf"), QString(), QStringLiteral("owner")));
        const qint64 size = QFile(plain).size();
        ASSERT_TRUE(pdffixtures::truncateFile(plain, path("header-only.pdf"), 300));
        ASSERT_TRUE(pdffixtures::truncateFile(plain, path("half.pdf"), size / 2));
        // The right header with nothing usable behind it, so that a check of the first bytes alone
        // would not be enough to pass the test.
        ASSERT_TRUE(testsupport::writeFile(path("garbage.pdf"), QByteArray("%PDF-1.7\n") + QByteArray(4000, '\x7f')));
        ASSERT_TRUE(testsupport::writeFile(path("photo.jpg"), QByteArray("\xff\xd8\xff\xe0 not a pdf")));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString path(const char* name) { return s_dir->filePath(QString::fromLatin1(name)); }
    static std::string p(const char* name) { return path(name).toStdString(); }

    static QTemporaryDir* s_dir;
};
QTemporaryDir* PdfReading::s_dir = nullptr;

std::u32string creatorOf(VWNWHANDLE h)
{
    char32_t* value = nullptr;
    if (VWNWread_metadata(h, VWNW_META_CREATOR, &value) != VWNW_OK)
        return U"<none>";
    std::u32string s(value);
    VWNW_memfree(value);
    return s;
}

TEST_F(PdfReading, OpenCountSizeCreatorAndEncryptionOfEachKindOfFile)
{
    struct Case {
        const char* file;
        int32_t openError;
        bool handle;
        int32_t pages;
        int32_t passwordType;
        std::u32string creator;
    };
    // A count of -1 means that asking for the pages must fail. Rows without a handle are left
    // after the check of the error and the handle, so their last three values are not compared.
    const Case cases[] = {
        {"plain.pdf", VWNW_OK, true, 3, VWNW_PASSWORD_NONE, U"Fixture Writer \u00e9\U0001F600"},
        {"nocreator.pdf", VWNW_OK, true, 1, VWNW_PASSWORD_NONE, U"<none>"},
        {"restricted.pdf", VWNW_OK, true, 3, VWNW_PASSWORD_OWNER, U"Fixture Writer \u00e9\U0001F600"},
        // A protected file answers an error yet gives a handle for its crypt info.
        {"locked.pdf", VWNW_ERR_PASSWORD, true, -1, VWNW_PASSWORD_USER, U"<none>"},
        {"header-only.pdf", VWNW_ERR_FORMAT, false, -1, -1, U""},
        {"garbage.pdf", VWNW_ERR_FORMAT, false, -1, -1, U""},
        {"photo.jpg", VWNW_ERR_FORMAT, false, -1, -1, U""},
        {"missing.pdf", VWNW_ERR_OPEN, false, -1, -1, U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts at a value no row expects, so an open that leaves the error unwritten fails the
        // test.
        int32_t error = 12345;
        VWNWHANDLE h = VWNWread_open(p(c.file).c_str(), 0, 0, &error);
        EXPECT_EQ(error, c.openError);
        ASSERT_EQ(h != nullptr, c.handle);
        if (!h)
            continue;
        int32_t count = -1;
        // Folds a failed call into -1, whatever it may have written to the count, to match the
        // table.
        EXPECT_EQ(VWNWread_pagenum(h, &count) == VWNW_OK ? count : -1, c.pages);
        VWNWCRYPTINFO info{};
        ASSERT_EQ(VWNWread_cryptinfo(h, &info), VWNW_OK);
        EXPECT_EQ(info.passwordType, c.passwordType);
        EXPECT_EQ(creatorOf(h), c.creator);
        float w = 0, hgt = 0;
        if (c.pages > 0) {
            // Takes the second page where there is one, so that a three-page file shows that
            // seeking past the first page works; nocreator.pdf has only page 1.
            ASSERT_EQ(VWNWread_seek(h, 2 <= c.pages ? 2 : 1), VWNW_OK);
            ASSERT_EQ(VWNWread_pagesize(h, &w, &hgt), VWNW_OK);
            EXPECT_GT(w, 0);
        } else {
            EXPECT_NE(VWNWread_seek(h, 1), VWNW_OK);
            EXPECT_NE(VWNWread_pagesize(h, &w, &hgt), VWNW_OK);
            // A handle kept only for its crypt info must refuse to select, measure and draw, and
            // the refused drawing must overwrite the 0 set here with an error.
            int32_t renderError = 0;
            EXPECT_EQ(VWNWread_pageimage(h, 0, 0, &renderError), nullptr);
            EXPECT_NE(renderError, VWNW_OK);
        }
        // Closing takes the handle's address and must clear it, so the caller is not left with a
        // stale pointer.
        EXPECT_EQ(VWNWread_close(&h), VWNW_OK);
        EXPECT_EQ(h, nullptr);
    }
}

// Two outcomes pass: no handle and a format error, or a handle with at least one page. In the
// second case each reported page must be selectable, while drawing it may still fail.
TEST_F(PdfReading, HalfAFileGivesAnErrorOrWhatCouldBeRecoveredNeverACrash)
{
    int32_t error = 0;
    VWNWHANDLE h = VWNWread_open(p("half.pdf").c_str(), 0, 0, &error);
    if (!h) {
        EXPECT_EQ(error, VWNW_ERR_FORMAT);
        return;
    }
    // Poppler rebuilds what it can; what it reports must then be usable.
    EXPECT_EQ(error, VWNW_OK);
    int32_t count = 0;
    ASSERT_EQ(VWNWread_pagenum(h, &count), VWNW_OK);
    EXPECT_GE(count, 1);
    for (int page = 1; page <= count; ++page) {
        ASSERT_EQ(VWNWread_seek(h, page), VWNW_OK);
        int32_t renderError = -1;
        DRTIMG* img = VWNWread_pageimage(h, 50, 50, &renderError);
        // Image and error must agree: a picture with VWNW_OK or no picture with an error, never a
        // mixture of the two.
        EXPECT_TRUE((renderError == VWNW_OK) == (img != nullptr));
        VWNW_memfree(img);
    }
    VWNWread_close(&h);
}

TEST_F(PdfReading, PageSizeIsInPointsAsShownAndPagesAreChecked)
{
    int32_t error = 0;
    VWNWHANDLE h = VWNWread_open(p("rotated.pdf").c_str(), 0, 0, &error);
    ASSERT_NE(h, nullptr);
    // Measured without a seek before it, so a freshly opened file must already have a page
    // selected.
    float w = 0, hgt = 0;
    ASSERT_EQ(VWNWread_pagesize(h, &w, &hgt), VWNW_OK);
    EXPECT_NEAR(w, 842, 0.5); // /Rotate 90 shows the A4 page lying
    EXPECT_NEAR(hgt, 595, 0.5);
    // Pages count from 1 and this file has one, so 2 and 0 are the nearest numbers outside the
    // range on either side.
    EXPECT_EQ(VWNWread_seek(h, 2), VWNW_ERR_PAGE);
    EXPECT_EQ(VWNWread_seek(h, 0), VWNW_ERR_PAGE);
    // A failed selection leaves no page behind to be rendered by mistake.
    int32_t renderError = 0;
    EXPECT_EQ(VWNWread_pageimage(h, 0, 0, &renderError), nullptr);
    EXPECT_EQ(renderError, VWNW_ERR_PAGE);
    EXPECT_EQ(VWNWread_pagesize(h, &w, &hgt), VWNW_ERR_PAGE);
    VWNWread_close(&h);
    EXPECT_EQ(VWNWread_pagenum(nullptr, nullptr), VWNW_ERR_PARAM);
    EXPECT_EQ(VWNWread_open(nullptr, 0, 0, &error), nullptr);
    EXPECT_EQ(error, VWNW_ERR_PARAM);
}

TEST_F(PdfReading, VectorPagesRenderAt300DpiAsTheSmallestExactRecord)
{
    int32_t error = 0;
    VWNWHANDLE h = VWNWread_open(p("rotated.pdf").c_str(), 0, 0, &error);
    ASSERT_NE(h, nullptr);
    // A resolution of 0 leaves the choice to the library, which must come to 300 dpi here. The
    // sideways page is then about 842 * 300 / 72 = 3508 pixels wide and 2479 high, give or take 2
    // for rounding.
    DRTIMG* img = VWNWread_pageimage(h, 0, 0, &error);
    ASSERT_EQ(error, VWNW_OK);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->xResolution, 300);
    EXPECT_EQ(img->yResolution, 300);
    EXPECT_NEAR(img->width, 842.0 * 300 / 72, 2);
    EXPECT_NEAR(img->height, 595.0 * 300 / 72, 2);
    // Black text, anti-aliased, on white: grey, not colour.
    EXPECT_EQ(img->pixelType, DRTIMG_PIXEL_GRAY8);
    EXPECT_GE(img->rowBytes, img->width);
    EXPECT_EQ(img->rowBytes % 2, 0);
    const QImage shown = pdftest::imageFromRecord(*img);
    // Looks at every second pixel of every second row, a quarter of the page. More than 50 dark
    // ones show that the text was drawn and not just a blank sheet of the right size.
    int dark = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            dark += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);
    VWNW_memfree(img);
    // Asked resolutions are honoured.
    img = VWNWread_pageimage(h, 72, 36, &error);
    ASSERT_NE(img, nullptr);
    // The two directions are scaled separately: 72 dpi gives one pixel a point across, 36 dpi half
    // a pixel a point down, so 595 points become about 298 rows.
    EXPECT_NEAR(img->width, 842, 1);
    EXPECT_NEAR(img->height, 595.0 / 2, 1);
    VWNW_memfree(img);
    VWNWread_close(&h);
}

// Files whose drawing would cost far more than their size: a page of 50,000 points comes out
// at a lower resolution within the pixel bound; pictures that declare billions of samples
// and ten million paths are refused with their reasons, at every resolution.
TEST(PdfDrawingBounds, OversizedPagesAreDrawnSmallerOrRefused)
{
    QTemporaryDir dir;
    QProcess maker;
    maker.start(QStringLiteral("python3"), {testsupport::sourceDir() + QStringLiteral("/platform/pdf/tests/data/make-oversized-pdfs"),
                                            dir.path()});
    // Needs python3 on the path; a script that cannot start, runs over a minute or exits with an
    // error stops the test here.
    ASSERT_TRUE(maker.waitForFinished(60000) && maker.exitCode() == 0);
    const struct {
        const char* file;
        int32_t dpi;
        int32_t error;
        double points; // the page's width
    } cases[] = {
        {"page-50000pt.pdf", 0, VWNW_OK, 50000},         {"user-unit-75.pdf", 0, VWNW_OK, 667},
        {"huge-image.pdf", 0, VWNW_ERR_MEMORY, 612},      {"huge-image.pdf", 10, VWNW_ERR_MEMORY, 612},
        {"huge-inline-image.pdf", 0, VWNW_ERR_MEMORY, 612}, {"ten-million-paths.pdf", 10, VWNW_ERR_RENDER, 612},
    };
    for (const auto& c : cases) {
        int32_t error = -1;
        VWNWHANDLE h = VWNWread_open(dir.filePath(QLatin1String(c.file)).toUtf8().constData(), 0, 0, &error);
        // Opening must succeed even for the files whose drawing is refused: the limits apply to
        // the page image, not to the file.
        ASSERT_NE(h, nullptr) << c.file;
        DRTIMG* img = VWNWread_pageimage(h, c.dpi, c.dpi, &error);
        EXPECT_EQ(error, c.error) << c.file << " at " << c.dpi;
        EXPECT_EQ(img != nullptr, c.error == VWNW_OK) << c.file;
        if (img) {
            // The area may reach 48 * 1048576 = 50331648 pixels and the longer side 10500.
            EXPECT_LE(qint64(img->width) * img->height, qint64(48) << 20) << c.file;
            EXPECT_LE(std::max(img->width, img->height), 10500) << c.file;
            // The record must name the resolution really used, or its size on paper would be
            // wrong. At 15 dpi 50000 points are 10417 pixels, within the side limit; 300 dpi would
            // make 208333.
            EXPECT_NEAR(img->width, c.points * img->xResolution / 72, 2) << c.file;
            VWNW_memfree(img);
        }
        VWNWread_close(&h);
    }
}

} // namespace
