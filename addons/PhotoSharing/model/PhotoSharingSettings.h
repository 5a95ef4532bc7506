// Both settings files of the add-on, and the flag that shows the all-thumbnails-missing
// message once per keyword.
#pragma once

#include "addons/PhotoSharing/model/PhotoSharingPermanentSettings.h"
#include "addons/PhotoSharing/model/PhotoSharingTemporarySettings.h"

class PhotoSharingSettings {
public:
    bool load();
    bool save() const;
    // Into the recent list, and the text of the current search.
    void addRecentKeyword(const QString& keyword);

    PhotoSharingPermanentSettings permanent;
    PhotoSharingTemporarySettings temporary;
    bool dontShowFileDeleteMessage = false;
};
