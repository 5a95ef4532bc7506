// The correction's quality on whole real photographs, beside ImageMagick's -auto-level
// -auto-gamma on the very same pictures, with the shipped settings: the calibration set (what
// the engine is tuned on) and the judge set (what the quality test holds it to). For each photo
// as published: the colour difference each side makes (CIEDE2000, mean over the pixels) and
// how its look moves (mean L*, a*, b*, colourfulness, clipped highlights and shadows); for each
// fault of the daylight photos: the difference from the photo as published before and after.
//
//   bench_correction_quality [calibration|judge]   (both without an argument)
#include "platform/mendra/MendraCorrection.h"
#include "platform/mendra/quality/PhotoQuality.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace mendraquality;

namespace {

QImage ours(const QImage& in)
{

    QImage out = in.convertToFormat(QImage::Format_RGB888);
    cv::Mat mat(out.height(), out.width(), CV_8UC3, out.bits(), size_t(out.bytesPerLine()));
    mendra::MendraCorrection::correct(mat, mendra::CorrectionOptions());
    return out;
}

void printLook(const char* who, const Look& before, const Look& after, double deltaE)
{
    std::printf("    %-5s dE %5.2f  L %+6.1f  a %+5.1f  b %+5.1f  colour %+6.1f%%  highlights %+5.1f%%  shadows %+5.1f%%\n", who,
                deltaE, after.L - before.L, after.a - before.a, after.b - before.b,
                before.colourfulness > 0 ? 100 * (after.colourfulness / before.colourfulness - 1) : 0.0,
                100 * (after.highlights - before.highlights), 100 * (after.shadows - before.shadows));
}

int run(Set set, const QString& title)
{
    QStringList missing;
    const QList<Photo> photos = PhotoQuality::photos(set, 480, &missing);
    if (!missing.isEmpty())
        std::fprintf(stderr, "missing photos: %s\n", qPrintable(missing.join(QStringLiteral(", "))));
    if (qEnvironmentVariableIsSet("MENDRA_DEBUG")) {
        for (const Photo& p : photos) {
            std::fprintf(stderr, "%-16s %-12s ", qPrintable(p.name), qPrintable(PhotoQuality::nameOf(p.kind)));
            ours(p.image);
            if (p.kind == Kind::Daylight)
                for (const Fault& f : PhotoQuality::faults()) {
                    std::fprintf(stderr, "  %-16s ", qPrintable(f.name));
                    ours(f.apply(p.image));
                }
        }
        return 0;
    }
    QTemporaryDir dir;
    Report report;
    if (!PhotoQuality::evaluate(photos, ours, [&](const QList<QImage>& in) { return PhotoQuality::imageMagick(in, dir.path()); },
                                &report)) {
        std::fprintf(stderr, "ImageMagick's convert failed\n");
        return 1;
    }
    std::printf("== %s set: %d photos ==\n", qPrintable(title), int(photos.size()));
    double keptOurs = 0, keptTheirs = 0;
    for (const KeptPhoto& p : report.kept) {
        std::printf("  %-16s %-12s L %5.1f b %+5.1f colour %5.1f highlights %4.1f%% shadows %4.1f%%\n", qPrintable(p.name),
                    qPrintable(PhotoQuality::nameOf(p.kind)), p.before.L, p.before.b, p.before.colourfulness,
                    100 * p.before.highlights, 100 * p.before.shadows);
        printLook("ours", p.before, p.ours, p.deltaEOurs);
        printLook("IM", p.before, p.theirs, p.deltaETheirs);
        keptOurs += p.deltaEOurs;
        keptTheirs += p.deltaETheirs;
    }
    std::printf("  photos as published, mean dE: ours %.2f, ImageMagick %.2f\n", keptOurs / report.kept.size(),
                keptTheirs / report.kept.size());
    double before = 0, mine = 0, theirs = 0;
    std::printf("  %-14s %8s %8s %8s\n", "fault", "before", "ours", "IM");
    for (const RestoredFault& f : report.restored) {
        std::printf("  %-14s %8.2f %8.2f %8.2f\n", qPrintable(f.name), f.before, f.ours, f.theirs);
        before += f.before;
        mine += f.ours;
        theirs += f.theirs;
    }
    const double n = double(report.restored.size());
    std::printf("  spoilt daylight photos, mean dE: before %.2f, ours %.2f, ImageMagick %.2f\n\n", before / n, mine / n, theirs / n);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // ImageMagick's pictures carry a profile that libpng talks about on every read.
    qputenv("QT_LOGGING_RULES", "qt.gui.imageio=false");
    QCoreApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    int status = 0;
    if (which.isEmpty() || which == QLatin1String("calibration"))
        status |= run(Set::Calibration, QStringLiteral("calibration"));
    if (which.isEmpty() || which == QLatin1String("judge"))
        status |= run(Set::Judge, QStringLiteral("judge"));
    return status;
}
