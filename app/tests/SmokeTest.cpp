#include "app/tests/RunningInstance.h"

#include "platform/testsupport/TestSupport.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString program()
{
    return qEnvironmentVariable("LUMENO_PROGRAM");
}

} // namespace

TEST(AppSmoke, StartsAndQuitsCleanlyWhenAsked)
{
    testsupport::TempHome home;
    for (int sig : { SIGTERM, SIGINT }) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program(), {});
        ASSERT_TRUE(process.waitForStarted(10000)) << program().toStdString();
        // Up (its start is through, however busy the machine) and still running: it did not
        // fall over while starting up.
        ASSERT_TRUE(waitForInstance(60000)) << "signal " << sig;
        EXPECT_EQ(process.state(), QProcess::Running) << "signal " << sig;
        ::kill(pid_t(process.processId()), sig);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "signal " << sig;
        EXPECT_EQ(process.exitCode(), 0) << "signal " << sig;
    }
}
