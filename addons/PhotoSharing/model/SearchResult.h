// One result page: the counts of the whole search and the photos of this page.
#pragma once

#include "addons/PhotoSharing/model/PhotoInfo.h"

#include <QList>

class SearchResult : public platform::Object, public platform::Archivable {
public:
    SearchResult() = default;
    // From the relay client's result block; none gives an empty result.
    static SearchResult initWithSearchResult(const tagSEARCHRESULTHEADER* block);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    uint32_t total = 0;
    uint32_t pageResult = 0;
    uint32_t perPageResult = 0;
    QList<PhotoInfo> photoInfo;
};
