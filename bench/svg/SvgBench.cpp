// The render layer of the fixture page (workdocs/tests/fixtures/project, template A.wkx) drawn
// by our SVG subset at screen scale (1 pixel per point) and at 300 dpi, beside QSvgRenderer
// drawing its plain-SVG twin (fixture-plain.svg) into pictures of the same size; and path
// data parsed by the path element beside a strtod loop that only tokenises the same text.
// Also 200 small gradient rectangles drawn at 1600 x 1600 pixels beside QSvgRenderer, and the
// desktop's SVG wallpapers (desktop-base) drawn at print size, 1536 pixels on the longer side;
// for a drawing with parts QSvgRenderer leaves out, those parts are named beside its ratio.
// Each time is the median of several runs; the ratios are ours over the reference.
// Targets: drawing at most 1.5 times QSvgRenderer's time, path data at most 2 times the loop's.
//
//   svg_bench [folder]     (with a folder: also writes the pictures drawn, ours and the reference's;
//                           SVG_BENCH_ONLY=text draws only the real drawings whose path has it,
//                           nothing else)
#include "bench/BenchTargets.h"
#include "platform/graphics/CGContext.h"
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/svg/SVGPathElement.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

template <class Fn>
double medianSeconds(int runs, Fn fn)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        times.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QString copyProject(const QTemporaryDir& dir)
{
    const QString source = QStringLiteral(SVG_FIXTURE_PROJECT);
    const QString root = dir.path() + QStringLiteral("/project");
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = root + file.mid(source.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
    QDir().mkpath(root + QStringLiteral("/work/srcimage"));
    QImage photo(8, 4, QImage::Format_RGB32);
    photo.fill(Qt::yellow);
    photo.save(root + QStringLiteral("/work/srcimage/photo.png"));
    return root;
}

// Path data of about `bytes` characters with every command the subset draws.
QString pathData(qsizetype bytes)
{
    QRandomGenerator rng(7);
    auto n = [&] { return QString::number(rng.bounded(20000) / 10.0 - 1000, 'f', 1); };
    QString d = QStringLiteral("M0 0");
    while (d.size() < bytes) {
        switch (rng.bounded(7)) {
        case 0: d += QStringLiteral(" L") + n() + u',' + n(); break;
        case 1: d += QStringLiteral(" C") + n() + u' ' + n() + u' ' + n() + u' ' + n() + u' ' + n() + u' ' + n(); break;
        case 2: d += QStringLiteral(" Q") + n() + u',' + n() + u' ' + n() + u',' + n(); break;
        case 3: d += QStringLiteral(" A25 30 15 0 1 ") + n() + u' ' + n(); break;
        case 4: d += QStringLiteral(" h") + n() + QStringLiteral("v") + n(); break;
        case 5: d += QStringLiteral(" l") + n() + u'-' + QString::number(rng.bounded(100)); break;
        default: d += QStringLiteral(" z m") + n() + u' ' + n(); break;
        }
    }
    return d;
}

// The reference: every number of the text read with strtod, the rest stepped over.
size_t strtodTokens(const QByteArray& text, double* sum)
{
    const char* p = text.constData();
    const char* end = p + text.size();
    size_t count = 0;
    double s = 0;
    while (p < end) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            char* next = nullptr;
            const double v = std::strtod(p, &next);
            if (next == p) {
                ++p;
                continue;
            }
            s += v;
            ++count;
            p = next;
        } else {
            ++p;
        }
    }
    *sum = s;
    return count;
}

// The desktop's SVG wallpapers and login backgrounds (desktop-base), one of each drawing.
QStringList realDrawings()
{
    QStringList out;
    QSet<QByteArray> seen;
    QDirIterator it(QStringLiteral("/usr/share/desktop-base"), { QStringLiteral("1920x1080.svg"), QStringLiteral("background.svg") },
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
        if (!seen.contains(hash)) {
            seen.insert(hash);
            out.append(path);
        }
    }
    out.sort();
    return out;
}

// What a drawing asks for that QSvgRenderer 6.4 leaves out (patterns, clips, masks, filters):
// its time is then for less work than ours.
QString skippedByQt(const QByteArray& svg)
{
    QStringList parts;
    for (const char* name : { "<pattern", "clip-path=", "mask=", "filter=" })
        if (const qsizetype n = svg.count(name))
            parts.append(QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(name).remove(u'<').remove(u'=')));
    return parts.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    const QString project = copyProject(dir);
    WKXReferenceScope scope(project + QStringLiteral("/template/wkx"), { project });
    auto page = WKXPageDocument::load(project + QStringLiteral("/template/wkx/A.wkx"));
    if (!page) {
        std::fprintf(stderr, "svg_bench: the fixture page does not load\n");
        return 1;
    }
    page->buildLayers(false);
    QSvgRenderer reference(QStringLiteral(SVG_PLAIN_TWIN));
    if (!reference.isValid()) {
        std::fprintf(stderr, "svg_bench: the plain twin does not load\n");
        return 1;
    }

    bool met = true;
    QFile twinFile(QStringLiteral(SVG_PLAIN_TWIN));
    twinFile.open(QIODevice::ReadOnly);
    const QString fixtureSkipped = skippedByQt(twinFile.readAll());
    std::printf("Drawing the fixture render layer (400 x 400 points)%s\n",
                fixtureSkipped.isEmpty() ? "" : qPrintable(QStringLiteral("; Qt leaves out: ") + fixtureSkipped));
    const QByteArray only = qgetenv("SVG_BENCH_ONLY");
    for (const double dpi : { 72.0, 300.0 }) {
        if (!only.isEmpty())
            break;
        const double scale = dpi / 72.0;
        const QSize size(int(std::ceil(400 * scale)), int(std::ceil(400 * scale)));
        QImage ours(size, QImage::Format_ARGB32_Premultiplied);
        QImage theirs(size, QImage::Format_ARGB32_Premultiplied);
        const int runs = dpi > 100 ? 15 : 60;
        const double tOurs = medianSeconds(runs, [&] {
            ours.fill(Qt::white);
            platform::CGContext context(&ours);
            context.scaleCTM(scale, scale);
            page->draw(context);
        });
        const double tTheirs = medianSeconds(runs, [&] {
            theirs.fill(Qt::white);
            QPainter painter(&theirs);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            reference.render(&painter, QRectF(QPointF(), QSizeF(size)));
        });
        // How far apart the two pictures are: mean absolute difference per channel.
        double diff = 0;
        for (int y = 0; y < size.height(); y += 2)
            for (int x = 0; x < size.width(); x += 2) {
                const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
                diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        diff /= 3.0 * (size.width() / 2) * (size.height() / 2);
        if (argc > 1) {
            ours.save(QStringLiteral("%1/ours-%2dpi.png").arg(QString::fromLocal8Bit(argv[1])).arg(int(dpi)));
            theirs.save(QStringLiteral("%1/reference-%2dpi.png").arg(QString::fromLocal8Bit(argv[1])).arg(int(dpi)));
        }
        const double ratio = tOurs / tTheirs;
        met = met && ratio <= 1.5;
        std::printf("  %3.0f dpi %4d x %-4d  ours %8.3f ms  QSvgRenderer %8.3f ms  ratio %.2f (target <= 1.5: %s)"
                    "  mean channel difference %.1f\n",
                    dpi, size.width(), size.height(), tOurs * 1e3, tTheirs * 1e3, ratio,
                    bench::target("svg fixture page at " + std::to_string(int(dpi)) + " dpi <= 1.5 x QSvgRenderer", ratio <= 1.5),
                    diff);
    }

    // Many small gradient shapes on a large page: each fills its own bounds, not the device.
    if (only.isEmpty()) {
        QByteArray content = "<defs><linearGradient id=\"g\" gradientUnits=\"objectBoundingBox\" x2=\"1\">"
                             "<stop offset=\"0\" stop-color=\"#FF0000\"/>"
                             "<stop offset=\"1\" stop-color=\"#0000FF\" stop-opacity=\"0.5\"/></linearGradient></defs>";
        for (int i = 0; i < 200; ++i)
            content += "<rect x=\"" + QByteArray::number(i % 20 * 20) + "\" y=\"" + QByteArray::number(i / 20 * 20)
                       + "\" width=\"16\" height=\"16\" fill=\"url(#g)\"/>";
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\">" + content + "</svg>";
        auto gradients = WKXPageDocument::fromData("<wkx><contents><page><render>" + svg + "</render></page></contents></wkx>");
        gradients->buildLayers(false);
        QSvgRenderer twin(svg);
        QImage image(1600, 1600, QImage::Format_ARGB32_Premultiplied);
        // Turn about, so that a busy machine slows both sides alike.
        std::vector<double> ours, theirs;
        for (int i = 0; i < 31; ++i) {
            ours.push_back(medianSeconds(1, [&] {
                image.fill(Qt::white);
                platform::CGContext context(&image);
                context.scaleCTM(4, 4);
                gradients->draw(context);
            }));
            theirs.push_back(medianSeconds(1, [&] {
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
                twin.render(&painter, QRectF(0, 0, 1600, 1600));
            }));
        }
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        const double tOurs = ours[ours.size() / 2], tTheirs = theirs[theirs.size() / 2];
        const double ratio = tOurs / tTheirs;
        met = met && ratio <= 1.5;
        std::printf("200 gradient rectangles at 1600 x 1600: ours %.2f ms  QSvgRenderer %.2f ms  ratio %.2f"
                    " (target <= 1.5: %s)\n",
                    tOurs * 1e3, tTheirs * 1e3, ratio, bench::target("svg 200 gradient rectangles <= 1.5 x QSvgRenderer", ratio <= 1.5));
    }

    // Real drawings at print size: the longer side 1536 pixels, ours and QSvgRenderer in turns.
    {
        QStringList drawings = realDrawings();
        if (!only.isEmpty())
            drawings = drawings.filter(QString::fromLocal8Bit(only));
        if (drawings.isEmpty()) {
            std::fprintf(stderr, "svg_bench: the desktop's SVG wallpapers are missing (desktop-base)\n");
            return 1;
        }
        std::printf("Real drawings (desktop-base), longer side 1536 pixels\n");
        double logSum = 0;
        double worst = 0;
        for (const QString& path : drawings) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const QByteArray svg = file.readAll();
            QSvgRenderer twin(svg);
            // The drawing goes into a page's render layer from its svg element on (no declaration).
            const qsizetype start = svg.indexOf("<svg");
            auto drawing = start < 0 ? nullptr
                                     : WKXPageDocument::fromData("<wkx><contents><page><render>" + svg.mid(start)
                                                                 + "</render></page></contents></wkx>");
            if (!twin.isValid() || !drawing) {
                std::fprintf(stderr, "svg_bench: %s does not load\n", qPrintable(path));
                return 1;
            }
            drawing->buildLayers(false);
            const QSizeF box = twin.viewBoxF().isEmpty() ? QSizeF(twin.defaultSize()) : twin.viewBoxF().size();
            const double scale = 1536.0 / std::max(box.width(), box.height());
            const QSize size(int(std::ceil(box.width() * scale)), int(std::ceil(box.height() * scale)));
            QImage ours(size, QImage::Format_ARGB32_Premultiplied), theirs(size, QImage::Format_ARGB32_Premultiplied);
            std::vector<double> tOurs, tTheirs;
            for (int i = 0; i < 15; ++i) {
                tOurs.push_back(medianSeconds(1, [&] {
                    ours.fill(Qt::white);
                    platform::CGContext context(&ours);
                    context.scaleCTM(scale, scale);
                    drawing->draw(context);
                }));
                tTheirs.push_back(medianSeconds(1, [&] {
                    theirs.fill(Qt::white);
                    QPainter painter(&theirs);
                    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
                    twin.render(&painter, QRectF(QPointF(), QSizeF(size)));
                }));
            }
            // The ratio of each turn's pair, then their median: a load that comes and goes
            // weighs on both of a pair alike.
            std::vector<double> ratios;
            for (size_t i = 0; i < tOurs.size(); ++i)
                ratios.push_back(tOurs[i] / tTheirs[i]);
            std::sort(ratios.begin(), ratios.end());
            std::sort(tOurs.begin(), tOurs.end());
            std::sort(tTheirs.begin(), tTheirs.end());
            const double ratio = ratios[ratios.size() / 2];
            logSum += std::log(ratio);
            worst = std::max(worst, ratio);
            met = met && ratio <= 1.5;
            double diff = 0;
            for (int y = 0; y < size.height(); y += 4)
                for (int x = 0; x < size.width(); x += 4) {
                    const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
                    diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                }
            diff /= 3.0 * ((size.width() + 3) / 4) * ((size.height() + 3) / 4);
            const QString name = QString(path).remove(QStringLiteral("/usr/share/desktop-base/")).remove(QStringLiteral("/contents/images"));
            const QString skipped = skippedByQt(svg);
            std::printf("  %-42s ours %7.1f ms  QSvgRenderer %7.1f ms  ratio %.2f (target <= 1.5: %s)  difference %.1f%s\n",
                        qPrintable(name), tOurs[7] * 1e3, tTheirs[7] * 1e3, ratio,
                        bench::target("svg drawing " + name.toStdString() + " <= 1.5 x QSvgRenderer", ratio <= 1.5), diff,
                        skipped.isEmpty() ? "" : qPrintable(QStringLiteral("  (Qt leaves out: ") + skipped + u')'));
            if (argc > 1) {
                const QString stem = QString::fromLocal8Bit(argv[1]) + u'/' + QString(name).replace(u'/', u'-');
                ours.save(stem + QStringLiteral("-ours.png"));
                theirs.save(stem + QStringLiteral("-reference.png"));
            }
        }
        std::printf("  geometric mean ratio %.2f, worst %.2f\n", std::exp(logSum / drawings.size()), worst);
    }

    const QString d = pathData(2 * 1024 * 1024);
    const QByteArray bytes = d.toLatin1();
    const double megabytes = double(bytes.size()) / (1024.0 * 1024.0);
    size_t segments = 0;
    const double tParse = medianSeconds(9, [&] {
        std::vector<SVGPathSeg> s;
        s.reserve(size_t(d.size() / 8));
        SVGPathElement::parseSegments(d, &s);
        segments = s.size();
    });
    double sum = 0;
    size_t tokens = 0;
    const double tTokens = medianSeconds(9, [&] { tokens = strtodTokens(bytes, &sum); });
    const double ratio = tParse / tTokens;
    met = met && ratio <= 2.0;
    std::printf("Path data, %.1f MB: %zu segments  ours %.1f MB/s  strtod loop %.1f MB/s (%zu numbers)  ratio %.2f"
                " (target <= 2: %s)\n",
                megabytes, segments, megabytes / tParse, megabytes / tTokens, tokens, ratio,
                bench::target("svg path data <= 2 x a strtod loop", ratio <= 2.0));
    std::printf("svg_bench: %s\n", met ? "all targets met" : "a target is not met");
    return bench::targetsExitCode();
}
