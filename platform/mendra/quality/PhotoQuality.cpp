/*
 * Judges a correction on real photographs by comparing it with a second one. photos loads a set
 * from picture files installed on the system, and evaluate runs both corrections over those photos
 * and over daylight ones spoiled by faults. Its report has two parts: how far each correction
 * moves a photo that was left alone, and how close it brings a spoiled one back to its original.
 * Differences are CIEDE2000 means from meanDeltaE, built on ColourChart, and imageMagick can serve
 * as the other side. The pixel loops all work on RGB888 copies, three bytes per pixel with red
 * first.
 */
#include "platform/mendra/quality/PhotoQuality.h"

#include "platform/mendra/quality/ColourChart.h"
#include "platform/imageio/PictureReader.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace mendraquality {

namespace {

// One photo of the collection. The kind decides more than a label: evaluate applies the faults to
// Daylight entries only, so changing a kind changes what is averaged.
struct Entry {
    const char* path;
    Kind kind;
    Set set;
};

const QString kWallpapers = QStringLiteral("/usr/share/wallpapers/%1/contents/images/1920x1080.jpg");
const QString kMate = QStringLiteral("/usr/share/backgrounds/mate/nature/%1.jpg");
const QString kOpenCv = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/%1");

// Where each photo comes from: "w:" a Plasma wallpaper, "m:" a MATE background, "o:" an
// opencv-doc example. The looks of the issue that made this measure (the blue-hour lake, the
// sunset, the fog, the black-and-white building) are judged, never tuned on.
const Entry kEntries[] = {
    { "w:summer_1am", Kind::BlueHour, Set::Calibration },
    { "m:Aqua", Kind::BlueHour, Set::Calibration },
    { "w:DarkestHour", Kind::BlueHour, Set::Judge },
    { "m:Dune", Kind::Sunset, Set::Calibration },
    { "w:FallenLeaf", Kind::Sunset, Set::Calibration },
    { "w:EveningGlow", Kind::Sunset, Set::Judge },
    { "m:Storm", Kind::Fog, Set::Calibration },
    { "fog:w:Path", Kind::Fog, Set::Calibration },
    { "w:ColdRipple", Kind::Fog, Set::Judge },
    { "o:basketball1.png", Kind::BlackAndWhite, Set::Calibration },
    { "grey:o:home.jpg", Kind::BlackAndWhite, Set::Calibration },
    { "w:Grey", Kind::BlackAndWhite, Set::Judge },
    { "w:MilkyWay", Kind::Night, Set::Calibration },
    { "m:Wood", Kind::HighKey, Set::Calibration },
    { "m:Blinds", Kind::HighKey, Set::Judge },
    { "w:BytheWater", Kind::Daylight, Set::Calibration },
    { "w:Path", Kind::Daylight, Set::Calibration },
    { "w:ColorfulCups", Kind::Daylight, Set::Calibration },
    { "m:GreenMeadow", Kind::Daylight, Set::Calibration },
    { "m:LadyBird", Kind::Daylight, Set::Calibration },
    { "m:TwoWings", Kind::Daylight, Set::Calibration },
    { "m:YellowFlower", Kind::Daylight, Set::Calibration },
    { "o:fruits.jpg", Kind::Daylight, Set::Calibration },
    { "o:home.jpg", Kind::Daylight, Set::Calibration },
    { "o:butterfly.jpg", Kind::Daylight, Set::Calibration },
    { "o:baboon.jpg", Kind::Daylight, Set::Calibration },
    { "o:aero1.jpg", Kind::Daylight, Set::Calibration },
    { "o:apple.jpg", Kind::Daylight, Set::Calibration },
    { "o:chicky_512.png", Kind::Daylight, Set::Calibration },
    { "w:OneStandsOut", Kind::Daylight, Set::Judge },
    { "w:Kite", Kind::Daylight, Set::Judge },
    { "m:RainDrops", Kind::Daylight, Set::Judge },
    { "m:FreshFlower", Kind::Daylight, Set::Judge },
    { "m:Garden", Kind::Daylight, Set::Judge },
    { "o:building.jpg", Kind::Daylight, Set::Judge },
    { "o:messi5.jpg", Kind::Daylight, Set::Judge },
    { "o:squirrel_cls.jpg", Kind::Daylight, Set::Judge },
    { "o:leuvenA.jpg", Kind::Daylight, Set::Judge },
    { "o:board.jpg", Kind::Daylight, Set::Judge },
    { "o:orange.jpg", Kind::Daylight, Set::Judge },
    { "o:stuff.jpg", Kind::Daylight, Set::Judge },
    { "o:rubberwhale1.png", Kind::Daylight, Set::Judge },
    { "o:aloeL.jpg", Kind::Daylight, Set::Judge },
};

const std::array<double, 256>& linearTable()
{
    // Built on first use and then shared; C++ makes the initialisation of a local static
    // thread-safe. It saves a pow call for every sample read.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t {};
        for (int v = 0; v < 256; ++v) {
            const double x = v / 255.0;
            t[size_t(v)] = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

inline uint8_t encode(double linear)
{
    // Clamping comes first, so light pushed beyond white clips to 255 as in an overexposed photo,
    // and the cast to a byte cannot overflow. A linear 0.5 encodes to 188.
    linear = std::clamp(linear, 0.0, 1.0);
    const double x = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return uint8_t(std::lround(x * 255.0));
}

// Every pixel through f(r, g, b) in linear light.
QImage inLinearLight(const QImage& in, const std::function<void(double&, double&, double&)>& f)
{
    // f sees all three channels at once, so unlike inEncodedValues this cannot use a table per
    // channel for the result; only the decoding is looked up.
    QImage out = in.convertToFormat(QImage::Format_RGB888);
    const auto& lin = linearTable();
    for (int y = 0; y < out.height(); ++y) {
        uchar* p = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x, p += 3) {
            double r = lin[p[0]], g = lin[p[1]], b = lin[p[2]];
            f(r, g, b);
            p[0] = encode(r);
            p[1] = encode(g);
            p[2] = encode(b);
        }
    }
    return out;
}

// Every sample through f(value 0..1, channel) in the encoded values, as a print or scan does.
QImage inEncodedValues(const QImage& in, const std::function<double(double, int)>& f)
{
    QImage out = in.convertToFormat(QImage::Format_RGB888);
    uint8_t table[3][256];
    // f runs just 768 times, whatever the picture's size, and must depend only on value and
    // channel. The clamp bounds are long because std::lround returns long and std::clamp needs a
    // single type.
    for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v)
            table[c][v] = uint8_t(std::clamp(std::lround(f(v / 255.0, c) * 255.0), 0L, 255L));
    }
    for (int y = 0; y < out.height(); ++y) {
        uchar* p = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x, p += 3) {
            p[0] = table[0][p[0]];
            p[1] = table[1][p[1]];
            p[2] = table[2][p[2]];
        }
    }
    return out;
}

// A white-balance preset that does not match the light: the channels scaled in linear light,
// the luminance kept.
Fault whiteBalance(const char* name, double r, double g, double b)
{
    // The divisor is the luminance the gains would give a grey, so a grey keeps its luminance
    // unless a channel clips. For 0.68, 1.0, 1.55 it is about 0.972, and the gains applied are
    // about 0.70, 1.03 and 1.60. The lambdas copy the numbers because the returned fault outlives
    // this call.
    const double norm = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    return { QLatin1String(name), [=](const QImage& in) {
                return inLinearLight(in, [=](double& R, double& G, double& B) {
                    R *= r / norm;
                    G *= g / norm;
                    B *= b / norm;
                });
            } };
}

// Fog: the scene's light mixed with a bright veil that grows with the distance, which in a
// forest path grows towards the top of the frame.
QImage withFog(const QImage& in)
{
    QImage out = in.convertToFormat(QImage::Format_RGB888);
    const auto& lin = linearTable();
    const double veil = 0.62;
    for (int y = 0; y < out.height(); ++y) {
        const double depth = 1.0 - double(y) / out.height();
        // t is the share of the scene's own light that gets through: about 0.20 in the top row and
        // 0.72 at the bottom. The veil fills the rest, so black at the top rises to about 0.50 in
        // linear light. Mixing has to happen in linear light, since light adds up there and not in
        // the encoded values.
        const double t = std::exp(-1.3 * (0.25 + depth));
        uchar* p = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x, p += 3) {
            for (int c = 0; c < 3; ++c)
                p[c] = encode(lin[p[c]] * t + veil * (1 - t));
        }
    }
    return out;
}

QImage toGrey(const QImage& in)
{
    // The second conversion brings back three equal channels, the layout the other functions read.
    return in.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB888);
}

// Turns an entry's path into a picture, or a null image when it cannot be read. An outer "fog:" or
// "grey:" prefix is cut off first and chooses a change to make after loading; the rest names the
// folder and the file. "fog:w:Path" thus loads the wallpaper Path and puts fog on it. A
// two-character prefix other than "w:" or "m:" falls to the OpenCV folder.
QImage load(const QString& source, int longSide)
{
    const auto path = [](const QString& spec) {
        const QString name = spec.mid(2);
        if (spec.startsWith(QLatin1String("w:")))
            return kWallpapers.arg(name);
        if (spec.startsWith(QLatin1String("m:")))
            return kMate.arg(name);
        return kOpenCv.arg(name);
    };
    QString spec = source;
    std::function<QImage(const QImage&)> make;
    if (spec.startsWith(QLatin1String("fog:"))) {
        spec = spec.mid(4);
        make = withFog;
    } else if (spec.startsWith(QLatin1String("grey:"))) {
        spec = spec.mid(5);
        make = toGrey;
    }
    QString file = path(spec);
    if (!QFileInfo::exists(file) && spec.startsWith(QLatin1String("w:"))) {
        // Some wallpapers come in one size only.
        const QDir folder = QFileInfo(file).dir();
        const QStringList jpegs = folder.entryList({ QStringLiteral("*.jpg"), QStringLiteral("*.png") }, QDir::Files, QDir::Name);
        // Entries are sorted by name, so the same file is picked on each run as long as the folder
        // does not change.
        if (!jpegs.isEmpty())
            file = folder.filePath(jpegs.first());
    }
    platform::PictureReader reader(file);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    // Only larger pictures are scaled, keeping their shape: 1920 x 1080 with a long side of 960 is
    // read as 960 x 540.
    if (std::max(size.width(), size.height()) > longSide)
        reader.setScaledSize(size.scaled(longSide, longSide, Qt::KeepAspectRatio));
    QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return {};
    // The change is made after the scaling, on the pixels that will be measured; without a prefix
    // make is empty and the picture goes out unchanged.
    return make ? make(image) : image;
}

} // namespace

QString PhotoQuality::nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Daylight: return QStringLiteral("daylight");
    case Kind::BlueHour: return QStringLiteral("blue hour");
    case Kind::Sunset: return QStringLiteral("sunset");
    case Kind::Fog: return QStringLiteral("fog");
    case Kind::BlackAndWhite: return QStringLiteral("black-white");
    case Kind::Night: return QStringLiteral("night");
    case Kind::HighKey: return QStringLiteral("high key");
    }
    return {};
}

// Returns the photos of one set in the order of kEntries. A photo that cannot be loaded is left
// out, and its full source is added to missing when the caller passes a list, so results from
// machines with different files installed may cover different photos.
QList<Photo> PhotoQuality::photos(Set set, int longSide, QStringList* missing)
{
    QList<Photo> result;
    for (const Entry& entry : kEntries) {
        if (entry.set != set)
            continue;
        const QString source = QString::fromLatin1(entry.path);
        const QImage image = load(source, longSide);
        if (image.isNull()) {
            if (missing)
                missing->append(source);
            continue;
        }
        // The name is what follows the last colon, so it is not unique: "w:Path" and "fog:w:Path"
        // are both called "Path" and only their kinds tell them apart.
        result.append({ source.section(QLatin1Char(':'), -1), entry.kind, image });
    }
    return result;
}

// The order here is the order of evaluate's restored list. The presets and exposure faults act in
// linear light, as at the time of the shot, while the print and the scan act on encoded values.
// The flat scan maps black to 56 and white to 209.
QList<Fault> PhotoQuality::faults()
{
    return {
        // Daylight under the tungsten preset, tungsten light under the daylight one, and a tube.
        whiteBalance("blue preset", 0.68, 1.0, 1.55),
        whiteBalance("warm indoor", 1.45, 1.0, 0.6),
        whiteBalance("green tube", 0.88, 1.0, 0.82),
        { QStringLiteral("under 1.3 EV"),
          [](const QImage& in) { return inLinearLight(in, [](double& r, double& g, double& b) { r *= 0.4, g *= 0.4, b *= 0.4; }); } },
        { QStringLiteral("over 0.7 EV"),
          [](const QImage& in) { return inLinearLight(in, [](double& r, double& g, double& b) { r *= 1.6, g *= 1.6, b *= 1.6; }); } },
        // An old colour print: its dyes faded, black lifted, white dulled and gone yellow.
        { QStringLiteral("faded print"),
          [](const QImage& in) {
              // Each channel runs in a straight line from a common lifted black of 0.1 to its own
              // white. Paper white becomes about 237, 224, 184, a yellow tone, while black stays
              // neutral.
              return inEncodedValues(in, [](double v, int c) {
                  const double white[3] = { 0.93, 0.88, 0.72 };
                  return 0.1 + (white[c] - 0.1) * v;
              });
          } },
        // A flat scan: the tones squeezed towards the middle.
        { QStringLiteral("flat scan"),
          [](const QImage& in) { return inEncodedValues(in, [](double v, int) { return 0.22 + 0.6 * v; }); } },
    };
}

// Sums up a picture in a few numbers: mean Lab, the shares of clipped pixels, and colourfulness.
// The fields of look hold running sums until they are divided by the pixel count, so an empty
// picture has to return before that.
Look PhotoQuality::lookOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Look look;
    double n = 0, sumRg = 0, sumYb = 0, sumRg2 = 0, sumYb2 = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* p = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x, p += 3) {
            const Lab lab = ColourChart::labOfSrgb(p[0], p[1], p[2]);
            look.L += lab.L;
            look.a += lab.a;
            look.b += lab.b;
            const double rg = double(p[0]) - p[1], yb = 0.5 * (double(p[0]) + p[1]) - p[2];
            sumRg += rg;
            sumYb += yb;
            sumRg2 += rg * rg;
            sumYb2 += yb * yb;
            // One channel at 255 is enough for a lost highlight, since the colour is then already
            // cut off, but a lost shadow needs all three at 0. Strong colours often have one
            // channel at 0 without being black.
            if (p[0] == 255 || p[1] == 255 || p[2] == 255)
                look.highlights += 1;
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                look.shadows += 1;
            n += 1;
        }
    }
    if (n == 0)
        return look;
    look.L /= n;
    look.a /= n;
    look.b /= n;
    look.highlights /= n;
    look.shadows /= n;
    const double mRg = sumRg / n, mYb = sumYb / n;
    // Rounding can turn the variance of an even picture slightly negative; the floor at 0 keeps
    // the square root from giving NaN.
    const double sRg = std::sqrt(std::max(0.0, sumRg2 / n - mRg * mRg)), sYb = std::sqrt(std::max(0.0, sumYb2 / n - mYb * mYb));
    // Combines the spread of the two opponent axes with 0.3 of their mean offset. An even picture
    // of 200, 100, 50 has no spread and an rg and yb of 100 each, which gives about 42.
    look.colourfulness = std::hypot(sRg, sYb) + 0.3 * std::hypot(mRg, mYb);
    return look;
}

double PhotoQuality::meanDeltaE(const QImage& x, const QImage& y)
{
    const QImage a = x.convertToFormat(QImage::Format_RGB888), b = y.convertToFormat(QImage::Format_RGB888);
    // Pixels are compared by position, so the sizes must match. A real difference is never
    // negative, which leaves -1 free to mean that no comparison was possible.
    if (a.size() != b.size() || a.isNull())
        return -1;
    std::mutex lock;
    double total = 0;
    cv::parallel_for_(cv::Range(0, a.height()), [&](const cv::Range& rows) {
        double sum = 0;
        for (int row = rows.start; row < rows.end; ++row) {
            const uchar* p = a.constScanLine(row);
            const uchar* q = b.constScanLine(row);
            for (int col = 0; col < a.width(); ++col, p += 3, q += 3)
                sum += ColourChart::deltaE2000(ColourChart::labOfSrgb(p[0], p[1], p[2]), ColourChart::labOfSrgb(q[0], q[1], q[2]));
        }
        // Each strip of rows adds its own sum once, so threads seldom wait for the lock. The
        // strips may finish in any order, which can change the last digits of the total.
        const std::lock_guard guard(lock);
        total += sum;
    });
    return total / (double(a.width()) * a.height());
}

// Corrects all the pictures with one run of convert, passing them through numbered PNG files in
// folder, which must exist and be writable. PNG is lossless, so the files add no error of their
// own. Results come back in the order of the input; a single failure gives an empty list, never a
// partial one.
QList<QImage> PhotoQuality::imageMagick(const QList<QImage>& pictures, const QString& folder)
{
    QStringList arguments;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QString path = QStringLiteral("%1/in_%2.png").arg(folder).arg(i);
        if (!pictures.at(i).save(path))
            return {};
        arguments.append(path);
    }
    // The %d is left for convert to fill in with the picture's number from 0, which matches the
    // names read back below.
    arguments << QStringLiteral("-auto-level") << QStringLiteral("-auto-gamma") << folder + QStringLiteral("/out_%d.png");
    // execute waits for the program to end and returns a negative value when it cannot start, so a
    // missing convert is caught here as well.
    if (QProcess::execute(QStringLiteral("convert"), arguments) != 0)
        return {};
    QList<QImage> out;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QImage image(QStringLiteral("%1/out_%2.png").arg(folder).arg(i));
        if (image.isNull())
            return {};
        out.append(image.convertToFormat(QImage::Format_RGB888));
    }
    return out;
}

// Compares ours with theirs on the same inputs and fills report, which must not be null. It is
// cleared first, so after a false return it is empty and holds nothing from an earlier run.
bool PhotoQuality::evaluate(const QList<Photo>& photos, const Correction& ours,
                            const std::function<QList<QImage>(const QList<QImage>&)>& theirs, Report* report)
{
    *report = {};
    const QList<Fault> spoilers = faults();
    // Every picture either side corrects: the photos as published, then each daylight photo
    // under each fault.
    QList<QImage> inputs;
    for (const Photo& photo : photos)
        inputs.append(photo.image);
    for (const Photo& photo : photos) {
        if (photo.kind == Kind::Daylight)
            for (const Fault& fault : spoilers)
                inputs.append(fault.apply(photo.image));
    }
    // theirs gets the whole batch in one call, while ours is called picture by picture. Both sides
    // are matched by index alone, so theirs must keep the order and return one picture for each
    // input.
    const QList<QImage> reference = theirs(inputs);
    if (reference.size() != inputs.size())
        return false;
    // at walks through inputs in the order they were added, so both loops below must mirror the
    // ones above. With 3 photos, 2 of them daylight, and 7 faults there are 17 inputs: the photos
    // at 0 to 2, the first daylight photo's faults at 3 to 9 and the second's at 10 to 16.
    qsizetype at = 0;
    for (const Photo& photo : photos) {
        const QImage mine = ours(inputs.at(at));
        // These photos had no fault added, so the two differences show how much each side alters a
        // picture by itself.
        report->kept.append({ photo.name, photo.kind, lookOf(photo.image), lookOf(mine), lookOf(reference.at(at)),
                              meanDeltaE(photo.image, mine), meanDeltaE(photo.image, reference.at(at)) });
        ++at;
    }
    QList<RestoredFault> sums;
    for (const Fault& fault : spoilers)
        sums.append({ fault.name, 0, 0, 0 });
    int daylight = 0;
    for (const Photo& photo : photos) {
        if (photo.kind != Kind::Daylight)
            continue;
        ++daylight;
        for (qsizetype f = 0; f < spoilers.size(); ++f, ++at) {
            // The goal is the photo before it was spoiled. before is the damage done by the fault
            // alone, so a correction helps where its own value is lower.
            sums[f].before += meanDeltaE(photo.image, inputs.at(at));
            sums[f].ours += meanDeltaE(photo.image, ours(inputs.at(at)));
            sums[f].theirs += meanDeltaE(photo.image, reference.at(at));
        }
    }
    for (RestoredFault& fault : sums) {
        // Without daylight photos there is nothing to average; the sums stay 0 instead of becoming
        // NaN.
        if (daylight > 0) {
            fault.before /= daylight;
            fault.ours /= daylight;
            fault.theirs /= daylight;
        }
    }
    report->restored = sums;
    return true;
}

} // namespace mendraquality
