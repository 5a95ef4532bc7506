// The scanning program's pieces without a scanner: what it reads from its command line, which
// format it writes, the files and the list it leaves, and the launch it returns with.
#include "addons/scan/scanutility/ScanUtilityOptions.h"
#include "addons/scan/scanutility/ScanUtilityReturn.h"
#include "addons/scan/scanutility/ScanUtilityScanner.h"
#include "addons/scan/scanutility/ScanUtilityWriter.h"

#include "pdfutility/reading/VWNWUtility.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <tuple>

namespace {

using Mode = ScanUtilityOptions::Mode;
using Format = ScanUtilityOptions::Format;

// Covers a scan request, a settings request and the refusals. The arguments keep their inner
// quotes, as the parser insists on them.
TEST(ScanUtilityOptions, ReadsTheItemsTheAddOnPasses)
{
    const auto own = ScanUtilityOptions::fromArguments({ R"(-s="Auto")", R"(-p="/home/u/Scans")",
                                                         R"(-y="/home/u/Scans/list.txt")", R"(-f="LMQ_Scan")",
                                                         R"(-l="ZUL_Scan")" });
    ASSERT_TRUE(own.ok()) << own.error().toStdString();
    EXPECT_EQ(own.mode(), Mode::Auto);
    EXPECT_EQ(own.savePath(), QStringLiteral("/home/u/Scans"));
    EXPECT_EQ(own.listPath(), QStringLiteral("/home/u/Scans/list.txt"));
    EXPECT_EQ(own.returnTag(), QStringLiteral("ZUL_Scan"));
    // No -x was passed; an empty list means that the asker set no limit on the formats.
    EXPECT_TRUE(own.formats().isEmpty());

    const auto settings = ScanUtilityOptions::fromArguments(
        { R"(-x="AUTO,JPG")", R"(-o="Preferences,Auto,DriverScan,Settings")", R"(-f="LMQ_WorkShop")" });
    ASSERT_TRUE(settings.ok());
    // There is no -s here: the -o list alone makes this a settings request.
    EXPECT_EQ(settings.mode(), Mode::Settings);
    // Function names are stored in upper case whatever case they arrive in, so code that looks one
    // up has to compare with upper case.
    EXPECT_EQ(settings.functions(), (QStringList { "PREFERENCES", "AUTO", "DRIVERSCAN", "SETTINGS" }));

    // The second member is a fragment of the expected message. It makes sure that a row is refused
    // for its own reason and not for another mistake in the same arguments.
    struct Refused {
        QStringList arguments;
        const char* why;
    };
    const Refused refused[] = {
        // A value that carries a second option is not one item.
        { { R"(-s="Auto")", R"(-p="/tmp/a" -d="/home/u/.bashrc")" }, "not one launch option" },
        { { R"(-s="Auto")", "-p=/tmp/plain" }, "not one launch option" },
        { { R"(-s="Sepia")", R"(-p="/tmp")" }, "unknown scan" },
        { { R"(-s="Auto")", R"(-p="relative/folder")" }, "absolute save folder" },
        { { R"(-s="Auto")", R"(-p="/tmp")", R"(-y="list.txt")" }, "absolute path" },
        { { R"(-f="LMQ_Scan")" }, "neither a scan" },
    };
    for (const Refused& r : refused) {
        const auto o = ScanUtilityOptions::fromArguments(r.arguments);
        EXPECT_FALSE(o.ok()) << r.arguments.join(' ').toStdString();
        EXPECT_TRUE(o.error().contains(QLatin1String(r.why))) << o.error().toStdString();
    }
}

// formatFor() takes the format the program would like and gives the one it may write under the -x
// list.
TEST(ScanUtilityOptions, WritesOnlyWhatTheAskerAllows)
{
    const auto withFormats = [](const char* x) {
        return ScanUtilityOptions::fromArguments({ R"(-s="Document")", R"(-p="/tmp")", QStringLiteral("-x=\"%1\"").arg(QLatin1String(x)) });
    };
    // With "AUTO,PDF", a wanted MPDF is not on the list and becomes PDF; with "AUTO" alone no real
    // format is named, so the wanted TIF stays.
    struct Case {
        const char* formats;
        Format wanted;
        Format written;
    };
    const Case cases[] = {
        { "AUTO,JPG", Format::MPDF, Format::JPG },  // a print project takes pictures only
        { "AUTO,JPG,TIF,PDF,MPDF,PNG", Format::MPDF, Format::MPDF },
        { "AUTO,PDF", Format::MPDF, Format::PDF },
        { "AUTO,PNG", Format::JPG, Format::PNG },
        { "AUTO", Format::TIF, Format::TIF },       // the program's own choice
    };
    for (const Case& c : cases)
        EXPECT_EQ(withFormats(c.formats).formatFor(c.wanted), c.written) << c.formats;
    // Leaving -x out altogether behaves like "AUTO" alone: the wanted format comes back unchanged.
    const auto none = ScanUtilityOptions::fromArguments({ R"(-s="Auto")", R"(-p="/tmp")" });
    EXPECT_EQ(none.formatFor(Format::MPDF), Format::MPDF);
}

TEST(ScanUtilityWriter, PagesGetFreeNamesAndTheListEndsEveryLineWithCrLf)
{
    QTemporaryDir dir;
    QImage page(120, 80, QImage::Format_RGB888);
    page.fill(QColor(200, 30, 40));
    // 300 dpi in Qt's unit: 300 / 0.0254 is 11811 dots per metre.
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    // Occupies the plain name, so the writer has to move on to numbered ones; the content shows
    // later that the file was left as it was.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath("Scan_x.jpg"), "taken"));
    QString error;
    const QStringList jpegs = ScanUtilityWriter::writePages({ page, page }, Format::JPG, dir.path(), "Scan_x", &error);
    ASSERT_EQ(jpegs.size(), 2) << error.toStdString();
    EXPECT_EQ(testsupport::readFile(dir.filePath("Scan_x.jpg")), QByteArray("taken")) << "an existing file is kept";
    EXPECT_EQ(jpegs.at(0), dir.filePath("Scan_x_0001.jpg"));
    EXPECT_EQ(jpegs.at(1), dir.filePath("Scan_x_0002.jpg"));
    const QImage back(jpegs.at(0));
    EXPECT_EQ(back.size(), page.size());
    // JPEG is lossy, so size and resolution are compared rather than pixels. The tolerance of 40
    // dots per metre is about 1 dpi.
    EXPECT_NEAR(back.dotsPerMeterX(), 11811, 40);

    const QStringList pdf = ScanUtilityWriter::writePages({ page, page, page }, Format::MPDF, dir.path(), "Doc", &error);
    ASSERT_EQ(pdf.size(), 1);
    EXPECT_EQ(VWNWUtility::pdfPageNum(pdf.first()), 3);
    // The same base name again, with Doc.pdf already taken by the call above. PDF splits the pages
    // where MPDF kept them together, so two pages give two files.
    const QStringList single = ScanUtilityWriter::writePages({ page, page }, Format::PDF, dir.path(), "Doc", &error);
    ASSERT_EQ(single.size(), 2);
    EXPECT_EQ(VWNWUtility::pdfPageNum(single.last()), 1);

    const QString list = dir.filePath("list.txt");
    ASSERT_TRUE(ScanUtilityWriter::writeList(list, jpegs, &error));
    // The last line must end in CR LF too, not only the one between the paths.
    EXPECT_EQ(testsupport::readFile(list), (jpegs.at(0) + "\r\n" + jpegs.at(1) + "\r\n").toUtf8());
    // The Hidden flag is needed for the ".*" pattern, as Qt leaves dot files out of a listing
    // otherwise.
    EXPECT_EQ(QDir(dir.path()).entryList({ "*.tmp*", ".*" }, QDir::Files | QDir::Hidden).size(), 0)
        << "no temporary file is left";
}

// Scans are the user's pictures: files and the folder made for them get what the umask leaves,
// as any program's new files do.
TEST(ScanUtilityWriter, ScansAndTheirFolderTakeTheUmask)
{
    QTemporaryDir dir;
    QImage page(40, 30, QImage::Format_RGB888);
    page.fill(Qt::darkBlue);
    // The mask keeps the permission bits and drops the file type. A path that cannot be read gives
    // -1, which matches no expected mode.
    auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    // The umask belongs to the whole process and can only be read by setting it, so the old value
    // is kept to be put back at the end.
    const mode_t before = ::umask(022);
    // Each row is a mask with the modes it must leave: 0666 less 027 is 0640 for files, and 0777
    // less 027 is 0750 for folders.
    for (const auto& [mask, file, folder] : {std::tuple {022, 0644, 0755}, std::tuple {027, 0640, 0750}}) {
        ::umask(mode_t(mask));
        // The mask is printed in octal, as in "Pictures22/Lumeno", so each row gets fresh folders;
        // one made under the earlier mask would keep its old mode.
        const QString into = dir.filePath(QStringLiteral("Pictures%1/Lumeno").arg(mask, 0, 8));
        QString error;
        // One picture format and one PDF, so that both ways of encoding are covered.
        for (const Format format : {Format::JPG, Format::MPDF}) {
            const QStringList written = ScanUtilityWriter::writePages({ page }, format, into, "Scan", &error);
            ASSERT_EQ(written.size(), 1) << error.toStdString();
            EXPECT_EQ(modeOf(written.first()), file) << written.first().toStdString();
        }
        EXPECT_EQ(modeOf(into), folder);
        // The parent folder was made on the way and must follow the umask as well, not just the
        // innermost one.
        EXPECT_EQ(modeOf(QFileInfo(into).path()), folder);
    }
    ::umask(before);
}

// The return puts the -l tag into its own -f. For the project request it adds the list file as -d,
// while the plain scan request gets the tag alone although it has a list too.
TEST(ScanUtilityReturn, ReturnsWithTheTagAndForAProjectTheListFile)
{
    const auto own = ScanUtilityOptions::fromArguments(
        { R"(-s="Auto")", R"(-p="/s")", R"(-y="/s/list.txt")", R"(-f="LMQ_Scan")", R"(-l="ZUL_Scan")" });
    EXPECT_EQ(ScanUtilityReturn::launchOptions(own), QStringLiteral(R"(-f="ZUL_Scan")"));
    const auto project = ScanUtilityOptions::fromArguments({ R"(-s="DriverScan")", R"(-p="/w/src")",
                                                             R"(-y="/w/src/list.txt")", R"(-f="LMQ_WorkShop")",
                                                             R"(-l="ZUL_WorkShop_CalendarPrint:P1")", R"(-x="AUTO,JPG")" });
    EXPECT_EQ(ScanUtilityReturn::launchOptions(project),
              QStringLiteral(R"(-f="ZUL_WorkShop_CalendarPrint:P1" -d="/w/src/list.txt")"));
    const auto silent = ScanUtilityOptions::fromArguments({ R"(-s="Auto")", R"(-p="/s")" });
    // Without -l there is nothing to return to, which a null string reports.
    EXPECT_TRUE(ScanUtilityReturn::launchOptions(silent).isNull());
}

TEST(ScanUtilityScanner, StitchPutsTheHalvesSideBySide)
{
    QImage left(50, 40, QImage::Format_RGB888);
    left.fill(Qt::red);
    QImage right(30, 60, QImage::Format_RGB888);
    right.fill(Qt::blue);
    const QImage joined = ScanUtilityScanner::stitch(left, right);
    // The widths add up, 50 + 30 = 80, and the taller half sets the height, 60.
    ASSERT_EQ(joined.size(), QSize(80, 60));
    EXPECT_EQ(joined.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(joined.pixelColor(60, 50), QColor(Qt::blue));
    // This point lies under the left half, which ends after 40 rows, and shows the white fill.
    EXPECT_EQ(joined.pixelColor(10, 50), QColor(Qt::white));
    // One missing half gives a null image instead of the other half alone.
    EXPECT_TRUE(ScanUtilityScanner::stitch(left, QImage()).isNull());
}

} // namespace
