// Definitions: built and measured like any container, never drawn in place; their elements
// are reached through the id table.
#pragma once

#include "workdocs/svg/SVGContainerElement.h"

class SVGDefsElement : public SVGContainerElement {
public:
    void willDrawRect(const QRectF&, platform::CGContext&) override {}
    void drawRect(const QRectF&, platform::CGContext&, const APPEntryTable*) override {}
    void didDrawRect(const QRectF&, platform::CGContext&) override {}
};
