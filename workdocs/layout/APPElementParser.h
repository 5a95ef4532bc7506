// Builds a layout element from an XML element of the "app" layer, its class chosen by the
// element's name; names outside the table (and everything under them) are left out. Nesting
// deeper than kMaxDepth is left out as well.
#pragma once

#include "platform/xml/NSXMLElement.h"
#include "workdocs/layout/WKXDrawable.h"

#include <memory>

class APPElementParser {
public:
    APPElementParser() = delete;

    static constexpr int kMaxDepth = 256;

    static std::unique_ptr<platform::NSXMLElement> elementWithXMLElement(platform::NSXMLElement& source,
                                                                         APPEntryTable* table, bool isBackground);
};
