// Proposal benchmark, in one run on one catalog of 20,000 photos (five cameras over eight years:
// sizes, orientations, folders), 50 persons with faces, relations and birthdays, and 200 event
// masters:
//   - one proposal run as the background proposal job makes it (the slideshow list, then the
//     selection with the shipped scenarios and the works from the sample themes staged in the app
//     folder), its liaison requests served by the print add-ons' own classes (loaded from the
//     app folder) as they serve them: the work on a worker thread, the answer on the main thread;
//   - meanwhile a 2 ms timer on the main thread, recording the largest gap between its ticks;
//   - beside it, the reference: the raw SQLite reads of what the run needs (every file with its
//     date, size, counts and sensing state, the faces, the persons and the events).
// Targets: the run within 30 s; the main thread never blocked for more than 16 ms (one frame).
//
//   proposal_bench [FOLDER]
// The catalog is made in FOLDER (default: in the build folder) on the first run and kept there.
#include "bench/BenchTargets.h"
#include "bench/proposals/ProposalBenchCatalog.h"

#include "addons/presentation/ProposalCatalog.h"
#include "addons/presentation/ProposalData.h"
#include "addons/presentation/ProposalHistory.h"
#include "addons/presentation/tests/StatusListener.h"
#include "catalog/db/CORVEXHelper.h"
#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "editor/main/ProposalPreviewExec.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr double kTargetSeconds = 30;
constexpr double kTargetGapMs = 16;
constexpr int kTickMs = 2;

// The print add-ons' services to the proposal job: the action, the add-on's main bundle in the
// app folder and the class that serves it.
struct Target {
    const char* action;
    const char* bundle;
    const char* className;
};
constexpr Target kTargets[] = {
    {"Collage_PreviewImage", "CollagePrint/kslmqcollageprintmain.plugin", "CollageProposalData"},
    {"Card_PreviewImage", "CardPrint/kslmqcardprintmain.plugin", "CardProposalData"},
    {"Calendar_Work", "CalendarPrint/kslmqcalendarprintmain.plugin", "CalendarProposalData"},
    {"Calendar_PreviewImage", "CalendarPrint/kslmqcalendarprintmain.plugin", "CalendarProposalData"},
};

// The host as the job sees it. Each liaison request is served by the print add-on's own class
// as it serves it in the application: one object per request, its work on a worker thread of
// its own (the calendar completion, the preview of the work's first page), the answer handed to
// the requester on the main thread. The release request ends the run.
class BenchHost : public platform::Object, public IDiraVudeInterface, public IDiraVudeLiaisonAction,
                  public IDiraVudeAddOnController {
public:
    ~BenchHost() override
    {
        for (std::thread& worker : m_workers)
            worker.join();
    }
    // Loads the add-ons' main bundles; false with the reason printed when one is missing.
    bool loadTargets(const QString& addOnFolder)
    {
        for (const Target& t : kTargets) {
            QString error;
            auto bundle = platform::Bundle::open(addOnFolder + u'/' + QLatin1String(t.bundle), &error);
            if (!bundle || !bundle->load(&error)) {
                std::fprintf(stderr, "proposal bench: %s: %s\n", t.bundle, qPrintable(error));
                return false;
            }
            m_bundles.push_back(bundle);
        }
        return true;
    }
    platform::Object* getInterface(const QString& name) override
    {
        return name == u"IDiraVudeLiaisonAction" || name == u"IDiraVudeAddOnController" ? this : nullptr;
    }
    StatusCode requestLiaison(const QString& actionType, const QString&, platform::Object* delegate,
                              const QVariantList& params, QVariant*, QWidget*) override
    {
        actions.append(actionType);
        const auto target = std::find_if(std::begin(kTargets), std::end(kTargets),
                                         [&](const Target& t) { return actionType == QLatin1String(t.action); });
        std::shared_ptr<ProposalPreviewExec> exec;
        if (target != std::end(kTargets))
            exec = platform::ClassRegistry::createAs<ProposalPreviewExec>(QLatin1String(target->className));
        if (!exec)
            return kStatusFailure;
        const QVariantMap p = params.value(0).toMap();
        m_workers.emplace_back([exec, delegate, actionType, p] {
            const bool done = exec->run(actionType, p);
            // The object goes on the main thread, with the answer.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [exec, delegate, done] {
                if (auto* source = dynamic_cast<IAddOnLiaisonSrc*>(delegate))
                    source->responseLiaisonResult(done);
            }, Qt::QueuedConnection);
        });
        return kStatusOK;
    }
    StatusCode notifyLiaisonEnd(platform::Object*, const QVariant&, platform::Object*) override { return kStatusOK; }
    StatusCode enumLiaisonAction(QVariantList*) override { return kStatusOK; }
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>*) override { return kStatusOK; }
    StatusCode requestDestroy(platform::Object*) override
    {
        released = true;
        return kStatusOK;
    }
    StatusCode notifyAddOnEnd(platform::Object*, const QVariant&) override { return kStatusOK; }
    StatusCode getAddOnIdWithInterface(QStringList*, const QString&) override { return kStatusOK; }
    StatusCode requestCreateInterface(platform::Object**, const QString&, const QString&) override { return kStatusOK; }
    StatusCode requestReleaseInterface(platform::Object*) override { return kStatusOK; }

    QStringList actions;
    bool released = false;

private:
    std::vector<std::shared_ptr<platform::Bundle>> m_bundles;
    std::vector<std::thread> m_workers;
};

// The catalog's SQLite file below the data folder.
QString databaseFile(const QString& folder)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(16).startsWith("SQLite format 3"))
            return path;
    }
    return {};
}

struct RawCounts {
    qint64 files = 0;
    qint64 sensed = 0;
    qint64 faces = 0;
    qint64 persons = 0;
    qint64 masters = 0;
    qint64 events = 0;
    qint64 eventFiles = 0;
};

// Each row kept as the run keeps it: numbers as numbers, texts and dates as strings.
qint64 readRows(sqlite3* db, const char* sql, std::vector<std::vector<QString>>* texts)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    qint64 rows = 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<QString> row;
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
                row.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c))));
            else
                row.push_back(QString::number(sqlite3_column_int64(statement, c)));
        }
        texts->push_back(std::move(row));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

bool rawReads(const QString& path, RawCounts* counts)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    std::vector<std::vector<QString>> kept;
    kept.reserve(100000);
    counts->files = readRows(db,
                             "SELECT f.fileId, f.takenDateTime, f.fileName, f.folderPath, f.filetype, f.fileState, f.rating, "
                             "i.pixelWidth, i.pixelHeight, i.printCount, i.browseCount FROM files f LEFT JOIN file_info i "
                             "ON i.fileId = f.fileId",
                             &kept);
    counts->sensed = readRows(db, "SELECT fileId, length(sensingData) FROM image_info", &kept);
    counts->faces = readRows(db, "SELECT faceId, fileId, personId FROM faces", &kept);
    counts->persons = readRows(db, "SELECT personId, personName, relationshipType, birthday, personState FROM persons", &kept);
    counts->masters = readRows(db, "SELECT eventMasterId, eventType, eventSubType, eventName FROM event_masters", &kept);
    counts->events = readRows(db, "SELECT eventId, eventMasterId, startDate, endDate FROM events", &kept);
    counts->eventFiles = readRows(db, "SELECT fileId, eventMasterId FROM event_relations", &kept);
    sqlite3_close(db);
    return counts->files > 0 && counts->sensed >= 0 && counts->faces >= 0 && counts->persons >= 0 && counts->masters >= 0
        && counts->events >= 0 && counts->eventFiles >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMENO_BENCH_DATA);
    const QString catalog = folder + QStringLiteral("/catalog");
    const QString home = folder + QStringLiteral("/home");
    const QString user = folder + QStringLiteral("/user");
    // The run's own folders: a fresh user folder each time, so every run proposes afresh.
    QDir(user).removeRecursively();
    QDir().mkpath(home);
    QDir().mkpath(user);
    for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(variable, QFile::encodeName(home));

    const QString appFolder = qEnvironmentVariableIsEmpty("LUMENO_APP_DIR") ? QStringLiteral(LUMENO_APP_FOLDER)
                                                                             : qEnvironmentVariable("LUMENO_APP_DIR");
    const QString addOn = appFolder + QStringLiteral("/AddOn/Presentation");
    if (!QFileInfo::exists(addOn + QStringLiteral("/ScenarioSettings.xml"))
        || !QFileInfo(appFolder + QStringLiteral("/AddOn/CollagePrint/template")).isDir()) {
        std::fprintf(stderr, "proposal bench: the scenarios or the sample themes are not staged in %s\n", qPrintable(appFolder));
        return 1;
    }

    QElapsedTimer making;
    making.start();
    const bool cached = proposalbench::catalogReady(catalog);
    if (!cached && !proposalbench::makeCatalog(catalog))
        return 1;
    const double makeSeconds = making.elapsed() / 1000.0;
    proposalbench::closeCatalog();

    // The reference, with the catalog closed (it holds its file while open).
    const QString database = databaseFile(proposalbench::foldersIn(catalog).data);
    RawCounts raw;
    std::vector<double> rawTimes;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        if (!rawReads(database, &raw)) {
            std::fprintf(stderr, "proposal bench: the raw reads of %s failed\n", qPrintable(database));
            return 1;
        }
        rawTimes.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(rawTimes.begin(), rawTimes.end());
    const double rawMs = rawTimes[1];

    QElapsedTimer opening;
    opening.start();
    if (!proposalbench::openCatalog(catalog)) {
        std::fprintf(stderr, "proposal bench: the catalog did not open\n");
        return 1;
    }
    const double openMs = opening.nsecsElapsed() / 1e6;
    // The run's own read of the catalog alone, for where the time goes.
    QElapsedTimer reading;
    reading.start();
    ProposalCatalogData data;
    const quint32 readStatus = ProposalCatalog::read(&data);
    const double readMs = reading.nsecsElapsed() / 1e6;
    qsizetype withPersons = 0, sensed = 0;
    for (const ProposalPhoto& p : std::as_const(data.files)) {
        withPersons += p.personIds.isEmpty() ? 0 : 1;
        sensed += p.hasSensingData ? 1 : 0;
    }

    const QString connection = QStringLiteral("org.lumeno.bench.proposals.%1").arg(QCoreApplication::applicationPid());
    StatusListener listener(connection);
    if (!listener.listening) {
        std::fprintf(stderr, "proposal bench: the status connection could not listen\n");
        return 1;
    }
    BenchHost host;
    if (!host.loadTargets(appFolder + QStringLiteral("/AddOn")))
        return 1;
    ProposalData job;
    job.setDiraVudeInterface(&host);
    job.setFolders(user, addOn);
    job.setStatusConnectionName(connection);
    job.setRegion(QStringLiteral("Other"));
    // A fixed run date near the end of the photos, so that each run proposes the same.
    job.setProcessDate(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    job.initialize();

    QElapsedTimer sinceTick;
    qint64 largestGapNs = 0;
    qint64 ticks = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QEventLoop loop;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        largestGapNs = std::max(largestGapNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
        ++ticks;
        if (host.released)
            loop.quit();
    });
    // The same timer for a while with nothing running: what the machine itself costs it.
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    ticker.start();
    sinceTick.start();
    loop.exec();
    const double idleGapMs = largestGapNs / 1e6;
    const qint64 idleTicks = ticks;
    largestGapNs = 0;
    ticks = 0;
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    sinceTick.restart();
    wall.start();
    if (job.execAddOn(nullptr) != kStatusOK) {
        std::fprintf(stderr, "proposal bench: the job did not start\n");
        return 1;
    }
    loop.exec();
    const double runSeconds = wall.nsecsElapsed() / 1e9;
    ticker.stop();
    const double gapMs = largestGapNs / 1e6;

    const QStringList slotFolders = QDir(user + QStringLiteral("/Showcase")).entryList({QStringLiteral("PRInfo*")}, QDir::Dirs, QDir::Name);
    QStringList works;
    for (const QString& slot : slotFolders) {
        const QString work = user + QStringLiteral("/Showcase/") + slot;
        QDirIterator pages(work, {QStringLiteral("WorkPageID*.wkx")}, QDir::Files, QDirIterator::Subdirectories);
        int pageCount = 0;
        while (pages.hasNext()) {
            pages.next();
            ++pageCount;
        }
        QDirIterator photos(work, QDir::Files, QDirIterator::Subdirectories);
        int photoCount = 0;
        while (photos.hasNext())
            photoCount += photos.next().contains(QStringLiteral("/srcimage/")) ? 1 : 0;
        works.append(QStringLiteral("%1 (%2 pages, %3 photos)").arg(slot).arg(pageCount).arg(photoCount));
    }
    // What was proposed, as the history records it.
    QList<ProposalHistory> history;
    ProposalHistorySettingMain::loadProposalHistorySettings(user + QStringLiteral("/AddOn/Presentation/ProposalHistory.xml"),
                                                            &history);
    QStringList proposed;
    for (const ProposalHistory& h : std::as_const(history)) {
        QString what = QStringLiteral("%1 condition %2").arg(h.scenarioId.value_or(QString())).arg(h.conditionId);
        if (h.personId)
            what += QStringLiteral(" person ") + *h.personId;
        if (h.eventMasterId)
            what += QStringLiteral(" event master ") + *h.eventMasterId;
        if (h.eventId)
            what += QStringLiteral(" event ") + *h.eventId;
        proposed.append(what);
    }
    QStringList codes;
    for (qint32 c : std::as_const(listener.codes))
        codes.append(QString::number(c));

    const bool done = host.released && listener.codes == QList<qint32> {ProposalData::kSlideshowWritten, ProposalData::kProposalsDone};
    const bool timeMet = done && runSeconds <= kTargetSeconds;
    const bool gapMet = done && gapMs <= kTargetGapMs;
    std::printf("proposals: catalog of %lld photos, %lld faces, %lld persons, %lld event masters with %lld events and %lld "
                "event photos (%s in %.1f s); opened and scanned in %.0f ms\n",
                static_cast<long long>(raw.files), static_cast<long long>(raw.faces), static_cast<long long>(raw.persons),
                static_cast<long long>(raw.masters), static_cast<long long>(raw.events),
                static_cast<long long>(raw.eventFiles), cached ? "kept from an earlier run" : "made", makeSeconds, openMs);
    std::printf("proposals: reference, the raw SQLite reads of the files with dates, sizes and counts, their sensing "
                "state, faces, persons and events: %.1f ms\n",
                rawMs);
    std::printf("proposals: the run's catalog read alone: %.1f ms (status %u; %lld proposal photos, %lld with persons, "
                "%lld sensed; %lld persons, %lld event masters)\n",
                readMs, readStatus, static_cast<long long>(data.files.size()), static_cast<long long>(withPersons),
                static_cast<long long>(sensed), static_cast<long long>(data.persons.size()),
                static_cast<long long>(data.masters.size()));
    std::printf("proposals: one proposal run %.2f s (target <= %.0f s) %s; status codes %s; liaisons %s\n", runSeconds,
                kTargetSeconds, bench::target("one proposal run <= 30 s", timeMet), qPrintable(codes.join(u',')),
                qPrintable(host.actions.join(u',')));
    std::printf("proposals: largest main-thread gap %.2f ms over %lld ticks of %d ms (target <= %.0f ms) %s; the same "
                "timer with nothing running: %.2f ms over %lld ticks\n",
                gapMs, static_cast<long long>(ticks), kTickMs, kTargetGapMs, bench::target("proposals: largest main-thread gap <= 16 ms", gapMet), idleGapMs,
                static_cast<long long>(idleTicks));
    std::printf("proposals: %lld works made: %s\n", static_cast<long long>(works.size()), qPrintable(works.join(QStringLiteral(", "))));
    std::printf("proposals: proposed (from the history): %s\n", qPrintable(proposed.join(QStringLiteral("; "))));
    proposalbench::closeCatalog();
    CORVEXHelper::terminate();
    return bench::targetsExitCode(done && !works.isEmpty() ? 0 : 1);
}
