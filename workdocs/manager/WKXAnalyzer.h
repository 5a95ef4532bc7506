// The page analyser: reads a document of the layout format and tells what the page is made
// of. From the render layer (turned into the live SVG tree) it takes the drawing layers and
// the placeholders through which editable controls sit between them; from the slot layer the
// image slots with their photographs, rotations and crops; from the layout layer (turned
// into layout elements) the text boxes. Template pages are analysed in page mode, background
// files in background mode, where a background entry is no control. Placeholders name their
// entry by an XPath expression of the document, evaluated with a node budget.
#pragma once

#include "workdocs/manager/WKXLayoutAnalysis.h"

#include <QString>

#include <optional>

namespace platform {
class NSXMLDocument;
}
class IWKXEntrySource;
class SVGElement;
class WKXPageDocument;

class WKXAnalyzer {
public:
    enum Mode { kPageMode = 0, kBackgroundMode = 1 };

    std::optional<WKXLayoutAnalysis> analyzeWKX(WKXPageDocument* document, int analysisMode);
    std::optional<WKXLayoutAnalysis> analyzeRenderElement(WKXPageDocument* document);
    // Nothing for a layer that has neither a control nor anything to draw.
    std::optional<WKXLayerRecord> analyzeSVGElement(SVGElement* layer);
    WKXControlRecord analyzeForeignObject(SVGElement* placeholder);
    int containedControlType(const SVGElement* placeholder, QString* entryName) const;

    // Entry name to slot record; none when a slot has no image element (or no argument).
    static std::optional<WKXSlotRecords> analyzeImageSlots(const platform::NSXMLDocument* document, const QString& pageId,
                                                           const QString& projectDirectoryPath);
    // Turns the page's "app" element into layout elements (filling the document's entry
    // table unless for a background) and gives the text-box records; none without a page
    // id (the layer is converted all the same) or without an "app".
    static std::optional<WKXTextboxRecords> analyzeAPPElement(WKXPageDocument* document, const QString& pageId,
                                                              bool forBackground);

    IWKXEntrySource* workManager() const { return m_workManager; }
    void setWorkManager(IWKXEntrySource* manager) { m_workManager = manager; }
    int analysisMode() const { return m_analysisMode; }

private:
    IWKXEntrySource* m_workManager = nullptr;
    int m_analysisMode = kPageMode;
};
