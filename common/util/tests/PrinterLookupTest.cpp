// The printer lookups of GXHelper against a private CUPS scheduler whose queues print to a
// local IPP Everywhere printer: the default printer's name, and queues found by the name users
// see, with and without a description.
#include "LocalPrinter.h"

#include "common/util/GXHelper.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// One print system for the program: the CUPS client keeps the server it first talked to.
class PrinterLookup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        printer = new LocalPrinter({ { "office_a", "Office A", false },
                                     { "lumeno_test", "Lumeno Test Printer", true },
                                     { "plain_queue", QString(), false } });
    }
    static void TearDownTestSuite()
    {
        delete printer;
        printer = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(printer->failure().isEmpty()) << printer->failure().toStdString(); }

    static LocalPrinter* printer;
};

LocalPrinter* PrinterLookup::printer = nullptr;

} // namespace

TEST_F(PrinterLookup, TheDefaultPrinterIsNamedByItsDescription)
{
    EXPECT_EQ(GXHelper::defaultPrinterName(), QStringLiteral("Lumeno Test Printer"));
    EXPECT_EQ(GXHelper::queueNameByPrinterName(GXHelper::defaultPrinterName()), QStringLiteral("lumeno_test"));
}

TEST_F(PrinterLookup, QueuesByTheNameUsersSee)
{
    const struct {
        const char* name;
        const char* queue; // null: none
    } cases[] = {
        { "Office A", "office_a" },
        { "Lumeno Test Printer", "lumeno_test" },
        { "plain_queue", "plain_queue" },       // no description: the queue name is shown
        { "office_a", nullptr },                // a queue name is not a described printer's name
        { "office a", nullptr },                // names match exactly
        { "No Such Printer 9000", nullptr },
        { "", nullptr },
    };
    for (const auto& c : cases) {
        const QString queue = GXHelper::queueNameByPrinterName(QString::fromUtf8(c.name));
        if (c.queue)
            EXPECT_EQ(queue, QString::fromUtf8(c.queue)) << c.name;
        else
            EXPECT_TRUE(queue.isNull()) << c.name << " gave " << queue.toStdString();
    }
}

TEST_F(PrinterLookup, ASilentPrintSystemIsGivenUpOnInAFewSeconds)
{
    printer->pause();
    QElapsedTimer took;
    took.start();
    EXPECT_TRUE(GXHelper::defaultPrinterName().isEmpty());
    EXPECT_LT(took.elapsed(), 15000);
    took.restart();
    EXPECT_TRUE(GXHelper::queueNameByPrinterName(QStringLiteral("Office A")).isNull());
    EXPECT_LT(took.elapsed(), 15000);
    // Once it answers again, so do the look-ups.
    printer->resume();
    EXPECT_EQ(GXHelper::queueNameByPrinterName(QStringLiteral("Office A")), QStringLiteral("office_a"));
}
