/*
 * Encodes a picture in memory with QImageWriter, then has ImageMetadata::write put the
 * dictionary's tags into the finished bytes. Resolution travels on the picture itself and quality
 * on the writer, so both are settled before the pixels are written. A failure at either stage
 * gives an empty array, with the reason in the caller's string if there is one.
 */
#include "platform/imageio/ImageDestination.h"

#include "platform/imageio/ImageMetadata.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace ip = imageprops;

bool ImageDestination::canWrite(const QString& type)
{
    return type == ip::kTypeJPEG || type == ip::kTypePNG || type == ip::kTypeTIFF;
}

QByteArray ImageDestination::encode(const QImage& source, const QString& type, const QVariantMap& properties,
                                    QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (source.isNull())
        return fail(QStringLiteral("no image"));
    if (!canWrite(type))
        return fail(QStringLiteral("cannot write images of type %1").arg(type));

    QImage image = source;
    // The resolution goes into the encoder's own header too (JFIF density, pHYs, TIFF tags).
    double xdpi = properties.value(ip::kDPIWidth).toDouble();
    double ydpi = properties.value(ip::kDPIHeight).toDouble();
    const QVariantMap tiff = properties.value(ip::kTIFFDictionary).toMap();
    // Used when either dpi value is missing, and then replaces both. Unit 3 counts per centimetre,
    // so 118.11 becomes about 300 dpi; a missing unit counts as 2, per inch.
    if ((xdpi <= 0 || ydpi <= 0) && tiff.contains(ip::kTIFFXResolution)) {
        const double perCentimetre = tiff.value(ip::kTIFFResolutionUnit, 2).toInt() == 3 ? 2.54 : 1.0;
        xdpi = tiff.value(ip::kTIFFXResolution).toDouble() * perCentimetre;
        ydpi = tiff.value(ip::kTIFFYResolution, tiff.value(ip::kTIFFXResolution)).toDouble() * perCentimetre;
    }
    if (xdpi > 0 && ydpi > 0) {
        // QImage holds dots per metre: 72 dpi / 0.0254 is 2834.6, stored as 2835.
        image.setDotsPerMeterX(int(std::lround(xdpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(ydpi / 0.0254)));
    }
    if (type == ip::kTypeJPEG && image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, ImageSource::formatOfTypeIdentifier(type));
    if (properties.contains(ip::kLossyCompressionQuality)) {
        // 0.85 becomes 85 and 1.5 is held to 100; without the key the writer keeps its default.
        const double quality = std::clamp(properties.value(ip::kLossyCompressionQuality).toDouble(), 0.0, 1.0);
        writer.setQuality(int(std::lround(quality * 100)));
    }
    if (!writer.write(image))
        return fail(writer.errorString());
    buffer.close();

    QString why;
    if (!ImageMetadata::write(&bytes, properties, &why))
        return fail(why);
    return bytes;
}

} // namespace platform
