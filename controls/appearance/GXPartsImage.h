// The five bitmaps of one control, one per interaction state, loaded from a bundle's
// resources by a base name: B_N (normal), B_R (pointer over), B_C (pressed), B_H (toggled on)
// and B_D (disabled). A missing file leaves a null image for its state; the set is still made.
// A file's pixels are decoded when its state is first drawn or asked for, not when the set
// is made: a control built for a view not shown yet decodes nothing.
#pragma once

#include "common/image/ResourceImage.h"

#include "platform/core/Object.h"

#include <QImage>
#include <QString>

#include <memory>

namespace platform {
class Bundle;
}

class GXPartsImage : public platform::Object {
public:
    GXPartsImage() = default;
    // The extension is asked for exactly as given ("PNG" and "png" are different files).
    GXPartsImage(const QString& baseFileName, const QString& extension, const std::shared_ptr<platform::Bundle>& bundle);

    static std::shared_ptr<GXPartsImage> partsImageWithBaseFileName(const QString& baseFileName, const QString& extension,
                                                                    const std::shared_ptr<platform::Bundle>& bundle);
    // The control library's own bundle (its framework's Resources/).
    static std::shared_ptr<platform::Bundle> libraryBundle();
    // A set from the control library's own bundle.
    static std::shared_ptr<GXPartsImage> libraryPartsImage(const QString& baseFileName, const QString& extension = QStringLiteral("png"));
    // One image of the control library's own bundle; null when it is missing.
    static QImage libraryImage(const QString& name, const QString& extension = QStringLiteral("png"));
    // The same, decoded when first drawn.
    static ResourceImage libraryResource(const QString& name, const QString& extension = QStringLiteral("png"));

    QImage normal() const { return m_normal.image(); }
    void setNormal(const ResourceImage& image) { m_normal = image; }
    QImage select() const { return m_select.image(); }
    void setSelect(const ResourceImage& image) { m_select = image; }
    QImage click() const { return m_click.image(); }
    void setClick(const ResourceImage& image) { m_click = image; }
    QImage hold() const { return m_hold.image(); }
    void setHold(const ResourceImage& image) { m_hold = image; }
    QImage grayout() const { return m_grayout.image(); }
    void setGrayout(const ResourceImage& image) { m_grayout = image; }
    // The same, not decoded yet: for a size, or to be handed on.
    const ResourceImage& normalResource() const { return m_normal; }
    const ResourceImage& selectResource() const { return m_select; }
    const ResourceImage& clickResource() const { return m_click; }
    const ResourceImage& holdResource() const { return m_hold; }
    const ResourceImage& grayoutResource() const { return m_grayout; }

private:
    ResourceImage m_normal;
    ResourceImage m_select;
    ResourceImage m_click;
    ResourceImage m_hold;
    ResourceImage m_grayout;
};
