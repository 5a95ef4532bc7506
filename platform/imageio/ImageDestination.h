// Writing one picture into JPEG, PNG or TIFF bytes with a property dictionary: the lossy
// compression quality, the resolution, and the metadata sub-dictionaries, which exiv2 writes
// into the encoded bytes (see ImageMetadata).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

namespace platform {

class ImageDestination {
public:
    ImageDestination() = delete;

    static bool canWrite(const QString& type);
    // Empty on failure, with the reason in `error`.
    static QByteArray encode(const QImage& image, const QString& type, const QVariantMap& properties,
                             QString* error = nullptr);
};

} // namespace platform
