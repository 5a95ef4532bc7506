// The calendar work manager's solver on a small page of every entry kind, its month and grid
// rules, the page count of a new calendar, the time scale for automatic layout, and the
// calendar of the sample theme resized and undone.
#include "addons/calendarprint/workmanager/CalendarPrintWorkManager.h"

#include "platform/undo/UndoManager.h"
#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/XPath.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/layout/APPFCellElement.h"
#include "workdocs/layout/APPFSTextElement.h"
#include "workdocs/layout/APPPropertyElement.h"
#include "workdocs/layout/WKXFigureElement.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::DateComponents;

// Builds one named entry. The name is the key the tests look it up by, while calEntryType tells
// the solver what to write into it, so the two may differ, as in cell51 with type cell51-m.
QString entry(const QString& name, const QString& type, const QString& body = QStringLiteral("<fstext>x</fstext>"))
{
    // The three values go in through a single arg() call, so a percent sign inside the body would
    // not be taken for another placeholder.
    return QStringLiteral("<entry type=\"custom\" name=\"%1\" width=\"20\" height=\"20\"><param>"
                          "<property key=\"calEntryType\" value=\"%2\"/></param>%3</entry>")
        .arg(name, type, body);
}

// A page with one entry of each kind; the six colours are told apart by their red value.
QByteArray fixturePage(const QString& week = QStringLiteral("variable:sun"))
{
    // In this list the name and the type are the same word. The two digits of a cell are its row
    // and column: cell17 is the last column of the first row.
    QString entries;
    for (const char* e : { "year", "month", "day29", "day31", "week1", "week31", "wcell1", "wcell7", "mon", "sat",
                           "cell11", "cell17", "cell22", "cell32", "cell33" })
        entries += entry(QLatin1String(e), QLatin1String(e));
    // Two alternative cells for one grid place: the first has room for one number, the second for
    // two numbers and a separator figure. The solver shows one of them and hides the other.
    const QString twice = QStringLiteral("<fcell><fstext>a</fstext></fcell><fcell><fstext>b</fstext><fstext>c</fstext>"
                                         "<figure src=\"none\"/></fcell>");
    entries += entry(QStringLiteral("cell51"), QStringLiteral("cell51-m"), twice);
    entries += entry(QStringLiteral("cell52"), QStringLiteral("cell52-m"), twice);
    // Here the name and the type differ on purpose: the type marks the Sunday separator, and the
    // figure of a double cell must refer to it by its name, sep-sun.
    entries += entry(QStringLiteral("sep-sun"), QStringLiteral("msep-sun"), QStringLiteral("<fstext>/</fstext>"));
    // An entry without calEntryType and, below it, one with a type the solver does not fill. Both
    // must come through with their text unchanged.
    entries += QStringLiteral("<entry type=\"custom\" name=\"plain\"><fstext>keep</fstext></entry>");
    entries += entry(QStringLiteral("odd"), QStringLiteral("holiday"), QStringLiteral("<fstext>keep</fstext>"));
    // "next" shows the month after the page's first.
    entries += QStringLiteral("<entry type=\"custom\" name=\"next\"><param><property key=\"calEntryType\" value=\"month\"/>"
                              "<property key=\"calBasisMonth\" value=\"0+1\"/></param><fstext>x</fstext></entry>");
    // The page lists four font styles and six colours by position, so an index in the tests is a
    // place in these lists. The red value of each colour equals its index, which is what color()
    // relies on.
    const QString xml = QStringLiteral(
        "<wkx><template><page id=\"P1\"><app><param>"
        "<property key=\"calFont\" value=\"{font-family:'A';},{font-family:'B';},{font-family:'C';},{font-family:'D';}\"/>"
        "<property key=\"calTextColor\" value=\"#000000,#010000,#020000,#030000,#040000,#050000\"/>"
        "<property key=\"calMatrixBasisWeek\" value=\"%1\"/></param>%2</app></page></template></wkx>")
                            .arg(week, entries);
    return xml.toUtf8();
}

class Solver : public ::testing::Test {
protected:
    void SetUp() override { load(fixturePage()); }

    // Puts a single page into a new manager under the id that at() looks for. Tests call it again
    // to start from another page; nothing of the former manager's state carries over, and element
    // pointers taken from at() before must be fetched anew.
    void load(const QByteArray& page)
    {
        work = std::make_unique<CalendarPrintWorkManager>();
        work->setProjectFolderPath(folder.path());
        auto document = WKXPageDocument::fromData(page);
        ASSERT_TRUE(document);
        document->buildAppLayer(false);
        auto record = std::make_shared<WKXPageRecord>();
        // The record takes over the tree here, and document is empty afterwards. From then on the
        // page is reached through the manager's pageInfos().
        record->tree = std::move(document);
        work->insertPageInfos({ { QStringLiteral("WorkPageID0"), record } }, { 0 });
        ASSERT_EQ(work->pageIdList().size(), 1);
    }

    // Runs the solver for one calendar page. The defaults are Sunday first, no holidays and
    // display mode 0 for year, month and weekday. It may be called repeatedly on the same page,
    // each call writing over the texts of the one before.
    void solve(int year, int month, int basisWeek = 0, const QVariantList& holidays = {}, int yearMode = 0, int monthMode = 0,
               int weekdayMode = 0)
    {
        // The manager is given the address of the member source, so the list is stored there and
        // not in a local object that would end with this call.
        source.holidays = holidays;
        work->setHolidaySource(&source);
        // As the data manager does: the page's style, then the settings.
        QVariantMap settings = work->calendarInfo().value_or(QVariantMap());
        // Inserting a map replaces the keys it shares with the page's own style and keeps the
        // others. The page's calTextColor therefore stays in force, while calFont becomes F0 to
        // F3.
        settings.insert({ { "baseYear", year },
                          { "baseMonth", month },
                          { "basisWeek", basisWeek },
                          { "calendarType", 1 },
                          { "span", 1 },
                          { "yearDisplayMode", yearMode },
                          { "monthDisplayMode", monthMode },
                          { "weekdayDisplayMode", weekdayMode },
                          { "calFont", QStringList { "F0", "F1", "F2", "F3" } } });
        work->updateCalendar(settings, false);
    }

    // The name must be one that the loaded page has, since text() and color() use the result
    // without a check.
    APPEntryElement* at(const char* name) const
    {
        return work->pageInfos().value(QStringLiteral("WorkPageID0"))->entryElementInfo().value(QLatin1String(name));
    }
    static std::vector<APPFSTextElement*> textsOf(const platform::NSXMLNode* node)
    {
        // The leading dot limits the search to descendants of the given node, at any depth. That
        // lets the double cell test read the numbers of one alternative without those of the
        // other.
        std::vector<APPFSTextElement*> texts;
        for (platform::NSXMLNode* n : platform::XPath::nodesForXPath(node, QStringLiteral(".//fstext")))
            texts.push_back(dynamic_cast<APPFSTextElement*>(n));
        return texts;
    }
    QString text(const char* name) const { return textsOf(at(name)).front()->stringValue(); }
    // The colour index written (the fixture's red values are the indexes).
    int color(const char* name) const
    {
        const auto c = textsOf(at(name)).front()->color();
        // Index 0 is black with a red value of 0, so a text without any colour answers -1 to stay
        // distinct from it.
        return c ? c->red() : -1;
    }

    struct Holidays : ICalendarHolidaySource {
        QVariantList holidays;
        QVariantList currentHolidayList() const override { return holidays; }
    } source;
    QTemporaryDir folder;
    // Declared last and so destroyed first: the manager goes while the holiday source and the
    // project folder it was given still exist.
    std::unique_ptr<CalendarPrintWorkManager> work;
};

// A field of 0 is left open and matches anything. Ordinal 2 with weekday 2 is the second Monday of
// any month, weekdays being counted from Sunday as 1, and day 25 alone is the 25th of every month.
QVariantMap holiday(int year, int month, int day, int ordinal, int weekday)
{
    return { { "holidayName", "h" },
             { "holidayDateComp", QVariantMap { { "year", year }, { "month", month }, { "day", day },
                                                { "weekdayOrdinal", ordinal }, { "weekday", weekday } } } };
}

TEST(CalendarRules, MonthOffsetsWrapIntoNeighbouringYears)
{
    struct Case {
        int month, offset, year, expectedMonth;
    };
    // All cases start in 2013. Month 3 plus 11 is 14, which is February 2014. Sums of 0 or less go
    // back: 12 - 12 is 0, December 2012, and 1 - 13 is -12, December 2011.
    for (const Case& c : { Case { 3, 11, 2014, 2 }, Case { 1, -3, 2012, 10 }, Case { 1, -1, 2012, 12 },
                           Case { 12, -12, 2012, 12 }, Case { 1, -12, 2012, 1 },
                           Case { 1, -13, 2011, 12 }, Case { 5, 0, 2013, 5 },
                           Case { 12, 1, 2014, 1 }, Case { 1, 24, 2015, 1 } }) {
        SCOPED_TRACE(testing::Message() << c.month << " + " << c.offset);
        int year = 0, month = 0;
        CalendarPrintWorkManager::normalizeMonth(2013, c.month, c.offset, &year, &month);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.expectedMonth);
    }
}

TEST(CalendarRules, GridCellsAndPageCounts)
{
    // September 2013 begins on a Sunday; with Monday first its first row starts on 26 August.
    struct Cell {
        int row, column, week, day;
    };
    // Week 0 puts Sunday first and 1 puts Monday first. The result is not cut to the month: day 0
    // is 31 August, so -5 is 26 August, and the caller must blank such days. With Sunday first,
    // row 5 column 2 is 4 * 7 + 2 = 30.
    for (const Cell& c : { Cell { 1, 1, 0, 1 }, Cell { 1, 7, 0, 7 }, Cell { 1, 1, 1, -5 }, Cell { 1, 7, 1, 1 },
                           Cell { 2, 1, 1, 2 }, Cell { 5, 2, 0, 30 } }) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << c.column << " week " << c.week);
        EXPECT_EQ(CalendarPrintWorkManager::dayOfGridCell(2013, 9, c.row, c.column, c.week), c.day);
    }
    // June 2013 begins on a Saturday: Monday first puts day 1 in column 6.
    EXPECT_EQ(CalendarPrintWorkManager::dayOfGridCell(2013, 6, 1, 6, 1), 1);

    CalendarPrintWorkManager work;
    // The number in the name is the months on a page, and a year is split by it: 12 / 2 gives 6
    // pages. It has to be read whole, or CAL_12 would count as CAL_1. A size that is not known,
    // such as CAL_3, gives one page and not four, as does a missing number.
    for (const auto& [sub, pages] : { std::pair { "CAL_1", 12u }, std::pair { "CAL_2", 6u }, std::pair { "CAL_6", 2u },
                                      std::pair { "CAL_12", 1u }, std::pair { "CAL_", 1u }, std::pair { "", 1u },
                                      std::pair { "CAL_3", 1u }, std::pair { "Cal_1M", 12u }, std::pair { "Cal_6M", 2u },
                                      std::pair { "Cal_12M", 1u } })
        EXPECT_EQ(work.calculatePageNumber({}, QLatin1String(sub), {}, true, true), pages) << sub;
}

TEST(CalendarRules, HolidayForms)
{
    // One holiday of each form: a weekday by its ordinal, a full date and a day of the month. The
    // near misses in the table differ in one respect each, such as 2 September 2013, a first
    // Monday, or 16 October in 2014.
    const QVariantList holidays = { holiday(0, 0, 0, 2, 2), holiday(2013, 10, 16, 0, 0), holiday(0, 0, 25, 0, 0) };
    struct Case {
        int y, m, d;
        int color;
    };
    // 9 Sept 2013: second Monday; 16 Oct 2013: a fixed date; the 25th of every month; else
    // Sunday 4, Saturday 3, other days 2.
    for (const Case& c : { Case { 2013, 9, 9, 5 }, Case { 2013, 10, 14, 5 }, Case { 2013, 9, 2, 2 },
                           Case { 2013, 10, 16, 5 }, Case { 2013, 9, 16, 2 }, Case { 2014, 10, 16, 2 },
                           Case { 2013, 2, 25, 5 }, Case { 2013, 9, 1, 4 }, Case { 2013, 9, 7, 3 } }) {
        SCOPED_TRACE(testing::Message() << c.y << '-' << c.m << '-' << c.d);
        EXPECT_EQ(CalendarPrintWorkManager::colorIndexOfDate(platform::GregorianCalendar::normalized(c.y, c.m, c.d), holidays),
                  c.color);
    }
    // A date without fields must match nothing, although the list holds forms that leave the year
    // and month open.
    EXPECT_FALSE(CalendarPrintWorkManager::isHoliday(DateComponents {}, holidays)) << "no date";
}

TEST_F(Solver, FillsEveryKindOfEntry)
{
    // Both holidays fall on Mondays of September 2013: the 9th through the second-Monday rule and
    // the 16th as a fixed date.
    const QVariantList holidays = { holiday(0, 0, 0, 2, 2), holiday(2013, 9, 16, 0, 0) };
    solve(2013, 9, 0, holidays);
    struct Case {
        const char* entry;
        const char* text;
        int color;
    };
    // With Sunday first, cell22 is 7 + 2 = 9 and cell32 is 14 + 2 = 16, both in holiday colour 5,
    // while cell33 is Tuesday the 17th in colour 2. September has no 31st, so day31 and week31 are
    // emptied but still coloured as ordinary days. The entry next adds its own offset: 9 + 1 = 10.
    for (const Case& c : { Case { "year", "2013", 0 }, Case { "month", "9", 1 }, Case { "next", "10", 1 },
                           Case { "day29", "29", 4 }, Case { "day31", "", 2 }, Case { "week1", "Sun", 4 },
                           Case { "week31", "", 2 }, Case { "wcell1", "Sun", 4 }, Case { "wcell7", "Sat", 3 },
                           Case { "mon", "Mon", 2 }, Case { "sat", "Sat", 3 }, Case { "cell11", "1", 4 },
                           Case { "cell17", "7", 3 }, Case { "cell22", "9", 5 }, Case { "cell32", "16", 5 },
                           Case { "cell33", "17", 2 } }) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(text(c.entry), QLatin1String(c.text));
        EXPECT_EQ(color(c.entry), c.color);
    }
    // The chosen fonts go first in the page's style dictionaries: the date style (3) on the
    // grid cells, the month style (1) on the month.
    EXPECT_EQ(textsOf(at("cell11")).front()->fontFamily().value_or(QStringList()), (QStringList { "F3", "D" }));
    EXPECT_EQ(textsOf(at("month")).front()->fontFamily().value_or(QStringList()), (QStringList { "F1", "B" }));
    // Entries the solver has no value for keep the template's text; clearing them would lose the
    // design's fixed wording.
    EXPECT_EQ(text("plain"), "keep");
    EXPECT_EQ(text("odd"), "keep");
    EXPECT_EQ(text("sep-sun"), "/");
}

TEST_F(Solver, MondayStartAndDisplayModes)
{
    // Monday first, year mode 2 for the Japanese era and month mode 1 for the English name. The
    // era year counts 1989 as 1, so 2013 is 25.
    solve(2013, 9, 1, {}, 2, 1);
    // Day -5 (26 August, a Monday) is blank in the colour of its own weekday.
    EXPECT_EQ(text("cell11"), "");
    EXPECT_EQ(color("cell11"), 2);
    // 1 September 2013 is a Sunday, which moves to the last column when the week begins on Monday.
    // Its colour follows the weekday and not the column.
    EXPECT_EQ(text("cell17"), "1");
    EXPECT_EQ(color("cell17"), 4);
    EXPECT_EQ(text("wcell1"), "Mon");
    EXPECT_EQ(text("wcell7"), "Sun");
    EXPECT_EQ(color("wcell7"), 4);
    EXPECT_EQ(text("year"), QString::fromUtf8("平成25"));
    EXPECT_EQ(text("month"), "September");
    // The Japanese-only formats: month mode 2, weekday mode 1.
    solve(2013, 9, 0, {}, 0, 2, 1);
    // The second run on the same page replaces everything the first one wrote: the year goes back
    // to plain digits in mode 0, and the first column heading is Sunday again.
    EXPECT_EQ(text("month"), QString::fromUtf8("長月"));
    EXPECT_EQ(text("wcell1"), QString::fromUtf8("日"));
    EXPECT_EQ(text("year"), "2013");
    // Leap years decide 29 February.
    solve(2013, 2);
    // A day the month lacks is emptied, and the next run with a leap year must fill the same entry
    // again.
    EXPECT_EQ(text("day29"), "");
    solve(2012, 2);
    EXPECT_EQ(text("day29"), "29");
}

TEST_F(Solver, DoubleCellsShowTwoDaysOnlyWhenTheSecondExists)
{
    // June 2013 begins on a Saturday: the fifth row holds 23/30 and 24 (no 31 June).
    solve(2013, 6);
    // Collects the direct fcell children in page order: index 0 is the form with one number, index
    // 1 the form with two.
    const auto alternatives = [this](const char* name) {
        std::vector<APPFCellElement*> cells;
        for (platform::NSXMLElement* child : at(name)->childElements())
            if (auto* cell = dynamic_cast<APPFCellElement*>(child))
                cells.push_back(cell);
        return cells;
    };
    const auto doubled = alternatives("cell51");
    ASSERT_EQ(doubled.size(), 2u);
    EXPECT_FALSE(doubled[0]->display());
    EXPECT_TRUE(doubled[1]->display());
    // Only the texts of the visible alternative are read; the earlier day comes first.
    const auto texts = textsOf(doubled[1]);
    EXPECT_EQ(texts[0]->stringValue(), "23");
    EXPECT_EQ(texts[1]->stringValue(), "30");
    EXPECT_EQ(texts[1]->color()->red(), 4) << "30 June is a Sunday";
    const auto* figure = dynamic_cast<WKXFigureElement*>(doubled[1]->firstChildElement(QStringLiteral("figure")));
    ASSERT_TRUE(figure);
    // The solver replaces the template's src of none with a path to the separator entry, chosen by
    // the weekday of the upper day.
    EXPECT_EQ(figure->src().value_or(QString()), "./ancestor::page/app//entry[@name='sep-sun']")
        << "the separator of 23 June, a Sunday";

    // The visible form must be set on both alternatives, since exactly one of them may be drawn in
    // the same place.
    const auto single = alternatives("cell52");
    EXPECT_TRUE(single[0]->display());
    EXPECT_FALSE(single[1]->display());
    EXPECT_EQ(textsOf(single[0]).front()->stringValue(), "24");
    // The same cell in a month whose fifth row ends the month shows one number.
    solve(2013, 9);
    // In September 2013 this place holds the 29th, and 36 is no date. The display flags left by
    // the June run must be turned round again.
    EXPECT_TRUE(alternatives("cell51")[0]->display());
    EXPECT_EQ(textsOf(alternatives("cell51")[0]).front()->stringValue(), "29");
}

// The week start is kept in the page itself, as calMatrixBasisWeek, and read back from there by
// calendarInfo(). The value variable:sun reads as basisWeek 0 with isVariable 1.
TEST_F(Solver, TheWeekStartRoundTripsThroughThePage)
{
    auto info = work->calendarInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("basisWeek").toInt(), 0);
    EXPECT_EQ(info->value("isVariable").toInt(), 1);
    EXPECT_EQ(info->value("calTextColor").toList().size(), 6);
    solve(2013, 9, 1);
    // The page as saved, read again: Monday first.
    const QByteArray saved = work->pageInfos().value("WorkPageID0")->tree->xmlDataForSaving();
    EXPECT_TRUE(saved.contains("variable:mon")) << saved.toStdString();
    // load() makes a new manager, so the Monday start can only come from the saved bytes.
    load(saved);
    info = work->calendarInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("basisWeek").toInt(), 1);
    // A template that names no week start begins on Sunday.
    load(fixturePage(QStringLiteral("fixed:none")));
    EXPECT_EQ(work->calendarInfo()->value("basisWeek").toInt(), 0);
}

TEST_F(Solver, ATemplateWithTooFewColoursDrawsTheRestInBlack)
{
    // Leaves a single colour in the list. Its red value is 7, not 0, so that the first colour can
    // be told from the black used for missing ones.
    load(QString::fromUtf8(fixturePage()).replace("#000000,#010000,#020000,#030000,#040000,#050000", "#070000").toUtf8());
    solve(2013, 9);
    EXPECT_EQ(text("cell11"), "1");
    // 1 September is a Sunday and asks for index 4. The answer 0 means that black was really
    // written; a text without colour would give -1.
    EXPECT_EQ(color("cell11"), 0) << "index 4 is missing";
    EXPECT_EQ(color("year"), 7);
}

// createLayoutInfo() builds one time scale for each distinct base named in the designs, replaces
// the old scales with them and leaves the rest of the layout information as it is.
TEST(CalendarLayoutInfo, TimeScalesFromTheDesignsTimeSlices)
{
    QTemporaryDir project;
    QDir(project.path()).mkpath("work");
    QFile layout(project.filePath("work/layoutinfo.xml"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write("<layoutinfo><timescaleList><timescale id=\"old\"/></timescaleList><personList/></layoutinfo>");
    // Closing writes the buffered text to disk, so that the manager finds the complete file.
    layout.close();
    CalendarPrintWorkManager work;
    work.setProjectFolderPath(project.path());
    // The start of each time scale comes from these settings: the first day of the base month,
    // here 1 November 2014.
    work.setCalendarInfo({ { "baseYear", 2014 }, { "baseMonth", 11 }, { "calendarType", 1 } });
    // Four time slices in two entries reduce to two scales: month is named twice and counted once,
    // and Default shares one scale with the slice that has no base.
    const QString design = "<wkx xmlns:tqv=\"x\"><template><page><tqv:tqvPage>"
                           "<tqv:entry><tqv:order><tqv:timesliceList><tqv:timeslice base=\"month\"/>"
                           "<tqv:timeslice base=\"Default\"/></tqv:timesliceList></tqv:order></tqv:entry>"
                           "<tqv:entry><tqv:order><tqv:timesliceList><tqv:timeslice base=\"month\"/><tqv:timeslice/>"
                           "</tqv:timesliceList></tqv:order></tqv:entry></tqv:tqvPage></page></template></wkx>";
    const auto result = work.createLayoutInfo({ design }, { "a.jpg" });
    ASSERT_TRUE(result);
    auto document = platform::NSXMLDocument::fromData(result->toUtf8());
    ASSERT_TRUE(document);
    const auto scales = platform::XPath::nodesForXPath(document.get(), "/layoutinfo/timescaleList/timescale");
    ASSERT_EQ(scales.size(), 2u) << result->toStdString();
    const auto* first = static_cast<platform::NSXMLElement*>(scales[0]);
    EXPECT_EQ(first->attribute("id"), "month");
    EXPECT_FALSE(static_cast<platform::NSXMLElement*>(scales[1])->hasAttribute("id")) << "default counts as no name";
    const auto* start = platform::XPath::firstElementForXPath(first, "basetime/dateTime");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->attribute("year"), "2014");
    EXPECT_EQ(start->attribute("month"), "11");
    EXPECT_EQ(start->attribute("day"), "1");
    // The slice is a length and not a date: one month, whereas the base time above names month 11.
    EXPECT_EQ(platform::XPath::firstElementForXPath(first, "slice/dateTime")->attribute("month"), "1");
    EXPECT_EQ(platform::XPath::nodesForXPath(document.get(), "/layoutinfo/personList").size(), 1u);
    // Without photos the information stays as it was.
    const auto unchanged = work.createLayoutInfo({ design }, {});
    // The old scale is still found here, so the call above handed its result back without
    // replacing the stored information.
    ASSERT_TRUE(unchanged);
    EXPECT_TRUE(unchanged->contains("old"));
}

// The sample theme's calendar: twelve monthly pages, reduced to six two-month pages and back
// in one undo step.
TEST(CalendarOfTheSampleTheme, ResizingKeepsTheOrderAndUndoesInOneStep)
{
    // The templates are found through an environment variable, which must name the application
    // folder; without any theme there the test stops at the check below.
    const QDir root(qEnvironmentVariable("LUMENO_APP_DIR") + "/AddOn/CalendarPrint/template");
    const QStringList themes = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(themes.isEmpty());
    QTemporaryDir project;
    ThemeUtility utility;
    const auto theme = utility.getThemeFromDirectory(root.filePath(themes.front()));
    ASSERT_TRUE(theme);
    quint32 error = 0;
    ASSERT_TRUE(utility.copyTheme(&*theme, project.path(), &error));
    QDir(project.path()).mkpath("work");
    platform::UndoManager undo;
    // No event loop runs here to open and close undo groups, so each step is bracketed by hand
    // with beginUndoGrouping() and endUndoGrouping().
    undo.setGroupsByEvent(false);
    CalendarPrintWorkManager work;
    work.setProjectFolderPath(project.path());
    work.setUndoManager(&undo);
    const QString subCategory = "Cal_1M";
    const QString layout = theme->value("DefaultPaperInfo").toMap().value("DefaultLayout").toMap().value("LayoutFile").toString();
    ASSERT_FALSE(layout.isEmpty());
    ASSERT_TRUE(work.createDesign(layout, {}, 2, &subCategory, 0, false, false, 0));
    ASSERT_EQ(work.pageIdList().size(), 12);
    // The page ids in their first order, kept to check both which pages survive the reduction and
    // that undo puts them all back in place.
    const QStringList twelve = work.pageIdList();
    const QVariantMap tmpl { { "LayoutWKXFileName", layout },
                             { "BGFileName", QVariantMap { { "background_type", 1 }, { "background_original_name", "" } } } };
    QVariantMap settings = work.calendarInfo().value_or(QVariantMap());
    EXPECT_EQ(settings.value("calFont").toStringList().size(), 4);
    settings.insert("baseYear", 2013);
    settings.insert("baseMonth", 11);
    settings.insert("span", 12);
    settings.insert("calendarType", 1);
    // The settings are passed by address because createCalendar() also writes to them; the
    // pageOrder checked further down is its answer.
    work.createCalendar(&settings, tmpl, false);
    // Looks the page up by its present position each time, so after a resize or an undo the same
    // number may mean another page.
    const auto monthOf = [&](int page) {
        return work.pageInfos().value(work.pageIdList().at(page))->entryElementInfo().value("cal_month")->stringValue();
    };
    // Page n shows month 11 + n: page 2 is 13, which wraps to January 2014.
    EXPECT_EQ(monthOf(0), "11");
    EXPECT_EQ(monthOf(2), "1") << "January of the next year";
    EXPECT_EQ(work.pageInfos().value(work.pageIdList().at(0))->entryElementInfo().value("cal_cell11")->stringValue(), "")
        << "1 November 2013 is a Friday";

    // A layout change keeps the calendar texts (the template's own say month 1), and so does
    // its undo.
    const QString first = work.pageIdList().front();
    undo.beginUndoGrouping();
    work.changeLayout(layout, { first }, {}, 2, 3);
    undo.endUndoGrouping();
    ASSERT_EQ(work.pageIdList().front(), first);
    EXPECT_EQ(monthOf(0), "11");
    // Friday is column 6 with Sunday first, so the first day of November is in cell16.
    EXPECT_EQ(work.pageInfos().value(first)->entryElementInfo().value("cal_cell16")->stringValue(), "1");
    // Takes back the layout change alone; the calendar made before it must still be there for the
    // resize.
    undo.undo();
    EXPECT_EQ(monthOf(0), "11");

    // Two months on a page over the same span of 12 leave 12 / 2 = 6 pages.
    settings.insert("calendarType", 2);
    settings.insert("pageOrder", work.pageIdList());
    undo.beginUndoGrouping();
    work.createCalendar(&settings, tmpl, true);
    undo.endUndoGrouping();
    ASSERT_EQ(work.pageIdList().size(), 6);
    // The first six pages are kept under their ids and the later ones removed, so existing pages
    // are reused and not made anew.
    EXPECT_EQ(settings.value("pageOrder").toStringList(), twelve.mid(0, 6));
    EXPECT_EQ(monthOf(1), "1") << "the second page begins two months later";

    undo.undo();
    // One undo has to restore the removed pages, their order, the month texts and the calendar
    // type together. Page 1 is December again, and page 11 is 11 + 11 = 22, October 2014.
    ASSERT_EQ(work.pageIdList().size(), 12);
    EXPECT_EQ(work.pageIdList(), twelve);
    EXPECT_EQ(monthOf(1), "12");
    EXPECT_EQ(monthOf(11), "10");
    EXPECT_EQ(work.calendarType(), 1);
}

} // namespace
