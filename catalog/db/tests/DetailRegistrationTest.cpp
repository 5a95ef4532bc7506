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

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <thread>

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
    // Movies' names on what is no movie; pictures whose headers declare more than they hold,
    // and a sound one of 20000 x 20000 whose thumbnail is streamed.
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("text.mp4")), "hello world\n"));
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("empty.mov")), QByteArray()));
    ASSERT_TRUE(testsupport::makeOversizedPictures(
        library(), {QStringLiteral("declares-1000000.png"), QStringLiteral("declares-20000.png"),
                           QStringLiteral("progressive-65000.jpg"), QStringLiteral("sound-baseline-20000.jpg")}));

    m_helper->baseInfoRegister();
    EXPECT_EQ(files().size(), 18u); // no hidden file, no link, no text
    EXPECT_EQ(registerAll(), kCatalogSuccess);

    const struct {
        const char* name;
        qint64 state, type;
    } expected[] = {
        {"original.jpg", 20, 1}, {"digitized.JPG", 20, 1}, {"undated.jpeg", 20, 1}, {"alpha.png", 10, 1},
        {"opaque.png", 20, 1},   {"scan.TIFF", 20, 1},      {"clip.mp4", 40, 2},     {"doc.pdf", 40, 4},
        {"locked.pdf", 40, 4},   {"secret.pdf", 40, 4},     {"broken.pdf", 40, 0},   {"cut.jpg", 40, 0},
        {"text.mp4", 40, 0},     {"empty.mov", 40, 0},      {"declares-1000000.png", 40, 0},
        {"declares-20000.png", 40, 0}, {"progressive-65000.jpg", 40, 0}, {"sound-baseline-20000.jpg", 20, 1},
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

    // What the headers declare beyond their data is not stored; a sound size is.
    for (const char* name : {"declares-1000000.png", "declares-20000.png", "progressive-65000.jpg"})
        EXPECT_FALSE(recordOf(QString::fromLatin1(name)).info) << name;
    const Record large = recordOf(QStringLiteral("sound-baseline-20000.jpg"));
    ASSERT_TRUE(large.info);
    EXPECT_EQ(large.info->pixelWidth().toDouble(), 20000.0);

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

// The pictures of a pass are read side by side ahead of the records: each record still has
// its own file's values, among files of other kinds, files that cannot be read, files gone
// or changed since the scan and more pictures than are read ahead at once.
TEST_F(DetailRegistration, PicturesReadAheadEachGiveTheirOwnFilesRecord)
{
    ASSERT_TRUE(toolAvailable("ffmpeg") && toolAvailable("qpdf")) << "listed in scripts/deps/catalog-db.txt";
    struct Expected {
        QString name;
        qint64 state = 0, type = 0;
        double width = 0, height = 0;
        QString keyword, comment;
        QDateTime taken; // invalid: the file's modification time
    };
    std::vector<Expected> expected;
    const auto kindOnly = [](const char* name, qint64 state, qint64 type) {
        Expected e;
        e.name = QString::fromLatin1(name);
        e.state = state;
        e.type = type;
        return e;
    };
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        // Hours clear of the clocks' changes.
        const QDateTime when(QDate(2000 + i % 20, 1 + i % 12, 1 + i % 28), QTime(10 + i % 10, i % 60, i % 7),
                             Qt::LocalTime);
        ExifFields f;
        const QString date = when.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (i % 3 == 0)
            f.dateTimeOriginal = date;
        else if (i % 3 == 1)
            f.dateTimeDigitized = date;
        if (i % 2 == 0)
            f.keywords = {QStringLiteral("k%1").arg(i)};
        if (i % 4 == 1)
            f.userComment = QStringLiteral("c%1").arg(i);
        const int width = 8 + i, height = 4 + (i * 7) % 23;
        ASSERT_TRUE(writeJpeg(libraryFile(name), width, height, f));
        expected.push_back({name, 20, 1, double(width), double(height), f.keywords.value(0),
                            f.userComment.isNull() ? QStringLiteral("") : f.userComment,
                            i % 3 == 2 ? QDateTime() : when});
    }
    ASSERT_TRUE(writePng(libraryFile(QStringLiteral("p050a.png")), 10, 10, true));
    expected.push_back({QStringLiteral("p050a.png"), 10, 1, 10, 10, {}, QStringLiteral(""), {}});
    ASSERT_TRUE(writePng(libraryFile(QStringLiteral("p051a.png")), 11, 7, false));
    expected.push_back({QStringLiteral("p051a.png"), 20, 1, 11, 7, {}, QStringLiteral(""), {}});
    ASSERT_TRUE(writeTiff(libraryFile(QStringLiteral("p100a.tiff")), 12, 9));
    expected.push_back({QStringLiteral("p100a.tiff"), 20, 1, 12, 9, {}, QStringLiteral(""), {}});
    ASSERT_TRUE(writeMovie(libraryFile(QStringLiteral("p120a.mp4")), 1.0, false));
    expected.push_back(kindOnly("p120a.mp4", 40, 2));
    ASSERT_TRUE(writePdf(libraryFile(QStringLiteral("p121a.pdf")), 2));
    expected.push_back(kindOnly("p121a.pdf", 40, 4));
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("p130a.jpg")), jpegWithExif(16, 16, {}).left(10)));
    expected.push_back(kindOnly("p130a.jpg", 40, 0));
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("p131a.jpg")), "not a picture"));
    expected.push_back(kindOnly("p131a.jpg", 40, 0));
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("p140a.jpg")), 30, 30));
    expected.push_back(kindOnly("p140a.jpg", 0, 1)); // removed after the scan
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("p150a.jpg")), 30, 30));
    expected.push_back(kindOnly("p150a.jpg", 0, 1)); // changed after the scan
    const QString locked = libraryFile(QStringLiteral("p160a.jpg"));
    ASSERT_TRUE(writeJpeg(locked, 31, 17));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    // The super-user reads it all the same.
    if (::access(QFile::encodeName(locked).constData(), R_OK) == 0)
        expected.push_back({QStringLiteral("p160a.jpg"), 20, 1, 31, 17, {}, QStringLiteral(""), {}});
    else
        expected.push_back(kindOnly("p160a.jpg", 0, 1));

    m_helper->baseInfoRegister();
    ASSERT_EQ(files().size(), expected.size());
    ASSERT_TRUE(QFile::remove(libraryFile(QStringLiteral("p140a.jpg"))));
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("p150a.jpg")), 40, 40));
    EXPECT_EQ(registerAll(), kCatalogSuccess);
    reopen(); // what the catalog stored

    for (const Expected& e : expected) {
        const Record r = recordOf(e.name);
        ASSERT_TRUE(r.file) << e.name.toStdString();
        EXPECT_EQ(intOf(r.file->fileState()), e.state) << e.name.toStdString();
        EXPECT_EQ(intOf(r.file->fileType()), e.type) << e.name.toStdString();
        if (e.state != 20 && e.state != 10)
            continue;
        ASSERT_TRUE(r.info) << e.name.toStdString();
        EXPECT_EQ(r.info->pixelWidth().toDouble(), e.width) << e.name.toStdString();
        EXPECT_EQ(r.info->pixelHeight().toDouble(), e.height) << e.name.toStdString();
        EXPECT_EQ(r.info->keyword().toString(), e.keyword) << e.name.toStdString();
        EXPECT_EQ(r.info->comment().toString(), e.comment) << e.name.toStdString();
        EXPECT_EQ(CorvexFileObjectExtension::takenDateTimeEx(*r.file),
                  e.taken.isValid() ? e.taken : r.file->updateDateTime().toDateTime().toLocalTime())
            << e.name.toStdString();
    }
}

// A stop while a unit's files are being registered ends the unit at the next file: the pass
// gives the cancel word, the files before it are registered and stored with their own
// values, the others wait as candidates.
TEST_F(DetailRegistration, AStopDuringAUnitEndsItAtAFileAndStoresTheFilesBefore)
{
    constexpr int kFiles = 800;
    for (int i = 0; i < kFiles; ++i)
        ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("s%1.jpg").arg(i, 3, 10, QLatin1Char('0'))), 8 + i % 50, 8));
    m_helper->baseInfoRegister();
    const CorvexObjectList all = files();
    ASSERT_EQ(all.size(), std::size_t(kFiles));

    // The stop comes as the first picture is opened.
    CatalogContext::CancelWord cancel {CatalogContext::kThreadRunning};
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(library()).constData(), IN_OPEN), 0);
    std::thread stopper([&] {
        char events[4096];
        if (::read(watch, events, sizeof events) > 0)
            cancel.store(CatalogContext::kThreadStopRequested);
    });
    const quint32 result = m_helper->registDetailInfos(all, 1000, &cancel, nullptr);
    QFile(libraryFile(QStringLiteral("s000.jpg"))).open(QIODevice::ReadOnly); // the stopper's way out
    stopper.join();
    ::close(watch);
    EXPECT_EQ(result, quint32(CatalogContext::kThreadStopRequested));

    auto statesByName = [&] {
        std::map<QString, qint64> states;
        for (const CorvexObjectPtr& f : files()) {
            const auto file = std::static_pointer_cast<CorvexFileObject>(f);
            states[file->fileName().toString()] = intOf(file->fileState());
        }
        return states;
    };
    // The files registered are the first ones of the list, in its order.
    std::size_t registered = 0;
    while (registered < all.size() && intOf(std::static_pointer_cast<CorvexFileObject>(all[registered])->fileState()) == 20)
        ++registered;
    EXPECT_LT(registered, all.size());
    for (std::size_t i = registered; i < all.size(); ++i)
        EXPECT_EQ(intOf(std::static_pointer_cast<CorvexFileObject>(all[i])->fileState()), 0) << i;
    const std::map<QString, qint64> before = statesByName();
    reopen();
    EXPECT_EQ(statesByName(), before);
    for (std::size_t i = 0; i < registered; ++i) {
        const QString name = std::static_pointer_cast<CorvexFileObject>(all[i])->fileName().toString();
        const Record r = recordOf(name);
        ASSERT_TRUE(r.info) << name.toStdString();
        EXPECT_EQ(r.info->pixelWidth().toDouble(), 8 + name.mid(1, 3).toInt() % 50) << name.toStdString();
    }
}

} // namespace
