// The proposal history: period keys, repeat counting and the file.
#include "addons/presentation/ProposalHistory.h"
#include "addons/presentation/ProposalReference.h"
#include "platform/testsupport/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The key names the period a proposal belongs to, and its form follows the code: 19101 gives the
// month, 19104 the Sunday that starts the week, 19105 the quarter just ended. A run on 2 January
// 2015 (a Friday) goes back to Sunday 28 December, so a week key can carry the previous year. An
// empty key means the code gives no period on that date, as 19105 does in May, which doesn't
// follow the end of a quarter.
TEST(ProposalHistoryKeys, PeriodCodesGiveTheirKeys)
{
    struct Row {
        const char* code;
        QDate date;
        const char* key;
    };
    const Row rows[] = {
        {"19101", QDate(2015, 4, 9), "2015-04"},
        {"19102", QDate(2015, 4, 9), "2015"},
        {"19103", QDate(2015, 4, 9), "2014-10"},
        {"19104", QDate(2015, 4, 9), "2015-04-05"}, // a Thursday: the Sunday before
        {"19104", QDate(2015, 4, 5), "2015-04-05"}, // a Sunday is its own week's first day
        {"19104", QDate(2015, 1, 2), "2014-12-28"},
        {"19105", QDate(2015, 4, 9), "2015_1Q"},
        {"19105", QDate(2015, 5, 9), ""},
        {"19105", QDate(2016, 1, 9), "2015_4Q"},
        {"19106", QDate(2016, 1, 9), "2015_2H"},
        {"19106", QDate(2016, 8, 9), "2016_1H"},
        {"19107", QDate(2016, 1, 9), "2015"},
        {"19108", QDate(2016, 1, 9), "2015-12"},
        {"19109", QDate(2015, 12, 9), "2016-01"},
        {"19110", QDate(2015, 3, 9), "2016-01"},
        {"0", QDate(2015, 3, 9), ""},
    };
    // The date and code are streamed into the failure message because the rows share one
    // assertion. Noon keeps the time well away from midnight, so the date alone decides the key.
    for (const Row& row : rows)
        EXPECT_EQ(ProposalReference::getProposedPeriod(QString::fromLatin1(row.code), QDateTime(row.date, QTime(12, 0))),
                  QString::fromLatin1(row.key))
            << row.code << " " << row.date.toString(Qt::ISODate).toStdString();
}

// Builds a history record in which a null period or person leaves that field unset. Unset differs
// from an empty text here, because the repeat check compares presence as well as value.
ProposalHistory record(const char* scenario, unsigned condition, const char* period = nullptr,
                       const char* person = nullptr)
{
    ProposalHistory r;
    r.scenarioId = QString::fromLatin1(scenario);
    r.conditionId = condition;
    if (period)
        r.proposalPeriod = QString::fromLatin1(period);
    if (person)
        r.personId = QString::fromLatin1(person);
    return r;
}

// Follows one list through five updates. A record counts as a repeat when scenario, condition,
// period and person agree; the caller never sets the count, updateProposalHistory carries it over
// from the matching record.
TEST(ProposalHistoryRecords, TheSameProposalCountsUpAndANewPeriodStartsAgain)
{
    QList<ProposalHistory> list;
    ProposalHistorySettingMain::updateProposalHistory(&list, record("s", 1, "2015_1Q", "7"));
    ProposalHistorySettingMain::updateProposalHistory(&list, record("s", 1, "2015_1Q", "7"));
    // The size is asserted before indexing, since at() on a missing element would stop the whole
    // test program.
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).proposalNumber, 2u);
    // A value on one side only is another proposal.
    ProposalHistorySettingMain::updateProposalHistory(&list, record("s", 1, "2015_1Q"));
    ProposalHistorySettingMain::updateProposalHistory(&list, record("s", 1, "2015_2Q", "7"));
    ASSERT_EQ(list.size(), 3);
    // The first record keeps its 2: neither the one without a person nor the one for 2015_2Q
    // matched it.
    EXPECT_EQ(list.at(0).proposalNumber, 2u);
    EXPECT_EQ(list.at(1).proposalNumber, 1u);
    EXPECT_EQ(list.at(2).proposalNumber, 1u);
    // Made again: the old record goes, the new one is appended with the count.
    ProposalHistorySettingMain::updateProposalHistory(&list, record("s", 1, "2015_1Q", "7"));
    // Still three records, because the match was taken out before the new one was appended. The
    // order is now: no person, 2015_2Q, then the repeated 2015_1Q with 2 + 1 = 3.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.last().personId, QStringLiteral("7"));
    EXPECT_EQ(list.last().proposalNumber, 3u);
}

// Checks the round trip through the file and the return codes of loading: 0 for a file that was
// read or doesn't exist yet, 2 for one that can't be parsed.
TEST(ProposalHistoryFile, SavedSortedReadBackAndNeverEmptied)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ProposalHistory.xml"));
    QList<ProposalHistory> none;
    // The folder is new, so nothing has been saved: a missing history is a normal first start with
    // an empty list, not an error.
    EXPECT_EQ(ProposalHistorySettingMain::loadProposalHistorySettings(path, &none), 0u);
    EXPECT_TRUE(none.isEmpty());

    // Given in the reverse of the expected file order, so the later checks fail if saving stops
    // sorting.
    QList<ProposalHistory> list {record("b", 1), record("a", 10, "2015"), record("a", 9, nullptr, "3")};
    list[0].eventMasterId = QStringLiteral("12");
    list[0].eventId = QStringLiteral("40");
    list[0].proposalNumber = 4;
    ASSERT_TRUE(ProposalHistorySettingMain::saveProposalHistorySettings(list, path));
    const QByteArray text = testsupport::readFile(path);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\"?>")) << text.constData();
    EXPECT_TRUE(text.contains("<ConditionId>9</ConditionId>"));

    QList<ProposalHistory> read;
    ASSERT_EQ(ProposalHistorySettingMain::loadProposalHistorySettings(path, &read), 0u);
    ASSERT_EQ(read.size(), 3);
    // Scenario, then the condition as a number (9 before 10).
    EXPECT_EQ(read.at(0).conditionId, 9u);
    EXPECT_EQ(read.at(1).conditionId, 10u);
    EXPECT_EQ(read.at(1).proposalPeriod, QStringLiteral("2015"));
    // The missing person must come back as missing and not as an empty text; otherwise the next
    // update wouldn't recognise the same proposal and would start a new count.
    EXPECT_FALSE(read.at(1).personId.has_value());
    EXPECT_EQ(read.at(2).eventId, QStringLiteral("40"));
    EXPECT_EQ(read.at(2).proposalNumber, 4u);

    // Saving nothing leaves the file as it is.
    ASSERT_TRUE(ProposalHistorySettingMain::saveProposalHistorySettings({}, path));
    // Compared byte by byte with the text of the first save, so even rewriting the file with other
    // content would show.
    EXPECT_EQ(testsupport::readFile(path), text);

    ASSERT_TRUE(testsupport::writeFile(path, "<<< not a document"));
    EXPECT_EQ(ProposalHistorySettingMain::loadProposalHistorySettings(path, &read), 2u);
}

} // namespace
