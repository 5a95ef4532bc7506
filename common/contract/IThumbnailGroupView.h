// The view of one group of the navigation tree; the host sets the group before the view.
#pragma once

#include "common/contract/IThumbnailGroup.h"
#include "common/contract/IThumbnailView.h"

class IThumbnailGroupView : public virtual IThumbnailView, public virtual IThumbnailGroup {
public:
    virtual StatusCode setThumbnailGroupType(const QString& groupType) = 0;
    virtual QString getThumbnailGroupType() = 0;
    virtual StatusCode setThumbnailGroupId(const QString& groupId) = 0;
    virtual QString getThumbnailGroupId() = 0;
};
