// Scenario definitions: the code table and the loader's reading, shuffling and ordering.
#include "addons/presentation/ScenarioDefine.h"
#include "addons/presentation/ScenarioSettings.h"
#include "platform/testsupport/TestSupport.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks how scenario definitions become usable values, from single codes up to a whole settings
// file. The first two tests are tables of plain calls, where a row that fails prints its own name
// or text and the rest still run. The loading tests write XML into a temporary folder, load it,
// and look at the returned status together with the list, since a status of 0 alone does not mean
// that scenarios were found. The expected fields of the first loading test repeat the values in
// kFile, so the two have to change together.
TEST(ScenarioCodes, RawValuesMapToTheInternalValues)
{
    struct Row {
        const char* family;
        int got;
        int expected;
    };
    // Besides the plain mappings, the rows pin what an unlisted value turns into, and that differs
    // by family. Artifact 0 falls to the calendar and targets 0 and 7 to the family, while a
    // missing trigger becomes kUnsupportedTrigger. For text codes the fallback is 0: 10014 gives
    // 14 but 10025 gives 0. Proposal limits have one special code, 19099, which gives 99999,
    // whereas the unlisted 19006 gives 0.
    const Row rows[] = {
        {"artifact 1", ScenarioDefine::getArtifactType(1), ScenarioDefine::kCollage},
        {"artifact 2", ScenarioDefine::getArtifactType(2), ScenarioDefine::kCard},
        {"artifact 3", ScenarioDefine::getArtifactType(3), ScenarioDefine::kCalendar},
        {"artifact 0", ScenarioDefine::getArtifactType(0), ScenarioDefine::kCalendar},
        {"calendar 2", ScenarioDefine::getCalendarType(2), 1},
        {"calendar 9", ScenarioDefine::getCalendarType(9), 2},
        {"target 1", ScenarioDefine::getProposedTarget(1), ScenarioDefine::kPerson},
        {"target 6", ScenarioDefine::getProposedTarget(6), ScenarioDefine::kNoImage},
        {"target 0", ScenarioDefine::getProposedTarget(0), ScenarioDefine::kFamily},
        {"target 7", ScenarioDefine::getProposedTarget(7), ScenarioDefine::kFamily},
        {"age 1", ScenarioDefine::getAgeBoundary(1), 0},
        {"age 2", ScenarioDefine::getAgeBoundary(2), 1},
        {"trigger missing", ScenarioDefine::getEventTrigger(0), ScenarioDefine::kUnsupportedTrigger},
        {"trigger 2", ScenarioDefine::getEventTrigger(2), ScenarioDefine::kPeriodOfAllMasters},
        {"family 9002", ScenarioDefine::getFamilyType(QStringLiteral("9002")), 1},
        {"family other", ScenarioDefine::getFamilyType(QStringLiteral("x")), 2},
        {"timing 10014", ScenarioDefine::getProposedTiming(QStringLiteral("10014")), 14},
        {"timing 10025", ScenarioDefine::getProposedTiming(QStringLiteral("10025")), 0},
        {"period 15012", ScenarioDefine::getSelectPeriodPhotos(QStringLiteral(" 15012")), 12},
        {"period 15000", ScenarioDefine::getSelectPeriodPhotos(QStringLiteral("15000")), 0},
        {"history 19110", ScenarioDefine::getProposedPeriod(QStringLiteral("19110")), 10},
        {"limit 19005", ScenarioDefine::getProposalLimit(QStringLiteral("19005")), 5},
        {"limit 19099", ScenarioDefine::getProposalLimit(QStringLiteral("19099")), 99999},
        {"limit 19006", ScenarioDefine::getProposalLimit(QStringLiteral("19006")), 0},
        {"base 20002", ScenarioDefine::getBaseDateCondition(QStringLiteral("20002")), 2},
        {"base 20003", ScenarioDefine::getBaseDateCondition(QStringLiteral("20003")), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.got, row.expected) << row.family;
}

TEST(ScenarioCodes, NumbersAreReadFromTheStartOfTheText)
{
    struct Row {
        const char* text;
        // An empty optional means that no number could be read, which keeps that case apart from a
        // text that really says 0. The int result below has no such distinction and gives 0 for
        // both.
        std::optional<qlonglong> leading;
        int code;
    };
    // Reading stops at the first character that cannot belong to the number: "-3,4" gives -3 and
    // "12x" gives 12. Blanks before the number and a sign are accepted, but a sign with no digit
    // after it is no number. Twenty nines do not fit in a qlonglong, so that row has no leading
    // number at all, unlike 3000000000, which fits there but not in an int.
    const Row rows[] = {
        {"42", 42, 42},
        {" 15012 ", 15012, 15012},
        {"12x", 12, 12},
        {"+7", 7, 7},
        {"-3,4", -3, -3},
        {"x12", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"-", std::nullopt, 0},
        // Beyond an int the code is 0, though the number is read.
        {"3000000000", 3000000000LL, 0},
        {"99999999999999999999", std::nullopt, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ScenarioDefine::leadingInteger(QString::fromLatin1(row.text)), row.leading) << row.text;
        EXPECT_EQ(ScenarioDefine::codeValue(QString::fromLatin1(row.text)), row.code) << row.text;
    }
}

// The sample is built around the loader's edge cases. "late" stands first but has the largest
// priority number, so file order cannot pass for sorted order. The ScenarioId under Other must not
// become a scenario, the Note between two conditions must not end or join the condition list, and
// the US region has no sizes. Scenarios "a" and "b" share priority 1 to form a tie.
const char kFile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Scenarios>
  <ScenarioSettings>
    <ScenarioId>late</ScenarioId><Priority>9</Priority><ArtifactType>2</ArtifactType>
  </ScenarioSettings>
  <Other><ScenarioId>ignored</ScenarioId></Other>
  <ScenarioSettings>
    <ScenarioId>a</ScenarioId><Priority>1</Priority><ArtifactType>1</ArtifactType><ProposedTarget>1</ProposedTarget>
    <TargetPerson>2,3</TargetPerson><AgeBoundary>1</AgeBoundary><AgeLimit>6</AgeLimit><UsingPhotosLimit>12x</UsingPhotosLimit>
    <ConditionSettings><Condition id="3">10008,15001,19002</Condition><Note/><Condition id="4">15012</Condition></ConditionSettings>
    <PrintSettings>
      <Region regionName="JP">
        <PrintSizeSettings><PrintSize size="A4" orientation="portrait"/></PrintSizeSettings>
        <PrintSizeSettings><PrintSize size="L" orientation="landscape"/><PrintSize size="2L" orientation="portrait"/></PrintSizeSettings>
      </Region>
      <Region regionName="US"/>
    </PrintSettings>
    <BaseDateSettings><BaseDateInfo condition="20001" year="0" month="1" day="0"/><BaseDateInfo condition="20002"/></BaseDateSettings>
  </ScenarioSettings>
  <ScenarioSettings><ScenarioId>b</ScenarioId><Priority>1</Priority></ScenarioSettings>
</Scenarios>
)";

TEST(ScenarioLoading, ReadsEveryFieldAndOrdersByPriorityWithTiesInRandomOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ScenarioSettings.xml"));
    ASSERT_TRUE(testsupport::writeFile(path, kFile));

    QSet<QString> firstIds;
    // One load cannot show a random order, so the file is loaded 40 times and the id in front is
    // collected. If "a" and "b" lead equally often, the chance that one of them never leads is 2
    // in 2^40, so a failure here points at the shuffle and not at bad luck.
    for (int run = 0; run < 40; ++run) {
        QList<ScenarioSettings> list;
        ASSERT_EQ(ScenarioSettingMain::loadScenarioSettings(path, &list), 0u);
        // Fatal on purpose: the at() calls below need three entries. The count also shows that the
        // ScenarioId under Other was passed over.
        ASSERT_EQ(list.size(), 3);
        // Priority 9 sorts behind both scenarios of priority 1, so this position is fixed in every
        // run whatever the shuffle does.
        EXPECT_EQ(list.at(2).scenarioId, QStringLiteral("late"));
        firstIds.insert(list.at(0).scenarioId);
        // The field values do not depend on the order, so checking them in the first run is
        // enough; the later runs just collect ids.
        if (run > 0)
            continue;
        // The tie leaves "a" at index 0 or 1, so it is looked up by id.
        const ScenarioSettings& a = list.at(0).scenarioId == u"a" ? list.at(0) : list.at(1);
        EXPECT_EQ(a.artifactType, 1u);
        EXPECT_EQ(a.proposedTarget, 1u);
        EXPECT_EQ(a.targetPerson, QStringLiteral("2,3"));
        EXPECT_EQ(a.ageLimit, QStringLiteral("6"));
        // The text in the file is "12x"; the digits in front are kept and the rest is dropped.
        EXPECT_EQ(a.usingPhotosLimit, 12u);
        ASSERT_EQ(a.conditionSettings.size(), 2);
        EXPECT_EQ(a.conditionSettings.at(0).conditionId, 3u);
        EXPECT_EQ(a.conditionSettings.at(0).conditionValue, QStringLiteral("10008,15001,19002"));
        ASSERT_EQ(a.printSettings.size(), 2);
        // The second size list of a region replaces the first.
        ASSERT_EQ(a.printSettings.at(0).printSizeSettings.size(), 2);
        EXPECT_EQ(a.printSettings.at(0).printSizeSettings.at(1).paperSize, QStringLiteral("2L"));
        // A region without sizes is kept as an entry with an empty list, which is why two regions
        // are counted above.
        EXPECT_TRUE(a.printSettings.at(1).printSizeSettings.isEmpty());
        ASSERT_EQ(a.baseDateSettings.size(), 2);
        EXPECT_EQ(a.baseDateSettings.at(0).month, 1u);
    }
    // Both ids must have led at least once. With a stable sort and no shuffle the set would hold
    // just "a", which comes before "b" in the file.
    EXPECT_EQ(firstIds, (QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(ScenarioLoading, AMissingFileIsFiveAndABrokenOneGivesNoScenario)
{
    QTemporaryDir dir;
    QList<ScenarioSettings> list;
    // The list starts with one entry so that the check below proves that a failed load empties it,
    // and does not leave the caller with old scenarios.
    list.append(ScenarioSettings());
    EXPECT_EQ(ScenarioSettingMain::loadScenarioSettings(dir.filePath(QStringLiteral("none.xml")), &list), 5u);
    EXPECT_TRUE(list.isEmpty());
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    ASSERT_TRUE(testsupport::writeFile(broken, "<<<not a document"));
    // A file that can be opened but not parsed still returns 0. A caller has to look at the list
    // to tell it from a file with scenarios.
    EXPECT_EQ(ScenarioSettingMain::loadScenarioSettings(broken, &list), 0u);
    EXPECT_TRUE(list.isEmpty());
}

} // namespace
