// The group of one add-on's projects, captioned with the add-on's name.
#pragma once

#include "controls/stack/GXTitleThumbnailViewItemInfo.h"

class ArtletMainStackViewItemInfo : public GXTitleThumbnailViewItemInfo {
public:
    QString addOnId() const { return m_addOnId; }
    void setAddOnId(const QString& id) { m_addOnId = id; }
    QString categoryName() const { return m_categoryName; }
    void setCategoryName(const QString& name)
    {
        m_categoryName = name;
        setTitle(name);
    }

private:
    QString m_addOnId;
    QString m_categoryName;
};
