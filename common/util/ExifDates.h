// The shooting dates of a JPEG or TIFF file's EXIF data ("DateTimeOriginal" and
// "DateTimeDigitized"), read from the file's first bytes with every offset checked.
#pragma once

#include <QString>

namespace exifdates {

struct Dates {
    QString original;  // null when the file has none
    QString digitized;
};

Dates read(const QString& path);

} // namespace exifdates
