// Registration benchmark, in one run on the same files:
//   - the start-up scan of a tree of 100,000 files (first start into an empty catalog, and a
//     next start, in a process of its own as the user's is, that loads the catalog and finds
//     nothing changed: the median of three), beside `find` walking the same tree (the median
//     of three, run between them);
//   - detail registration of 10,000 JPEGs with EXIF dates, beside exiv2 reading the same
//     metadata of the same files;
//   - how long a writer waits for a running registration pass to stop;
//   - the face-sensing pass as the program runs it (a registration pass on its thread, at
//     the program's default threads: pictures opened, layout and faces sensed, faces
//     matched, face records, thumbnails and features written) over a library of 260 photos
//     of 12 megapixels, beside libjpeg-turbo decoding the same files at full size, at the
//     shipped grouping precision; the photos show three people (make-sensing-photos.sh),
//     one of them four times in one picture, whose faces are four persons since two faces
//     of one picture are never one person: the pass must sense every photo and make six
//     persons; then the same pass with face detection off in the settings (the layout's
//     data alone), beside it in the same run. The load average is printed with each.
// Targets: the scan's next start within the find walk's time (an unchanged library costs
// little more than the walk) and its first start within 2 times it, registration at least
// 200 files/s and at most 1.5 times exiv2's time, a writer's wait well under half a second,
// the sensing pass at least 10 photos/s (15 on a quiet machine, a load of 2 or less when it
// starts) and at most 3 times
// the decode, and with faces off at least 1.5 times as fast as with them, without a single
// detector pass. A missed target makes the exit status non-zero (bench/BenchTargets.h).
//
//   registration_bench [DATA_FOLDER] [--sensing | --scan]
// With --sensing only the sensing passes and their reference run, with --scan only the start-up
// scan and find (to look at either with a profiler).
// The generated files are kept in DATA_FOLDER (default: the build's bench-data folder) and
// reused by the next run. Caches are warm: every file is read once before timing. The
// sensing photos are made by tools/tqv/make-sensing-photos.sh from Debian's sample pictures
// (opencv-doc, plasma-workspace-wallpapers) when they are missing.
#include "bench/BenchClock.h"
#include "bench/BenchTargets.h"
#include "bench/registration/Exiv2Reference.h"
#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/db/ImageProperties.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/db/DBManager.h"
#include "common/image/CGImageUtility.h"
#include "common/image/FaceImageUtility.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "platform/core/AddressSpace.h"
#include "platform/facenet/FaceDetectorNet.h"
#include "tools/catalog/JpegLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <turbojpeg.h>
#include <unistd.h>


namespace {

constexpr int kLibraryFiles = 10000;
constexpr int kScanFiles = 100000;

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

void warm(const QStringList& files)
{
    for (const QString& f : files) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
}

// A facade over a fresh catalog in `dataFolder` with `folder` as the library.
struct Catalog {
    CORVEXHelper* helper = nullptr;
    std::unique_ptr<PreferenceSettings> settings;

    // With `waitForLoad` false the catalog's load may still run when this returns, as at the
    // application's start; whoever goes on checks isCatalogOpen() later.
    Catalog(const QString& dataFolder, const QString& folder, bool analysis, bool faces = false, bool waitForLoad = true)
    {
        helper = CORVEXHelper::instance();
        helper->setTickInterval(3600 * 1000);
        if (faces) {
            QDir().mkpath(dataFolder + QStringLiteral("/Fthumb"));
            helper->setThumbnailFolderPath(dataFolder + QStringLiteral("/Fthumb"));
            helper->initializeMNLWithPath(dataFolder + QStringLiteral("/MNL"));
        }
        helper->initializeDBWithPath(dataFolder + QStringLiteral("/imgdata"));
        if (waitForLoad && !helper->isCatalogOpen()) {
            std::fprintf(stderr, "cannot open a catalog: %s\n", helper->catalogOpenError().toUtf8().constData());
            std::exit(2);
        }
        settings = std::make_unique<PreferenceSettings>();
        auto view = std::make_shared<ViewSettings>();
        view->setManagedFolderArray({folder});
        view->setRegisterAnalysisInformationToDB(analysis);
        view->setUseFaceDetection(faces);
        // The shipped precision comes with the defaults beside the program.
        if (view->personGroupingPrecision() <= 0) {
            std::fprintf(stderr, "the application's default settings are not readable\n");
            std::exit(2);
        }
        settings->setViewSettings(view);
        helper->setPreferenceSettings(settings.get());
    }
    ~Catalog()
    {
        helper->terminateDB();
        helper->terminateMNL();
        CORVEXHelper::terminate();
    }
};

// The sensing library: the benchmark photos of the sensing benchmarks, each under 26 names
// (hard links, so that 260 photos take the room of 10).
QStringList sensingLibrary(const QString& data, int copies)
{
    const QString photos = QStringLiteral(LUMENO_BENCH_DATA_DIR "/sensing");
    QStringList sources = QDir(photos).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (sources.isEmpty()) {
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        make.start(QStringLiteral(LUMENO_SOURCE_DIR "/tools/tqv/make-sensing-photos.sh"), {photos});
        make.waitForFinished(-1);
        sources = QDir(photos).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    }
    const QString library = data + QStringLiteral("/sensing-library");
    QDir().mkpath(library);
    QStringList files;
    for (int copy = 0; copy < copies; ++copy) {
        for (const QString& name : sources) {
            const QString target = QStringLiteral("%1/%2-%3").arg(library).arg(copy, 3, 10, QLatin1Char('0')).arg(name);
            if (!QFileInfo::exists(target)
                && ::link(QFile::encodeName(photos + QLatin1Char('/') + name).constData(),
                          QFile::encodeName(target).constData()) != 0)
                QFile::copy(photos + QLatin1Char('/') + name, target);
            files.append(target);
        }
    }
    return files;
}

CorvexObjectList allFiles()
{
    OptionalCorvexObjectList files;
    CorvexUtilWrapper::getObjects(&files, kCorvexFileObjectType);
    return files ? *files : CorvexObjectList();
}

// The processor time of the child processes waited for so far.
double childrenCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The load average of the last minute: the machine is shared, so the figures say what it was.
double loadAverage()
{
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

// The processor time of this process's threads by name, read from /proc every 20 ms while a
// pass runs (a thread's time is kept after it ends): the pass's own thread ("registration") is
// its critical path, beside its workers ("sensing").
class ThreadTimes {
public:
    ThreadTimes()
        : m_sampler([this] {
            while (!m_stop.load()) {
                sample();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            sample();
        })
    {
    }
    ~ThreadTimes() { stop(); }
    void stop()
    {
        m_stop.store(true);
        if (m_sampler.joinable())
            m_sampler.join();
    }
    // Seconds of processor time of the threads of that name.
    double seconds(const QString& name) const
    {
        double ticks = 0;
        for (const auto& [tid, seen] : m_seen)
            if (seen.first == name)
                ticks += double(seen.second);
        return ticks / double(sysconf(_SC_CLK_TCK));
    }

private:
    void sample()
    {
        for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid)), stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
            if (!comm.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
                continue;
            const QString name = QString::fromUtf8(comm.readAll()).trimmed();
            const QByteArray line = stat.readAll();
            // The fields after the name in parentheses: utime and stime are the 12th and 13th.
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() < 13)
                continue;
            const long long ticks = fields[11].toLongLong() + fields[12].toLongLong();
            auto& seen = m_seen[tid.toLongLong()];
            seen.first = name;
            seen.second = std::max(seen.second, ticks);
        }
    }
    std::atomic<bool> m_stop{false};
    std::map<long long, std::pair<QString, long long>> m_seen;
    std::thread m_sampler;
};

const char* verdict(const char* what, bool ok)
{
    bench::target(what, ok);
    return ok ? "meets the target" : "MISSES the target";
}

} // namespace

// A next start as the user has it, in a process of its own: the catalog in `dataFolder`
// opened and loaded, then the start-up scan of `tree`. Prints the two times in seconds.
int nextStart(const QString& dataFolder, const QString& tree)
{
    QElapsedTimer t;
    t.start();
    Catalog catalog(dataFolder, tree, false, false, false);
    // As the application starts it: the scan begins while the records load, and the lookups
    // of the first screen wait for the scan's table.
    double load = 0;
    bool open = false;
    std::thread loaded([&] {
        open = catalog.helper->isCatalogOpen();
        load = seconds(t);
    });
    catalog.helper->beginBaseInfoRegistration();
    catalog.helper->runBaseInfoRegistration([&] { catalog.helper->baseInfoRegister(); });
    const double start = seconds(t);
    loaded.join();
    if (!open) {
        std::fprintf(stderr, "cannot open the catalog: %s\n", catalog.helper->catalogOpenError().toUtf8().constData());
        return 2;
    }
    if (allFiles().size() != std::size_t(kScanFiles)) {
        std::fprintf(stderr, "the next start holds %zu records\n", allFiles().size());
        return 2;
    }
    std::printf("%.6f %.6f\n", start, load);
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The face-sensing pass beside libjpeg-turbo decoding the same photos.
int sensingPass(const QString& data)
{
    QElapsedTimer t;
    // ---- The face-sensing pass beside libjpeg-turbo ---------------------------------------
    const QStringList photos = sensingLibrary(data, 26);
    if (photos.size() < 200) {
        std::fprintf(stderr, "the sensing photos could not be made (%lld)\n", (long long)photos.size());
        return bench::targetsExitCode(2);
    }
    warm(photos);
    // The reference: every photo decoded at full size to RGBA, one after the other.
    double decode = 0;
    {
        tjhandle tj = tjInitDecompress();
        std::vector<unsigned char> pixels;
        t.restart();
        for (const QString& f : photos) {
            QFile in(f);
            in.open(QIODevice::ReadOnly);
            const QByteArray jpeg = in.readAll();
            const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.constData());
            int w = 0, h = 0, sub = 0, cs = 0;
            tjDecompressHeader3(tj, bytes, (unsigned long)jpeg.size(), &w, &h, &sub, &cs);
            pixels.resize(std::size_t(w) * h * 4);
            tjDecompress2(tj, bytes, (unsigned long)jpeg.size(), pixels.data(), w, w * 4, h, TJPF_RGBA, 0);
        }
        decode = seconds(t);
        tjDestroy(tj);
    }
    // The picture opened as the sensing step opens it (the first of its costs).
    t.restart();
    for (qsizetype i = 0; i < photos.size(); i += 13)
        FaceImageUtility::openImageWithPath(photos[i], QSizeF(32, 32), QSizeF(50000, 50000), false, nullptr);
    const double opening = seconds(t) / double((photos.size() + 12) / 13);
    // Of that, the decode alone (the rest is the copy onto the analysis canvas).
    t.restart();
    for (qsizetype i = 0; i < photos.size(); i += 13)
        CGImageUtility::newCGImageAtPath(photos[i], nullptr, false, true, CGImageUtility::kNoSizeLimit);
    const double openingDecode = seconds(t) / double((photos.size() + 12) / 13);
    // One pass as the program runs it, in a catalog of its own: the timer's tick starts the
    // registration thread, whose pass senses every photo; timed from the tick to the thread's end.
    struct Pass {
        double seconds = 0, cpu = 0, loadBefore = 0, loadAfter = 0, passThreadCpu = 0, workersCpu = 0;
        std::size_t faces = 0, persons = 0;
        int sensed = 0, workers = 0;
        uint64_t detectorPasses = 0;
    };
    auto runPass = [&](bool withFaces) -> std::optional<Pass> {
        Pass p;
        QTemporaryDir sensingData;
        p.loadBefore = loadAverage();
        Catalog catalog(sensingData.path(), data + QStringLiteral("/sensing-library"), true, withFaces);
        catalog.helper->baseInfoRegister();
        const CorvexObjectList files = allFiles();
        catalog.helper->registDetailInfos(files, CORVEXHelper::kDetailUnitCount, nullptr, nullptr);
        p.workers = catalog.helper->sensing().sensingWorkers();
        catalog.helper->setBackgroundProcessComplete(false);
        catalog.helper->forceStopRegisteringEntrustIntervalTimer(0);
        catalog.helper->setBackgroundProcessStartRequest(true);
        const uint64_t passesBefore = facenet::FaceDetectorNet::passes();
        ThreadTimes threads;
        t.restart();
        const double cpuBefore = bench::processCpuSeconds();
        catalog.helper->checkBackGroundRegisteringStart();
        if (!catalog.helper->isAliveBackgroundThread()) {
            std::fprintf(stderr, "the registration pass did not start\n");
            return std::nullopt;
        }
        catalog.helper->waitAndReleaseBackgroundThread();
        p.seconds = seconds(t);
        p.cpu = bench::processCpuSeconds() - cpuBefore;
        threads.stop();
        p.passThreadCpu = threads.seconds(QStringLiteral("registration"));
        p.workersCpu = threads.seconds(QStringLiteral("sensing"));
        p.loadAfter = loadAverage();
        p.detectorPasses = facenet::FaceDetectorNet::passes() - passesBefore;
        if (!catalog.helper->backgroundProcessComplete())
            std::fprintf(stderr, "the sensing pass did not complete: %s\n",
                         catalog.helper->lastSensingError().toUtf8().constData());
        OptionalCorvexObjectList list;
        CorvexUtilWrapper::getObjects(&list, kCorvexFaceObjectType);
        p.faces = list ? list->size() : 0;
        catalog.helper->getPersonObjects(&list);
        p.persons = list ? list->size() : 0;
        // Sensed: faces processed (40), or the layout's data alone with faces off (30).
        for (const CorvexObjectPtr& f : allFiles())
            p.sensed += static_cast<CorvexFileObject*>(f.get())->fileState().toInt() == (withFaces ? 40 : 30);
        return p;
    };
    const std::optional<Pass> on = runPass(true);
    // The same pass with face detection off in the settings: the layout's data alone.
    const std::optional<Pass> off = on ? runPass(false) : std::nullopt;
    if (!on || !off)
        return bench::targetsExitCode(2);
    const double sensing = on->seconds, sensingCpu = on->cpu;
    const std::size_t faces = on->faces, persons = on->persons;
    const int sensed = on->sensed, workers = on->workers;
    const double count = double(photos.size());
    // Three people, the grid picture's four faces of one of them being four persons.
    constexpr std::size_t kPersons = 6;
    std::printf("\nface sensing of %lld photos of 12 megapixels (%d sensed %s, %zu faces in %zu persons; the photos show "
                "3 people, one of them 4 times in one picture: %zu persons %s)\n",
                (long long)photos.size(), sensed, verdict("sensing senses every photo", sensed == photos.size()), faces,
                persons, kPersons, verdict("sensing makes six persons", persons == kPersons));
    std::printf("  sensing pass on the registration thread, %d workers (open, sense, match, thumbnails, writes): %7.2f s  "
                "%6.2f photos/s  %s (>= 10 photos/s)\n",
                workers, sensing, count / sensing, verdict("sensing pass >= 10 photos/s", count / sensing >= 10));
    std::printf("    load average %.1f before, %.1f after; processor time %.1f s (%.0f ms a photo); %.2f detector "
                "passes a photo\n",
                on->loadBefore, on->loadAfter, sensingCpu, sensingCpu / count * 1000, double(on->detectorPasses) / count);
    if (on->loadBefore >= 0 && on->loadBefore <= 2)
        std::printf("    on a quiet machine (load %.1f): %s (>= 15 photos/s)\n", on->loadBefore,
                    verdict("sensing pass >= 15 photos/s on a quiet machine", count / sensing >= 15));
    else
        std::printf("    the quiet machine's target (>= 15 photos/s at a load of 2 or less) is not judged at load %.1f\n",
                    on->loadBefore);
    std::printf("    the pass's own thread (its critical path): %.1f s of processor time, %.1f ms a photo; its workers %.1f s, "
                "%.0f ms a photo\n",
                on->passThreadCpu, on->passThreadCpu / count * 1000, on->workersCpu, on->workersCpu / count * 1000);
    std::printf("  the same pass with face detection off (layout data alone), %d sensed %s:  %7.2f s  %6.2f photos/s\n",
                off->sensed, verdict("faces-off pass senses every photo", off->sensed == photos.size()), off->seconds,
                count / off->seconds);
    std::printf("    load average %.1f before, %.1f after; processor time %.1f s (%.0f ms a photo); %.2f detector "
                "passes a photo %s\n",
                off->loadBefore, off->loadAfter, off->cpu, off->cpu / count * 1000, double(off->detectorPasses) / count,
                verdict("no detector pass with faces off", off->detectorPasses == 0));
    const double facesOffGain = off->seconds > 0 ? on->seconds / off->seconds : 0;
    std::printf("  faces on / faces off = %.2f  %s (>= 1.5; processor time %.2f)\n", facesOffGain,
                verdict("faces off >= 1.5 x faster", facesOffGain >= 1.5), off->cpu > 0 ? on->cpu / off->cpu : 0.0);
    std::printf("  libjpeg-turbo full-size decode of the same files:      %7.2f s  %6.2f photos/s\n", decode,
                count / decode);
    std::printf("  sensing / decode = %.2f  %s (<= 3)\n", sensing / decode, verdict("sensing <= 3 x decode", sensing / decode <= 3.0));
    std::printf("  of which opening the picture for analysis:             %7.1f ms per photo (decode %.1f ms, "
                "canvas copy %.1f ms; libjpeg-turbo %.1f ms)\n",
                opening * 1000, openingDecode * 1000, (opening - openingDecode) * 1000, decode / count * 1000);
    return bench::targetsExitCode();
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's bound on malloc's arenas, so that the pass runs as it does there.
    platform::AddressSpace::boundMallocArenas();
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--next-start") == 0)
        return nextStart(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // "--sensing" runs the sensing pass alone (to look at it with a profiler).
    bool sensingOnly = false;
    bool scanOnly = false;
    QString data = QStringLiteral(LUMENO_BENCH_DATA_DIR "/registration");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sensing") == 0)
            sensingOnly = true;
        else if (std::strcmp(argv[i], "--scan") == 0)
            scanOnly = true;
        else
            data = QString::fromLocal8Bit(argv[i]);
    }
    const QString library = data + QStringLiteral("/library10k");
    const QString tree = data + QStringLiteral("/tree100k");

    std::printf("registration benchmark, warm cache, %u hardware threads\n", std::thread::hardware_concurrency());
    QElapsedTimer t;
    t.start();
    if (sensingOnly)
        return sensingPass(data);
    jpeglibrary::Options lib;
    lib.count = kLibraryFiles;
    if (jpeglibrary::make(library, lib) != kLibraryFiles)
        return 2;
    jpeglibrary::Options small;
    small.count = kScanFiles;
    small.width = 32;
    small.height = 24;
    small.perFolder = 1000;
    if (jpeglibrary::make(tree, small) != kScanFiles)
        return 2;
    const QStringList libraryFiles = filesUnder(library);
    const QStringList treeFiles = filesUnder(tree);
    warm(libraryFiles);
    warm(treeFiles);
    std::printf("inputs: %lld JPEGs of 640x480 with EXIF dates over two years, %lld files in the scan tree "
                "(ready in %.1f s)\n",
                (long long)libraryFiles.size(), (long long)treeFiles.size(), seconds(t));

    // ---- Start-up scan ------------------------------------------------------------------
    QTemporaryDir scanData;
    double firstScan = 0, nextStart = 0, nextLoad = 0, walkOnly = 0, findTime = 0;
    {
        Catalog catalog(scanData.path(), tree, false);
        t.restart();
        catalog.helper->baseInfoRegister();
        firstScan = seconds(t);
        if (allFiles().size() != std::size_t(kScanFiles)) {
            std::fprintf(stderr, "the first scan made %zu records\n", allFiles().size());
            return 2;
        }
    }
    {
        // A next start is a process of its own, as the user's is: in this one the records
        // would find the memory the first start left. Three rounds beside three of find.
        std::vector<double> starts, loads, finds;
        for (int round = 0; round < 3; ++round) {
            QProcess next;
            next.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            next.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--next-start"), scanData.path(), tree});
            next.waitForFinished(-1);
            const QList<QByteArray> times = next.readAllStandardOutput().trimmed().split(' ');
            if (next.exitStatus() != QProcess::NormalExit || next.exitCode() != 0 || times.size() != 2) {
                std::fprintf(stderr, "the next start did not run through\n");
                return 2;
            }
            starts.push_back(times[0].toDouble());
            loads.push_back(times[1].toDouble());
            QProcess find;
            find.setStandardOutputFile(QProcess::nullDevice());
            t.restart();
            find.start(QStringLiteral("find"), {tree, QStringLiteral("-printf"), QStringLiteral("%T@ %s %p\\n")});
            find.waitForFinished(-1);
            finds.push_back(seconds(t));
        }
        nextStart = median(starts);
        nextLoad = median(loads);
        findTime = median(finds);
        AttributeTable scan, attrs;
        t.restart();
        DBHelperUtility::getFileFullPathWithFolder({tree}, nullptr, {QStringLiteral("mov"), QStringLiteral("mp4")},
                                                   &scan, &attrs);
        walkOnly = seconds(t);
    }
    std::printf("\nstart-up scan of %d files\n", kScanFiles);
    std::printf("  find -printf over the same tree (reference, median of 3): %7.3f s\n", findTime);
    std::printf("  first start (empty catalog, every record made): %7.3f s  %9.0f files/s  %.2f x find  %s (<= 2)\n",
                firstScan, kScanFiles / firstScan, firstScan / findTime,
                verdict("scan first start <= 2 x find", firstScan <= 2 * findTime));
    std::printf("  next start, a process of its own (median of 3):  %7.3f s  %9.0f files/s  %.2f x find  %s (<= 1)\n",
                nextStart, kScanFiles / nextStart, nextStart / findTime,
                verdict("scan next start <= 1 x find", nextStart <= findTime));
    std::printf("    of which opening and loading the catalog:      %7.3f s\n", nextLoad);
    std::printf("  folder walk alone:                               %7.3f s  walk / find = %.2f\n", walkOnly,
                walkOnly / findTime);
    if (scanOnly)
        return bench::targetsExitCode();

    // ---- Detail registration beside exiv2 -------------------------------------------------
    QTemporaryDir detailData;
    double registration = 0;
    double registrationCpu = 0;
    int registered = 0;
    {
        Catalog catalog(detailData.path(), library, true);
        catalog.helper->baseInfoRegister();
        const CorvexObjectList files = allFiles();
        t.restart();
        const double cpuBefore = bench::processCpuSeconds();
        catalog.helper->registDetailInfos(files, CORVEXHelper::kDetailUnitCount, nullptr, nullptr);
        registration = seconds(t);
        registrationCpu = bench::processCpuSeconds() - cpuBefore;
        OptionalCorvexObjectList waiting;
        CorvexUtilWrapper::getObjectsWithQuery(kCorvexFileObjectType, QStringLiteral("fileState"), QStringLiteral("=="),
                                               QVariant::fromValue(20), CorvexUtilWrapper::kPropInt, &waiting);
        registered = waiting ? int(waiting->size()) : 0;
    }
    // The exiv2 program, as a user would run it, 500 files per run.
    const double childrenBefore = childrenCpuSeconds();
    t.restart();
    for (qsizetype i = 0; i < libraryFiles.size(); i += 500) {
        QProcess exiv2;
        exiv2.setStandardOutputFile(QProcess::nullDevice());
        exiv2.start(QStringLiteral("exiv2"), QStringList{QStringLiteral("-q"), QStringLiteral("-Pv"),
                                                         QStringLiteral("-K"), QStringLiteral("Exif.Photo.DateTimeOriginal"),
                                                         QStringLiteral("-K"), QStringLiteral("Exif.Photo.DateTimeDigitized"),
                                                         QStringLiteral("-K"), QStringLiteral("Exif.Photo.UserComment"),
                                                         QStringLiteral("-K"), QStringLiteral("Iptc.Application2.Keywords")}
                                                 + libraryFiles.mid(i, 500));
        exiv2.waitForFinished(-1);
    }
    const double exivProgram = seconds(t);
    const double exivProgramCpu = childrenCpuSeconds() - childrenBefore;
    // The exiv2 library in this process: the stricter reference.
    t.restart();
    const int exivDated = exiv2reference::readAll(libraryFiles);
    const double exiv = seconds(t);
    t.restart();
    int ourDated = 0;
    for (const QString& f : libraryFiles)
        ourDated += !catalogmedia::readImageProperties(f).dateTimeOriginal.isEmpty();
    const double readerOnly = seconds(t);
    const int n = int(libraryFiles.size());
    std::printf("\ndetail registration of %d JPEGs (%d registered)\n", n, registered);
    std::printf("  registration (metadata, records, catalog writes): %7.3f s  %7.0f files/s  %s (>= 200 files/s)\n",
                registration, n / registration, verdict("registration >= 200 files/s", n / registration >= 200));
    std::printf("  the exiv2 program reading the same metadata:      %7.3f s  %7.0f files/s\n", exivProgram,
                n / exivProgram);
    std::printf("  registration / exiv2 program = %.2f  %s (<= 1.5)\n", registration / exivProgram,
                verdict("registration <= 1.5 x exiv2", registration / exivProgram <= 1.5));
    // On a loaded machine the processor time says more than the clock.
    std::printf("  processor time: registration %.3f s, exiv2 program %.3f s, ratio %.2f\n", registrationCpu,
                exivProgramCpu, registrationCpu / exivProgramCpu);
    std::printf("  the exiv2 library in this process (stricter):     %7.3f s  %7.0f files/s  (%d dated)\n", exiv,
                n / exiv, exivDated);
    std::printf("  registration / exiv2 library = %.2f\n", registration / exiv);
    std::printf("  our metadata reading alone:                       %7.3f s  reader / exiv2 = %.2f  (%d dated)\n",
                readerOnly, readerOnly / exiv, ourDated);

    // ---- A writer's wait for a running pass -------------------------------------------------
    QTemporaryDir waitData;
    std::vector<double> waits;
    {
        Catalog catalog(waitData.path(), library, true);
        catalog.helper->baseInfoRegister();
        for (int round = 0; round < 20; ++round) {
            catalog.helper->setBackgroundProcessComplete(false);
            catalog.helper->forceStopRegisteringEntrustIntervalTimer(0);
            catalog.helper->setBackgroundProcessStartRequest(true);
            catalog.helper->checkBackGroundRegisteringStart();
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * round));
            if (!catalog.helper->isAliveBackgroundThread())
                break; // everything registered
            t.restart();
            catalog.helper->stopRegisteringSyncWithTime(5);
            waits.push_back(seconds(t) * 1000);
        }
    }
    if (!waits.empty()) {
        std::sort(waits.begin(), waits.end());
        const double worst = waits.back();
        std::printf("\nwriter's wait for a running pass, %zu stops: median %.1f ms, worst %.1f ms  %s (< 500 ms)\n",
                    waits.size(), waits[waits.size() / 2], worst, verdict("writer wait < 500 ms", worst < 500));
    }

    return sensingPass(data);
}
