// The creation utility on real pages: searchable PDFs from rendered text pages, pages turned
// and tilted as careless scans are, the system's own form and its creator entry, cancelling,
// and the size and compatibility checks.
#include "pdfutility/capture/DRFCaptureUtility.h"

#include "pdfutility/capture/PDFCreatorInfo.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "pdfutility/tests/PdfUtilityTestSupport.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/pdf/tests/PdfTestSupport.h"
#include "platform/testsupport/TestSupport.h"
#include "tools/pdf/PdfFixtures.h"

#include <QDir>
#include <QFileInfo>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>

namespace {

// A sentence of the drawn text page. It stands once on each page, so counting it in the extracted
// text counts the pages whose text can be read.
const QString kFox = QStringLiteral("The quick brown fox jumps over the lazy dog.");

// GoogleTest builds a new fixture for each test, so each has its own TempHome and the tests can
// use the same file names.
class CaptureUtility : public ::testing::Test {
protected:
    testsupport::TempHome home;
    QString file(const QString& name) const { return home.file(name); }
    QString textPng(const QString& name, int quarterTurns = 0, double tilt = 0, int dpi = 300) const
    {
        const QString path = file(name);
        // EXPECT and not ASSERT, because an ASSERT macro can only be used in a function that
        // returns void.
        EXPECT_TRUE(pdfutiltest::writeImage(pdfutiltest::textPage(quarterTurns, tilt), path, dpi));
        return path;
    }
    static DRFCSaveInfo job(const QString& output, int option, const QStringList& sources)
    {
        DRFCSaveInfo info;
        info.setFilepath(output);
        info.setExopenOption(option);
        info.setDictpath(QStringLiteral("/"));
        // Each source becomes one page of the job: a name ending in .pdf stands for page 1 of that
        // file, whatever its page count, and another name for a picture. The suffix test is
        // case-sensitive.
        for (const QString& source : sources)
            info.addPage(DRFCSavePage(source, source.endsWith(QLatin1String(".pdf")) ? 1 : 0));
        return info;
    }
    // Nothing of a job may stay behind in our temporary folder.
    static int leftoversInTemporaryFolder()
    {
        // Callers compare this count before and after a job rather than with 0, so entries that
        // were there already do not matter.
        return int(QDir(platform::TemporaryFolder::path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
    }
};

// Runs three jobs in a chain: two pictures become out.pdf, out.pdf alone becomes again.pdf, and a
// new picture with out.pdf becomes mixed.pdf. The later jobs need the file of the first, so its
// checks come first.
TEST_F(CaptureUtility, SearchablePdfOfTextPagesInTheSystemsOwnForm)
{
    const int before = leftoversInTemporaryFolder();
    DRFCSaveInfo info = job(file(QStringLiteral("out.pdf")), DRFCSaveInfo::kOptionSearchable,
                            {textPng(QStringLiteral("a.png")), textPng(QStringLiteral("b.png"))});
    // Both start at values the job must change, so the checks below prove that savePDF filled them
    // in.
    int err = -1;
    bool written = false;
    // ASSERT, because the rest of the test reads the file written here.
    ASSERT_TRUE(DRFCaptureUtility::savePDF(info, QString(), &err, &written));
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(written);
    const pdftest::PdfFacts facts = pdftest::inspectPdf(info.filepath());
    ASSERT_TRUE(facts.opened);
    EXPECT_EQ(facts.pages, 2);
    EXPECT_EQ(facts.creator, "Ralvo SC1811");
    EXPECT_EQ(facts.producer, "Lumeno");
    EXPECT_EQ(facts.thumbnail, std::vector<bool>({true, true}));
    const QString text = pdffixtures::pdfText(info.filepath());
    EXPECT_EQ(text.count(kFox), 2) << text.toStdString();
    EXPECT_TRUE(DRFCaptureUtility::isCompatiblePDF(info.filepath()));
    // Checked after a job that succeeded; the cancelled jobs have the same check in a test of
    // their own.
    EXPECT_EQ(leftoversInTemporaryFolder(), before);

    // Its pages count as own material again. They are copied as they are, text layer and
    // all, so the creator still says searchable, whatever the new job asks.
    DRFCSaveInfo again = job(file(QStringLiteral("again.pdf")), 0, {info.filepath()});
    again.setExmodeType(2);
    ASSERT_TRUE(DRFCaptureUtility::savePDF(again, QString(), &err));
    EXPECT_EQ(pdftest::inspectPdf(again.filepath()).creator, "Ralvo SC1811");
    EXPECT_EQ(pdffixtures::pdfText(again.filepath()).count(kFox), 1); // the job holds its first page
    // A picture added to them is made in the same own form.
    DRFCSaveInfo mixed = job(file(QStringLiteral("mixed.pdf")), 0, {textPng(QStringLiteral("c.png")), info.filepath()});
    mixed.setExmodeType(2);
    ASSERT_TRUE(DRFCaptureUtility::savePDF(mixed, QString(), &err));
    const pdftest::PdfFacts mixedFacts = pdftest::inspectPdf(mixed.filepath());
    // The new picture is made without the searchable option, and that one page is enough for 1802
    // in place of the 1811 above, although the copied page has a text layer.
    EXPECT_EQ(mixedFacts.creator, "Ralvo SC1802");
    EXPECT_EQ(mixedFacts.thumbnail, std::vector<bool>({true, true}));
}

TEST_F(CaptureUtility, PagesOfAnotherProgramsPdfAreWrittenWithoutCreatorOrThumbnails)
{
    const QString foreign = file(QStringLiteral("foreign.pdf"));
    ASSERT_TRUE(pdffixtures::writePlainPdf(foreign, 1, QSizeF(595, 842), QStringLiteral("Other Writer")));
    // The picture comes first and the foreign page second, so the checks show that one foreign
    // page settles the form of the whole file.
    DRFCSaveInfo info = job(file(QStringLiteral("out.pdf")), 0, {textPng(QStringLiteral("a.png")), foreign});
    int err = -1;
    ASSERT_TRUE(DRFCaptureUtility::savePDF(info, QString(), &err));
    const pdftest::PdfFacts facts = pdftest::inspectPdf(info.filepath());
    EXPECT_EQ(facts.pages, 2);
    EXPECT_EQ(facts.creator, "");
    // The page made from the picture loses its thumbnail too, not just the copied one.
    EXPECT_EQ(facts.thumbnail, std::vector<bool>({false, false}));
    EXPECT_FALSE(DRFCaptureUtility::isCompatiblePDF(foreign));
}

TEST_F(CaptureUtility, TurnedAndTiltedPagesComeOutUprightAndStraight)
{
    // Tilts of both signs are straightened.
    struct Case {
        int quarterTurns;
        double tilt;
    };
    // Joins quarter turns with tilts, so that orientation and skew have to be corrected on the
    // same page; the second case has a tilt alone.
    const Case cases[] = {{1, 3.0}, {0, -3.0}, {3, -2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turns " << c.quarterTurns << " tilt " << c.tilt);
        const QString source = textPng(QStringLiteral("scan.png"), c.quarterTurns, c.tilt);
        DRFCSaveInfo info = job(file(QStringLiteral("fixed.pdf")),
                                DRFCSaveInfo::kOptionSearchable | DRFCSaveInfo::kOptionSkew
                                    | DRFCSaveInfo::kOptionOrientation,
                                {source});
        // The cases share one output name. Without this, the file of the case before could pass
        // for the result of this one.
        QFile::remove(info.filepath());
        int err = -1;
        ASSERT_TRUE(DRFCaptureUtility::savePDF(info, QString(), &err));
        // Judges the rendered page rather than the job's answer: the text must stand upright, with
        // less than 0.4 degrees of tilt left from the 2 or 3 put in.
        const pdfutiltest::PageLook look = pdfutiltest::lookAtPage(info.filepath(), 1);
        ASSERT_TRUE(look.rendered);
        EXPECT_EQ(look.orientation, 0);
        EXPECT_LT(std::fabs(look.skewDegrees), 0.4);
        const QString text = pdffixtures::pdfText(info.filepath());
        EXPECT_TRUE(text.contains(QLatin1String("Sphinx of black quartz, judge my vow."))) << text.toStdString();
        // Asks just for the end of the fox sentence, so a misread word at its start does not fail
        // the case.
        EXPECT_TRUE(text.contains(QLatin1String("lazy dog"))) << text.toStdString();
    }
}

TEST_F(CaptureUtility, LandscapePagesAndUserTurnsKeepTheirPosition)
{
    // A landscape picture is written lying; a page the user turned by 90 is shown turned.
    QImage wide(1200, 600, QImage::Format_Grayscale8);
    wide.fill(255);
    const QString widePath = file(QStringLiteral("wide.png"));
    ASSERT_TRUE(pdfutiltest::writeImage(wide, widePath, 150));
    QImage portrait(600, 1000, QImage::Format_Grayscale8);
    portrait.fill(255);
    const QString tall = file(QStringLiteral("tall.png"));
    ASSERT_TRUE(pdfutiltest::writeImage(portrait, tall, 150));
    DRFCSaveInfo info = job(file(QStringLiteral("out.pdf")), 0, {widePath, tall});
    // The same file as page 2, now with a turn of 90, so pages 2 and 3 differ in nothing but the
    // turn.
    DRFCSavePage turned(tall, 0, 90);
    info.addPage(turned);
    int err = -1;
    ASSERT_TRUE(DRFCaptureUtility::savePDF(info, QString(), &err));
    // The count is settled first, since the sizes of pages 1 to 3 are read below.
    ASSERT_EQ(VWNWUtility::pdfPageNum(info.filepath()), 3);
    QSizeF size;
    ASSERT_EQ(VWNWUtility::pageSizeAtPath(info.filepath(), 1, &size), 0);
    // Pixels to points at 150 DPI: 1200 * 72 / 150 = 576 wide and 600 * 72 / 150 = 288 high, with
    // one point of tolerance for rounding.
    EXPECT_NEAR(size.width(), 1200 * 72.0 / 150, 1);
    EXPECT_NEAR(size.height(), 600 * 72.0 / 150, 1);
    QSizeF upright, lying;
    ASSERT_EQ(VWNWUtility::pageSizeAtPath(info.filepath(), 2, &upright), 0);
    ASSERT_EQ(VWNWUtility::pageSizeAtPath(info.filepath(), 3, &lying), 0);
    // 600 by 1000 pixels give about 288 by 480 points upright. The turned page must then be about
    // 480 by 288, so its sides are compared crosswise with those of page 2.
    EXPECT_LT(upright.width(), upright.height());
    EXPECT_NEAR(lying.width(), upright.height(), 1);
    EXPECT_NEAR(lying.height(), upright.width(), 1);
}

// Bits per component of the first image on each page of a PDF.
std::vector<int> pageImageBits(const QString& path)
{
    std::vector<int> bits;
    QPDF pdf;
    // QPDF throws when it cannot read the file, which GoogleTest reports as a failure of the
    // calling test.
    pdf.processFile(QFile::encodeName(path).constData());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        std::map<std::string, QPDFObjectHandle> images = page.getImages();
        // A page without an image adds -1, so the entries stay in step with the page numbers. The
        // map is sorted by resource name, so the first image is the one whose name sorts first,
        // not the one drawn first.
        bits.push_back(images.empty() ? -1 : images.begin()->second.getDict().getKey("/BitsPerComponent").getIntValueAsInt());
    }
    return bits;
}

TEST_F(CaptureUtility, BilevelScansStayOneBitAndGreyOnesEightBits)
{
    // The image layer hands one-bit files out as 8-bit grey; the page must still go to the
    // engine as one bit, which it writes losslessly.
    QImage page = pdfutiltest::textPage().convertToFormat(QImage::Format_Grayscale8);
    const QString grey = file(QStringLiteral("grey.png"));
    ASSERT_TRUE(pdfutiltest::writeImage(page, grey, 300));
    const QString mono = file(QStringLiteral("mono.png"));
    // A plain threshold makes each pixel black or white by its own value, without the dot patterns
    // that other dithering would put around the letters.
    ASSERT_TRUE(pdfutiltest::writeImage(page.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither), mono, 300));
    DRFCSaveInfo info = job(file(QStringLiteral("scans.pdf")), 0, {mono, grey});
    int err = -1;
    ASSERT_TRUE(DRFCaptureUtility::savePDF(info, QString(), &err));
    // The entries follow the job's order, mono before grey, so each page must keep its own depth
    // within one file.
    EXPECT_EQ(pageImageBits(info.filepath()), std::vector<int>({1, 8}));
}

TEST_F(CaptureUtility, ACancelledJobWritesNothingAndSaysSo)
{
    const QStringList sources = {textPng(QStringLiteral("a.png")), textPng(QStringLiteral("b.png")),
                                 textPng(QStringLiteral("c.png"))};
    // Counted once the sources are written, so that just what the three cancelled jobs leave
    // behind can change it.
    const int before = leftoversInTemporaryFolder();
    // Cancels at the first, second and third question, so the job is stopped at different stages
    // of its work.
    for (int cancelAfter : {0, 1, 2}) {
        SCOPED_TRACE(cancelAfter);
        DRFCSaveInfo info = job(file(QStringLiteral("cancelled.pdf")), DRFCSaveInfo::kOptionSearchable, sources);
        // Shared, so that copies of the lambda go on counting in one place; atomic, so the count
        // holds whichever thread asks.
        auto asked = std::make_shared<std::atomic<int>>(0);
        // fetch_add answers the count before this question. With cancelAfter 1 the first question
        // compares 0 >= 1 and goes on, the second 1 >= 1 and cancels, and each later one cancels
        // as well.
        info.setCancelTest([asked, cancelAfter] { return asked->fetch_add(1) >= cancelAfter; });
        int err = -1;
        bool written = true;
        // A cancel is no failure: the answer is true and err is 0, so only `written` tells it from
        // a finished save.
        EXPECT_TRUE(DRFCaptureUtility::savePDF(info, QString(), &err, &written));
        EXPECT_EQ(err, 0);
        EXPECT_FALSE(written);
        EXPECT_FALSE(QFileInfo::exists(info.filepath()));
    }
    EXPECT_EQ(leftoversInTemporaryFolder(), before);
}

// The cancel test is asked while a page's text is recognised, not only between pages, so that
// a cancel stops the page at hand: a one-page job asks it all through the recognition, and one
// told to stop there writes nothing.
TEST_F(CaptureUtility, ACancelStopsThePageWhoseTextIsRecognised)
{
    const QString page = textPng(QStringLiteral("page.png"));
    auto asked = std::make_shared<std::atomic<int>>(0);
    DRFCSaveInfo whole = job(file(QStringLiteral("whole.pdf")), DRFCSaveInfo::kOptionSearchable, {page});
    // The count grows from 1 and is never below 0, so this test never cancels; it just measures
    // how often a whole job asks.
    whole.setCancelTest([asked] { return ++*asked < 0; });
    int err = -1;
    bool written = false;
    ASSERT_TRUE(DRFCaptureUtility::savePDF(whole, QString(), &err, &written));
    ASSERT_TRUE(written);
    // Before the page, after its picture, before the merge: three; the rest come from the
    // recognition.
    const int asks = asked->load();
    // Six is twice the three questions that come from outside the recognition, so a few stray
    // extra ones would not pass.
    EXPECT_GT(asks, 6) << "asked only between pages";

    DRFCSaveInfo stopped = job(file(QStringLiteral("stopped.pdf")), DRFCSaveInfo::kOptionSearchable, {page});
    auto count = std::make_shared<std::atomic<int>>(0);
    // The first three questions answer no and the fourth yes. Two come before the recognition
    // starts, so the fourth falls inside it.
    stopped.setCancelTest([count] { return count->fetch_add(1) >= 3; });
    written = true;
    EXPECT_TRUE(DRFCaptureUtility::savePDF(stopped, QString(), &err, &written));
    EXPECT_FALSE(written);
    EXPECT_FALSE(QFileInfo::exists(stopped.filepath()));
    // The full run asked `asks` times for the same page, so a smaller count here shows that the
    // recognition broke off early.
    EXPECT_LT(count->load(), asks) << "the recognition went on to the end of the page";
}

TEST_F(CaptureUtility, FailuresAnswerTheFailureAndLeaveNoOutput)
{
    int err = -1;
    bool written = true;
    // The source is never written, so the job fails on its input, before there is a page to save.
    DRFCSaveInfo missing = job(file(QStringLiteral("out.pdf")), 0, {file(QStringLiteral("nothing.png"))});
    EXPECT_FALSE(DRFCaptureUtility::savePDF(missing, QString(), &err, &written));
    EXPECT_EQ(err, 2);
    EXPECT_FALSE(written);
    EXPECT_FALSE(QFileInfo::exists(missing.filepath()));

    // A file that is already there is never removed by a failed save.
    const QString existing = file(QStringLiteral("keep.pdf"));
    ASSERT_TRUE(testsupport::writeFile(existing, "precious"));
    // The same missing source again, this time aimed at a file that exists; its content must
    // survive byte for byte.
    DRFCSaveInfo onto = job(existing, 0, {file(QStringLiteral("nothing.png"))});
    EXPECT_FALSE(DRFCaptureUtility::savePDF(onto, QString(), &err));
    EXPECT_EQ(testsupport::readFile(existing), QByteArray("precious"));

    // Linux lets no one create folders under /proc, not even root, so this fails for any user who
    // runs the tests.
    DRFCSaveInfo unwritable = job(QStringLiteral("/proc/forbidden/out.pdf"), 0, {textPng(QStringLiteral("a.png"))});
    EXPECT_FALSE(DRFCaptureUtility::savePDF(unwritable, QString(), &err));
    // The same code as for the missing source above, so err alone does not tell an input failure
    // from an output failure.
    EXPECT_EQ(err, 2);
}

TEST_F(CaptureUtility, TextFileOutputForTheRecognitionAddOn)
{
    DRFCSaveInfo info = job(file(QStringLiteral("page.txt")), 0x61, {textPng(QStringLiteral("a.png"))});
    info.setFileType(1);
    info.setExmodeType(1);
    // Calls execDRFCapture directly instead of savePDF. The result at the job's path is plain
    // text, which is read as UTF-8 and searched for the sentence.
    ASSERT_TRUE(DRFCaptureUtility::execDRFCapture(info, QString()));
    EXPECT_TRUE(QString::fromUtf8(testsupport::readFile(info.filepath())).contains(kFox));
}

TEST_F(CaptureUtility, SizeResolutionAndCompatibilityChecks)
{
    struct SizeCase {
        int w, h, expected;
    };
    // Walks the limits: 16 and 9600 are still accepted, 15 and 9601 lie one pixel outside and
    // answer 2, and 10501 has an answer of its own, 3.
    for (const SizeCase& c : {SizeCase{16, 9600, 0}, SizeCase{15, 100, 2}, SizeCase{9601, 100, 2},
                              SizeCase{10501, 100, 3}, SizeCase{100, 100, 0}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        QImage image(c.w, c.h, QImage::Format_Grayscale8);
        image.fill(200);
        const QString path = file(QStringLiteral("size.png"));
        ASSERT_TRUE(pdfutiltest::writeImage(image, path, 300));
        EXPECT_EQ(DRFCaptureUtility::isValidSizeAtPath(path, 0, true), c.expected);
        // The type of the second argument picks the overload: an int names a page, a bool alone
        // asks about the file as a whole.
        EXPECT_EQ(DRFCaptureUtility::isValidSizeAtPath(path, false), c.expected);
    }
    EXPECT_EQ(DRFCaptureUtility::isValidSizeAtPath(file(QStringLiteral("none.png")), 0, true), 16);

    // PDF pages by their size in points; the first failing page decides.
    const QString pdf = file(QStringLiteral("pages.pdf"));
    ASSERT_TRUE(pdffixtures::writePlainPdf(pdf, 2, QSizeF(10600, 200), QStringLiteral("X")));
    // Both pages are 10600 points wide, so page 2 answers 3 as the picture 10501 wide did. With
    // the last argument false the same page answers 0.
    EXPECT_EQ(DRFCaptureUtility::isValidSizeAtPath(pdf, 2, true), 3);
    EXPECT_EQ(DRFCaptureUtility::isValidSizeAtPath(pdf, 2, false), 0);
    // The file has two pages, so page 3 answers 16, the same as the missing picture above.
    EXPECT_EQ(DRFCaptureUtility::isValidSizeAtPath(pdf, 3, true), 16);
    EXPECT_EQ(DRFCaptureUtility::isValidSizeAtPath(pdf, true), 3);
    // Asked as a whole, a PDF that does not exist answers 0, unlike the missing picture asked by
    // page, which answers 16. A 0 is therefore no proof that the file is there.
    EXPECT_EQ(DRFCaptureUtility::isValidSizeAtPath(file(QStringLiteral("absent.pdf")), true), 0);
    EXPECT_EQ(DRFCaptureUtility::isValidPdfImage(pdf), 0);
    EXPECT_EQ(DRFCaptureUtility::isValidPdfImage(file(QStringLiteral("size.png"))), 0);

    // Resolution and bilevel bits of image files.
    QImage mono(100, 100, QImage::Format_Mono);
    mono.fill(1);
    const QString monoPath = file(QStringLiteral("mono.png"));
    ASSERT_TRUE(pdfutiltest::writeImage(mono, monoPath, 300));
    // 300 DPI is accepted, as the last check of this group shows, so the one-bit depth alone is
    // reported.
    EXPECT_EQ(DRFCaptureUtility::isValidImageAtPath(monoPath, 0xD, true), 0x8);
    QImage low(100, 100, QImage::Format_RGB32);
    low.fill(Qt::white);
    const QString lowPath = file(QStringLiteral("low.png"));
    ASSERT_TRUE(pdfutiltest::writeImage(low, lowPath, 72));
    EXPECT_EQ(DRFCaptureUtility::isValidImageAtPath(lowPath, 0xD, true), 0x4);
    // Writes the same picture over the file with another density, so the change in the answer can
    // come from the resolution alone: 72 and 601 are refused, 300 passes.
    ASSERT_TRUE(pdfutiltest::writeImage(low, lowPath, 601));
    EXPECT_EQ(DRFCaptureUtility::isValidImageAtPath(lowPath, 0xD, true), 0x4);
    ASSERT_TRUE(pdfutiltest::writeImage(low, lowPath, 300));
    EXPECT_EQ(DRFCaptureUtility::isValidImageAtPath(lowPath, 0xD, true), 0);

    struct CreatorCase {
        QString creator;
        bool own;
    };
    // One creator that matches and four near misses: another number, a digit too many, a digit too
    // few and another name in front of the right number.
    for (const CreatorCase& c : {CreatorCase{QStringLiteral("Ralvo SC1811"), true},
                                 CreatorCase{QStringLiteral("Ralvo SC0800"), false},
                                 CreatorCase{QStringLiteral("Ralvo SC18011"), false},
                                 CreatorCase{QStringLiteral("Ralvo SC181"), false},
                                 CreatorCase{QStringLiteral("Other SC1811"), false}}) {
        SCOPED_TRACE(c.creator.toStdString());
        const QString path = file(QStringLiteral("creator.pdf"));
        ASSERT_TRUE(pdffixtures::writePlainPdf(path, 1, QSizeF(100, 100), c.creator));
        EXPECT_EQ(DRFCaptureUtility::isCompatiblePDF(path), c.own);
    }
    // The photo is never written, so for this name the answer is true without a file to look into.
    EXPECT_TRUE(DRFCaptureUtility::isCompatiblePDF(file(QStringLiteral("photo.jpg"))));
}

// Needs no fixture, since these checks call functions on plain values and touch no files.
TEST(CaptureTables, LanguagesTurnsCreatorFlagsAndErrors)
{
    struct Lang {
        int code, language, codepage;
    };
    // Several codes share a language, as 0 and 42 do. The codepage can still differ: 1 and 49 both
    // give language 8, but with codepage 0 and 3, so callers have to take both values.
    for (const Lang& c : {Lang{0, 2, 0}, Lang{42, 2, 0}, Lang{1, 8, 0}, Lang{91, 8, 0}, Lang{19, 32, 0},
                          Lang{4, 16, 0}, Lang{6, 128, 0}, Lang{86, 64, 0}, Lang{10, 256, 0}, Lang{14, 3, 0},
                          Lang{49, 8, 3}, Lang{52, 4, 0}, Lang{88, 64, 1}}) {
        int language = -1, codepage = -1;
        DRFCaptureUtility::languageOfRegionCode(c.code, &language, &codepage);
        EXPECT_EQ(language, c.language) << c.code;
        EXPECT_EQ(codepage, c.codepage) << c.code;
    }
    struct Turn {
        int angle, code;
    };
    // The code is 4 minus the number of quarter turns: 90 gives 3, 180 gives 2 and 270 gives 1.
    // 450 counts as 90, and 45, which is no quarter turn, gives 0 like no turn at all.
    for (const Turn& c : {Turn{90, 3}, Turn{-270, 3}, Turn{180, 2}, Turn{-180, 2}, Turn{270, 1}, Turn{-90, 1},
                          Turn{450, 3}, Turn{45, 0}, Turn{0, 0}})
        EXPECT_EQ(DRFCaptureUtility::quarterTurnCode(c.angle), c.code) << c.angle;

    PDFCreatorInfo creator;
    EXPECT_EQ(creator.creatorFlag(), 0x1000);
    creator.isCompress = creator.isSearchable = creator.isEdit = true;
    EXPECT_EQ(creator.creatorString(), QStringLiteral("Ralvo SC1812"));
    creator.hasUserPassword = creator.hasOwnerPassword = creator.isPlain = true;
    // The flags add up on the same object: 0x1812 with the bits 0x301 added is 0x1B13.
    EXPECT_EQ(creator.creatorFlag(), 0x1B13);

    EXPECT_EQ(DRFCaptureUtility::vwnwErrorToDRFCaptureSaveError(0), 0);
    EXPECT_EQ(DRFCaptureUtility::vwnwErrorToDRFCaptureSaveError(3005), 1);
    // The sign of 3005 makes no difference, while another non-zero code such as 8 falls to 2.
    EXPECT_EQ(DRFCaptureUtility::vwnwErrorToDRFCaptureSaveError(-3005), 1);
    EXPECT_EQ(DRFCaptureUtility::vwnwErrorToDRFCaptureSaveError(8), 2);
}

} // namespace
