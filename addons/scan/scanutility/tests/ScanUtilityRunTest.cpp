// Whole runs of the built scanning program on SANE's "test" backend: it scans, leaves the
// pages and a CR LF list file in the save folder, and hands its return launch to the running
// application, here a stand-in listening on the application's single-instance connection.
#include "common/launch/InterprocessMessageReceiver.h"
#include "common/launch/InterprocessMessageReceiverDelegate.h"

#include "pdfutility/reading/VWNWUtility.h"

#include "platform/testsupport/SaneTestConfig.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Keeps the messages in order of arrival. Tests compare the whole list, so an extra return fails
// them as much as a missing one.
class Listener : public InterprocessMessageReceiverDelegate {
public:
    void dataWritten(InterprocessMessageReceiver* receiver) override { received.append(receiver->getMessage()); }
    QStringList received;
};

// Gives each test its own home folder, a SANE test device and a receiver that already waits when
// the program starts. The receiver is declared after the listener it points to, so it is destroyed
// first and cannot call a listener that is gone.
class ScanProgramRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sane.isValid());
        QString error;
        m_receiver = InterprocessMessageReceiver::init(&error);
        ASSERT_TRUE(m_receiver) << error.toStdString();
        m_receiver->setDelegate(&m_listener);
        ASSERT_TRUE(m_receiver->startWaiting());
        // Only the path is set here; the folder is left for the program to make.
        m_scans = m_home.file("Pictures/Scans");
    }

    // The program's exit code; the event loop runs meanwhile, so that the return arrives.
    int run(const QStringList& arguments)
    {
        QProcess process;
        process.setProgram(qEnvironmentVariable("KQVUTILITY_PROGRAM"));
        process.setArguments(arguments);
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // A program that cannot be started never emits finished(), so without this connection the
        // loop would run until the time limit.
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        // Bounds a run that hangs to 60 seconds; the check after the loop then finds the process
        // still running.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        process.start();
        loop.exec();
        m_stderr = process.readAllStandardError();
        if (process.state() != QProcess::NotRunning) {
            // The process is killed and waited for, so that none is left behind to write into a
            // later test's device or folder.
            process.kill();
            process.waitForFinished();
            return -1;
        }
        // A crash gives -1 as well, which keeps it apart from the program's own codes 0, 1 and 2
        // that the tests expect.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The name filter leaves out list.txt, which lies in the same folder. A folder that was never
    // made gives an empty list.
    QStringList scannedFiles() const
    {
        return QDir(m_scans).entryList({ "Scan_*" }, QDir::Files, QDir::Name);
    }

    testsupport::TempHome m_home;
    // The picture name is followed by the scan area in millimetres, which the size checks below
    // rely on.
    testsupport::SaneTestConfig m_sane { QStringLiteral("Color pattern"), 30, 20 };
    Listener m_listener;
    std::unique_ptr<InterprocessMessageReceiver> m_receiver;
    QString m_scans;
    QByteArray m_stderr;
};

// No shell is involved, so the quotes inside each argument reach the program and are part of the
// option syntax.
TEST_F(ScanProgramRun, AutoScanWritesAPageAndItsListAndReturns)
{
    const QString list = m_scans + "/list.txt";
    ASSERT_EQ(run({ R"(-s="Auto")", QString("-p=\"%1\"").arg(m_scans), QString("-y=\"%1\"").arg(list),
                    R"(-f="LMQ_Scan")", R"(-l="ZUL_Scan")" }),
              0)
        << m_stderr.toStdString();
    const QStringList files = scannedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(".jpg"));
    const QImage page(m_scans + "/" + files.first());
    // 30 x 20 mm at the Auto scan's 300 dpi, and the file says so.
    EXPECT_NEAR(page.width(), 354, 2);
    // 20 mm / 25.4 * 300 is 236.2 pixels, and 30 mm gives 354.3; the tolerance leaves room for the
    // backend's rounding of the scan area.
    EXPECT_NEAR(page.height(), 236, 2);
    EXPECT_NEAR(page.dotsPerMeterX() * 0.0254, 300, 1);
    EXPECT_NEAR(page.dotsPerMeterY() * 0.0254, 300, 1);
    EXPECT_EQ(testsupport::readFile(list), (m_scans + "/" + files.first() + "\r\n").toUtf8());
    // A scan asked for by LMQ_Scan returns with the tag alone; the list's path is not repeated.
    EXPECT_EQ(m_listener.received, QStringList { R"(-f="ZUL_Scan")" });
}

TEST_F(ScanProgramRun, ProjectScanWritesPicturesOnlyAndNamesTheListInItsReturn)
{
    const QString folder = m_home.file("work/P1/src");
    const QString list = folder + "/list.txt";
    // A document scan would make a PDF, which a print project cannot take.
    ASSERT_EQ(run({ R"(-s="Document")", QString("-p=\"%1\"").arg(folder), QString("-y=\"%1\"").arg(list),
                    R"(-f="LMQ_WorkShop")", R"(-l="ZUL_WorkShop_CalendarPrint:P1")", R"(-x="AUTO,JPG")" }),
              0)
        << m_stderr.toStdString();
    const QStringList files = QDir(folder).entryList({ "Scan_*" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(".jpg"));
    // The -x list changes the file format but not the colour mode: the page is still the grey one
    // of a document scan.
    EXPECT_TRUE(QImage(folder + "/" + files.first()).isGrayscale());
    EXPECT_EQ(m_listener.received,
              QStringList { QString(R"(-f="ZUL_WorkShop_CalendarPrint:P1" -d="%1")").arg(list) });
}

// Without -x nothing narrows the format, so the document scan keeps its PDF.
TEST_F(ScanProgramRun, DocumentScanIsAPdfPageOfTheScannedSize)
{
    ASSERT_EQ(run({ R"(-s="Document")", QString("-p=\"%1\"").arg(m_scans), QString("-y=\"%1/list.txt\"").arg(m_scans),
                    R"(-f="LMQ_Scan")", R"(-l="ZUL_Scan")" }),
              0)
        << m_stderr.toStdString();
    const QStringList files = scannedFiles();
    ASSERT_EQ(files.size(), 1);
    ASSERT_TRUE(files.first().endsWith(".pdf"));
    const QString pdf = m_scans + "/" + files.first();
    ASSERT_EQ(VWNWUtility::pdfPageNum(pdf), 1);
    QSizeF points;
    // Pages count from 1 here, and 0 is the success code.
    ASSERT_EQ(VWNWUtility::pageSizeAtPath(pdf, 1, &points), 0);
    // The 30 x 20 mm scan area, not its pixels at 96 dpi.
    EXPECT_NEAR(points.width() / 72 * 25.4, 30.0, 0.3);
    // 20 mm is 56.7 points. Taking the 236 pixels at 96 dpi would give about 62 mm and fail the
    // check.
    EXPECT_NEAR(points.height() / 72 * 25.4, 20.0, 0.3);
}

TEST_F(ScanProgramRun, StitchJoinsTwoScansAndSettingsReturnNothing)
{
    ASSERT_EQ(run({ R"(-s="Stitch")", QString("-p=\"%1\"").arg(m_scans), QString("-y=\"%1/list.txt\"").arg(m_scans),
                    R"(-f="LMQ_Scan")", R"(-l="ZUL_Scan")" }),
              0)
        << m_stderr.toStdString();
    // Two scans were made but a single joined file is left; its width is twice 354 pixels, with
    // the tolerance doubled too.
    ASSERT_EQ(scannedFiles().size(), 1);
    EXPECT_NEAR(QImage(m_scans + "/" + scannedFiles().first()).width(), 2 * 354, 4);

    // The stitch run has already sent its return, which would hide whether the settings run sends
    // one.
    m_listener.received.clear();
    EXPECT_EQ(run({ R"(-x="AUTO,JPG,TIF,PDF,MPDF,PNG")", R"(-o="Preferences,Auto,Photo,Document,Custom,Stitch,DriverScan,Settings")",
                    R"(-f="LMQ_Scan")" }),
              0);
    EXPECT_TRUE(m_listener.received.isEmpty());
}

TEST_F(ScanProgramRun, WithoutTheApplicationThePagesStayAndTheRunFails)
{
    // Closing the receiver leaves no running application to take the message.
    m_receiver.reset();
    QTemporaryDir emptyApp;
    testsupport::ScopedEnv env;
    // The child process inherits this environment, so it looks for the application in an empty
    // folder and cannot start one either.
    env.set("LUMENO_APP_DIR", emptyApp.path());
    const QString list = m_scans + "/list.txt";
    EXPECT_EQ(run({ R"(-s="Photo")", QString("-p=\"%1\"").arg(m_scans), QString("-y=\"%1\"").arg(list),
                    R"(-f="LMQ_Scan")", R"(-l="ZUL_Scan")" }),
              1);
    EXPECT_TRUE(m_stderr.contains("cannot be told")) << m_stderr.toStdString();
    // The scan itself succeeded, so its page and list must outlive the failed return.
    EXPECT_EQ(scannedFiles().size(), 1);
    EXPECT_TRUE(QFile::exists(list));
}

TEST_F(ScanProgramRun, BadArgumentsScanNothing)
{
    // The -p argument carries a second option inside its value. It is refused with code 2 before
    // any scan, as the missing files show.
    EXPECT_EQ(run({ R"(-s="Auto")", QString("-p=\"%1\" -d=\"/etc/passwd\"").arg(m_scans) }), 2);
    EXPECT_TRUE(scannedFiles().isEmpty());
    EXPECT_TRUE(m_listener.received.isEmpty());
}

} // namespace
