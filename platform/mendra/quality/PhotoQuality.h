// The correction's measure on whole real photographs. Photos as published are taken as right,
// each of a kind whose look is meant (blue hour, sunset, fog, black and white, night, high
// key) or plain daylight; the daylight ones are also spoilt the way cameras and old prints
// spoil photos (a wrong white balance, a wrong exposure, a faded print, a flat scan), in
// linear light. Every photo belongs to one of two sets: the engine is tuned on the
// calibration set and judged on the other.
//
// The photos come from Debian packages (plasma-workspace-wallpapers, mate-backgrounds,
// opencv-doc); the few looks no package has a second real photo of are made from real photos
// (a black-and-white conversion, fog laid over a forest) and only in the calibration set.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace mendraquality {

enum class Kind { Daylight, BlueHour, Sunset, Fog, BlackAndWhite, Night, HighKey };
enum class Set { Calibration, Judge };

struct Photo {
    QString name;
    Kind kind = Kind::Daylight;
    QImage image; // RGB888, its longer side reduced to the set's size
};

struct Fault {
    QString name;
    std::function<QImage(const QImage&)> apply;
};

using Correction = std::function<QImage(const QImage&)>;

// How a picture looks, on the whole.
struct Look {
    double L = 0, a = 0, b = 0;   // mean CIELAB
    double colourfulness = 0;     // Hasler and Süsstrunk's M
    double highlights = 0;        // share of pixels with a channel at 255
    double shadows = 0;           // share of pixels with every channel at 0
};

// One photo as published beside what each correction made of it.
struct KeptPhoto {
    QString name;
    Kind kind = Kind::Daylight;
    Look before, ours, theirs;
    double deltaEOurs = 0, deltaETheirs = 0;
};

// One fault over every daylight photo: the mean CIEDE2000 from the photos as published.
struct RestoredFault {
    QString name;
    double before = 0, ours = 0, theirs = 0;
};

struct Report {
    QList<KeptPhoto> kept;
    QList<RestoredFault> restored;
};

class PhotoQuality {
public:
    PhotoQuality() = delete;

    static QString nameOf(Kind kind);
    // The photos of a set whose files are installed; `missing` gets the files that are not.
    static QList<Photo> photos(Set set, int longSide, QStringList* missing = nullptr);
    // The ways daylight photos are spoilt, none of them "none".
    static QList<Fault> faults();

    static Look lookOf(const QImage& image);
    // The mean CIEDE2000 of two pictures of one size, pixel by pixel.
    static double meanDeltaE(const QImage& x, const QImage& y);

    // ImageMagick's -auto-level -auto-gamma on every picture, in one run; empty when it fails.
    static QList<QImage> imageMagick(const QList<QImage>& pictures, const QString& folder);
    // Both corrections on the photos as published and on the daylight ones spoilt; `theirs`
    // corrects a whole list at once. False when `theirs` fails.
    static bool evaluate(const QList<Photo>& photos, const Correction& ours,
                         const std::function<QList<QImage>(const QList<QImage>&)>& theirs, Report* report);
};

} // namespace mendraquality
