#include "workdocs/svg/SVGSVGElement.h"

#include "platform/xml/NSXMLDocument.h"
#include "workdocs/format/WKXAttributeFormatter.h"

void SVGSVGElement::initWithXMLElement(const platform::NSXMLElement& source, SVGSVGElement* owner, bool isBackground,
                                       IWKXEntrySource* manager)
{
    SVGSVGElement* root = owner ? owner : this;
    m_workManager = manager;
    if (const platform::NSXMLDocument* doc = source.rootDocument())
        m_dtd = doc->doctype;
    else if (owner)
        m_dtd = owner->m_dtd;
    SVGElement::initWithXMLElement(source, root, isBackground);
}

void SVGSVGElement::deserializeXMLElement(const platform::NSXMLElement& source)
{
    SVGContainerElement::deserializeXMLElement(source);
    // Nested layers come after all other children, wherever they stood.
    for (platform::NSXMLElement* child : source.childElements()) {
        if (child->name() != QLatin1String("svg"))
            continue;
        auto layer = std::make_unique<SVGSVGElement>();
        layer->initWithXMLElement(*child, ownerElement(), isBackground(), m_workManager);
        addChild(std::move(layer));
    }
}

void SVGSVGElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGContainerElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (name == QLatin1String("x")) m_x = F::coordinateFromString(value);
    else if (name == QLatin1String("y")) m_y = F::coordinateFromString(value);
    else if (name == QLatin1String("width")) m_width = F::lengthFromString(value);
    else if (name == QLatin1String("height")) m_height = F::lengthFromString(value);
    else if (name == QLatin1String("viewBox")) m_viewBox = F::rectFromString(value);
}

SVGSVGElement* SVGSVGElement::parentSVG() const
{
    return dynamic_cast<SVGSVGElement*>(parent());
}

SVGElement* SVGSVGElement::elementByHref(const QString& href) const
{
    if (!href.startsWith(u'#'))
        return nullptr;
    return m_dictionary.value(href.mid(1));
}

QString SVGSVGElement::entityByName(const QString& name) const
{
    // The replacement text: a style entity has no notation.
    platform::NSXMLEntityDeclaration decl;
    if (!platform::NSXMLDocument::entityDeclarationIn(m_dtd, name, &decl))
        return QString();
    return decl.value;
}

void SVGSVGElement::setUp(const QRectF& rect, platform::CGContext& context)
{
    SVGSVGElement* p = parentSVG();
    m_setUpParent = p && !p->m_active;
    if (m_setUpParent)
        p->setUp(rect, context);
    SVGContainerElement::willDrawRect(rect, context);
    if (p)
        context.translateCTM(m_x.value_or(0), m_y.value_or(0));
    if (m_width && m_height) {
        setMObjectBoundingBox(QRectF(0, 0, *m_width, *m_height));
        context.clipToRect(QRectF(0, 0, *m_width, *m_height));
        if (m_viewBox.width() != 0 && m_viewBox.height() != 0) {
            context.scaleCTM(*m_width / m_viewBox.width(), *m_height / m_viewBox.height());
            context.translateCTM(-m_viewBox.x(), -m_viewBox.y());
        }
    }
    m_active = true;
}

void SVGSVGElement::tearDown(const QRectF& rect, platform::CGContext& context)
{
    m_active = false;
    SVGContainerElement::didDrawRect(rect, context);
    if (m_setUpParent) {
        m_setUpParent = false;
        if (SVGSVGElement* p = parentSVG())
            p->tearDown(rect, context);
    }
}

void SVGSVGElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    if (m_active)
        return; // reached again through a reference while drawing
    context.setStrokeColor(QColor::fromRgbF(0, 0, 0, 0));
    context.setFillColor(QColor::fromRgbF(0, 0, 0, 1));
    setUp(rect, context);
    const APPEntryTable* table = entries;
    if (!table && ownerElement() && ownerElement()->m_workManager)
        table = ownerElement()->m_workManager->currentPageEntryElements();
    drawChildren(rect, context, table);
    tearDown(rect, context);
}

void SVGSVGElement::getElementDataOnTransform(QTransform* transform, SVGClipPathList* clipPaths, float* opacity)
{
    SVGSVGElement* p = parentSVG();
    if (!p)
        return;
    *transform = *transform * QTransform::fromTranslate(m_x.value_or(0), m_y.value_or(0));
    p->getElementDataOnTransform(transform, clipPaths, opacity);
}
