// One cluster of the unregistered screen: its person, its primary face (id and the 20-pixel
// icon of the title bar) and its faces as the group's objects.
#pragma once

#include "controls/stack/GXTitleThumbnailViewItemInfo.h"

#include <QImage>

#include <functional>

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
    // The icon, made on first use: a screen of thousands of clusters shows a few title bars.
    QImage image() const
    {
        if (m_makeImage) {
            m_image = m_makeImage();
            m_makeImage = nullptr;
        }
        return m_image;
    }
    void setImage(const QImage& image)
    {
        m_image = image;
        m_makeImage = nullptr;
    }
    void setImageMaker(std::function<QImage()> make)
    {
        m_image = QImage();
        m_makeImage = std::move(make);
    }

private:
    qint64 m_personId;
    qint64 m_primaryFaceId = -1;
    mutable QImage m_image;
    mutable std::function<QImage()> m_makeImage;
};

using UnregisteredPersonStackViewItemInfoPtr = std::shared_ptr<UnregisteredPersonStackViewItemInfo>;
