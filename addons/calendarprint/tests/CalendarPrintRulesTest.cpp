// The calendar add-on's rules without a screen: the holiday period, order, texts and list
// comparison; the settings' first month, change tests, colour repair and the stored form; the
// launch options; and the two dialogs' choices.
#include "addons/calendarprint/main/CalendarDateComponentsArchive.h"
#include "addons/calendarprint/main/CalendarHolidayRules.h"
#include "addons/calendarprint/main/CalendarPrintHolidaySettingDialogController.h"
#include "addons/calendarprint/main/CalendarPrintSettingDialogController.h"
#include "addons/calendarprint/main/CalendarPrintTexts.h"
#include "addons/calendarprint/tests/CalendarPrintFixture.h"

#include "common/settings/GXFolderPath.h"
#include "controls/hud/GXExpander.h"
#include "controls/hud/GXTableView.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/widgets/FontPopUpButton.h"
#include "editor/view/EditViewStatus.h"
#include "platform/core/PropertyList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Components = CalendarDateComponentsArchive;

// The ordinal comes before the weekday here, in the order that components() takes them. Zero
// leaves a part open: year and month 0 mean every month, and a holiday has either a day or an
// ordinal with a weekday. Weekdays count from 1 for Sunday to 7 for Saturday, so (2013, 3, 0, 2,
// 2) is the second Monday of March 2013.
QVariantMap holiday(const QString& name, int y, int m, int d, int o, int w)
{
    return { { "holidayName", name }, { "holidayDateComp", Components::components(y, m, d, o, w) } };
}

TEST(HolidayRules, PeriodAcrossTheYearEnd)
{
    struct Case {
        int y, m;
        bool inside;
    };
    // October 2012 for six months: October 2012 to March 2013.
    for (const Case& c : { Case { 2012, 10, true }, Case { 2012, 12, true }, Case { 2013, 2, true }, Case { 2013, 3, true },
                           Case { 2013, 4, false }, Case { 2012, 9, false }, Case { 2012, 2, false }, Case { 2014, 1, false },
                           Case { 0, 0, true } }) {
        // The trace names the year and month of the failing row, since all rows share one
        // expectation.
        SCOPED_TRACE(testing::Message() << c.y << '-' << c.m);
        // The last month is 10 + 6 - 1 = 15, which is month 3 of the next year. February 2012 and
        // January 2014 have months that occur in the period but the wrong year, so comparing
        // months alone would let them in. Year and month 0 recur in every period and count as
        // inside.
        EXPECT_EQ(CalendarHolidayRules::isDateIncludedPeriod(c.y, c.m, 2012, 10, 6), c.inside);
    }
    // Within one year: March to May 2013.
    EXPECT_TRUE(CalendarHolidayRules::isDateIncludedPeriod(2013, 5, 2013, 3, 3));
    // Three months from March end at 3 + 3 - 1 = 5, so June is the first month outside.
    EXPECT_FALSE(CalendarHolidayRules::isDateIncludedPeriod(2013, 6, 2013, 3, 3));
    // April lies between March and May, but the year is the next one.
    EXPECT_FALSE(CalendarHolidayRules::isDateIncludedPeriod(2014, 4, 2013, 3, 3));
}

TEST(HolidayRules, OrderTextsAndComparison)
{
    // The list starts out of order on purpose. Recurring holidays go before dated ones, a fixed
    // day goes before a weekday rule, and equal dates are ordered by name with numbers read as
    // numbers: "Day 2" comes before "Day 10", which a plain text order would reverse.
    QList<QVariantMap> list = { holiday("Day 10", 2013, 3, 1, 0, 0), holiday("first Sunday", 0, 0, 0, 1, 1),
                                holiday("Day 2", 2013, 3, 1, 0, 0), holiday("monthly", 0, 0, 1, 0, 0) };
    // compareHoliday gives a signed result, while std::sort needs a strict "comes before". Testing
    // for less than 0 makes equal holidays compare as false both ways, as the sort requires.
    std::sort(list.begin(), list.end(),
              [](const QVariantMap& a, const QVariantMap& b) { return CalendarHolidayRules::compareHoliday(a, b) < 0; });
    QStringList names;
    for (const QVariantMap& h : list)
        names.append(h.value("holidayName").toString());
    EXPECT_EQ(names, (QStringList { "monthly", "first Sunday", "Day 2", "Day 10" }));

    // The text lookup is handed in as a function, so displayText takes its words from the caller.
    const auto text = &CalendarPrintTexts::text;
    EXPECT_EQ(CalendarHolidayRules::displayText(Components::components(2013, 3, 20, 0, 0), text), "3/20/2013");
    // Ordinal 2 with weekday 2 reads as second Monday, because weekday 1 is Sunday.
    EXPECT_EQ(CalendarHolidayRules::displayText(Components::components(2013, 3, 0, 2, 2), text), "3/2013, second Monday");
    EXPECT_EQ(CalendarHolidayRules::displayText(Components::components(0, 0, 25, 0, 0), text), "Every month, day 25");
    EXPECT_EQ(CalendarHolidayRules::displayText(Components::components(0, 0, 0, 5, 7), text), "Every month, fifth Saturday");
    // Ordinal 9 and weekday 0 both lie outside the name lists, so each shows as a question mark of
    // its own.
    EXPECT_EQ(CalendarHolidayRules::displayText(Components::components(0, 0, 0, 9, 0), text), "Every month, ? ?")
        << "a damaged record shows, without reading past the tables";

    const QVariantMap a = holiday("A", 2013, 3, 1, 0, 0), b = holiday("B", 0, 0, 0, 2, 2);
    EXPECT_FALSE(CalendarHolidayRules::isChangedHolidayList({ a, b }, { b, a })) << "order does not count";
    // Both lists have two entries, and a is present in both. The first a uses up its one partner,
    // which leaves the second without a match, so the lists count as different.
    EXPECT_TRUE(CalendarHolidayRules::isChangedHolidayList({ a, a }, { a, b })) << "each needs a partner of its own";
    EXPECT_TRUE(CalendarHolidayRules::isChangedHolidayList({ a }, { a, b }));
    // The names are equal and the dates differ by one day, so the date has to take part in the
    // comparison.
    EXPECT_TRUE(CalendarHolidayRules::isChangedHolidayList({ holiday("A", 2013, 3, 2, 0, 0) }, { a }));
    EXPECT_FALSE(CalendarHolidayRules::isChangedHolidayList({}, {}));
}

TEST(CalendarSettings, FirstMonthChangesAndStoredForm)
{
    struct Case {
        QDate today;
        int year, month;
    };
    // No year cap: a clock in 2035 starts in 2035; only a clock before 2012 is taken as wrong.
    for (const Case& c : { Case { QDate(2020, 6, 15), 2020, 6 }, Case { QDate(2035, 3, 1), 2035, 3 },
                           Case { QDate(2011, 8, 1), 2012, 1 }, Case { QDate(), 2012, 1 } }) {
        // An invalid QDate is treated like a clock before 2012 and gives January 2012. August 2011
        // also moves to month 1 and does not keep its own month.
        int y = 0, m = 0;
        CalendarPrintDataManager::firstMonthOfNewCalendar(c.today, &y, &m);
        EXPECT_EQ(y, c.year) << c.today.toString().toStdString();
        EXPECT_EQ(m, c.month);
    }

    const QVariantList colors { QColor(1, 2, 3), QColor(4, 5, 6) };
    // Besides the lists, the calendar's own values are plain numbers, and several are 0. That
    // matters for the check of a missing key further down.
    const QVariantMap base { { "baseYear", 2013 }, { "baseMonth", 1 },       { "span", 12 },
                             { "basisWeek", 0 },   { "yearDisplayMode", 0 }, { "monthDisplayMode", 0 },
                             { "weekdayDisplayMode", 0 }, { "calFont", QStringList { "A", "B" } }, { "calTextColor", colors } };
    EXPECT_FALSE(CalendarPrintDataManager::isChangedCalendarInfo(base, base));
    // Each pair changes one key of the base. The lists are compared by element: another second
    // font, a colour list that is one shorter, and a colour whose blue part goes from 6 to 7 are
    // changes too.
    for (const auto& [key, value] : { std::pair<QString, QVariant> { "span", 6 }, { "basisWeek", 1 },
                                      { "calFont", QStringList { "A", "C" } },
                                      { "calTextColor", QVariantList { QColor(1, 2, 3) } },
                                      { "calTextColor", QVariantList { QColor(1, 2, 3), QColor(4, 5, 7) } } }) {
        QVariantMap changed = base;
        changed.insert(key, value);
        EXPECT_TRUE(CalendarPrintDataManager::isChangedCalendarInfo(changed, base)) << key.toStdString();
    }
    // The removed key held 0, and a missing value also reads as 0 through toInt(). The change is
    // seen only if presence is compared as well as value.
    QVariantMap missing = base;
    missing.remove("weekdayDisplayMode");
    EXPECT_TRUE(CalendarPrintDataManager::isChangedCalendarInfo(missing, base));

    // A colour without an RGB form keeps the old one; one without an old one stays new.
    const QVariantList repaired
        = CalendarPrintDataManager::checkColorInfo({ QColor(9, 9, 9), QColor(), QColor() }, { QColor(1, 1, 1), QColor(2, 2, 2) });
    // The result is as long as the new list, three entries, although the old list has two. The
    // third colour has no old one to fall back on and still has to be valid.
    ASSERT_EQ(repaired.size(), 3);
    EXPECT_EQ(repaired[0].value<QColor>(), QColor(9, 9, 9));
    EXPECT_EQ(repaired[1].value<QColor>(), QColor(2, 2, 2));
    EXPECT_TRUE(repaired[2].value<QColor>().isValid()) << "never an empty colour for the solver";

    // A holiday list and an unknown key go in together: storing must drop the first and keep the
    // second.
    QVariantMap withHolidays = base;
    withHolidays.insert("holidayList", QVariantList { holiday("A", 0, 0, 1, 0, 0) });
    withHolidays.insert("extra", "kept");
    const QVariantMap stored = CalendarPrintDataManager::serializeCalendarInfo(withHolidays);
    EXPECT_FALSE(stored.contains("holidayList"));
    // A QColor is not a property list type, so the conversion succeeds only if the colours were
    // turned into data first.
    const auto bytes = platform::PropertyList::toData(stored);
    ASSERT_TRUE(bytes) << "the stored form is a property list";
    // The way back goes through real property list bytes and not just the map in memory, so types
    // that change on the way would show here.
    const QVariantMap back = CalendarPrintDataManager::deserializeCalendarInfo(platform::PropertyList::fromData(*bytes)->toMap());
    EXPECT_EQ(back.value("calTextColor").toList(), colors);
    EXPECT_EQ(back.value("extra").toString(), "kept");
    EXPECT_EQ(back.value("calFont").toStringList(), base.value("calFont").toStringList());

    // The archive has to give back the same five parts, including the zeros that mark a part as
    // open.
    const QVariantMap c = Components::components(2013, 4, 0, 2, 3);
    EXPECT_EQ(Components::componentsFromArchive(Components::archivedData(c)), c);
    // Data that is no archive gives an empty result, which callers can test for, and not a date
    // made of zeros.
    EXPECT_FALSE(Components::componentsFromArchive(QByteArray("junk")));
}

using CalendarAddOn = caltest::AddOnTest;

TEST_F(CalendarAddOn, LaunchOptionsServeTheScanReturnAndTheShowCase)
{
    caltest::TestEditView view;
    view.setPrintMain(&main);
    // Options are refused before initialize(), whatever they say. The same status would hide the
    // real checks below, so the view is initialized before the table of cases runs.
    EXPECT_EQ(view.setExecParameters("-f=\"QDK_DispWorkWSCalendar\""), kStatusNotInitialized);
    view.initialize();
    EXPECT_TRUE(view.isDisplayCast());
    // The theme has to be in place before createProject, which needs one to build the project
    // from.
    ASSERT_FALSE(caltest::installSampleTheme(host.dataRoot).isEmpty());
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    const QString id = info.value("identifier").toString();
    const QString project = view.projectFileManager()->pathAddOnXPrintWorkXPrintLmq();
    // Writes a list file with the given path on its first line. The second line shows that further
    // lines do no harm, since the good file has one too. The file is closed, and so flushed, when
    // the local QFile goes out of scope, before the caller can use the path.
    const auto listFile = [&](const QString& name, const QString& firstLine) {
        const QString path = home.file(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write((firstLine + "\nsecond line\n").toUtf8());
        return path;
    };
    const QString good = listFile("good.txt", project);
    // This folder exists but is no calendar project, while the next path lies in the right place
    // and does not exist. Both must be refused.
    const QString outside = listFile("outside.txt", home.path());
    const QString removed = listFile("removed.txt", host.dataRoot + "/CalendarPrint/work/gone.lmq");
    // Proposed works in the Showcase folder, each with the list file the proposal run writes.
    const QString showcase = GXFolderPath::usersShowcaseFolderPath();
    const auto proposal = edittest::writeProposal;
    const QString proposed = listFile("proposed.txt", proposal(1, "QDK_DispWorkWSCalendar"));
    // This proposal was written for another option name, so the calendar must not open it although
    // its folder is in the right place.
    const QString card = listFile("card.txt", proposal(2, "QDK_DispWorkWSCard"));
    const QString unlisted = listFile("unlisted.txt", proposal(3, QString()));
    // The same names outside our Showcase folder, and a climb out of it.
    QDir().mkpath(home.file("Showcase/PRInfo00001/PRInfo00001.lmq/work"));
    // The folder names match a real proposal exactly; just the folder above them differs.
    const QString lookalike = listFile("lookalike.txt", home.file("Showcase/PRInfo00001/PRInfo00001.lmq"));
    // The text starts with the Showcase path, so a comparison of beginnings would accept it. The
    // two steps up leave PRInfo00001 and then the Showcase folder itself, so the path ends beside
    // that folder and not in it.
    const QString climbs = listFile("climbs.txt", showcase + "/PRInfo00001/../../PRInfo00001/PRInfo00001.lmq");
    // The last field says whether the user must be told of the refusal, which does not follow from
    // the status alone.
    struct Case {
        QString options;
        StatusCode status;
        bool message;
    };
    // Options that are malformed, or whose list file is absent, are refused without a message.
    // Once a list file has been read and names a work that cannot be shown, the user gets one.
    // Accepted options give none. The row with the project made above has to stay last, because
    // the path check after the loop reads what it leaves behind.
    for (const Case& c : { Case { "", kStatusInvalidArgument, false },
                           Case { "-f=\"ZUL_WorkShop_CalendarPrint:" + id + "\"", kStatusOK, false },
                           Case { "-f=\"ZUL_WorkShop_CalendarPrint:../" + id + "\"", kStatusInvalidArgument, false },
                           Case { "-f=\"QDK_DispWorkWSCalendar:x\" -d=\"" + good + "\"", kStatusInvalidArgument, false },
                           Case { "-f=\"QDK_DispWorkWSCalendar\"", kStatusInvalidArgument, false },
                           Case { "-f=\"QDK_DispWorkWSCalendar\" -d=\"" + home.file("none.txt") + "\"", kStatusInvalidArgument, false },
                           Case { "-f=\"QDK_DispWorkWSCalendar\" -d=\"" + outside + "\"", kStatusInvalidArgument, true },
                           Case { "-f=\"QDK_DispWorkWSCalendar\" -d=\"" + removed + "\"", kStatusInvalidArgument, true },
                           Case { "-f=\"QDK_DispWorkWSCalendar\" -d=\"" + card + "\"", kStatusInvalidArgument, true },
                           Case { "-f=\"QDK_DispWorkWSCalendar\" -d=\"" + unlisted + "\"", kStatusInvalidArgument, true },
                           Case { "-f=\"QDK_DispWorkWSCalendar\" -d=\"" + lookalike + "\"", kStatusInvalidArgument, true },
                           Case { "-f=\"QDK_DispWorkWSCalendar\" -d=\"" + climbs + "\"", kStatusInvalidArgument, true },
                           Case { "-f=\"QDK_DispWorkWSCalendar\" -d=\"" + proposed + "\"", kStatusOK, false },
                           Case { "-f=\"QDK_DispWorkWSCalendar\" -d=\"" + good + "\"", kStatusOK, false } }) {
        SCOPED_TRACE(c.options.toStdString());
        // Messages of the row before would otherwise count for this one.
        host.messages.clear();
        EXPECT_EQ(view.setExecParameters(c.options), c.status);
        QCoreApplication::processEvents(); // a refusal is told from the event loop
        EXPECT_EQ(!host.messages.isEmpty(), c.message) << host.messages.join(" / ").toStdString();
    }
    // The proposed work was accepted one row earlier, so this also shows that a later accepted
    // option replaces the path.
    EXPECT_EQ(view.showCaseProjectPath(), project);
    view.unInitialize();
}

TEST(HolidayDialog, ChoicesFollowThePeriodAndTheTableKeepsItsOrder)
{
    CalendarPrintHolidaySettingDialogController dialog;
    // April 2013 is the month just after the period, and February 2012 in the next holiday lies
    // before it.
    const QVariantMap outside = holiday("April", 2013, 4, 1, 0, 0);
    const QVariantMap earlier = holiday("Old", 2012, 2, 1, 0, 0);
    // Six months from October 2012 end in March 2013. The base values have to be set before
    // initSettingDialog, which builds the choices and the table from them.
    dialog.setHolidayBaseInfo({ { "holidayYear", 2012 }, { "holidayMonth", 10 }, { "holidaySpan", 6 },
                                { "holidayList", QVariantList { holiday("Feb", 2013, 2, 11, 0, 0), outside, earlier } } });
    dialog.initSettingDialog();
    EXPECT_EQ(dialog.strPeriod(), "Period: 10/2012 to 3/2013");
    QStringList months;
    for (const auto& c : dialog.monthChoices())
        months.append(c.dispString);
    // The six months have indexes 0 to 5, and the recurring choice follows at index 6. The
    // chooseMonth calls below count on these positions.
    EXPECT_EQ(months, (QStringList { "10/2012", "11/2012", "12/2012", "1/2013", "2/2013", "3/2013", "Every month" }));
    ASSERT_EQ(dialog.holidays().size(), 1);
    EXPECT_EQ(dialog.holidays().front().strHolidayName, "Feb");
    // Holidays outside the period do not show in the table, but they are held in a list of their
    // own and not dropped.
    EXPECT_EQ(dialog.outsideHolidays().size(), 2);

    dialog.chooseMonth(4); // February 2013
    // The day choices follow the chosen month: 28 for February 2013, which is no leap year, and 31
    // for the recurring choice, since a day there has to fit the longest month.
    EXPECT_EQ(dialog.dayChoices().size(), 28);
    dialog.chooseDay(9);
    dialog.chooseMonth(6); // every month
    EXPECT_EQ(dialog.dayChoices().size(), 31);
    EXPECT_FALSE(dialog.isAddEnabled()) << "no holiday without a name";
    // The action is called although its button is disabled, to show that the action itself refuses
    // an empty name.
    dialog.actionAddButton();
    EXPECT_EQ(dialog.holidays().size(), 1);
    dialog.setHolidayName("Payday");
    // Choices count from 0, so index 24 is day 25, as the stored date below confirms.
    dialog.chooseDay(24);
    dialog.actionAddButton();
    ASSERT_EQ(dialog.holidays().size(), 2);
    EXPECT_EQ(dialog.holidays().front().strHolidayName, "Payday") << "every-month holidays first";
    // The new holiday was sorted to the top, and the selection moves to where it landed, not to
    // the end of the table.
    EXPECT_EQ(dialog.selectedRow(), 0);
    EXPECT_EQ(dialog.holidays().front().datecmpHoliday, Components::components(0, 0, 25, 0, 0));

    // A weekday holiday: selecting it shows its ordinal and weekday; Edit only for a change.
    dialog.setSpecifyTheDay(false);
    // Index 1 is November 2012. Ordinal and weekday indexes also count from 0, while the stored
    // values count from 1, so index 1 in both gives the second Monday.
    dialog.chooseMonth(1);
    dialog.chooseOrdinal(1);
    dialog.chooseWeekday(1);
    dialog.setHolidayName("Second Monday");
    dialog.actionAddButton();
    ASSERT_EQ(dialog.holidays().size(), 3);
    // The row is asked for and not assumed, because the sort order decides where the new holiday
    // goes.
    const int row = dialog.selectedRow();
    EXPECT_EQ(dialog.holidays()[row].strHolidayDate, "11/2012, second Monday");
    // Selecting another row and coming back fills the controls from the stored holiday, so they
    // match it exactly and there is nothing to edit yet.
    dialog.selectRow(0);
    dialog.selectRow(row);
    EXPECT_FALSE(dialog.isEditEnabled());
    dialog.setHolidayName("2nd Monday");
    EXPECT_TRUE(dialog.isEditEnabled());
    dialog.actionEditButton();
    // The row is looked up again, since a new name can change the sort position.
    EXPECT_EQ(dialog.holidays()[dialog.selectedRow()].strHolidayName, "2nd Monday");
    EXPECT_FALSE(dialog.isEditEnabled());
    EXPECT_TRUE(dialog.actionDeleteButton(false));
    EXPECT_EQ(dialog.holidays().size(), 2);
}

TEST(SettingsDialog, ChoicesByInterfaceLanguageAndCalendarType)
{
    CalendarPrintSettingDialogController english;
    english.initLocale("English");
    // The formats are given as 2, which is past the end of both lists under this language: one
    // year format and two month formats. No span is given, which tests the default.
    english.setPreSettingValue({ { "baseYear", 2019 }, { "baseMonth", 4 }, { "calendarType", 6 }, { "yearDisplayMode", 2 },
                                 { "monthDisplayMode", 2 }, { "isVariable", 1 } });
    english.initSettingDialog();
    EXPECT_EQ(english.yearFormats(), QStringList { "2019" });
    EXPECT_EQ(english.monthFormats(), (QStringList { "4", "April" }));
    EXPECT_EQ(english.yearFormat(), 0) << "Japanese-only formats load as the first";
    EXPECT_EQ(english.monthFormat(), 0);
    // Type 6 offers periods of 6 and 12 months, in contrast to type 1, which offers twelve
    // choices.
    EXPECT_EQ(english.periodChoices(), (QList<int> { 6, 12 }));
    EXPECT_EQ(english.numPeriod(), 12) << "no span stored: the largest choice";
    // The list of years reaches at least 2032, although the base year is 2019.
    EXPECT_GE(english.yearChoices().back(), 2032);
    QVariantMap result;
    english.dialogInfo(&result);
    EXPECT_EQ(result.value("baseYear").toInt(), 2019);
    EXPECT_EQ(result.value("calendarType").toInt(), 6);
    // The caller reads the whole result back, so a value that came in with the settings has to go
    // out again.
    EXPECT_EQ(result.value("isVariable").toInt(), 1);
    EXPECT_FALSE(result.contains("holidayList"));

    CalendarPrintSettingDialogController japanese;
    // The interface language as Linux names it.
    japanese.initLocale("ja_JP");
    // A span of 7 is kept only because type 5 falls back to type 1, whose periods include it. Year
    // format 2 is valid here, as this language has three.
    japanese.setPreSettingValue({ { "baseYear", 2019 }, { "calendarType", 5 }, { "span", 7 }, { "yearDisplayMode", 2 } });
    japanese.initSettingDialog();
    ASSERT_EQ(japanese.yearFormats().size(), 3);
    // The era year is counted as 2019 - 1988 = 31. The next era began in May 2019, so the first
    // day of the year decides which name is shown.
    EXPECT_EQ(japanese.yearFormats()[2], QString::fromUtf8("平成31")) << "the era of 1 January 2019";
    EXPECT_EQ(japanese.yearFormat(), 2);
    EXPECT_EQ(japanese.periodChoices().size(), 12) << "calendar type 5 is taken as 1";
    EXPECT_EQ(japanese.numPeriod(), 7);
    // The format texts are built from the year, so a new year makes new ones and the choice
    // returns to the first.
    japanese.setNumBaseYear(2020);
    EXPECT_EQ(japanese.yearFormat(), 0) << "another year starts the formats again";

    // Years outside the list show January of the first year; later years extend the list.
    CalendarPrintSettingDialogController early;
    early.setPreSettingValue({ { "baseYear", 2005 }, { "baseMonth", 7 } });
    early.initSettingDialog();
    // Year and month fall back together: July 2005 becomes January 2012, not July 2012.
    EXPECT_EQ(early.numBaseYear(), 2012);
    EXPECT_EQ(early.numBaseMonth(), 1);
    CalendarPrintSettingDialogController late;
    late.setPreSettingValue({ { "baseYear", 2090 }, { "baseMonth", 7 } });
    late.initSettingDialog();
    EXPECT_EQ(late.numBaseYear(), 2090);
    EXPECT_EQ(late.numBaseMonth(), 7);

    // The holiday dialog's OK replaces the holidays, its Cancel keeps them.
    const QVariantList kept { holiday("Kept", 0, 0, 1, 0, 0) };
    // The runner set below takes the place of showing the holiday dialog, so the test decides the
    // answer without a modal window.
    CalendarPrintSettingDialogController withHolidays;
    withHolidays.setPreSettingValue({ { "holidayList", kept } });
    withHolidays.initSettingDialog();
    // The runner fills the output list and still answers false, as a cancelled dialog would. The
    // list must then be ignored.
    withHolidays.setHolidayDialogRunner([](CalendarPrintHolidaySettingDialogController&, QVariantList* out) {
        out->append(holiday("New", 0, 0, 2, 0, 0));
        return false;
    });
    withHolidays.actionHolidayButton();
    EXPECT_EQ(withHolidays.holidayList(), kept);
    // The dialog is initialized inside the runner because nothing else opens it here. Its single
    // holiday is the kept one, which also shows that the cancelled run left no trace.
    withHolidays.setHolidayDialogRunner([](CalendarPrintHolidaySettingDialogController& dialog, QVariantList* out) {
        dialog.initSettingDialog();
        EXPECT_EQ(dialog.holidays().size(), 1) << "the dialog sees the holidays being edited";
        out->append(holiday("New", 0, 0, 2, 0, 0));
        return true;
    });
    withHolidays.actionHolidayButton();
    // One entry means that the new list took the place of the old one and was not added to it.
    ASSERT_EQ(withHolidays.holidayList().size(), 1);
    EXPECT_EQ(withHolidays.holidayList().front().toMap().value("holidayName").toString(), "New");
}

} // namespace

namespace {

// Changes just the path of the plug-in that init() loads, so the loading and checking code under
// test is the real one.
class PluginAt : public CalendarPrintDataManager {
public:
    explicit PluginAt(QString path) : m_path(std::move(path)) {}

protected:
    // The override takes effect because init() is called on the finished object. A call from the
    // base constructor would still reach the base version.
    QString workManagerPluginPath() const override { return m_path; }

private:
    QString m_path;
};

TEST(CalendarWorkManagerPlugin, OnlyTheCalendarsOwnWorkManagerIsTaken)
{
    // The built plug-ins are found through an environment variable, so it has to be set for this
    // test; unset, it reads as empty and the path starts at /AddOn.
    const QString folder = qEnvironmentVariable("LUMENO_APP_DIR") + "/AddOn/CalendarPrint/";
    PluginAt missing(folder + "kslmqnosuchworkmanager.plugin");
    EXPECT_FALSE(missing.init()) << "no plain work manager in its place";
    EXPECT_FALSE(missing.calWorkManager());
    // A bundle whose principal class is no work manager (the add-on's entry bundle).
    PluginAt foreign(folder + "kslmqcalendarprint.plugin");
    // The bundle exists, so the refusal comes from the kind of class it holds and not from a
    // missing file.
    EXPECT_FALSE(foreign.init());
    PluginAt own(caltest::workManagerPlugin());
    ASSERT_TRUE(own.init());
    EXPECT_TRUE(own.calWorkManager());
    EXPECT_EQ(own.optionalEvacuateItems(), QStringList { "CalendarPrintDetailSettings.plist" });
    EXPECT_EQ(own.category(), 2);
}

} // namespace

TEST(SettingsDialog, OneSectionOpenAtATimeWithItsLineHidden)
{
    using Dialog = CalendarPrintSettingDialogController;
    Dialog dialog;
    dialog.initSettingDialog();
    // The window is shown so that the layout gives the sections real positions and the click below
    // has a visible target.
    dialog.window()->show();
    const QList<Dialog::Section> sections { Dialog::BaseSetting, Dialog::YearStyle, Dialog::MonthStyle, Dialog::DayOfTheWeekStyle };
    // Besides collecting the open sections, this checks two rules for all four: the content is
    // visible exactly when its section is open, and the separator line exactly when it is folded.
    // Each later call therefore tests the whole column again.
    auto openOnes = [&] {
        QList<int> open;
        for (Dialog::Section s : sections) {
            GXExpander* e = dialog.sectionExpander(s);
            EXPECT_EQ(e->targetView()->isHidden(), !e->expand());
            EXPECT_EQ(dialog.sectionSeparator(s)->isHidden(), e->expand()) << "section " << s;
            if (e->expand())
                open << s;
        }
        return open;
    };
    EXPECT_EQ(openOnes(), QList<int> { Dialog::BaseSetting });

    // A click on a folded section's title opens it and folds the open one; the column closes up.
    GXExpander* year = dialog.sectionExpander(Dialog::YearStyle);
    // The click goes to the expander at the centre of its title, so it takes the path of a user's
    // click and not that of setExpand.
    QTest::mouseClick(year, Qt::LeftButton, {}, year->titleText()->geometry().center());
    EXPECT_EQ(openOnes(), QList<int> { Dialog::YearStyle });
    GXExpander* base = dialog.sectionExpander(Dialog::BaseSetting);
    // The extra pixel is the separator line, which shows because the base section is folded.
    EXPECT_EQ(year->y(), base->y() + base->height() + 1) << "the folded base section takes its header and line only";
    // An open section has no line, so its content starts right under the header, and the next
    // header follows right after the content.
    EXPECT_EQ(year->targetView()->y(), year->y() + year->height());
    EXPECT_EQ(dialog.sectionExpander(Dialog::MonthStyle)->y(), year->targetView()->y() + year->targetView()->height());

    // Folding the only open section opens it again.
    year->setExpand(false);
    EXPECT_EQ(openOnes(), QList<int> { Dialog::YearStyle });
    // Opening a section from code has to fold the others just as a click does.
    dialog.sectionExpander(Dialog::DayOfTheWeekStyle)->setExpand(true);
    EXPECT_EQ(openOnes(), QList<int> { Dialog::DayOfTheWeekStyle });
    dialog.window()->hide();
}

TEST(SettingsDialog, FontsAreChosenByNameAndAnUnknownOneIsKept)
{
    QStringList families;
    // Entries whose shown name differs from the family name are left out, because a family is
    // later looked up in the pop-up by its text. Repeated families are skipped so that the first
    // two differ.
    for (const FontPopUpButton::FontInfo& info : FontPopUpButton::fontInfoList())
        if (info.displayName == info.font.family() && !families.contains(info.font.family()))
            families << info.font.family();
    if (families.size() < 2)
        GTEST_SKIP() << "fewer than two font families installed";
    CalendarPrintSettingDialogController dialog;
    // Four fonts are given by position, with a name that is not installed in the second place. Its
    // neighbours must load normally.
    dialog.setPreSettingValue({ { "calFont", QStringList { families[0], "No Such Font", families[1], families[0] } } });
    dialog.initSettingDialog();
    EXPECT_EQ(dialog.fontPopup(0)->selectedFont().family(), families[0]);
    EXPECT_EQ(dialog.fontPopup(2)->selectedFont().family(), families[1]);

    // The user picks another weekday-name font.
    FontPopUpButton* weekday = dialog.fontPopup(2);
    const int other = weekday->findText(families[0]);
    ASSERT_GE(other, 0);
    weekday->setCurrentIndex(other);
    // In Qt, setCurrentIndex does not send activated(), which stands for a choice by the user. The
    // test sends it so that the dialog takes the new font.
    emit weekday->activated(other);
    QVariantMap result;
    dialog.dialogInfo(&result);
    // The third font changed, and the name that is not installed came back as it was given. Saving
    // must not replace it with whatever the pop-up shows in its place.
    EXPECT_EQ(result.value("calFont").toStringList(), (QStringList { families[0], "No Such Font", families[0], families[0] }));
}

TEST(HolidayDialog, TheTableLightsTheRowUnderThePointerAndEditsTheClickedOne)
{
    CalendarPrintHolidaySettingDialogController dialog;
    // The recurring holiday sorts first although it is given second, so Payday is row 0 and Second
    // Monday is row 1 in the checks below.
    dialog.setHolidayBaseInfo({ { "holidayYear", 2012 }, { "holidayMonth", 10 }, { "holidaySpan", 6 },
                                { "holidayList", QVariantList { holiday("Second Monday", 2012, 11, 0, 2, 2),
                                                                holiday("Payday", 0, 0, 25, 0, 0) } } });
    bool ran = false;
    // showPanel does not return while the dialog is open, so the checks are queued beforehand and
    // run inside its event loop.
    QTimer::singleShot(0, [&] {
        ran = true;
        GXTableView* table = dialog.table();
        QWidget* rows = table->viewport();
        ASSERT_EQ(table->rowCount(), 2);
        // The rectangle is in viewport coordinates, the same ones that the grabbed image and the
        // mouse events below use.
        auto rowRect = [&](int row) { return QRect(0, table->rowViewportPosition(row), rows->width(), table->rowHeight(row)); };
        // Pixels of a row drawn in the select colour (the normal text colour is darker).
        auto lit = [&](int row) {
            // Counts the bright pixels in a row. The rectangle is cut to the image first, so that
            // a row reaching past the viewport does not read outside it.
            const QImage image = rows->grab().toImage();
            const QRect r = rowRect(row) & image.rect();
            int count = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    count += qGray(image.pixel(x, y)) > 235;
            return count;
        };
        // A row number of -1 means that the pointer is over no row.
        EXPECT_EQ(table->mouseOverRow(), -1);
        EXPECT_EQ(lit(0) + lit(1), 0) << "no row selected or hovered";

        const QPoint overSecond = rowRect(1).center();
        // The event goes straight to the viewport with no button pressed, so the result does not
        // depend on where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, overSecond, rows->mapToGlobal(overSecond), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(rows, &move);
        EXPECT_EQ(table->mouseOverRow(), 1);
        EXPECT_GT(lit(1), 0);
        EXPECT_EQ(lit(0), 0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(rows, &leave);
        EXPECT_EQ(table->mouseOverRow(), -1);
        EXPECT_EQ(lit(1), 0) << "leaving the table restores the row";

        // A click selects the row (lit while selected) and fills the controls; only a change enables Edit.
        QTest::mouseClick(rows, Qt::LeftButton, {}, overSecond);
        // The pointer leaves again after the click, so that the bright row checked below comes
        // from the selection and not from hovering.
        QApplication::sendEvent(rows, &leave);
        ASSERT_EQ(dialog.selectedRow(), 1);
        EXPECT_EQ(dialog.nameField()->text(), "Second Monday");
        EXPECT_GT(lit(1), 0);
        EXPECT_FALSE(dialog.isEditEnabled());
        // The typed text is added to the name already in the field, which then differs from the
        // stored one and makes Edit available.
        QTest::keyClicks(dialog.nameField(), " off");
        EXPECT_TRUE(dialog.isEditEnabled());
        dialog.actionEditButton();
        EXPECT_EQ(table->item(1, 1)->text(), "Second Monday off");
        // Ends the modal loop with code 1, for which showPanel below returns true and hands out
        // the list.
        dialog.stopModalWithCode(1);
    });
    QVariantList out;
    EXPECT_TRUE(dialog.showPanel(&out, nullptr));
    // Without this flag the test could pass with none of the checks in the lambda having run.
    EXPECT_TRUE(ran);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[1].toMap().value("holidayName").toString(), "Second Monday off");
    // Renaming must leave the date as it was, with its ordinal and weekday.
    EXPECT_EQ(out[1].toMap().value("holidayDateComp").toMap(), Components::components(2012, 11, 0, 2, 2));
}
