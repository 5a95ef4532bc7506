// The properties of a picture's first image that detail registration stores: pixel size,
// alpha, EXIF shooting dates, EXIF user comment, IPTC keywords and the EXIF orientation.
// Tags come through the codec's container reader (DCFWrapper) for JPEG and TIFF files and
// for the EXIF block of a PNG; sizes of the other formats (and of TIFF layouts the codec does
// not read) come from Qt's image reader, which reads only the header. A picture whose header
// declares more than its data can hold, or that no decode within the image layer's bound can
// show at a thumbnail's size, is not decodable (its declared size is not given). No pixel is
// decoded. Not part of the library's interface.
#pragma once

#include <QString>
#include <QStringList>

namespace catalogmedia {

struct ImageProperties {
    bool decodable = false;     // a first image with a size was found
    bool hasProperties = false; // metadata beyond the size was found
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    int orientation = 0; // EXIF orientation 1-8, 0 when none
    QStringList keywords;
    QString dateTimeOriginal;  // EXIF text "yyyy:MM:dd HH:mm:ss", null when none
    QString dateTimeDigitized;
    QString userComment; // null when none
};

ImageProperties readImageProperties(const QString& path);

// Why the picture at `path` is not taken as one, when its header tells: it declares more than
// the file holds (damaged), or no decode within the image layer's bound shows it at a
// thumbnail's size (too large). None when the header does not tell (its data does not
// decode, say, or it is no picture a reader here knows).
enum class PictureRefusal {
    None,
    Damaged,
    TooLarge,
};
PictureRefusal pictureRefusal(const QString& path);

} // namespace catalogmedia
