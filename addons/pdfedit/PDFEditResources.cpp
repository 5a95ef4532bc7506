/*
 * Loads the add-on's settings from its property list, or from a map given by the caller, through
 * one shared read. An absent or unreadable list counts as an empty map, so both constructors end
 * in the same fallbacks.
 */
#include "addons/pdfedit/PDFEditResources.h"

#include "addons/pdfedit/PDFEditBundle.h"

#include "platform/core/PropertyList.h"

#include <cmath>

PDFEditResources::PDFEditResources()
{
    const QString path = PDFEditBundle::resourcesPlistPath();
    read(path.isEmpty() ? QVariantMap() : platform::PropertyList::readDictionaryFile(path).value_or(QVariantMap()));
}

PDFEditResources::PDFEditResources(const QVariantMap& values)
{
    read(values);
}

void PDFEditResources::read(const QVariantMap& values)
{
    // A missing key or a value that does not convert gives 0, which the range tests below rely on.
    const auto integer = [&values](const char* key) { return values.value(QLatin1String(key)).toInt(); };
    const auto real = [&values](const char* key) { return values.value(QLatin1String(key)).toDouble(); };
    m_openExtensions = values.value(QStringLiteral("OpenExtensions")).toStringList();
    if (m_openExtensions.isEmpty())
        m_openExtensions = { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                             QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("bmp"), QStringLiteral("gif") };
    m_thumbnailPixelSize = integer("ThumbnailPixelSize");
    setMaxUndoCount(integer("MaxUndoCount"));
    setMaxFileCount(integer("MaxFileCount"));
    m_maxSaveNameBytes = integer("MaxSaveNameBytes");
    m_maxFilePathLength = integer("MaxFilePathLength");
    const double thumbnailMin = real("ThumbnailMinScale");
    const double thumbnailMax = real("ThumbnailMaxScale");
    const double detailMin = real("DetailMinScale");
    const double detailMax = real("DetailMaxScale");
    // An empty or unusable range falls back to the shipped one as a whole.
    if (std::isfinite(thumbnailMin) && std::isfinite(thumbnailMax) && thumbnailMin < thumbnailMax) {
        m_thumbnailMinScale = thumbnailMin;
        m_thumbnailMaxScale = thumbnailMax;
    }
    // The two limits are taken together or not at all. A minimum of 0 is refused here, unlike for
    // thumbnails: 0 to 4 changes neither detail limit, 0.5 to 4 sets both, and 4 to 4 is no range.
    if (std::isfinite(detailMin) && std::isfinite(detailMax) && detailMin > 0 && detailMin < detailMax) {
        m_detailMinScale = detailMin;
        m_detailMaxScale = detailMax;
    }
    m_zoomOutValue = real("ZoomOutValue");
    m_zoomInValue = real("ZoomInValue");
}
