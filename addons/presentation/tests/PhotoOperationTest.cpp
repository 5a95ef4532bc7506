// The date rules and photo operations of the proposals.
#include "addons/presentation/ProposalReference.h"
#include "addons/presentation/ScenarioFileOperation.h"

#include <gtest/gtest.h>

namespace {

// Noon is the default so that ordinary dates lie clear of the day limits; range ends pass 0 or 23,
// 59, 59 explicitly.
QDateTime at(int y, int m, int d, int h = 12, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Periods 1 to 4 reach back a year, six months, a month or a week and end one second before the
// run's day. Periods 5, 6, 7 and 9 take the last whole quarter, half-year, year or month, and 8
// the whole current year. Where the target month is too short the day is clamped: six months
// before 31 August 2015 is 28 February.
TEST(ProposalDates, PeriodRanges)
{
    struct Row {
        int period;
        QDateTime run;
        QDateTime from;
        QDateTime to;
    };
    // Rows with empty ends are periods that give no range: 5 outside the month after a quarter, 6
    // in March, and 12 at any rate on the date tried.
    const Row rows[] = {
        {1, at(2016, 3, 1), at(2015, 3, 1, 0), at(2016, 2, 29, 23, 59, 59)},
        {1, at(2015, 3, 1), at(2014, 3, 1, 0), at(2015, 2, 28, 23, 59, 59)},
        {2, at(2015, 8, 31), at(2015, 2, 28, 0), at(2015, 8, 30, 23, 59, 59)},
        {3, at(2015, 3, 31), at(2015, 2, 28, 0), at(2015, 3, 30, 23, 59, 59)},
        {4, at(2015, 1, 3), at(2014, 12, 27, 0), at(2015, 1, 2, 23, 59, 59)},
        {5, at(2015, 1, 3), at(2014, 10, 1, 0), at(2014, 12, 31, 23, 59, 59)},
        {5, at(2015, 10, 3), at(2015, 7, 1, 0), at(2015, 9, 30, 23, 59, 59)},
        {5, at(2015, 5, 3), {}, {}},
        {6, at(2015, 6, 3), at(2014, 7, 1, 0), at(2014, 12, 31, 23, 59, 59)},
        {6, at(2015, 12, 3), at(2015, 1, 1, 0), at(2015, 6, 30, 23, 59, 59)},
        {6, at(2015, 3, 3), {}, {}},
        {7, at(2015, 3, 3), at(2014, 1, 1, 0), at(2014, 12, 31, 23, 59, 59)},
        {8, at(2015, 3, 3), at(2015, 1, 1, 0), at(2015, 12, 31, 23, 59, 59)},
        {9, at(2015, 1, 31), at(2014, 12, 1, 0), at(2014, 12, 31, 23, 59, 59)},
        {9, at(2016, 3, 31), at(2016, 2, 1, 0), at(2016, 2, 29, 23, 59, 59)},
        {12, at(2016, 3, 31), {}, {}},
    };
    for (const Row& row : rows) {
        const DateRange r = ProposalReference::getRangeDate(row.run, row.period);
        // An empty expected end is an invalid QDateTime, which equals another invalid one, so
        // these two checks also cover the rows without a range.
        EXPECT_EQ(r.from, row.from) << row.period << " " << row.run.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.to, row.to) << row.period << " " << row.run.toString(Qt::ISODate).toStdString();
    }
}

// One comma-separated value mixes several kinds of parts, and each reader picks out its own: 10xxx
// the timing, 15xxx the photo period, 19xxx the proposal limit. Parts of other kinds are skipped,
// so "15001,19002" puts no restriction on the month and fires in July.
TEST(ProposalDates, TimingPartsRestrictTheMonthAndLimitsAndPeriodsAreFound)
{
    struct Row {
        const char* value;
        int month;
        bool fires;
    };
    // 10014 covers two months across the turn of the year, December and January, and stops in
    // February. An empty value restricts nothing.
    const Row rows[] = {
        {"10008", 1, true},         {"10008", 2, false},  {"10014,15001", 12, true}, {"10014", 1, true},
        {"10014", 2, false},        {"10001", 5, true},   {"15001,19002", 7, true},  {"10020", 7, true},
        {"10024", 11, true},        {"10015", 2, true},   {"10015", 3, false},       {"10004,10009", 6, false},
        {"", 3, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ProposalReference::checkTiming(at(2015, row.month, 10), QString::fromLatin1(row.value)), row.fires)
            << row.value << " in " << row.month;
    // The limit is the number after 19000, so 19004 gives 4. 19099 doesn't count as a limit: next
    // to 19003 the result stays 3, and alone it gives 0.
    EXPECT_EQ(ProposalReference::getProposalLimit(QStringLiteral("19002,15001,19004")), 4);
    EXPECT_EQ(ProposalReference::getProposalLimit(QStringLiteral("19003,19099")), 3);
    EXPECT_EQ(ProposalReference::getProposalLimit(QStringLiteral("19099")), 0);
    // Two 15xxx parts are present and the result is 7, from 15007, although 15001 stands later.
    // For the timing below, 10014 wins over the earlier 10008.
    EXPECT_EQ(ProposalReference::getSelectPeriodPhotos(QStringLiteral("10008,15007,15001")), 7);
    EXPECT_EQ(ProposalReference::lastTiming(QStringLiteral("10008,15007,10014")), 14);
}

// Makes a photo that targetPhotos accepts: a .jpg path, type 1 and state 40. A test then changes
// the one property it is about, so a dropped photo points to that property.
ProposalPhoto photo(qint64 id, const QDateTime& taken, unsigned rating = 0, unsigned prints = 0, unsigned browses = 0)
{
    ProposalPhoto p;
    p.fileId = id;
    p.path = QStringLiteral("/photos/%1.jpg").arg(id);
    p.takenDateTime = taken;
    p.fileType = 1;
    p.fileState = 40;
    p.rating = rating;
    p.printCount = prints;
    p.browseCount = browses;
    return p;
}

// Keeps the order of the list, so comparing ids checks the sorting as well as the selection.
QList<qint64> ids(const ProposalPhotoList& list)
{
    QList<qint64> out;
    for (const ProposalPhoto& p : list)
        out.append(p.fileId);
    return out;
}

// Goes from the basic filter to the period filters. The filter ignores the case of the extension,
// drops the PNG and the photo in state 5, and leaves the rest in their input order.
TEST(ProposalPhotos, TargetsRangesAndEveryYearsQuarter)
{
    ProposalPhoto png = photo(9, at(2015, 2, 1));
    png.path = QStringLiteral("/photos/a.png");
    ProposalPhoto upper = photo(8, at(2015, 2, 1));
    upper.path = QStringLiteral("/photos/A.JPG");
    ProposalPhoto registering = photo(7, at(2015, 2, 1));
    registering.fileState = 5;
    EXPECT_EQ(ids(ScenarioFileOperation::targetPhotos({png, upper, registering, photo(1, at(2015, 2, 1))})),
              (QList<qint64>{8, 1}));

    // Both ends of a range belong to it.
    const ProposalPhotoList days {photo(1, at(2015, 3, 1, 0)), photo(2, at(2016, 2, 29, 23, 59, 59)),
                                  photo(3, at(2016, 3, 1, 0)), photo(4, at(2015, 2, 28, 23, 59, 59))};
    // Period 1 on 1 March 2016 runs from 1 March 2015 00:00:00 to 29 February 2016 23:59:59.
    // Photos 1 and 2 sit exactly on the ends; 3 and 4 are one second outside.
    EXPECT_EQ(ids(ScenarioFileOperation::getPeriodFileList(days, at(2016, 3, 1), 1)), (QList<qint64>{1, 2}));
    // A period without a range means no filtering here, so all four photos come back rather than
    // none.
    EXPECT_EQ(ids(ScenarioFileOperation::getPeriodFileList(days, at(2016, 3, 1), 12)), (QList<qint64>{1, 2, 3, 4}));

    // Period 10 in April: the first quarter of every year from the oldest photo's on.
    const ProposalPhotoList years {photo(1, at(2014, 2, 1)), photo(2, at(2012, 6, 1)), photo(3, at(2013, 3, 31)),
                                   photo(4, at(2015, 1, 2)), photo(5, at(2015, 4, 2))};
    // The oldest photo, from June 2012, sets the first year though it isn't in a first quarter
    // itself. The years are then gathered in turn, which puts photo 3 (2013) before photo 1
    // (2014); photo 5, from April, is left out.
    EXPECT_EQ(ids(ScenarioFileOperation::getCumulativeFileObjList(years, at(2015, 4, 10), 10)),
              (QList<qint64>{3, 1, 4}));
    // May doesn't follow the end of a quarter, so the result is empty, unlike the unfiltered list
    // above. Without photos there is no oldest year to start from, and the result is empty too.
    EXPECT_TRUE(ScenarioFileOperation::getCumulativeFileObjList(years, at(2015, 5, 10), 10).isEmpty());
    EXPECT_TRUE(ScenarioFileOperation::getCumulativeFileObjList({}, at(2015, 4, 10), 10).isEmpty());
}

// A birthday on 29 February is the hardest case for the age limit, and the photos sit on both
// sides of each end. The result is optional: no value means the condition asks for no selection by
// person, which differs from an empty list.
TEST(ProposalPhotos, APersonsPhotosUpToAnAge)
{
    ProposalPerson child;
    child.personId = 1;
    child.birthday = QDate(2012, 2, 29);
    const ProposalPhotoList files {photo(1, at(2012, 2, 29, 0)), photo(2, at(2017, 2, 28, 23, 59, 59)),
                                   photo(3, at(2017, 3, 1, 0)), photo(4, at(2017, 3, 1, 0, 0, 1)),
                                   photo(5, at(2012, 2, 28, 23))};
    // 29 February plus five years is 1 March in a common year, at 00:00.
    EXPECT_EQ(ScenarioFileOperation::getBirthDayDate(child.birthday, 5), at(2017, 3, 1, 0));
    // 2016 is a leap year, so the day itself exists and nothing shifts. QDate::addYears would give
    // 28 February for 2017, and photo 2, taken late that day, would then fall outside the five
    // years.
    EXPECT_EQ(ScenarioFileOperation::getBirthDayDate(child.birthday, 4), at(2016, 2, 29, 0));
    const auto toFive = ScenarioFileOperation::createPersonFileList(files, at(2020, 1, 1), QStringLiteral("15105"), child);
    ASSERT_TRUE(toFive.has_value());
    // 15105 means up to the fifth birthday. Both ends count: photo 1 at 00:00 on the day of birth
    // and photo 3 at 00:00 on 1 March 2017 are in, while photo 4, one second later, is out.
    EXPECT_EQ(ids(*toFive), (QList<qint64>{1, 2, 3}));
    // "15100" leaves the age parts and falls back to the period.
    const auto byPeriod =
        ScenarioFileOperation::createPersonFileList(files, at(2018, 1, 10), QStringLiteral("15100,15007"), child);
    ASSERT_TRUE(byPeriod.has_value());
    // 15007 is period 7, the calendar year before the run, here 2017. Photo 4 is in this time,
    // since no age limit applies.
    EXPECT_EQ(ids(*byPeriod), (QList<qint64>{2, 3, 4}));
    // 10008 is a timing part, with neither an age nor a period to select by, so there is no value
    // at all.
    EXPECT_FALSE(ScenarioFileOperation::createPersonFileList(files, at(2018, 1, 10), QStringLiteral("10008"), child));
}

// A relation type counts members only when the needed roles come together, and otherwise gives 0.
// Persons 1 and 6 make two members of type 2; add a 5 and the same persons count as three of type
// 1 and none of type 2. In {2, 3, 9, 1} only three of the four count for type 0.
TEST(ProposalPhotos, FamilyCounts)
{
    // Numbers the persons from 1, so a type given twice, like the two 6s in the last row, makes
    // two separate persons. The fields are filled by position and depend on the member order of
    // ProposalPerson.
    auto persons = [](std::initializer_list<int> types) {
        QList<ProposalPerson> out;
        qint64 id = 0;
        for (const int t : types)
            out.append({++id, t, {}, 2, {}});
        return out;
    };
    struct Row {
        std::initializer_list<int> types;
        int type0, type1, type2;
    };
    const Row rows[] = {
        {{2, 8}, 2, 0, 0},       {{2, 3, 9, 1}, 3, 3, 0}, {{1, 6}, 0, 0, 2}, {{1, 6, 5}, 0, 3, 0},
        {{2, 7}, 0, 2, 0},       {{10, 13, 1}, 0, 0, 0},  {{12, 4, 6, 6}, 2, 3, 0},
    };
    for (const Row& row : rows) {
        const QList<ProposalPerson> list = persons(row.types);
        EXPECT_EQ(ScenarioFileOperation::getPersonRelationCount(list, 0), row.type0);
        EXPECT_EQ(ScenarioFileOperation::getPersonRelationCount(list, 1), row.type1);
        EXPECT_EQ(ScenarioFileOperation::getPersonRelationCount(list, 2), row.type2);
    }
}

// Uses relation type 0, which needs a child and a parent in the same photo. Photo 1 has the best
// rating but shows a child alone, so it must not appear.
TEST(ProposalPhotos, FamilyPhotosAndPrincipalPersons)
{
    QHash<qint64, ProposalPerson> persons;
    persons.insert(1, {1, 2, {}, 2, {}});  // child
    persons.insert(2, {2, 8, {}, 2, {}});  // parent
    persons.insert(3, {3, 9, {}, 1, {}});  // parent, not registered
    persons.insert(4, {4, 3, {}, 2, {}});  // child
    ProposalPhotoList files {photo(1, at(2015, 1, 1), 5), photo(2, at(2015, 1, 2)), photo(3, at(2015, 1, 3)),
                             photo(4, at(2015, 1, 4), 1), photo(5, at(2015, 1, 5), 1)};
    files[0].personIds = {1};          // no parent: no family
    files[1].personIds = {1, 2, 3, 4}; // four members
    files[2].personIds = {4, 2};
    files[3].personIds = {2, 1};
    files[4].personIds = {1, 3};
    // Most members first, then rating, then older first.
    EXPECT_EQ(ids(ScenarioFileOperation::createFamilyPhotoInfo(files, 0, 10, persons)), (QList<qint64>{2, 4, 5, 3}));
    // The limit cuts the list after sorting, so the best two remain and not the first two found.
    EXPECT_EQ(ids(ScenarioFileOperation::createFamilyPhotoInfo(files, 0, 2, persons)), (QList<qint64>{2, 4}));
    // Person 3 is missing because they aren't registered, though photo 5 still counts as a family
    // photo through them. Children 1 and 4 come before parent 2, even though 2 appears in three
    // photos and 4 in two.
    const QList<ProposalPerson> principal = ScenarioFileOperation::getFamilyPrincipalPersonObject(files, 0, persons);
    QList<qint64> principalIds;
    for (const ProposalPerson& p : principal)
        principalIds.append(p.personId);
    EXPECT_EQ(principalIds, (QList<qint64>{1, 4, 2}));
}

// The five photos differ in one step at a time, so each position in the result shows one rule of
// the ranking.
TEST(ProposalPhotos, RankingByTarget)
{
    const ProposalPhotoList files {photo(1, at(2015, 1, 5), 3, 0, 0), photo(2, at(2015, 1, 4), 3, 1, 0),
                                   photo(3, at(2015, 1, 3), 3, 1, 0), photo(4, at(2015, 1, 2), 5, 0, 0),
                                   photo(5, at(2015, 1, 1), 3, 1, 2)};
    // Photo 4 wins by rating, 5 by its browses among those printed once, and 1 is last without
    // prints. Photos 2 and 3 have equal counts, so the older 3 goes first.
    EXPECT_EQ(ids(ScenarioFileOperation::getSortFileDetailInfo(files, ScenarioFileOperation::kRankPerson, 10)),
              (QList<qint64>{4, 5, 3, 2, 1}));
    EXPECT_EQ(ids(ScenarioFileOperation::getSortFileDetailInfo(files, ScenarioFileOperation::kRankEvent, 3)),
              (QList<qint64>{4, 5, 3}));
    // Periods and folders rank by the three counts only.
    const ProposalPhotoList byCounts =
        ScenarioFileOperation::getSortFileDetailInfo(files, ScenarioFileOperation::kRankPeriod, 10);
    // Photos 2 and 3 tie on all three counts, so their order isn't checked; the first, second and
    // last places are settled by the counts alone.
    EXPECT_EQ(byCounts.first().fileId, 4);
    EXPECT_EQ(byCounts.at(1).fileId, 5);
    EXPECT_EQ(byCounts.last().fileId, 1);
    // A limit of 0 means no photos, not an unlimited number.
    EXPECT_TRUE(ScenarioFileOperation::getSortFileDetailInfo(files, ScenarioFileOperation::kRankFamily, 0).isEmpty());
}

} // namespace
