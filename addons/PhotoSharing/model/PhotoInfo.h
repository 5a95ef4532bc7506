// One photo of a result page.
#pragma once

#include "online/interface/IPXQLIB.h"

#include "platform/core/KeyedArchive.h"

#include <QString>

class PhotoInfo : public platform::Object, public platform::Archivable {
public:
    PhotoInfo() = default;
    // From a record of the relay client's result block; none gives an empty photo.
    static PhotoInfo initWithPhotoInfo(const PHOTORECORD* record);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    QString title;
    QString authorName;
    uint16_t license = 0;
    uint32_t thumbnailWidth = 0;
    uint32_t thumbnailHeight = 0;
    QString thumbnailURL;
    QString imageURL;
    QString workURL;
    // Where the thumbnail lies on disk; empty in a fresh result.
    QString localFilePath;
};
