// Page documents made to exhaust their reader: each is read, built, measured and drawn, and
// what a person would see of it is checked. How long and how much memory they take is
// bench/documents' part.
#include "CraftedDocuments.h"
#include "RenderSupport.h"

#include "platform/xml/XPath.h"
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/format/WKXPictureCache.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/layout/APPFImageboxElement.h"
#include "workdocs/svg/SVGImageElement.h"
#include "workdocs/svg/SVGTextElement.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using rendertest::at;
using rendertest::countPixels;

bool dark(QColor c)
{
    return c.red() < 128 && c.green() < 128 && c.blue() < 128;
}

TEST(HostileDocuments, TextInsideDeeplyNestedSpansIsDrawn)
{
    // 300,000 nested tspans around one character (4.5 MB).
    auto page = WKXPageDocument::fromData(crafted::pageDocument(crafted::deepText(300000)));
    ASSERT_TRUE(page);
    page->buildLayers(false);
    auto* text = dynamic_cast<SVGTextElement*>(
        platform::XPath::firstElementForXPath(page->svgRoot(), QStringLiteral("//text")));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("W"));
    const QImage image = page->renderImage(1);
    EXPECT_GT(countPixels(image, QRect(10, 15, 45, 40), dark), 50) << "the character is drawn";
}

TEST(HostileDocuments, ReferencesFanOutOnlyToABoundedNumberOfElements)
{
    // Three levels of ten uses: all 1,000 squares of the 100 x 10 grid.
    const auto grid = rendertest::render(crafted::svg(200, 200, crafted::useFanOut(3, 10)));
    ASSERT_TRUE(grid.root);
    EXPECT_EQ(countPixels(grid.image, QRect(0, 0, 100, 10), dark), 1000);
    EXPECT_EQ(countPixels(grid.image, QRect(0, 10, 200, 190), dark), 0);

    // Ten levels of ten references each (10^10 elements) through uses, clip paths and pattern
    // cells: each ends within the bound, and what follows the fan-out is still drawn.
    const QByteArray marker = "<rect x=\"150\" y=\"150\" width=\"20\" height=\"20\" fill=\"#0000FF\"/>";
    for (const QByteArray& content :
         { crafted::useFanOut(10, 10), crafted::clipFanOut(10, 10), crafted::patternFanOut(10, 10) }) {
        const auto r = rendertest::render(crafted::svg(200, 200, content + marker));
        ASSERT_TRUE(r.root);
        EXPECT_TRUE(rendertest::near(at(r.image, 160, 160), Qt::blue)) << content.left(120).constData();
    }
}

// The budget counts what an expansion costs: the glyphs of a text, the segments of a stroked
// path, the pixels a copy paints. A few thousand copies of a long text or path, or a hundred
// of a page-filling square, pass it; the page is then refused by name, while the same copies
// of cheap content fit and are all drawn.
TEST(HostileDocuments, ReferencesAreBudgetedByTheirWork)
{
    const QByteArray square = "<rect id=\"l0\" width=\"1000\" height=\"1000\" fill=\"#000000\"/>";
    const struct {
        const char* what;
        QByteArray content;
        bool measuringRefused;
        bool drawingRefused;
    } cases[] = {
        { "9 uses of a 5,000-character text", crafted::useFanOutOf(crafted::longText(5000), 2, 3, 0), true, true },
        { "27 uses of a 300-segment stroked path", crafted::useFanOutOf(crafted::strokedPath(300), 3, 3, 0), true, true },
        { "125 uses of a page-filling square", crafted::useFanOutOf(square, 3, 5, 0), false, true },
        { "9 uses of a 100-character text", crafted::useFanOutOf(crafted::longText(100), 2, 3, 0), false, false },
        { "125 uses of a small square",
          crafted::useFanOutOf("<rect id=\"l0\" width=\"10\" height=\"10\" fill=\"#000000\"/>", 3, 5, 0), false, false },
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("page.wkx"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(crafted::pageDocument(crafted::svg(1000, 1000, c.content)));
        file.close();
        auto page = WKXPageDocument::load(path);
        ASSERT_TRUE(page) << c.what;
        page->buildLayers(false);
        EXPECT_EQ(!page->expansionProblem().isEmpty(), c.measuringRefused) << c.what;
        QString error;
        const QImage image = page->renderImage(1, &error);
        EXPECT_EQ(image.isNull(), c.drawingRefused) << c.what;
        if (c.drawingRefused)
            EXPECT_TRUE(error.contains(path)) << c.what << ": " << error.toStdString();
        else
            EXPECT_GT(countPixels(image, QRect(0, 0, 1000, 1000), dark), 0) << c.what;
    }
}

// Elements inside a text are not built: an id among them names nothing, whatever refers to it
// (uses that name each other, the text and their own parent).
TEST(HostileDocuments, IdsInsideATextNameNothing)
{
    const auto r = rendertest::render(crafted::svg(200, 200,
        "<text id=\"t\" x=\"10\" y=\"50\" font-size=\"40\">W<g id=\"g\"><use id=\"a\" xlink:href=\"#b\"/>"
        "<use id=\"b\" xlink:href=\"#g\"/></g><use id=\"c\" xlink:href=\"#t\"/></text>"
        "<use xlink:href=\"#a\"/><use xlink:href=\"#b\" x=\"1\"/><use xlink:href=\"#c\" y=\"1\"/>"
        "<use xlink:href=\"#t\" x=\"100\"/>"));
    ASSERT_TRUE(r.root);
    for (const char* id : { "g", "a", "b", "c" })
        EXPECT_EQ(r.root->elementById(QLatin1String(id)), nullptr) << id;
    EXPECT_NE(r.root->elementById(QStringLiteral("t")), nullptr);
    EXPECT_GT(countPixels(r.image, QRect(10, 15, 45, 40), dark), 50) << "the text";
    EXPECT_GT(countPixels(r.image, QRect(110, 15, 45, 40), dark), 50) << "its use";
}

// A page whose root declares a size no picture can hold is refused with its reason, before
// any drawing is tried; at a scale that fits, the same page is drawn.
TEST(HostileDocuments, APageTooLargeToDrawIsRefusedWithItsSize)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            warnings.append(text);
    });
    auto page = WKXPageDocument::fromData(
        crafted::pageDocument(crafted::svg(1000000000, 1000000000, "<rect width=\"10\" height=\"10\"/>")));
    ASSERT_TRUE(page);
    page->buildLayers(false);
    QString error;
    EXPECT_TRUE(page->renderImage(1, &error).isNull());
    EXPECT_TRUE(error.contains(QLatin1String("1000000000 x 1000000000 points"))) << error.toStdString();
    EXPECT_TRUE(page->renderImage(0.000001, &error).size() == QSize(1000, 1000)) << error.toStdString();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(HostileDocuments, APictureNamedManyTimesIsDecodedOnce)
{
    QTemporaryDir dir;
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("pic.png"))));
    // Six images and one spelled otherwise in the render layer, an image box in the layout layer.
    QByteArray text = crafted::pageDocument(crafted::svg(210, 30, crafted::images("pic.png", 6) + crafted::images("./pic.png", 1)));
    text.replace("<render>", "<app><entry type=\"bg\" name=\"b\"><fimagebox xlink:href=\"pic.png\"/></entry></app><render>");
    auto page = WKXPageDocument::fromData(text);
    ASSERT_TRUE(page);
    WKXReferenceScope scope(dir.path(), { dir.path() });
    page->buildLayers(false);
    std::vector<qint64> keys;
    for (platform::NSXMLNode* n : platform::XPath::nodesForXPath(page->document(), QStringLiteral("//image")))
        keys.push_back(static_cast<SVGImageElement*>(n)->imageRep().cacheKey());
    auto* box = dynamic_cast<APPFImageboxElement*>(
        platform::XPath::firstElementForXPath(page->document(), QStringLiteral("//fimagebox")));
    ASSERT_TRUE(box);
    box->setupPaintServer();
    keys.push_back(box->imageRep().cacheKey());
    ASSERT_EQ(keys.size(), 8u);
    for (qint64 key : keys)
        EXPECT_EQ(key, keys.front()) << "one decoded picture for the whole document";
    EXPECT_FALSE(box->imageRep().isNull());
    EXPECT_TRUE(rendertest::near(at(page->renderImage(1), 15, 15), Qt::black));
}

TEST(HostileDocuments, ADocumentsPicturesShareOneBudget)
{
    QTemporaryDir dir;
    for (const auto& [name, side] : { std::pair { "a.png", 80 }, { "b.png", 80 }, { "c.png", 30 } }) {
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(dir.filePath(QLatin1String(name))));
    }
    WKXReferenceScope scope(dir.path(), { dir.path() });
    WKXPictureCache cache(10'000);
    // 6,400 pixels fit, 6,400 more do not, 900 more do; a picture already held costs nothing.
    const struct {
        const char* reference;
        bool loaded;
    } cases[] = { { "a.png", true }, { "b.png", false }, { "c.png", true }, { "a.png", true }, { "b.png", false } };
    for (const auto& c : cases) {
        QImage place;
        EXPECT_TRUE(cache.bitmapImageRep(&place, QLatin1String(c.reference))) << "a file";
        EXPECT_EQ(!place.isNull(), c.loaded) << c.reference;
    }
}

} // namespace
