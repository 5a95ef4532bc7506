// gtest main for tests without a QApplication.
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::loadTestEnvironment();
    const testsupport::PrivateTempRoot tempRoot;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
