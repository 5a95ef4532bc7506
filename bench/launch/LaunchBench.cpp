// The application's start and quit, in one run on this machine:
//   - process start to the main window shown, for Lumeno and for a bare Qt window program
//     started the same way (target: Lumeno within 3 times the bare window);
//   - process start to the first thumbnails painted, Lumeno opened on the first photo folder of
//     the sample library (made and registered in a private home), beside the bare Qt window's
//     start to shown (target: 200 ms or less);
//   - the same start with a library of 20,000 photos registered beside the sample library
//     (made once in the build's bench-data folder), beside the sample library alone (target:
//     1.3 times the sample library's or less);
//   - a click on another folder of the tree made while that library's start-up scan runs
//     (target: the folder it asks for is shown, the click not lost);
//   - the quit of the program with that library while its background registration works,
//     SIGTERM to the end of the process (target: half a second or less), and by Ctrl+Q on its
//     window in turn with it (target: within 1.3 times the SIGTERM's and half a second);
//   - a second start handing its request to the running instance, start to exit (target:
//     50 ms or less);
//   - the main thread's CPU time while the catalog registers the base information of 20,000
//     files on its worker (target: 10 % of the wall time or less), beside the reference of a
//     main thread that polls its event loop until the work is done.
// A missed target makes the exit status 1. The start needs a display: without one the
// program runs itself again under xvfb-run.
//
//   launch_bench [RUNS] [quit]
// With "quit" only the quits with the large library are timed.
#include "bench/UnderXvfb.h"
#include "bench/BenchTargets.h"
#include "catalog/db/DBManager.h"
#include "common/launch/ConnectionNames.h"
#include "common/launch/InterprocessMessageSender.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"

#include "platform/core/PropertyList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 20000;
constexpr double kFirstThumbnailsMs = 200;
constexpr double kLargeLibraryRatio = 1.3;
constexpr double kQuitMs = 500;
// Ctrl+Q saves what SIGTERM saves: it ends as soon.
constexpr double kQuitKeyRatio = 1.3;
const QString kSampleFolder = QStringLiteral("Lumeno Sample Library");


double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void writeSettings(const QString& root)
{
    platform::PropertyList::writeFile(root + "/config/Lumeno/org.lumeno.Lumeno.plist",
                                      QVariantMap { { "DiraVudeSettings", QVariantMap { { "showAtStarted", false } } } });
}

// A home of its own, with a user settings file (made when missing) so that no first-run window
// opens.
QProcessEnvironment privateHome(const QString& root)
{
    for (const char* sub : { "config/Lumeno", "data", "cache", "runtime", "Pictures" })
        QDir().mkpath(root + "/" + sub);
    ::chmod(QFile::encodeName(root + "/runtime").constData(), 0700);
    if (!QFileInfo::exists(root + "/config/Lumeno/org.lumeno.Lumeno.plist"))
        writeSettings(root);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root);
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_DATA_HOME", root + "/data");
    env.insert("XDG_CACHE_HOME", root + "/cache");
    env.insert("XDG_RUNTIME_DIR", root + "/runtime");
    env.insert("XDG_PICTURES_DIR", root + "/Pictures");
    env.insert("QT_LOGGING_RULES", "lumeno.launch.info=true");
    env.remove("QT_QPA_PLATFORM");
    return env;
}

QString appTool(const char* name)
{
    return QFileInfo(QStringLiteral(LUMENO_PROGRAM)).absolutePath() + QLatin1Char('/') + QLatin1String(name);
}

// Runs a tool of the application folder to its end; its exit code (-1 when it did not end).
int runTool(const QProcessEnvironment& env, const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    const bool ended = tool.waitForFinished(1800000);
    if (output)
        *output += tool.readAll();
    return ended && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// A program started now whose output lines are timed, on the bench's clock, as they arrive.
class TimedRun {
public:
    void start(const QProcessEnvironment& env, const QString& program, const QStringList& arguments)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_clock.start();
        m_process.start(program, arguments);
    }
    qint64 pid() const { return m_process.processId(); }
    double now() const { return m_clock.nsecsElapsed() / 1e6; }
    // Milliseconds from the start to the line holding `marker`; -1 when it did not come.
    double waitFor(const QByteArray& marker, int timeoutMs = 30000)
    {
        for (;;) {
            if (const double at = timeOf(marker); at >= 0)
                return at;
            if (now() > timeoutMs)
                return -1;
            if (!m_process.waitForReadyRead(20) && m_process.state() == QProcess::NotRunning) {
                read();
                return timeOf(marker);
            }
            read();
        }
    }
    double timeOf(const QByteArray& marker) const
    {
        for (const auto& [line, at] : m_lines) {
            if (line.contains(marker))
                return at;
        }
        return -1;
    }
    // Asks the program to quit (SIGTERM, its orderly quit); milliseconds to its end, -1 when it
    // did not end.
    double quit()
    {
        return quitAfter([this] { ::kill(pid_t(m_process.processId()), SIGTERM); });
    }
    // Asks the program to quit by an xdotool command (keys to its window); milliseconds from
    // the keys sent (xdotool's end: its own start, 5-50 ms on a busy machine, is not the
    // program's) to the program's end, and in `fromStart` from xdotool's start; -1 when the
    // program did not end.
    double quitBy(const QStringList& xdotool, double* fromStart)
    {
        double sent = 0;
        *fromStart = quitAfter([&] {
            QElapsedTimer clock;
            clock.start();
            QProcess::execute("xdotool", xdotool);
            sent = clock.nsecsElapsed() / 1e6;
        });
        return *fromStart < 0 ? -1 : *fromStart - sent;
    }
    ~TimedRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGTERM);
            if (!m_process.waitForFinished(15000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    // Milliseconds from `ask` to the program's end; -1 (and the program killed) when it does
    // not end within 30 s.
    double quitAfter(const std::function<void()>& ask)
    {
        if (m_process.state() == QProcess::NotRunning)
            return -1;
        QElapsedTimer clock;
        clock.start();
        ask();
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return -1;
        }
        return clock.nsecsElapsed() / 1e6;
    }
    void read()
    {
        m_partial += m_process.readAll();
        qsizetype end;
        while ((end = m_partial.indexOf('\n')) >= 0) {
            m_lines.append({ m_partial.left(end), now() });
            m_partial.remove(0, end + 1);
        }
    }

    QProcess m_process;
    QElapsedTimer m_clock;
    QList<std::pair<QByteArray, double>> m_lines;
    QByteArray m_partial;
};

// One question to the program's test probe (one JSON line each way); empty when it does not answer.
QJsonObject askProbe(const QString& socketPath, const QJsonObject& request)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const QByteArray line = QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
        if (::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) == ssize_t(line.size())) {
            pollfd p { fd, POLLIN, 0 };
            while (!answer.contains('\n') && ::poll(&p, 1, 10000) > 0) {
                char buffer[65536];
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                answer.append(buffer, n);
            }
        }
    }
    ::close(fd);
    return QJsonDocument::fromJson(answer.left(answer.indexOf('\n'))).object();
}

// The items of a list the probe knows by name: name -> centre on the screen.
QList<std::pair<QString, QPoint>> probeItems(const QString& socketPath, const QString& list)
{
    QList<std::pair<QString, QPoint>> items;
    const QJsonObject answer = askProbe(socketPath, { { "query", "items" }, { "name", list } });
    for (const QJsonValue& value : answer.value("items").toArray()) {
        const QJsonObject item = value.toObject();
        const QJsonArray r = item.value("visibleHitRect").toArray();
        if (r.size() == 4 && r[2].toInt() > 0 && r[3].toInt() > 0)
            items.append({ item.value("name").toString(), QPoint(r[0].toInt() + r[2].toInt() / 2, r[1].toInt() + r[3].toInt() / 2) });
    }
    return items;
}

double threadCpuMs()
{
    rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3
        + usage.ru_stime.tv_usec / 1e3;
}

struct CpuShare {
    double wallMs = 0;
    double mainCpuMs = 0;
};

// One base registration of the library into a fresh catalog; `wait` keeps the main thread
// busy in its own way until it is over.
CpuShare registerOnce(const QString& library, const QString& data, const std::function<void(DBManager*)>& wait)
{
    QDir(data).removeRecursively();
    DBManager* manager = DBManager::instance();
    manager->initializeWithCommonFolder(data);
    PreferenceSettings preferences;
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray({ library });
    view->setRegisterAnalysisInformationToDB(false);
    view->setUseFaceDetection(false);
    preferences.setViewSettings(view);
    manager->setPreferenceSettings(&preferences);

    CpuShare share;
    QElapsedTimer clock;
    clock.start();
    const double before = threadCpuMs();
    wait(manager);
    share.mainCpuMs = threadCpuMs() - before;
    share.wallMs = clock.nsecsElapsed() / 1e6;
    manager->stopRegisterDBInfo();
    DBManager::terminate();
    return share;
}

// The start's way: the scan on the catalog's worker, the main thread in its event loop until
// the worker hands back its end.
void onTheWorker(DBManager* manager)
{
    QEventLoop loop;
    manager->registerBaseInfoOnWorker(
        [&loop] { QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection); });
    loop.exec();
}

void busyPolling(DBManager* manager)
{
    std::atomic<bool> done { false };
    std::thread worker([&] {
        manager->registerBaseInfo();
        manager->checkLastVersionAndUpdateApplicationData();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    worker.join();
}

// The sample library in `root`'s Pictures folder, registered; empty with the reason printed
// when it cannot be made.
QString sampleLibrary(const QString& root, const QProcessEnvironment& env)
{
    const QString sample = root + "/Pictures/" + kSampleFolder;
    QByteArray output;
    if (runTool(env, appTool("make-sample-library"), { sample }, &output) != 0) {
        std::printf("the sample library could not be made: %s\n", output.constData());
        return {};
    }
    // 5: registered, with files it named that could not be read.
    const int registered = runTool(env, appTool("catalogctl"), { "register", "--no-faces", sample }, &output);
    if (registered != 0 && registered != 5) {
        std::printf("the sample library could not be registered: %s\n", output.constData());
        return {};
    }
    return sample;
}

// A home with the sample library and 20,000 photos beside it, registered (the photos with
// their base records: their details are the background registration's work), made once.
QString largeHome(const QString& sampleSource)
{
    const QString root = QStringLiteral(LUMENO_BENCH_DATA_DIR "/launch/large-library");
    const QString done = root + "/.made";
    const QProcessEnvironment env = privateHome(root);
    if (QFileInfo::exists(done))
        return root;
    QByteArray output;
    const QString sample = root + "/Pictures/" + kSampleFolder;
    const QString photos = root + "/Pictures/Photos of ten years";
    QDir(sample).removeRecursively();
    if (runTool(env, "cp", { "-a", sampleSource, sample }, &output) != 0
        || runTool(env, QStringLiteral(LUMENO_MAKE_JPEG_LIBRARY), { photos, QString::number(kFiles) }, &output) != 0) {
        std::printf("the large library could not be made: %s\n", output.constData());
        return {};
    }
    const int sampleRegistered = runTool(env, appTool("catalogctl"), { "register", "--no-faces", sample }, &output);
    const int photosRegistered = runTool(env, appTool("catalogctl"), { "register", "--no-analysis", photos }, &output);
    if ((sampleRegistered != 0 && sampleRegistered != 5) || photosRegistered != 0) {
        std::printf("the large library could not be registered: %s\n", output.constData());
        return {};
    }
    QFile(done).open(QIODevice::WriteOnly);
    return root;
}

// The program's main window on the display, by its process; 0 when it shows none.
QString mainWindowOf(qint64 pid)
{
    QProcess search;
    search.start("xdotool", { "search", "--all", "--pid", QString::number(pid), "--onlyvisible", "--name", "Lumeno" });
    search.waitForFinished(5000);
    return QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).value(0);
}

// The quit with the large library while its background registration (the photos' analysis)
// works: it starts five seconds after the scan. Asked by SIGTERM and by Ctrl+Q on the main
// window, in turn, each from the moment it is asked to the end of the process.
void quitWithLargeLibrary(const QProcessEnvironment& env, const QString& folder)
{
    std::vector<double> bySignal, byKey, byKeyFromStart;
    for (int i = 0; i < 10; ++i) {
        const bool key = i % 2 == 1;
        TimedRun run;
        run.start(env, LUMENO_PROGRAM, { folder });
        const double scanned = run.waitFor("library scanned");
        if (scanned < 0)
            continue;
        while (run.now() < scanned + 7000)
            QThread::msleep(50);
        if (!key) {
            if (const double ms = run.quit(); ms >= 0)
                bySignal.push_back(ms);
            continue;
        }
        // The keys go to the window that has the focus, as when the user clicked into it.
        const QString window = mainWindowOf(run.pid());
        if (window.isEmpty() || QProcess::execute("xdotool", { "windowfocus", "--sync", window }) != 0)
            continue;
        double fromStart = 0;
        if (const double ms = run.quitBy({ "key", "--delay", "0", "ctrl+q" }, &fromStart); ms >= 0) {
            byKey.push_back(ms);
            byKeyFromStart.push_back(fromStart);
        }
    }
    const double signalMs = median(bySignal), keyMs = median(byKey);
    std::printf("quit with %d photos while the registration works, SIGTERM to the end (median of %zu): %.0f ms, "
                "slowest %.0f ms (target <= %.0f): %s\n",
                kFiles, bySignal.size(), signalMs, worst(bySignal), kQuitMs,
                bench::target("quit with the large library <= 500 ms", bySignal.size() == 5 && signalMs <= kQuitMs));
    std::printf("quit with %d photos while the registration works, Ctrl+Q to the end (median of %zu): %.0f ms, "
                "slowest %.0f ms, ratio to SIGTERM %.2f (target <= %.1f and <= %.0f ms): %s; from xdotool's start %.0f ms\n",
                kFiles, byKey.size(), keyMs, worst(byKey), signalMs > 0 ? keyMs / signalMs : 0, kQuitKeyRatio, kQuitMs,
                bench::target("Ctrl+Q quit with the large library <= 1.3 x SIGTERM and <= 500 ms",
                              byKey.size() == 5 && signalMs > 0 && keyMs <= kQuitKeyRatio * signalMs && keyMs <= kQuitMs),
                median(byKeyFromStart));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return bench::againUnderXvfb(argc, argv, "1280x800x24", "launch_bench");
    const bool quitOnly = argc > 1 && std::strcmp(argv[argc - 1], "quit") == 0;
    const int runs = argc > (quitOnly ? 2 : 1) ? std::max(1, std::atoi(argv[1])) : 7;
    QApplication app(argc, argv);
    QTemporaryDir root;
    const QProcessEnvironment env = privateHome(root.path());
    // The connection this process's hand-over reaches is the one in the private home.
    qputenv("XDG_RUNTIME_DIR", env.value("XDG_RUNTIME_DIR").toLocal8Bit());
    if (quitOnly) {
        const QString sample = sampleLibrary(root.path(), env);
        const QString large = sample.isEmpty() ? QString() : largeHome(sample);
        const QStringList photoFolders = sample.isEmpty() ? QStringList()
            : QDir(sample + "/Photos").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (large.isEmpty() || photoFolders.isEmpty()) {
            std::printf("quit with a large library: no library: %s\n", bench::target("quit with a large library", false));
            return bench::targetsExitCode(2);
        }
        quitWithLargeLibrary(privateHome(large), large + "/Pictures/" + kSampleFolder + "/Photos/" + photoFolders.first());
        return bench::targetsExitCode();
    }

    // Lumeno until `line` and the bare window shown, one after the other, `runs` times. The
    // first start of each makes caches warm; it is not counted.
    const auto untilLine = [](const QProcessEnvironment& home, const QString& program, const QStringList& arguments,
                              const char* line) {
        TimedRun run;
        run.start(home, program, arguments);
        return run.waitFor(line);
    };
    const auto sideBySide = [&](const QStringList& arguments, const char* line, std::vector<double>* lumeno,
                                std::vector<double>* bare) {
        for (int i = 0; i <= runs; ++i) {
            const double a = untilLine(env, LUMENO_PROGRAM, arguments, line);
            const double b = untilLine(env, LUMENO_BARE_WINDOW, {}, "main window shown");
            if (i > 0 && a > 0 && b > 0) {
                lumeno->push_back(a);
                bare->push_back(b);
            }
        }
    };

    // Start to window.
    std::vector<double> lumeno, bare;
    sideBySide({}, "main window shown", &lumeno, &bare);
    const double start = median(lumeno), reference = median(bare);
    std::printf("start to main window shown (median of %zu): Lumeno %.1f ms, bare Qt window %.1f ms, ratio %.2f "
                "(target <= 3): %s\n",
                lumeno.size(), start, reference, reference > 0 ? start / reference : 0,
                bench::target("start to window <= 3 x bare window", reference > 0 && start <= 3 * reference));

    // Start to the first thumbnails of the sample library's first photo folder.
    const QString sample = sampleLibrary(root.path(), env);
    const QStringList photoFolders = sample.isEmpty() ? QStringList()
                                                      : QDir(sample + "/Photos").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (photoFolders.size() < 2) {
        std::printf("start to first thumbnails: no sample library: %s\n",
                    bench::target("start to first thumbnails <= 200 ms", false));
        return bench::targetsExitCode(2);
    }
    const QString relative = kSampleFolder + "/Photos/" + photoFolders.first();
    const QString folder = root.path() + "/Pictures/" + relative;
    std::vector<double> shown, bareShown;
    sideBySide({ folder }, "first thumbnails painted", &shown, &bareShown);
    const double first = median(shown), bareFirst = median(bareShown);
    std::printf("start to first thumbnails painted, sample library's \"%s\" (median of %zu): Lumeno %.1f ms "
                "(target <= %.0f): %s; bare Qt window shown %.1f ms, ratio %.2f\n",
                qPrintable(photoFolders.first()), shown.size(), first, kFirstThumbnailsMs,
                bench::target("start to first thumbnails <= 200 ms", !shown.empty() && first <= kFirstThumbnailsMs), bareFirst, bareFirst > 0 ? first / bareFirst : 0);
    std::fflush(stdout);

    // The same start with 20,000 photos registered beside the sample library, side by side
    // with the sample library alone.
    const QString large = largeHome(sample);
    if (large.isEmpty()) {
        std::printf("start with a large library: %s\n", bench::target("start with a large library", false));
    } else {
        const QProcessEnvironment largeEnv = privateHome(large);
        const QString largeFolder = large + "/Pictures/" + relative;
        std::vector<double> small, big;
        for (int i = 0; i <= runs; ++i) {
            const double a = untilLine(env, LUMENO_PROGRAM, { folder }, "first thumbnails painted");
            const double b = untilLine(largeEnv, LUMENO_PROGRAM, { largeFolder }, "first thumbnails painted");
            if (i > 0 && a > 0 && b > 0) {
                small.push_back(a);
                big.push_back(b);
            }
        }
        const double smallMs = median(small), bigMs = median(big);
        std::printf("start to first thumbnails painted with %d photos besides (median of %zu): %.1f ms, the sample "
                    "library alone %.1f ms, ratio %.2f (target <= %.1f): %s\n",
                    kFiles, big.size(), bigMs, smallMs, smallMs > 0 ? bigMs / smallMs : 0, kLargeLibraryRatio,
                    bench::target("large library first thumbnails <= 1.3 x sample library",
                                  !big.empty() && smallMs > 0 && bigMs <= kLargeLibraryRatio * smallMs));
        std::fflush(stdout);

        // A click on another folder while the library is scanned. The folder the start shows
        // is kept for the next run.
        const QString settings = large + "/config/Lumeno/org.lumeno.Lumeno.plist";
        const std::optional<QVariantMap> kept = platform::PropertyList::readDictionaryFile(settings);
        const QString wanted = photoFolders.at(1);
        QProcessEnvironment probed = largeEnv;
        const QString probe = large + "/runtime/bench-probe";
        bool clickedDuringScan = false, taken = false;
        double clickedAt = -1, scannedAt = -1;
        for (int attempt = 0; attempt < 3 && !(clickedDuringScan && taken); ++attempt) {
            QFile::remove(probe);
            probed.insert("LUMENO_JOURNEY_PROBE", probe);
            TimedRun run;
            run.start(probed, LUMENO_PROGRAM, { largeFolder });
            if (run.waitFor("main window shown") < 0)
                break;
            // The folder's node, as soon as the tree shows it.
            QPoint target;
            while (target.isNull() && run.now() < 20000) {
                for (const auto& [name, centre] : probeItems(probe, "Navigation")) {
                    if (name == wanted)
                        target = centre;
                }
            }
            if (target.isNull())
                continue;
            QProcess::execute("xdotool", { "mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1" });
            clickedAt = run.now();
            scannedAt = run.waitFor("library scanned");
            clickedDuringScan = scannedAt > clickedAt;
            // The click took effect once the folder view shows that folder's photos.
            const QStringList files = QDir(large + "/Pictures/" + kSampleFolder + "/Photos/" + wanted)
                                          .entryList({ "*.jpg" }, QDir::Files, QDir::Name);
            while (!taken && run.now() < clickedAt + 10000) {
                QStringList names;
                for (const auto& [name, centre] : probeItems(probe, "Thumbnails"))
                    names.append(name);
                names.sort();
                taken = !files.isEmpty() && names == files;
                if (!taken)
                    QThread::msleep(20);
            }
        }
        std::printf("a click on the tree's \"%s\" during the start-up scan (clicked at %.0f ms, scan over at %.0f ms): "
                    "%s (target: shown): %s\n",
                    qPrintable(wanted), clickedAt, scannedAt,
                    !clickedDuringScan ? "the scan was over first" : taken ? "the folder is shown" : "the click was lost",
                    bench::target("a click during the scan takes effect", clickedDuringScan && taken));
        if (kept)
            platform::PropertyList::writeFile(settings, *kept);
        std::fflush(stdout);

        quitWithLargeLibrary(largeEnv, largeFolder);
    }
    std::fflush(stdout);

    // Hand-over to a running instance.
    {
        TimedRun first;
        first.start(env, LUMENO_PROGRAM, {});
        if (first.waitFor("launch finished") < 0) {
            std::printf("hand-over: the first instance did not come up: %s\n", bench::target("hand-over <= 50 ms", false));
        } else {
            std::vector<double> handOver;
            for (int i = 0; i < runs * 3; ++i) {
                QProcess second;
                second.setProcessEnvironment(env);
                QElapsedTimer clock;
                clock.start();
                // A folder to show: a request the running instance takes, as a file manager's "open with" sends.
                second.start(LUMENO_PROGRAM, { sample + "/Photos" });
                second.waitForFinished(15000);
                if (second.exitCode() == 0)
                    handOver.push_back(clock.nsecsElapsed() / 1e6);
            }
            const double hand = median(handOver);
            std::printf("second start handing over and exiting (median of %zu): %.1f ms (target <= 50): %s\n",
                        handOver.size(), hand, bench::target("hand-over <= 50 ms", !handOver.empty() && hand <= 50));
        }
    }

    // Main-thread CPU during the base registration of 20,000 files.
    const QString library = root.path() + "/library";
    QDir().mkpath(library);
    for (int f = 0; f < 20; ++f) {
        const QString sub = QStringLiteral("%1/%2").arg(library).arg(f, 2, 10, QLatin1Char('0'));
        QDir().mkpath(sub);
        for (int i = 0; i < kFiles / 20; ++i) {
            QFile file(QStringLiteral("%1/IMG_%2.jpg").arg(sub).arg(i, 5, 10, QLatin1Char('0')));
            if (file.open(QIODevice::WriteOnly))
                file.write("\xff\xd8\xff\xd9", 4);
        }
    }
    const QString data = root.path() + "/catalog";
    const CpuShare ours = registerOnce(library, data, onTheWorker);
    const CpuShare polling = registerOnce(library, data, busyPolling);
    const double share = ours.wallMs > 0 ? 100 * ours.mainCpuMs / ours.wallMs : 0;
    std::printf("base registration of %d files: wall %.0f ms, main-thread CPU %.1f ms = %.1f %% (target <= 10 %%): %s; "
                "a polling main thread: wall %.0f ms, CPU %.0f ms = %.0f %%\n",
                kFiles, ours.wallMs, ours.mainCpuMs, share, bench::target("main-thread CPU during registration <= 10 %", share <= 10), polling.wallMs, polling.mainCpuMs,
                polling.wallMs > 0 ? 100 * polling.mainCpuMs / polling.wallMs : 0);
    return bench::targetsExitCode();
}
