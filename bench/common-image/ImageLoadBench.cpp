// Thumbnails of large photographs and the Adobe RGB conversion, each beside a reference in
// the same run:
//  - thumbnails of at most 256 pixels from the wallpapers of plasma-workspace-wallpapers:
//    the load pipeline (decoding at reduced size) against a full decode scaled down after;
//  - Adobe RGB to sRGB on a 24-megapixel picture: the integer tables against Qt's own colour
//    transform, with the largest channel difference between the two.
#include "common/image/CGImageUtility.h"

#include <QColorSpace>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Peak signal-to-noise ratio in decibels over the three colour channels; higher means closer. A
// uniform difference of 1 in each channel gives a mean square error of 1 and about 48.1 dB.
// Pictures of different sizes score 0, and identical ones 99, which also avoids dividing by a zero
// error.
double psnr(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
        }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Sorts the times and takes the middle one, so a single slow run does not move the result: index 1
// of 3 runs, index 2 of 5. At least one run is needed, as an empty list has no middle.
template <class Fn>
double medianSeconds(int runs, Fn fn)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        times.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    QStringList photos;
    QDirIterator it(QStringLiteral("/usr/share/wallpapers"), {QStringLiteral("*.jpg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && photos.size() < 24) {
        const QString path = it.next();
        // Asks for the picture's size without decoding its pixels. An unreadable file reports an
        // invalid size of width -1 and drops out here.
        if (QImageReader(path).size().width() >= 2560)
            photos << path;
    }
    if (photos.isEmpty()) {
        std::printf("no wallpapers found (plasma-workspace-wallpapers)\n");
        return 1;
    }
    const int side = 256;
    // Starts at the score of identical pictures, so the minimum below ends as the worst photo's
    // value.
    double quality = 99;
    auto reference = [&](const QString& path) {
        QImageReader reader(path);
        return reader.read().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    };
    // Compared outside the timed runs. A thumbnail whose size differs from the reference's pulls
    // the lowest value to 0.
    for (const QString& path : photos)
        quality = std::min(quality, psnr(CGImageUtility::newCGImageAtPath(path, nullptr, true, side), reference(path)));
    // One run covers the whole list, so the photo count divided by the median gives photos per
    // second.
    const double full = medianSeconds(3, [&] {
        for (const QString& path : photos)
            reference(path);
    });
    const double reduced = medianSeconds(3, [&] {
        for (const QString& path : photos)
            CGImageUtility::newCGImageAtPath(path, nullptr, true, side);
    });
    std::printf("thumbnails (%d photographs, longest side %d)\n", int(photos.size()), side);
    std::printf("  full decode, then scaled:  %7.1f per second\n", photos.size() / full);
    std::printf("  load pipeline (reduced):   %7.1f per second\n", photos.size() / reduced);
    std::printf("  ratio %.2fx, lowest PSNR between the two %.1f dB\n", full / reduced, quality);

    QImage picture(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // The factors 7, 3 and 5 are odd, so each channel steps through all 256 values before it
        // repeats.
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb((x * 7) & 255, (y * 3) & 255, ((x + y) * 5) & 255);
    }
    QImage ours;
    const double integer = medianSeconds(5, [&] { ours = CGImageUtility::newSRGBConvertedCGImage(picture); });
    QImage qt;
    const double managed = medianSeconds(5, [&] {
        // The label goes on a copy, so the source picture itself stays without a colour space.
        QImage labelled = picture;
        labelled.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
        qt = labelled.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
    });
    int worst = 0;
    // Every seventh row and column is compared, 572 x 858 points. Seven is odd too, so the sampled
    // red and green still take all 256 values.
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7) {
            const QRgb p = ours.pixel(x, y), q = qt.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    const double mp = picture.width() * double(picture.height()) / 1e6;
    std::printf("Adobe RGB to sRGB (%.0f megapixels)\n", mp);
    std::printf("  Qt colour transform:       %7.1f megapixels per second\n", mp / managed);
    std::printf("  integer tables:            %7.1f megapixels per second\n", mp / integer);
    // Reference time over own time: above 1 the integer tables are faster.
    std::printf("  ratio %.2fx, largest channel difference %d\n", managed / integer, worst);
    return 0;
}
