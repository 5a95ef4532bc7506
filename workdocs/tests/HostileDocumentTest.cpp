// Page documents made to exhaust their reader: each is read, built, measured and drawn, and
// what a person would see of it is checked. How long and how much memory they take is
// bench/documents' part.
#include "CraftedDocuments.h"
#include "RenderSupport.h"

#include "platform/xml/XPath.h"
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/svg/SVGTextElement.h"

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

} // namespace
