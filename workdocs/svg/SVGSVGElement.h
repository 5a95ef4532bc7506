// The svg element: the root of a page's render layer (its id table, the document's DTD for
// style entities, the source of the page's live entries) and the nested svg elements that
// form the page's drawing layers. The drawing step does the whole job: set-up, children,
// undo. A nested layer drawn by itself first sets up the parents that are not drawing, so it
// stands in their coordinates; drawn as part of its parent, it adds only its own set-up.
#pragma once

#include "workdocs/format/WKXPictureCache.h"
#include "workdocs/svg/IWKXEntrySource.h"
#include "workdocs/svg/SVGContainerElement.h"

#include <QHash>

class SVGSVGElement : public SVGContainerElement {
public:
    // Builds a root (no owner) or a nested layer (the root as owner).
    void initWithXMLElement(const platform::NSXMLElement& source, SVGSVGElement* owner, bool isBackground,
                            IWKXEntrySource* manager);
    void initWithXMLElement(const platform::NSXMLElement& source, SVGSVGElement* owner, bool isBackground) override
    {
        initWithXMLElement(source, owner, isBackground, nullptr);
    }
    void deserializeXMLElement(const platform::NSXMLElement& source) override;
    void deserializeAttributeWithName(const QString& name, const QString& value) override;

    // A parent's drawing loop calls these; the set-up belongs to the drawing step.
    void willDrawRect(const QRectF&, platform::CGContext&) override {}
    void didDrawRect(const QRectF&, platform::CGContext&) override {}
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    void getElementDataOnTransform(QTransform* transform, SVGClipPathList* clipPaths, float* opacity) override;
    void calculateBoundingBox() override;

    // References (use elements, clip paths, pattern cells) expand at most this much work in
    // one measuring or drawing of the tree, so that fan-out and reference loops stay bounded:
    // counted in elements, where a glyph or an outline segment counts as one element more
    // (four when stroked) and every kPixelsPerElement device pixels painted as one. The first
    // expansion that does not fit ends the expansions of that pass.
    static constexpr qint64 kMaxExpandedElements = 20'000;
    static constexpr qint64 kPixelsPerElement = 4096;
    // Root: whether `target` (with all its descendants) may be expanded once more in the pass
    // in force, painting `devicePixels`; spends its cost when it may.
    bool spendExpansion(const platform::NSXMLElement& target, qint64 devicePixels = 0);
    // Root: whether the last measuring or drawing left expansions out for want of budget.
    bool expansionRefused() const { return m_expansionRefused; }

    // The element registered for "#" and an id; none for other texts.
    SVGElement* elementByHref(const QString& href) const;
    SVGElement* elementById(const QString& id) const { return m_dictionary.value(id); }
    void setElementById(SVGElement* element, const QString& id) { m_dictionary.insert(id, element); }
    // The replacement text of the DTD's entity of that name, empty when there is none.
    QString entityByName(const QString& name) const;

    const QString& dtd() const { return m_dtd; }
    std::optional<float> x() const { return m_x; }
    std::optional<float> y() const { return m_y; }
    std::optional<float> width() const { return m_width; }
    std::optional<float> height() const { return m_height; }
    void setWidth(std::optional<float> v) { m_width = v; }
    void setHeight(std::optional<float> v) { m_height = v; }
    const QRectF& viewBox() const { return m_viewBox; }
    IWKXEntrySource* workManager() const { return m_workManager; }
    void setWorkManager(IWKXEntrySource* m) { m_workManager = m; }
    bool isRoot() const { return ownerElement() == this; }
    // Root: the pictures of its document, which the page document shares with its layout layer.
    WKXPictureCache& pictureCache() { return WKXPictureCache::in(m_pictures); }
    void setPictureCache(std::shared_ptr<WKXPictureCache> cache) { m_pictures = std::move(cache); }

private:
    class Pass;

    // The state of this layer alone (and of its parents when they are not drawing).
    void setUp(const QRectF& rect, platform::CGContext& context);
    void tearDown(const QRectF& rect, platform::CGContext& context);
    SVGSVGElement* parentSVG() const;

    QHash<QString, SVGElement*> m_dictionary;
    QString m_dtd;
    std::optional<float> m_x = 0.0f;
    std::optional<float> m_y = 0.0f;
    std::optional<float> m_width;
    std::optional<float> m_height;
    QRectF m_viewBox;
    IWKXEntrySource* m_workManager = nullptr;
    std::shared_ptr<WKXPictureCache> m_pictures;
    bool m_active = false;
    bool m_setUpParent = false;
    // The root's expansions in the pass in force (or since the last pass).
    qint64 m_expanded = 0;
    bool m_expansionRefused = false;
};
