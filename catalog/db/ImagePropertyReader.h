// The properties of a picture's first image that detail registration stores: pixel size,
// alpha, EXIF shooting dates, EXIF user comment, IPTC keywords and the EXIF orientation,
// read from the headers of JPEG, PNG and TIFF files without decoding the pixels. Every
// offset and length taken from the file is checked against what was read.
//
// The image layer's full property dictionary (platform::ImageSource::properties, over exiv2)
// gives the same values but costs about seven times as much per file, which detail
// registration of a large library cannot afford; so the catalog reads these few properties
// from the headers itself, through this one function. Not part of the library's interface.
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

} // namespace catalogmedia
