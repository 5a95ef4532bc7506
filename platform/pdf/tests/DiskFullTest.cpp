// A full disk: both writers answer their disk-full code and leave nothing behind. The
// writing runs in a child of this program inside its own mount namespace, on a 64 KiB
// tmpfs; where namespaces or mounting are not allowed the test is skipped.
#include "platform/pdf/CaptureEngine.h"
#include "platform/pdf/PageImageLibrary.h"

#include "platform/pdf/tests/PdfTestSupport.h"
#include "platform/testsupport/TestSupport.h"
#include "tools/pdf/PdfFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs in the child process, with `folder` on the full tmpfs and `source` on the ordinary disk.
void writeIntoFullFolder(const QString& folder, const QString& source)
{
    int32_t error = 0;
    VWNWHANDLE src = VWNWread_open(source.toStdString().c_str(), 0, 0, &error);
    ASSERT_NE(src, nullptr);
    const VWNWADDPAGE page[] = {{src, 4, 1, 1, {}}};
    VWNWEDITHANDLE edit = VWNWedit_start((folder + QStringLiteral("/joined.pdf")).toStdString().c_str(), 0);
    ASSERT_EQ(VWNWedit_addpage(edit, page, 1), VWNW_OK);
    // Adding the page succeeds; the full disk is reported when the edit is ended, since the file
    // is written then.
    EXPECT_EQ(VWNWedit_end(&edit, 0), VWNW_ERR_DISK_FULL);
    VWNWread_close(&src);

    testsupport::TempHome home;
    const pdftest::Record rec = pdftest::recordFromImage(pdffixtures::renderTextPage(pdffixtures::sampleLines()), 300);
    pdftest::CaptureJob job;
    job.output = (folder + QStringLiteral("/scan.pdf")).toStdString();
    job.option = 0;
    job.pages = {rec.get(), rec.get()};
    EXPECT_EQ(pdftest::runCapture(job), DRFC_ERR_DISK_FULL);
    // Hidden files count as well, so a partly written temporary file would be found.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST(DiskFull, WritersReportAFullDiskAndLeaveNothingBehind)
{
    // The test plays two parts. Started normally it prepares the source and launches this program
    // again; with the variable set it is the child and does the writing.
    const QString fullFolder = qEnvironmentVariable("LUMENO_PDF_FULL_DIR");
    if (!fullFolder.isEmpty()) {
        writeIntoFullFolder(fullFolder, qEnvironmentVariable("LUMENO_PDF_FULL_SRC"));
        return;
    }
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (::geteuid() != 0 || unshare.isEmpty())
        GTEST_SKIP() << "needs root and unshare for a private tmpfs";
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("big.pdf"));
    // A page whose picture is far larger than the tmpfs.
    pdftest::CaptureJob job;
    const QImage noise = [] {
        QImage img(1200, 1200, QImage::Format_RGB32);
        // Each remainder stays below 256 and fits a colour channel. The values jump from pixel to
        // pixel, so the picture compresses badly: 1200 * 1200 * 3 bytes are 4.3 MB raw, against 64
        // KiB of space.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y) % 253, (x + 3 * y) % 255));
        return img;
    }();
    const pdftest::Record rec = pdftest::recordFromImage(noise, 150);
    job.output = source.toStdString();
    job.option = 0;
    job.pages = {rec.get()};
    // The source is made before the mount, so it lands on the ordinary disk, where the child can
    // still read it.
    ASSERT_EQ(pdftest::runCapture(job), DRFC_OK);
    const QString mountPoint = dir.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMENO_PDF_FULL_DIR"), mountPoint);
    env.insert(QStringLiteral("LUMENO_PDF_FULL_SRC"), source);
    child.setProcessEnvironment(env);
    // The word after the script becomes $0 and the mount point $1. After the shift, "$@" is this
    // program with its filter, which exec runs inside the new namespace.
    const QString script = QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 77; shift; exec \"$@\"");
    child.start(unshare, {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                          mountPoint, QCoreApplication::applicationFilePath(),
                          QStringLiteral("--gtest_filter=DiskFull.WritersReportAFullDiskAndLeaveNothingBehind")});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
    // 77 is the script's own code for a refused mount; the two messages cover an unshare that
    // fails before the script runs.
    if (child.exitCode() == 77 || output.contains("unshare failed") || output.contains("Operation not permitted"))
        GTEST_SKIP() << "no private mount allowed here: " << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough, as a run with a skipped test or no matching test also
    // ends with 0.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
