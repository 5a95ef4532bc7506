// Detail registration of a real folder of pictures, movies and PDFs: the records, the file
// states, units and their notifications, and the files that must wait.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexMovieObjectInfo.h"
#include "catalog/objects/CorvexPdfObjectInfo.h"
#include "platform/testsupport/TestSupport.h"

#include <QFile>

#include <unistd.h>

#include <map>

using namespace fixtures;

namespace {

class DetailRegistration : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        setPreferences(true);
    }

    struct Record {
        std::shared_ptr<CorvexFileObject> file;
        std::shared_ptr<CorvexFileObjectInfo> info;
        std::shared_ptr<DetailInfoCorvexObject> detail;
    };

    // The record of a library file with its detail information, read back from the catalog.
    Record recordOf(const QString& name)
    {
        Record r;
        r.file = std::static_pointer_cast<CorvexFileObject>(fileAt(libraryFile(name)));
        if (!r.file)
            return r;
        CorvexObjectList list{r.file};
        CorvexUtilWrapper::loadDetailInfoObjects(list, 1, m_lock);
        r.info = r.file->fileObjectInfo();
        r.detail = r.file->fileDetailInfoObject();
        CorvexUtilWrapper::releaseDetailInfoObjects(list, 1, m_lock);
        return r;
    }

    quint32 registerAll(UpdateCorvexObjects* updates = nullptr)
    {
        return m_helper->registDetailInfos(files(), CORVEXHelper::kDetailUnitCount, nullptr, updates);
    }

    std::recursive_mutex m_lock;
};

TEST_F(DetailRegistration, EachKindEndsInItsStateWithItsRecords)
{
    ASSERT_TRUE(toolAvailable("ffmpeg") && toolAvailable("qpdf")) << "listed in scripts/deps/catalog-db.txt";
    ExifFields original;
    original.dateTimeOriginal = QStringLiteral("2011:07:04 18:30:05");
    original.dateTimeDigitized = QStringLiteral("2012:01:01 00:00:00");
    original.keywords = {QStringLiteral("a"), QStringLiteral("b")};
    original.userComment = QStringLiteral("lake");
    ExifFields digitized;
    digitized.dateTimeDigitized = QStringLiteral("2010:02:03 04:05:06");
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("original.jpg")), 64, 48, original));
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("digitized.JPG")), 20, 10, digitized));
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("undated.jpeg")), 8, 8));
    ASSERT_TRUE(writePng(libraryFile(QStringLiteral("alpha.png")), 10, 10, true));
    ASSERT_TRUE(writePng(libraryFile(QStringLiteral("opaque.png")), 10, 10, false));
    ASSERT_TRUE(writeTiff(libraryFile(QStringLiteral("scan.TIFF")), 12, 9));
    ASSERT_TRUE(writeMovie(libraryFile(QStringLiteral("clip.mp4")), 2.0, false));
    ASSERT_TRUE(writePdf(libraryFile(QStringLiteral("doc.pdf")), 3));
    ASSERT_TRUE(encryptPdf(libraryFile(QStringLiteral("doc.pdf")), libraryFile(QStringLiteral("locked.pdf")), QString()));
    ASSERT_TRUE(encryptPdf(libraryFile(QStringLiteral("doc.pdf")), libraryFile(QStringLiteral("secret.pdf")),
                           QStringLiteral("pw")));
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("broken.pdf")), "%PDF-1.4 nothing"));
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("cut.jpg")),
                                       jpegWithExif(16, 16, {}).left(10)));
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral(".hidden.jpg")), jpegWithExif(8, 8, {})));
    ASSERT_EQ(::symlink(QFile::encodeName(libraryFile(QStringLiteral("original.jpg"))).constData(),
                        QFile::encodeName(libraryFile(QStringLiteral("link.jpg"))).constData()),
              0);
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("notes.txt")), "text"));

    m_helper->baseInfoRegister();
    EXPECT_EQ(files().size(), 12u); // no hidden file, no link, no text
    EXPECT_EQ(registerAll(), kCatalogSuccess);

    const struct {
        const char* name;
        qint64 state, type;
    } expected[] = {
        {"original.jpg", 20, 1}, {"digitized.JPG", 20, 1}, {"undated.jpeg", 20, 1}, {"alpha.png", 10, 1},
        {"opaque.png", 20, 1},   {"scan.TIFF", 20, 1},      {"clip.mp4", 40, 2},     {"doc.pdf", 40, 4},
        {"locked.pdf", 40, 4},   {"secret.pdf", 40, 4},     {"broken.pdf", 40, 0},   {"cut.jpg", 40, 0},
    };
    for (const auto& e : expected) {
        const Record r = recordOf(QString::fromLatin1(e.name));
        ASSERT_TRUE(r.file) << e.name;
        EXPECT_EQ(intOf(r.file->fileState()), e.state) << e.name;
        EXPECT_EQ(intOf(r.file->fileType()), e.type) << e.name;
    }

    const Record o = recordOf(QStringLiteral("original.jpg"));
    ASSERT_TRUE(o.info && o.detail);
    EXPECT_EQ(o.detail->detailInfoType(), kCorvexImageInfoObjectType);
    EXPECT_EQ(o.info->keyword().toString(), QLatin1String("a,b"));
    EXPECT_EQ(o.info->comment().toString(), QLatin1String("lake"));
    EXPECT_EQ(o.info->pixelWidth().toDouble(), 64.0);
    EXPECT_EQ(o.info->pixelHeight().toDouble(), 48.0);
    EXPECT_EQ(intOf(o.info->fileCharacteristic2()), 1);
    EXPECT_EQ(CorvexFileObjectExtension::takenDateTimeEx(*o.file),
              QDateTime(QDate(2011, 7, 4), QTime(18, 30, 5), Qt::LocalTime));
    EXPECT_EQ(CorvexFileObjectExtension::takenDateTimeEx(*recordOf(QStringLiteral("digitized.JPG")).file),
              QDateTime(QDate(2010, 2, 3), QTime(4, 5, 6), Qt::LocalTime));
    const Record undated = recordOf(QStringLiteral("undated.jpeg"));
    EXPECT_EQ(CorvexFileObjectExtension::takenDateTimeEx(*undated.file),
              undated.file->updateDateTime().toDateTime().toLocalTime());
    EXPECT_EQ(undated.info->comment().toString(), QLatin1String(""));
    EXPECT_TRUE(undated.info->keyword().isNull());

    const Record movie = recordOf(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(movie.detail);
    EXPECT_NEAR(std::static_pointer_cast<CorvexMovieObjectInfo>(movie.detail)->playTime().toDouble(), 2.0, 0.15);
    EXPECT_EQ(intOf(movie.info->fileCharacteristic2()), 4);
    const Record pdf = recordOf(QStringLiteral("doc.pdf"));
    const Record locked = recordOf(QStringLiteral("locked.pdf"));
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexPdfObjectInfo>(pdf.detail)->pageCount()), 3);
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexPdfObjectInfo>(pdf.detail)->passwordType()), 0);
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexPdfObjectInfo>(locked.detail)->passwordType()), 1);
    // A PDF that opens only with its password is a PDF all the same; its pages are behind it.
    const Record secret = recordOf(QStringLiteral("secret.pdf"));
    ASSERT_TRUE(secret.detail);
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexPdfObjectInfo>(secret.detail)->passwordType()), 1);
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexPdfObjectInfo>(secret.detail)->pageCount()), 0);
    // Records that were given up are not registered again.
    UpdateCorvexObjects again;
    EXPECT_EQ(registerAll(&again), kCatalogSuccess);
    EXPECT_TRUE(again.updateFiles().empty());
}

TEST_F(DetailRegistration, CandidatesAreCutIntoUnitsAnnouncedOnlyWithTheirOwnChangeSets)
{
    for (int i = 0; i < 250; ++i)
        ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("u%1.jpg").arg(i)), 8, 8));
    m_helper->baseInfoRegister();
    NotificationLog log;
    auto given = std::make_shared<UpdateCorvexObjects>();
    const CorvexObjectList all = files();
    const CorvexObjectList first(all.begin(), all.begin() + 120);
    EXPECT_EQ(m_helper->registDetailInfos(first, 100, nullptr, given.get()), kCatalogSuccess);
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_EQ(given->updateFiles().size(), 120u);
    EXPECT_EQ(registerAll(), kCatalogSuccess);
    // 130 candidates were left: units of 100 and 30.
    EXPECT_EQ(log.states("detail"), (QStringList{QStringLiteral("detail info update update"),
                                                 QStringLiteral("detail info update update")}));
    // With analysis switched off nothing is registered.
    setPreferences(false);
    for (const CorvexObjectPtr& f : files())
        std::static_pointer_cast<CorvexFileObject>(f)->setFileState(QVariant::fromValue(qint64(0)));
    log.clear();
    EXPECT_EQ(registerAll(), kCatalogSuccess);
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST_F(DetailRegistration, ChangedOrMissingFilesWaitAsCandidates)
{
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("changed.jpg")), 8, 8));
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("gone.jpg")), 8, 8));
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("fine.jpg")), 8, 8));
    m_helper->baseInfoRegister();
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("changed.jpg")), 30, 30)); // another size
    ASSERT_TRUE(QFile::remove(libraryFile(QStringLiteral("gone.jpg"))));
    EXPECT_EQ(registerAll(), kCatalogSuccess);
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexFileObject>(fileAt(libraryFile(QStringLiteral("changed.jpg"))))
                        ->fileState()),
              0);
    const auto gone = std::static_pointer_cast<CorvexFileObject>(fileAt(libraryFile(QStringLiteral("gone.jpg"))));
    EXPECT_EQ(intOf(gone->fileState()), 0);
    EXPECT_EQ(intOf(gone->fileType()), 1);
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexFileObject>(fileAt(libraryFile(QStringLiteral("fine.jpg"))))
                        ->fileState()),
              20);
}

// The catalog refuses the second unit's writes (as a full disk does): that unit leaves no
// trace, in the file or in memory, the first stays, the pass ends with the reason, and once
// the catalog takes writes again the next pass registers what is left.
TEST_F(DetailRegistration, AUnitTheCatalogCannotStoreEndsThePassAndIsTakenUpAgain)
{
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("f%1.jpg").arg(i, 3, 10, QLatin1Char('0'))), 8, 8));
    m_helper->baseInfoRegister();
    reopen("CREATE TRIGGER full BEFORE INSERT ON image_info WHEN (SELECT COUNT(*) FROM image_info) >= 100 "
           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    auto states = [&] {
        std::map<qint64, int> count;
        for (const CorvexObjectPtr& f : files())
            ++count[intOf(std::static_pointer_cast<CorvexFileObject>(f)->fileState())];
        return count;
    };
    NotificationLog log;
    registerAndSense();
    EXPECT_EQ(states(), (std::map<qint64, int>{{0, 50}, {20, 100}}));
    EXPECT_TRUE(m_helper->lastRegistrationError().contains(QLatin1String("could not be stored")))
        << m_helper->lastRegistrationError().toStdString();
    EXPECT_TRUE(m_helper->lastRegistrationError().contains(QLatin1String("disk is full")))
        << m_helper->lastRegistrationError().toStdString();
    EXPECT_FALSE(m_helper->backgroundProcessComplete());
    EXPECT_TRUE(log.states("detail").contains(QStringLiteral("detail info update stop")));
    EXPECT_FALSE(log.states("detail").contains(QStringLiteral("detail info update complete")));
    EXPECT_TRUE(log.states("sensing").isEmpty()); // the pass ended before sensing
    // What the catalog holds is what memory said.
    reopen();
    EXPECT_EQ(states(), (std::map<qint64, int>{{0, 50}, {20, 100}}));

    reopen("DROP TRIGGER full;");
    registerAndSense();
    EXPECT_EQ(states(), (std::map<qint64, int>{{30, 150}}));
    EXPECT_TRUE(m_helper->lastRegistrationError().isEmpty());
    EXPECT_TRUE(m_helper->backgroundProcessComplete());
}

// A shooting time that the clocks skipped (the hour of the change to summer time) is the
// photo's date, taken forward as the clocks were, not the file's modification time.
TEST_F(DetailRegistration, AShootingTimeInADaylightSavingGapIsKept)
{
    ScopedTimeZone berlin("Europe/Berlin");
    ExifFields f;
    f.dateTimeOriginal = QStringLiteral("2021:03:28 02:30:00");
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("gap.jpg")), 8, 8, f));
    m_helper->baseInfoRegister();
    ASSERT_EQ(registerAll(), kCatalogSuccess);
    const auto file = std::static_pointer_cast<CorvexFileObject>(fileAt(libraryFile(QStringLiteral("gap.jpg"))));
    ASSERT_TRUE(file);
    EXPECT_EQ(CorvexFileObjectExtension::takenDateTimeEx(*file).toString(Qt::ISODate),
              QStringLiteral("2021-03-28T03:30:00"));
}

} // namespace
