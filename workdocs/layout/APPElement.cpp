/*
 * Turns a tree of XML elements into typed layout elements and carries saving, control information
 * and drawing down that tree. Reading recurses through APPElementParser, which calls back into
 * initWithXMLElement for the elements in its table; the other walks go over children() and pick,
 * by dynamic_cast, those that support the step.
 */
#include "workdocs/layout/APPElement.h"

#include "workdocs/layout/APPElementParser.h"

void APPElement::initWithXMLElement(platform::NSXMLElement& source, APPEntryTable* table, bool isBackground)
{
    deserializeXMLElement(source, table, isBackground);
    // Taken only after the model has read them, since taking moves them out of the source.
    setAttributes(source.takeAttributes());
    setName(source.name());
}

void APPElement::deserializeXMLElement(platform::NSXMLElement& source, APPEntryTable* table, bool isBackground)
{
    for (const auto& a : source.attributes())
        deserializeAttributeWithName(a.name, a.value);
    for (const auto& c : source.children()) {
        if (!c->isElement())
            continue;
        // Null means the parser turned down the name or the depth; the child is then dropped with
        // its subtree.
        if (auto child = APPElementParser::elementWithXMLElement(static_cast<platform::NSXMLElement&>(*c), table,
                                                                 isBackground))
            addChild(std::move(child));
    }
}

void APPElement::deserializeAttributeWithName(const QString&, const QString&)
{
}

void APPElement::serializeAttributes()
{
    serializeChildren();
}

void APPElement::serializeChildren()
{
    // Children are held as XML nodes, so the cast skips those without a typed model to write back.
    for (const auto& c : children())
        if (auto* s = dynamic_cast<WKXSerializable*>(c.get()))
            s->serializeAttributes();
}

void APPElement::getControlInfoByDictionary(QVariantMap* dictionary)
{
    passControlInfoToChildren(dictionary);
}

void APPElement::passControlInfoToChildren(QVariantMap* dictionary)
{
    if (!dictionary)
        return;
    for (const auto& c : children())
        if (auto* e = dynamic_cast<APPElement*>(c.get()))
            e->getControlInfoByDictionary(dictionary);
}

void APPElement::willDrawRect(const QRectF&, platform::CGContext& context)
{
    context.saveGState();
}

void APPElement::drawRect(const QRectF&, platform::CGContext&, const APPEntryTable*)
{
}

void APPElement::didDrawRect(const QRectF&, platform::CGContext& context)
{
    context.restoreGState();
}

void APPElement::drawChildren(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    for (const auto& c : children())
        if (auto* d = dynamic_cast<WKXDrawable*>(c.get()))
            d->drawWhole(rect, context, entries);
}
