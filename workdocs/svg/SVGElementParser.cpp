/*
 * Turns XML elements into the typed tree, choosing the class by name and then letting the new
 * element fill itself in. Building is recursive: initWithXMLElement reads the attributes and calls
 * back into elementWithXMLElement for each child element, so a whole subtree comes from one outer
 * call. A per-thread depth count spans those nested calls and bounds the recursion. A null result
 * at any level drops that element with its subtree, while its siblings are still built.
 */
#include "workdocs/svg/SVGElementParser.h"

#include "templates/utility/WKXNamespaces.h"
#include "workdocs/svg/SVGCircleElement.h"
#include "workdocs/svg/SVGClipPathElement.h"
#include "workdocs/svg/SVGDefsElement.h"
#include "workdocs/svg/SVGEllipseElement.h"
#include "workdocs/svg/SVGForeignObjectElement.h"
#include "workdocs/svg/SVGGElement.h"
#include "workdocs/svg/SVGImageElement.h"
#include "workdocs/svg/SVGLineElement.h"
#include "workdocs/svg/SVGLinearGradientElement.h"
#include "workdocs/svg/SVGPathElement.h"
#include "workdocs/svg/SVGPatternElement.h"
#include "workdocs/svg/SVGPolygonElement.h"
#include "workdocs/svg/SVGPolylineElement.h"
#include "workdocs/svg/SVGRadialGradientElement.h"
#include "workdocs/svg/SVGRectElement.h"
#include "workdocs/svg/SVGTextElement.h"
#include "workdocs/svg/SVGUseElement.h"

namespace {

// Number of elements being initialised on this thread's stack right now, not the number built; it
// falls back as each one finishes, so siblings start from the same depth.
thread_local int t_depth = 0;

std::unique_ptr<SVGElement> newElementNamed(const platform::NSXMLElement& source)
{
    const QString& n = source.name();
    if (n == QLatin1String("switch") || n == QLatin1String("g")) return std::make_unique<SVGGElement>();
    if (n == QLatin1String("defs")) return std::make_unique<SVGDefsElement>();
    if (n == QLatin1String("clipPath")) return std::make_unique<SVGClipPathElement>();
    if (n == QLatin1String("rect")) return std::make_unique<SVGRectElement>();
    if (n == QLatin1String("circle")) return std::make_unique<SVGCircleElement>();
    if (n == QLatin1String("ellipse")) return std::make_unique<SVGEllipseElement>();
    if (n == QLatin1String("line")) return std::make_unique<SVGLineElement>();
    if (n == QLatin1String("polyline")) return std::make_unique<SVGPolylineElement>();
    if (n == QLatin1String("polygon")) return std::make_unique<SVGPolygonElement>();
    if (n == QLatin1String("path")) return std::make_unique<SVGPathElement>();
    if (n == QLatin1String("image")) return std::make_unique<SVGImageElement>();
    if (n == QLatin1String("linearGradient")) return std::make_unique<SVGLinearGradientElement>();
    if (n == QLatin1String("radialGradient")) return std::make_unique<SVGRadialGradientElement>();
    if (n == QLatin1String("pattern")) return std::make_unique<SVGPatternElement>();
    if (n == QLatin1String("text")) return std::make_unique<SVGTextElement>();
    if (n == QLatin1String("use")) return std::make_unique<SVGUseElement>();
    if (n == QLatin1String("foreignObject")) {
        // The whole value is compared, so a list naming several extensions is refused too; without
        // the attribute the element is accepted.
        if (source.hasAttribute(QStringLiteral("requiredExtensions"))
            && source.attribute(QStringLiteral("requiredExtensions")) != WKXNamespaces::kFormatURI)
            return nullptr;
        return std::make_unique<SVGForeignObjectElement>();
    }
    return nullptr;
}

} // namespace

QString SVGElementParser::formatNamespaceURI()
{
    return WKXNamespaces::kFormatURI;
}

std::unique_ptr<SVGElement> SVGElementParser::elementWithXMLElement(const platform::NSXMLElement& source,
                                                                    SVGSVGElement* owner, bool isBackground)
{
    // The outermost call sees 0, so 256 nested levels are built and an element on level 257, which
    // sees 256, is refused.
    if (t_depth >= kMaxDepth)
        return nullptr;
    std::unique_ptr<SVGElement> element = newElementNamed(source);
    if (!element)
        return nullptr;
    ++t_depth;
    // During this call the element may pass its own raw pointer to the owner under its id. Moving
    // the unique_ptr afterwards leaves the object at the same address.
    element->initWithXMLElement(source, owner, isBackground);
    --t_depth;
    return element;
}
