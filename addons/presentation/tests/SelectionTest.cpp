// The selection of proposals over a small library: each target finds its photos, the slots of
// the kinds fill in order, the statuses, and the history's limits.
#include "addons/presentation/ProposalHistory.h"
#include "addons/presentation/ScenarioManager.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the whole proposal pass over a catalog held in memory and scenario files written for the
// case at hand, then compares the chosen photos, people, events, layouts and statuses. The catalog
// comes from library(), the XML from scenario() and writeScenarios(), and manager() ties both to a
// ScenarioManager. Ages, months and history keys are worked out from this fixed date, so changing
// it shifts many expected values. State passes from one manager to the next through the saved
// history file, which is why the history tests build a new manager for each run.
const QDateTime kRunDate(QDate(2026, 5, 15), QTime(12, 0));

// Folder "a": six analysed photos of April with the child and the parent on them; folder "b":
// six older photos never analysed, so never proposed; one analysed PNG that is no target.
ProposalCatalogData library()
{
    ProposalCatalogData d;
    d.hasCatalog = true;
    // Ids are handed out in sequence: 1 to 6 for folder "a", 7 to 12 for folder "b" and 13 for the
    // PNG. The expected id lists in the tests and the event master below rely on this numbering.
    qint64 id = 0;
    for (int i = 0; i < 6; ++i) {
        ProposalPhoto p;
        p.fileId = ++id;
        p.path = QStringLiteral("/lib/a/%1.jpg").arg(i);
        p.takenDateTime = QDateTime(QDate(2026, 4, 1 + i), QTime(10, 0));
        p.fileType = 1;
        p.fileState = 10;
        p.hasSensingData = true;
        // Ratings rise with the id, from 0 for photo 1 to 5 for photo 6. With a limit of five
        // photos, photo 1 is therefore the one left out, which gives the 2 to 6 expected later.
        p.rating = unsigned(i);
        p.personIds = {1, 2};
        d.files.append(p);
    }
    for (int i = 0; i < 6; ++i) {
        ProposalPhoto p = d.files.at(i);
        p.fileId = ++id;
        p.path = QStringLiteral("/lib/b/%1.jpg").arg(i);
        p.hasSensingData = false;
        // The dates move from April 2026 to April 2019. File type and state stay as in folder "a",
        // so these photos still look usable apart from the missing analysis data.
        p.takenDateTime = p.takenDateTime.addYears(-7);
        p.personIds.clear();
        d.files.append(p);
    }
    // A copy of photo 1 with its analysis, people and date, so the path's extension is what keeps
    // it from being a target.
    ProposalPhoto png = d.files.first();
    png.fileId = ++id;
    png.path = QStringLiteral("/lib/c/x.png");
    d.files.append(png);

    // The second number is what a scenario's TargetPerson is matched against: 2 finds Kid and 8
    // finds Mum. Kid turned 6 on 10 May 2026, five days before the run date, and Mum is 36; the
    // age rows depend on both. The third person also has number 2 but must not turn up beside Kid.
    d.persons = {{1, 2, QDate(2020, 5, 10), 2, QStringLiteral("Kid")},
                 {2, 8, QDate(1990, 1, 1), 2, QStringLiteral("Mum")},
                 {3, 2, QDate(2021, 1, 1), 1, QStringLiteral("Unregistered")}};
    // The master lists the six photos of folder "a". Its "3" and "1" are the type and sub-type
    // that TargetEvent and TargetEventSub are compared with. Event 100 spans the days of those
    // photos, while no photo in the library falls into event 101.
    ProposalEventMaster trip{10, QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Trip"), {1, 2, 3, 4, 5, 6}, {}};
    trip.events = {{100, 10, QDate(2026, 4, 1), QDate(2026, 4, 6)}, {101, 10, QDate(2025, 1, 1), QDate(2025, 1, 2)}};
    d.masters = {trip};
    return d;
}

// Scenario ids are those the sample themes list; `label` only names the row.
QByteArray scenario(const char* label, int priority, int artifact, int target, const char* conditions,
                    const char* extra = "", int photos = 5)
{
    Q_UNUSED(label);
    // Id and paper are chosen together by artifact, because the theme must offer a layout for that
    // size. A collage, for example, gets CL_Basic with A4 portrait, and the test below expects a
    // CL_Basic_A4_P layout. Two scenarios of one artifact thus share an id and can be told apart
    // by priority.
    const char* id = artifact == 1 ? "CL_Basic" : artifact == 2 ? "CD_Basic" : "Cal_1M";
    const char* paper = artifact == 1 ? R"(<PrintSize size="A4" orientation="Portrait"/>)"
                      : artifact == 2 ? R"(<PrintSize size="4x6" orientation="Portrait"/>)"
                                      : R"(<PrintSize size="Letter" orientation="Portrait"/>)";
    // The chained arg() calls fill %1 to %5, lowest number first. The last call takes three
    // strings at once and fills %6, %7 and %8 in one pass, so a percent sign inside one of these
    // strings would not be taken for a place marker. The order there is extra, conditions, paper.
    return QStringLiteral("<ScenarioSettings><ScenarioId>%1</ScenarioId><Priority>%2</Priority>"
                          "<ArtifactType>%3</ArtifactType><ProposedTarget>%4</ProposedTarget>"
                          "<UsingPhotosLimit>%5</UsingPhotosLimit>%6<ConditionSettings>%7</ConditionSettings>"
                          "<PrintSettings><Region regionName=\"Other\"><PrintSizeSettings>%8</PrintSizeSettings>"
                          "</Region></PrintSettings></ScenarioSettings>")
        .arg(QLatin1String(id)).arg(priority).arg(artifact).arg(target).arg(photos)
        .arg(QLatin1String(extra), QLatin1String(conditions), QLatin1String(paper))
        .toUtf8();
}

// Every test gets its own temporary folders, laid out like an installation (themes and scenario
// file under AddOn) and a user's data (history under User), so a history saved by one test cannot
// count in another.
class Selection : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The real themes are copied from the application folder, so LUMENO_APP_DIR must point to
        // one that holds the three add-ons. A failed copy is fatal in SetUp, and the test body is
        // then not run.
        const QString staged = qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/AddOn/");
        for (const char* addOn : {"CollagePrint", "CardPrint", "CalendarPrint"})
            ASSERT_TRUE(testsupport::copyTree(staged + QLatin1String(addOn), themes() + u'/' + QLatin1String(addOn)));
        QDir().mkpath(presentation());
    }
    QString themes() const { return m_dir.filePath(QStringLiteral("AddOn")); }
    QString addOn() const { return m_dir.filePath(QStringLiteral("AddOn/Presentation")); }
    QString presentation() const { return m_dir.filePath(QStringLiteral("User/AddOn/Presentation")); }

    void writeScenarios(const QList<QByteArray>& scenarios)
    {
        QByteArray xml = "<?xml version=\"1.0\"?><Scenarios>";
        for (const QByteArray& s : scenarios)
            xml += s;
        xml += "</Scenarios>";
        // A fatal failure inside a helper leaves the helper, not the test that called it, so the
        // test would go on with whatever scenario file is there.
        ASSERT_TRUE(testsupport::writeFile(addOn() + QStringLiteral("/ScenarioSettings.xml"), xml));
    }
    std::unique_ptr<ScenarioManager> manager(ProposalCatalogData data = library())
    {
        auto m = std::make_unique<ScenarioManager>(presentation(), addOn());
        // This must equal the regionName that scenario() writes, since the paper sizes hang on the
        // region. The Statuses test shows that an empty name makes the run fail.
        m->setLanguage(QStringLiteral("Other"));
        m->setAddOnThemeFolderPath(themes());
        m->setUserDownloadFolderPath(m_dir.filePath(QStringLiteral("User/AddOn")));
        m->setProcessDate(kRunDate);
        // The reader owns a copy of the catalog, so it stays valid after this function returns and
        // hands out the same data however often it is asked.
        m->setCatalogReader([data](ProposalCatalogData* out) {
            *out = data;
            return 0u;
        });
        return m;
    }
    static QList<qint64> idsOf(const ProposalPhotoList& files)
    {
        QList<qint64> ids;
        for (const ProposalPhoto& f : files)
            ids.append(f.fileId);
        // Sorted so that the tests compare which photos were chosen and not the order they were
        // placed in.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    testsupport::TempHome m_home;
    QTemporaryDir m_dir;
};

TEST_F(Selection, EachTargetFindsItsPhotosAndTheme)
{
    struct Row {
        const char* name;
        QByteArray scenario;
        bool accepted;
        QList<qint64> persons;
        // For master and event, 0 stands for "none", matching the fallback used when the scenario
        // has no such object.
        qint64 master;
        qint64 event;
    };
    const QList<qint64> five {2, 3, 4, 5, 6}; // the best rated of folder "a"
    // Rows mostly come in pairs that differ in one value, so a refusal can be pinned on it. Kid is
    // 6: with boundary 1 a limit of 6 accepts and 5 refuses, and leaving the limit out refuses as
    // well. In the birthday rows Kid's day lies five days back and the limit 6 matches, while Mum
    // is 36 and not 37. The row for masters of a period is accepted without naming a master, as
    // its photos are not tied to a single one.
    const Row rows[] = {
        {"period", scenario("p", 1, 1, 3, R"(<Condition id="1">15001</Condition>)"), true, {}, 0, 0},
        {"period holding an unanalysed photo", scenario("p", 1, 1, 3, R"(<Condition id="1">15012</Condition>)"), false, {}, 0, 0},
        {"period outside its months", scenario("p", 1, 1, 3, R"(<Condition id="1">10012,15001</Condition>)"), false, {}, 0, 0},
        {"period in its months", scenario("p", 1, 1, 3, R"(<Condition id="1">10011,15001</Condition>)"), true, {}, 0, 0},
        {"directory", scenario("d", 1, 1, 4, R"(<Condition id="1">19001</Condition>)"), true, {}, 0, 0},
        {"person up to an age", scenario("k", 1, 1, 1, R"(<Condition id="4">15001</Condition>)",
                                          "<TargetPerson>2,3</TargetPerson><AgeBoundary>1</AgeBoundary><AgeLimit>6</AgeLimit>"),
         true, {1}, 0, 0},
        {"person too old", scenario("k", 1, 1, 1, R"(<Condition id="4">15001</Condition>)",
                                     "<TargetPerson>2</TargetPerson><AgeBoundary>1</AgeBoundary><AgeLimit>5</AgeLimit>"),
         false, {}, 0, 0},
        {"person without age limit", scenario("k", 1, 1, 1, R"(<Condition id="4">15001</Condition>)",
                                               "<TargetPerson>2</TargetPerson>"),
         false, {}, 0, 0},
        {"birthday window", scenario("b", 1, 1, 1, R"(<Condition id="1">12001,15001</Condition>)",
                                      "<TargetPerson>2</TargetPerson><AgeBoundary>2</AgeBoundary><AgeLimit>6</AgeLimit>"),
         true, {1}, 0, 0},
        {"birthday window of the next age", scenario("b", 1, 1, 1, R"(<Condition id="1">12001,15001</Condition>)",
                                                      "<TargetPerson>8</TargetPerson><AgeBoundary>2</AgeBoundary><AgeLimit>37</AgeLimit>"),
         false, {}, 0, 0},
        {"event master", scenario("m", 1, 1, 2, R"(<Condition id="2">19001</Condition>)",
                                   "<TargetEventDB>1</TargetEventDB><TargetEvent>3</TargetEvent><EventTrigger>1</EventTrigger>"),
         true, {}, 10, 0},
        {"event master of another sub-type", scenario("m", 1, 1, 2, R"(<Condition id="2">19001</Condition>)",
                                                       "<TargetEventDB>1</TargetEventDB><TargetEvent>3</TargetEvent>"
                                                       "<TargetEventSub>2</TargetEventSub><EventTrigger>1</EventTrigger>"),
         false, {}, 0, 0},
        {"masters of a period", scenario("m", 1, 1, 2, R"(<Condition id="2">15001</Condition>)",
                                          "<TargetEventDB>1</TargetEventDB><TargetEvent>3</TargetEvent><EventTrigger>2</EventTrigger>"),
         true, {}, 0, 0},
        {"event", scenario("e", 1, 1, 2, R"(<Condition id="3">19001</Condition>)",
                            "<TargetEventDB>2</TargetEventDB><TargetEvent>3</TargetEvent>"),
         true, {}, 10, 100},
        {"event of another type", scenario("e", 1, 1, 2, R"(<Condition id="3">19001</Condition>)",
                                            "<TargetEventDB>2</TargetEventDB><TargetEvent>4</TargetEvent>"),
         false, {}, 0, 0},
        {"events of an unknown kind", scenario("e", 1, 1, 2, R"(<Condition id="3">19001</Condition>)",
                                                "<TargetEventDB>3</TargetEventDB><TargetEvent>3</TargetEvent>"),
         false, {}, 0, 0},
        {"family", scenario("f", 1, 1, 5, R"(<Condition id="5">15001</Condition>)", "<TargetFamilyType>9001</TargetFamilyType>"),
         true, {1, 2}, 0, 0},
        {"family the library lacks", scenario("f", 1, 1, 5, R"(<Condition id="5">15001</Condition>)",
                                               "<TargetFamilyType>9003</TargetFamilyType>"),
         false, {}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The scenario file is replaced for each row, and a new manager reads it. No history is
        // saved in this test, so an accepted row does not use up a later one.
        writeScenarios({row.scenario});
        auto m = manager();
        const qint32 status = m->createPrintMaterialsProposal();
        if (!row.accepted) {
            // A refusal shows in two places, the status and the empty list. The checks after this
            // branch read the first collage and would have nothing to read.
            EXPECT_EQ(status, ScenarioManager::kNothingProposed);
            EXPECT_TRUE(m->collages().isEmpty());
            continue;
        }
        ASSERT_EQ(status, 0);
        ASSERT_EQ(m->collages().size(), 1);
        const Scenario& s = *m->collages().first();
        EXPECT_EQ(idsOf(s.fileObjectList()), five);
        // The number after P is optional because a theme may offer several layouts for one size.
        // The test accepts whichever was picked, as long as theme, size and orientation fit.
        static const QRegularExpression a4Layout(QStringLiteral("/CL_Basic_A4_P(_[0-9]+)?\\.wkx$"));
        EXPECT_TRUE(a4Layout.match(s.templatePath()).hasMatch()) << s.templatePath().toStdString();
        QList<qint64> persons;
        for (const ProposalPerson& p : s.personObjectList())
            persons.append(p.personId);
        EXPECT_EQ(persons, row.persons);
        EXPECT_EQ(s.eventMaster() ? s.eventMaster()->eventMasterId : 0, row.master);
        EXPECT_EQ(s.event() ? s.event()->eventId : 0, row.event);
    }
}

TEST_F(Selection, ANoImageCardIsAcceptedWithNoPhotosAndItsBaseDate)
{
    // The limit of 0 photos goes with target 6, which the code table maps to kNoImage. The empty
    // photo list is thus the wanted result here and not a reason for refusal.
    QByteArray card = scenario("n", 1, 2, 6, R"(<Condition id="7">19001</Condition>)",
                               R"(<BaseDateSettings><BaseDateInfo condition="20001" year="0" month="1" day="0"/></BaseDateSettings>)", 0);
    writeScenarios({card});
    auto m = manager();
    ASSERT_EQ(m->createPrintMaterialsProposal(), 0);
    ASSERT_TRUE(m->card());
    EXPECT_TRUE(m->card()->isAccepted());
    EXPECT_TRUE(m->card()->fileObjectList().isEmpty());
    EXPECT_TRUE(m->card()->templatePath().contains(u"/CardPrint/template/")) << m->card()->templatePath().toStdString();
    ASSERT_TRUE(m->card()->baseDate());
    EXPECT_EQ(m->card()->baseDate()->baseDate.date(), QDate(2025, 5, 15));
}

TEST_F(Selection, KindsFillTheirSlotsInOrderAndBadScenariosProposeNothing)
{
    const char* dir = R"(<Condition id="1">19001</Condition>)";
    // The scenarios are tried by rising priority. The first has no TargetPerson and the second no
    // EventTrigger, so both drop out without taking a slot. Priorities 3 and 4 then fill the two
    // collage slots and 5 finds none free, yet the card and the calendar behind it still get their
    // own slots.
    writeScenarios({
        scenario("no-person", 1, 1, 1, dir),                        // lacks its target
        scenario("bad-trigger", 2, 1, 2, dir, "<TargetEventDB>1</TargetEventDB><TargetEvent>3</TargetEvent>"),
        scenario("c1", 3, 1, 4, dir),
        scenario("c2", 4, 1, 3, R"(<Condition id="1">15001</Condition>)"),
        scenario("c3", 5, 1, 4, dir),
        scenario("card", 6, 2, 4, dir, "", 1),
        scenario("cal", 7, 3, 4, dir, "<CalendarType>1</CalendarType>", 1),
    });
    auto m = manager();
    ASSERT_EQ(m->createPrintMaterialsProposal(), 0);
    ASSERT_EQ(m->collages().size(), 2);
    // The priority identifies the scenario here, since scenario() gives all collages the same id.
    EXPECT_EQ(m->collages().at(0)->settings().priority, 3u);
    EXPECT_EQ(m->collages().at(1)->settings().priority, 4u);
    ASSERT_TRUE(m->card());
    EXPECT_EQ(m->card()->fileObjectList().size(), 1);
    ASSERT_TRUE(m->calendar());
    EXPECT_EQ(m->calendar()->calendarYear(), 2026u);
    // The calendar begins with the month after the run: 15 May 2026 leads to June 2026.
    EXPECT_EQ(m->calendar()->calendarMonth(), 6u);
    EXPECT_EQ(m->calendar()->calendarPeriod(), 1u);
}

TEST_F(Selection, Statuses)
{
    // Two scenarios that both succeed on their own, so the number of collages shows how far a run
    // got before it was stopped.
    const QByteArray good = scenario("d", 1, 1, 4, R"(<Condition id="1">19001</Condition>)");
    const QByteArray good2 = scenario("d2", 2, 1, 4, R"(<Condition id="1">19001</Condition>)");
    struct Row {
        const char* name;
        bool writeFile;
        int cancelAfterChecks; // -1 never
        QString language;
        bool emptyLibrary;
        qint32 expected;
        qsizetype collages;
    };
    // A run cancelled before it has a result returns -1, while one cancelled after the first
    // collage returns 99 and keeps that collage. A missing scenario file, an empty region and a
    // library without target photos also end in -1, not in kNothingProposed's place in the refusal
    // rows above.
    const Row rows[] = {
        {"normal", true, -1, QStringLiteral("Other"), false, 0, 2},
        {"no scenario file", false, -1, QStringLiteral("Other"), false, -1, 0},
        {"cancelled at once", true, 0, QStringLiteral("Other"), false, -1, 0},
        {"cancelled after one", true, 1, QStringLiteral("Other"), false, 99, 1},
        {"no region", true, -1, QString(), false, -1, 0},
        {"no target photo", true, -1, QStringLiteral("Other"), true, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before may have left its file behind, and the row without a scenario file needs
        // it gone.
        QFile::remove(addOn() + QStringLiteral("/ScenarioSettings.xml"));
        if (row.writeFile)
            writeScenarios({good, good2});
        ProposalCatalogData data = library();
        if (row.emptyLibrary)
            data.files.resize(6 + 6); // only the unanalysed "b" photos ... and "a" without state
        // The resize above drops just the PNG, the thirteenth file. What takes the remaining
        // twelve out of the running is the state 0 set here, even for the analysed photos of
        // folder "a".
        if (row.emptyLibrary) {
            for (ProposalPhoto& f : data.files)
                f.fileState = 0;
        }
        auto m = manager(data);
        m->setLanguage(row.language);
        // The lambda cannot change a plain int it captured by value, and copies of it would count
        // separately. The shared pointer gives all copies one counter.
        auto checks = std::make_shared<int>(0);
        const int limit = row.cancelAfterChecks;
        // Answers false for the first `limit` checks and true from then on. With limit 1 the first
        // check passes and the second cancels; with -1 the left side is false, so the run is never
        // cancelled and nothing is counted.
        m->setCancelCheck([checks, limit] { return limit >= 0 && (*checks)++ >= limit; });
        EXPECT_EQ(m->createPrintMaterialsProposal(), row.expected);
        EXPECT_EQ(m->collages().size(), row.collages);
    }
}

TEST_F(Selection, TheHistoryLimitsRepeatsWithinAPeriodKey)
{
    // Limit 2 per month key.
    writeScenarios({scenario("p", 1, 1, 3, R"(<Condition id="1">15001,19002</Condition>)",
                             "<ProposalPeriod>19101</ProposalPeriod>")});
    const QString historyFile = presentation() + QStringLiteral("/ProposalHistory.xml");
    // Runs 1 and 2 use up the limit of 2 and run 3 must be refused. Each run has a new manager, so
    // what it knows of earlier runs comes from the saved file.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        auto m = manager();
        const qint32 status = m->createPrintMaterialsProposal();
        if (run == 3) {
            EXPECT_EQ(status, ScenarioManager::kNothingProposed);
            break;
        }
        ASSERT_EQ(status, 0);
        const Scenario& s = *m->collages().first();
        ASSERT_TRUE(s.proposalHistoryNew());
        EXPECT_EQ(s.proposalHistoryNew()->proposalPeriod, QStringLiteral("2026-05"));
        // Proposing does not by itself count against the limit in the file: the accepted scenario
        // is entered here and written by the save. Both steps must come before the next manager is
        // built.
        m->updateProposalHistory(s);
        ASSERT_TRUE(m->saveProposalHistory());
        QList<ProposalHistory> records;
        ASSERT_EQ(ProposalHistorySettingMain::loadProposalHistorySettings(historyFile, &records), 0u);
        // The same scenario in the same month keeps one record whose number goes up, 1 after the
        // first run and 2 after the second, and does not add a record per run.
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records.first().proposalNumber, unsigned(run));
    }
    // A new month key starts again.
    auto m = manager();
    // The run date becomes 15 June 2026, so the key changes from 2026-05 and the two recorded
    // proposals no longer count. The April photos must still lie in the scenario's period for this
    // to succeed.
    m->setProcessDate(kRunDate.addMonths(1));
    EXPECT_EQ(m->createPrintMaterialsProposal(), 0);
}

TEST_F(Selection, PersonCandidatesAtTheirLimitAreSkippedForTheNextOne)
{
    ProposalCatalogData data = library();
    // The second candidate has number 3, which TargetPerson "2,3" also covers, and is 4 years old
    // on the run date. Both children are under the age limit of 9, so age cannot decide between
    // them.
    data.persons.append({4, 3, QDate(2022, 2, 2), 2, QStringLiteral("Second")});
    for (int i = 0; i < 6; ++i)
        data.files[i].personIds.append(4);
    writeScenarios({scenario("k", 1, 1, 1, R"(<Condition id="4">15001,19001</Condition>)",
                             "<TargetPerson>2,3</TargetPerson><AgeBoundary>1</AgeBoundary><AgeLimit>9</AgeLimit>"
                             "<ProposalPeriod>19102</ProposalPeriod>")});
    QList<qint64> proposed;
    // The limit of 1 applies per person. Run one proposes person 1, run two finds that person used
    // up and moves on to 4, and run three has nobody left and ends the loop. If the limit were not
    // kept, a third id would make the list too long.
    for (int run = 0; run < 3; ++run) {
        auto m = manager(data);
        if (m->createPrintMaterialsProposal() != 0)
            break;
        proposed.append(m->collages().first()->personObjectList().first().personId);
        m->updateProposalHistory(*m->collages().first());
        ASSERT_TRUE(m->saveProposalHistory());
    }
    EXPECT_EQ(proposed, (QList<qint64> {1, 4}));
}

} // namespace
