// Proposed works made from a real catalog: the slideshow list, each work's folder, pages,
// photos and side files, the previews from the delegate, and the undoing of a failed run.
#include "addons/presentation/ArrangeDXRData.h"
#include "addons/presentation/ArrangeData.h"
#include "addons/presentation/PresentationMain.h"
#include "addons/presentation/PresentationManager.h"
#include "addons/presentation/ProposalData.h"
#include "addons/presentation/ProposalHistory.h"
#include "addons/presentation/ProposalWorkDelegate.h"
#include "addons/presentation/tests/StatusListener.h"
#include "catalog/db/tests/CatalogFixtures.h"
#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"
#include "workdocs/manager/WorkManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <limits>
#include <mutex>

using namespace fixtures;

namespace {

// Stands in for the print add-ons: records each request and writes the preview it is asked for.
class RecordingDelegate : public ProposalWorkDelegate {
public:
    // Accepts whatever it is given and only keeps the call, so a test can check afterwards that
    // the parameter list was empty.
    bool completeWorkData(int workType, const QVariantList& paramList) override
    {
        completions.append({workType, paramList});
        return true;
    }
    // The call is recorded before the answer is decided, so a refused preview still shows up in
    // the list. A granted one leaves a real PNG at the requested path, which tests open to check
    // its width.
    bool createWorkPreviewImage(int workType, const QVariantList& paramList) override
    {
        previews.append({workType, paramList});
        if (!previewAnswer)
            return false;
        const QVariantMap p = paramList.value(0).toMap();
        // The size is the width, and the height is three quarters of it in whole pixels: 210 gives
        // 210 by 157.
        const int side = p.value(QStringLiteral("imageSize")).toInt();
        QImage image(side, side * 3 / 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image.save(p.value(QStringLiteral("previewImagePath")).toString(), "PNG");
    }
    // Work type and parameters in call order. The types here start at 0, with 0 for the collage
    // and 1 for the card, while ArtifactType in the scenario file is 1 and 2.
    QList<std::pair<int, QVariantList>> completions;
    QList<std::pair<int, QVariantList>> previews;
    bool previewAnswer = true;
};

// Two scenarios that the six sample photos can satisfy, one collage and one card. Their region
// name must equal the one given to the manager and the job, and their papers must exist in the
// copied themes, or no work would be made.
const char kScenarios[] = R"(<?xml version="1.0"?><Scenarios>
<ScenarioSettings><ScenarioId>CL_Basic</ScenarioId><Priority>1</Priority><ArtifactType>1</ArtifactType>
 <ProposedTarget>4</ProposedTarget><UsingPhotosLimit>5</UsingPhotosLimit>
 <ConditionSettings><Condition id="1">19001</Condition></ConditionSettings>
 <PrintSettings><Region regionName="Other"><PrintSizeSettings><PrintSize size="A4" orientation="Portrait"/></PrintSizeSettings></Region></PrintSettings>
</ScenarioSettings>
<ScenarioSettings><ScenarioId>CD_Basic</ScenarioId><Priority>2</Priority><ArtifactType>2</ArtifactType>
 <ProposedTarget>4</ProposedTarget><UsingPhotosLimit>1</UsingPhotosLimit>
 <ConditionSettings><Condition id="1">19001</Condition></ConditionSettings>
 <PrintSettings><Region regionName="Other"><PrintSizeSettings><PrintSize size="4x6" orientation="Portrait"/></PrintSizeSettings></Region></PrintSettings>
</ScenarioSettings>
</Scenarios>)";

// Builds a full setting for proposals in temporary folders: a catalog with six photos, two add-ons
// with themes and a scenario file. Tests that make works through a manager or a job share this
// setup and differ in delegate answers, listeners and what they remove.
class WorkCreation : public CatalogTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the library and the temporary folder used below
        // belong to it.
        CatalogTest::SetUp();
        setPreferences();
        // One folder, two photos of the same name as a copy elsewhere would have.
        for (int i = 0; i < 6; ++i) {
            // The photos are dated 1 to 6 April 2026, the month before the process date of 15 May
            // 2026 that the tests set. Changing one date without the other can leave the scenarios
            // without photos.
            ExifFields exif;
            exif.dateTimeOriginal = QStringLiteral("2026:04:0%1 10:00:00").arg(i + 1);
            ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("p%1.jpg").arg(i)), 320, 240, exif));
        }
        // The photos must already be on disk here, so this follows the loop that writes them.
        registerAndSense();
        const QString staged = qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/AddOn/");
        // The themes are copied rather than used in place, and they land beside the Presentation
        // folder, under the same parent that holds the scenario file's folder.
        for (const char* addOn : {"CollagePrint", "CardPrint"})
            ASSERT_TRUE(testsupport::copyTree(staged + QLatin1String(addOn), app() + u'/' + QLatin1String(addOn)));
        ASSERT_TRUE(testsupport::writeFile(addOn() + QStringLiteral("/ScenarioSettings.xml"), kScenarios));
    }
    QString app() const { return m_dir.filePath(QStringLiteral("App/AddOn")); }
    QString addOn() const { return app() + QStringLiteral("/Presentation"); }
    QString user() const { return m_dir.filePath(QStringLiteral("User")); }

    // Each call gives a fresh manager over the same folders, so a test can run twice without state
    // carried over in memory. The manager holds a plain pointer to the fixture's delegate and is
    // therefore kept local to the test.
    std::unique_ptr<PresentationManager> manager()
    {
        auto m = std::make_unique<PresentationManager>(user(), addOn());
        m->setDelegate(&m_delegate);
        m->setRegion(QStringLiteral("Other"));
        // A fixed date keeps the choice of photos independent of the day the test is run.
        m->setProcessDate(QDateTime(QDate(2026, 5, 15), QTime(12, 0)));
        // Face analysis is off in this library: the photos count as analysed.
        m->setCatalogReader([](ProposalCatalogData* data) {
            // The real catalog is read first and only the analysis flag is changed afterwards. The
            // read status is passed on unchanged, so a failed read still reaches the manager.
            const quint32 status = ProposalCatalog::read(data);
            for (ProposalPhoto& p : data->files)
                p.hasSensingData = true;
            return status;
        });
        return m;
    }
    QStringList slotFolders() const
    {
        // QDir sorts by name, so the zero-padded numbers come in order and the lists can be
        // compared directly. A Showcase folder that does not exist gives an empty list, which is
        // what the failure tests expect.
        return QDir(user() + QStringLiteral("/Showcase")).entryList({QStringLiteral("PRInfo*")}, QDir::Dirs);
    }

    // The counters and the user's folders stay inside the test.
    testsupport::TempHome m_home;
    RecordingDelegate m_delegate;
};

TEST_F(WorkCreation, ACollageAndACardAreMadeWithTheirPagesPhotosAndPreviews)
{
    ProposalCatalogData data;
    // The catalog is read directly first, so a fault in the setup shows up here and not as missing
    // works later.
    ASSERT_EQ(ProposalCatalog::read(&data), 0u);
    ASSERT_EQ(data.files.size(), 6);
    EXPECT_EQ(data.files.first().takenDateTime.date().month(), 4);

    auto m = manager();
    // Independent of the works: other tests call createPresentationData without this step and
    // still get theirs.
    ASSERT_TRUE(m->createSlideshowList());
    EXPECT_TRUE(QFileInfo::exists(user() + QStringLiteral("/Showcase/ImageList.xml")));

    ASSERT_TRUE(m->createPresentationData());
    ASSERT_EQ(m->madeWorks().size(), 2);
    EXPECT_EQ(slotFolders(), (QStringList {QStringLiteral("PRInfo00000"), QStringLiteral("PRInfo00001")}));

    // Neither kind needs completing; each preview was asked for at 210 pixels.
    ASSERT_EQ(m_delegate.completions.size(), 2);
    for (const auto& [type, params] : m_delegate.completions)
        EXPECT_TRUE(params.isEmpty()) << type;
    ASSERT_EQ(m_delegate.previews.size(), 2);
    EXPECT_EQ(m_delegate.previews.at(0).first, 0);
    EXPECT_EQ(m_delegate.previews.at(1).first, 1);
    // The first parameter is a map, and its imageSize is the width the delegate draws.
    EXPECT_EQ(m_delegate.previews.at(0).second.value(0).toMap().value(QStringLiteral("imageSize")).toInt(), 210);

    for (const WorkInfo& work : m->madeWorks()) {
        SCOPED_TRACE(work.workPath.toStdString());
        // The width shows that the image at previewPath is the one the delegate wrote at the
        // requested size.
        EXPECT_EQ(QImage(work.previewPath).width(), 210);
        EXPECT_TRUE(QFileInfo(work.workListPath).isFile());
        EXPECT_TRUE(QFileInfo(work.workPath + QStringLiteral("/template/theme.xml")).isFile());
        const QString folder = work.workPath + QStringLiteral("/work");
        for (const char* side : {"docseq.wkx", "imageinfo.xml", "layoutinfo.xml", "srcinfo.xml"})
            EXPECT_TRUE(QFileInfo(folder + u'/' + QLatin1String(side)).isFile()) << side;
        const QStringList copies = QDir(folder + QStringLiteral("/srcimage")).entryList(QDir::Files);
        EXPECT_FALSE(copies.isEmpty());

        // The editor's own reader opens the work, and its pages show the copied photos.
        WorkManager reader;
        // Loading needs only the work's folder, so what the reader finds comes from the files and
        // not from the manager's memory.
        reader.setProjectFolderPath(work.workPath);
        const std::optional<QStringList> pages = reader.loadWork();
        ASSERT_TRUE(pages);
        EXPECT_EQ(pages->first(), QStringLiteral("WorkPageID1"));
        const QString page = QString::fromUtf8(testsupport::readFile(folder + QStringLiteral("/wkx/WorkPageID1.wkx")));
        for (const QString& copy : copies)
            EXPECT_TRUE(page.contains(QStringLiteral("../srcimage/") + copy)) << copy.toStdString();
    }
    // The collage used the photos of the layout it was given (the theme's collage layouts hold
    // three to six), the card one.
    const qsizetype collage = QDir(m->madeWorks().at(0).workPath + QStringLiteral("/work/srcimage")).entryList(QDir::Files).size();
    // A range is used because the layout is chosen among several. The scenario's limit of 5 photos
    // is a separate setting and is not what this checks.
    EXPECT_GE(collage, 3);
    EXPECT_LE(collage, 6);
    EXPECT_EQ(QDir(m->madeWorks().at(1).workPath + QStringLiteral("/work/srcimage")).entryList(QDir::Files).size(), 1);

    EXPECT_TRUE(QFileInfo(user() + QStringLiteral("/AddOn/Presentation/WorkLists.xml")).isFile());
    // The history is saved in a step of its own after the works are made, one entry for each of
    // the two works.
    ASSERT_TRUE(m->saveProposalHistory());
    QList<ProposalHistory> history;
    ASSERT_EQ(ProposalHistorySettingMain::loadProposalHistorySettings(user() + QStringLiteral("/AddOn/Presentation/ProposalHistory.xml"), &history), 0u);
    EXPECT_EQ(history.size(), 2);
}

TEST_F(WorkCreation, AFailedPreviewRemovesTheRunsWorksAndTooLittleSpaceWritesNothing)
{
    // The refusal comes when a work is already being put on disk, so the run has to remove its
    // slot folders again and must not leave a work list.
    m_delegate.previewAnswer = false;
    auto m = manager();
    EXPECT_FALSE(m->createPresentationData());
    EXPECT_TRUE(slotFolders().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(user() + QStringLiteral("/AddOn/Presentation/WorkLists.xml")));
    // Saving after a failed run still succeeds. It simply has no works to record, so no file
    // appears.
    ASSERT_TRUE(m->saveProposalHistory());
    EXPECT_FALSE(QFileInfo::exists(user() + QStringLiteral("/AddOn/Presentation/ProposalHistory.xml")));

    m_delegate.previewAnswer = true;
    // The failed run above also recorded its request. Without clearing it, the check for no
    // previews below could not tell the two runs apart.
    m_delegate.previews.clear();
    auto full = manager();
    // No disk can offer this much, so the space check must stop the run before a preview is asked
    // for or a folder is made.
    full->setRequiredFreeBytes(std::numeric_limits<qint64>::max());
    EXPECT_FALSE(full->createPresentationData());
    EXPECT_TRUE(m_delegate.previews.isEmpty());
    EXPECT_TRUE(slotFolders().isEmpty());
}

// The first a.b.jpg keeps its name. The next two clash, so the part before the first dot, a, gets
// a number and the last extension: a_1.jpg and a_2.jpg. The name c.jpg is free and stays.
TEST(WorkPhotos, CopiesTakeFreeNamesFromThePartBeforeTheFirstDot)
{
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/srcimage")));
    QStringList sources;
    for (const char* path : {"x/a.b.jpg", "y/a.b.jpg", "z/a.b.jpg", "z/c.jpg"}) {
        const QString p = dir.filePath(QLatin1String(path));
        // Each file holds its own path as text, so its content tells which source a copy came
        // from.
        ASSERT_TRUE(testsupport::writeFile(p, path));
        sources.append(p);
    }
    const auto names = PresentationManager::copyUsedFile(work, sources);
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (QStringList {QStringLiteral("a.b.jpg"), QStringLiteral("a_1.jpg"), QStringLiteral("a_2.jpg"),
                                    QStringLiteral("c.jpg")}));
    // The result list follows the order of the sources, so the second name must hold the second
    // source.
    EXPECT_EQ(testsupport::readFile(work + QStringLiteral("/srcimage/a_1.jpg")), QByteArray("y/a.b.jpg"));
    // A missing photo copies nothing.
    EXPECT_FALSE(PresentationManager::copyUsedFile(work, {dir.filePath(QStringLiteral("gone.jpg"))}));
}

// Persons named by the proposal become main, and other registered persons on the photos become
// sub. Without a usable proposal person the registered ones are main, and if there are none
// either, the share of faces decides.
TEST(WorkPersons, MainAndSubPersonsOfTheProposalAndWithoutOne)
{
    QHash<qint64, ProposalPerson> persons;
    persons.insert(1, {1, 2, {}, 2, {}});
    persons.insert(2, {2, 8, {}, 2, {}});
    persons.insert(3, {3, 0, {}, 1, {}}); // not registered
    // Person 3 is on all four photos but not registered, so being frequent must not bring it into
    // either list while registered persons are present.
    ProposalPhotoList photos(4);
    photos[0].personIds = {1, 3};
    photos[1].personIds = {2, 3};
    photos[2].personIds = {3};
    photos[3].personIds = {3};
    QList<qint64> main, sub;
    // There is no person 9, so QHash returns a default-built entry, and that must be ignored.
    // Person 2 is main, and person 1 is the one registered person left for sub.
    PresentationManager::getPersonGroupInfo({persons.value(2), persons.value(9)}, photos, persons, &main, &sub);
    EXPECT_EQ(main, QList<qint64> {2});
    EXPECT_EQ(sub, QList<qint64> {1});
    // The same lists are passed again with their old content. Sub must come back empty, so the
    // call has to replace the lists and not add to them.
    PresentationManager::getPersonGroupInfo({}, photos, persons, &main, &sub);
    EXPECT_EQ(main, (QList<qint64> {1, 2}));
    EXPECT_TRUE(sub.isEmpty());
    // No registered person on the photos: those with 30 % of the faces or more.
    photos[0].personIds = {3, 4};
    photos[1].personIds = {3};
    photos[2].personIds = {5};
    photos[3].personIds = {3};
    // The photos now hold five faces: person 3 has three of them, 60 %, while persons 4 and 5 have
    // one each, 20 %, and fall below the limit.
    PresentationManager::getPersonGroupInfo({}, photos, persons, &main, &sub);
    EXPECT_EQ(main, QList<qint64> {3});
}

} // namespace

namespace {

// The host as the job sees it: liaisons answered a moment later on the main thread, like the
// print add-ons' preview targets, and the release requests recorded.
class FakeHost : public platform::Object, public IDiraVudeInterface, public IDiraVudeLiaisonAction,
                 public IDiraVudeAddOnController {
public:
    // One object plays both roles, so either name leads back to this host and its records. Other
    // names give null.
    platform::Object* getInterface(const QString& name) override
    {
        return name == u"IDiraVudeLiaisonAction" || name == u"IDiraVudeAddOnController" ? this : nullptr;
    }
    // The preview is drawn at once and only the answer is delayed. The returned status just says
    // that the request was taken, so a refused preview also returns kStatusOK and the refusal
    // arrives through the delegate.
    StatusCode requestLiaison(const QString& actionType, const QString& flowType, platform::Object* delegate,
                              const QVariantList& params, QVariant*, QWidget*) override
    {
        EXPECT_EQ(flowType, QStringLiteral("Liaison"));
        actions.append(actionType);
        QVariant answer = delegate ? preview.createWorkPreviewImage(0, params) : false;
        // With the application as context, the queued call runs on the application's thread,
        // whichever thread asked. The delegate is held as a plain pointer and must still exist
        // when the event loop gets there; a null one is skipped by the cast.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [delegate, answer] {
            if (auto* source = dynamic_cast<IAddOnLiaisonSrc*>(delegate))
                source->responseLiaisonResult(answer);
        }, Qt::QueuedConnection);
        return kStatusOK;
    }
    StatusCode notifyLiaisonEnd(platform::Object*, const QVariant&, platform::Object*) override { return kStatusOK; }
    StatusCode enumLiaisonAction(QVariantList*) override { return kStatusOK; }
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>*) override { return kStatusOK; }
    // Only notes the request and deletes nothing, because the jobs are local variables of the
    // tests. The first entry here is also the signal the tests wait for.
    StatusCode requestDestroy(platform::Object* instance) override
    {
        destroyed.append(instance);
        return kStatusOK;
    }
    StatusCode notifyAddOnEnd(platform::Object*, const QVariant&) override { return kStatusOK; }
    StatusCode getAddOnIdWithInterface(QStringList*, const QString&) override { return kStatusOK; }
    StatusCode requestCreateInterface(platform::Object**, const QString&, const QString&) override { return kStatusOK; }
    StatusCode requestReleaseInterface(platform::Object*) override { return kStatusOK; }

    RecordingDelegate preview;
    QStringList actions;
    QList<platform::Object*> destroyed;
};

// What the job logs from its worker while a run lasts.
struct LogCapture {
    // Static because Qt takes a plain function as message handler, so the lambda cannot capture an
    // object. This allows one capture at a time, and the lock is needed because worker threads log
    // too.
    static inline std::mutex lock;
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        // Emptied before the handler is installed, so lines of an earlier round of the loop are
        // not mistaken for this one's.
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            std::lock_guard hold(lock);
            lines.append(text);
        });
    }
    // While the capture lives, messages go only to the list. The former handler must come back, or
    // later output would keep landing here.
    ~LogCapture() { qInstallMessageHandler(previous); }
    static QString joined()
    {
        std::lock_guard hold(lock);
        return lines.join(QLatin1Char('\n'));
    }
};

// Processing events is what delivers the queued liaison answers and the listener's socket data, so
// a plain sleep would never get there. It gives up quietly after 60 seconds, which is why callers
// check the result themselves afterwards.
void waitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Three runs of the same job: without a listener it writes nothing, with a refused preview it
// reports failure and cleans up, and with granted previews it reports success and leaves both
// works.
TEST_F(WorkCreation, TheJobReportsEachStepToTheListenerAndAsksForItsRelease)
{
    const QString connection = QStringLiteral("org.lumeno.tests.proposals");
    struct Run {
        bool listener;
        bool previewsMade;
        QList<qint32> codes;
    };
    // The rounds share the same folders, so the order matters. The first two expect no Showcase
    // folder and no slots, and the run that leaves works behind must come last.
    const Run runs[] = {
        {false, true, {}},
        // A preview answered with NO fails the run: nothing stays, no history.
        {true, false, {ProposalData::kSlideshowWritten, ProposalData::kProposalsFailed}},
        {true, true, {ProposalData::kSlideshowWritten, ProposalData::kProposalsDone}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.listener);
        std::optional<StatusListener> listener;
        if (run.listener) {
            // The listener lives for one round only. Its end frees the name, so the next round can
            // listen on it again.
            listener.emplace(connection);
            ASSERT_TRUE(listener->listening);
        }
        // Declared before the job so that it is destroyed after it, since the job keeps a pointer
        // to this host.
        FakeHost host;
        host.preview.previewAnswer = run.previewsMade;
        ProposalData job;
        job.setDiraVudeInterface(&host);
        job.setFolders(user(), addOn());
        job.setStatusConnectionName(connection);
        job.setRegion(QStringLiteral("Other"));
        job.setProcessDate(QDateTime(QDate(2026, 5, 15), QTime(12, 0)));
        job.setCatalogReader([](ProposalCatalogData* data) {
            const quint32 status = ProposalCatalog::read(data);
            for (ProposalPhoto& p : data->files)
                p.hasSensingData = true;
            return status;
        });
        // Capturing starts before the job is initialised, so messages from its very start are
        // included.
        const LogCapture log;
        job.initialize();
        // This status is kStatusOK in the failing rounds as well. The outcome shows only in the
        // codes, the files and the log once the release request has come.
        ASSERT_EQ(job.execAddOn(nullptr), kStatusOK);
        waitFor([&] { return !host.destroyed.isEmpty(); });
        // Exactly one release request, naming the job itself, both on success and on failure.
        EXPECT_EQ(host.destroyed, QList<platform::Object*> {&job});
        EXPECT_FALSE(job.isExecuting());
        const QString logged = LogCapture::joined();
        EXPECT_EQ(logged.contains(QLatin1String("made nothing: no launcher listens")), !run.listener) << logged.toStdString();
        if (!run.listener) {
            // Nothing is written without someone to tell, and the log says so.
            EXPECT_TRUE(logged.contains(connection)) << logged.toStdString();
            EXPECT_FALSE(QFileInfo::exists(user() + QStringLiteral("/Showcase")));
            continue;
        }
        EXPECT_EQ(listener->codes, run.codes);
        if (!run.previewsMade) {
            // The refused collage preview ends the run, so the card's preview is never requested.
            EXPECT_EQ(host.actions, QStringList {QStringLiteral("Collage_PreviewImage")});
            EXPECT_TRUE(slotFolders().isEmpty());
            EXPECT_FALSE(QFileInfo::exists(user() + QStringLiteral("/AddOn/Presentation/ProposalHistory.xml")));
            continue;
        }
        EXPECT_EQ(host.actions, (QStringList {QStringLiteral("Collage_PreviewImage"), QStringLiteral("Card_PreviewImage")}));
        EXPECT_EQ(slotFolders().size(), 2);
        EXPECT_TRUE(QFileInfo::exists(user() + QStringLiteral("/AddOn/Presentation/ProposalHistory.xml")));
        for (const auto& [type, params] : host.preview.previews)
            EXPECT_EQ(QImage(params.value(0).toMap().value(QStringLiteral("previewImagePath")).toString()).width(), 210);
    }
}

// Each row writes an option file, runs a new job on it and compares the reported status with the
// number of slots left.
TEST_F(WorkCreation, TheOptionFileRemovesTheWorksItNames)
{
    auto m = manager();
    ASSERT_TRUE(m->createPresentationData());
    ASSERT_EQ(slotFolders().size(), 2);
    // Taken before anything is removed, because two rows name this work, the second time when it
    // no longer exists.
    const QString first = m->madeWorks().at(0).workListPath;
    const QString option = m_dir.filePath(QStringLiteral("option.xml"));
    const QString connection = QStringLiteral("org.lumeno.tests.arrange");
    struct Row {
        const char* name;
        QByteArray xml;
        qint32 status;
        int slotsLeft;
    };
    // The rows build on each other: the slots left go 2, 2, 1, 0. A failed row must remove
    // nothing, or the next count would be off. The third row also nests its list one level deeper,
    // and the last shows that naming a removed work still counts as done.
    const Row rows[] = {
        {"no instruction", "<list/>", ArrangeData::kFailed, 2},
        {"a list file outside the Showcase folder", "<list><fileInfoList type=\"delete\"><fileInfo path=\"/etc/passwd.xml\"/></fileInfoList></list>",
         ArrangeData::kFailed, 2},
        {"one work", "<list><a><fileInfoList type=\"delete\"><fileInfo path=\"" + first.toUtf8() + "\"/></fileInfoList></a></list>",
         ArrangeData::kDone, 1},
        {"all, then one already gone", "<list><fileInfoList type=\"deleteAll\"/><fileInfoList type=\"delete\"><fileInfo path=\"" + first.toUtf8()
                                           + "\"/></fileInfoList></list>",
         ArrangeData::kDone, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(testsupport::writeFile(option, row.xml));
        StatusListener listener(connection);
        ASSERT_TRUE(listener.listening);
        FakeHost host;
        ArrangeData job;
        job.setDiraVudeInterface(&host);
        job.setFolders(user(), addOn());
        job.setStatusConnectionName(connection);
        job.initialize();
        // The function name alone is refused because the option file is missing. The same job then
        // accepts the complete line, so a refusal leaves it usable.
        EXPECT_EQ(job.setExecParameters(QStringLiteral("-f=\"QDK_ArrangeListBG\"")), kStatusInvalidArgument);
        ASSERT_EQ(job.setExecParameters(QStringLiteral("-f=\"QDK_ArrangeListBG\" -d=\"%1\"").arg(option)), kStatusOK);
        ASSERT_EQ(job.execAddOn(nullptr), kStatusOK);
        waitFor([&] { return !host.destroyed.isEmpty(); });
        // One code for the whole run, not one for each entry of the option file.
        EXPECT_EQ(listener.codes, QList<qint32> {row.status});
        EXPECT_EQ(slotFolders().size(), row.slotsLeft);
    }
}

TEST_F(WorkCreation, WorksOfARemovedThemeGoAndOthersStay)
{
    auto m = manager();
    ASSERT_TRUE(m->createPresentationData());
    ASSERT_EQ(slotFolders().size(), 2);
    // The theme folder is still in place, because the theme's id is read from it to find the works
    // made with it.
    const QString collageTheme = app() + QStringLiteral("/CollagePrint/template/org.lumeno.collage.simple.lmq");
    // An empty id would match no work, and the checks below would then fail for an unrelated
    // reason.
    ASSERT_FALSE(ArrangeDXRData::getThemeIdFromTemplatePath(collageTheme).isEmpty());

    FakeHost host;
    ArrangeDXRData job;
    job.setDiraVudeInterface(&host);
    job.setShowcaseFolder(user() + QStringLiteral("/Showcase"));
    job.initialize();
    // The second path has no theme behind it. It must neither fail the call nor add works to the
    // list.
    ASSERT_EQ(job.setLiaisonParameters(QStringLiteral("ArrangeDXRData"), nullptr,
                                       {collageTheme, m_dir.filePath(QStringLiteral("no-theme-here"))}),
              kStatusOK);
    EXPECT_FALSE(job.isAsynchronousAddOn());
    EXPECT_FALSE(job.getLiaisonResult().isValid());
    // Asked before the job runs, so this is the plan and nothing is deleted yet. The entry is the
    // parent of workPath, the PRInfo slot folder, so the whole slot goes and not just the work
    // inside it.
    EXPECT_EQ(job.arrangeProposalDataPaths(), QStringList {QFileInfo(m->madeWorks().at(0).workPath).absolutePath()});
    ASSERT_EQ(job.execAddOn(nullptr), kStatusOK);
    waitFor([&] { return !host.destroyed.isEmpty(); });
    // The card keeps its slot number 00001; the remaining work is not moved up into the free
    // place.
    EXPECT_EQ(slotFolders(), QStringList {QStringLiteral("PRInfo00001")});
    EXPECT_FALSE(QFileInfo::exists(m->madeWorks().at(0).workListPath));
    EXPECT_TRUE(QFileInfo::exists(m->madeWorks().at(1).workListPath));
}

// The second call succeeds as well but changes nothing: /s1 from the first call stays, and /s2 is
// not taken over.
TEST(PresentationPreferences, TheShowcaseKeysAreWrittenOnce)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.plist"));
    // An unrelated key is put in first, to show that adding the Presentation group keeps what the
    // file already held.
    ASSERT_TRUE(platform::PropertyList::writeFile(file, QVariantMap {{QStringLiteral("Other"), 1}}));
    ASSERT_TRUE(PresentationMain::writeShowcasePreferences(file, QStringLiteral("/s1")));
    ASSERT_TRUE(PresentationMain::writeShowcasePreferences(file, QStringLiteral("/s2")));
    const QVariantMap prefs = platform::PropertyList::readDictionaryFile(file).value_or(QVariantMap());
    EXPECT_EQ(prefs.value(QStringLiteral("Other")).toInt(), 1);
    const QVariantMap p = prefs.value(QStringLiteral("Presentation")).toMap();
    // One folder is given, and it is stored under both the picture list and the work list key.
    // Only the file names differ.
    EXPECT_EQ(p.value(QStringLiteral("FolderPathPictureList")).toString(), QStringLiteral("/s1"));
    EXPECT_EQ(p.value(QStringLiteral("FolderPathWorkList")).toString(), QStringLiteral("/s1"));
    EXPECT_EQ(p.value(QStringLiteral("FileNamePictureList")).toString(), QStringLiteral("ImageList"));
    EXPECT_EQ(p.value(QStringLiteral("FileNameWorkList")).toString(), QStringLiteral("PRInfo"));
}

} // namespace
