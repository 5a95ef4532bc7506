/*
 * Reads a gradient stop's offset, colour and opacity, after the base class has seen each
 * attribute.
 */
#include "workdocs/svg/SVGStopElement.h"

#include "workdocs/foundation/NSScanner.h"
#include "workdocs/format/WKXAttributeFormatter.h"

void SVGStopElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("offset"))
        m_offset = cgFloatValue(value);
    else if (name == QLatin1String("stop-color")) {
        // A colour that does not parse leaves the earlier one, black at first.
        if (const auto c = WKXAttributeFormatter::colorFromString(value))
            m_color = *c;
    } else if (name == QLatin1String("stop-opacity"))
        setOpacity(WKXAttributeFormatter::opacityValueFromString(value));
}
