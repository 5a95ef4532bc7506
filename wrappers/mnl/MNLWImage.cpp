/*
 * Moves face pictures between three forms: the library's C records, an object that owns its
 * pixels, and archived bytes. Source pictures go one way, from a 4-byte-per-pixel buffer into a
 * new record. Normalised faces go both ways: the constructor copies a record in and
 * getNormalizeFaceImage copies it out. encodeFaceImage and decodeFaceImage wrap the object's coder
 * methods in a property list. Records made here come from the C allocator and must go back through
 * the delete functions.
 */
#include "wrappers/mnl/MNLWImage.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"

#include <cstdlib>
#include <cstring>
#include <new>

// The registered class name has to stay in step with the "MNLWImage" string that decodeFaceImage
// passes when it unarchives.
LUMENO_REGISTER_CLASS(MNLWImage, platform::Object)

namespace {

const QString kRootKey = QStringLiteral("normalImage");

// The library takes sides of up to 6000 pixels; anything beyond that is no picture of ours.
constexpr int32_t kMaxSide = 65535;

} // namespace

// A null record leaves the default zero fields. The pixels are deep-copied, so the record may be
// freed afterwards, but its data must really hold stride x height bytes.
MNLWImage::MNLWImage(const MNLfaceImage* record)
{
    if (!record)
        return;
    width = record->width;
    height = record->height;
    plane = record->plane;
    stride = record->stride;
    order = record->order != 0;
    if (record->data && stride > 0 && height > 0)
        buf = QByteArray(reinterpret_cast<const char*>(record->data), qsizetype(stride) * height);
}

// Converts width 2, height 2 and 12 bytes a row into rows of 6 bytes, with output row 0 read from
// offset 12. The caller owns the result and releases it with deleteImage.
MNLimage* MNLWImage::newImageWithWidth(int32_t width, int32_t height, int32_t plane, int32_t bytesPerRow,
                                       bool order, int64_t dataSize, const uint8_t* data)
{
    if (!data || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide
        || int64_t(bytesPerRow) < int64_t(width) * 4)
        return nullptr;
    // A size given with the buffer must cover every row read from it.
    if (dataSize > 0 && dataSize < int64_t(bytesPerRow) * (height - 1) + int64_t(width) * 4)
        return nullptr;
    auto* image = static_cast<MNLimage*>(std::calloc(1, sizeof(MNLimage)));
    if (!image)
        return nullptr;
    const size_t outStride = size_t(width) * 3;
    // With both sides at most 65535 and 3 bytes a pixel, this product is about 12.9 billion, which
    // needs a 64-bit size_t.
    auto* pixels = static_cast<uint8_t*>(std::malloc(outStride * size_t(height)));
    if (!pixels) {
        std::free(image);
        return nullptr;
    }
    // Row k of the record is row height - 1 - k of the buffer: the library reads bottom-up.
    for (int32_t k = 0; k < height; ++k) {
        const uint8_t* src = data + size_t(height - 1 - k) * size_t(bytesPerRow);
        uint8_t* dst = pixels + size_t(k) * outStride;
        for (int32_t x = 0; x < width; ++x) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            src += 4;
            dst += 3;
        }
    }
    image->width = width;
    image->height = height;
    image->plane = plane;
    // The stride describes the packed copy, not the bytesPerRow of the source.
    image->stride = int32_t(outStride);
    image->order = order ? 1 : 0;
    image->data = pixels;
    return image;
}

void MNLWImage::deleteImage(MNLimage* image)
{
    if (!image)
        return;
    // Pixels go before the record that points to them; both come from malloc or calloc, so free is
    // the matching call.
    std::free(image->data);
    std::free(image);
}

MNLfaceImage* MNLWImage::createNormalizeFaceImage()
{
    auto* image = static_cast<MNLfaceImage*>(std::calloc(1, sizeof(MNLfaceImage)));
    if (!image)
        return nullptr;
    // Zeroed, so the buffer has defined contents even if nothing is ever written to it.
    image->data = static_cast<uint8_t*>(std::calloc(kFaceBytes, 1));
    if (!image->data) {
        std::free(image);
        return nullptr;
    }
    return image;
}

void MNLWImage::deleteNormalizeFaceImage(MNLfaceImage* image)
{
    // Face records are built from the same two allocations as source images, so one release
    // routine serves both. A change to how either is allocated must be made here as well.
    deleteImage(image);
}

void MNLWImage::getNormalizeFaceImage(MNLfaceImage* record) const
{
    if (!record)
        return;
    // The fields are written even when no pixels follow, so a record without data can be used to
    // ask for the dimensions alone.
    record->width = width;
    record->height = height;
    record->plane = plane;
    record->stride = stride;
    record->order = order ? 1 : 0;
    if (!record->data || stride <= 0 || height <= 0)
        return;
    const qsizetype wanted = qsizetype(stride) * height;
    // The smallest of three sizes keeps the copy inside both buffers. A 96 x 120 face gives 11520
    // from each; an object restored without pixels gives 0, and the record's bytes stay as they
    // were.
    const qsizetype n = std::min<qsizetype>({wanted, buf.size(), qsizetype(kFaceBytes)});
    std::memcpy(record->data, buf.constData(), size_t(n));
}

// These key strings are the stored format: initWithCoder reads the same ones, so renaming one
// makes existing archives unreadable for that field.
void MNLWImage::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeValue(QStringLiteral("width"), qlonglong(width));
    coder.encodeValue(QStringLiteral("height"), qlonglong(height));
    coder.encodeValue(QStringLiteral("plane"), qlonglong(plane));
    coder.encodeValue(QStringLiteral("stride"), qlonglong(stride));
    coder.encodeValue(QStringLiteral("order"), order);
    coder.encodeValue(QStringLiteral("buf"), buf);
}

bool MNLWImage::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    // Read as 64-bit so that an oversized number meets the range test before it is narrowed.
    // Nothing is assigned until the tests pass, which leaves the object unchanged on failure.
    const qint64 w = coder.decodeInt64(QStringLiteral("width"));
    const qint64 h = coder.decodeInt64(QStringLiteral("height"));
    const qint64 p = coder.decodeInt64(QStringLiteral("plane"));
    const qint64 s = coder.decodeInt64(QStringLiteral("stride"));
    const QByteArray pixels = coder.decodeBytes(QStringLiteral("buf"));
    // Fields from outside: the pixels must be exactly what the fields describe.
    if (w < 0 || h < 0 || p < 0 || s < 0 || w > kMaxSide || h > kMaxSide || p > 4 || s > kMaxSide * 4
        || (!pixels.isEmpty() && pixels.size() != s * h))
        return false;
    width = int32_t(w);
    height = int32_t(h);
    plane = int32_t(p);
    stride = int32_t(s);
    order = coder.decodeBool(QStringLiteral("order"));
    buf = pixels;
    return true;
}

QByteArray MNLWImage::encodeFaceImage(const MNLWImage* image)
{
    if (!image)
        return {};
    // Two layers: the object becomes a map of its fields, and that map is stored under the root
    // key of an outer one. Failure in either layer gives empty bytes, the same answer as for a
    // null image.
    std::optional<QVariantMap> archived = platform::KeyedArchiver::archiveObject(*image);
    if (!archived)
        return {};
    std::optional<QByteArray> data = platform::PropertyList::toData(QVariantMap {{kRootKey, *archived}});
    return data ? *data : QByteArray();
}

std::unique_ptr<MNLWImage> MNLWImage::decodeFaceImage(const QByteArray& data)
{
    if (data.isEmpty())
        return nullptr;
    std::optional<QVariant> root = platform::PropertyList::fromData(data);
    // The type is tested at both levels before use, because a property list can hold something
    // other than a map at its root or under the key.
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariant image = root->toMap().value(kRootKey);
    if (image.typeId() != QMetaType::QVariantMap)
        return nullptr;
    return platform::KeyedUnarchiver::unarchiveAs<MNLWImage>(image.toMap(), {QStringLiteral("MNLWImage")});
}
