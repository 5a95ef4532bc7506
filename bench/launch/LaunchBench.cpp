// The application's start, in one run on this machine:
//   - process start to the main window shown, for Lumeno and for a bare Qt window program
//     started the same way (target: Lumeno within 3 times the bare window);
//   - process start to the first thumbnails painted, Lumeno opened on the first photo folder of
//     the sample library (made and registered in the private home), beside the bare Qt
//     window's start to shown (target: 250 ms or less);
//   - a second start handing its request to the running instance, start to exit (target:
//     50 ms or less);
//   - the main thread's CPU time while the catalog registers the base information of 20,000
//     files on a worker (target: 10 % of the wall time or less), beside the reference of a
//     main thread that polls its event loop until the work is done.
// The start needs a display: without one the program runs itself again under xvfb-run.
//
//   launch_bench [RUNS]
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
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 20000;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A home of its own, with a user settings file so that no first-run window opens.
QProcessEnvironment privateHome(const QString& root)
{
    for (const char* sub : { "config/Lumeno", "data", "cache", "runtime", "Pictures" })
        QDir().mkpath(root + "/" + sub);
    ::chmod(QFile::encodeName(root + "/runtime").constData(), 0700);
    platform::PropertyList::writeFile(root + "/config/Lumeno/org.lumeno.Lumeno.plist",
                                      QVariantMap { { "DiraVudeSettings", QVariantMap { { "showAtStarted", false } } } });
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

// Milliseconds from the start of the process to its line `marker`; -1 when it never came.
double untilLine(QProcess& process, const QString& program, const QStringList& arguments, const QByteArray& marker)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray seen;
    while (!seen.contains(marker) && clock.elapsed() < 30000) {
        if (!process.waitForReadyRead(50) && process.state() == QProcess::NotRunning)
            return -1;
        seen.append(process.readAll());
    }
    return seen.contains(marker) ? clock.nsecsElapsed() / 1e6 : -1;
}

void stop(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        ::kill(pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(15000))
            process.kill();
    }
    process.waitForFinished(5000);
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
// busy in its own way until `work` has run.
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::vector<char*> args { const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                  const_cast<char*>("-screen 0 1280x800x24") };
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("xvfb-run", args.data());
        std::fprintf(stderr, "launch_bench: no display and no xvfb-run\n");
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QApplication app(argc, argv);
    QTemporaryDir root;
    const QProcessEnvironment env = privateHome(root.path());
    // The connection this process's hand-over reaches is the one in the private home.
    qputenv("XDG_RUNTIME_DIR", env.value("XDG_RUNTIME_DIR").toLocal8Bit());

    // Lumeno until `line` and the bare window shown, one after the other, `runs` times. The
    // first start of each makes caches warm; it is not counted.
    const auto sideBySide = [&](const QStringList& arguments, const char* line, std::vector<double>* lumeno,
                                std::vector<double>* bare) {
        for (int i = 0; i <= runs; ++i) {
            QProcess program;
            program.setProcessEnvironment(env);
            const double a = untilLine(program, LUMENO_PROGRAM, arguments, line);
            stop(program);
            QProcess ref;
            ref.setProcessEnvironment(env);
            const double b = untilLine(ref, LUMENO_BARE_WINDOW, {}, "main window shown");
            stop(ref);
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
                reference > 0 && start <= 3 * reference ? "met" : "NOT met");

    // Start to the first thumbnails of the sample library's first photo folder.
    const QString sample = root.path() + "/Pictures/Lumeno Sample Library";
    const QString appDir = QFileInfo(QStringLiteral(LUMENO_PROGRAM)).absolutePath();
    QProcess make;
    make.setProcessEnvironment(env);
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(appDir + "/make-sample-library", { sample });
    QProcess registration;
    registration.setProcessEnvironment(env);
    registration.setProcessChannelMode(QProcess::MergedChannels);
    if (make.waitForFinished(300000) && make.exitCode() == 0) {
        registration.start(appDir + "/catalogctl", { "register", "--no-faces", sample });
        registration.waitForFinished(300000);
    }
    QStringList photoFolders = QDir(sample + "/Photos").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // 5: registered, with files it named that could not be read.
    if (make.exitCode() != 0 || (registration.exitCode() != 0 && registration.exitCode() != 5) || photoFolders.isEmpty()) {
        std::printf("start to first thumbnails: the sample library could not be made: %s%s\n",
                    make.readAll().constData(), registration.readAll().constData());
    } else {
        const QString folder = sample + "/Photos/" + photoFolders.first();
        std::vector<double> shown, bareShown;
        sideBySide({ folder }, "first thumbnails painted", &shown, &bareShown);
        const double first = median(shown), bareFirst = median(bareShown);
        std::printf("start to first thumbnails painted, sample library's \"%s\" (median of %zu): Lumeno %.1f ms "
                    "(target <= 250): %s; bare Qt window shown %.1f ms, ratio %.2f\n",
                    qPrintable(photoFolders.first()), shown.size(), first, !shown.empty() && first <= 250 ? "met" : "NOT met",
                    bareFirst, bareFirst > 0 ? first / bareFirst : 0);
    }
    std::fflush(stdout);

    // Hand-over to a running instance.
    QProcess first;
    first.setProcessEnvironment(env);
    if (untilLine(first, LUMENO_PROGRAM, {}, "launch finished") < 0) {
        std::printf("hand-over: the first instance did not come up\n");
        return 1;
    }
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
    stop(first);
    const double hand = median(handOver);
    std::printf("second start handing over and exiting (median of %zu): %.1f ms (target <= 50): %s\n", handOver.size(),
                hand, !handOver.empty() && hand <= 50 ? "met" : "NOT met");

    // Main-thread CPU during the base registration of 20,000 files.
    const QString library = root.path() + "/library";
    QDir().mkpath(library);
    for (int folder = 0; folder < 20; ++folder) {
        const QString sub = QStringLiteral("%1/%2").arg(library).arg(folder, 2, 10, QLatin1Char('0'));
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
                kFiles, ours.wallMs, ours.mainCpuMs, share, share <= 10 ? "met" : "NOT met", polling.wallMs,
                polling.mainCpuMs, polling.wallMs > 0 ? 100 * polling.mainCpuMs / polling.wallMs : 0);
    return 0;
}
