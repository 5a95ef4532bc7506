// Metadata of image files, over exiv2: reads a file's EXIF, TIFF, IPTC and GPS tags into the
// sub-dictionaries of an image's property dictionary, and writes such a dictionary into an
// encoded JPEG, PNG or TIFF. exiv2 is reached through an engine loaded at the first call
// (ImageMetadataFunctions.h); while it cannot be loaded, nothing is read (the log says why)
// and every write fails with the reason.
//
// Reading keeps what describes the picture and drops what describes the file's layout (strip
// offsets, sub-directory pointers, maker notes), so that a dictionary read from one file can
// be written into another without corrupting it. Writing sets exactly the tags the dictionary
// names; a key whose value is null is left out.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace platform {

class ImageMetadata {
public:
    ImageMetadata() = delete;

    // {TIFF}, {Exif}, {IPTC}, {GPS} and the top-level Orientation; empty when the file has no
    // metadata or cannot be read.
    static QVariantMap read(const QString& path);
    static QVariantMap readData(const QByteArray& bytes);
    // Replaces the metadata of the encoded picture by that of `properties`.
    static bool write(QByteArray* encoded, const QVariantMap& properties, QString* error = nullptr);
};

} // namespace platform
