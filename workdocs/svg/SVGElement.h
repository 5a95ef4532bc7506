// Base of the render layer's SVG subset: an XML element (same name and attributes as its
// source, children built from the source's children) with a typed model, drawn in three steps
// into a context. Presentation attributes are not inherited; what passes from a container
// to its descendants is only graphics state: transform, opacity (replaced, not multiplied)
// and clip path. "style" properties act exactly like attributes of the same name, at the
// place of the "style" attribute in the attribute order.
#pragma once

#include "platform/xml/NSXMLElement.h"
#include "workdocs/layout/WKXDrawable.h"
#include "workdocs/layout/WKXMeasurable.h"
#include "workdocs/svg/SVGClipPathEntry.h"

#include <QRectF>
#include <QTransform>

#include <optional>

class SVGSVGElement;

class SVGElement : public platform::NSXMLElement, public WKXDrawable, public WKXMeasurable {
public:
    SVGElement() = default;

    // Builds the element and its subtree from `source`.
    virtual void initWithXMLElement(const platform::NSXMLElement& source, SVGSVGElement* owner, bool isBackground);
    // Attributes in order, then the children through the element-name table.
    virtual void deserializeXMLElement(const platform::NSXMLElement& source);
    virtual void deserializeAttributeWithName(const QString& name, const QString& value);
    void parseStyle(const QString& style);

    // Base drawing: will saves the state, applies the transform and the opacity; did
    // restores; draw does nothing.
    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void calculateBoundingBox() override {}
    // What drawing or measuring this element alone costs the root's expansion budget, in
    // elements (glyphs and outline segments count as elements too).
    virtual qint64 expansionCost() const { return 1; }

    // The upward walk from a placeholder: accumulated transform, clip paths and opacity.
    virtual void getElementDataOnTransform(QTransform* transform, SVGClipPathList* clipPaths, float* opacity);

    const std::optional<QString>& elementId() const { return m_elementId; }
    SVGSVGElement* ownerElement() const { return m_owner; }
    void setOwnerElement(SVGSVGElement* owner) { m_owner = owner; }
    const QTransform& transform() const { return m_transform; }
    void setTransform(const QTransform& t) { m_transform = t; }
    const QRectF& mObjectBoundingBox() const { return m_objectBox; }
    void setMObjectBoundingBox(const QRectF& r) { m_objectBox = r; }
    const QRectF& mOutlineBoundingBox() const { return m_outlineBox; }
    void setMOutlineBoundingBox(const QRectF& r) { m_outlineBox = r; }
    float opacity() const { return m_opacity; }
    void setOpacity(float o) { m_opacity = o; }
    bool isBackground() const { return m_isBackground; }
    SVGElement* parentSVGElement() const;

    // The clip-path reference of containers and graphics elements ("#" and an id).
    const std::optional<QString>& clippath() const { return m_clippath; }
    void setClippath(const std::optional<QString>& c) { m_clippath = c; }

protected:
    // The clip steps of containers and graphics elements.
    void applyClipPath(platform::CGContext& context);
    void undoClipPath(const QRectF& rect, platform::CGContext& context);
    void walkUp(QTransform* transform, SVGClipPathList* clipPaths, float* opacity);
    void drawChildren(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries);
    SVGElement* resolvedClipPath() const;
    // Whether `target` may be drawn once more through a reference (the root's budget), also
    // covering `devicePixels` of painting.
    bool mayExpand(const platform::NSXMLElement& target, qint64 devicePixels = 0) const;
    // Whether the source's child elements become children of this one.
    virtual bool buildsChildren() const { return true; }

    std::optional<QString> m_clippath;
    bool m_handlesClipPath = false;

private:
    std::optional<QString> m_elementId;
    SVGSVGElement* m_owner = nullptr;
    QTransform m_transform;
    QRectF m_objectBox;
    QRectF m_outlineBox;
    float m_opacity = 1.0f;
    bool m_isBackground = false;
    bool m_inStyle = false;
};
