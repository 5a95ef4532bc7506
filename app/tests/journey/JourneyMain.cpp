// The main of a journey program: no window of its own (the program under test has them), and
// a run that selects no journey fails, so that a CTest entry never passes by running nothing.
#include "platform/testsupport/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testsupport::loadTestEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fputs("no journey matched the filter\n", stderr);
        return 1;
    }
    return status;
}
