// The printing layer built to load a libcups that is not there (or a library that is not
// libcups): no queue is listed and no printer made, whatever the scheduler has, and the
// listing says why. LUMENO_CUPS_LIBRARY and the part of the reason expected come from the
// build of this program.
#include "platform/print/CupsLibrary.h"
#include "platform/print/CupsPrinter.h"
#include "platform/print/PrinterQueues.h"

#include "platform/testsupport/PrivateCupsd.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform::print;

TEST(PrintingWithoutCups, NothingIsListedOrMadeAndTheListingSaysWhy)
{
    QString problem;
    EXPECT_FALSE(cups::load(&problem));
    EXPECT_TRUE(problem.contains(QStringLiteral(LUMENO_CUPS_EXPECTED_PROBLEM))) << problem.toStdString();

    // A scheduler with a queue, when cupsd is installed: the queue is not reached either.
    testsupport::TempHome home;
    testsupport::PrivateCupsd cupsd;
    testsupport::ScopedEnv env;
    if (testsupport::PrivateCupsd::isAvailable()) {
        QString error;
        ASSERT_TRUE(cupsd.start({{QStringLiteral("Office"), QStringLiteral("ipp://localhost:1/ipp/print"),
                                  QStringLiteral("Office"), true}},
                                &error))
            << error.toStdString();
        env.set("CUPS_SERVER", cupsd.server());
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        EXPECT_TRUE(PrinterQueues::list(&error).isEmpty());
        EXPECT_EQ(error, problem);
        EXPECT_TRUE(CupsPrinter::queue(QStringLiteral("Office")) == nullptr);
        EXPECT_TRUE(CupsPrinter::direct(QStringLiteral("Office"), QStringLiteral("ipp://127.0.0.1:631/ipp/print")) == nullptr);
    }
}
