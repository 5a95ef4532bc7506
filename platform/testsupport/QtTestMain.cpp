// gtest main for tests that need a QApplication (widgets, event loop, main-thread hops).
#include "platform/core/WorkInFlight.h"
#include "platform/testsupport/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::loadTestEnvironment();
    const testsupport::PrivateTempRoot tempRoot;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A load a test left running would otherwise meet the statics' ends.
    platform::WorkInFlight::endAtOnceIfStillRunning(result, std::chrono::seconds(2));
    return result;
}
