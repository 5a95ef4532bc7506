// A clipPath: clips the element that names it while that element draws. One child clips by
// its outline (with the child's clip rule); several children clip through a grey mask
// painted from all of them, at the device's resolution. With objectBoundingBox units the
// children are in fractions of the referencing element's object box, which that element
// stores here (mObjectBoundingBox) before it draws or walks.
#pragma once

#include "workdocs/svg/SVGContainerElement.h"

class SVGClipPathElement : public SVGContainerElement {
public:
    // Mask bitmaps larger than this many pixels are drawn at a reduced resolution.
    static constexpr qint64 kMaxMaskPixels = 32ll * 1000 * 1000;

    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void drawRect(const QRectF&, platform::CGContext&, const APPEntryTable*) override {}
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;
    // Adds this clip path's outlines, in the coordinates where the walk started.
    void getElementDataOnTransform(QTransform* transform, SVGClipPathList* clipPaths, float* opacity) override;

    int clipPathUnits() const { return m_units; }
    void setClipPathUnits(int units) { m_units = units; }

private:
    void applyMask(const QRectF& rect, platform::CGContext& context);
    bool boxUsable() const;

    int m_units = 1;
    // The one-child clip that will began, to end in did; none when will did nothing to end.
    std::vector<SVGElement*> m_open;
    bool m_busy = false;
};
