/*
 * Moves three extra text settings, held as ints with 0 for unset, between the document, default
 * text settings and the editor. Reading and writing extend the base class: its share is done
 * first, then these three are added. The path to the editor is separate, filling a dictionary with
 * typed values instead of style text.
 */
#include "workdocs/layout/APPFTextboxElement.h"

#include "platform/graphics/FontLookup.h"
#include "workdocs/format/WKXAttributeFormatter.h"

namespace {
using F = WKXAttributeFormatter;
}

// The base deserializeStyle sends each style pair to this virtual method, so the three names are
// read alike from a style and from attributes of their own.
void APPFTextboxElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    APPFSTextElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("writing-mode"))
        m_writingMode = F::textWritingModeFromString(value);
    else if (name == QLatin1String("text-circular"))
        m_textCircular = F::textCircularFromString(value);
    else if (name == QLatin1String("text-effect"))
        m_textEffect = F::textEffectFromString(value);
}

QString APPFTextboxElement::serializeStyle() const
{
    QString s = APPFSTextElement::serializeStyle();
    auto add = [&](const char* name, int v, const std::optional<QString>& text) {
        // A zero setting, or one the formatter has no word for, leaves no trace in the style. Each
        // pair ends in a semicolon because the style reader stops at a pair without one.
        if (v && text)
            s += QLatin1String(name) + u':' + *text + u';';
    };
    add("writing-mode", m_writingMode, F::stringFromWrithingMode(m_writingMode));
    add("text-circular", m_textCircular, F::stringFromTextCircular(m_textCircular));
    add("text-effect", m_textEffect, F::stringFromTextEffect(m_textEffect));
    return s;
}

void APPFTextboxElement::setTextInfoFromDictionary(const QVariantMap& info)
{
    APPFSTextElement::setTextInfoFromDictionary(info);
    // Unlike the base fields, which are filled only where unset, the text is replaced on each
    // call, and a dictionary without textValue empties it.
    setStringValue(info.value(QStringLiteral("textValue")).toString());
    if (info.contains(QStringLiteral("text-effect")))
        m_textEffect = info.value(QStringLiteral("text-effect")).toInt();
}

void APPFTextboxElement::getControlInfoByDictionary(QVariantMap* d)
{
    if (!d)
        return;
    d->insert(QStringLiteral("textValue"), stringValue());
    if (fontFamily()) {
        // The editor gets one family that exists, not the whole list. The 12 only serves to obtain
        // a font whose family name is taken.
        if (const auto name = firstExistingFamily())
            d->insert(QStringLiteral("font-family"), *name);
        else
            d->insert(QStringLiteral("font-family"), platform::FontLookup::defaultUserFont(12).family());
    }
    if (fontSize())
        d->insert(QStringLiteral("font-size"), *fontSize());
    if (color())
        d->insert(QStringLiteral("color"), *color());
    if (bgColor())
        d->insert(QStringLiteral("background-color"), *bgColor());
    // A missing key tells the editor that the setting is 0, so zeros are not inserted.
    auto putInt = [&](const char* key, int v) {
        if (v)
            d->insert(QLatin1String(key), v);
    };
    putInt("font-style", fontStyle());
    putInt("font-weight", fontWeight());
    putInt("text-align", textAlign());
    putInt("vertical-align", verticalAlign());
    putInt("writing-mode", m_writingMode);
    putInt("text-circular", m_textCircular);
    putInt("text-effect", m_textEffect);
    if (opacity())
        d->insert(QStringLiteral("opacity"), *opacity());
    else
        d->insert(QStringLiteral("opacity"), QString::asprintf("%f", 1.0));
}
