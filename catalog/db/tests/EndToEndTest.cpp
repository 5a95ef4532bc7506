// End to end: the sample library made from Debian's photographs registered as the
// application does it, and the command-line tool registering, killed and run again.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexMovieObjectInfo.h"
#include "catalog/objects/CorvexPdfObjectInfo.h"
#include "platform/core/PropertyList.h"
#include "platform/corvex/CommonBaseTableEntity.h"
#include "platform/corvex/DataBaseConnection.h"
#include "platform/testsupport/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <jpeglib.h>
#include <thread>

using namespace fixtures;

namespace {

QString catalogctl()
{
    return qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/catalogctl");
}

// Starts the tool and kills it with SIGKILL `afterMs` after its progress shows `shown`;
// false when it had ended before (what it printed is in `progress`). With `paceFrom`, the
// wait is instead half the time from `paceFrom` showing to `shown` showing, so that the kill
// lands inside the next step however fast the machine is.
bool killWhenProgressShows(const QStringList& args, const QRegularExpression& shown, int afterMs, QByteArray* progress,
                           const QRegularExpression* paceFrom = nullptr, int paceDivisor = 2)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(catalogctl(), args);
    if (!p.waitForStarted())
        return false;
    QElapsedTimer t;
    t.start();
    qint64 pacedAt = -1;
    while (!shown.match(QString::fromUtf8(*progress)).hasMatch() && t.elapsed() < 120000
           && p.state() == QProcess::Running) {
        p.waitForReadyRead(5);
        *progress += p.readAllStandardError();
        if (paceFrom && pacedAt < 0 && paceFrom->match(QString::fromUtf8(*progress)).hasMatch())
            pacedAt = t.elapsed();
    }
    if (paceFrom)
        afterMs = int(std::max<qint64>(1, (t.elapsed() - std::max<qint64>(0, pacedAt)) / paceDivisor));
    QThread::msleep(static_cast<unsigned long>(afterMs));
    const bool running = p.state() == QProcess::Running;
    // A program already gone has no id: kill(0) would take the whole process group, the test
    // runner among it.
    if (const qint64 pid = p.processId(); running && pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    p.waitForFinished();
    return running;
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

    std::recursive_mutex lock;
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
    QByteArray progress;
    static const QRegularExpression moving(QStringLiteral("progress [1-9][0-9]*/"));
    ASSERT_TRUE(killWhenProgressShows({QStringLiteral("--data"), path("data"), QStringLiteral("register"), lib}, moving, 0,
                                      &progress))
        << progress.constData();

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
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("could not be opened"));
    p.start(catalogctl(), {QStringLiteral("register")});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 2);
}

// The tool's result: exit code, standard output and standard error apart.
struct Ran {
    int code = -1;
    QByteArray out, err;
};

Ran ctlRun(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setProcessEnvironment(env);
    p.start(catalogctl(), args);
    Ran r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

TEST_F(CommandLine, RegisteringAddsToTheLibraryAndUnregisteringTakesFoldersOut)
{
    const QString a = path("a"), b = path("b");
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));
    const QByteArray jpeg = jpegWithExif(16, 16, {});
    ASSERT_TRUE(testsupport::writeFile(a + QStringLiteral("/one.jpg"), jpeg));
    ASSERT_TRUE(testsupport::writeFile(a + QStringLiteral("/two.jpg"), jpeg));
    // A name with a line break and one with a quote.
    const QString odd = b + QStringLiteral("/new\nline \"q\".jpg");
    ASSERT_TRUE(testsupport::writeFile(odd, jpeg));
    const QStringList data{QStringLiteral("--data"), path("data")};

    Ran r = ctlRun(data + QStringList{QStringLiteral("register"), a});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("files: 2")) << r.out.constData();
    r = ctlRun(data + QStringList{QStringLiteral("register"), b});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("files: 3")) << "the first folder's records went: " << r.out.constData();
    EXPECT_TRUE(r.out.contains("done: 3")) << r.out.constData();
    // Each count of the progress once.
    EXPECT_EQ(r.err.count("registration progress 1/1\n"), 1) << r.err.constData();
    EXPECT_EQ(r.err.count("sensing progress 1/1\n"), 1) << r.err.constData();
    r = ctlRun(data + QStringList{QStringLiteral("folders")});
    EXPECT_EQ(r.out, QByteArray("folders: 2\n  " + QFileInfo(a).canonicalFilePath().toUtf8() + "\n  "
                                + QFileInfo(b).canonicalFilePath().toUtf8() + "\n"));

    // The odd name stays on its line, quoted.
    r = ctlRun(data + QStringList{QStringLiteral("show"), odd});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    const QByteArray quotedPath = "\"" + QFileInfo(b).canonicalFilePath().toUtf8() + "/new\\nline \\\"q\\\".jpg\"";
    EXPECT_TRUE(r.out.contains("  path: " + quotedPath + "\n")) << r.out.constData();
    for (const QByteArray& line : r.out.split('\n'))
        EXPECT_TRUE(line.isEmpty() || line.startsWith("record") || line.startsWith("  ")) << line.constData();

    r = ctlRun(data + QStringList{QStringLiteral("unregister"), a});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("files: 1")) << r.out.constData();
    r = ctlRun(data + QStringList{QStringLiteral("unregister"), a});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("is not a folder of the library")) << r.err.constData();
    r = ctlRun(data + QStringList{QStringLiteral("folders")});
    EXPECT_EQ(r.out, QByteArray("folders: 1\n  " + QFileInfo(b).canonicalFilePath().toUtf8() + "\n"));
    r = ctlRun(QStringList{QStringLiteral("register")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("register adds the folders to the library")) << r.err.constData();
}

// A damaged list of the library's folders is said and kept aside, never written over; the
// folders the records lie in stand for it.
TEST_F(CommandLine, ADamagedListOfFoldersIsSaidAndKeptAside)
{
    const QString a = path("a"), b = path("b");
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));
    ASSERT_TRUE(testsupport::writeFile(a + QStringLiteral("/one.jpg"), jpegWithExif(16, 16, {})));
    ASSERT_TRUE(testsupport::writeFile(b + QStringLiteral("/two.jpg"), jpegWithExif(16, 16, {})));
    const QStringList data{QStringLiteral("--data"), path("data")};
    Ran r = ctlRun(data + QStringList{QStringLiteral("register"), a});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    const QString list = path("data") + QStringLiteral("/catalogctl-folders.plist");
    const QByteArray damaged = "<?xml version=\"1.0\"?><plist><dict><key>Folders</key><array><string>/x";
    for (const QByteArray& content : {damaged, QByteArray("<plist><dict><key>Folders</key><string>/x</string></dict></plist>")}) {
        ASSERT_TRUE(testsupport::writeFile(list, content));
        r = ctlRun(data + QStringList{QStringLiteral("register"), b});
        EXPECT_EQ(r.code, 0) << r.err.constData();
        EXPECT_TRUE(r.err.contains("catalogctl: the list of the library's folders cannot be read: " + list.toUtf8()))
            << r.err.constData();
        EXPECT_TRUE(r.err.contains("it is kept as " + list.toUtf8() + ".damaged")) << r.err.constData();
        EXPECT_TRUE(r.out.contains("files: 2")) << "the first folder's records went: " << r.out.constData();
        r = ctlRun(data + QStringList{QStringLiteral("folders")});
        EXPECT_TRUE(r.out.startsWith("folders: 2\n")) << r.out.constData();
    }
    EXPECT_EQ(testsupport::readFile(list + QStringLiteral(".damaged")), damaged);
    EXPECT_TRUE(QFile::exists(list + QStringLiteral(".damaged-2")));
}

// A disk that fills up during registration: the pass ends with the catalog's reason and
// status 4, no library message runs into the output, and what is stored is what the tool said.
TEST_F(CommandLine, AFullDiskEndsTheRegistrationWithItsReason)
{
    const QString lib = path("lib");
    ASSERT_TRUE(QDir().mkpath(lib));
    const QByteArray jpeg = jpegWithExif(16, 16, {});
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(testsupport::writeFile(QStringLiteral("%1/f%2.jpg").arg(lib).arg(i, 3, 10, QLatin1Char('0')), jpeg));
    const QStringList data{QStringLiteral("--data"), path("data")};
    Ran r = ctlRun(data + QStringList{QStringLiteral("register"), QStringLiteral("--no-analysis"), lib});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    {
        // The child starts with a cap on every file's size a little above what the data
        // folder holds now.
        FileSizeCap cap(largestFileIn(path("data")) + (64 << 10));
        r = ctlRun(data + QStringList{QStringLiteral("register"), lib});
    }
    EXPECT_EQ(r.code, 4) << r.err.constData();
    EXPECT_TRUE(r.err.contains("catalogctl: registration stopped: ")) << r.err.constData();
    EXPECT_FALSE(r.err.contains("lumeno.")) << "library messages in the output: " << r.err.constData();
    static const QRegularExpression stateLine(QStringLiteral("^  (base record|registered|waiting for sensing|sensed|done): (\\d+)$"),
                                              QRegularExpression::MultilineOption);
    auto statesOf = [](const QByteArray& out) {
        QStringList lines;
        auto it = stateLine.globalMatch(QString::fromUtf8(out));
        while (it.hasNext())
            lines.append(it.next().captured(0));
        return lines;
    };
    const QStringList told = statesOf(r.out);
    ASSERT_FALSE(told.isEmpty()) << r.out.constData();
    EXPECT_FALSE(told.contains(QStringLiteral("  done: 400"))) << r.out.constData();
    const Ran stored = ctlRun(data + QStringList{QStringLiteral("count")});
    EXPECT_EQ(statesOf(stored.out), told) << stored.out.constData();
    // With room again the next run finishes.
    r = ctlRun(data + QStringList{QStringLiteral("register"), lib});
    EXPECT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("done: 400")) << r.out.constData();
}

// The disk is full already at the first scan: the records of the new files cannot be
// stored, and the run says so with the catalog's reason rather than "0 files".
TEST_F(CommandLine, AFullDiskAtTheFirstScanIsReportedWithItsReason)
{
    const QString lib = path("lib");
    ASSERT_TRUE(QDir().mkpath(lib));
    const QByteArray jpeg = jpegWithExif(16, 16, {});
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(testsupport::writeFile(QStringLiteral("%1/f%2.jpg").arg(lib).arg(i, 4, 10, QLatin1Char('0')), jpeg));
    const QStringList data{QStringLiteral("--data"), path("data")};
    Ran r = ctlRun(data + QStringList{QStringLiteral("count")}); // an empty catalog
    ASSERT_EQ(r.code, 0) << r.err.constData();
    {
        FileSizeCap cap(largestFileIn(path("data")) + (4 << 10));
        r = ctlRun(data + QStringList{QStringLiteral("register"), lib});
    }
    EXPECT_EQ(r.code, 4) << r.err.constData();
    EXPECT_TRUE(r.err.contains("catalogctl: registration stopped: The records of 2000 new files could not be stored"))
        << r.err.constData();
    r = ctlRun(data + QStringList{QStringLiteral("register"), lib});
    EXPECT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("done: 2000")) << r.out.constData();
}

// Files the user may not read are named, and stay for a later run; the run says so in its
// exit status.
TEST_F(CommandLine, FilesThatCannotBeReadAreNamed)
{
    const QString lib = path("lib");
    ASSERT_TRUE(QDir().mkpath(lib) && QDir().mkpath(path("data")));
    const QByteArray jpeg = jpegWithExif(16, 16, {});
    for (const char* name : {"a.jpg", "secret.jpg", "c.jpg"})
        ASSERT_TRUE(testsupport::writeFile(lib + QLatin1Char('/') + QLatin1String(name), jpeg));
    const QString secret = lib + QStringLiteral("/secret.jpg");
    ASSERT_TRUE(QFile::setPermissions(secret, QFileDevice::Permissions()));
    QStringList args{QStringLiteral("--data"), path("data"), QStringLiteral("register"), lib};
    QString program = catalogctl();
    if (::geteuid() == 0) {
        // Root reads everything: the tool runs as root without the capabilities that let it
        // (so it still reaches the program wherever the build lies).
        const QString setpriv = QStringLiteral("/usr/bin/setpriv");
        const QStringList drop{QStringLiteral("--bounding-set=-dac_override,-dac_read_search"), QStringLiteral("--")};
        if (QProcess::execute(setpriv, drop + QStringList{QStringLiteral("/bin/true")}) != 0)
            GTEST_SKIP() << "root cannot give up its right to read every file here (setpriv --bounding-set failed)";
        args = drop + QStringList{program} + args;
        program = setpriv;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray out = p.readAllStandardOutput(), err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 5) << err.constData();
    EXPECT_TRUE(err.contains("catalogctl: 1 file could not be read and was not registered:\n  "
                             + QFileInfo(secret).canonicalFilePath().toUtf8() + "\n"))
        << err.constData();
    EXPECT_TRUE(out.contains("base record: 1")) << out.constData();
    EXPECT_TRUE(out.contains("done: 2")) << out.constData();
}

// Pictures whose content does not decode are named (they stay in the catalog as unsupported),
// the run's status says so, and what the decoders said is left out unless asked for.
TEST_F(CommandLine, PicturesThatCannotBeDecodedAreNamed)
{
    const QString lib = path("lib");
    ASSERT_TRUE(QDir().mkpath(lib));
    ASSERT_TRUE(testsupport::writeFile(lib + QStringLiteral("/good.jpg"), jpegWithExif(16, 16, {})));
    // A JPEG that ends after its first marker, and a TIFF whose one directory is damaged.
    ASSERT_TRUE(testsupport::writeFile(lib + QStringLiteral("/cut.jpg"), QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10)));
    ASSERT_TRUE(testsupport::writeFile(lib + QStringLiteral("/broken.tif"),
                                       QByteArray("II*\0\x08\0\0\0\x05\0", 10) + QByteArray(100, 0)));
    // A PNG whose picture data was damaged on the way.
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    QByteArray png;
    {
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    }
    const qsizetype idat = png.indexOf("IDAT");
    ASSERT_GT(idat, 0);
    png[idat + 6] = char(png[idat + 6] ^ 0x55);
    ASSERT_TRUE(testsupport::writeFile(lib + QStringLiteral("/damaged.png"), png));
    const QStringList data{QStringLiteral("--data"), path("data")};
    const QByteArray named = "catalogctl: 3 files could not be decoded and are kept as unsupported:\n  "
        + QFileInfo(lib + QStringLiteral("/broken.tif")).canonicalFilePath().toUtf8() + "\n  "
        + QFileInfo(lib + QStringLiteral("/cut.jpg")).canonicalFilePath().toUtf8() + "\n  "
        + QFileInfo(lib + QStringLiteral("/damaged.png")).canonicalFilePath().toUtf8() + "\n";
    Ran r = ctlRun(data + QStringList{QStringLiteral("register"), lib});
    EXPECT_EQ(r.code, 5) << r.err.constData();
    EXPECT_TRUE(r.err.contains(named)) << r.err.constData();
    EXPECT_FALSE(r.err.contains("TIFF")) << "the decoders' own messages: " << r.err.constData();
    EXPECT_FALSE(r.err.contains("libpng")) << "the decoders' own messages: " << r.err.constData();
    EXPECT_TRUE(r.out.contains("unsupported: 3")) << r.out.constData();
    // Asked for, they are there, as the program's log has them.
    ASSERT_TRUE(QDir(path("data")).removeRecursively());
    r = ctlRun(QStringList{QStringLiteral("--verbose")} + data + QStringList{QStringLiteral("register"), lib});
    EXPECT_TRUE(r.err.contains("lumeno.imageio.png: libpng error: ")) << r.err.constData();
    // Named again while they stay so.
    r = ctlRun(data + QStringList{QStringLiteral("register"), lib});
    EXPECT_EQ(r.code, 5) << r.err.constData();
    EXPECT_TRUE(r.err.contains(named)) << r.err.constData();
    // Once they are gone the run is clean again.
    ASSERT_TRUE(QFile::remove(lib + QStringLiteral("/cut.jpg")) && QFile::remove(lib + QStringLiteral("/broken.tif"))
                && QFile::remove(lib + QStringLiteral("/damaged.png")));
    r = ctlRun(data + QStringList{QStringLiteral("register"), lib});
    EXPECT_EQ(r.code, 0) << r.err.constData();
}

// Pictures whose headers declare far more than their data holds (a 69-byte PNG of 10^12
// pixels, a 700-byte JPEG of 65000 x 65000), a sound one that only gigabytes would decode,
// and files under movies' names that are no movies: each is named in its group on every run,
// the status says so, none keeps a size or a kind it does not have. The sound large picture
// whose thumbnail fits within the bound is registered with its size.
TEST_F(CommandLine, PicturesPastWhatTheyHoldAndMoviesThatAreNoneAreNamed)
{
    const QString lib = path("lib");
    const QStringList damaged {QStringLiteral("declares-1000000.png"), QStringLiteral("declares-20000.png"),
                               QStringLiteral("progressive-65000.jpg"), QStringLiteral("baseline-20000.jpg"),
                               QStringLiteral("declares-60000-deflate.tif")};
    ASSERT_TRUE(testsupport::makeOversizedPictures(
        lib, damaged + QStringList {QStringLiteral("sound-progressive-16000.jpg"), QStringLiteral("sound-baseline-20000.jpg")}));
    // 36480 x 36480 over the same data: libjpeg would keep 4 GB of coefficients for it, and our
    // codec opens no frame whose whole store would pass 1 GB.
    ASSERT_TRUE(testsupport::writeFile(lib + QStringLiteral("/panorama.jpg"),
                                       testsupport::readFile(lib + QStringLiteral("/sound-progressive-16000.jpg"))
                                           .replace(QByteArray("\xff\xc2\x00\x11\x08\x3e\x80\x3e\x80", 9),
                                                    QByteArray("\xff\xc2\x00\x11\x08\x8e\x80\x8e\x80", 9))));
    ASSERT_TRUE(testsupport::writeFile(lib + QStringLiteral("/text.mp4"), "hello world\n"));
    ASSERT_TRUE(testsupport::writeFile(lib + QStringLiteral("/empty.mov"), QByteArray()));
    const QStringList data {QStringLiteral("--data"), path("data")};
    const auto block = [&lib](const char* header, QStringList names) {
        names.sort();
        QByteArray text = QByteArray::number(names.size()) + ' ' + header + '\n';
        for (const QString& n : names)
            text += "  " + QFileInfo(lib + QLatin1Char('/') + n).canonicalFilePath().toUtf8() + '\n';
        return "catalogctl: " + text;
    };
    const QByteArray namedDamaged = block("files could not be decoded and are kept as unsupported:", damaged);
    const QByteArray namedLarge = block("picture is too large to decode and is kept as unsupported:", {QStringLiteral("panorama.jpg")});
    const QByteArray namedMovies = block("files named as movies do not open as movies and are kept as unsupported:",
                                         {QStringLiteral("text.mp4"), QStringLiteral("empty.mov")});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Ran r = ctlRun(data + QStringList {QStringLiteral("register"), QStringLiteral("--no-faces"), lib});
        EXPECT_EQ(r.code, 5) << r.err.constData();
        EXPECT_TRUE(r.err.contains(namedDamaged)) << r.err.constData();
        EXPECT_TRUE(r.err.contains(namedLarge)) << r.err.constData();
        EXPECT_TRUE(r.err.contains(namedMovies)) << r.err.constData();
        EXPECT_TRUE(r.out.contains("unsupported: 8")) << r.out.constData();
    }
    for (const QString& name : damaged + QStringList {QStringLiteral("panorama.jpg"), QStringLiteral("text.mp4")}) {
        const Ran shown = ctlRun(data + QStringList {QStringLiteral("show"), lib + QLatin1Char('/') + name});
        EXPECT_TRUE(shown.out.contains("state: done (40)")) << shown.out.constData();
        EXPECT_TRUE(shown.out.contains("kind: unsupported (0)")) << shown.out.constData();
        if (name.endsWith(QLatin1String(".mp4")))
            EXPECT_FALSE(shown.out.contains("play time:")) << shown.out.constData();
        else
            EXPECT_FALSE(shown.out.contains("pixels:")) << shown.out.constData();
    }
    const std::pair<const char*, const char*> sound[] = {{"sound-progressive-16000.jpg", "pixels: 16000 x 16000\n"},
                                                         {"sound-baseline-20000.jpg", "pixels: 20000 x 20000\n"}};
    for (const auto& [name, pixels] : sound) {
        const Ran shown = ctlRun(data + QStringList {QStringLiteral("show"), lib + QLatin1Char('/') + QLatin1String(name)});
        EXPECT_TRUE(shown.out.contains("kind: image (1)")) << shown.out.constData();
        EXPECT_TRUE(shown.out.contains(pixels)) << shown.out.constData();
    }
}

// A catalog whose journal was damaged before its last changes (a crash and a bad sector): the
// tool says what was lost and where the journal is kept, whatever it was asked, and goes on.
TEST_F(CommandLine, ChangesLostToADamagedJournalAreSaid)
{
    const Ran made = ctlRun({QStringLiteral("--data"), path("data"), QStringLiteral("count")});
    ASSERT_EQ(made.code, 0) << made.err.constData();
    {
        corvex::DataBaseConnection db;
        ASSERT_EQ(db.openConnectionWithPath(path("data") + QStringLiteral("/Database/imgdata")), corvex::kCorvexOK);
        for (int call = 0; call < 20; ++call) {
            corvex::EntityList rows;
            for (int k = 1; k <= 10; ++k) {
                auto row = corvex::CommonBaseTableEntity::entityWithPrimaryKey(QVariant(qlonglong(call * 10 + k)));
                row->setFileName(QStringLiteral("IMG_%1.JPG").arg(call * 10 + k));
                row->setFolderPath(path("lib"));
                row->setFiletype(1);
                row->setFileState(0);
                rows.push_back(row);
            }
            ASSERT_EQ(db.addEntities(rows, corvex::CommonBaseTableEntity::kType, nullptr), corvex::kCorvexOK);
        }
        // What is on disk while it is open is what a crash leaves.
        ASSERT_TRUE(testsupport::copyTree(path("data"), path("crashed")));
    }
    const QString journal = path("crashed") + QStringLiteral("/Database/imgdata-wal");
    QFile wal(journal);
    ASSERT_TRUE(wal.open(QIODevice::ReadWrite));
    const qint64 frames = (wal.size() - 32) / (24 + 4096);
    ASSERT_GT(frames, 20);
    ASSERT_TRUE(wal.seek(32 + (frames / 2) * (24 + 4096) + 24 + 200));
    ASSERT_EQ(wal.write("damage"), 6);
    wal.close();

    const Ran r = ctlRun({QStringLiteral("--data"), path("crashed"), QStringLiteral("count")});
    EXPECT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(r.err.contains(("catalogctl: The journal \"" + journal + "\" of the catalog was damaged: the last ").toUtf8()))
        << r.err.constData();
    EXPECT_TRUE(r.err.contains(("The damaged journal is kept as \"" + journal + ".damaged\".").toUtf8())) << r.err.constData();
    EXPECT_FALSE(r.out.contains("files: 200")) << r.out.constData();
    // Once said, the catalog stands as it was before the damage, and the next run is quiet.
    const Ran again = ctlRun({QStringLiteral("--data"), path("crashed"), QStringLiteral("count")});
    EXPECT_FALSE(again.err.contains("journal")) << again.err.constData();
}

// A valid 100-megapixel progressive JPEG whose AC scans stop a bit short (no decode of it takes
// the reduced path: every one keeps all its coefficients, 600 MB), sensed under address-space
// limits that leave too little for that: the run ends (no hang, no crash), the picture waits
// for the next pass, named, with exit 4, and is never kept as unsupported; the next run
// without the limit senses it.
TEST_F(CommandLine, APictureThatCannotBeDecodedForWantOfMemoryWaitsForTheNextPass)
{
    const QString lib = path("lib");
    ASSERT_TRUE(QDir().mkpath(lib));
    const QString picture = lib + QStringLiteral("/panorama.jpg");
    {
        FILE* out = std::fopen(QFile::encodeName(picture).constData(), "wb");
        ASSERT_TRUE(out);
        jpeg_compress_struct c {};
        jpeg_error_mgr error {};
        c.err = jpeg_std_error(&error);
        jpeg_create_compress(&c);
        jpeg_stdio_dest(&c, out);
        c.image_width = c.image_height = 10000;
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 85, TRUE);
        c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
        std::vector<jpeg_scan_info> script { { 3, { 0, 1, 2, 0 }, 0, 0, 0, 0 } };
        for (int i = 0; i < 3; ++i)
            script.push_back({ 1, { i, 0, 0, 0 }, 1, 63, 0, 1 });
        c.scan_info = script.data();
        c.num_scans = int(script.size());
        jpeg_start_compress(&c, TRUE);
        std::vector<JSAMPLE> row(3 * 10000);
        while (c.next_scanline < c.image_height) {
            for (std::size_t x = 0; x < row.size(); ++x)
                row[x] = JSAMPLE(100 + (x / 3 + c.next_scanline / 50) % 60);
            JSAMPROW rows[] = { row.data() };
            jpeg_write_scanlines(&c, rows, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        ASSERT_EQ(std::fclose(out), 0);
    }
    const QString named = QFileInfo(picture).canonicalFilePath();
    // Limits at which the decode, the threads it asks for or the reading of the file run short
    // (where each lies moves a little with what the process has mapped).
    QString waited;
    for (int megabytes = 300; megabytes <= 460; megabytes += 20) {
        SCOPED_TRACE(megabytes);
        const QString folder = path("data") + QString::number(megabytes);
        const QStringList data { QStringLiteral("--data"), folder };
        QProcess limited;
        limited.setProcessChannelMode(QProcess::SeparateChannels);
        limited.start(QStringLiteral("/bin/sh"),
                      QStringList { QStringLiteral("-c"), QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(megabytes * 1024),
                                    catalogctl() }
                          + data + QStringList { QStringLiteral("register"), QStringLiteral("--no-faces"), lib });
        const bool ended = limited.waitForFinished(120000);
        if (!ended) {
            limited.kill();
            limited.waitForFinished();
        }
        ASSERT_TRUE(ended) << "still running after two minutes";
        const QByteArray err = limited.readAllStandardError();
        ASSERT_EQ(limited.exitStatus(), QProcess::NormalExit) << err.constData();
        EXPECT_FALSE(err.contains("kept as unsupported")) << err.constData();
        const Ran shown = ctlRun(data + QStringList { QStringLiteral("show"), picture });
        EXPECT_TRUE(shown.out.contains("kind: image (1)")) << shown.out.constData();
        if (limited.exitCode() == 0)
            continue;
        EXPECT_EQ(limited.exitCode(), 4) << err.constData();
        if (err.contains("waits for the next pass:\n  " + named.toUtf8() + "\n"))
            waited = folder;
        else // a library of the process itself that did not load: said so
            EXPECT_TRUE(err.contains("catalogctl: face sensing stopped: ")) << err.constData();
    }
    ASSERT_FALSE(waited.isEmpty()) << "no limit left the picture waiting";
    // The next run, without the limit, senses it.
    const QStringList data { QStringLiteral("--data"), waited };
    const Ran later = ctlRun(data + QStringList { QStringLiteral("register"), QStringLiteral("--no-faces"), lib });
    EXPECT_EQ(later.code, 0) << later.err.constData();
    const Ran shown = ctlRun(data + QStringList { QStringLiteral("show"), picture });
    EXPECT_TRUE(shown.out.contains("state: sensed (30)")) << shown.out.constData();
}

// Pictures whose headers read well but whose content no reader takes (damaged tables,
// sampling, strips, planes and bits, sizes the strips cannot hold, 12-bit and lossless JPEGs):
// each is named and kept as unsupported, the status says so, and none is opened again at the
// next run. Sound pictures of layouts only one reader takes go all the way through.
TEST_F(CommandLine, DamagedPicturesAreNamedOnceAndNotSensedAgain)
{
    const QString lib = path("lib");
    ASSERT_TRUE(testsupport::makeDamagedPictures(lib));
    ASSERT_TRUE(testsupport::writeFile(lib + QStringLiteral("/good.jpg"), jpegWithExif(16, 16, {})));
    const QStringList data{QStringLiteral("--data"), path("data")};
    auto namedIn = [](const QByteArray& err) {
        QStringList named;
        const qsizetype at = err.indexOf("could not be decoded and are kept as unsupported:\n");
        if (at < 0)
            return named;
        for (const QByteArray& line : err.mid(at).split('\n').mid(1)) {
            if (!line.startsWith("  "))
                break;
            named.append(QFileInfo(QString::fromUtf8(line.mid(2))).fileName());
        }
        return named;
    };
    const Ran first = ctlRun(data + QStringList{QStringLiteral("register"), lib});
    EXPECT_EQ(first.code, 5) << first.err.constData();
    EXPECT_FALSE(first.out.contains("waiting for sensing")) << first.out.constData();
    const QStringList named = namedIn(first.err);
    for (const char* name : {"lossless.jpg", "twelve-bits.jpg", "five-components.jpg", "no-quantisation-table.jpg",
                             "overfull-huffman-table.jpg", "sampling-3x1.jpg", "strip-beyond-end.tif", "bits-3.tif",
                             "planar-configuration-3.tif", "unknown-compression.tif", "absurd-size.tif", "absurd-height.tif"})
        EXPECT_TRUE(named.contains(QLatin1String(name))) << name << " in " << first.err.constData();
    // What is not named went all the way through.
    for (const QString& name : QDir(lib).entryList(QDir::Files)) {
        if (named.contains(name))
            continue;
        const Ran shown = ctlRun(data + QStringList{QStringLiteral("show"), lib + QLatin1Char('/') + name});
        EXPECT_TRUE(shown.out.contains("state: done (40)")) << shown.out.constData();
        EXPECT_TRUE(shown.out.contains("kind: image")) << shown.out.constData();
    }
    EXPECT_FALSE(named.contains(QStringLiteral("good.jpg")));
    // Sound pictures only Qt's reader takes are read, not left unsensed.
    for (const char* name : {"samples-200.tif", "cmyk-and-one.tif", "strip.tif"})
        EXPECT_FALSE(named.contains(QLatin1String(name))) << name;
    // Sizes are shown whole, however large.
    const Ran strip = ctlRun(data + QStringList{QStringLiteral("show"), lib + QStringLiteral("/strip.tif")});
    EXPECT_TRUE(strip.out.contains("pixels: 2000000 x 2\n")) << strip.out.constData();

    const Ran second = ctlRun(data + QStringList{QStringLiteral("register"), lib});
    EXPECT_EQ(second.code, 5) << second.err.constData();
    EXPECT_EQ(namedIn(second.err), named);
    EXPECT_FALSE(second.err.contains("sensing progress")) << "sensed again: " << second.err.constData();
}

// An event on a day whose clocks skip midnight (Sao Paulo, 4 November 2018) starts at the
// day's first time; an event the catalog refuses leaves no master behind.
TEST_F(CommandLine, EventsOnADayWithoutMidnight)
{
    const QString lib = path("lib");
    ASSERT_TRUE(QDir().mkpath(lib));
    ASSERT_TRUE(testsupport::writeFile(lib + QStringLiteral("/a.jpg"), jpegWithExif(16, 16, {})));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("America/Sao_Paulo"));
    const QStringList data{QStringLiteral("--data"), path("data")};
    ASSERT_EQ(ctlRun(data + QStringList{QStringLiteral("register"), lib}, env).code, 0);
    Ran r = ctlRun(data + QStringList{QStringLiteral("add-event"), QStringLiteral("Election"), QStringLiteral("2018-11-04"),
                                      QStringLiteral("2018-11-04"), lib + QStringLiteral("/a.jpg")},
                   env);
    EXPECT_EQ(r.code, 0) << r.err.constData();
    r = ctlRun(data + QStringList{QStringLiteral("events")}, env);
    EXPECT_TRUE(r.out.contains("event masters: 1\n")) << r.out.constData();
    EXPECT_TRUE(r.out.contains("\"Election\" type 0: 2018-11-04 to 2018-11-04; 1 files")) << r.out.constData();
    // The catalog refuses events now: the master made before it goes again.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path("data/Database/imgdata")).constData(), &db, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON events BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    r = ctlRun(data + QStringList{QStringLiteral("add-event"), QStringLiteral("Later"), QStringLiteral("2019-01-01"),
                                  QStringLiteral("2019-01-02")},
               env);
    EXPECT_EQ(r.code, 4) << r.err.constData();
    r = ctlRun(data + QStringList{QStringLiteral("events")}, env);
    EXPECT_TRUE(r.out.contains("event masters: 1\n")) << "a master without dates was left: " << r.out.constData();
}

} // namespace

namespace {

// The tool in separate processes, so that every step starts from the catalog on disk: real
// photos with faces are sensed, persons named, faces moved and ignored, an event added.
// The files a watched folder saw opened, by name, since the last call.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_fd >= 0 && m_watch >= 0; }
    QSet<QString> opened()
    {
        QSet<QString> names;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0)
                    names.insert(QFile::decodeName(e->name));
                p += sizeof(inotify_event) + e->len;
            }
        }
        return names;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
};

// A registration without analysis opens nothing of the face networks and leaves a rebuild
// of the features that the dictionary asks for to the analysis; the registration with
// analysis that follows opens both networks and makes the rebuild. The networks' files lie
// in a watched folder of the test's own.
TEST_F(CommandLine, ARegistrationWithoutAnalysisOpensNoFaceNetwork)
{
    const QString shipped = qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/lib/facenet");
    const QString weights = path("facenet");
    ASSERT_TRUE(QDir().mkpath(weights));
    const QStringList files = QDir(shipped).entryList(QDir::Files);
    ASSERT_TRUE(files.contains(QStringLiteral("face_recognition_model.bin"))) << shipped.toStdString();
    for (const QString& f : files) {
        const QString from = shipped + QLatin1Char('/') + f, to = weights + QLatin1Char('/') + f;
        ASSERT_TRUE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 || QFile::copy(from, to));
    }
    OpenWatch watch(weights);
    ASSERT_TRUE(watch.watching());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMENO_FACENET_DIR"), weights);
    const QString lib = path("lib");
    ASSERT_TRUE(QDir().mkpath(lib));
    ASSERT_TRUE(testsupport::writeFile(lib + QStringLiteral("/one.jpg"), jpegWithExif(64, 64, {})));
    const QStringList data{QStringLiteral("--data"), path("data")};
    const QSet<QString> networks{QStringLiteral("face_recognition_model.bin"), QStringLiteral("ssd_mobilenetv1_model.bin")};
    auto networksOpened = [&] {
        QStringList seen = watch.opened().intersect(networks).values();
        seen.sort();
        return seen.join(QStringLiteral(", ")).toStdString();
    };

    Ran r = ctlRun(data + QStringList{QStringLiteral("register"), QStringLiteral("--no-analysis"), lib}, env);
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_EQ(networksOpened(), "");
    r = ctlRun(data + QStringList{QStringLiteral("register"), lib}, env);
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("done: 1")) << r.out.constData();
    EXPECT_EQ(networksOpened(), "face_recognition_model.bin, ssd_mobilenetv1_model.bin");

    // Features made by another face model: left alone without analysis, rebuilt with it.
    const QString info = path("data") + QStringLiteral("/MNL/MNLInfo.plist");
    const QVariantMap other{{QStringLiteral("ModelVersion"), qlonglong(-7)}};
    ASSERT_TRUE(platform::PropertyList::writeFile(info, other));
    r = ctlRun(data + QStringList{QStringLiteral("register"), QStringLiteral("--no-analysis"), lib}, env);
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_EQ(networksOpened(), "");
    auto modelVersion = [&] {
        return platform::PropertyList::readDictionaryFile(info).value_or(QVariantMap()).value(QStringLiteral("ModelVersion")).toLongLong();
    };
    EXPECT_EQ(modelVersion(), -7);
    r = ctlRun(data + QStringList{QStringLiteral("register"), lib}, env);
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_GT(modelVersion(), 0);
}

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

// The tool killed in the middle of face sensing: the catalog on disk holds no face without
// its picture (each picture's faces and state were stored together), the face dictionary is
// whole, no thumbnail belongs to no face, and the next run finishes the work.
TEST_F(CommandLineFaces, KilledWhileSensingLeavesNoFaceWithoutItsPicture)
{
    if (!faceSamplesInstalled())
        GTEST_SKIP() << "opencv-doc's samples are not installed";
    const QString lib = path(QStringLiteral("lib"));
    ASSERT_TRUE(QDir().mkpath(lib));
    const char* samples[] = {"messi", "megamind60", "megamind90", "messi-shifted"};
    constexpr int kPhotos = 24;
    for (int i = 0; i < kPhotos; ++i)
        ASSERT_TRUE(writeFacePhoto(QStringLiteral("%1/p%2.jpg").arg(lib).arg(i, 2, 10, QLatin1Char('0')),
                                   QString::fromLatin1(samples[i % 4])));
    // What the kill left, read before the catalog is opened again.
    auto count = [&](const char* sql) {
        sqlite3* db = nullptr;
        qint64 n = -1;
        if (sqlite3_open_v2(QFile::encodeName(path(QStringLiteral("data/Database/imgdata"))).constData(), &db,
                            SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
                n = sqlite3_column_int64(stmt, 0);
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return n;
    };
    // Killed halfway into the pictures of the second batch, paced by how long the first took.
    // A busy machine can finish the sensing before the kill lands; that run shows nothing, so it
    // starts again from an empty catalog with the kill sooner.
    static const QRegularExpression listed(QStringLiteral("files in the library"));
    static const QRegularExpression sensing(QStringLiteral("sensing progress [1-9][0-9]*/"));
    QByteArray progress;
    qint64 sensed = kPhotos;
    for (int divisor = 2; divisor <= 64 && sensed >= kPhotos; divisor *= 4) {
        ASSERT_TRUE(QDir(path(QStringLiteral("data"))).removeRecursively());
        progress.clear();
        const bool killedRunning = killWhenProgressShows(
            {QStringLiteral("--data"), path(QStringLiteral("data")), QStringLiteral("register"), lib}, sensing, 0,
            &progress, &listed, divisor);
        sensed = count("SELECT COUNT(*) FROM files WHERE fileState = 40");
        if (!killedRunning)
            sensed = std::max<qint64>(sensed, kPhotos);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM faces WHERE fileId IS NULL OR personId IS NULL"), 0);
    EXPECT_GT(sensed, 0) << progress.constData();
    ASSERT_LT(sensed, kPhotos) << "every run ended before the kill:\n" << progress.constData();

    // Opening takes away what was written outside the catalog for the picture being sensed.
    QByteArray out = ctl({QStringLiteral("faces")});
    EXPECT_FALSE(out.contains(" in no file:")) << out.constData();
    const qint64 faces = count("SELECT COUNT(*) FROM faces");
    EXPECT_EQ(QDir(path(QStringLiteral("data/Fthumb"))).entryList(QDir::Files).size(), faces);
    EXPECT_TRUE(QDir(path(QStringLiteral("data/MNL"))).entryList({QStringLiteral("MNL.dat.damaged-*")}).isEmpty());

    out = ctl({QStringLiteral("register"), lib});
    EXPECT_TRUE(out.contains(QByteArray("done: ") + QByteArray::number(kPhotos))) << out.constData();
    EXPECT_EQ(count("SELECT COUNT(*) FROM faces WHERE fileId IS NULL OR personId IS NULL"), 0);
    EXPECT_EQ(QDir(path(QStringLiteral("data/Fthumb"))).entryList(QDir::Files).size(),
              count("SELECT COUNT(*) FROM faces"));
    EXPECT_TRUE(QDir(path(QStringLiteral("data/MNL"))).entryList({QStringLiteral("MNL.dat.damaged-*")}).isEmpty());
}

// A broken install: the face networks' weights missing or damaged in place (their size kept)
// at run time. Registration ends with the reason and exit 4, the pictures stay waiting for
// sensing (nothing counts them as sensed without faces, or groups them with weights that
// take everyone for one person), and once the weights are back the next run senses them.
TEST_F(CommandLineFaces, MissingOrDamagedFaceWeightsStopTheSensingUntilTheyAreBack)
{
    const QString shipped = qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/lib/facenet");
    ASSERT_TRUE(QFileInfo::exists(shipped + QStringLiteral("/face_recognition_model.bin"))) << shipped.toStdString();
    const QString lib = path(QStringLiteral("lib"));
    ASSERT_TRUE(QDir().mkpath(lib));
    for (const char* name : {"img18.jpg", "img22.jpg"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(LUMENO_REAL_PEOPLE "/") + QLatin1String(name), lib + QLatin1Char('/') + QLatin1String(name)));

    enum Damage { Missing, Zeroed, Flipped };
    const struct {
        const char* missing; // under the weights folder; empty: the whole folder
        Damage damage;
        const char* reason;
    } cases[] = {
        {"face_recognition_model.bin", Missing, "face sensing stopped: The face recognition engine cannot start (the face "
                                                "recognition network's weights cannot be read"},
        {"", Missing, "face sensing stopped: Face detection cannot start (the face detector's weights cannot be read"},
        {"ssd_mobilenetv1_model.bin", Zeroed, "Face detection cannot start (the face detector's weights cannot be "
                                              "read: "},
        {"face_recognition_model.bin", Zeroed, "The face recognition engine cannot start (the face recognition "
                                               "network's weights cannot be read: "},
        {"face_recognition_model.bin", Flipped, "face_recognition_model.bin is damaged"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        const QString data = path(QStringLiteral("data-") + QString::number(++run));
        const QString weights = path(QStringLiteral("facenet"));
        ASSERT_TRUE(QDir(weights).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(weights));
        for (const QString& f : QDir(shipped).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped + QLatin1Char('/') + f, weights + QLatin1Char('/') + f));
        const QString hidden = path(QStringLiteral("hidden"));
        ASSERT_TRUE(QDir(hidden).removeRecursively());
        const QString gone = *c.missing ? weights + QLatin1Char('/') + QLatin1String(c.missing) : weights;
        if (c.damage == Missing) {
            ASSERT_TRUE(QFile::rename(gone, hidden));
        } else {
            // Damaged where it lies, its size kept: a stretch zeroed, or every bit of one
            // flipped.
            ASSERT_TRUE(QFile::copy(gone, hidden));
            QFile f(gone);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            if (c.damage == Zeroed)
                bytes.fill('\0');
            else
                for (qsizetype i = 0; i < bytes.size(); i += 4096)
                    bytes[i] = char(~bytes[i]);
            ASSERT_TRUE(f.seek(0));
            ASSERT_EQ(f.write(bytes), bytes.size());
            f.close();
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMENO_FACENET_DIR"), weights);
        const QStringList args{QStringLiteral("--data"), data, QStringLiteral("register"), lib};

        Ran r = ctlRun(args, env);
        EXPECT_EQ(r.code, 4) << r.out.constData() << r.err.constData();
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.constData();
        EXPECT_TRUE(r.out.contains("waiting for sensing: 2")) << r.out.constData();
        EXPECT_TRUE(r.out.contains("faces: 0")) << r.out.constData();

        if (c.damage != Missing) {
            ASSERT_TRUE(QFile::remove(gone));
        }
        ASSERT_TRUE(QFile::rename(hidden, gone));
        r = ctlRun(args, env);
        EXPECT_EQ(r.code, 0) << r.out.constData() << r.err.constData();
        EXPECT_TRUE(r.out.contains("done: 2")) << r.out.constData();
        EXPECT_TRUE(r.out.contains("faces: 2")) << r.out.constData();
    }
}

// Under an address-space limit the registration ends: done, or stopped with its reason and
// exit 4, never spinning (OpenBLAS asked for a work buffer for good) nor ended by a thread
// pool whose worker could not start.
TEST_F(CommandLineFaces, AnAddressSpaceLimitEndsTheRegistrationDoneOrWithItsReason)
{
    const QString lib = path(QStringLiteral("lib"));
    ASSERT_TRUE(QDir().mkpath(lib));
    for (const char* name : {"img16.jpg", "img18.jpg", "img22.jpg"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(LUMENO_REAL_PEOPLE "/") + QLatin1String(name), lib + QLatin1Char('/') + QLatin1String(name)));
    int run = 0;
    for (const int megabytes : {1024, 768, 400, 200}) {
        SCOPED_TRACE(megabytes);
        const QString data = path(QStringLiteral("data%1").arg(++run));
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(megabytes * 1024),
                                             catalogctl(), QStringLiteral("--data"), data, QStringLiteral("register"), lib});
        const bool ended = p.waitForFinished(120000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        ASSERT_TRUE(ended) << "still running after two minutes";
        const QByteArray out = p.readAllStandardOutput(), err = p.readAllStandardError();
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << "the end of what it wrote:\n" << err.right(2000).constData();
        if (p.exitCode() == 0) {
            EXPECT_TRUE(out.contains("done: 3")) << out.constData();
        } else {
            EXPECT_EQ(p.exitCode(), 4) << err.constData();
            EXPECT_TRUE(err.contains("catalogctl: face sensing stopped: ") || err.contains("catalogctl: registration stopped: "))
                << err.constData();
        }
    }
}

} // namespace
