// A document of the layout format with its live layers: the page found at
// "/wkx/child::*/page", its "app" element turned into layout elements (with the page's entry
// table) and the first child of its "render" element turned into the SVG root, measured.
// It draws the page, and writes it back with the layout model serialised and without the
// render layer. Also the format's small rules: splitting a page reference, the page type,
// and whether a slot's crop applies.
#pragma once

#include "platform/xml/NSXMLDocument.h"
#include "workdocs/layout/WKXDrawable.h"

#include <QImage>
#include <QSizeF>

#include <memory>

class APPAPPElement;
class IWKXEntrySource;
class SVGSVGElement;
class WKXPictureCache;

class WKXPageDocument {
public:
    explicit WKXPageDocument(std::unique_ptr<platform::NSXMLDocument> document);
    ~WKXPageDocument();

    // Read leniently; none for a file that is missing or does not parse.
    static std::unique_ptr<WKXPageDocument> load(const QString& path);
    static std::unique_ptr<WKXPageDocument> fromData(const QByteArray& data);

    platform::NSXMLDocument* document() const { return m_document.get(); }
    platform::NSXMLElement* page() const;

    // Builds both layers (references resolve in the reference scope in force). A background
    // fills no entry table.
    void buildLayers(bool isBackground, IWKXEntrySource* manager = nullptr);
    // The layout layer alone: the page's first "app" becomes layout elements, the page's last
    // child, filling the entry table. None when the page has no "app".
    APPAPPElement* buildAppLayer(bool isBackground);
    // The render layer alone: the first child of the page's first "render" becomes the SVG
    // root, measured. None when there is no such svg element.
    SVGSVGElement* buildRenderLayer(bool isBackground, IWKXEntrySource* manager = nullptr);
    APPAPPElement* appElement() const { return m_app; }
    // The SVG root under the page's render element, wherever that element came from (a
    // template page's render layer moves between the pages made from it).
    SVGSVGElement* svgRoot() const;
    const APPEntryTable& entryTable() const { return m_entries; }
    // The root's width and height, none when it has no such size.
    QSizeF pageSize() const;

    // Draws the render layer (and through it the layout entries) in page units.
    void draw(platform::CGContext& context) const;
    // The file the document was read from, empty for one read from data.
    const QString& filePath() const { return m_filePath; }
    // Why the last measuring (at building) or drawing left part of the page out, naming the
    // file: its references need more than the render layer's expansion budget. Empty when
    // nothing was left out.
    QString expansionProblem() const;

    // The page drawn on white at `scale` pixels per point; none, with the reason in `error`,
    // for a page without a size, one whose picture would pass kMaxRenderPixels, or one whose
    // references passed the expansion budget in drawing (expansionProblem).
    static constexpr qint64 kMaxRenderPixels = qint64(64) << 20;
    QImage renderImage(qreal scale, QString* error = nullptr) const;

    // The document text as saved: the layout model written back, no render element.
    QByteArray xmlDataForSaving();
    bool saveTo(const QString& path, QString* error = nullptr);

    // "../../template/wkx/A.wkx#P1" gives the template file path (without "#P1"), the file
    // name "A.wkx" and the page id "P1"; without "#" the id is empty.
    static void splitPageReference(const QString& href, QString* filePath, QString* fileName, QString* pageId);
    // 0 none, 1 frontcover, 2 page, 3 spread, 4 backcover, 5 disk, 6 jacket; the last
    // "pageType" property with a known value wins.
    static int pageType(const platform::NSXMLElement* page);
    // Each edge 0 to 9999, top + bottom and left + right each at most 9999.
    static bool isValidCrop(int top, int bottom, int left, int right);

private:
    std::unique_ptr<platform::NSXMLDocument> m_document;
    QString m_filePath;
    // One decoding of each picture for both layers, and one budget.
    std::shared_ptr<WKXPictureCache> m_pictures;
    APPEntryTable m_entries;
    APPAPPElement* m_app = nullptr;
};
