// The scan command's option items for each kind of caller, values that could inject options,
// and the list file's CR LF reading.
#include "addons/scan/main/ScanCommandBuilder.h"

#include "platform/testsupport/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using B = ScanCommandBuilder;

TEST(ScanCommand, OptionItemsForOwnLiaisonAndSettingsScans)
{
    struct Case {
        int mode;
        bool liaison;
        QString addOn, project;
        QStringList expected;
    };
    const QString folder = QStringLiteral("/home/u/Pictures/Scans");
    // Each row gives the caller's input and the full option list. The lists are compared as a
    // whole, so the order of the items counts too. The Settings rows expect no -s, -p, -y or -l
    // item, and a liaison caller changes the -f value and, for a scan, puts its add-on and project
    // into -l.
    const Case cases[] = {
        { B::Auto, false, {}, {},
          { R"(-s="Auto")", R"(-p="/home/u/Pictures/Scans")", R"(-y="/home/u/Pictures/Scans/list.txt")", R"(-f="LMQ_Scan")",
            R"(-l="ZUL_Scan")" } },
        { B::Driver, true, "CalendarPrint", "P1",
          { R"(-s="DriverScan")", R"(-p="/home/u/Pictures/Scans")", R"(-y="/home/u/Pictures/Scans/list.txt")",
            R"(-f="LMQ_WorkShop")", R"(-l="ZUL_WorkShop_CalendarPrint:P1")", R"(-x="AUTO,JPG")" } },
        { B::Settings, false, {}, {},
          { R"(-x="AUTO,JPG,TIF,PDF,MPDF,PNG")", R"(-o="Preferences,Auto,Photo,Document,Custom,Stitch,DriverScan,Settings")",
            R"(-f="LMQ_Scan")" } },
        { B::Settings, true, "CalendarPrint", "P1",
          { R"(-x="AUTO,JPG")", R"(-o="Preferences,Auto,DriverScan,Settings")", R"(-f="LMQ_WorkShop")" } },
        { B::Stitch, false, {}, {},
          { R"(-s="Stitch")", R"(-p="/home/u/Pictures/Scans")", R"(-y="/home/u/Pictures/Scans/list.txt")", R"(-f="LMQ_Scan")",
            R"(-l="ZUL_Scan")" } },
    };
    for (const Case& c : cases) {
        const auto command = B::createScanCommand(c.mode, folder, c.liaison, c.addOn, c.project);
        // Stops the test here, since the next line dereferences the command.
        ASSERT_TRUE(command) << c.mode;
        EXPECT_EQ(B::optionList(*command, c.mode, c.liaison), c.expected) << c.mode << " liaison " << c.liaison;
    }
    // A mode outside the known ones yields no command at all.
    EXPECT_FALSE(B::createScanCommand(7, folder, false));
    EXPECT_STREQ(B::counterOf(B::Document), "Scan_PDFScanButton");
}

TEST(ScanCommand, AQuoteInAValueCannotAddAnOption)
{
    // Put between the quotes of -p="...", this value would close them after /tmp/a and leave
    // -d="/home/u/important" as a second option, so no command is made.
    EXPECT_FALSE(B::createScanCommand(B::Auto, QStringLiteral(R"(/tmp/a" -d="/home/u/important)"), false));
    EXPECT_FALSE(B::createScanCommand(B::Auto, QStringLiteral("/tmp/a"), true, QStringLiteral(R"(X" -d="y)"), QStringLiteral("P")));
    // Dashes alone are plain text inside the quotes.
    const auto command = B::createScanCommand(B::Auto, QStringLiteral("/tmp/a -d=b"), false);
    ASSERT_TRUE(command);
    // Item 1 is the -p option, after -s at index 0.
    EXPECT_EQ(B::optionList(*command, B::Auto, false).at(1), QStringLiteral(R"(-p="/tmp/a -d=b")"));
}

TEST(ScanCommand, ListFileLinesAreSplitAtCarriageReturnLineFeedOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    // A file that does not exist gives no list, unlike the empty file at the end, which gives a
    // list without entries.
    EXPECT_FALSE(B::readListTextFile(path));
    // The blank line between the two paths is dropped, the final line end adds no entry, and the
    // space in the second name stays.
    testsupport::writeFile(path, "/s/a.jpg\r\n\r\n/s/b b.png\r\n");
    EXPECT_EQ(*B::readListTextFile(path), (QStringList { "/s/a.jpg", "/s/b b.png" }));
    // Without a carriage return nothing is split: both paths and their line feeds come back as one
    // entry.
    testsupport::writeFile(path, "/s/a.jpg\n/s/b.png\n");
    EXPECT_EQ(*B::readListTextFile(path), (QStringList { "/s/a.jpg\n/s/b.png\n" }));
    testsupport::writeFile(path, "");
    EXPECT_TRUE(B::readListTextFile(path)->isEmpty());
}

} // namespace
