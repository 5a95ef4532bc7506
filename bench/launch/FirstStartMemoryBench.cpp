// The memory of a new library's first start: the program started on a private home whose
// Pictures folder holds a library of 1,000 photos (the sample library's, with faces, and
// generated ones of 12 megapixels, made once in the build's bench-data folder) that no catalog
// knows yet, until the program says that every photo is sensed (its start-up scan, detail
// registration, face sensing and thumbnails done). The resident size of all its processes
// together (shared pages counted once, as the soak counts them) is read ten times a second;
// the peak is that or the largest high-water mark a process reports, whichever is more
// (target: 800 MB or less). The same start runs first with malloc's default arenas
// (GLIBC_TUNABLES), the program's bound lifted, for the figure beside it (--no-reference
// leaves it out). A missed target makes the exit status 1. The start needs a display: without
// one the program runs itself again under xvfb-run.
//
//   first_start_memory_bench [--no-reference]
#include "bench/UnderXvfb.h"
#include "bench/BenchTargets.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/ProcessTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr int kPhotos = 1000;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr qint64 kTargetMb = 800;
constexpr int kPollMs = 100;
constexpr int kFirstStartLimitMs = 30 * 60 * 1000;
constexpr qint64 kLeastFreeBytes = qint64(300) << 20;

// Runs a tool to its end; its exit code (-1 when it did not end).
int runTool(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    const bool ended = tool.waitForFinished(1800000);
    if (output)
        *output += tool.readAll();
    return ended && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// The library, made once: the sample library (photos with faces) and generated photos of 12
// megapixels to 1,000 in all.
QString photoLibrary()
{
    const QString root = QStringLiteral(LUMENO_BENCH_DATA_DIR "/first-start/photos");
    const QString done = root + QStringLiteral("/.made");
    if (QFileInfo::exists(done))
        return root;
    QDir(root).removeRecursively();
    QByteArray output;
    const QString sample = root + QStringLiteral("/Lumeno Sample Library");
    const QString tools = QFileInfo(QStringLiteral(LUMENO_PROGRAM)).absolutePath();
    if (runTool(tools + QStringLiteral("/make-sample-library"), {sample}, &output) != 0) {
        std::printf("the sample library could not be made: %s\n", output.constData());
        return {};
    }
    int photos = 0;
    for (QDirIterator it(sample, {QStringLiteral("*.jpg"), QStringLiteral("*.JPG")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++photos;
    if (runTool(QStringLiteral(LUMENO_MAKE_JPEG_LIBRARY),
                {root + QStringLiteral("/Generated"), QString::number(kPhotos - photos), QString::number(kWidth),
                 QString::number(kHeight)},
                &output)
        != 0) {
        std::printf("the library could not be made: %s\n", output.constData());
        return {};
    }
    QFile(done).open(QIODevice::WriteOnly);
    return root;
}

// A new user's home whose Pictures folder holds the library (linked, not copied), with a
// settings file so that no first-run window opens.
QProcessEnvironment newHome(const QString& root, const QString& library)
{
    for (const char* sub : {"config/Lumeno", "data", "cache", "runtime", "Pictures"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    ::chmod(QFile::encodeName(root + QStringLiteral("/runtime")).constData(), 0700);
    platform::PropertyList::writeFile(root + QStringLiteral("/config/Lumeno/org.lumeno.Lumeno.plist"),
                                      QVariantMap {{"DiraVudeSettings", QVariantMap {{"showAtStarted", false}}}});
    runTool(QStringLiteral("cp"), {QStringLiteral("-al"), library, root + QStringLiteral("/Pictures/Photos")}, nullptr);
    QFile::remove(root + QStringLiteral("/Pictures/Photos/.made"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root);
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_DATA_HOME", root + "/data");
    env.insert("XDG_CACHE_HOME", root + "/cache");
    env.insert("XDG_RUNTIME_DIR", root + "/runtime");
    env.insert("XDG_PICTURES_DIR", root + "/Pictures");
    env.insert("QT_LOGGING_RULES", "lumeno.launch.info=true");
    env.remove("QT_QPA_PLATFORM");
    env.remove("MALLOC_ARENA_MAX");
    env.remove("GLIBC_TUNABLES");
    return env;
}

using testsupport::processTree;
using testsupport::procKilobytes;

struct FirstStart {
    bool done = false;
    double seconds = 0;
    qint64 peakKb = 0;
    qint64 highWaterKb = 0;
    QByteArray output;
};

FirstStart firstStart(const QString& library, const QString& label, bool defaultArenas)
{
    FirstStart result;
    const QString root = QStringLiteral(LUMENO_BENCH_DATA_DIR "/first-start/home-") + label;
    QDir(root).removeRecursively();
    QProcessEnvironment env = newHome(root, library);
    if (defaultArenas)
        env.insert("GLIBC_TUNABLES", QStringLiteral("glibc.malloc.arena_max=%1").arg(8 * QThread::idealThreadCount()));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(LUMENO_PROGRAM), {});
    if (!program.waitForStarted(30000)) {
        std::printf("%s: the program did not start\n", qPrintable(label));
        return result;
    }
    const qint64 pid = program.processId();
    while (clock.elapsed() < kFirstStartLimitMs) {
        program.waitForReadyRead(kPollMs);
        result.output += program.readAll();
        if (program.state() == QProcess::NotRunning)
            break;
        qint64 totalKb = 0;
        for (const qint64 p : processTree(pid)) {
            qint64 kb = procKilobytes(QStringLiteral("/proc/%1/smaps_rollup").arg(p), "Pss:");
            if (kb < 0)
                kb = procKilobytes(QStringLiteral("/proc/%1/status").arg(p), "VmRSS:");
            totalKb += std::max<qint64>(kb, 0);
            result.highWaterKb = std::max(result.highWaterKb, procKilobytes(QStringLiteral("/proc/%1/status").arg(p), "VmHWM:"));
        }
        result.peakKb = std::max(result.peakKb, totalKb);
        // A disk shared with other work that fills up stops the run, before it stops that work.
        struct statvfs disk {};
        if (::statvfs(QFile::encodeName(root).constData(), &disk) == 0 && qint64(disk.f_bavail) * qint64(disk.f_frsize) < kLeastFreeBytes) {
            std::printf("%s: stopped, the disk has less than %lld MB free\n", qPrintable(label),
                        static_cast<long long>(kLeastFreeBytes >> 20));
            break;
        }
        if (result.output.contains("every photo sensed")) {
            result.done = true;
            break;
        }
    }
    result.seconds = clock.elapsed() / 1000.0;
    if (program.state() != QProcess::NotRunning) {
        ::kill(pid_t(pid), SIGTERM);
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished(10000);
        }
    }
    result.output += program.readAll();
    QDir(root).removeRecursively();
    return result;
}

double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return bench::againUnderXvfb(argc, argv, "1400x900x24", "first_start_memory_bench");
    QCoreApplication app(argc, argv);
    const bool reference = !app.arguments().contains(QStringLiteral("--no-reference"));
    const QString library = photoLibrary();
    if (library.isEmpty())
        return bench::targetsExitCode(2);

    const auto report = [](const char* what, const FirstStart& run) {
        const qint64 peakMb = std::max(run.peakKb, run.highWaterKb) / 1024;
        std::printf("%s: %s in %.1f s; peak of all its processes %lld MB (sampled sum %lld MB, largest high-water "
                    "mark %lld MB) at load %.1f\n",
                    what, run.done ? "every photo sensed" : "NOT finished", run.seconds, static_cast<long long>(peakMb),
                    static_cast<long long>(run.peakKb / 1024), static_cast<long long>(run.highWaterKb / 1024), loadAverage());
        if (!run.done)
            std::printf("%s\n", run.output.right(4000).constData());
        std::fflush(stdout);
        return peakMb;
    };
    if (reference)
        report("reference, malloc's default arenas", firstStart(library, QStringLiteral("reference"), true));
    const FirstStart run = firstStart(library, QStringLiteral("program"), false);
    const qint64 peakMb = report("first start of a library of 1,000 photos of 12 megapixels", run);
    std::printf("first start finished: %s\n", bench::target("first start finishes", run.done));
    std::printf("first start peak %lld MB, at most %lld MB: %s\n", static_cast<long long>(peakMb),
                static_cast<long long>(kTargetMb), bench::target("first start at most 800 MB", run.done && peakMb <= kTargetMb));
    return bench::targetsExitCode();
}
