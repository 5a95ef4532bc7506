// Orientation and skew found on turned and tilted scans, and corrected so that text
// recognition reads the page again.
#include "platform/pdf/CaptureEngine.h"

#include "platform/pdf/tests/PdfTestSupport.h"
#include "platform/testsupport/TestSupport.h"
#include "tools/pdf/PdfFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using pdftest::Record;
using pdftest::recordFromImage;

namespace {

// The detector and the corrector take skew in radians, while the cases are written in degrees: 3
// degrees are about 0.052.
constexpr double kDegree = std::numbers::pi / 180.0;

// Frees the pixels of a corrected record when a test leaves early. It starts zeroed, so a failed
// correction leaves an empty record to free. It must not be copied, as both copies would free the
// same pixels.
struct Corrected {
    DRTIMG rec{};
    ~Corrected() { DRFF_spfreeimage(&rec); }
};

// Gives an empty string when the job fails, so the caller's search for a sentence fails as well.
QString recognisedText(const DRTIMG* page, const testsupport::TempHome& home)
{
    pdftest::CaptureJob job;
    job.output = home.file(QStringLiteral("page.txt")).toStdString();
    job.pdf = false;
    job.option = 0x1;
    job.pages = {page};
    if (pdftest::runCapture(job) != DRFC_OK)
        return {};
    return QString::fromUtf8(testsupport::readFile(QString::fromStdString(job.output)));
}

TEST(PageCorrection, TurnedAndTiltedPagesComeOutUprightAndStraight)
{
    testsupport::TempHome home;
    const QImage page = pdffixtures::renderTextPage(pdffixtures::sampleLines());
    struct Case {
        int quarterTurns;     // clockwise, as the scan lies
        double tiltDegrees;   // counter-clockwise
        int expectedTurn;     // clockwise cure
    };
    // The cure completes the full circle: a scan lying one quarter clockwise needs 270 more
    // degrees, one lying three quarters needs 90.
    const Case cases[] = {{1, 3.0, 270}, {0, -3.0, 0}, {3, -3.0, 90}, {2, 0.0, 180}, {0, 2.0, 0}, {0, 0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turns " << c.quarterTurns << " tilt " << c.tiltDegrees);
        const Record scan = recordFromImage(pdffixtures::turnAndTilt(page, c.quarterTurns, c.tiltDegrees), 300);
        // Both start at values that are no valid result, so an output left unwritten is noticed.
        int32_t orientation = -1;
        double skew = 99;
        ASSERT_EQ(DRFD_spdetect(scan.get(), &orientation, &skew), 0);
        EXPECT_EQ(orientation, c.expectedTurn);
        // The skew has the sign of the tilt, not of its cure: 3 degrees must give 0.052 radians,
        // within 0.007.
        EXPECT_NEAR(skew, c.tiltDegrees * kDegree, 0.4 * kDegree);

        Corrected fixed;
        ASSERT_EQ(DRFF_spcorrect(scan.get(), &fixed.rec, orientation, skew), DRFC_OK);
        EXPECT_EQ(fixed.rec.pixelType, DRTIMG_PIXEL_GRAY8);
        // The corrected page has the size of the upright original, so the quarter turn swaps the
        // sides back and straightening adds no border.
        EXPECT_EQ(fixed.rec.width, page.width());
        EXPECT_EQ(fixed.rec.height, page.height());
        int32_t after = -1;
        double residual = 99;
        // The result is measured again by the same detector, which must now find no turn and less
        // than 0.3 degrees of skew.
        ASSERT_EQ(DRFD_spdetect(&fixed.rec, &after, &residual), 0);
        EXPECT_EQ(after, 0);
        EXPECT_LT(std::fabs(residual), 0.3 * kDegree);
        const QString text = recognisedText(&fixed.rec, home);
        EXPECT_TRUE(text.contains(QLatin1String("The quick brown fox jumps over the lazy dog."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("Sphinx of black quartz, judge my vow."))) << text.toStdString();
    }
}

TEST(PageCorrection, EitherValueCanBeLeftOutAndBlankPagesAreNotTurned)
{
    const QImage page = pdffixtures::renderTextPage(pdffixtures::sampleLines());
    const Record scan = recordFromImage(pdffixtures::turnAndTilt(page, 1, 3.0), 300);
    int32_t orientation = -1;
    EXPECT_EQ(DRFD_spdetect(scan.get(), &orientation, nullptr), 0);
    EXPECT_EQ(orientation, 270);
    const Record tilted = recordFromImage(pdffixtures::turnAndTilt(page, 0, -3.0), 300);
    double skew = 0;
    EXPECT_EQ(DRFD_spdetect(tilted.get(), nullptr, &skew), 0);
    EXPECT_NEAR(skew, -3.0 * kDegree, 0.4 * kDegree);

    QImage blank(800, 600, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    const Record empty = recordFromImage(blank, 300);
    orientation = -1;
    skew = 99;
    // A blank page is told apart by the return value 1; the outputs are still set, to zero, so
    // passing them on to the corrector changes nothing.
    EXPECT_EQ(DRFD_spdetect(empty.get(), &orientation, &skew), 1); // nothing to measure
    EXPECT_EQ(orientation, 0);
    EXPECT_EQ(skew, 0.0);
    EXPECT_EQ(DRFD_spdetect(nullptr, &orientation, &skew), DRFC_ERR_PARAM);
}

TEST(PageCorrection, CorrectionKeepsPixelTypeAndSwapsSizeAndResolutionForQuarterTurns)
{
    // The sides differ in length, so a missed swap shows in the size.
    QImage colour(300, 200, QImage::Format_RGB32);
    colour.fill(Qt::white);
    colour.setPixel(0, 0, qRgb(255, 0, 0)); // top left, red
    const QImage mono = pdffixtures::renderTextPage({QStringLiteral("Bits")}, 100).convertToFormat(QImage::Format_Mono);
    const Record colourRec = recordFromImage(colour, 200);
    Record monoRec = recordFromImage(mono, 100);
    // Unequal resolutions make their swap visible: 100 by 50 must become 50 by 100.
    monoRec.rec.yResolution = 50;

    Corrected turned;
    ASSERT_EQ(DRFF_spcorrect(colourRec.get(), &turned.rec, 90, 0.0), DRFC_OK);
    EXPECT_EQ(turned.rec.pixelType, DRTIMG_PIXEL_BGR24);
    EXPECT_EQ(turned.rec.width, 200);
    EXPECT_EQ(turned.rec.height, 300);
    // A clockwise quarter turn takes the top-left corner to the top right.
    const QImage shown = pdftest::imageFromRecord(turned.rec);
    // Column 199 is the last one of the 200 wide result.
    EXPECT_EQ(shown.pixel(199, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 255, 255));

    Corrected monoTurned;
    // A turn may be negative. The skew given with it must not change the size, which is the
    // source's with the sides swapped.
    ASSERT_EQ(DRFF_spcorrect(monoRec.get(), &monoTurned.rec, -90, 2 * kDegree), DRFC_OK);
    EXPECT_EQ(monoTurned.rec.pixelType, DRTIMG_PIXEL_MONO1);
    EXPECT_EQ(monoTurned.rec.width, mono.height());
    EXPECT_EQ(monoTurned.rec.xResolution, 50);
    EXPECT_EQ(monoTurned.rec.yResolution, 100);

    DRTIMG refused{};
    // Only quarter turns are accepted, and a refused call leaves the record without pixels.
    // Freeing such an empty record is allowed.
    EXPECT_EQ(DRFF_spcorrect(colourRec.get(), &refused, 45, 0.0), DRFC_ERR_PARAM);
    EXPECT_EQ(refused.data, nullptr);
    EXPECT_EQ(DRFF_spcorrect(colourRec.get(), &refused, 0, std::nan("")), DRFC_ERR_PARAM);
    EXPECT_EQ(DRFF_spfreeimage(&refused), DRFC_OK);
}

} // namespace
