// Fixtures of the image tests: TIFF tag structures laid out byte by byte (either byte order,
// directories where the test wants them, values exactly as stored), JPEG files with such a
// block as their APP1 segment, and exiftool's reading of a file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>

namespace imagetest {

struct Tag {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    QByteArray value;  // in host numbers; written in the TIFF's byte order

    static Tag shortValue(uint16_t tag, uint16_t v);
    static Tag longValue(uint16_t tag, uint32_t v);
    static Tag ascii(uint16_t tag, const QByteArray& text);  // NUL added
    static Tag undefined(uint16_t tag, const QByteArray& bytes);
    static Tag rationals(uint16_t tag, std::initializer_list<uint32_t> numeratorsAndDenominators);
};

struct TiffLayout {
    bool littleEndian = true;
    uint32_t ifd0Offset = 8;
    QList<Tag> ifd0;
    QList<Tag> exif;          // a non-empty list adds the EXIF pointer to IFD0
    uint32_t exifGap = 0;     // bytes between IFD0's values and the EXIF directory
    QByteArray trailer;       // appended (e.g. pixel data)
};

// The TIFF bytes: header, IFD0 at its offset with its out-of-line values right after, then the
// EXIF directory with its values.
QByteArray makeTiff(const TiffLayout& layout);
// The EXIF-JPEG bytes: a Qt-encoded JPEG of `image` with `tiff` as APP1. `keepApp0` leaves the
// JFIF segment first; `app1` false gives a JPEG without APP1.
QByteArray makeJpeg(const QImage& image, const QByteArray& tiff, bool keepApp0, int quality = 95);
QByteArray app1Segment(const QByteArray& tiff);
// The Adobe RGB (1998) tag set, with the EXIF version given.
TiffLayout adobeLayout(const QByteArray& exifVersion = "0221");

QImage pattern(int width, int height);
QJsonObject exiftool(const QString& path);
bool sameColour(QRgb a, QRgb b, int tolerance);

} // namespace imagetest
