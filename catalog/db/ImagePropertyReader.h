// The properties of a picture's first image that detail registration stores: pixel size,
// alpha, EXIF shooting dates, EXIF user comment, IPTC keywords and the EXIF orientation,
// read from the headers of JPEG, PNG and TIFF files without decoding the pixels. Every
// offset and length taken from the file is checked against what was read.
//
// STAND-IN: detail registration reads these through this one function until the image
// utilities' metadata reading is in the tree; then readImageProperties is to be replaced by
// a call to it and this reader removed. Not part of the library's interface.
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
