// An image of the render layer: inline base64 data or a file reference, decoded at the first
// measuring and drawn whole, upright and centred in its box. A box without a size takes the
// picture's pixel size once the picture is loaded.
#pragma once

#include "workdocs/svg/SVGGraphicsElement.h"

#include <QImage>

class SVGImageElement : public SVGGraphicsElement {
public:
    ~SVGImageElement() override;

    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void calculateBoundingBox() override;
    void setupPaintServer();
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    QRectF viewBox() const;

    std::optional<float> x() const { return m_x; }
    std::optional<float> y() const { return m_y; }
    std::optional<float> width() const { return m_width; }
    std::optional<float> height() const { return m_height; }
    const std::optional<QString>& href() const { return m_href; }
    bool isForeignFile() const { return m_isForeignFile; }
    const QImage& imageRep() const { return m_imageRep; }

private:
    std::optional<float> m_x = 0.0f, m_y = 0.0f, m_width, m_height;
    std::optional<QString> m_href;
    bool m_isForeignFile = false;
    QImage m_imageRep;
};
