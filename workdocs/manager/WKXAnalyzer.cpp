/*
 * Takes a page document apart into drawing layers, controls, image slots and text boxes.
 * analyzeWKX stores the mode and has analyzeRenderElement build the live render tree, whose direct
 * SVG children are then handed one by one to analyzeSVGElement. There each placeholder is
 * classified by containedControlType, which follows the figure's expression to an entry, and
 * measured by analyzeForeignObject. The mode and the work manager are the state shared along this
 * path, so both must be set before the render layer is analysed. The slot and text-box analyses
 * are static and depend on neither.
 */
#include "workdocs/manager/WKXAnalyzer.h"

#include "platform/xml/XPath.h"
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/layout/APPAPPElement.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/layout/WKXFigureElement.h"
#include "workdocs/manager/WKXTreeSearch.h"
#include "workdocs/svg/SVGForeignObjectElement.h"
#include "workdocs/svg/SVGSVGElement.h"

#include <QDir>

#include <vector>

using platform::NSXMLElement;
using platform::NSXMLNode;
using platform::XPath;

namespace {

SVGForeignObjectElement* firstForeignObject(const NSXMLNode* element)
{
    return firstDescendantOfType<SVGForeignObjectElement>(element);
}

// Direct children only, in document order, which is also the order the callers rely on to tell
// back from front. The pointers stay owned by the tree.
std::vector<SVGSVGElement*> layersOf(const NSXMLNode* element)
{
    std::vector<SVGSVGElement*> out;
    for (const auto& c : element->children())
        if (auto* layer = dynamic_cast<SVGSVGElement*>(c.get()))
            out.push_back(layer);
    return out;
}

// An absent or empty attribute is a valid 0; text that is no number also gives 0 but sets `ok` to
// false.
int intAttribute(const NSXMLElement* e, const char* name, bool* ok = nullptr)
{
    bool parsed = true;
    const QString text = e->attribute(QLatin1String(name));
    const int v = text.isEmpty() ? 0 : text.trimmed().toInt(&parsed);
    if (ok)
        *ok = parsed;
    return v;
}

} // namespace

std::optional<WKXLayoutAnalysis> WKXAnalyzer::analyzeWKX(WKXPageDocument* document, int analysisMode)
{
    if (!document)
        return std::nullopt;
    m_analysisMode = analysisMode;
    return analyzeRenderElement(document);
}

// Works in the mode of the last analyzeWKX call, page mode at first. No render element gives none,
// while a render layer that cannot be built gives an empty analysis.
std::optional<WKXLayoutAnalysis> WKXAnalyzer::analyzeRenderElement(WKXPageDocument* document)
{
    NSXMLElement* page = document ? document->page() : nullptr;
    NSXMLElement* render = page ? page->firstChildElement(QStringLiteral("render")) : nullptr;
    if (!render)
        return std::nullopt;
    WKXLayoutAnalysis analysis;
    SVGSVGElement* root = document->buildRenderLayer(m_analysisMode == kBackgroundMode, m_workManager);
    if (!root)
        return analysis;
    const std::vector<SVGSVGElement*> layers = layersOf(root);
    size_t first = 0;
    if (!layers.empty()) {
        SVGForeignObjectElement* placeholder = firstForeignObject(layers.front());
        // Only the first layer can be the page's background, and only in page mode, since
        // containedControlType reports no background otherwise. It is then kept out of the drawing
        // list: of three layers, two become drawing records.
        if (placeholder && containedControlType(placeholder, nullptr) == WKXControlRecord::kBackground) {
            if (auto record = analyzeSVGElement(layers.front()); record && record->control)
                analysis.backgroundInfo = record->control;
            first = 1;
        }
    }
    for (size_t i = first; i < layers.size(); ++i)
        if (auto record = analyzeSVGElement(layers[i]))
            analysis.drawingInfoList.push_back(*record);
    return analysis;
}

// Sorts the nested SVG children around the control: drawing A, a placeholder, drawing B become
// back A, the control and front B. A layer without nested SVG children is itself either the
// control or the back drawing.
std::optional<WKXLayerRecord> WKXAnalyzer::analyzeSVGElement(SVGElement* layer)
{
    if (!layer)
        return std::nullopt;
    WKXLayerRecord record;
    const std::vector<SVGSVGElement*> children = layersOf(layer);
    if (children.empty()) {
        SVGForeignObjectElement* placeholder = firstForeignObject(layer);
        // A placeholder whose entry is of no known kind counts as plain drawing, as a background
        // entry does in background mode.
        if (placeholder && containedControlType(placeholder, nullptr) != WKXControlRecord::kNone)
            record.control = analyzeForeignObject(placeholder);
        else
            record.back = layer;
        return record;
    }
    for (SVGSVGElement* child : children) {
        SVGForeignObjectElement* placeholder = firstForeignObject(child);
        if (placeholder && containedControlType(placeholder, nullptr) != WKXControlRecord::kNone)
            record.control = analyzeForeignObject(placeholder);
        else if (!record.back && !record.control)
            record.back = child;
        else
            record.front = child;
    }
    if (!record.back && !record.control && !record.front)
        return std::nullopt;
    return record;
}

// Reads the place from the transform, clip paths and opacity gathered for the placeholder; the
// translation part becomes the origin. A null placeholder gives a default record of type none.
WKXControlRecord WKXAnalyzer::analyzeForeignObject(SVGElement* placeholder)
{
    WKXControlRecord record;
    if (!placeholder)
        return record;
    QTransform transform;
    SVGClipPathList clips;
    float opacity = 1.0f;
    placeholder->getElementDataOnTransform(&transform, &clips, &opacity);
    // From the transform's first column, so that scaling cannot bend the angle.
    record.rotate = SVGForeignObjectElement::rotationOfTransform(transform);
    record.origin = QPointF(transform.dx(), transform.dy());
    record.size = placeholder->mObjectBoundingBox().size();
    record.opacity = opacity;
    record.clipPaths = std::move(clips);
    // The callers looked up the type without the name; this second lookup fills in the name as
    // well.
    record.type = containedControlType(placeholder, &record.entryName);
    return record;
}

// Finds the kind of control by way of the first figure among the direct children and the entry its
// expression selects. `entryName` may be null; otherwise it is cleared first, so that a failed
// lookup leaves no old name behind.
int WKXAnalyzer::containedControlType(const SVGElement* placeholder, QString* entryName) const
{
    if (entryName)
        *entryName = QString();
    if (!placeholder)
        return WKXControlRecord::kNone;
    const WKXFigureElement* figure = nullptr;
    for (const auto& c : placeholder->children())
        if ((figure = dynamic_cast<const WKXFigureElement*>(c.get())))
            break;
    if (!figure || !figure->src())
        return WKXControlRecord::kNone;
    NSXMLElement* entry = nullptr;
    // The expression is evaluated from the figure and may select several nodes; the first element
    // wins.
    for (NSXMLNode* n : XPath::nodesForXPath(figure, *figure->src(), WKXFigureElement::kExpressionBudget))
        if (n->isElement()) {
            entry = static_cast<NSXMLElement*>(n);
            break;
        }
    if (!entry)
        return WKXControlRecord::kNone;
    // Set before the kind is known, so a name can come back together with type none.
    if (entryName)
        *entryName = entry->attribute(QStringLiteral("name"));
    // The element name decides before the "type" attribute does, so a slot entry is an image slot
    // whatever its type says.
    if (entry->name().compare(QLatin1String("tqv:entry"), Qt::CaseInsensitive) == 0)
        return WKXControlRecord::kImageSlot;
    const QString type = entry->attribute(QStringLiteral("type"));
    if (type.compare(QLatin1String("bg"), Qt::CaseInsensitive) == 0)
        return m_analysisMode == kPageMode ? WKXControlRecord::kBackground : WKXControlRecord::kNone;
    if (type.compare(QLatin1String("textbox"), Qt::CaseInsensitive) == 0)
        return WKXControlRecord::kTextbox;
    if (type.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0)
        return WKXControlRecord::kCustom;
    return WKXControlRecord::kNone;
}

// Walks the slot entries in document order. A single slot without an image gives up the whole
// result, not just that slot. The checks are for null strings, so an empty page id is accepted.
std::optional<WKXSlotRecords> WKXAnalyzer::analyzeImageSlots(const platform::NSXMLDocument* document, const QString& pageId,
                                                             const QString& projectDirectoryPath)
{
    if (!document || pageId.isNull() || projectDirectoryPath.isNull())
        return std::nullopt;
    WKXSlotRecords records;
    const QDir srcimage(QDir(projectDirectoryPath).filePath(QStringLiteral("work/srcimage")));
    int index = 0;
    for (NSXMLNode* n : XPath::nodesForXPath(document, QStringLiteral("/wkx/child::*/page/tqv:tqvPage/tqv:entry"))) {
        // The cast holds because the last step of the path selects by name, which yields elements
        // only.
        auto* entry = static_cast<NSXMLElement*>(n);
        NSXMLElement* image = entry->firstDescendant(QStringLiteral("tqv:image"));
        if (!image)
            return std::nullopt;
        QVariantMap record;
        const QString href = image->attribute(QStringLiteral("xlink:href"));
        // Only the file name counts: a reference cannot lead out of "srcimage".
        const QString name = href.mid(href.lastIndexOf(u'/') + 1);
        // Without a photograph the key is still present, with an empty string that is not null.
        record.insert(QStringLiteral("xlink:href"), href.isEmpty() ? QString("") : srcimage.filePath(name));
        // Numbered from 0 by position: the second slot of page "p3" gets "p3_imageSlot_1".
        record.insert(QStringLiteral("objectData_ID"), QStringLiteral("%1_imageSlot_%2").arg(pageId).arg(index));
        bool ok = false;
        const int angle = intAttribute(image, "angle", &ok);
        // Accepts 0, 90, 180, 270 and 360. A missing angle reads as 0 and passes; with 45 or
        // unreadable text the record gets neither angle nor crop.
        if (ok && angle >= 0 && angle <= 360 && angle % 90 == 0) {
            record.insert(QStringLiteral("angle"), angle);
            NSXMLElement* policy = entry->firstDescendant(QStringLiteral("tqv:trimPolicy"));
            // A crop is used only for borderless slots; no policy, or one without a border
            // attribute, counts as borderless.
            const bool cropApplies = !policy || !policy->hasAttribute(QStringLiteral("border"))
                                     || policy->attribute(QStringLiteral("border")) == QLatin1String("borderless");
            NSXMLElement* crop = image->firstChildElement(QStringLiteral("tqv:crop"));
            if (cropApplies && crop) {
                // A side that is missing reads as 0, so a crop may name just the sides it cuts.
                const int top = intAttribute(crop, "top"), bottom = intAttribute(crop, "bottom");
                const int left = intAttribute(crop, "left"), right = intAttribute(crop, "right");
                if (WKXPageDocument::isValidCrop(top, bottom, left, right))
                    record.insert(QStringLiteral("tqv:crop"),
                                  QVariantMap { { QStringLiteral("top"), top }, { QStringLiteral("bottom"), bottom },
                                                { QStringLiteral("left"), left }, { QStringLiteral("right"), right } });
            }
        }
        // Of several slots with one name the last record stays, though each has used up a number.
        records.insert(entry->attribute(QStringLiteral("name")), record);
        ++index;
    }
    return records;
}

std::optional<WKXTextboxRecords> WKXAnalyzer::analyzeAPPElement(WKXPageDocument* document, const QString& pageId,
                                                                bool forBackground)
{
    NSXMLElement* page = document ? document->page() : nullptr;
    if (!page)
        return std::nullopt;
    // Either a layout layer the document already has or an "app" child still to be converted is
    // enough to go on.
    if (!document->appElement() && !page->firstChildElement(QStringLiteral("app")))
        return std::nullopt;
    // Must come before the search below, which takes only entries that are layout elements.
    APPAPPElement* app = document->buildAppLayer(forBackground);
    if (!app || pageId.isNull())
        return std::nullopt;
    WKXTextboxRecords records;
    int count = 0;
    for (NSXMLNode* n : XPath::nodesForXPath(document->document(), QStringLiteral("//entry[@type='textbox']"))) {
        auto* entry = dynamic_cast<APPEntryElement*>(n);
        if (!entry)
            continue;
        const QString name = entry->attrName().value_or(QString());
        auto it = records.find(name);
        // Entries of the same name share one record, and only a new name uses up a number: title,
        // body, title on page "p3" give "p3_textbox_0" and "p3_textbox_1", the second title adding
        // its settings to the first record.
        if (it == records.end())
            it = records.insert(name, { { QStringLiteral("objectData_ID"), QStringLiteral("%1_textbox_%2").arg(pageId).arg(count++) } });
        entry->getControlInfoByDictionary(&*it);
    }
    return records;
}
