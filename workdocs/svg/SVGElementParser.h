// Builds an SVG element of the subset from an XML element, its class chosen by the element's
// qualified name (exactly, case-sensitively). Any other name, a foreignObject for another
// extension, and nesting deeper than kMaxDepth give none: the caller skips the subtree.
#pragma once

#include "platform/xml/NSXMLElement.h"

#include <memory>

class SVGElement;
class SVGSVGElement;

class SVGElementParser {
public:
    SVGElementParser() = delete;

    static constexpr int kMaxDepth = 256;

    static std::unique_ptr<SVGElement> elementWithXMLElement(const platform::NSXMLElement& source, SVGSVGElement* owner,
                                                             bool isBackground);
    // The page format's namespace URI, which foreignObjects may require.
    static QString formatNamespaceURI();
};
