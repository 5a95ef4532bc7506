// The correction's quality measures with the shipped settings. Whole real photos of the judge
// set: kept as published, the intended looks included, and restored from the faults users'
// photos show, beside ImageMagick's -auto-level -auto-gamma on the very same pictures. And the
// grey patches of a colour chart, alone and inside real photographs, under casts, wrong
// gammas, squeezed contrast and noise: a good chart stays good and none is made much worse.
#include "platform/mendra/MendraCorrection.h"
#include "platform/mendra/quality/ColourChart.h"
#include "platform/mendra/quality/PhotoQuality.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using mendraquality::ColourChart;

struct Scene {
    QString name;
    QImage image;
    QRect chart;
};

QList<Scene> scenes()
{
    QList<Scene> result;
    const QSize size(600, 400);
    result.append({ QStringLiteral("chart"), ColourChart::chart(size), QRect(QPoint(0, 0), size) });
    for (const char* photo : { "Autumn", "BytheWater", "EveningGlow" }) {
        const QString path = QStringLiteral("/usr/share/wallpapers/%1/contents/images/800x600.jpg").arg(QLatin1String(photo));
        const QImage picture(path);
        if (picture.isNull())
            continue;
        Scene scene { QLatin1String(photo), {}, {} };
        scene.image = ColourChart::inPhoto(picture, QSize(800, 600), &scene.chart);
        result.append(scene);
    }
    return result;
}

QImage ours(const QImage& in)
{
    QImage out = in.convertToFormat(QImage::Format_RGB888);
    cv::Mat mat(out.height(), out.width(), CV_8UC3, out.bits(), size_t(out.bytesPerLine()));
    mendra::MendraCorrection::correct(mat, mendra::CorrectionOptions());
    return out;
}

// ImageMagick on every picture in one run (its operators act on each picture of the list).
QList<QImage> imageMagick(const QList<QImage>& in, const QString& folder)
{
    QStringList arguments;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QString path = QStringLiteral("%1/in_%2.png").arg(folder).arg(i);
        if (!in.at(i).save(path))
            return {};
        arguments.append(path);
    }
    arguments << QStringLiteral("-auto-level") << QStringLiteral("-auto-gamma") << folder + QStringLiteral("/out_%d.png");
    if (QProcess::execute(QStringLiteral("convert"), arguments) != 0)
        return {};
    QList<QImage> out;
    for (qsizetype i = 0; i < in.size(); ++i)
        out.append(QImage(QStringLiteral("%1/out_%2.png").arg(folder).arg(i)));
    return out;
}

TEST(MendraQuality, GreyPatchesOfAChartAreNeverMadeMuchWorse)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty()) << "ImageMagick is missing";
    const QList<Scene> all = scenes();
    ASSERT_EQ(all.size(), 4) << "the wallpapers of plasma-workspace-wallpapers are missing";
    QTemporaryDir dir;
    double sumOurs = 0, sumTheirs = 0;
    int n = 0;
    std::printf("%-12s %-18s %8s %8s %8s\n", "scene", "degradation", "before", "ours", "IM");
    const auto degradations = ColourChart::degradations();
    QList<QImage> degraded;
    for (const Scene& scene : all) {
        for (const auto& degradation : degradations)
            degraded.append(degradation.apply(scene.image));
    }
    const QList<QImage> references = imageMagick(degraded, dir.path());
    ASSERT_EQ(references.size(), degraded.size());
    for (qsizetype s = 0; s < all.size(); ++s) {
        const Scene& scene = all.at(s);
        for (qsizetype d = 0; d < degradations.size(); ++d) {
            const auto& degradation = degradations.at(d);
            const QImage& input = degraded.at(s * degradations.size() + d);
            const QImage& reference = references.at(s * degradations.size() + d);
            ASSERT_FALSE(reference.isNull());
            const double before = ColourChart::greyDeltaE(input, scene.chart);
            const double mine = ColourChart::greyDeltaE(ours(input), scene.chart);
            const double theirs = ColourChart::greyDeltaE(reference, scene.chart);
            std::printf("%-12s %-18s %8.2f %8.2f %8.2f\n", qPrintable(scene.name), qPrintable(degradation.name), before,
                        mine, theirs);
            if (degradation.name == QLatin1String("none")) {
                EXPECT_LT(mine, 4.0) << "a good " << scene.name.toStdString() << " is spoiled";
            } else if (degradation.name != QLatin1String("noise")) {
                // A tinted or flat chart is, to the statistics, what a blue hour or fog is, whose
                // look the correction keeps (the whole-photo test): a chart may stay as it
                // came, but never become much worse.
                EXPECT_LT(mine, before + 3.0) << scene.name.toStdString() << ", " << degradation.name.toStdString();
            }
            sumOurs += mine;
            sumTheirs += theirs;
            ++n;
        }
    }
    std::printf("mean grey-patch dE2000: ours %.2f, ImageMagick %.2f\n", sumOurs / n, sumTheirs / n);
}

// Whole real photos of the judge set (never tuned on), with the shipped settings: a photo as
// published keeps its look, the intended ones (a blue-hour lake, a sunset, fog, black and
// white) included, and a spoilt daylight photo comes back closer to how it was, and closer
// than ImageMagick's -auto-level -auto-gamma brings it.
TEST(MendraQuality, WholePhotosKeepTheirLookAndSpoiltOnesComeBack)
{
    using namespace mendraquality;
    qputenv("QT_LOGGING_RULES", "qt.gui.imageio=false");
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty()) << "ImageMagick is missing";
    QStringList missing;
    const QList<Photo> photos = PhotoQuality::photos(Set::Judge, 480, &missing);
    ASSERT_TRUE(missing.isEmpty()) << "photos of plasma-workspace-wallpapers, mate-backgrounds or opencv-doc are missing: "
                                   << missing.join(", ").toStdString();
    QTemporaryDir dir;
    Report report;
    ASSERT_TRUE(PhotoQuality::evaluate(photos, ours, [&](const QList<QImage>& in) { return PhotoQuality::imageMagick(in, dir.path()); },
                                       &report));
    double keptOurs = 0, keptTheirs = 0;
    for (const KeptPhoto& p : report.kept) {
        SCOPED_TRACE((p.name + " (" + PhotoQuality::nameOf(p.kind) + ")").toStdString());
        std::printf("%-18s %-12s dE ours %5.2f IM %5.2f\n", qPrintable(p.name), qPrintable(PhotoQuality::nameOf(p.kind)),
                    p.deltaEOurs, p.deltaETheirs);
        EXPECT_LT(p.deltaEOurs, 2.0);
        EXPECT_LT(std::abs(p.ours.L - p.before.L), 2.0);
        EXPECT_LT(std::abs(p.ours.a - p.before.a), 2.0);
        EXPECT_LT(std::abs(p.ours.b - p.before.b), 2.0);
        EXPECT_NEAR(p.ours.colourfulness, p.before.colourfulness, 0.1 * p.before.colourfulness + 0.5);
        EXPECT_LT(p.ours.highlights - p.before.highlights, 0.002);
        EXPECT_LT(p.ours.shadows - p.before.shadows, 0.002);
        keptOurs += p.deltaEOurs;
        keptTheirs += p.deltaETheirs;
    }
    EXPECT_LT(keptOurs, 0.25 * keptTheirs);
    double before = 0, mine = 0, theirs = 0;
    for (const RestoredFault& f : report.restored) {
        std::printf("%-14s dE before %5.2f ours %5.2f IM %5.2f\n", qPrintable(f.name), f.before, f.ours, f.theirs);
        // Too little light and a flat scan are put right for the most part.
        if (f.name == QLatin1String("under 1.3 EV") || f.name == QLatin1String("flat scan")) {
            EXPECT_LT(f.ours, 0.5 * f.before) << f.name.toStdString();
        }
        before += f.before;
        mine += f.ours;
        theirs += f.theirs;
    }
    EXPECT_LT(mine, 0.8 * before);
    EXPECT_LT(mine, theirs);
}

TEST(MendraQuality, TheMeasureTellsAGoodChartFromABadOne)
{
    const QSize size(300, 200);
    const QRect area(QPoint(0, 0), size);
    const QImage good = ColourChart::chart(size);
    EXPECT_LT(ColourChart::greyDeltaE(good, area), 0.3);
    for (const auto& d : ColourChart::degradations()) {
        if (d.name != QLatin1String("none") && d.name != QLatin1String("noise")) {
            EXPECT_GT(ColourChart::greyDeltaE(d.apply(good), area), 3.0) << d.name.toStdString();
        }
    }
    // CIEDE2000 of a published pair (Sharma, Wu and Dalal, pair 1).
    EXPECT_NEAR(ColourChart::deltaE2000({ 50.0, 2.6772, -79.7751 }, { 50.0, 0.0, -82.7485 }), 2.0425, 1e-4);
}

} // namespace
