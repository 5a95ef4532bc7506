/*
 * Lets the fcell base read each attribute first, then offers the same pair to the box reader.
 */
#include "workdocs/layout/APPCellElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void APPCellElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    APPFCellElement::deserializeAttributeWithName(name, value);
    WKXAttributeFormatter::boxAttribute(name, value, &m_x, &m_y, &m_width, &m_height);
}
