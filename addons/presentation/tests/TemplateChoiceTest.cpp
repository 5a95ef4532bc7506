// The theme page of a proposal, chosen from copies of the staged sample themes.
#include "addons/presentation/ScenarioDefine.h"
#include "addons/presentation/ScenarioTemplate.h"
#include "platform/testsupport/TestSupport.h"
#include "templates/utility/TemplateUtility.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TemplateChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing staging folder
        // is reported here with its path and not as a failed choice later.
        ASSERT_TRUE(QFileInfo(staged("CollagePrint")).isDir()) << staged("CollagePrint").toStdString();
    }
    static QString staged(const char* addOn)
    {
        // With the variable unset this becomes a path under /AddOn at the root, which the check in
        // SetUp then reports.
        return qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/AddOn/") + QLatin1String(addOn);
    }
    // Neither root exists until install copies a theme into it. A test fills just the one it is
    // about, so the choice also has to cope with the other root being absent.
    QString installed() const { return m_dir.filePath(QStringLiteral("AddOn")); }
    QString downloaded() const { return m_dir.filePath(QStringLiteral("User/AddOn")); }
    void install(const QString& root, const char* addOn)
    {
        ASSERT_TRUE(testsupport::copyTree(staged(addOn), root + QLatin1Char('/') + QLatin1String(addOn)));
    }
    // A collage scenario with one region entry. An empty size list is a valid input and means no
    // limit on paper, which is different from having no entry for the region.
    static ScenarioSettings collage(const char* region, std::initializer_list<ScenarioPrintSize> sizes)
    {
        ScenarioSettings s;
        s.scenarioId = QStringLiteral("CL_Basic");
        s.artifactType = 1;
        s.proposedTarget = 3;
        s.printSettings.append({QString::fromLatin1(region), QList<ScenarioPrintSize>(sizes)});
        return s;
    }
    testsupport::TempHome m_home;
    QTemporaryDir m_dir;
};

TEST_F(TemplateChoice, APageIsOfferedWhenItHasRoomAndItsPaperIsAllowedInTheRegion)
{
    install(installed(), "CollagePrint");
    const ScenarioSettings a4 = collage("Other", {{QStringLiteral("A4"), QStringLiteral("Portrait")}});
    QString path;
    // The status and the path are separate answers: 0 with an empty path means the search ran and
    // nothing fitted, while 10 is expected below when region or paper rules leave no page.
    ASSERT_EQ(ScenarioTemplateChoice::getTemplateFilePath(a4, 100, QStringLiteral("Other"), installed(), downloaded(), &path), 0u);
    ASSERT_FALSE(path.isEmpty());
    // One of the theme's A4 portrait layouts.
    static const QRegularExpression a4Layout(QStringLiteral("/CollagePrint/template/org.lumeno.collage.simple.lmq/template/wkx/CL_Basic_A4_P(_[0-9]+)?\\.wkx$"));
    EXPECT_TRUE(a4Layout.match(path).hasMatch()) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile());
    // Zero means no layout counted yet. Counts of 6, 3 and 5 would take room through 6, 3 and 3,
    // so it ends as the smallest slot count among the A4 portrait layouts beside the chosen one.
    unsigned room = 0;
    for (const QFileInfo& layout : QDir(QFileInfo(path).absolutePath()).entryInfoList({QStringLiteral("CL_Basic_A4_P*.wkx")})) {
        const unsigned count = TemplateUtility::getAllPageImageSlotCount(layout.filePath());
        room = room == 0 ? count : std::min(room, count);
    }
    // Also keeps room - 1 below from wrapping round to a huge unsigned number, which would count
    // as plenty of photos.
    ASSERT_GT(room, 0u);

    // Exactly enough photos for the smallest layout, and one too few.
    EXPECT_EQ(ScenarioTemplateChoice::getTemplateFilePath(a4, room, QStringLiteral("Other"), installed(), downloaded(), &path), 0u);
    EXPECT_FALSE(path.isEmpty());
    // With smallest layouts of 3 slots, 3 photos still find a page and 2 find none. The path must
    // come back empty, not keep the value from the call before.
    EXPECT_EQ(ScenarioTemplateChoice::getTemplateFilePath(a4, room - 1, QStringLiteral("Other"), installed(), downloaded(), &path), 0u);
    EXPECT_TRUE(path.isEmpty());

    // No region entry for the user's region; no allowed paper among the pages.
    EXPECT_EQ(ScenarioTemplateChoice::getTemplateFilePath(a4, 100, QStringLiteral("JP"), installed(), downloaded(), &path), 10u);
    // The region matches this time, but the sample has no A4 landscape page for this scenario, so
    // the paper rule alone causes the 10.
    const ScenarioSettings post = collage("Other", {{QStringLiteral("A4"), QStringLiteral("Landscape")}});
    EXPECT_EQ(ScenarioTemplateChoice::getTemplateFilePath(post, 100, QStringLiteral("Other"), installed(), downloaded(), &path), 10u);
    // A region without sizes takes every paper.
    const ScenarioSettings any = collage("Other", {});
    ASSERT_EQ(ScenarioTemplateChoice::getTemplateFilePath(any, 100, QStringLiteral("Other"), installed(), downloaded(), &path), 0u);
    // Only the scenario part of the file name is checked, because without a size list a layout of
    // another paper may be chosen.
    EXPECT_TRUE(path.contains(u"/wkx/CL_Basic_")) << path.toStdString();

    // Another scenario id, or a card scenario, finds nothing.
    ScenarioSettings other = any;
    other.scenarioId = QStringLiteral("CL_Other");
    EXPECT_EQ(ScenarioTemplateChoice::getTemplateFilePath(other, 100, QStringLiteral("Other"), installed(), downloaded(), &path), 0u);
    EXPECT_TRUE(path.isEmpty());
    ScenarioSettings card = any;
    // The scenario id stays CL_Basic, so this shows that the artifact type must match as well as
    // the id.
    card.artifactType = 2;
    EXPECT_EQ(ScenarioTemplateChoice::getTemplateFilePath(card, 100, QStringLiteral("Other"), installed(), downloaded(), &path), 0u);
    EXPECT_TRUE(path.isEmpty());
}

TEST_F(TemplateChoice, DownloadedThemesCountAndANoImageScenarioNeedsNoRoom)
{
    // Only the downloaded root is filled, so the path found must start there.
    install(downloaded(), "CollagePrint");
    ScenarioSettings s = collage("US", {});
    QString path;
    ASSERT_EQ(ScenarioTemplateChoice::getTemplateFilePath(s, 100, QStringLiteral("US"), installed(), downloaded(), &path), 0u);
    EXPECT_TRUE(path.startsWith(downloaded())) << path.toStdString();
    // Target 6 drops the room check: zero photos still get a page, whereas target 3 in the test
    // above gets none with one photo too few.
    s.proposedTarget = 6;
    ASSERT_EQ(ScenarioTemplateChoice::getTemplateFilePath(s, 0, QStringLiteral("US"), installed(), downloaded(), &path), 0u);
    EXPECT_FALSE(path.isEmpty());
}

// The slot count of a calendar page is its own slots times the pages needed for the span. With one
// month per page and 2 slots, twelve months offer 24 and six months 12.
TEST_F(TemplateChoice, ACalendarPageOffersItsSlotsOncePerPageOfTheSpan)
{
    install(installed(), "CalendarPrint");
    // The sample calendar made a one-month-per-page theme.
    const QString themeXml = installed() + "/CalendarPrint/template/org.lumeno.calendar.simple.lmq/template/theme.xml";
    // Guards the sample itself: the scenario id set below has to equal this subcategory, or the
    // page list would be empty for a reason unrelated to slots.
    ASSERT_TRUE(testsupport::readFile(themeXml).contains("subCategory=\"Cal_1M\""));
    ScenarioSettings s;
    s.scenarioId = QStringLiteral("Cal_1M");
    s.artifactType = 3;
    s.calendarType = 3; // twelve months
    const QList<ScenarioTemplate> pages = ScenarioTemplateChoice::createTemplateInfo(
        installed() + "/CalendarPrint", s, ScenarioTemplateChoice::category(ScenarioDefine::kCalendar));
    ASSERT_FALSE(pages.isEmpty());
    const unsigned perPage = TemplateUtility::getAllPageImageSlotCount(pages.first().wkxFileName);
    ASSERT_GT(perPage, 0u);
    EXPECT_EQ(ScenarioTemplateChoice::getCalendarMonthPerPage(pages.first().wkxFileName), 1u);
    EXPECT_EQ(pages.first().slotCount, 12 * perPage);
    s.calendarType = 2; // six months
    EXPECT_EQ(ScenarioTemplateChoice::createTemplateInfo(installed() + "/CalendarPrint", s, QStringLiteral("calendar"))
                  .first()
                  .slotCount,
              6 * perPage);
}

// Type 0 and type 1 start in the month after the run, so 3 December 2015 gives January 2016. Type
// 2 starts in January of the next year, even for a run in July.
TEST(CalendarData, YearMonthAndSpanFromTheRunDate)
{
    struct Row {
        QDate run;
        // These types start at 0 for spans of 1, 6 and 12 months. The scenario settings in the
        // calendar page test use 2 and 3 for six and twelve, so the two numberings must not be
        // mixed.
        int calendarType;
        unsigned year, month, span;
    };
    const Row rows[] = {
        {QDate(2015, 5, 3), 0, 2015, 6, 1},  {QDate(2015, 12, 3), 0, 2016, 1, 1}, {QDate(2015, 12, 3), 1, 2016, 1, 6},
        {QDate(2015, 7, 3), 1, 2015, 8, 6},  {QDate(2015, 7, 3), 2, 2016, 1, 12}, {QDate(2015, 12, 31), 2, 2016, 1, 12},
    };
    for (const Row& row : rows) {
        const QDateTime d(row.run, QTime(10, 0));
        EXPECT_EQ(ScenarioTemplateChoice::getCreateCalendarYear(d, ScenarioDefine::kCalendar, row.calendarType), row.year);
        EXPECT_EQ(ScenarioTemplateChoice::getCreateCalendarMonth(d, ScenarioDefine::kCalendar, row.calendarType), row.month);
        EXPECT_EQ(ScenarioTemplateChoice::getCreateCalendarPeriod(ScenarioDefine::kCalendar, row.calendarType), row.span);
        // The same date and type give year 0 for a card, since only a calendar has a start date.
        EXPECT_EQ(ScenarioTemplateChoice::getCreateCalendarYear(d, ScenarioDefine::kCard, row.calendarType), 0u);
    }
}

} // namespace
