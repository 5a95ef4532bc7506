// End to end: the sample library made from Debian's photographs registered as the
// application does it, and the command-line tool registering, killed and run again.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexMovieObjectInfo.h"
#include "catalog/objects/CorvexPdfObjectInfo.h"
#include "platform/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <thread>

using namespace fixtures;

namespace {

QString catalogctl()
{
    return qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/catalogctl");
}

class SampleLibrary : public CatalogTest {};

TEST_F(SampleLibrary, RegistersEveryPhotoWithItsShootingDateAndTheMovieAndPdf)
{
    const QString script = testsupport::sourceDir() + QStringLiteral("/tools/catalog/make-sample-library");
    QByteArray output;
    ASSERT_TRUE(run(script, {library()}, &output, 120000)) << output.constData();
    // Idempotent: a second run changes nothing.
    const QByteArray manifest = testsupport::readFile(libraryFile(QStringLiteral(".lumeno-sample-library")));
    ASSERT_TRUE(run(script, {library()}, &output, 120000)) << output.constData();
    EXPECT_TRUE(output.contains("up to date")) << output.constData();
    EXPECT_EQ(testsupport::readFile(libraryFile(QStringLiteral(".lumeno-sample-library"))), manifest);

    // The dates the script gave each photo: "relative path|yyyy:MM:dd HH:mm:ss".
    QHash<QString, QString> dates;
    for (const QByteArray& line : manifest.split('\n').mid(1)) {
        const QList<QByteArray> parts = line.split('|');
        if (parts.size() == 2)
            dates.insert(libraryFile(QString::fromUtf8(parts[0])), QString::fromUtf8(parts[1]));
    }
    ASSERT_GE(dates.size(), 20);

    setFacePreferences();
    m_helper->setTickInterval(3600 * 1000);
    NotificationLog log;
    m_helper->registerBaseInfo();
    m_helper->setBackgroundProcessStartRequest(true);
    m_helper->startBackgroundRegistering(0);
    QElapsedTimer t;
    t.start();
    while (!m_helper->backgroundProcessComplete() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(m_helper->backgroundProcessComplete());

    const CorvexObjectList all = files();
    EXPECT_EQ(all.size(), std::size_t(dates.size() + 2)); // the manifest itself is hidden
    QSet<int> years;
    for (auto it = dates.cbegin(); it != dates.cend(); ++it) {
        const auto file = std::static_pointer_cast<CorvexFileObject>(fileAt(it.key()));
        ASSERT_TRUE(file) << it.key().toStdString();
        EXPECT_EQ(intOf(file->fileState()), 40) << it.key().toStdString(); // sensed, faces and all
        const QDateTime taken = CorvexFileObjectExtension::takenDateTimeEx(*file);
        EXPECT_EQ(taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")), it.value()) << it.key().toStdString();
        years.insert(taken.date().year());
    }
    EXPECT_EQ(years, (QSet<int>{2023, 2024}));
    // The pictures with faces gave faces, each in a person with a thumbnail.
    int faces = 0;
    for (const CorvexObjectPtr& f : all) {
        OptionalCorvexObjectList own;
        m_helper->getFaceObjectsWithFile(f, &own);
        for (const CorvexObjectPtr& face : own ? *own : CorvexObjectList()) {
            ++faces;
            CorvexObjectPtr person;
            m_helper->getPersonObject(face, &person);
            EXPECT_TRUE(person);
            EXPECT_TRUE(QFileInfo::exists(m_helper->getFaceThumbnailFilePath(face)));
        }
    }
    std::printf("faces in the sample library: %d\n", faces);
    EXPECT_GE(faces, 1);

    std::mutex lock;
    const auto movie = std::static_pointer_cast<CorvexFileObject>(
        fileAt(libraryFile(QStringLiteral("Movies/2024-06 Garden party.mp4"))));
    const auto pdf =
        std::static_pointer_cast<CorvexFileObject>(fileAt(libraryFile(QStringLiteral("Documents/Lumeno sample.pdf"))));
    ASSERT_TRUE(movie && pdf);
    CorvexUtilWrapper::loadDetailInfoObjects({movie, pdf}, 1, lock);
    EXPECT_EQ(intOf(movie->fileState()), 40);
    EXPECT_NEAR(std::static_pointer_cast<CorvexMovieObjectInfo>(movie->fileDetailInfoObject())->playTime().toDouble(),
                4.0, 0.2);
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexPdfObjectInfo>(pdf->fileDetailInfoObject())->pageCount()), 2);
    CorvexUtilWrapper::releaseDetailInfoObjects({movie, pdf}, 1, lock);
    // The whole library went through the pass's detail step (as the first-start sample).
    EXPECT_TRUE(log.states("detail").contains(QStringLiteral("detail info update update")));
    EXPECT_EQ(log.states("sensing").last(), QLatin1String("sensing info update complete"));
}

class CommandLine : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(CommandLine, RegistersShowsAndSurvivesBeingKilled)
{
    ASSERT_TRUE(QFile::exists(catalogctl())) << catalogctl().toStdString();
    const QString lib = path("lib");
    ASSERT_TRUE(QDir().mkpath(lib));
    ExifFields f;
    f.dateTimeOriginal = QStringLiteral("2023:05:06 07:08:09");
    const QByteArray jpeg = jpegWithExif(16, 16, f);
    constexpr int kFiles = 4000;
    for (int i = 0; i < kFiles; ++i)
        ASSERT_TRUE(testsupport::writeFile(QStringLiteral("%1/p%2.jpg").arg(lib).arg(i, 5, 10, QLatin1Char('0')), jpeg));

    // Killed in the middle of registration...
    QProcess first;
    first.setProcessChannelMode(QProcess::SeparateChannels);
    first.start(catalogctl(), {QStringLiteral("--data"), path("data"), QStringLiteral("register"), lib});
    ASSERT_TRUE(first.waitForStarted());
    QByteArray progress;
    QElapsedTimer t;
    t.start();
    static const QRegularExpression moving(QStringLiteral("progress [1-9][0-9]*/"));
    while (!moving.match(QString::fromUtf8(progress)).hasMatch() && t.elapsed() < 60000
           && first.state() == QProcess::Running) {
        first.waitForReadyRead(50);
        progress += first.readAllStandardError();
    }
    ASSERT_EQ(first.state(), QProcess::Running) << progress.constData();
    ::kill(pid_t(first.processId()), SIGKILL);
    first.waitForFinished();

    // ...the next run opens the same catalog and finishes the work, one record per file.
    QByteArray out;
    ASSERT_TRUE(run(catalogctl(), {QStringLiteral("--data"), path("data"), QStringLiteral("register"), lib}, &out,
                    120000))
        << out.constData();
    EXPECT_TRUE(out.contains(QByteArray("files: ") + QByteArray::number(kFiles))) << out.constData();
    EXPECT_TRUE(out.contains(QByteArray("done: ") + QByteArray::number(kFiles))) << out.constData();
    ASSERT_TRUE(run(catalogctl(), {QStringLiteral("--data"), path("data"), QStringLiteral("show"),
                                   lib + QStringLiteral("/p00042.jpg")},
                    &out))
        << out.constData();
    EXPECT_TRUE(out.contains("state: done (40)")) << out.constData();
    EXPECT_TRUE(out.contains("taken: 2023-05-06T07:08:09")) << out.constData();

    // A record that does not exist, a catalog that cannot be opened, and bad usage.
    QProcess p;
    p.start(catalogctl(), {QStringLiteral("--data"), path("data"), QStringLiteral("show"), path("nothing.jpg")});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 3);
    ASSERT_TRUE(QDir().mkpath(path("broken/Database/imgdata"))); // a folder where the file should be
    p.start(catalogctl(), {QStringLiteral("--data"), path("broken"), QStringLiteral("count")});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("could not be opened"));
    p.start(catalogctl(), {QStringLiteral("register")});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 1);
}

} // namespace

namespace {

// The tool in separate processes, so that every step starts from the catalog on disk: real
// photos with faces are sensed, persons named, faces moved and ignored, an event added.
class CommandLineFaces : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QByteArray ctl(const QStringList& args, int expected = 0)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(catalogctl(), QStringList{QStringLiteral("--data"), path(QStringLiteral("data"))} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        const QByteArray out = p.readAllStandardOutput();
        EXPECT_EQ(p.exitCode(), expected) << args.join(QLatin1Char(' ')).toStdString() << "\n"
                                          << out.constData() << p.readAllStandardError().constData();
        return out;
    }
    // The person number printed for the face in `file`.
    QString personOfFaceIn(const QString& file, int index = 0)
    {
        static const QRegularExpression line(QStringLiteral("^face (\\d+) in .*: person (\\d+)"));
        const QList<QByteArray> lines = ctl({QStringLiteral("faces"), file}).split('\n');
        int seen = 0;
        for (const QByteArray& l : lines) {
            const auto m = line.match(QString::fromUtf8(l));
            if (m.hasMatch() && seen++ == index)
                return m.captured(2);
        }
        return QString();
    }
    QString faceIn(const QString& file, int index = 0)
    {
        static const QRegularExpression line(QStringLiteral("^face (\\d+) in "));
        int seen = 0;
        for (const QByteArray& l : ctl({QStringLiteral("faces"), file}).split('\n')) {
            const auto m = line.match(QString::fromUtf8(l));
            if (m.hasMatch() && seen++ == index)
                return m.captured(1);
        }
        return QString();
    }
    QTemporaryDir m_dir;
};

TEST_F(CommandLineFaces, SensedPersonsAreNamedMovedIgnoredAndKeptAcrossRuns)
{
    if (!faceSamplesInstalled())
        GTEST_SKIP() << "opencv-doc's samples are not installed";
    const QString lib = path(QStringLiteral("lib"));
    ASSERT_TRUE(QDir().mkpath(lib));
    const QString a = lib + QStringLiteral("/messi-a.jpg"), b = lib + QStringLiteral("/messi-b.jpg");
    const QString movie = lib + QStringLiteral("/mm10.jpg");
    ASSERT_TRUE(writeFacePhoto(a, QStringLiteral("messi")));
    ASSERT_TRUE(writeFacePhoto(b, QStringLiteral("messi")));
    ASSERT_TRUE(writeFacePhoto(movie, QStringLiteral("megamind10")));
    ASSERT_TRUE(writeFacePhoto(lib + QStringLiteral("/street.jpg"), QStringLiteral("leuven")));

    QByteArray out = ctl({QStringLiteral("register"), lib});
    EXPECT_TRUE(out.contains("done: 4")) << out.constData();
    EXPECT_TRUE(out.contains("faces: 4")) << out.constData();
    const QString messi = personOfFaceIn(a);
    ASSERT_FALSE(messi.isEmpty());
    EXPECT_EQ(personOfFaceIn(b), messi);
    const QString movieFace = faceIn(movie, 0), otherMovieFace = faceIn(movie, 1);
    ASSERT_FALSE(otherMovieFace.isEmpty());
    EXPECT_NE(personOfFaceIn(movie, 0), messi);
    out = ctl({QStringLiteral("persons")});
    EXPECT_TRUE(out.contains(QStringLiteral("person %1 (unnamed): 2 faces").arg(messi).toUtf8())) << out.constData();

    // Each edit in a process of its own; each is there for the next.
    ctl({QStringLiteral("name"), messi, QStringLiteral("Lionel")});
    ctl({QStringLiteral("move-faces"), messi, movieFace});
    ctl({QStringLiteral("ignore-faces"), otherMovieFace});
    out = ctl({QStringLiteral("add-event"), QStringLiteral("Match"), QStringLiteral("2010-01-30"), QStringLiteral("2010-02-02"), a});
    out = ctl({QStringLiteral("persons")});
    EXPECT_TRUE(out.contains(QStringLiteral("person %1 \"Lionel\": 3 faces").arg(messi).toUtf8())) << out.constData();
    EXPECT_TRUE(out.contains("(ignored faces): 1 faces")) << out.constData();
    EXPECT_EQ(personOfFaceIn(movie, 0), messi);
    out = ctl({QStringLiteral("events")});
    EXPECT_TRUE(out.contains("\"Match\" type 0: 2010-01-30 to 2010-02-02; 1 files; primary file " + a.toUtf8()))
        << out.constData();

    // Registering the library again senses nothing anew: ids, names and moves stay.
    out = ctl({QStringLiteral("register"), lib});
    EXPECT_TRUE(out.contains("faces: 4")) << out.constData();
    EXPECT_EQ(personOfFaceIn(a), messi);
    EXPECT_EQ(faceIn(movie, 0), movieFace);
    out = ctl({QStringLiteral("persons")});
    EXPECT_TRUE(out.contains(QStringLiteral("person %1 \"Lionel\": 3 faces").arg(messi).toUtf8())) << out.constData();
    // A face number that does not exist.
    ctl({QStringLiteral("ignore-faces"), QStringLiteral("999")}, 3);
}

} // namespace
