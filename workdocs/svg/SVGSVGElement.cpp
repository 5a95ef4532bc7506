/*
 * Builds the tree of svg layers and draws each in its parents' coordinates, while the root keeps
 * what they share: the id table, the entry source and the expansion budget. Drawing opens a budget
 * pass, sets up the layer and any idle parents, draws the children and undoes the set-up in
 * reverse. Measuring opens a pass too, so both are held to the same limit. Nested layers reach the
 * shared state through their owner, which is the root at every depth.
 */
#include "workdocs/svg/SVGSVGElement.h"

#include "platform/xml/NSXMLDocument.h"
#include "workdocs/format/WKXAttributeFormatter.h"

#include <algorithm>
#include <vector>

namespace {

// The root whose measuring or drawing is in progress on this thread.
thread_local SVGSVGElement* t_passRoot = nullptr;

// The cost of the subtree's elements, summed until it passes `limit`.
qint64 countElements(const platform::NSXMLElement& top, qint64 limit)
{
    // An explicit stack replaces recursion, so a deeply nested tree cannot exhaust the call stack.
    // The loop ends once the sum passes the limit; the result is then only known to be too large,
    // not the full cost.
    qint64 n = 0;
    std::vector<const platform::NSXMLNode*> stack { &top };
    while (!stack.empty() && n <= limit) {
        const platform::NSXMLNode* node = stack.back();
        stack.pop_back();
        if (!node->isElement())
            continue;
        const auto* e = dynamic_cast<const SVGElement*>(node);
        n += e ? e->expansionCost() : 1;
        for (const auto& c : node->children())
            stack.push_back(c.get());
    }
    return n;
}

} // namespace

// One measuring or drawing of a root's tree: the outermost one for that root starts the
// root's expansion budget afresh.
class SVGSVGElement::Pass {
public:
    explicit Pass(SVGSVGElement* root)
        : m_outer(t_passRoot)
    {
        // A nested layer's pass names the same root and so changes nothing; resetting there would
        // give each layer a fresh budget.
        if (root && root != t_passRoot) {
            root->m_expanded = 0;
            root->m_expansionRefused = false;
            t_passRoot = root;
        }
    }
    // Only the root in force is restored. The counters stay as they are, so a refusal can still be
    // asked about after the pass.
    ~Pass() { t_passRoot = m_outer; }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

private:
    SVGSVGElement* m_outer;
};

void SVGSVGElement::initWithXMLElement(const platform::NSXMLElement& source, SVGSVGElement* owner, bool isBackground,
                                       IWKXEntrySource* manager)
{
    // Without an owner the element hands itself on as owner, which is what makes it a root.
    SVGSVGElement* root = owner ? owner : this;
    m_workManager = manager;
    // The source's own document comes first; the owner's DTD serves sources that belong to no
    // document.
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
        // The owner passed on is the root, not this layer, so layers at any depth share one id
        // table and one budget.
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
    // Only references within the document resolve: "#a" looks up "a", and an unknown id gives
    // null.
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
    // Noted before the parent's set-up marks it active, so that the tear-down knows whether this
    // layer started it. The recursion climbs to the nearest parent already drawing, and the
    // outermost transform is applied first.
    m_setUpParent = p && !p->m_active;
    if (m_setUpParent)
        p->setUp(rect, context);
    SVGContainerElement::willDrawRect(rect, context);
    // A root's own x and y are not applied; only nested layers are shifted.
    if (p)
        context.translateCTM(m_x.value_or(0), m_y.value_or(0));
    if (m_width && m_height) {
        setMObjectBoundingBox(QRectF(0, 0, *m_width, *m_height));
        context.clipToRect(QRectF(0, 0, *m_width, *m_height));
        // Both sides must differ from zero because they are divisors. With width 200 and a view
        // box 100 wide starting at x 20, the scale is 2 and the shift -20, so x 20 lands at 0 and
        // x 70 at 100. Each axis has its own scale.
        if (m_viewBox.width() != 0 && m_viewBox.height() != 0) {
            context.scaleCTM(*m_width / m_viewBox.width(), *m_height / m_viewBox.height());
            context.translateCTM(-m_viewBox.x(), -m_viewBox.y());
        }
    }
    m_active = true;
}

void SVGSVGElement::tearDown(const QRectF& rect, platform::CGContext& context)
{
    // This layer's state is undone before its parent's, the reverse of the set-up, and only a
    // parent that this layer set up is torn down.
    m_active = false;
    SVGContainerElement::didDrawRect(rect, context);
    if (m_setUpParent) {
        m_setUpParent = false;
        if (SVGSVGElement* p = parentSVG())
            p->tearDown(rect, context);
    }
}

bool SVGSVGElement::spendExpansion(const platform::NSXMLElement& target, qint64 devicePixels)
{
    // One refusal holds for the rest of the pass, even for a target that would still fit.
    if (m_expansionRefused)
        return false;
    const qint64 left = kMaxExpandedElements - m_expanded;
    // Painting 1000 by 1000 pixels costs 244, as the division drops the remainder, plus the
    // subtree's own cost. Only costs that fit are ever added, so what is left cannot go below
    // zero.
    const qint64 n = std::max<qint64>(devicePixels, 0) / kPixelsPerElement + countElements(target, left);
    if (n > left) {
        m_expansionRefused = true;
        return false;
    }
    m_expanded += n;
    return true;
}

void SVGSVGElement::calculateBoundingBox()
{
    // Measured as part of its root, a nested layer goes on spending the root's current budget.
    Pass pass(ownerElement());
    SVGContainerElement::calculateBoundingBox();
}

void SVGSVGElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    if (m_active)
        return; // reached again through a reference while drawing
    Pass pass(ownerElement());
    // Children start from an invisible stroke and an opaque black fill unless they set their own.
    context.setStrokeColor(QColor::fromRgbF(0, 0, 0, 0));
    context.setFillColor(QColor::fromRgbF(0, 0, 0, 1));
    setUp(rect, context);
    // A table passed in wins; otherwise the root's entry source supplies that of the current page.
    // With neither, the children are drawn with a null table.
    const APPEntryTable* table = entries;
    if (!table && ownerElement() && ownerElement()->m_workManager)
        table = ownerElement()->m_workManager->currentPageEntryElements();
    drawChildren(rect, context, table);
    tearDown(rect, context);
}

// Adds the offsets of the nested layers on the way up: layers at x 10 and x 5 inside each other
// shift by 15. The root ends the climb and adds nothing; clip paths and opacity are handed on
// unchanged.
void SVGSVGElement::getElementDataOnTransform(QTransform* transform, SVGClipPathList* clipPaths, float* opacity)
{
    SVGSVGElement* p = parentSVG();
    if (!p)
        return;
    *transform = *transform * QTransform::fromTranslate(m_x.value_or(0), m_y.value_or(0));
    p->getElementDataOnTransform(transform, clipPaths, opacity);
}
