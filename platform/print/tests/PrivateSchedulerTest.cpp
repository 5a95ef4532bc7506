// The private scheduler the printing tests print through: it refuses at once a folder its
// filters could not reach, and a job it cannot print is told as soon as it stops, not at the
// end of the wait.
#include "platform/testsupport/IppTestPrinter.h"
#include "platform/testsupport/PrivateCupsd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using testsupport::IppTestPrinter;
using testsupport::PrivateCupsd;

TEST(PrivateScheduler, RefusesAtOnceAFolderItsFiltersCannotReach)
{
    if (!PrivateCupsd::isAvailable())
        GTEST_SKIP() << "cupsd is not installed";
    if (::getuid() != 0)
        GTEST_SKIP() << "only root's scheduler runs its filters as another user";
    // A clone inside a folder made by mktemp -d: 0700, the filters' user cannot enter it.
    QTemporaryDir home;
    ASSERT_TRUE(QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString folder = home.filePath(QStringLiteral("clone/build/cupsd"));
    PrivateCupsd cupsd;
    QString error;
    EXPECT_FALSE(cupsd.start({}, &error, folder));
    EXPECT_TRUE(error.contains(home.path())) << error.toStdString();
    EXPECT_TRUE(cupsd.port() == 0) << "nothing was started";

    // Opened to others, the same folder serves.
    ASSERT_TRUE(QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                       | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    EXPECT_TRUE(cupsd.start({}, &error, folder)) << error.toStdString();
}

TEST(PrivateScheduler, AJobThatStopsIsToldAtOnceRatherThanWaitedOut)
{
    QString missing;
    if (!IppTestPrinter::isAvailable(&missing) || !PrivateCupsd::canAddQueues(&missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    IppTestPrinter printer;
    PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(printer.start(&error)) << error.toStdString();
    ASSERT_TRUE(cupsd.start({}, &error)) << error.toStdString();
    ASSERT_TRUE(cupsd.addQueue(QStringLiteral("Office"), printer.uri(), &error)) << error.toStdString();

    // A "PDF" the queue's filter cannot read.
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.pdf"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\nthis is no PDF\n%%EOF\n");
    file.close();
    QProcess lp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), cupsd.server());
    lp.setProcessEnvironment(environment);
    lp.setProcessChannelMode(QProcess::MergedChannels);
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), QStringLiteral("Office"), QStringLiteral("-o"),
                                    QStringLiteral("document-format=application/pdf"), broken});
    ASSERT_TRUE(lp.waitForFinished(30000) && lp.exitCode() == 0) << lp.readAll().toStdString();

    QElapsedTimer timer;
    timer.start();
    QString why;
    const int wait = 240000;
    EXPECT_TRUE(cupsd.documents(printer, 1, wait, &why).isEmpty());
    EXPECT_LT(timer.elapsed(), wait / 2) << "the stopped job was waited out";
    EXPECT_TRUE(why.startsWith(QLatin1String("job 1 "))) << "the job and the scheduler's words: " << why.toStdString();
}
