// An "fcell": a filled cell of the layout layer, drawn over the whole given rectangle with
// its fill, its children inside one transparency layer when its opacity is below 1, and
// nothing at all when it is hidden (display "hide"). Serialisation writes display, fill and
// opacity only; other attributes (an "id", for one) are dropped.
#pragma once

#include "workdocs/layout/APPElement.h"

#include <QColor>

#include <optional>

class APPFCellElement : public APPElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void serializeAttributes() override;
    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;

    bool display() const { return m_display; }
    void setDisplay(bool display) { m_display = display; }
    const std::optional<QColor>& fill() const { return m_fill; }
    void setFill(const std::optional<QColor>& fill) { m_fill = fill; }
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity) { m_opacity = opacity; }

private:
    bool m_display = true;
    std::optional<QColor> m_fill;
    float m_opacity = 1.0f;
};
