#include "addons/PhotoSharing/model/SearchResult.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(SearchResult, platform::Object)

SearchResult SearchResult::initWithSearchResult(const tagSEARCHRESULTHEADER* block)
{
    SearchResult result;
    if (!block)
        return result;
    result.total = block->total;
    result.pageResult = block->pages;
    result.perPageResult = block->count;
    const PHOTORECORD* records = pxqlibRecords(block);
    for (uint32_t i = 0; i < block->count; ++i)
        result.photoInfo.append(PhotoInfo::initWithPhotoInfo(&records[i]));
    return result;
}

void SearchResult::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeValue(QStringLiteral("total"), qint64(total));
    coder.encodeValue(QStringLiteral("pageResult"), qint64(pageResult));
    coder.encodeValue(QStringLiteral("perPageResult"), qint64(perPageResult));
    QVariantList photos;
    for (const PhotoInfo& photo : photoInfo) {
        if (const auto archived = platform::KeyedArchiver::archiveObject(photo))
            photos.append(*archived);
    }
    coder.encodeValue(QStringLiteral("photoInfo"), photos);
}

bool SearchResult::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    total = uint32_t(coder.decodeInt64(QStringLiteral("total")));
    pageResult = uint32_t(coder.decodeInt64(QStringLiteral("pageResult")));
    perPageResult = uint32_t(coder.decodeInt64(QStringLiteral("perPageResult")));
    photoInfo.clear();
    const QStringList allowed { QStringLiteral("PhotoInfo") };
    for (const QVariant& entry : coder.decodeList(QStringLiteral("photoInfo"))) {
        if (const auto photo = platform::KeyedUnarchiver::unarchiveAs<PhotoInfo>(entry.toMap(), allowed))
            photoInfo.append(*photo);
    }
    return true;
}
