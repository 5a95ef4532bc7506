/*
 * Answers for an image held in memory or named by a path, and the path decides: when it is set,
 * sizes and pixels come from ResourceImageCache, otherwise from the QImage member. The object
 * itself never stores what was decoded, so copies naming one file share the cache's picture.
 */
#include "common/image/ResourceImage.h"

#include "common/image/ResourceImageCache.h"

#include <QPixmap>
#include <QVariant>

namespace {

// So that value<QImage>() of an attribute holding a ResourceImage keeps giving its image.
[[maybe_unused]] const bool registered = [] {
    QMetaType::registerConverter<ResourceImage, QImage>(&ResourceImage::image);
    return true;
}();

} // namespace

ResourceImage::ResourceImage(const QImage& image)
    : m_image(image)
{
}

ResourceImage ResourceImage::fromFile(const QString& path)
{
    ResourceImage file;
    file.m_path = path;
    return file;
}

bool ResourceImage::isNull() const
{
    return m_path.isEmpty() ? m_image.isNull() : !ResourceImageCache::size(m_path).isValid();
}

QImage ResourceImage::image() const
{
    return m_path.isEmpty() ? m_image : ResourceImageCache::image(m_path);
}

// Sizes as QImage gives them: (0, 0) for no image.
QSize ResourceImage::size() const
{
    if (m_path.isEmpty())
        return m_image.size();
    // The cache reports failure as an invalid size, which is (-1, -1) in Qt and has to be turned
    // into (0, 0).
    const QSize size = ResourceImageCache::size(m_path);
    return size.isValid() ? size : QSize(0, 0);
}

QSizeF ResourceImage::deviceIndependentSize() const
{
    if (m_path.isEmpty())
        return m_image.deviceIndependentSize();
    const QSizeF size = ResourceImageCache::deviceIndependentSize(m_path);
    return size.isValid() ? size : QSizeF(0, 0);
}

bool operator==(const ResourceImage& a, const ResourceImage& b)
{
    if (!a.m_path.isEmpty() && a.m_path == b.m_path)
        return true;
    // Two different paths are compared by pixels, which decodes both files.
    return a.image() == b.image();
}

ResourceImage ResourceImage::fromVariant(const QVariant& value)
{
    const int type = value.metaType().id();
    if (type == qMetaTypeId<ResourceImage>())
        return value.value<ResourceImage>();
    // The QImage passes through the implicit constructor, so the result has no path.
    if (type == QMetaType::QImage)
        return value.value<QImage>();
    if (type == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    return {};
}
