// Base of the layout-element layer (the "app" element of a page document or background):
// an XML element that keeps its name and attributes, adds a typed model of them, writes the
// model back before saving and draws itself. Subclasses replace the steps they need.
#pragma once

#include "platform/xml/NSXMLElement.h"
#include "workdocs/layout/WKXDrawable.h"
#include "workdocs/layout/WKXSerializable.h"

#include <QVariantMap>

class APPElement : public platform::NSXMLElement, public WKXDrawable, public WKXSerializable {
public:
    APPElement() = default;

    // Builds the receiver from `source`: its attributes through the model, its children
    // through the parser (the same table and flag), then the source's attributes and name
    // move to the receiver, so attributes without a field survive a load-save cycle.
    virtual void initWithXMLElement(platform::NSXMLElement& source, APPEntryTable* table, bool isBackground);
    virtual void deserializeXMLElement(platform::NSXMLElement& source, APPEntryTable* table, bool isBackground);
    virtual void deserializeAttributeWithName(const QString& name, const QString& value);
    // Base: leaves the attributes and asks every child that can to serialise itself.
    void serializeAttributes() override;
    // Adds control information and passes the dictionary on to the element children.
    virtual void getControlInfoByDictionary(QVariantMap* dictionary);

    // Base drawing: will saves the state, did restores it, draw does nothing.
    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;

protected:
    void serializeChildren();
    void drawChildren(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries);
    void passControlInfoToChildren(QVariantMap* dictionary);
};
