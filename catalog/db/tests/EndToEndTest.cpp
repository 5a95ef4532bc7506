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
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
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

    setPreferences(true);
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
        EXPECT_EQ(intOf(file->fileState()), 20) << it.key().toStdString();
        const QDateTime taken = CorvexFileObjectExtension::takenDateTimeEx(*file);
        EXPECT_EQ(taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")), it.value()) << it.key().toStdString();
        years.insert(taken.date().year());
    }
    EXPECT_EQ(years, (QSet<int>{2023, 2024}));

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
    EXPECT_TRUE(out.contains(QByteArray("waiting for sensing: ") + QByteArray::number(kFiles))) << out.constData();
    ASSERT_TRUE(run(catalogctl(), {QStringLiteral("--data"), path("data"), QStringLiteral("show"),
                                   lib + QStringLiteral("/p00042.jpg")},
                    &out))
        << out.constData();
    EXPECT_TRUE(out.contains("state: waiting for sensing (20)")) << out.constData();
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
