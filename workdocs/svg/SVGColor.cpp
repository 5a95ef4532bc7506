/*
 * Fills the colour and the opacity of a paint from separate attribute texts, each setter leaving
 * the other's field alone.
 */
#include "workdocs/svg/SVGColor.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void SVGColor::deserializeAttributeValue(const QString& text)
{
    m_color = WKXAttributeFormatter::colorFromString(text);
}

void SVGColor::deserializeOpacityValue(const QString& text)
{
    m_opacity = WKXAttributeFormatter::opacityValueFromString(text);
}
