// Messages and the engine's results, the monochrome look, the date stamp's place and size,
// and the usage counters.
#include "printplugin/survey/SurveyForPrintHelper.h"
#include "printplugin/tests/PrintTestSupport.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "common/counters/SurveyItemList.h"

#include "platform/testsupport/TestSupport.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

// Exercises the static conversions, message boxes, pixel and layout arithmetic of
// PrintDialogUtility, and the counters SurveyForPrintHelper writes, mostly by running tables of
// inputs against exact results. The message and counter tests set up a TempHome before anything
// else. The two monochrome tests work on one tone table that outlives a single call, so each sets
// or empties it before computing. The counter test writes through the helper and reads back
// through a separate store.
TEST(PrintMessages, ConvertsTheEnginesResults)
{
    // Values with the top bit set need the int() cast to fit a qint32. The last negative rows mark
    // an edge: -16777216 still becomes the general failure 0x82000003, while -16777217 comes back
    // unchanged, as do the positive codes.
    const struct {
        qint32 in;
        qint32 out;
    } cases[] = {
        {int(0x8A000002u), int(0x82000003u)}, {int(0x8A0000FFu), int(0x82000003u)}, {-42, 0x78000006},
        {-41, 1},                             {-6, 0x78000018},                     {-3, int(0x82000001u)},
        {-9, 0x78000017},                     {-10, 0x78000019},                    {-11, 0x7800001A},
        {-1, int(0x82000003u)},               {-16777216, int(0x82000003u)},        {-16777217, -16777217},
        {0x78000007, 0x78000007},             {1, 1},                               {0x7A000001, 0x7A000001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintDialogUtility::convertToPrintHelperMsgCode(c.in), c.out) << std::hex << c.in;
}

TEST(PrintMessages, ShowTheirTextsAndSayWhetherTheDialogCloses)
{
    testsupport::TempHome home;
    // Must exist before the first showMessage: a modal box holds the call in its own event loop,
    // and the answerer's timer fires there to click it away.
    AlertAnswerer answerer;
    const struct {
        qint32 code;
        // The name put into the text. Without it, 0x78000014 shows no box at all, and 0x82000005
        // falls back to the general failure text.
        QVariant object;
        bool closes;
        const char* text; // empty: no box
    } cases[] = {
        {-41, {}, false, ""},
        {-3, {}, true, "There is not enough memory to print."},
        {-42, {}, false, "The printer's settings have changed. Check the settings and print again."},
        {0x78000003, {}, true, "The selected printer has been removed."},
        {0x78000004, {}, true, "The folder or the files to print have changed."},
        {0x78000001, {}, false, "You can print up to 1000 images at a time."},
        {0x78000014, QStringLiteral("Desk"), false, "The printer \"Desk\" is no longer available."},
        {0x78000014, {}, false, ""},
        // What became of the chosen printer, never "no printer is available".
        {-9, QStringLiteral("Desk"), false,
         "The printer \"Desk\" stopped answering, so nothing was printed. Check that it is switched on and not busy, "
         "then try again."},
        {-6, QStringLiteral("Desk"), false,
         "The printer \"Desk\" cannot be reached, so nothing was printed. Check that it is switched on and connected, "
         "then try again."},
        {-10, QStringLiteral("Desk"), false,
         "The printer \"Desk\" is busy with another job, so nothing was printed. Wait until it has finished, then try "
         "again."},
        {0x780000FF, {}, false, ""},
        {0x7A000002, {}, false, "Set the printable disc in the disc tray before printing."},
        {0x7A0000FF, {}, false, ""},
        {int(0x82000005u), QStringLiteral("a.jpg"), true, "The file \"a.jpg\" is damaged and cannot be printed."},
        {int(0x82000005u), {}, true, "Printing failed."},
        {0x12345678, {}, true, "Printing failed."},
    };
    for (const auto& c : cases) {
        // The answerer only appends, so without this a row would also see the texts of the rows
        // before it.
        answerer.texts.clear();
        EXPECT_EQ(PrintDialogUtility::showMessage(c.code, c.object), c.closes) << std::hex << c.code;
        // An empty list means no box was shown, which differs from a list holding one empty
        // string. Comparing whole lists also catches a second box.
        const QStringList expected = qstrlen(c.text) ? QStringList {QString::fromUtf8(c.text)} : QStringList {};
        EXPECT_EQ(answerer.texts, expected) << std::hex << c.code;
    }
}

TEST(Monochrome, TurnsPixelsGrayInThreeTones)
{
    // An empty table makes the tones come from the curves, which the expectations up to the next
    // setPowTable rely on.
    PrintDialogUtility::setPowTable({});
    using P = PrintDialogUtility;
    // White stays white and black stays black in every tone.
    for (int balance : {P::kCool, P::kNeutral, P::kWarm}) {
        EXPECT_EQ(P::monochromePixel(255, 255, 255, balance), qRgb(255, 255, 255)) << balance;
        EXPECT_EQ(P::monochromePixel(0, 0, 0, balance), qRgb(0, 0, 0)) << balance;
    }
    // (3·100 + 6·150 + 200) / 10 = 140.
    EXPECT_EQ(P::monochromePixel(100, 150, 200, P::kNeutral), qRgb(140, 140, 140));
    // The weighted sum as a fraction of 255, about 0.549. The cool curves turn it into 137.6 for
    // red and green and 144.6 for blue, and int() cuts these to 137, 137 and 144.
    const float b = 1400.0f / 10.0f / 255.0f;
    EXPECT_EQ(P::monochromePixel(100, 150, 200, P::kCool),
              qRgb(int(std::pow(b, 1.0285f) * 255), int(std::pow(b, 1.0285f) * 255), int(std::pow(b, 0.9460738f) * 255)));
    // Kept from the curves, to be compared again once an incomplete warm table is set.
    const QRgb warm = P::monochromePixel(100, 150, 200, P::kWarm);
    EXPECT_GT(qRed(warm), qBlue(warm));
    EXPECT_LT(qRed(P::monochromePixel(100, 150, 200, P::kCool)), qBlue(P::monochromePixel(100, 150, 200, P::kCool)));

    // With all three tables of a tone, the tables decide; with one missing, the curves.
    QByteArray r(256, char(10)), g(256, char(20)), bl(256, char(30));
    // Each table holds one value in all 256 places, so the result shows which table was used,
    // whatever the index. warmB is left out on purpose.
    P::setPowTable({{QStringLiteral("coldR"), r}, {QStringLiteral("coldG"), g}, {QStringLiteral("coldB"), bl},
                    {QStringLiteral("warmR"), r}, {QStringLiteral("warmG"), g}});
    EXPECT_EQ(P::monochromePixel(100, 150, 200, P::kCool), qRgb(10, 20, 30));
    EXPECT_EQ(P::monochromePixel(100, 150, 200, P::kWarm), warm);
    // Leaves no table behind for tests that run later in the same process.
    P::freePowTable();
}

TEST(Monochrome, ConvertsImagesOfEveryDepthAndKeepsAlpha)
{
    PrintDialogUtility::freePowTable();
    QImage rgba(2, 1, QImage::Format_ARGB32);
    rgba.setPixel(0, 0, qRgba(100, 150, 200, 77));
    rgba.setPixel(1, 0, qRgba(255, 255, 255, 255));
    QImage gray;
    ASSERT_TRUE(PrintDialogUtility::monochromeImage(rgba, &gray, PrintDialogUtility::kNeutral));
    EXPECT_EQ(gray.size(), rgba.size());
    EXPECT_EQ(gray.pixel(0, 0), qRgba(140, 140, 140, 77));
    EXPECT_EQ(qAlpha(gray.pixel(1, 0)), 255);

    // Three pixels of three bytes make 9 bytes, but QImage pads each line to 12. The second row
    // comes out right only if the lines are stepped by their real length.
    QImage rgb(3, 2, QImage::Format_RGB888);
    rgb.fill(QColor(100, 150, 200));
    // Reuses the image from the first conversion, so its old size and format must give way to
    // those of the new source.
    ASSERT_TRUE(PrintDialogUtility::monochromeImage(rgb, &gray, PrintDialogUtility::kNeutral));
    EXPECT_EQ(gray.format(), QImage::Format_RGB888);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(gray.pixel(x, y), qRgb(140, 140, 140));
    }
    EXPECT_FALSE(PrintDialogUtility::monochromeImage(rgb, nullptr, 1));
}

TEST(DateStamp, SitsInTheChosenCornerOfThePicture)
{
    PrintDialogUtility::DateAttributes attributes;
    // 900 * 0.04 gives a 36 point font, and two thirds of that is the 24 point margin below.
    attributes.font = PrintDialogUtility::dateTimeFontOfSize(900 * 0.04);
    const QString text = QStringLiteral("2024/05/06");
    const QSizeF size = PrintDialogUtility::dateTextSize(attributes.font, text);
    const double m = 900 * 0.04 * 2 / 3; // 24
    // The text's box is taller than the font size, and half of the excess comes off the margin.
    // With a height of 42, d would be 24 - 3 = 21.
    const double d = m - (size.height() - attributes.font.pointSizeF()) / 2;
    const QRectF picture(0, 0, 600, 400);
    // Starts at a value that is neither 0 nor 90, so the check below proves the call wrote it.
    double degree = -1;
    const QRectF corner0 = PrintDialogUtility::createDateRect(picture, text, attributes, 900, &degree, 0, 0);
    EXPECT_EQ(degree, 0);
    // Position 0, horizontal: the text ends 24 points from the picture's right edge.
    EXPECT_NEAR(picture.right() - corner0.right(), 24.0, 1e-9);
    EXPECT_NEAR(corner0.y(), d, 1e-9);
    EXPECT_EQ(corner0.size(), size);

    // A picture away from the origin, so that a forgotten offset shows up.
    const QRectF at(50, 30, 600, 400);
    const double sw = size.width(), sh = size.height();
    // With orientation 1 the rectangle is in coordinates turned by 90 degrees: its x runs down the
    // picture and its y is the negated picture x. Position 0 then starts at x = 30 + 24 = 54 and y
    // = -650 + d, which is still the top right corner.
    const struct {
        int orientation;
        int position;
        QPointF origin;
    } corners[] = {
        {0, 1, {50 + m, 30 + d}},
        {0, 2, {50 + m, 30 + 400 - sh - m}},
        {0, 3, {50 + 600 - sw - m, 30 + 400 - sh - m}},
        {1, 0, {30 + m, -50 - 600 + d}},
        {1, 1, {30 + m, -50 - sh - d}},
        {1, 2, {30 + 400 - sw - m, -50 - sh - d}},
        {1, 3, {30 + 400 - sw - m, -50 - 600 + d}},
    };
    for (const auto& c : corners) {
        const QRectF r = PrintDialogUtility::createDateRect(at, text, attributes, 900, &degree, c.orientation, c.position);
        EXPECT_NEAR(r.x(), c.origin.x(), 1e-9) << c.orientation << "/" << c.position;
        EXPECT_NEAR(r.y(), c.origin.y(), 1e-9) << c.orientation << "/" << c.position;
        EXPECT_EQ(degree, c.orientation == 1 ? 90 : 0);
    }
    // Positions run from 0 to 3; another one gives a null rectangle, and so does an empty text.
    EXPECT_EQ(PrintDialogUtility::createDateRect(at, text, attributes, 900, &degree, 1, 4), QRectF());
    EXPECT_EQ(degree, 90);
    EXPECT_EQ(PrintDialogUtility::createDateRect(at, QString(), attributes, 900, &degree, 0, 0), QRectF());
    EXPECT_EQ(PrintDialogUtility::dateTextSizeScale(0), 1.2);
    EXPECT_EQ(PrintDialogUtility::dateTextSizeScale(1), 1.0);
    EXPECT_EQ(PrintDialogUtility::dateTextSizeScale(2), 0.7);
    EXPECT_TRUE(PrintDialogUtility::createDateString(QDateTime()).isEmpty());
    // The date part is separated by colons too, not by dashes or slashes.
    EXPECT_EQ(PrintDialogUtility::dateFromFormatString(QStringLiteral("2024:05:06 07:08:09")),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
}

namespace {

// Reads a counter file back as XML through a store of its own, so it sees what was written and not
// what a helper still holds. Gives an empty string when no XML can be made.
QString counters(const char* file)
{
    SurveyWrapper store;
    store.initialize();
    store.initializeCounterInfo(file, nullptr, 0);
    char* xml = nullptr;
    if (!store.createXML(&xml))
        return {};
    // The text is copied before the buffer is released; createXML hands that buffer to the caller,
    // who returns it through SurveyItemList_DeleteXml.
    const QString text = QString::fromUtf8(xml);
    SurveyItemList_DeleteXml(xml);
    return text;
}

} // namespace

TEST(PrintCounters, CountSheetsBySizeTypeAndCategory)
{
    testsupport::TempHome home;
    {
        // The block ends the helper's life before the file is read back.
        SurveyForPrintHelper survey(SurveyForPrintHelper::kWorkshopPrintFile);
        // 4 pages x 2 copies on A4 photo paper.
        survey.surveyPrintPaperSize(QStringLiteral("A4"), 8);
        survey.surveyPrintPaperType(7, 8);
        survey.surveyPrintPaperSize(QStringLiteral("A3"), 1);
        // Unknown sizes and types are dropped, not counted as others: SizeOther stays at the 1
        // from A3 instead of reaching 6.
        survey.surveyPrintPaperSize(QStringLiteral("B9"), 5);
        survey.surveyPrintPaperType(999, 5);
        // The counter's suffix is not the category number: category 2 lands in WSPrintRW05, and
        // its 3 sheets are also added to the plain WSPrintRW.
        survey.surveyPrintCategory(true, false, 2, 3);
        survey.surveyPrintCategory(false, true, 1, 2);
        // A count of zero must leave no entry, which the missing WSPrint07 confirms.
        survey.surveyPrintCategory(false, false, 8, 0);
        survey.surveyPrintWriteCount();
    }
    const QString text = counters(SurveyForPrintHelper::kWorkshopPrintFile);
    for (const char* counter : {"<SizeA4>8</SizeA4>", "<MediaPC>8</MediaPC>", "<SizeOther>1</SizeOther>",
                                "<WSPrintRW05>3</WSPrintRW05>", "<WSPrintRW>3</WSPrintRW>", "<WSPrintDXR01>2</WSPrintDXR01>"})
        EXPECT_TRUE(text.contains(QLatin1String(counter))) << counter << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("WSPrint07")));
    EXPECT_FALSE(text.contains(QStringLiteral("B9")));
    // Counted but not written: nothing reaches the file.
    {
        SurveyForPrintHelper survey(SurveyForPrintHelper::kImagePrintFile);
        survey.surveyPrintPaperSize(QStringLiteral("A4"), 3);
    }
    EXPECT_FALSE(counters(SurveyForPrintHelper::kImagePrintFile).contains(QStringLiteral("SizeA4")));
    // -1 is a valid key with a counter of its own, whereas a size without one gives null, so
    // callers have to check the result.
    EXPECT_STREQ(SurveyForPrintHelper::counterForSurveyPaperSize(-1), "SizeDisc");
    EXPECT_EQ(SurveyForPrintHelper::counterForSurveyPaperSize(79), nullptr);
}
