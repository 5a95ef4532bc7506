// One material's thumbnail in the manager: the picture "thumbnail.jpg" of its contents,
// its place in the arranged list, and the details shown in its tool tip and the info view.
#pragma once

#include "addons/PremiumMaterial/model/PremiumMaterialItem.h"

#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include <QVariantList>

#include <limits>

class MaterialCollectionItemProxy : public GXThumbnailCollectionViewItemObject {
public:
    explicit MaterialCollectionItemProxy(const PremiumMaterialItemPtr& material);

    PremiumMaterialItemPtr material() const { return m_material; }
    qint32 index() const { return m_index; }
    void setIndex(qint32 index) { m_index = index; }

    // The title of the group the material belongs to.
    QString label() const;
    QString tooltip() const;
    QVariantList infodata() const;
    // Read by the material's name, as its tool tip and the info view give it, not by its
    // thumbnail's file.
    QString accessibleName() const override;

    // The picture is read at the cell's size and kept (a library holds few materials).
    void load() override;
    void unload() override { }

    static int compareByIndex(const GXCollectionViewItemObject& a, const GXCollectionViewItemObject& b, void*);

private:
    PremiumMaterialItemPtr m_material;
    qint32 m_index = std::numeric_limits<qint32>::max();
};
