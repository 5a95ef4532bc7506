// A text of the render layer: one line of glyph outlines, its baseline starting at (x, y),
// in the first font of its family list that exists (else the default user font) at its
// size. Children (tspan) are not built; their characters are part of the text.
#pragma once

#include "workdocs/svg/SVGShapesElement.h"

#include "platform/graphics/TextLine.h"

#include <QFont>
#include <QStringList>

#include <memory>

class SVGTextElement : public SVGShapesElement {
public:
    void deserializeXMLElement(const platform::NSXMLElement& source) override;
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void setTextAttributes();
    quint32 fontTraitMask() const;
    void calculateBoundingBox() override;
    // Each character lays out and draws a glyph.
    qint64 expansionCost() const override;
    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;

    const std::optional<QString>& text() const { return m_text; }
    const std::optional<QStringList>& fontFamily() const { return m_fontFamily; }
    std::optional<float> fontSize() const { return m_fontSize; }
    // The font chosen at the last measuring.
    const QFont& font() const { return m_font; }

protected:
    // No children are built (nor registered by id): the text is all the text under the
    // source element.
    bool buildsChildren() const override { return false; }

private:
    std::optional<float> m_x = 0.0f, m_y = 0.0f;
    std::optional<QString> m_text;
    std::optional<QStringList> m_fontFamily;
    int m_fontStyle = 0, m_fontVariant = 0, m_fontWeight = 0, m_fontStretch = 0;
    std::optional<float> m_fontSize = 10.0f;
    QFont m_font;
    // The line laid out at the last measuring, drawn until the next.
    std::shared_ptr<const platform::TextLine> m_line;
};
