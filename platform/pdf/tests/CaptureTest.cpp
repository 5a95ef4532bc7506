// The capture engine on rendered text pages: searchable PDFs that pdftotext reads, the
// creator and producer entries, thumbnails, text files, the one-job-at-a-time rule and
// where its files go.
#include "platform/pdf/CaptureEngine.h"
#include "platform/pdf/OcrLanguage.h"
#include "platform/pdf/PageImageLibrary.h"

#include "platform/core/TemporaryFolder.h"
#include "platform/pdf/tests/PdfTestSupport.h"
#include "platform/testsupport/TestSupport.h"
#include "tools/pdf/PdfFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

using pdftest::CaptureJob;
using pdftest::Record;
using pdftest::recordFromImage;
using pdftest::runCapture;

namespace {

// The page is rendered once and only read by the tests, while m_home is made anew for each test.
// Checks that list the whole home folder rely on this: files of one test never show up in another.
class Capture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs before the first test of the suite. Until then s_page is null, so it can be used
        // inside test bodies but not in initialisers at namespace scope.
        s_page = new QImage(pdffixtures::renderTextPage(pdffixtures::sampleLines()));
    }
    static void TearDownTestSuite()
    {
        delete s_page;
        s_page = nullptr;
    }
    std::string out(const char* name) const { return m_home.file(QString::fromLatin1(name)).toStdString(); }

    testsupport::TempHome m_home;
    static QImage* s_page;
};
QImage* Capture::s_page = nullptr;

// Encodes through a QBuffer that writes straight into `bytes`, so the JPEG data needs no file.
QByteArray thumbnailJpeg()
{
    QImage thumb(106, 75, QImage::Format_RGB32);
    thumb.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    thumb.save(&buffer, "JPEG", 90);
    return bytes;
}

// Lists files at any depth, hidden ones included, so that a leftover with a dot name is found too.
// A folder that does not exist gives an empty list, the same as an empty folder.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

TEST_F(Capture, SearchablePdfInOwnFormCarriesTextCreatorProducerAndThumbnails)
{
    const Record page = recordFromImage(*s_page, 300);
    CaptureJob job;
    job.output = out("scan.pdf");
    job.option = 0x1 | 0x300;
    job.pageOptions = {0x1 | 0x100, 0x1 | 0x100};
    job.creator = "Ralvo SC1811";
    // The same record stands for both pages, which is why the phrase is counted twice below.
    job.pages = {page.get(), page.get()};
    job.thumbnailJpeg = thumbnailJpeg();
    ASSERT_EQ(runCapture(job), DRFC_OK);

    const QString text = pdffixtures::pdfText(QString::fromStdString(job.output));
    // Single words are looked for first, with the whole text in the message, so a recognition
    // error shows which word was lost.
    for (const char* word : {"quick", "brown", "liquor", "quartz", "wizards"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << " in:\n" << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("quick brown fox")), 2);

    const pdftest::PdfFacts facts = pdftest::inspectPdf(QString::fromStdString(job.output));
    ASSERT_TRUE(facts.opened);
    EXPECT_EQ(facts.pages, 2);
    EXPECT_EQ(facts.creator, "Ralvo SC1811");
    EXPECT_EQ(facts.producer, "Lumeno");
    // The job is given one JPEG, yet both pages are expected to have a thumbnail.
    EXPECT_EQ(facts.thumbnail, (std::vector<bool>{true, true}));

    // The page-image library reads our own file back: size, creator, and a page image at
    // the resolution of the picture it holds.
    int32_t error = -1;
    VWNWHANDLE h = VWNWread_open(job.output.c_str(), 0, 0, &error);
    ASSERT_NE(h, nullptr);
    char32_t* creator = nullptr;
    ASSERT_EQ(VWNWread_metadata(h, VWNW_META_CREATOR, &creator), VWNW_OK);
    EXPECT_EQ(std::u32string(creator), U"Ralvo SC1811");
    VWNW_memfree(creator);
    float w = 0, hgt = 0;
    ASSERT_EQ(VWNWread_pagesize(h, &w, &hgt), VWNW_OK);
    // PDF sizes are in points, 72 to the inch: 2550 pixels at 300 per inch would be 2550 * 72 /
    // 300 = 612 points. Half a point is left for rounding.
    EXPECT_NEAR(w, s_page->width() * 72.0 / 300, 0.5);
    EXPECT_NEAR(hgt, s_page->height() * 72.0 / 300, 0.5);
    DRTIMG* img = VWNWread_pageimage(h, 0, 0, &error);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->xResolution, 300);
    EXPECT_EQ(img->width, s_page->width());
    EXPECT_EQ(img->pixelType, DRTIMG_PIXEL_GRAY8);
    // Both the creator string and the page image come from the library and go back through its own
    // VWNW_memfree, not free() or delete.
    VWNW_memfree(img);
    VWNWread_close(&h);
}

TEST_F(Capture, OwnPdfPagesCanBeAppendedAndKeepTheCreator)
{
    const Record page = recordFromImage(*s_page, 300);
    CaptureJob job;
    job.output = out("first.pdf");
    job.option = 0x1 | 0x300;
    job.pageOptions = {0x101};
    job.creator = "Ralvo SC1811";
    job.pages = {page.get()};
    ASSERT_EQ(runCapture(job), DRFC_OK);
    ASSERT_TRUE(pdffixtures::writePlainPdf(m_home.file(QStringLiteral("other.pdf")), 2, QSizeF(300, 400), QStringLiteral("Other")));

    int32_t error = 0;
    VWNWHANDLE own = VWNWread_open(job.output.c_str(), 0, 0, &error);
    VWNWHANDLE other = VWNWread_open(out("other.pdf").c_str(), 0, 0, &error);
    ASSERT_TRUE(own && other);
    // Quarter turns: 1 for -90, 2 for 180, 3 for 90; the same page twice, turned apart.
    const VWNWADDPAGE entries[] = {
        {own, 4 | 0, 1, 1, {}}, {other, 4 | 1, 2, 2, {}}, {other, 4 | 3, 2, 2, {}}, {own, 4 | 2, 1, 1, {}}};
    VWNWEDITHANDLE edit = VWNWedit_start(out("joined.pdf").c_str(), 0);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(VWNWedit_addpage(edit, entries, 4), VWNW_OK);
    ASSERT_EQ(VWNWedit_end(&edit, 0), VWNW_OK);
    // Ending the edit also clears the caller's handle, which is why its address is passed.
    EXPECT_EQ(edit, nullptr);
    VWNWread_close(&own);
    VWNWread_close(&other);

    const pdftest::PdfFacts facts = pdftest::inspectPdf(m_home.file(QStringLiteral("joined.pdf")));
    ASSERT_EQ(facts.pages, 4);
    // The turn values 0, 1, 3, 2 of the entries come out as 90 degrees times the value: 3 gives
    // 270 and 2 gives 180.
    EXPECT_EQ(facts.rotate, (std::vector<int>{0, 90, 270, 180}));
    EXPECT_EQ(facts.creator, "Ralvo SC1811");
    EXPECT_EQ(facts.producer, "Lumeno");
    const QString text = pdffixtures::pdfText(m_home.file(QStringLiteral("joined.pdf")));
    // Each source page was added twice, so its text must appear twice; a count of 1 would mean
    // that a repeated page lost its text.
    EXPECT_EQ(text.count(QStringLiteral("quick brown fox")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Page 2 of a plain document")), 2);
}

TEST_F(Capture, EditingFailuresWriteNothingAndKeepAnExistingFile)
{
    ASSERT_TRUE(pdffixtures::writePlainPdf(m_home.file(QStringLiteral("src.pdf")), 1, QSizeF(300, 400), QStringLiteral("S")));
    ASSERT_TRUE(testsupport::writeFile(m_home.file(QStringLiteral("target.pdf")), "old contents"));
    int32_t error = 0;
    VWNWHANDLE src = VWNWread_open(out("src.pdf").c_str(), 0, 0, &error);
    ASSERT_NE(src, nullptr);
    // src.pdf has a single page, so page 2 lies just past its end.
    const VWNWADDPAGE beyond[] = {{src, 4, 2, 2, {}}};
    VWNWEDITHANDLE edit = VWNWedit_start(out("target.pdf").c_str(), 0);
    const VWNWADDPAGE good[] = {{src, 4, 1, 1, {}}};
    // A page that could not be added spoils the whole job, even when others were added.
    ASSERT_EQ(VWNWedit_addpage(edit, good, 1), VWNW_OK);
    EXPECT_EQ(VWNWedit_addpage(edit, beyond, 1), VWNW_ERR_PAGE);
    // The edit remembers the failed addpage: ending it without discarding repeats that error
    // instead of writing the one good page.
    EXPECT_EQ(VWNWedit_end(&edit, 0), VWNW_ERR_PAGE);
    edit = VWNWedit_start(out("target.pdf").c_str(), 0);
    EXPECT_EQ(VWNWedit_end(&edit, 0), VWNW_ERR_PARAM); // no pages: nothing to write
    edit = VWNWedit_start(out("target.pdf").c_str(), 0);
    ASSERT_EQ(VWNWedit_addpage(edit, good, 1), VWNW_OK);
    EXPECT_EQ(VWNWedit_end(&edit, 1), VWNW_OK); // discarded
    // Checked after all three attempts on this path, the spoiled, the empty and the discarded one,
    // so none of them may have touched the file.
    EXPECT_EQ(testsupport::readFile(m_home.file(QStringLiteral("target.pdf"))), QByteArray("old contents"));
    // Neither starting the edit nor adding a page reports the missing folder; the error comes out
    // at the end, when the file is to be written.
    edit = VWNWedit_start((m_home.path() + QStringLiteral("/no/such/folder/x.pdf")).toStdString().c_str(), 0);
    ASSERT_EQ(VWNWedit_addpage(edit, good, 1), VWNW_OK);
    EXPECT_EQ(VWNWedit_end(&edit, 0), VWNW_ERR_WRITE);
    VWNWread_close(&src);
    // Hidden files are counted too, so a temporary file left beside the target would make this
    // more than 2.
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // src.pdf, target.pdf
}

// Searchable PDFs, text files and PDF edit's saves are the user's documents: a new one gets
// what the umask leaves of 0666, a replaced one keeps its mode.
TEST_F(Capture, NewFilesTakeTheUmaskAndReplacedFilesKeepTheirMode)
{
    // A missing file gives -1, which equals no expected mode, so the check fails instead of
    // passing by chance. The mask 07777 drops the file type bits and keeps the permissions.
    auto modeOf = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    const Record page = recordFromImage(*s_page, 300);
    // The umask belongs to the whole process, and the call that sets it is also the one that
    // returns the old value. The old mask is kept to be put back after the loop.
    const mode_t before = ::umask(022);
    struct Case {
        mode_t mask;
        int expected;
    };
    // The expected modes are 0666 without the masked bits: mask 022 leaves 0644, and mask 027
    // leaves 0640.
    for (const Case c : {Case {022, 0644}, Case {027, 0640}}) {
        ::umask(c.mask);
        // The tag is the mask in decimal, 18 and 23, so each round writes files of its own. With
        // shared names the second round would replace files and see their old mode.
        const std::string tag = std::to_string(c.mask);
        CaptureJob job;
        job.option = 0x1 | 0x300;
        job.pageOptions = {0x1 | 0x100};
        job.pages = {page.get()};
        job.output = out(("scan" + tag + ".pdf").c_str());
        ASSERT_EQ(runCapture(job), DRFC_OK);
        EXPECT_EQ(modeOf(job.output), c.expected) << "searchable PDF, umask " << tag;

        // Starts from the PDF job and so keeps its page; only the output, the kind of file, the
        // option and the mode change.
        CaptureJob text = job;
        text.output = out(("scan" + tag + ".txt").c_str());
        text.pdf = false;
        text.option = 0x61;
        text.mode = DRFC_MODE_OCR;
        ASSERT_EQ(runCapture(text), DRFC_OK);
        EXPECT_EQ(modeOf(text.output), c.expected) << "text file, umask " << tag;

        int32_t error = 0;
        VWNWHANDLE src = VWNWread_open(job.output.c_str(), 0, 0, &error);
        ASSERT_NE(src, nullptr);
        const VWNWADDPAGE entries[] = {{src, 4, 1, 1, {}}};
        const std::string saved = out(("edited" + tag + ".pdf").c_str());
        VWNWEDITHANDLE edit = VWNWedit_start(saved.c_str(), 0);
        ASSERT_EQ(VWNWedit_addpage(edit, entries, 1), VWNW_OK);
        ASSERT_EQ(VWNWedit_end(&edit, 0), VWNW_OK);
        EXPECT_EQ(modeOf(saved), c.expected) << "edited PDF, umask " << tag;

        // Saved over a file the user made private, the file stays private.
        ::chmod(saved.c_str(), 0600);
        // The source handle and the entries are used again for a second edit, this time with the
        // target already there.
        edit = VWNWedit_start(saved.c_str(), 0);
        ASSERT_EQ(VWNWedit_addpage(edit, entries, 1), VWNW_OK);
        ASSERT_EQ(VWNWedit_end(&edit, 0), VWNW_OK);
        // 0600 is expected under both masks: a new file would have 0644 or 0640, so this value can
        // only come from the replaced file.
        EXPECT_EQ(modeOf(saved), 0600) << "edited PDF saved again, umask " << tag;
        VWNWread_close(&src);
    }
    ::umask(before);
}

TEST_F(Capture, WithoutTheTextLayerOrCreatorThePdfHoldsOnlyThePicture)
{
    const Record page = recordFromImage(*s_page, 300);
    CaptureJob job;
    job.output = out("plain.pdf");
    // Option 0 leaves out the text layer. Compare the first test, whose options bring in the text
    // and the Lumeno producer entry.
    job.option = 0;
    job.pages = {page.get()};
    ASSERT_EQ(runCapture(job), DRFC_OK);
    EXPECT_FALSE(pdffixtures::pdfText(QString::fromStdString(job.output)).contains(QLatin1String("quick")));
    const pdftest::PdfFacts facts = pdftest::inspectPdf(QString::fromStdString(job.output));
    EXPECT_EQ(facts.pages, 1);
    EXPECT_EQ(facts.creator, "");
    // The producer entry is missing along with the creator: a job without these options writes
    // neither.
    EXPECT_EQ(facts.producer, "");
    EXPECT_EQ(facts.thumbnail, std::vector<bool>{false});
}

TEST_F(Capture, HighCompressionMakesSmallerPages)
{
    const Record page = recordFromImage(*s_page, 300);
    CaptureJob job;
    job.option = 0;
    // Both runs share the page and the option, and only the mode and the output name change in
    // between, so a difference in size comes from the mode.
    job.pages = {page.get()};
    job.output = out("normal.pdf");
    ASSERT_EQ(runCapture(job), DRFC_OK);
    job.output = out("small.pdf");
    job.mode = DRFC_MODE_HIGH_COMPRESSION;
    ASSERT_EQ(runCapture(job), DRFC_OK);
    EXPECT_LT(QFile(m_home.file(QStringLiteral("small.pdf"))).size(), QFile(m_home.file(QStringLiteral("normal.pdf"))).size());
}

TEST_F(Capture, TextFileOutputHoldsTheRecognisedWordsOfEveryPage)
{
    const Record page = recordFromImage(*s_page, 300);
    // The same picture in 32-bit colour, so that one job takes pages of two pixel types.
    const Record colour = recordFromImage(s_page->convertToFormat(QImage::Format_RGB32), 300);
    CaptureJob job;
    job.output = out("scan.txt");
    job.pdf = false;
    job.option = 0x61;
    job.mode = DRFC_MODE_OCR;
    job.pages = {page.get(), colour.get()};
    ASSERT_EQ(runCapture(job), DRFC_OK);
    const QString text = QString::fromUtf8(testsupport::readFile(QString::fromStdString(job.output)));
    // The whole sentence with its full stop has to be recognised on each page, so a count of 2
    // needs both the original and the colour page to be read correctly.
    EXPECT_EQ(text.count(QStringLiteral("Pack my box with five dozen liquor jugs.")), 2) << text.toStdString();
}

TEST_F(Capture, BlackAndWhitePagesStayBlackOnWhite)
{
    // ThresholdDither makes each pixel plain black or white by its brightness. A dither pattern
    // would scatter dots around the letters and disturb both the recognition and the ink count.
    const QImage mono = s_page->convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    const Record page = recordFromImage(mono, 300);
    CaptureJob job;
    job.output = out("mono.pdf");
    job.option = 0x1;
    job.pages = {page.get()};
    ASSERT_EQ(runCapture(job), DRFC_OK);
    EXPECT_TRUE(pdffixtures::pdfText(QString::fromStdString(job.output)).contains(QLatin1String("quartz")));
    int32_t error = 0;
    VWNWHANDLE h = VWNWread_open(job.output.c_str(), 0, 0, &error);
    ASSERT_NE(h, nullptr);
    DRTIMG* img = VWNWread_pageimage(h, 0, 0, &error);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->pixelType, DRTIMG_PIXEL_MONO1);
    // The sizes must match before the loop below, which reads `back` at coordinates taken from
    // `mono`.
    ASSERT_EQ(img->width, mono.width());
    ASSERT_EQ(img->height, mono.height());
    // A flipped black/white sense would differ almost everywhere; the renderer may stretch
    // the picture by a pixel, which shifts edges but keeps the ink.
    const QImage back = pdftest::imageFromRecord(*img);
    long differ = 0, inkBefore = 0, inkAfter = 0;
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x) {
            // 128 is the middle of the grey range, so both pictures are judged by the same rule:
            // darker counts as ink.
            const bool before = qGray(mono.pixel(x, y)) < 128, after = qGray(back.pixel(x, y)) < 128;
            differ += before != after;
            inkBefore += before;
            inkAfter += after;
        }
    // One pixel in 40, or 2.5 percent, may differ: of 2,000,000 pixels fewer than 50,000. Swapped
    // colours would change nearly all of them.
    EXPECT_LT(differ, mono.width() * mono.height() / 40);
    // The amount of ink may change by 5 percent either way. The counts are made double first, as a
    // division of whole numbers would drop the fraction.
    EXPECT_NEAR(double(inkAfter) / double(inkBefore), 1.0, 0.05);
    VWNW_memfree(img);
    VWNWread_close(&h);
}

TEST_F(Capture, LandscapePageTurnedForTheEngineIsWrittenLyingAndReadable)
{
    // The caller turns a landscape page a quarter left to portrait and sets 0x200.
    const QImage portrait = pdffixtures::turnAndTilt(*s_page, 3, 0);
    const Record page = recordFromImage(portrait, 300);
    CaptureJob job;
    job.output = out("landscape.pdf");
    job.option = 0x301;
    // The job option equals the 0x1 | 0x300 of the upright jobs; what differs is the page option,
    // which has 0x200 on top of their 0x101.
    job.pageOptions = {0x301};
    job.creator = "Ralvo SC1811";
    job.pages = {page.get()};
    ASSERT_EQ(runCapture(job), DRFC_OK);
    int32_t error = 0;
    VWNWHANDLE h = VWNWread_open(job.output.c_str(), 0, 0, &error);
    ASSERT_NE(h, nullptr);
    float w = 0, hgt = 0;
    ASSERT_EQ(VWNWread_pagesize(h, &w, &hgt), VWNW_OK);
    // A page wider than high shows that the turn was undone in the file, since the record handed
    // in was higher than wide.
    EXPECT_GT(w, hgt);
    VWNWread_close(&h);
    // The text layer has to be turned along with the picture; otherwise the words would not come
    // out in reading order.
    EXPECT_TRUE(pdffixtures::pdfText(QString::fromStdString(job.output)).contains(QLatin1String("quick brown fox")));
}

TEST_F(Capture, FailuresAndDiscardsWriteNothingAndLeaveNoTemporaryFiles)
{
    ASSERT_TRUE(testsupport::writeFile(m_home.file(QStringLiteral("keep.pdf")), "old"));
    const Record page = recordFromImage(*s_page, 300);
    // This copies the record but not its pixels: `broken` points to the same block as `page`, so
    // it must not be freed on its own or used after `page` is gone.
    DRTIMG broken = *page.get();
    broken.pixelType = 77;
    CaptureJob job;
    job.output = out("keep.pdf");
    // The good page comes first, so the job fails when one page has already been made and there is
    // work to clean up.
    job.pages = {page.get(), &broken};
    EXPECT_EQ(runCapture(job), DRFC_ERR_IMAGE);
    job.pages = {page.get()};
    job.discard = 1;
    // Discarding is a normal end and answers DRFC_OK, so only the unchanged contents of keep.pdf
    // show that nothing was written.
    EXPECT_EQ(runCapture(job), DRFC_OK);
    EXPECT_EQ(testsupport::readFile(m_home.file(QStringLiteral("keep.pdf"))), QByteArray("old"));
    // No pages: nothing written either.
    job.discard = 0;
    job.pages.clear();
    job.output = out("empty.pdf");
    EXPECT_EQ(runCapture(job), DRFC_OK);
    EXPECT_FALSE(QFile::exists(m_home.file(QStringLiteral("empty.pdf"))));
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.pdf")});
    // Covers all three jobs above: the failed, the discarded and the empty one must each have
    // removed their working files.
    EXPECT_TRUE(filesUnder(platform::TemporaryFolder::path()).isEmpty()) << filesUnder(platform::TemporaryFolder::path()).join(QLatin1Char(' ')).toStdString();
}

TEST_F(Capture, TheTextLayerIsMadeInThePrivateTemporaryFolder)
{
    const Record page = recordFromImage(*s_page, 300);
    // The calls are made one by one instead of through runCapture, because the test has to look at
    // the folders between making the page and closing the job. Submodes 0 and 30 are set before
    // the output is opened and 150 after it.
    ASSERT_EQ(DRFC_changepath("/"), DRFC_OK);
    ASSERT_EQ(DRFC_exmodeset(0, DRFC_LANG_ENGLISH, 0), DRFC_OK);
    const DRFCSUBMODE0 b0;
    const DRFCSUBMODE30 b30;
    const DRFCSUBMODE150 b150;
    ASSERT_EQ(DRFC_submodeset(0, &b0), DRFC_OK);
    ASSERT_EQ(DRFC_submodeset(30, &b30), DRFC_OK);
    ASSERT_EQ(DRFC_exopen(out("t.pdf").c_str(), 0x1, 0), DRFC_OK);
    ASSERT_EQ(DRFC_submodeset(150, &b150), DRFC_OK);
    ASSERT_EQ(DRFC_spmake(page.get(), 0), DRFC_OK);
    const QStringList during = filesUnder(platform::TemporaryFolder::path());
    // Without this check an empty list would skip the loop, and the test would pass without
    // looking at a file.
    ASSERT_FALSE(during.isEmpty());
    for (const QString& f : during)
        EXPECT_TRUE(platform::TemporaryFolder::contains(f)) << f.toStdString();
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{}); // output only at close
    ASSERT_EQ(DRFC_exclose(0), DRFC_OK);
    // Closing the job both writes the output and empties the temporary folder.
    EXPECT_TRUE(filesUnder(platform::TemporaryFolder::path()).isEmpty());
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("t.pdf")});
}

TEST_F(Capture, StepsOutOfOrderOrWithBadValuesAreRefused)
{
    // changepath is what starts a job; a mode set without it is refused. This holds only if the
    // tests before this one ended their jobs.
    EXPECT_EQ(DRFC_exmodeset(0, 2, 0), DRFC_ERR_STATE); // no job
    EXPECT_EQ(DRFC_changepath("/no/such/folder/"), DRFC_ERR_PARAM);
    const DRFCSUBMODE0 b0;
    DRFCSUBMODE30 wrong;
    wrong.values[0] = 512;
    ASSERT_EQ(DRFC_changepath("/"), DRFC_OK);
    // A failed call does more than refuse: it ends the job. That is why the valid submode on the
    // next line is refused too, and why changepath is called again after it.
    EXPECT_EQ(DRFC_exopen(out("x.pdf").c_str(), 0, 0), DRFC_ERR_STATE); // before the mode: ends the job
    EXPECT_EQ(DRFC_submodeset(0, &b0), DRFC_ERR_STATE);
    ASSERT_EQ(DRFC_changepath("/"), DRFC_OK);
    ASSERT_EQ(DRFC_exmodeset(0, 2, 0), DRFC_OK);
    EXPECT_EQ(DRFC_submodeset(30, &wrong), DRFC_ERR_PARAM);
    // The answer is the state error and not the parameter error, although the record is null: the
    // state is looked at first.
    EXPECT_EQ(DRFC_spmake(nullptr, 0), DRFC_ERR_STATE);
    EXPECT_EQ(DRFC_exclose(0), DRFC_ERR_STATE);
}

TEST_F(Capture, EveryLanguageOfTheTableHasItsDataAndOthersAreRefused)
{
    struct Case {
        int32_t language, codePage;
        const char* data;
    };
    // The language number alone does not decide: 8 is French with code page 0 and Russian with 3,
    // while 64 is Spanish with both 0 and 1.
    const Case cases[] = {{2, 0, "eng"}, {3, 0, "jpn"}, {4, 0, "chi_sim"}, {8, 0, "fra"}, {8, 3, "rus"}, {16, 0, "ita"},
                          {32, 0, "deu"}, {64, 0, "spa"}, {64, 1, "spa"}, {128, 0, "nld"}, {256, 0, "por"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // First the table is asked for the name, then the engine is started with the same pair,
        // which shows that it accepts the language and not just that the table has a row.
        EXPECT_STREQ(platform::pdf::tesseractLanguage(c.language, c.codePage), c.data);
        ASSERT_EQ(DRFC_changepath("/"), DRFC_OK);
        EXPECT_EQ(DRFC_exmodeset(0, c.language, c.codePage), DRFC_OK);
        // A thread that already has a job may call changepath again without waiting; only other
        // threads are held up.
        DRFC_changepath("/"); // starting again drops the job
    }
    ASSERT_EQ(DRFC_changepath("/"), DRFC_OK);
    // Language 2 and code page 3 both occur in the table, but not together, so the pair is
    // refused.
    EXPECT_EQ(DRFC_exmodeset(0, 2, 3), DRFC_ERR_PARAM);
    // The failure ended the job: a new one can start from another thread at once.
    std::thread other([] {
        EXPECT_EQ(DRFC_changepath("/"), DRFC_OK);
        EXPECT_EQ(DRFC_exmodeset(0, 5, 0), DRFC_ERR_PARAM);
    });
    // The other thread must have ended its job by a refused language before this thread asks for a
    // new one.
    other.join();
    // Data found in the dictionary folder wins over the system's; a folder without it falls back.
    EXPECT_EQ(DRFC_changepath((m_home.path() + QStringLiteral("/")).toStdString().c_str()), DRFC_OK);
    // The home folder holds no language data, so success here shows the fall back to the system's
    // data.
    EXPECT_EQ(DRFC_exmodeset(0, 2, 0), DRFC_OK);
    DRFC_changepath("/");
    // 99 is no language of the table, and the refusal ends the job, so none is left over for the
    // tests that follow.
    DRFC_exmodeset(0, 99, 0);
}

TEST_F(Capture, OnlyOneJobRunsAtATime)
{
    const Record page = recordFromImage(*s_page, 300);
    // From here on this thread owns the one job, until the exclose near the end.
    ASSERT_EQ(DRFC_changepath("/"), DRFC_OK);
    ASSERT_EQ(DRFC_exmodeset(0, 2, 0), DRFC_OK);
    std::atomic<bool> started{false};
    std::atomic<int> otherResult{1};
    std::thread other([&] {
        // Blocks until the first job is over. `started` is set only after this returns, so it
        // tells whether the wait has ended and not whether the thread runs.
        const int r = DRFC_changepath("/");
        started = true;
        otherResult = r;
        if (r == DRFC_OK) {
            // The waiting thread's job is its own once it runs.
            CaptureJob job;
            job.output = out("second.pdf");
            job.option = 0;
            job.pages = {page.get()};
            DRFC_exmodeset(0, 99, 0); // ends the job started above
            otherResult = runCapture(job);
        }
    });
    // Gives the other thread time to reach its changepath; the check after it expects it to be
    // still waiting there.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(started.load());
    // The first job's calls still work while the other thread waits.
    const DRFCSUBMODE0 b0;
    const DRFCSUBMODE30 b30;
    ASSERT_EQ(DRFC_submodeset(0, &b0), DRFC_OK);
    ASSERT_EQ(DRFC_submodeset(30, &b30), DRFC_OK);
    ASSERT_EQ(DRFC_exopen(out("first.pdf").c_str(), 0, 0), DRFC_OK);
    EXPECT_FALSE(started.load());
    // Closing ends the first job even without pages, and this is what lets the waiting thread go
    // on.
    EXPECT_EQ(DRFC_exclose(0), DRFC_OK); // no pages: nothing written, job over
    // The results below are final only after the join, as the second job runs in full on that
    // thread. It also uses `page`, which therefore has to live until here.
    other.join();
    EXPECT_TRUE(started.load());
    EXPECT_EQ(otherResult.load(), DRFC_OK);
    EXPECT_TRUE(QFile::exists(m_home.file(QStringLiteral("second.pdf"))));
}

} // namespace
