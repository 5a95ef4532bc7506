/*
 * Reads a named box from XML and makes it findable through the page's entry table. The name comes
 * from the attributes, so registration has to follow the base reading; nested entries therefore
 * register before the one around them.
 */
#include "workdocs/layout/APPEntryElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void APPEntryElement::initWithXMLElement(platform::NSXMLElement& source, APPEntryTable* table, bool isBackground)
{
    APPElement::initWithXMLElement(source, table, isBackground);
    // The table is given a plain pointer, which is valid only as long as this element lives.
    if (!isBackground && table && m_attrName && !m_attrName->isEmpty())
        table->insert(*m_attrName, this);
}

void APPEntryElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    APPElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("name"))
        m_attrName = value;
    else if (name == QLatin1String("type"))
        m_type = value;
    else if (name == QLatin1String("width"))
        m_width = WKXAttributeFormatter::lengthFromString(value);
    else if (name == QLatin1String("height"))
        m_height = WKXAttributeFormatter::lengthFromString(value);
}

void APPEntryElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    const float w = m_width.value_or(0), h = m_height.value_or(0);
    // One zero or missing side discards both: width 120 without a height, in a 200 by 50
    // rectangle, gives a 200 by 50 box.
    const QRectF box = (w == 0 || h == 0) ? QRectF(0, 0, rect.width(), rect.height()) : QRectF(0, 0, w, h);
    drawChildren(box, context, entries);
}

void APPEntryElement::getControlInfoByDictionary(QVariantMap* dictionary)
{
    if (!dictionary)
        return;
    // Set before the children run, so an entry nested deeper replaces this name under the same
    // key.
    if (m_attrName)
        dictionary->insert(QStringLiteral("objectData_entryName"), *m_attrName);
    passControlInfoToChildren(dictionary);
}
