// The fill or stroke of a shape: a colour with its paint opacity, or a reference to a paint
// server of the document. A colour's own alpha is not used: the paint opacity is the alpha.
// A reference that names nothing paints like a paint without colour: opaque black.
#pragma once

#include "platform/graphics/CGContext.h"
#include "workdocs/layout/WKXDrawable.h"
#include "workdocs/svg/SVGColor.h"

#include <QPainterPath>

class SVGSVGElement;
class SVGPaintServer;

class SVGPaint : public SVGColor {
public:
    SVGPaint() = default;
    explicit SVGPaint(SVGSVGElement* owner) : m_owner(owner) {}

    // A reference or a colour.
    bool isActive() const { return m_href.has_value() || color().has_value(); }
    void deserializeAttributeValue(const QString& text) override;

    void setStrokeInContext(platform::CGContext& context, const QRectF& boundingBox);
    void setFillInContext(platform::CGContext& context, const QRectF& boundingBox);
    void setEntryElements(const APPEntryTable* entries);
    void removeEntryElements();
    void paintRect(const QRectF& rect, platform::CGContext& context, int rule, const std::optional<QPainterPath>& path);

    SVGSVGElement* ownerElement() const { return m_owner; }
    void setOwnerElement(SVGSVGElement* owner) { m_owner = owner; }
    const std::optional<QString>& href() const { return m_href; }
    void setHref(const std::optional<QString>& href) { m_href = href; }
    // A plain colour with full opacity: what it paints hides what lies below.
    bool isOpaqueColor() const;
    // A plain colour or a gradient: painting with it spends none of the document's expansions.
    bool isColorOrGradient() const;

private:
    SVGPaintServer* server() const;
    QColor plainColor() const;

    SVGSVGElement* m_owner = nullptr;
    std::optional<QString> m_href;
    bool m_none = false;
};
