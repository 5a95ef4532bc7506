/*
 * Draws a colour chart, spoils pictures in repeatable ways and measures how far the chart's grey
 * patches end up from their true colours. patchRect is the one source of the layout: chart paints
 * by it and greyPatches samples by it, so both must get the same area, which inPhoto reports. A
 * measurement goes from chart or inPhoto through an entry of degradations, then through whatever
 * correction is under test, to greyDeltaE. That averages each patch, converts it with labOfSrgb
 * and compares it by deltaE2000.
 */
#include "platform/mendra/quality/ColourChart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>

namespace mendraquality {

namespace {

// The chart's patches in rows of six, sRGB; the last row is the grey scale.
const int kPatches[24][3] = {
    { 115, 82, 68 },   { 194, 150, 130 }, { 98, 122, 157 },  { 87, 108, 67 },   { 133, 128, 177 }, { 103, 189, 170 },
    { 214, 126, 44 },  { 80, 91, 166 },   { 193, 90, 99 },   { 94, 60, 108 },   { 157, 188, 64 },  { 224, 163, 46 },
    { 56, 61, 150 },   { 70, 148, 73 },   { 175, 54, 60 },   { 231, 199, 31 },  { 187, 86, 149 },  { 8, 133, 161 },
    { 243, 243, 242 }, { 200, 200, 200 }, { 160, 160, 160 }, { 122, 122, 121 }, { 85, 85, 85 },    { 52, 52, 52 },
};

// Six columns by four rows, counted along the rows. In a 600 x 400 area a cell is 100 x 100, so
// index 8 (column 2, row 1) gives an 80 x 80 patch at (210, 110).
QRect patchRect(const QRect& area, int index)
{
    const double cw = area.width() / 6.0, ch = area.height() / 4.0;
    const int col = index % 6, row = index / 6;
    // A gap of a tenth of a cell around each patch.
    return QRect(int(area.x() + col * cw + 0.1 * cw), int(area.y() + row * ch + 0.1 * ch), int(0.8 * cw), int(0.8 * ch));
}

inline int clampByte(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

// Works f out once for each of the 256 values per channel and then only looks results up, so f
// must depend on nothing but value and channel. Writing to out detaches it, and the caller's
// picture stays as it was.
QImage perChannel(const QImage& in, const std::function<int(int value, int channel)>& f)
{
    QImage out = in.convertToFormat(QImage::Format_RGB888);
    int table[3][256];
    for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v)
            table[c][v] = std::clamp(f(v, c), 0, 255);
    }
    for (int y = 0; y < out.height(); ++y) {
        uchar* p = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x, p += 3) {
            for (int c = 0; c < 3; ++c)
                p[c] = uchar(table[c][p[c]]);
        }
    }
    return out;
}

QImage cast(const QImage& in, double r, double g, double b, double offset)
{
    const double gains[3] = { r, g, b };
    // The offset goes only to channels raised by more than 5 percent, which tints the dark tones
    // too. With the warm cast's 1.12, 1.0, 0.78 and offset 8, a grey of 100 becomes 120, 100, 78.
    return perChannel(in, [&](int v, int c) { return clampByte(v * gains[c] + (gains[c] > 1.05 ? offset : 0)); });
}

QImage gamma(const QImage& in, double exponent)
{
    // An exponent above 1 darkens and one below 1 lightens, while 0 and 255 stay put: 128 becomes
    // 85 at 1.6.
    return perChannel(in, [&](int v, int) { return clampByte(255.0 * std::pow(v / 255.0, exponent)); });
}

QImage squeeze(const QImage& in, int low, int high)
{
    return perChannel(in, [&](int v, int) { return clampByte(low + v * (high - low) / 255.0); });
}

QImage noise(const QImage& in, double sigma, unsigned seed)
{
    QImage out = in.convertToFormat(QImage::Format_RGB888);
    // The fixed seed repeats the same noise on each run, so results can be compared between runs.
    std::mt19937 random(seed);
    std::normal_distribution<double> n(0.0, sigma);
    for (int y = 0; y < out.height(); ++y) {
        uchar* p = out.scanLine(y);
        for (int x = 0; x < out.width() * 3; ++x)
            p[x] = uchar(clampByte(p[x] + n(random)));
    }
    return out;
}

double toLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double labF(double t)
{
    // The linear branch takes over near black, where the cube root is too steep; both meet at
    // 216/24389.
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

} // namespace

QImage ColourChart::chart(const QSize& size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(96, 96, 96));
    QPainter painter(&image);
    const QRect area(0, 0, size.width(), size.height());
    for (int i = 0; i < 24; ++i)
        painter.fillRect(patchRect(area, i), QColor(kPatches[i][0], kPatches[i][1], kPatches[i][2]));
    return image;
}

QImage ColourChart::inPhoto(const QImage& photo, const QSize& size, QRect* where)
{
    QImage image = photo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    // The chart starts at the middle and stops 8 pixels short of the right and bottom edges: 800 x
    // 600 gives 392 x 292 at (400, 300).
    const QRect area(size.width() / 2, size.height() / 2, size.width() / 2 - 8, size.height() / 2 - 8);
    QPainter painter(&image);
    painter.drawImage(area.topLeft(), chart(area.size()));
    if (where)
        *where = area;
    return image;
}

QList<QRect> ColourChart::greyPatches(const QRect& area)
{
    QList<QRect> result;
    for (int i = 18; i < 24; ++i) {
        // Indices 18 to 23 are the chart's last row. A fifth comes off each side, so an 80-pixel
        // patch is sampled over its middle 48 and blurred edges or surround do not enter the mean.
        const QRect p = patchRect(area, i);
        // The middle of the patch, clear of its edges.
        result.append(p.adjusted(p.width() / 5, p.height() / 5, -p.width() / 5, -p.height() / 5));
    }
    return result;
}

QList<QColor> ColourChart::greyValues()
{
    QList<QColor> result;
    for (int i = 18; i < 24; ++i)
        result.append(QColor(kPatches[i][0], kPatches[i][1], kPatches[i][2]));
    return result;
}

// In the mixtures the innermost call comes first. Noise is added last, so the gamma and the cast
// do not reshape it.
QList<Degradation> ColourChart::degradations()
{
    return {
        { QStringLiteral("none"), [](const QImage& i) { return i.convertToFormat(QImage::Format_RGB888); } },
        { QStringLiteral("warm cast"), [](const QImage& i) { return cast(i, 1.12, 1.0, 0.78, 8); } },
        { QStringLiteral("cool cast"), [](const QImage& i) { return cast(i, 0.82, 0.96, 1.10, 10); } },
        { QStringLiteral("green cast"), [](const QImage& i) { return cast(i, 0.88, 1.08, 0.85, 6); } },
        { QStringLiteral("dark gamma"), [](const QImage& i) { return gamma(i, 1.6); } },
        { QStringLiteral("light gamma"), [](const QImage& i) { return gamma(i, 0.65); } },
        { QStringLiteral("flat contrast"), [](const QImage& i) { return squeeze(i, 40, 200); } },
        { QStringLiteral("noise"), [](const QImage& i) { return noise(i, 7, 1); } },
        { QStringLiteral("warm cast, flat"), [](const QImage& i) { return squeeze(cast(i, 1.12, 1.0, 0.78, 8), 30, 210); } },
        { QStringLiteral("dark, cool, noisy"),
          [](const QImage& i) { return noise(cast(gamma(i, 1.4), 0.85, 0.97, 1.08, 8), 6, 2); } },
    };
}

Lab ColourChart::labOfSrgb(double r, double g, double b)
{
    // Goes from sRGB values of 0 to 255, fractions allowed, over linear light and XYZ to Lab. The
    // divisors are the sums of the matrix rows, the D65 white, so equal r, g and b come out with a
    // and b practically zero.
    const double R = toLinear(r / 255.0), G = toLinear(g / 255.0), B = toLinear(b / 255.0);
    const double X = 0.4124564 * R + 0.3575761 * G + 0.1804375 * B;
    const double Y = 0.2126729 * R + 0.7151522 * G + 0.0721750 * B;
    const double Z = 0.0193339 * R + 0.1191920 * G + 0.9503041 * B;
    const double fx = labF(X / 0.95047), fy = labF(Y / 1.0), fz = labF(Z / 1.08883);
    return { 116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz) };
}

double ColourChart::deltaE2000(const Lab& x, const Lab& y)
{
    const double pi = M_PI;
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean = (c1 + c2) / 2;
    const double c7 = std::pow(cMean, 7);
    // Stretches the a axis for dull colours, by up to 1.5 at zero chroma, and hardly at all for
    // strong ones. This matters here because the patches measured are greys.
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    const auto hue = [&](double a, double b) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = std::atan2(b, a) * 180 / pi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(a1, x.b), h2 = hue(a2, y.b);
    const double dL = y.L - x.L, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        // Takes the short way round the hue circle: from 350 to 10 degrees the raw -340 becomes
        // 20.
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh * pi / 360);
    const double lMean = (x.L + y.L) / 2, cpMean = (cp1 + cp2) / 2;
    // When either colour has no chroma its hue counts as 0, and the plain sum is then the other
    // colour's hue. Otherwise the mean also goes the short way round: 350 and 10 give 0, not 180.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) > 180)
            hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        else
            hMean = (h1 + h2) / 2;
    }
    const double t = 1 - 0.17 * std::cos((hMean - 30) * pi / 180) + 0.24 * std::cos(2 * hMean * pi / 180)
        + 0.32 * std::cos((3 * hMean + 6) * pi / 180) - 0.20 * std::cos((4 * hMean - 63) * pi / 180);
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cp7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(2 * dTheta * pi / 180) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

double ColourChart::greyDeltaE(const QImage& image, const QRect& area)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const QList<QRect> patches = greyPatches(area);
    const QList<QColor> truth = greyValues();
    double sum = 0;
    for (qsizetype i = 0; i < patches.size(); ++i) {
        // The patch is averaged before the conversion to Lab, so noise largely cancels and what
        // remains is the shift in colour.
        double r = 0, g = 0, b = 0, n = 0;
        const QRect p = patches.at(i) & rgb.rect();
        for (int y = p.top(); y <= p.bottom(); ++y) {
            const uchar* line = rgb.constScanLine(y);
            for (int x = p.left(); x <= p.right(); ++x) {
                r += line[3 * x];
                g += line[3 * x + 1];
                b += line[3 * x + 2];
                n += 1;
            }
        }
        // A patch wholly outside the picture makes the result huge, so a wrong area cannot pass
        // for a good score.
        if (n == 0)
            return 1e9;
        const QColor t = truth.at(i);
        sum += deltaE2000(labOfSrgb(t.red(), t.green(), t.blue()), labOfSrgb(r / n, g / n, b / n));
    }
    return sum / double(patches.size());
}

} // namespace mendraquality
