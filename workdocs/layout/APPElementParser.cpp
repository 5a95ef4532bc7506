/*
 * Picks a class for a source element by its exact, case-sensitive name and has the new object read
 * itself from the source. That reading calls back here for the child elements, so one outer call
 * builds a whole subtree, with a per-thread counter limiting the recursion.
 */
#include "workdocs/layout/APPElementParser.h"

#include "workdocs/layout/APPCellElement.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/layout/APPFCellElement.h"
#include "workdocs/layout/APPFImageboxElement.h"
#include "workdocs/layout/APPFSTextElement.h"
#include "workdocs/layout/APPFTextboxElement.h"
#include "workdocs/layout/APPImageboxElement.h"
#include "workdocs/layout/APPParamElement.h"
#include "workdocs/layout/APPPropertyElement.h"
#include "workdocs/layout/APPSTextElement.h"
#include "workdocs/layout/APPTextboxElement.h"
#include "workdocs/layout/WKXFigureElement.h"

namespace {

// Counts the initWithXMLElement calls opened below and still running on this thread.
thread_local int t_depth = 0;

std::unique_ptr<APPElement> newElementNamed(const QString& name)
{
    if (name == QLatin1String("cell")) return std::make_unique<APPCellElement>();
    if (name == QLatin1String("fcell")) return std::make_unique<APPFCellElement>();
    if (name == QLatin1String("entry")) return std::make_unique<APPEntryElement>();
    if (name == QLatin1String("fimagebox")) return std::make_unique<APPFImageboxElement>();
    if (name == QLatin1String("imagebox")) return std::make_unique<APPImageboxElement>();
    if (name == QLatin1String("param")) return std::make_unique<APPParamElement>();
    if (name == QLatin1String("property")) return std::make_unique<APPPropertyElement>();
    if (name == QLatin1String("fstext")) return std::make_unique<APPFSTextElement>();
    if (name == QLatin1String("stext")) return std::make_unique<APPSTextElement>();
    if (name == QLatin1String("ftextbox")) return std::make_unique<APPFTextboxElement>();
    if (name == QLatin1String("textbox")) return std::make_unique<APPTextboxElement>();
    return nullptr;
}

} // namespace

std::unique_ptr<platform::NSXMLElement> APPElementParser::elementWithXMLElement(platform::NSXMLElement& source,
                                                                                APPEntryTable* table,
                                                                                bool isBackground)
{
    // Tested before anything is built: with 256 calls open, the next nested element gives null and
    // its parent goes on without it.
    if (t_depth >= kMaxDepth)
        return nullptr;
    // A figure is built by its own class and is not given the entry table.
    if (source.name() == QLatin1String("figure"))
        return WKXFigureElement::newWithXMLElement(source, isBackground);
    std::unique_ptr<APPElement> element = newElementNamed(source.name());
    if (!element)
        return nullptr;
    // Raised only around the reading, so siblings see the same depth and only nesting adds to it.
    ++t_depth;
    element->initWithXMLElement(source, table, isBackground);
    --t_depth;
    return element;
}
