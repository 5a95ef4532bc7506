// One saved project in the gallery: its page thumbnail and what the owning add-on told of it.
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include <QDateTime>
#include <QString>

class ArtletMainViewItemInfo : public GXThumbnailCollectionViewItemObject {
public:
    QString addOnId() const { return m_addOnId; }
    void setAddOnId(const QString& id) { m_addOnId = id; }
    QString projectId() const { return m_projectId; }
    void setProjectId(const QString& id) { m_projectId = id; }
    QString projectName() const { return m_projectName; }
    void setProjectName(const QString& name) { m_projectName = name; }
    QDateTime modificationDate() const { return m_modificationDate; }
    void setModificationDate(const QDateTime& date) { m_modificationDate = date; }
    QString paperSize() const { return m_paperSize; }
    void setPaperSize(const QString& size) { m_paperSize = size; }

    // Read by the work's name, as its caption shows it, not by its thumbnail's file.
    QString accessibleName() const override
    {
        return m_projectName.isEmpty() ? GXThumbnailCollectionViewItemObject::accessibleName() : m_projectName;
    }

private:
    QString m_addOnId;
    QString m_projectId;
    QString m_projectName;
    QDateTime m_modificationDate;
    QString m_paperSize;
};
