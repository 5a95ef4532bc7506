// gtest main for tests without a QApplication.
#include "platform/core/WorkInFlight.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::loadTestEnvironment();
    const testsupport::PrivateTempRoot tempRoot;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A load a test left running would otherwise meet the statics' ends.
    platform::WorkInFlight::endAtOnceIfStillRunning(result, std::chrono::seconds(2));
    return result;
}
