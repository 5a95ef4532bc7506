// The five bitmaps of one control, one per interaction state, loaded from a bundle's
// resources by a base name: B_N (normal), B_R (pointer over), B_C (pressed), B_H (toggled on)
// and B_D (disabled). A missing file leaves a null image for its state; the set is still made.
#pragma once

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

    QImage normal() const { return m_normal; }
    void setNormal(const QImage& image) { m_normal = image; }
    QImage select() const { return m_select; }
    void setSelect(const QImage& image) { m_select = image; }
    QImage click() const { return m_click; }
    void setClick(const QImage& image) { m_click = image; }
    QImage hold() const { return m_hold; }
    void setHold(const QImage& image) { m_hold = image; }
    QImage grayout() const { return m_grayout; }
    void setGrayout(const QImage& image) { m_grayout = image; }

private:
    QImage m_normal;
    QImage m_select;
    QImage m_click;
    QImage m_hold;
    QImage m_grayout;
};
