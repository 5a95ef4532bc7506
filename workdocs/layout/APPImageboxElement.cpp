/*
 * Each attribute goes first to the fimagebox reader and then to the shared box reader, which fills
 * the position and size fields.
 */
#include "workdocs/layout/APPImageboxElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void APPImageboxElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    APPFImageboxElement::deserializeAttributeWithName(name, value);
    WKXAttributeFormatter::boxAttribute(name, value, &m_x, &m_y, &m_width, &m_height);
}
