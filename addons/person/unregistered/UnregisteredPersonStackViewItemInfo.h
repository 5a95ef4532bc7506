// One cluster of the unregistered screen: its person, its primary face (id and the 20-pixel
// icon of the title bar) and its faces as the group's objects.
#pragma once

#include "controls/stack/GXTitleThumbnailViewItemInfo.h"

#include <QImage>

class UnregisteredPersonStackViewItemInfo : public GXTitleThumbnailViewItemInfo {
public:
    explicit UnregisteredPersonStackViewItemInfo(qint64 personId)
        : m_personId(personId)
    {
        setObject(QVariant::fromValue(personId));
    }

    qint64 personId() const { return m_personId; }
    qint64 primaryFaceId() const { return m_primaryFaceId; }
    void setPrimaryFaceId(qint64 id) { m_primaryFaceId = id; }
    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }

private:
    qint64 m_personId;
    qint64 m_primaryFaceId = -1;
    QImage m_image;
};

using UnregisteredPersonStackViewItemInfoPtr = std::shared_ptr<UnregisteredPersonStackViewItemInfo>;
