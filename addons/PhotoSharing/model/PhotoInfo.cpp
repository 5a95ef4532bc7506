#include "addons/PhotoSharing/model/PhotoInfo.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PhotoInfo, platform::Object)

PhotoInfo PhotoInfo::initWithPhotoInfo(const PHOTORECORD* record)
{
    PhotoInfo info;
    if (!record)
        return info;
    const auto text = [](const char* value) { return value ? QString::fromUtf8(value) : QString(); };
    info.title = text(record->title);
    info.authorName = text(record->authorName);
    info.license = record->license;
    info.thumbnailWidth = record->thumbnailWidth;
    info.thumbnailHeight = record->thumbnailHeight;
    info.thumbnailURL = text(record->thumbnailURL);
    info.imageURL = text(record->imageURL);
    info.workURL = text(record->workURL);
    return info;
}

void PhotoInfo::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeValue(QStringLiteral("title"), title);
    coder.encodeValue(QStringLiteral("authorName"), authorName);
    coder.encodeValue(QStringLiteral("license"), int(license));
    coder.encodeValue(QStringLiteral("thumbnailWidth"), qint64(thumbnailWidth));
    coder.encodeValue(QStringLiteral("thumbnailHeight"), qint64(thumbnailHeight));
    coder.encodeValue(QStringLiteral("thumbnailURL"), thumbnailURL);
    coder.encodeValue(QStringLiteral("imageURL"), imageURL);
    coder.encodeValue(QStringLiteral("workURL"), workURL);
    coder.encodeValue(QStringLiteral("localFilePath"), localFilePath);
}

bool PhotoInfo::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    title = coder.decodeString(QStringLiteral("title"));
    authorName = coder.decodeString(QStringLiteral("authorName"));
    license = uint16_t(coder.decodeInt(QStringLiteral("license")));
    thumbnailWidth = uint32_t(coder.decodeInt64(QStringLiteral("thumbnailWidth")));
    thumbnailHeight = uint32_t(coder.decodeInt64(QStringLiteral("thumbnailHeight")));
    thumbnailURL = coder.decodeString(QStringLiteral("thumbnailURL"));
    imageURL = coder.decodeString(QStringLiteral("imageURL"));
    workURL = coder.decodeString(QStringLiteral("workURL"));
    localFilePath = coder.decodeString(QStringLiteral("localFilePath"));
    return true;
}
