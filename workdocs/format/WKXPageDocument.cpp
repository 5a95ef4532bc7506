/*
 * Holds one page as an XML tree, replaces its plain "app" and "render/svg" elements with typed
 * ones, draws the page and writes it back. load or fromData comes first, then buildLayers; until
 * the render layer is built, pageSize is empty, draw does nothing and renderImage refuses. Both
 * layers share one picture cache, and the entry table handed to the app layer while building is
 * passed on to the render layer when drawing. The typed elements belong to the tree, so the
 * pointers given out are valid only as long as they stay in it.
 */
#include "workdocs/format/WKXPageDocument.h"

#include "platform/core/SecureFile.h"
#include "platform/xml/XPath.h"
#include "workdocs/layout/APPAPPElement.h"
#include "workdocs/svg/SVGSVGElement.h"

#include <QFileInfo>
#include <QPainter>

#include <cmath>

WKXPageDocument::WKXPageDocument(std::unique_ptr<platform::NSXMLDocument> document)
    : m_document(std::move(document)), m_pictures(std::make_shared<WKXPictureCache>())
{
}

WKXPageDocument::~WKXPageDocument()
{
    // The entry table refers into the tree: clear it before the tree goes.
    m_entries.clear();
}

// Gives null when the document can't be read. The path is kept so that expansionProblem can name
// the file; a page from fromData has none and is called "The page".
std::unique_ptr<WKXPageDocument> WKXPageDocument::load(const QString& path)
{
    auto doc = platform::NSXMLDocument::fromFile(path);
    if (!doc)
        return nullptr;
    auto page = std::make_unique<WKXPageDocument>(std::move(doc));
    page->m_filePath = path;
    return page;
}

std::unique_ptr<WKXPageDocument> WKXPageDocument::fromData(const QByteArray& data)
{
    auto doc = platform::NSXMLDocument::fromData(data);
    if (!doc)
        return nullptr;
    return std::make_unique<WKXPageDocument>(std::move(doc));
}

// Finds the first "page" whose parent is any child of the root "wkx", whatever that parent is
// called. Gives null if there is none, and callers test for that.
platform::NSXMLElement* WKXPageDocument::page() const
{
    return platform::XPath::firstElementForXPath(m_document.get(), QStringLiteral("/wkx/child::*/page"));
}

void WKXPageDocument::buildLayers(bool isBackground, IWKXEntrySource* manager)
{
    buildAppLayer(isBackground);
    buildRenderLayer(isBackground, manager);
}

APPAPPElement* WKXPageDocument::buildAppLayer(bool isBackground)
{
    // A second call returns the element already built, whatever isBackground says this time.
    if (m_app)
        return m_app;
    platform::NSXMLElement* p = page();
    platform::NSXMLElement* source = p ? p->firstChildElement(QStringLiteral("app")) : nullptr;
    if (!source)
        return nullptr;
    // The new element is filled from the plain one before that is detached. The plain one has to
    // go: xmlDataForSaving looks at the first "app" child, and would find it instead of the typed
    // element and skip serializeAttributes.
    auto app = std::make_unique<APPAPPElement>();
    app->setPictureCache(m_pictures);
    app->initWithXMLElement(*source, isBackground ? nullptr : &m_entries, isBackground);
    source->detach();
    // Taken before the move, which leaves `app` empty. The page owns the element from then on;
    // m_app only points to it.
    m_app = app.get();
    p->addChild(std::move(app));
    return m_app;
}

SVGSVGElement* WKXPageDocument::buildRenderLayer(bool isBackground, IWKXEntrySource* manager)
{
    // The tree itself tells whether the layer exists, so there is no separate pointer to keep in
    // step.
    if (SVGSVGElement* built = svgRoot())
        return built;
    platform::NSXMLElement* p = page();
    platform::NSXMLElement* render = p ? p->firstChildElement(QStringLiteral("render")) : nullptr;
    if (!render)
        return nullptr;
    const auto kids = render->childElements();
    // Only the first child element of "render" is considered; if it is anything but "svg", no
    // layer is built, even if an "svg" follows.
    if (kids.empty() || kids.front()->name() != QLatin1String("svg"))
        return nullptr;
    auto root = std::make_unique<SVGSVGElement>();
    root->setPictureCache(m_pictures);
    root->initWithXMLElement(*kids.front(), nullptr, isBackground, manager);
    kids.front()->detach();
    SVGSVGElement* built = root.get();
    render->addChild(std::move(root));
    built->calculateBoundingBox();
    return built;
}

// Recognises the built root by its type, so a plain "svg" element that has not been replaced yet
// is passed over and the result is null.
SVGSVGElement* WKXPageDocument::svgRoot() const
{
    platform::NSXMLElement* p = page();
    if (!p)
        return nullptr;
    for (platform::NSXMLElement* render : p->elementsForName(QStringLiteral("render")))
        for (platform::NSXMLElement* child : render->childElements())
            if (auto* root = dynamic_cast<SVGSVGElement*>(child))
                return root;
    return nullptr;
}

QSizeF WKXPageDocument::pageSize() const
{
    SVGSVGElement* root = svgRoot();
    // Width and height are both optional; if either is missing the size is left invalid, which
    // isEmpty in renderImage catches.
    if (!root || !root->width() || !root->height())
        return {};
    return QSizeF(*root->width(), *root->height());
}

void WKXPageDocument::draw(platform::CGContext& context) const
{
    SVGSVGElement* root = svgRoot();
    if (!root)
        return;
    const QSizeF size = pageSize();
    // A background page gets no entry table here, matching buildAppLayer, which passes none for a
    // background either.
    root->drawRect(QRectF(QPointF(), size), context, root->isBackground() ? nullptr : &m_entries);
}

// An empty string means that nothing was refused. renderImage asks after drawing, so that a
// refusal met while drawing is included.
QString WKXPageDocument::expansionProblem() const
{
    SVGSVGElement* root = svgRoot();
    if (!root || !root->expansionRefused())
        return QString();
    const QString name = m_filePath.isEmpty() ? QStringLiteral("The page") : QStringLiteral("\"%1\"").arg(m_filePath);
    return QStringLiteral("%1 refers to more than a page may draw (its uses, clip paths and patterns expand past %2 "
                          "elements, glyphs, segments and pixel blocks); what lies past that is left out.")
        .arg(name)
        .arg(SVGSVGElement::kMaxExpandedElements);
}

// Every failure goes through `refuse`, which gives a null image and sets `error` if there is one;
// on success `error` is left untouched.
QImage WKXPageDocument::renderImage(qreal scale, QString* error) const
{
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return QImage();
    };
    const QSizeF size = pageSize();
    // Written as !(scale > 0) so that NaN is refused along with zero and negative scales.
    if (size.isEmpty() || !(scale > 0))
        return refuse(QStringLiteral("The page has no size to draw it at."));
    // Rounded up so that a partly covered last pixel is kept: 595.28 x 841.89 points at scale 2
    // gives 1191 x 1684 pixels.
    const double width = std::max(1.0, std::ceil(size.width() * scale));
    const double height = std::max(1.0, std::ceil(size.height() * scale));
    // Compared as doubles before the conversion to int, so a huge or infinite size is refused
    // instead of overflowing. Each side is at least 1, so neither alone can exceed the limit on
    // the product.
    if (!(width * height <= double(kMaxRenderPixels)))
        return refuse(QStringLiteral("The page is too large to draw: %1 x %2 points at %3 pixels a point.")
                          .arg(size.width(), 0, 'g', 12)
                          .arg(size.height(), 0, 'g', 12)
                          .arg(scale));
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return refuse(QStringLiteral("There is not enough memory to draw the page."));
    // A new QImage holds undefined pixels, so it must be filled before drawing; white also becomes
    // the paper behind areas the page leaves open.
    image.fill(Qt::white);
    {
        // The context lives only in this block, so it is gone before the image is returned.
        platform::CGContext context(&image);
        context.scaleCTM(scale, scale);
        draw(context);
    }
    // A page drawn only in part is not returned; the caller gets the reason instead.
    if (const QString problem = expansionProblem(); !problem.isEmpty())
        return refuse(problem);
    return image;
}

QByteArray WKXPageDocument::xmlDataForSaving()
{
    platform::NSXMLElement* p = page();
    if (!p)
        return m_document->xmlData();
    // A typed app element first writes its current values back into its attributes. If the layer
    // was never built the cast gives null and the XML is saved as it was read.
    if (auto* app = dynamic_cast<APPAPPElement*>(p->firstChildElement(QStringLiteral("app"))))
        app->serializeAttributes();
    // The render layer never goes to disk; it is put back afterwards.
    std::vector<std::pair<int, std::unique_ptr<platform::NSXMLNode>>> renders;
    // Goes from last to first so that each index noted is still the original one. For param,
    // render, app, render it notes 3 and then 1; putting them back in reverse, 1 and then 3,
    // restores the same order. While this runs, svgRoot finds no render layer.
    for (int i = p->childCount() - 1; i >= 0; --i) {
        platform::NSXMLNode* c = p->childAt(i);
        if (c->isElement() && static_cast<platform::NSXMLElement*>(c)->name() == QLatin1String("render"))
            renders.emplace_back(i, p->removeChildAt(i));
    }
    const QByteArray data = m_document->xmlData();
    for (auto it = renders.rbegin(); it != renders.rend(); ++it)
        p->insertChild(std::move(it->second), it->first);
    return data;
}

// Mode 0600 lets only the file's owner read and write it.
bool WKXPageDocument::saveTo(const QString& path, QString* error)
{
    const QByteArray data = xmlDataForSaving();
    return platform::SecureFile::writeAtomically(path, data, error, 0600);
}

void WKXPageDocument::splitPageReference(const QString& href, QString* filePath, QString* fileName, QString* pageId)
{
    // The "#" is looked for in the last path component's extension only.
    const qsizetype slash = href.lastIndexOf(u'/');
    // Searching from slash + 1 also works without a slash, as lastIndexOf then gives -1 and the
    // search starts at 0. "My#1/book.wkx#p3" splits into the path "My#1/book.wkx", the name
    // "book.wkx" and the id "p3". In "a#b.wkx" the "#" comes before the dot, so it stays in the
    // path and the id is empty.
    const qsizetype dot = href.indexOf(u'.', slash + 1);
    const qsizetype hash = dot >= 0 ? href.indexOf(u'#', dot) : -1;
    const QString path = hash >= 0 ? href.left(hash) : href;
    if (filePath)
        *filePath = path;
    if (fileName)
        *fileName = path.mid(path.lastIndexOf(u'/') + 1);
    if (pageId)
        *pageId = hash >= 0 ? href.mid(hash + 1) : QString();
}

// Gives the position in kTypes plus 1, so "spread" is 3; 0 stands for no page, no such property or
// an unknown value. If several properties match, the last known value wins.
int WKXPageDocument::pageType(const platform::NSXMLElement* page)
{
    if (!page)
        return 0;
    static const char* kTypes[] = { "frontcover", "page", "spread", "backcover", "disk", "jacket" };
    int type = 0;
    for (platform::NSXMLNode* n : platform::XPath::nodesForXPath(page, QStringLiteral("./param/property[@key='pageType']"))) {
        const QString v = static_cast<platform::NSXMLElement*>(n)->attribute(QStringLiteral("value"));
        for (int i = 0; i < 6; ++i)
            if (v == QLatin1String(kTypes[i]))
                type = i + 1;
    }
    return type;
}

// Opposite edges together may take at most 9999: 5000 + 4999 passes, 5000 + 5000 does not. The
// edges are checked first, so a sum is at most 19998 and can't overflow.
bool WKXPageDocument::isValidCrop(int top, int bottom, int left, int right)
{
    auto edge = [](int v) { return v >= 0 && v <= 9999; };
    return edge(top) && edge(bottom) && edge(left) && edge(right) && top + bottom <= 9999 && left + right <= 9999;
}
