// The save job without its window: names in sequence, image files from images and PDF pages,
// original formats, PDFs per page and for all pages, cancelling and unusable sources.
#include "pdfutility/save/PDFSaveJob.h"

#include "common/image/CGImageUtility.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "pdfutility/tests/PdfUtilityTestSupport.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"
#include "platform/pdf/tests/PdfTestSupport.h"
#include "platform/testsupport/TestSupport.h"
#include "tools/pdf/PdfFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

struct Progress : PDFSaveJobProgress {
    int cancelAfterFiles = -1; // -1 never
    std::atomic<int> files{0};
    QStringList messages;
    // A negative limit ends the test before the count is read. With 0 the answer is true from the
    // first call, since 0 >= 0; with 2 it turns true after the second increment and stays so.
    bool canceled() const override { return cancelAfterFiles >= 0 && files.load() >= cancelAfterFiles; }
    void incrementIndicator() override { ++files; }
    void setMessage1(const QString& message) override { messages << message; }
};

// Gives a test its own temporary home with sources in it and an output folder below it. The
// helpers use EXPECT, so a source that can't be written is reported but its path is still returned
// and the test goes on.
class SaveJob : public ::testing::Test {
protected:
    testsupport::TempHome home;
    // Only a path: the fixture doesn't create the folder. Several image tests start a job without
    // it and still expect files, so the save has to create it. Tests that put a file there
    // beforehand must call mkpath first.
    QString out() const { return home.file(QStringLiteral("out")); }
    // One string for the whole folder, so a single comparison finds missing, wrongly named and
    // surplus files. The dot sorts before the underscore, which puts Scan.jpg ahead of
    // Scan_0001.jpg. Subfolders and hidden files are not listed, and a missing folder gives an
    // empty string.
    QString names() const
    {
        return QDir(out()).entryList(QDir::Files, QDir::Name).join(QLatin1Char(' '));
    }
    // The sides differ in length so that a quarter turn shows in the size: 40 x 20 becomes 20 x
    // 40. The last argument of writeImage is the resolution that the resolution test expects to
    // find again.
    QString image(const QString& name, QSize size = QSize(40, 20))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setPixel(0, 0, qRgb(255, 0, 0)); // top left red, to follow turns
        const QString path = home.file(name);
        EXPECT_TRUE(pdfutiltest::writeImage(picture, path, 300));
        return path;
    }
    // The pages measure 200 x 100 points and carry text that starts "Page 1 of a plain", with
    // their own number, by which a test can recognise them after saving.
    QString pdf(const QString& name, int pages, const QString& creator = QStringLiteral("Other"))
    {
        const QString path = home.file(name);
        EXPECT_TRUE(pdffixtures::writePlainPdf(path, pages, QSizeF(200, 100), creator));
        return path;
    }
    // Builds the dictionary for the image kinds and for the original format; the PDF kinds go
    // through saveInfo instead. makeSaveDictionary also needs the kind because it decides how
    // sources are split: a PDF of three pages becomes three entries in sourceImages for JPEG but
    // stays one for the original format.
    PDFSaveJobDictionary imageJob(int kind, const QList<PDFSaveInfo>& items)
    {
        PDFSaveJobDictionary dict;
        dict.imageType = kind;
        dict.directoryPath = out();
        PDFSaveJob::makeSaveDictionary(&dict, items, kind);
        return dict;
    }
};

TEST(SequenceNames, CandidatesAndFreeNames)
{
    // Number 0 means the bare name. Up to four digits are filled with zeros to four, 10000 is
    // filled to eight, and the nine digits of 100000000 are filled with spaces, not zeros, to
    // twelve.
    EXPECT_EQ(PDFSaveJob::sequenceCandidate(QStringLiteral("name"), 0), QStringLiteral("name"));
    EXPECT_EQ(PDFSaveJob::sequenceCandidate(QStringLiteral("name"), 7), QStringLiteral("name_0007"));
    EXPECT_EQ(PDFSaveJob::sequenceCandidate(QStringLiteral("name"), 10000), QStringLiteral("name_00010000"));
    EXPECT_EQ(PDFSaveJob::sequenceCandidate(QStringLiteral("name"), 100000000), QStringLiteral("name_   100000000"));

    testsupport::TempHome home;
    // Starts at a value the call has to overwrite, so the 0 expected below can't be a leftover.
    int err = -1;
    const QString base = home.file(QStringLiteral("Scan.jpg"));
    EXPECT_EQ(PDFSaveJob::makeSequenceFilename(base, 0, &err), base);
    EXPECT_EQ(err, 0);
    ASSERT_TRUE(testsupport::writeFile(base, "x"));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Scan_0001.jpg"))); // a folder takes the name too
    QFile::link(home.file(QStringLiteral("gone")), home.file(QStringLiteral("Scan_0002.jpg"))); // so does a dangling link
    // The search starts at 0 and passes the file Scan.jpg, the folder at 1 and the link at 2, so 3
    // is the first free number. A check that follows links would report the dangling one as absent
    // and hand out its name.
    EXPECT_EQ(PDFSaveJob::makeSequenceFilename(base, 0, &err), home.file(QStringLiteral("Scan_0003.jpg")));
    // The search begins at the number given and only goes up: 3 is free as well, but 5 is
    // returned.
    EXPECT_EQ(PDFSaveJob::makeSequenceFilename(base, 5, &err), home.file(QStringLiteral("Scan_0005.jpg")));
    // 250 letters, "_0001" and ".jpg" make 259 characters, more than the 255 that common file
    // systems allow for a name. The result is a null string with error 3, not a shortened name.
    EXPECT_TRUE(PDFSaveJob::makeSequenceFilename(home.file(QString(250, QLatin1Char('n')) + QStringLiteral(".jpg")), 1, &err).isNull());
    EXPECT_EQ(err, 3);
    // The error pointer is required: without it the result is null although Scan_0003.jpg is free.
    EXPECT_TRUE(PDFSaveJob::makeSequenceFilename(base, 0, nullptr).isNull());
    EXPECT_EQ(testsupport::readFile(base), QByteArray("x"));
}

TEST(SaveJobTables, QualityErrorsAndCacheFolder)
{
    // Settings 0, 1 and 2 run from the best quality to the lowest. A number outside the table,
    // such as 7, gets the middle value 0.6.
    EXPECT_FLOAT_EQ(PDFSaveJob::getJpegQualityValue(0), 0.9f);
    EXPECT_FLOAT_EQ(PDFSaveJob::getJpegQualityValue(1), 0.6f);
    EXPECT_FLOAT_EQ(PDFSaveJob::getJpegQualityValue(2), 0.3f);
    EXPECT_FLOAT_EQ(PDFSaveJob::getJpegQualityValue(7), 0.6f);
    EXPECT_EQ(PDFSaveJob::nsErrorToPDFSaveError(0), 0);
    // Both error mappings lead to the codes a job returns: 0 for success, 1 for a full disk and 2
    // for other failures.
    EXPECT_EQ(PDFSaveJob::nsErrorToPDFSaveError(640), 1);
    EXPECT_EQ(PDFSaveJob::nsErrorToPDFSaveError(13), 2);
    EXPECT_EQ(PDFSaveJob::drfCaptureSaveErrorToPDFSaveError(1), 1);
    EXPECT_EQ(PDFSaveJob::drfCaptureSaveErrorToPDFSaveError(2), 2);
    PDFSaveJob job;
    job.cacheDirPath = QStringLiteral("/tmp/x");
    // The folder is derived from cacheDirPath by adding DRF. Only strings are compared, so nothing
    // has to exist at that path.
    EXPECT_EQ(job.drfCacheDirPath(), QStringLiteral("/tmp/x/DRF"));
    EXPECT_EQ(PDFSaveJob::progressMessage(2, 5), QStringLiteral("Saving file 2 of 5..."));
}

TEST(SaveJobTables, WriterErrorsOfAFullDiskAndOthers)
{
    struct Case {
        const char* domain;
        qint64 code;
        int expected;
    };
    // Here the code comes with its domain. In the POSIX domain 28 and 69 count as a full disk, in
    // the file domain 640 does; 13 and 513 end as the general failure 2.
    for (const Case& c : {Case{FileError::kPOSIXDomain, 0, 0}, Case{FileError::kPOSIXDomain, 28, 1},
                          Case{FileError::kPOSIXDomain, 69, 1}, Case{FileError::kPOSIXDomain, 13, 2},
                          Case{FileError::kFileDomain, 640, 1}, Case{FileError::kFileDomain, 513, 2}}) {
        FileError error;
        error.domain = QString::fromLatin1(c.domain);
        error.code = c.code;
        EXPECT_EQ(PDFSaveJob::nsErrorToPDFSaveError(error), c.expected) << c.domain << " " << c.code;
    }
}

namespace ip = platform::imageprops;

TEST_F(SaveJob, SavedImagesKeepTheSourcesMetadataAndShowAsTheUserTurnedThem)
{
    // A camera picture stored 40 x 20 with orientation 6: it shows 20 x 40.
    QImage stored(40, 20, QImage::Format_RGB32);
    stored.fill(Qt::white);
    QVariantMap camera{{ip::kOrientation, 6},
                       {ip::kTIFFDictionary, QVariantMap{{ip::kTIFFMake, QStringLiteral("Cam")}, {ip::kTIFFOrientation, 6}}},
                       {ip::kExifDictionary, QVariantMap{{ip::kExifDateTimeOriginal, QStringLiteral("2019:05:04 10:11:12")}}}};
    const QString photo = home.file(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(CGImageUtility::saveTo(stored, photo, ip::kTypeJPEG, camera, nullptr));

    struct Case {
        int kind;
        int angle;
        QSize shown;
        int orientation;
    };
    // With angle 0 the orientation 6 stays and the picture shows 20 x 40. A quarter turn by the
    // user makes that 40 x 20, and the orientation must then be 1, or a viewer would apply the
    // camera's turn a second time.
    for (const Case& c : {Case{kFileKindJPEG, 0, QSize(20, 40), 6}, Case{kFileKindJPEG, 90, QSize(40, 20), 1},
                          Case{kFileKindTIFF, -90, QSize(40, 20), 1}}) {
        SCOPED_TRACE(c.angle);
        QDir(out()).removeRecursively();
        PDFSaveJob job;
        job.fileName = QStringLiteral("Out");
        PDFSaveJobDictionary dict = imageJob(c.kind, {PDFSaveInfo(photo, 0, c.angle)});
        job.run(dict, nullptr);
        ASSERT_EQ(dict.returnCode, 0);
        // Stops the test here because at(0) below must not be called on an empty list.
        ASSERT_EQ(job.savedPathArray.size(), 1);
        const QString written = job.savedPathArray.at(0);
        EXPECT_EQ(CGImageUtility::newCGImageAtPath(written).size(), c.shown);
        const auto source = platform::ImageSource::open(written);
        ASSERT_TRUE(source);
        const QVariantMap properties = source->properties();
        // A file without the key counts as orientation 1, which is what a missing orientation
        // means, so a turned picture may leave it out.
        EXPECT_EQ(properties.value(ip::kOrientation, 1).toInt(), c.orientation);
        const QVariantMap tiff = properties.value(ip::kTIFFDictionary).toMap();
        EXPECT_EQ(tiff.value(ip::kTIFFMake).toString(), QStringLiteral("Cam"));
        // The source's properties above hold no software entry, so saving has to add this one
        // while it keeps the camera's maker and the date.
        EXPECT_EQ(tiff.value(ip::kTIFFSoftware).toString(), QStringLiteral("Lumeno"));
        EXPECT_EQ(properties.value(ip::kExifDictionary).toMap().value(ip::kExifDateTimeOriginal).toString(),
                  QStringLiteral("2019:05:04 10:11:12"));
    }
}

TEST_F(SaveJob, SavedImagesKeepTheResolutionOfTheSource)
{
    // Three source formats times three target kinds: the resolution has to survive changes of
    // format as well as a save in the same one.
    for (const char* name : {"scan.png", "scan.jpg", "scan.tif"}) {
        const QString source = image(QString::fromLatin1(name));  // 300 dpi
        for (int kind : {kFileKindJPEG, kFileKindTIFF, kFileKindPNG}) {
            SCOPED_TRACE(std::string(name) + " kind " + std::to_string(kind));
            QDir(out()).removeRecursively();
            PDFSaveJob job;
            job.fileName = QStringLiteral("Out");
            PDFSaveJobDictionary dict = imageJob(kind, {PDFSaveInfo(source)});
            job.run(dict, nullptr);
            ASSERT_EQ(job.savedPathArray.size(), 1);
            const auto written = platform::ImageSource::open(job.savedPathArray.at(0));
            ASSERT_TRUE(written);
            // The formats store resolution in different units. PNG keeps whole pixels per metre,
            // so 300 dpi becomes 11811 and reads back as slightly less than 300; an exact
            // comparison would fail.
            EXPECT_NEAR(CGImageUtility::getResolution(written->properties()).width(), 300, 0.5);
        }
    }
}

TEST_F(SaveJob, PdfPagesAndImagesAsImageFilesInSequence)
{
    const QString doc = pdf(QStringLiteral("Doc.pdf"), 3);
    // Holds the format name and the file ending separately because they differ: Qt's reader says
    // jpeg and tiff where the files end in jpg and tif.
    struct Case {
        int kind;
        const char* format;
        const char* ext;
    };
    for (const Case& c : {Case{kFileKindJPEG, "jpeg", "jpg"}, Case{kFileKindTIFF, "tiff", "tif"},
                          Case{kFileKindPNG, "png", "png"}}) {
        SCOPED_TRACE(c.ext);
        // Without this a leftover file would take part in the search for free names and in the
        // listing below.
        QDir(out()).removeRecursively();
        PDFSaveJob job;
        job.fileName = QStringLiteral("Scan");
        PDFSaveJobDictionary dict = imageJob(c.kind, {PDFSaveInfo(doc)});
        ASSERT_EQ(dict.sourceImages.size(), 3);
        Progress progress;
        job.run(dict, &progress);
        EXPECT_EQ(dict.returnCode, 0);
        const QString e = QString::fromLatin1(c.ext);
        // arg replaces all three %1 with the same ending. The first page gets the bare name, so
        // the third carries number 2.
        EXPECT_EQ(names(), QStringLiteral("Scan.%1 Scan_0001.%1 Scan_0002.%1").arg(e));
        ASSERT_EQ(job.savedPathArray.size(), 3);
        EXPECT_EQ(job.savedPathArray.at(2), QDir(out()).filePath(QStringLiteral("Scan_0002.") + e));
        EXPECT_EQ(QImageReader(job.savedPathArray.at(0)).format(), QByteArray(c.format));
        // Pages are drawn at 300 dpi and rounded: 200 points give 833.3 and so 833 pixels, 100
        // points give 416.7 and so 417.
        EXPECT_EQ(QImageReader(job.savedPathArray.at(0)).size(), QSize(int(200 * 300 / 72.0 + 0.5), int(100 * 300 / 72.0 + 0.5)));
        EXPECT_EQ(progress.files.load(), 3);
        EXPECT_EQ(progress.messages.last(), QStringLiteral("Saving file 3 of 3..."));
    }
    // With source names every source starts its own sequence; an image keeps its turn.
    QDir(out()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(out()));
    // Takes the name the image would get. The job must move on to IMG_1_0001.png instead of
    // overwriting it, while the pages of Doc.pdf count from their own start.
    ASSERT_TRUE(testsupport::writeFile(QDir(out()).filePath(QStringLiteral("IMG_1.png")), "taken"));
    PDFSaveJob job;
    job.useSourceName = true;
    PDFSaveInfo turned(image(QStringLiteral("IMG_1.tif")), 0, 450);
    PDFSaveJobDictionary dict = imageJob(kFileKindPNG, {PDFSaveInfo(doc), turned});
    job.run(dict, nullptr);
    EXPECT_EQ(dict.returnCode, 0);
    EXPECT_EQ(names(), QStringLiteral("Doc.png Doc_0001.png Doc_0002.png IMG_1.png IMG_1_0001.png"));
    const QImage written(QDir(out()).filePath(QStringLiteral("IMG_1_0001.png")));
    ASSERT_EQ(written.size(), QSize(20, 40)); // 450 is a quarter turn to the left
    // After a left turn the top left corner lies at the bottom left, (0, 39) in a 20 x 40 picture;
    // a right turn would put it at (19, 0). The exact colour can be compared because PNG is
    // lossless.
    EXPECT_EQ(written.pixel(0, 39), qRgb(255, 0, 0));
}

TEST_F(SaveJob, CancelStopsBeforeTheNextFileAndUnusableSourcesFail)
{
    PDFSaveJob job;
    job.fileName = QStringLiteral("Pic");
    PDFSaveJobDictionary dict = imageJob(kFileKindJPEG, {PDFSaveInfo(image(QStringLiteral("a.png"))), PDFSaveInfo(image(QStringLiteral("b.png"))),
                                                         PDFSaveInfo(image(QStringLiteral("c.png"))), PDFSaveInfo(image(QStringLiteral("d.png")))});
    Progress progress;
    // The limit is reached when the second of four files is counted. Those two stay on disk and in
    // savedPathArray, and the return code is still 0: cancelling is not an error.
    progress.cancelAfterFiles = 2;
    job.run(dict, &progress);
    EXPECT_EQ(dict.returnCode, 0);
    EXPECT_EQ(names(), QStringLiteral("Pic.jpg Pic_0001.jpg"));
    EXPECT_EQ(job.savedPathArray.size(), 2);

    PDFSaveJob none;
    PDFSaveJobDictionary gone = imageJob(kFileKindPNG, {PDFSaveInfo(home.file(QStringLiteral("missing.png")))});
    none.run(gone, nullptr);
    // A missing source is the general failure 2, and its path must not turn up among the saved
    // ones.
    EXPECT_EQ(gone.returnCode, 2);
    EXPECT_TRUE(none.savedPathArray.isEmpty());
}

TEST_F(SaveJob, OriginalFormatCopiesOtherFilesAndReencodesImages)
{
    const QString doc = pdf(QStringLiteral("Doc.pdf"), 2);
    ASSERT_TRUE(QDir().mkpath(out()));
    // Occupies the name in the output folder, so the job's own copy has to become Doc_0001.pdf.
    ASSERT_TRUE(QFile::copy(doc, QDir(out()).filePath(QStringLiteral("Doc.pdf"))));
    const QString photo = image(QStringLiteral("photo.jpg"));
    // Neither fileName nor useSourceName is set: the original format takes the names from the
    // sources by itself.
    PDFSaveJob job;
    PDFSaveJobDictionary dict = imageJob(kFileKindOriginal, {PDFSaveInfo(doc), PDFSaveInfo(photo, 0, -90)});
    ASSERT_EQ(dict.sourceImages.size(), 2); // a PDF stays whole here
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    job.run(dict, nullptr);
    EXPECT_EQ(dict.returnCode, 0);
    EXPECT_EQ(names(), QStringLiteral("Doc.pdf Doc_0001.pdf photo.jpg"));
    const QString copy = QDir(out()).filePath(QStringLiteral("Doc_0001.pdf"));
    // The PDF is copied byte for byte. The photo can't be, since its turn by -90 has to change 40
    // x 20 into 20 x 40.
    EXPECT_EQ(testsupport::readFile(copy), testsupport::readFile(doc));
    EXPECT_GE(QFileInfo(copy).lastModified(), before);
    EXPECT_EQ(QImage(QDir(out()).filePath(QStringLiteral("photo.jpg"))).size(), QSize(20, 40));
}

TEST_F(SaveJob, PdfPerPageAndForAllPagesNeverListWhatWasNotWritten)
{
    const QString doc = pdf(QStringLiteral("Doc.pdf"), 2);
    const QList<PDFSaveInfo> items = {PDFSaveInfo(doc), PDFSaveInfo(image(QStringLiteral("a.png"), QSize(300, 400)))};

    PDFSaveJob perPage;
    PDFSaveJobDictionary dict;
    dict.imageType = kFileKindPDFPerPage;
    // For the PDF kinds the target path and the pages travel in saveInfo, and directoryPath stays
    // unset. The two pages of the PDF and the one image make the three pages checked below.
    dict.saveInfo = PDFSaveJob::createSaveInfo(QDir(out()).filePath(QStringLiteral("Scan.pdf")), items, true);
    dict.saveInfo->setDictpath(QStringLiteral("/"));
    ASSERT_EQ(dict.saveInfo->pages().size(), 3);
    ASSERT_TRUE(QDir().mkpath(out()));
    perPage.run(dict, nullptr);
    EXPECT_EQ(dict.returnCode, 0);
    EXPECT_EQ(names(), QStringLiteral("Scan.pdf Scan_0001.pdf Scan_0002.pdf"));
    EXPECT_EQ(perPage.savedPathArray.size(), 3);
    // Three names alone wouldn't show that the pages were split, as a file could still hold the
    // whole document.
    for (const QString& path : perPage.savedPathArray)
        EXPECT_EQ(VWNWUtility::pdfPageNum(path), 1) << path.toStdString();

    // The order matters: the full run leaves All.pdf behind, so the next free name for the
    // cancelled run is All_0001.pdf, and that is the file which must not appear.
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        PDFSaveJob all;
        PDFSaveJobDictionary one;
        one.imageType = kFileKindPDFAll;
        one.saveInfo = PDFSaveJob::createSaveInfo(QDir(out()).filePath(QStringLiteral("All.pdf")), items, true);
        one.saveInfo->setDictpath(QStringLiteral("/"));
        Progress progress;
        // 0 cancels at the job's first question, before a file is finished; -1 lets it run to the
        // end.
        progress.cancelAfterFiles = cancel ? 0 : -1;
        all.run(one, &progress);
        EXPECT_EQ(one.returnCode, 0);
        if (cancel) {
            EXPECT_TRUE(all.savedPathArray.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(QDir(out()).filePath(QStringLiteral("All_0001.pdf"))));
        } else {
            ASSERT_EQ(all.savedPathArray, QStringList({QDir(out()).filePath(QStringLiteral("All.pdf"))}));
            EXPECT_EQ(VWNWUtility::pdfPageNum(all.savedPathArray.at(0)), 3);
        }
    }

    // One unusable page source among the pages: nothing at all is written.
    PDFSaveJob broken;
    // The good image comes first and the missing one second, so the failure is met after a usable
    // page. Even then no partial Bad.pdf may remain.
    PDFSaveJobDictionary bad;
    bad.imageType = kFileKindPDFAll;
    bad.saveInfo = PDFSaveJob::createSaveInfo(QDir(out()).filePath(QStringLiteral("Bad.pdf")),
                                              {items.at(1), PDFSaveInfo(home.file(QStringLiteral("gone.png")))}, true);
    broken.run(bad, nullptr);
    EXPECT_EQ(bad.returnCode, 2);
    EXPECT_FALSE(QFileInfo::exists(QDir(out()).filePath(QStringLiteral("Bad.pdf"))));
}

// The pages of a text PDF, some turned, one moved and one left out, as PDF edit hands them
// over, with recognition off: saved in one file and one file per page, each page keeps its
// text and the output stays near the source's size, in the order and with the turns chosen.
TEST_F(SaveJob, PdfPagesTurnedMovedAndLeftOutKeepTheirTextAndSize)
{
    const QString source = pdf(QStringLiteral("Text.pdf"), 5);
    const qint64 sourceSize = QFileInfo(source).size();
    // Page 5 first, page 2 turned a quarter clockwise, page 3 left out.
    const QList<PDFSaveInfo> items = {PDFSaveInfo(source, 5), PDFSaveInfo(source, 1), PDFSaveInfo(source, 2, -90),
                                      PDFSaveInfo(source, 4)};
    // Pages count from 1 here. The list must match the page numbers in items, as the text is
    // searched in this order.
    const QList<int> order = {5, 1, 2, 4};
    ASSERT_TRUE(QDir().mkpath(out()));
    for (int kind : {int(kFileKindPDFAll), int(kFileKindPDFPerPage)}) {
        SCOPED_TRACE(kind);
        PDFSaveJob job;
        PDFSaveJobDictionary dict;
        dict.imageType = kind;
        // The kind in the name keeps the two runs apart; with a shared name the second would find
        // the first one's file in its way.
        dict.saveInfo = PDFSaveJob::createSaveInfo(QDir(out()).filePath(QStringLiteral("Kept%1.pdf").arg(kind)), items, false);
        dict.saveInfo->setExopenOption(0);
        dict.saveInfo->setDictpath(QStringLiteral("/"));
        job.run(dict, nullptr);
        ASSERT_EQ(dict.returnCode, 0);
        QString text;
        std::vector<int> turns;
        qint64 written = 0;
        // Joins text, turns and sizes over the files in the order saved, so one file of four pages
        // and four files of one page can be held against the same expectations.
        for (const QString& path : job.savedPathArray) {
            text += pdffixtures::pdfText(path);
            const pdftest::PdfFacts facts = pdftest::inspectPdf(path);
            turns.insert(turns.end(), facts.rotate.begin(), facts.rotate.end());
            written += QFileInfo(path).size();
        }
        ASSERT_EQ(job.savedPathArray.size(), kind == kFileKindPDFAll ? 1 : 4);
        // The angle given counts to the left, a PDF's page rotation to the right, so -90 is found
        // as 90. It belongs to the third page in the new order.
        EXPECT_EQ(turns, std::vector<int>({0, 0, 90, 0}));
        // indexOf gives -1 for a missing page, which is never greater than at, so the check below
        // catches a lost page as well as a wrong order, even for the first one.
        int at = -1;
        for (int page : order) {
            const int found = text.indexOf(QStringLiteral("Page %1 of a plain").arg(page));
            EXPECT_GT(found, at) << "page " << page << " missing or out of order in: " << text.toStdString();
            at = found;
        }
        EXPECT_FALSE(text.contains(QLatin1String("Page 3 "))) << text.toStdString();
        // One file holds the pages with their fonts once; four files each carry the font.
        EXPECT_LT(written, sourceSize * (kind == kFileKindPDFAll ? 2 : 5)) << written << " bytes from " << sourceSize;
    }
}

} // namespace
