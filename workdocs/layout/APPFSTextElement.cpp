/*
 * Keeps a text with its style and draws it as one line of glyph outlines. Style arrives as
 * separate attributes or as pairs inside one style attribute; both end in readStyleProperty, and
 * saving gathers them into a single style attribute. A dictionary can fill in what the element
 * leaves open. Drawing picks a font, reuses the laid-out line while text and font are unchanged,
 * then places it by the alignment codes. In the integer style fields 0 stands for not set.
 */
#include "workdocs/layout/APPFSTextElement.h"

#include "platform/graphics/FontLookup.h"
#include "platform/graphics/TextLine.h"
#include "workdocs/format/WKXAttributeFormatter.h"

namespace {

using F = WKXAttributeFormatter;

// Ends each pair with the semicolon that deserializeStyle requires; an absent value writes
// nothing.
void pair(QString* s, const char* name, const std::optional<QString>& value)
{
    if (value)
        *s += QLatin1String(name) + u':' + *value + u';';
}

} // namespace

void APPFSTextElement::initWithXMLElement(platform::NSXMLElement& source, APPEntryTable* table, bool isBackground)
{
    APPElement::initWithXMLElement(source, table, isBackground);
    // The base reading takes attributes and child elements but skips text nodes, so the text is
    // copied here.
    setStringValue(source.stringValue());
}

bool APPFSTextElement::readStyleProperty(const QString& name, const QString& value)
{
    if (name == QLatin1String("top")) m_top = F::coordinateFromString(value);
    else if (name == QLatin1String("left")) m_left = F::coordinateFromString(value);
    else if (name == QLatin1String("color")) m_color = F::colorFromString(value);
    else if (name == QLatin1String("background-color")) m_bgColor = F::colorFromString(value);
    else if (name == QLatin1String("font-size")) m_fontSize = F::numberFromString(value);
    else if (name == QLatin1String("font-family")) m_fontFamily = F::stringArrayFromString(value);
    else if (name == QLatin1String("font-style")) m_fontStyle = F::fontStyleFromString(value);
    else if (name == QLatin1String("font-variant")) m_fontVariant = F::fontVariantFromString(value);
    else if (name == QLatin1String("font-weight")) m_fontWeight = F::fontWeightFromString(value);
    else if (name == QLatin1String("font-stretch")) m_fontStretch = F::fontStretchFromString(value);
    else if (name == QLatin1String("text-align")) m_textAlign = F::textAlignFromString(value);
    else if (name == QLatin1String("vertical-align")) m_verticalAlign = F::textVerticalAlignFromString(value);
    else if (name == QLatin1String("opacity")) m_opacity = F::numberFromString(value);
    else return false;
    return true;
}

void APPFSTextElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    APPElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("style")) {
        // A style property named "style" is not read again.
        if (!m_readingStyle) {
            m_readingStyle = true;
            deserializeStyle(value);
            m_readingStyle = false;
        }
    } else
        readStyleProperty(name, value);
}

// In "color:red; top: 5;" the first round finds the colon at 5 and the semicolon at 9, reads color
// and red and sets i to 10; the next round skips the blank and reads top and 5. Without the last
// semicolon, top would be dropped.
void APPFSTextElement::deserializeStyle(const QString& style)
{
    // Names and values are taken as written after leading blanks; both must be terminated.
    qsizetype i = 0;
    const qsizetype n = style.size();
    for (;;) {
        while (i < n && style[i].isSpace())
            ++i;
        if (i >= n)
            return;
        const qsizetype colon = style.indexOf(u':', i);
        if (colon < 0)
            return;
        const QString name = style.mid(i, colon - i);
        qsizetype v = colon + 1;
        while (v < n && style[v].isSpace())
            ++v;
        // The search starts at the value, so further colons belong to it, as do blanks before the
        // semicolon.
        const qsizetype semicolon = style.indexOf(u';', v);
        if (semicolon < 0)
            return;
        const QString value = style.mid(v, semicolon - v);
        i = semicolon + 1;
        // Goes through the virtual method, so an override sees style pairs just as it sees XML
        // attributes.
        deserializeAttributeWithName(name, value);
    }
}

QString APPFSTextElement::serializeStyle() const
{
    QString s;
    pair(&s, "font-family", F::stringFromStringArray(m_fontFamily));
    if (m_fontSize)
        pair(&s, "font-size", F::stringFromNumber(*m_fontSize));
    if (m_color)
        pair(&s, "color", F::stringFromColor(*m_color));
    if (m_bgColor)
        pair(&s, "background-color", F::stringFromColor(*m_bgColor));
    // Zero is left out because drawing takes a missing offset as 0 too.
    if (m_top && *m_top != 0)
        pair(&s, "top", F::stringFromNumber(*m_top));
    if (m_left && *m_left != 0)
        pair(&s, "left", F::stringFromNumber(*m_left));
    if (m_fontStyle) pair(&s, "font-style", F::stringFromFontStyle(m_fontStyle));
    if (m_fontVariant) pair(&s, "font-variant", F::stringFromFontVariant(m_fontVariant));
    if (m_fontWeight) pair(&s, "font-weight", F::stringFromFontWeight(m_fontWeight));
    if (m_fontStretch) pair(&s, "font-stretch", F::stringFromFontStretch(m_fontStretch));
    if (m_textAlign) pair(&s, "text-align", F::stringFromTextAlign(m_textAlign));
    if (m_verticalAlign) pair(&s, "vertical-align", F::stringFromTextVerticalAlign(m_verticalAlign));
    if (m_opacity)
        pair(&s, "opacity", F::stringFromNumber(*m_opacity));
    return s;
}

void APPFSTextElement::serializeAttributes()
{
    // Replaces the whole list: a property read from an attribute of its own is written back inside
    // style.
    setAttributes({ { QStringLiteral("style"), serializeStyle() } });
}

// Treats the family apart from the rest: a single name is put first and a list replaces the
// present one, while the other values only fill fields still unset.
void APPFSTextElement::setTextInfoFromDictionary(const QVariantMap& info)
{
    const QVariant family = info.value(QStringLiteral("font-family"));
    // Tested before the list case, as a QString variant also converts to a QStringList. With A, B
    // present, the name B gives B, A.
    if (family.metaType().id() == QMetaType::QString) {
        QStringList list = m_fontFamily.value_or(QStringList());
        list.removeAll(family.toString());
        list.prepend(family.toString());
        m_fontFamily = list;
    } else if (family.canConvert<QStringList>() && family.isValid()) {
        m_fontFamily = family.toStringList();
    }
    if (!m_color && info.contains(QStringLiteral("color")))
        m_color = info.value(QStringLiteral("color")).value<QColor>();
    if (!m_bgColor && info.contains(QStringLiteral("background-color")))
        m_bgColor = info.value(QStringLiteral("background-color")).value<QColor>();
    if (!m_fontSize && info.contains(QStringLiteral("font-size")))
        m_fontSize = info.value(QStringLiteral("font-size")).toFloat();
    if (!m_opacity && info.contains(QStringLiteral("opacity")))
        m_opacity = info.value(QStringLiteral("opacity")).toFloat();
    auto takeInt = [&](const char* key, int* field) {
        if (*field == 0 && info.contains(QLatin1String(key)))
            *field = info.value(QLatin1String(key)).toInt();
    };
    takeInt("font-style", &m_fontStyle);
    takeInt("font-variant", &m_fontVariant);
    takeInt("font-weight", &m_fontWeight);
    takeInt("font-stretch", &m_fontStretch);
    takeInt("text-align", &m_textAlign);
    takeInt("vertical-align", &m_verticalAlign);
}

quint32 APPFSTextElement::fontTraitMask() const
{
    return platform::FontLookup::traitMask(m_fontStyle, m_fontVariant, m_fontWeight, m_fontStretch);
}

std::optional<QString> APPFSTextElement::firstExistingFamily() const
{
    if (m_fontFamily)
        for (const QString& name : *m_fontFamily)
            if (platform::FontLookup::fontWithName(name, 1))
                return name;
    return std::nullopt;
}

QFont APPFSTextElement::resolvedFont() const
{
    const float size = m_fontSize.value_or(10.0f);
    std::optional<QFont> font;
    // A failed lookup leaves font empty, so the test after the loop can tell that no listed family
    // was found.
    if (m_fontFamily)
        for (const QString& name : *m_fontFamily)
            if ((font = platform::FontLookup::fontWithName(name, size)))
                break;
    if (!font)
        font = platform::FontLookup::defaultUserFont(size);
    // Traits go on last, so the fallback font gets them as well.
    return platform::FontLookup::convertTraits(*font, fontTraitMask());
}

void APPFSTextElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable*)
{
    const float size = m_fontSize.value_or(10.0f);
    const QString text = stringValue();
    const QFont font = resolvedFont();
    // Only text and font shape the line; colours and alignment can change without a new layout.
    if (!m_line || text != m_lineText || font != m_lineFont) {
        m_line = std::make_shared<const platform::TextLine>(text, font);
        m_lineText = text;
        m_lineFont = font;
    }
    const platform::TextLine& line = *m_line;
    const qreal ascent = text.isEmpty() ? 0 : line.ascent();
    const qreal w = rect.width(), h = rect.height();
    if (m_bgColor) {
        // The opacity acts on the background only.
        QColor bg = m_bgColor->toRgb();
        bg.setAlphaF(std::clamp(m_opacity.value_or(1.0f), 0.0f, 1.0f));
        context.setFillColor(bg);
        context.addRect(QRectF(0, 0, w, h));
        context.fillPath(false);
    }
    qreal px = 0;
    switch (m_textAlign) {
    case 0: px = m_left.value_or(0); break;
    case 2: px = w - line.width(); break;
    case 3: px = (w - line.width()) * 0.5; break;
    default: px = 0; break;
    }
    qreal py = 0;
    // Unlike the horizontal codes, 2 is the middle and 3 the far edge. The font size stands for
    // the text height: h 50 and size 10 give 20 and 40.
    switch (m_verticalAlign) {
    case 0: py = m_top.value_or(0); break;
    case 2: py = (h - size) * 0.5; break;
    case 3: py = h - size; break;
    default: py = 0; break;
    }
    // Puts the origin on the baseline and turns y upwards for the outlines: py 20 with an ascent
    // of 8 gives a baseline at 28. The change is still in place on return, so the state saved
    // around drawing must undo it.
    context.concatCTM(QTransform(1, 0, 0, -1, px, py + ascent));
    QColor fill = m_color ? m_color->toRgb() : QColor(Qt::black);
    // Text is painted opaque, whatever alpha its colour carries.
    fill.setAlphaF(1);
    context.setFillColor(fill);
    for (const auto& g : line.glyphs()) {
        if (g.outline.isEmpty())
            continue;
        context.translateCTM(g.position.x(), g.position.y());
        context.addPath(g.outline);
        context.fillPath(false);
        // Undoes the move, as glyph positions count from the start of the line and not from the
        // previous glyph.
        context.translateCTM(-g.position.x(), -g.position.y());
    }
}
