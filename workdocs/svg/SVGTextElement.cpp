/*
 * Lays out a text as one line of glyphs while measuring and draws that stored line later.
 * calculateBoundingBox picks the font, builds the line and derives the box from it; willDrawRect
 * then fills and strokes each glyph outline in a flipped coordinate system. A text drawn before it
 * is measured sets up its state but shows no glyphs.
 */
#include "workdocs/svg/SVGTextElement.h"

#include "platform/graphics/FontLookup.h"
#include "platform/graphics/TextLine.h"
#include "workdocs/format/WKXAttributeFormatter.h"

void SVGTextElement::deserializeXMLElement(const platform::NSXMLElement& source)
{
    SVGShapesElement::deserializeXMLElement(source);
    m_text = source.stringValue();
}

void SVGTextElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGShapesElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (name == QLatin1String("x")) m_x = F::coordinateFromString(value);
    else if (name == QLatin1String("y")) m_y = F::coordinateFromString(value);
    else if (name == QLatin1String("font-family")) m_fontFamily = F::stringArrayFromString(value);
    else if (name == QLatin1String("font-style")) m_fontStyle = F::fontStyleFromString(value);
    else if (name == QLatin1String("font-variant")) m_fontVariant = F::fontVariantFromString(value);
    else if (name == QLatin1String("font-weight")) m_fontWeight = F::fontWeightFromString(value);
    else if (name == QLatin1String("font-stretch")) m_fontStretch = F::fontStretchFromString(value);
    else if (name == QLatin1String("font-size")) m_fontSize = F::numberFromString(value);
}

quint32 SVGTextElement::fontTraitMask() const
{
    return platform::FontLookup::traitMask(m_fontStyle, m_fontVariant, m_fontWeight, m_fontStretch);
}

void SVGTextElement::setTextAttributes()
{
    const float size = m_fontSize.value_or(0);
    std::optional<QFont> font;
    // The first family that is found wins, so the order of the list is the order of preference.
    if (m_fontFamily)
        for (const QString& name : *m_fontFamily)
            if ((font = platform::FontLookup::fontWithName(name, size)))
                break;
    if (!font)
        font = platform::FontLookup::defaultUserFont(size);
    m_font = platform::FontLookup::convertTraits(*font, fontTraitMask());
}

void SVGTextElement::calculateBoundingBox()
{
    // The font has to be chosen before the line is built, as the line is laid out in it.
    setTextAttributes();
    QRectF r;
    m_line.reset();
    if (m_text) {
        m_line = std::make_shared<const platform::TextLine>(*m_text, m_font);
        r = QRectF(0, -m_line->descent(), m_line->width(), m_line->ascent() + m_line->descent());
    }
    // The line's box has y pointing up from the baseline, the element's box y pointing down. With
    // y = 50, ascent 8 and descent 2, the top is 50 + 2 - 10 = 42, which is y minus the ascent.
    setMObjectBoundingBox(QRectF(m_x.value_or(0), m_y.value_or(0) - r.y() - r.height(), r.width(), r.height()));
    SVGShapesElement::calculateBoundingBox();
}

qint64 SVGTextElement::expansionCost() const
{
    return 1 + (m_text ? m_text->size() : 0);
}

void SVGTextElement::willDrawRect(const QRectF& rect, platform::CGContext& context)
{
    if (!m_text)
        return;
    SVGShapesElement::willDrawRect(rect, context);
    // Sets the paints again, now against the drawing rectangle instead of the object box used by
    // setUpPaints.
    fill().setFillInContext(context, rect);
    if (stroke().isActive())
        stroke().setStrokeInContext(context, rect);
    if (!m_line)
        return; // not measured yet: nothing laid out
    const QRectF& box = mObjectBoundingBox();
    // Flips y and puts the origin on the baseline: a box top of 42 plus an ascent of 8 gives back
    // y = 50.
    context.concatCTM(QTransform(1, 0, 0, -1, box.x(), box.y() + m_line->ascent()));
    for (const auto& g : m_line->glyphs()) {
        if (g.outline.isEmpty())
            continue;
        context.translateCTM(g.position.x(), g.position.y());
        context.addPath(g.outline);
        context.fillPath(false);
        context.addPath(g.outline);
        context.strokePath();
        // Undone so that the next glyph's position again counts from the start of the line.
        context.translateCTM(-g.position.x(), -g.position.y());
    }
}

void SVGTextElement::didDrawRect(const QRectF& rect, platform::CGContext& context)
{
    // Must be the same test as in willDrawRect, so that the base class calls pair up. A missing
    // line is no reason to return here, since the base call was already made by then.
    if (!m_text)
        return;
    SVGShapesElement::didDrawRect(rect, context);
}
