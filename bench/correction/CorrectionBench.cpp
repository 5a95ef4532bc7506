// Automatic correction of a 12-megapixel photograph (a Debian wallpaper with the colour chart
// in its lower right quarter, 4000 x 3000) under the degradations of the quality measure,
// beside ImageMagick's `convert -auto-level -auto-gamma` on the very same pictures. Both
// sides read a PPM file, correct and write a PPM file, so that neither pays for a codec; each
// time is the median of three runs. Reported: the times and the grey patches' mean CIEDE2000
// before and after. Target: at most ImageMagick's time, with a colour difference no worse.
//
//   correction_bench
#include "bench/BenchTargets.h"
#include "platform/mendra/MendraCorrection.h"
#include "platform/mendra/quality/ColourChart.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

template <class Fn>
double medianSeconds(Fn fn)
{
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        times.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage photo(QStringLiteral("/usr/share/wallpapers/Autumn/contents/images/2560x1600.jpg"));
    if (photo.isNull()) {
        std::fprintf(stderr, "the wallpaper of plasma-workspace-wallpapers is missing\n");
        return 1;
    }
    QRect chart;
    const QImage scene = mendraquality::ColourChart::inPhoto(photo, QSize(4000, 3000), &chart);
    QTemporaryDir dir;
    double oursTotal = 0, theirsTotal = 0, deOurs = 0, deTheirs = 0, deBefore = 0;
    int n = 0;
    std::printf("%-20s %8s %8s %8s %9s %9s\n", "degradation", "dE in", "dE ours", "dE IM", "ours s", "IM s");
    for (const auto& degradation : mendraquality::ColourChart::degradations()) {
        if (degradation.name == QLatin1String("none"))
            continue;
        const QImage input = degradation.apply(scene).convertToFormat(QImage::Format_RGB888);
        const QString in = dir.filePath(QStringLiteral("in.ppm")), ours = dir.filePath(QStringLiteral("ours.ppm")),
                      theirs = dir.filePath(QStringLiteral("im.ppm"));
        input.save(in);
        const double oursSeconds = medianSeconds([&] {
            QImage picture(in);
            picture = picture.convertToFormat(QImage::Format_RGB888);
            cv::Mat mat(picture.height(), picture.width(), CV_8UC3, picture.bits(), size_t(picture.bytesPerLine()));
            mendra::MendraCorrection::correct(mat, mendra::CorrectionOptions());
            picture.save(ours);
        });
        const double theirsSeconds = medianSeconds([&] {
            QProcess::execute(QStringLiteral("convert"), { in, QStringLiteral("-auto-level"), QStringLiteral("-auto-gamma"), theirs });
        });
        const double before = mendraquality::ColourChart::greyDeltaE(input, chart);
        const double mine = mendraquality::ColourChart::greyDeltaE(QImage(ours), chart);
        const double im = mendraquality::ColourChart::greyDeltaE(QImage(theirs), chart);
        std::printf("%-20s %8.2f %8.2f %8.2f %9.3f %9.3f\n", qPrintable(degradation.name), before, mine, im, oursSeconds,
                    theirsSeconds);
        oursTotal += oursSeconds;
        theirsTotal += theirsSeconds;
        deBefore += before;
        deOurs += mine;
        deTheirs += im;
        ++n;
    }
    std::printf("mean: dE in %.2f, ours %.2f, ImageMagick %.2f; time ours %.3f s, ImageMagick %.3f s (%.2f x)\n", deBefore / n,
                deOurs / n, deTheirs / n, oursTotal / n, theirsTotal / n, oursTotal / theirsTotal);
    const bool met = oursTotal <= theirsTotal && deOurs <= deTheirs;
    std::printf("target %s\n", bench::target("correction within ImageMagick's time, colour difference no worse", met));
    return bench::targetsExitCode();
}
