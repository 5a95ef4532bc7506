#include "workdocs/layout/APPImageboxElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void APPImageboxElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    APPFImageboxElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("x"))
        m_x = WKXAttributeFormatter::coordinateFromString(value);
    else if (name == QLatin1String("y"))
        m_y = WKXAttributeFormatter::coordinateFromString(value);
    else if (name == QLatin1String("width"))
        m_width = WKXAttributeFormatter::lengthFromString(value);
    else if (name == QLatin1String("height"))
        m_height = WKXAttributeFormatter::lengthFromString(value);
}
