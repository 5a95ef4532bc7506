// Hostile documents as a downloaded theme could bring them, each read, built, measured and
// drawn in a process of its own (wall time and peak resident memory of that process), beside
// rsvg-convert drawing the same SVG where the case has one and rsvg-convert is installed:
//   - a template page of 90,000 nested elements, turned into a design list and its designs built;
//   - an SVG text of 300,000 nested tspans;
//   - ten levels of ten use elements each;
//   - 19,683 uses of one 5,000-character text, 729 of one 300-segment stroked path, 15,625 of
//     one square filling a 1,000 x 1,000 page;
//   - six image elements naming one 10,000 x 10,000 PNG.
// A run that passes the time-out is stopped and shown as such. Targets: each case under 2 s and
// 500 MB, and the pages whose references pass the expansion budget refused with a message that
// names their file.
//
//   document_bench [folder]   (with a folder: the crafted files are kept there)
#include "bench/BenchTargets.h"
#include "templates/utility/TemplateUtility.h"
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/tests/CraftedDocuments.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kTimeOut = 60;
constexpr double kTargetSeconds = 2;
constexpr double kTargetMegabytes = 500;

struct Case {
    const char* name;
    const char* file;   // our input, in the folder
    const char* svg;    // the SVG for rsvg-convert, none for a template
    bool refused;       // drawing refused for the budget, by the file's name
};

// What runCase answers for a page refused with a message naming its file.
constexpr int kRefusedByName = 5;

const Case kCases[] = {
    { "template page, 90,000 nested elements", "deep-template.wkx", nullptr, false },
    { "text, 300,000 nested tspans", "deep-text.wkx", "deep-text.svg", false },
    { "use, 10 levels of 10", "use-fan-out.wkx", "use-fan-out.svg", true },
    { "use, 19,683 of a 5,000-character text", "text-fan-out.wkx", "text-fan-out.svg", true },
    { "use, 729 of a 300-segment stroked path", "path-fan-out.wkx", "path-fan-out.svg", true },
    { "use, 15,625 of a page-filling square", "square-fan-out.wkx", "square-fan-out.svg", true },
    { "six images of one 10,000 x 10,000 PNG", "images.wkx", "images.svg", false },
};

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool makeFiles(const QString& folder)
{
    QImage big(10000, 10000, QImage::Format_RGB888);
    for (int y = 0; y < big.height(); ++y) {
        uchar* line = big.scanLine(y);
        for (int x = 0; x < big.width(); ++x) {
            line[3 * x] = uchar(x / 40);
            line[3 * x + 1] = uchar(y / 40);
            line[3 * x + 2] = uchar((x + y) / 80);
        }
    }
    if (!big.save(folder + QStringLiteral("/big.png")))
        return false;
    const QByteArray text = crafted::deepText(300000);
    const QByteArray fanOut = crafted::svg(200, 200, crafted::useFanOut(10, 10));
    const QByteArray images = crafted::svg(180, 30, crafted::images("big.png", 6));
    const QByteArray texts = crafted::svg(1000, 1000, crafted::useFanOutOf(crafted::longText(5000), 9, 3, 0));
    const QByteArray paths = crafted::svg(1000, 1000, crafted::useFanOutOf(crafted::strokedPath(300), 6, 3, 0));
    const QByteArray squares = crafted::svg(
        1000, 1000, crafted::useFanOutOf("<rect id=\"l0\" width=\"1000\" height=\"1000\" fill=\"#000000\"/>", 6, 5, 0));
    for (const auto& [name, svg] : { std::pair { "text-fan-out", &texts }, { "path-fan-out", &paths }, { "square-fan-out", &squares } })
        if (!write(folder + u'/' + QLatin1String(name) + QStringLiteral(".wkx"), crafted::pageDocument(*svg))
            || !write(folder + u'/' + QLatin1String(name) + QStringLiteral(".svg"), *svg))
            return false;
    return write(folder + QStringLiteral("/deep-template.wkx"),
                 crafted::templateFile("<app>" + crafted::nested("entry", 90000) + "</app>"))
           && write(folder + QStringLiteral("/deep-text.wkx"), crafted::pageDocument(text))
           && write(folder + QStringLiteral("/deep-text.svg"), text)
           && write(folder + QStringLiteral("/use-fan-out.wkx"), crafted::pageDocument(fanOut))
           && write(folder + QStringLiteral("/use-fan-out.svg"), fanOut)
           && write(folder + QStringLiteral("/images.wkx"), crafted::pageDocument(images))
           && write(folder + QStringLiteral("/images.svg"), images);
}

// What the application does with such a file: a template becomes a design list whose designs
// are built as new pages are; a page document is built, measured and drawn at screen scale.
int runCase(int argc, char** argv, const QString& path)
{
    QGuiApplication app(argc, argv);
    const QString folder = QFileInfo(path).absolutePath();
    WKXReferenceScope scope(folder, { folder });
    if (path.endsWith(QLatin1String("template.wkx"))) {
        const auto designs = TemplateUtility::createDesignXmlList(path, TemplateUtility::kCollage,
                                                                   TemplateUtility::kNewWork, 0);
        if (!designs)
            return 3;
        for (const QString& design : *designs)
            if (auto page = WKXPageDocument::fromData(design.toUtf8()))
                page->buildLayers(false);
        return 0;
    }
    auto page = WKXPageDocument::load(path);
    if (!page)
        return 3;
    page->buildLayers(false);
    QString error;
    if (page->renderImage(1, &error).isNull()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return error.contains(path) ? kRefusedByName : 4;
    }
    return 0;
}

struct Run {
    double seconds = 0;
    double megabytes = 0;
    bool timedOut = false;
    int status = 0; // exit code, or 128 + signal
};

std::optional<Run> measure(const std::vector<std::string>& command)
{
    timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : command)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    Run run;
    int status = 0;
    rusage usage {};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        run.seconds = double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
        if (done == pid)
            break;
        if (run.seconds > kTimeOut && !run.timedOut) {
            kill(pid, SIGKILL);
            run.timedOut = true;
        }
        usleep(2000);
    }
    run.megabytes = double(usage.ru_maxrss) / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string describe(const std::optional<Run>& run)
{
    if (!run)
        return "could not be started";
    char text[160];
    if (run->timedOut)
        std::snprintf(text, sizeof(text), "stopped after %.0f s (%.0f MB)", kTimeOut, run->megabytes);
    else if (run->status == kRefusedByName)
        std::snprintf(text, sizeof(text), "%7.2f s %7.0f MB, refused by name", run->seconds, run->megabytes);
    else if (run->status != 0)
        std::snprintf(text, sizeof(text), "%7.2f s %7.0f MB, ended with status %d", run->seconds, run->megabytes,
                      run->status);
    else
        std::snprintf(text, sizeof(text), "%7.2f s %7.0f MB", run->seconds, run->megabytes);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--run") == 0)
        return runCase(1, argv, QString::fromLocal8Bit(argv[2]));

    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    {
        int one = 1;
        QGuiApplication app(one, argv);
        if (!makeFiles(folder)) {
            std::fprintf(stderr, "document_bench: the crafted files cannot be written in %s\n", qPrintable(folder));
            return 1;
        }
    }
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    const std::string self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString();
    bool met = true;
    std::printf("Hostile documents, each in its own process (target: under %.0f s and %.0f MB)\n", kTargetSeconds,
                kTargetMegabytes);
    for (const Case& c : kCases) {
        const std::string path = (folder + u'/' + QLatin1String(c.file)).toStdString();
        const auto ours = measure({ self, "--run", path });
        const bool ok = ours && !ours->timedOut && ours->status == (c.refused ? kRefusedByName : 0) && ours->seconds < kTargetSeconds
                        && ours->megabytes < kTargetMegabytes;
        met = met && ok;
        std::printf("  %-40s ours %s (%s)\n", c.name, describe(ours).c_str(),
                    bench::target(std::string("hostile document under 2 s and 500 MB: ") + c.name, ok));
        if (c.svg && !rsvg.isEmpty()) {
            const std::string svgPath = (folder + u'/' + QLatin1String(c.svg)).toStdString();
            const std::string out = (folder + QStringLiteral("/rsvg.png")).toStdString();
            std::printf("  %-40s rsvg-convert %s\n", "", describe(measure({ rsvg.toStdString(), "-o", out, svgPath })).c_str());
        }
    }
    if (rsvg.isEmpty())
        std::printf("  (rsvg-convert is not installed: no reference runs)\n");
    std::printf("document_bench: %s\n", met ? "all targets met" : "a target is not met");
    return bench::targetsExitCode();
}
