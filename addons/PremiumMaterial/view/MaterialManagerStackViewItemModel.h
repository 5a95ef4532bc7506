// One group of the manager: the materials of one category title.
#pragma once

#include "controls/stack/GXTitleThumbnailViewItemInfo.h"

#include <limits>

class MaterialManagerStackViewItemModel : public GXTitleThumbnailViewItemInfo {
public:
    QString workshopName() const { return title(); }
    void setWorkshopName(const QString& name) { setTitle(name); }
    qint32 category() const { return m_category; }
    void setCategory(qint32 category) { m_category = category; }

private:
    qint32 m_category = std::numeric_limits<qint32>::max();
};
