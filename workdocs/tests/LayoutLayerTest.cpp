/*
 * Builds layout elements from short XML snippets and checks what they draw, what they write back
 * and which values they report. A snippet is parsed, its plain app element is replaced by a typed
 * one, and tests then reach entries by name through the table or nested elements by XPath from the
 * app. Drawing goes onto a white image whose pixels are read back. Checks on written attributes
 * come after serializeAttributes, which turns the state of the typed elements into attributes
 * again.
 */
#include "RenderSupport.h"

#include "platform/xml/XPath.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/layout/APPAPPElement.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/layout/APPFSTextElement.h"
#include "workdocs/layout/APPFTextboxElement.h"
#include "workdocs/layout/APPPropertyElement.h"
#include "workdocs/layout/WKXFigureElement.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using rendertest::at;
using rendertest::near;

// The document owns the tree, while app and the table's entries are plain pointers into it. Keep
// the Layer alive as long as an element taken from it is in use.
struct Layer {
    std::unique_ptr<platform::NSXMLDocument> doc;
    APPAPPElement* app = nullptr;
    APPEntryTable table;
};

// Wraps the snippet so that it sits at /wkx/contents/page, and returns null if the result doesn't
// parse. The snippet must have an app element at its top, because the element found there is
// dereferenced. With background set, no table is handed over, so the Layer's table stays empty.
std::unique_ptr<Layer> parseApp(const QByteArray& xml, bool background = false)
{
    auto layer = std::make_unique<Layer>();
    layer->doc = platform::NSXMLDocument::fromData("<wkx><contents><page>" + xml + "</page></contents></wkx>");
    if (!layer->doc)
        return nullptr;
    platform::NSXMLElement* page = platform::XPath::firstElementForXPath(layer->doc.get(), QStringLiteral("/wkx/contents/page"));
    platform::NSXMLElement* source = page->firstChildElement(QStringLiteral("app"));
    auto app = std::make_unique<APPAPPElement>();
    app->initWithXMLElement(*source, background ? nullptr : &layer->table, background);
    // The plain element is detached only after the typed one has read it, so the page ends up with
    // a single app element.
    source->detach();
    // The pointer is taken before the move, which leaves the unique_ptr null.
    layer->app = app.get();
    page->addChild(std::move(app));
    return layer;
}

// An element that is null or not drawable leaves the image white, so a blank result alone doesn't
// prove that an element was found. The image is larger than the rectangles passed in, which lets a
// test see an entry that draws beyond its rectangle.
QImage draw(platform::NSXMLElement* element, const QRectF& rect, QSize size = QSize(300, 300))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    platform::CGContext context(&image);
    if (auto* d = dynamic_cast<WKXDrawable*>(element))
        d->drawWhole(rect, context, nullptr);
    return image;
}

// The path starts at the app element, so "entry/fcell" means a cell in one of its own entries. The
// result is null when nothing matches.
platform::NSXMLElement* first(const Layer& l, const char* xpath)
{
    return platform::XPath::firstElementForXPath(l.app, QString::fromLatin1(xpath));
}

// The extent of the non-white pixels.
QRect ink(const QImage& image)
{
    // The limit of 200 ignores faint antialiased edges but counts mid grey. An image without ink
    // gives an empty rectangle. QRect's right() and bottom() are inclusive, so ink across 200
    // columns has right() == 199.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 200)
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

TEST(LayoutLayer, EntryBoxesAndCellFills)
{
    auto l = parseApp(R"x(<app>
        <entry name="plain"><fcell fill="#000000"/></entry>
        <entry name="sized" width="100mm" height="50mm"><fcell fill="#000000"/></entry>
        <entry name="halfsized" width="100mm"><fcell fill="#000000"/></entry>
      </app>)x");
    ASSERT_TRUE(l);
    const QRectF given(0, 0, 50, 50);
    const QImage plain = draw(l->table.value("plain"), given);
    EXPECT_TRUE(near(at(plain, 45, 45), Qt::black));
    // Without a size of its own the entry fills the 50 x 50 rectangle it is given, and nothing
    // past it.
    EXPECT_TRUE(near(at(plain, 60, 20), Qt::white));
    // 100 mm by 50 mm: 283.46 by 141.73 points.
    const QImage sized = draw(l->table.value("sized"), given);
    EXPECT_TRUE(near(at(sized, 282, 140), Qt::black));
    EXPECT_TRUE(near(at(sized, 285, 20), Qt::white));
    EXPECT_TRUE(near(at(sized, 20, 143), Qt::white));
    // A width without a height is not used: 100 mm would reach far past x = 60, but the entry
    // keeps to the given 50 points.
    const QImage half = draw(l->table.value("halfsized"), given);
    EXPECT_TRUE(near(at(half, 60, 20), Qt::white));
}

TEST(LayoutLayer, HiddenAndHalfTransparentCells)
{
    auto l = parseApp(R"x(<app>
        <entry name="hidden"><fcell display="hide" fill="#000000"><fcell fill="#000000"/></fcell></entry>
        <entry name="none"><fcell display="none" fill="#000000"/></entry>
        <entry name="layer"><fcell opacity="0.5" fill="#000000"><fcell fill="#000000"/></fcell></entry>
      </app>)x");
    ASSERT_TRUE(l);
    // Hiding a cell hides its children too; the inner cell has no display attribute of its own.
    EXPECT_TRUE(ink(draw(l->table.value("hidden"), QRectF(0, 0, 50, 50))).isEmpty());
    // Only "hide" hides. The word "none" has no effect on drawing, and it is dropped when the
    // attributes are written.
    EXPECT_TRUE(near(at(draw(l->table.value("none"), QRectF(0, 0, 50, 50)), 10, 10), Qt::black));
    // Fill and child composite as one layer at half alpha: 50 % grey, not 75 %.
    const QColor grey = at(draw(l->table.value("layer"), QRectF(0, 0, 50, 50)), 10, 10);
    EXPECT_NEAR(grey.red(), 128, 3);

    l->app->serializeAttributes();
    const auto* hidden = first(*l, "entry[@name='hidden']/fcell");
    EXPECT_EQ(hidden->attribute("display"), QStringLiteral("hide"));
    const auto* none = first(*l, "entry[@name='none']/fcell");
    EXPECT_FALSE(none->hasAttribute("display"));
}

TEST(LayoutLayer, PictureIsFittedWholeAndCentred)
{
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    // A data URI carries the picture inside the snippet, so the test needs neither a file nor a
    // reference scope.
    auto l = parseApp("<app><entry name=\"pic\"><imagebox xlink:href=\"data:image/png;base64," + png.toBase64()
                      + "\"/></entry></app>");
    ASSERT_TRUE(l);
    const QImage image = draw(l->table.value("pic"), QRectF(0, 0, 100, 100));
    const QRect r = ink(image);
    // 200 x 100 is scaled by 0.5 to 100 x 50 to fit the square; the 50 points left over are split
    // into 25 above and 25 below.
    EXPECT_EQ(r, QRect(0, 25, 100, 50));
}

TEST(LayoutLayer, EntryTableAndBackgrounds)
{
    const QByteArray xml = R"x(<app><entry name="a" mark="1"/><entry name="a" mark="2"/><entry name=""/></app>)x";
    auto l = parseApp(xml);
    ASSERT_TRUE(l);
    // Of three entries one is left in the table: the second "a" replaces the first, and an empty
    // name is not entered.
    ASSERT_EQ(l->table.size(), 1);
    EXPECT_EQ(l->table.value("a")->attribute("mark"), QStringLiteral("2"));
    auto bg = parseApp(xml, true);
    EXPECT_TRUE(bg->table.isEmpty());
}

TEST(LayoutLayer, SerialisationKeepsWhatThePartsKeep)
{
    auto l = parseApp(R"x(<app>
        <entry name="e" type="custom" width="10mm" extra="x"><fcell id="c1" fill="#102030" opacity="0.25"/>
          <cell x="5" y="6" fill="#FFFFFF"/><weird><fcell/></weird>
          <fimagebox xlink:href="a.png" other="y"/></entry></app>)x");
    ASSERT_TRUE(l);
    l->app->serializeAttributes();
    // Each kind of element has its own rule for attributes it doesn't use. The entry keeps
    // "extra", the cells lose "id" and "x", and the image box is left with its reference alone. An
    // element of unknown name is gone together with its content.
    const auto* entry = first(*l, "entry");
    EXPECT_EQ(entry->attribute("extra"), QStringLiteral("x"));
    EXPECT_EQ(entry->attribute("width"), QStringLiteral("10mm"));
    const auto* cell = first(*l, "entry/fcell");
    EXPECT_FALSE(cell->hasAttribute("id"));
    EXPECT_EQ(cell->attribute("fill"), QStringLiteral("#102030"));
    EXPECT_EQ(cell->attribute("opacity"), QStringLiteral("0.25"));
    const auto* c = first(*l, "entry/cell");
    EXPECT_FALSE(c->hasAttribute("x"));
    EXPECT_EQ(first(*l, "entry/weird"), nullptr);
    const auto* box = first(*l, "entry/fimagebox");
    ASSERT_EQ(box->attributes().size(), 1u);
    EXPECT_EQ(box->attribute("xlink:href"), QStringLiteral("a.png"));
}

TEST(LayoutLayer, FixedTextPlacement)
{
    auto l = parseApp(R"x(<app>
        <entry name="right" width="200" height="60"><fstext style="font-size:20;text-align:right;vertical-align:bottom;">LUMENO</fstext></entry>
        <entry name="default" width="200" height="60"><fstext style="font-size:12pt;">LUMENO</fstext></entry>
        <entry name="sized" width="200" height="60"><fstext style="font-size:30;">LUMENO</fstext></entry>
        <entry name="bg" width="200" height="60"><fstext style="background-color:#000000;opacity:0.5;color:#000000;font-size:40;">H</fstext></entry>
      </app>)x");
    ASSERT_TRUE(l);
    // The entry is 200 wide, so right-aligned ink should end near column 199; the tolerance allows
    // for the space beside the last glyph.
    const QRect right = ink(draw(l->table.value("right"), QRectF(0, 0, 200, 60)));
    EXPECT_NEAR(right.right(), 199, 2);
    // Capitals stand on the baseline at h - size + ascent; the ascent of the font is above
    // the capital height, so the ink ends between h - size and h.
    EXPECT_GT(right.bottom(), 60 - 20 + 8);
    EXPECT_LE(right.bottom(), 60);
    // "12pt" is no size: the text draws at 10 points, smaller than at 30.
    const QRect small = ink(draw(l->table.value("default"), QRectF(0, 0, 200, 60)));
    const QRect large = ink(draw(l->table.value("sized"), QRectF(0, 0, 200, 60)));
    EXPECT_LT(small.height(), 10);
    EXPECT_GT(large.height(), 18);
    // Half-transparent background, opaque text.
    const QImage bg = draw(l->table.value("bg"), QRectF(0, 0, 200, 60));
    // This point lies to the right of the letter, so it shows the background alone: black at half
    // opacity over white, about 128.
    EXPECT_NEAR(at(bg, 150, 50).red(), 128, 3);
    // The grey background is dark enough to count as ink, so this rectangle spans the background
    // and not just the letter.
    const QRect h = ink(bg);
    // The limit of 20 tells opaque text from text that shares the opacity: half-transparent black
    // over the grey of 128 would give about 64.
    EXPECT_EQ(rendertest::countPixels(bg, h, [](QColor c) { return c.red() < 20; }) > 20, true);
}

TEST(LayoutLayer, TextStyleRoundTripAndControlInfo)
{
    auto l = parseApp(R"x(<app>
        <entry name="fixed"><fstext style="font-family:'Arial';font-size:12;color:#FF0000;text-align:center;top:0;letter-spacing:2;">x</fstext></entry>
        <entry name="box" type="textbox"><ftextbox style="writing-mode:tb-rl;text-effect:outline,shadow;font-weight:bold;font-stretch:condensed;font-family:'NoSuchFont';">Hi</ftextbox></entry>
      </app>)x");
    ASSERT_TRUE(l);
    l->app->serializeAttributes();
    // Properties this element doesn't keep, here top and letter-spacing, disappear from the
    // rewritten style.
    EXPECT_EQ(first(*l, "entry[@name='fixed']/fstext")->attribute("style"),
              QStringLiteral("font-family:'Arial';font-size:12;color:#FF0000;text-align:center;"));
    auto* box = static_cast<APPFTextboxElement*>(first(*l, "entry[@name='box']/ftextbox"));
    EXPECT_EQ(box->writingMode(), 2);
    // The style is written in a fixed order, not the order it was read in: font-family came last
    // in the snippet and is written first.
    EXPECT_EQ(box->attribute("style"),
              QStringLiteral("font-family:'NoSuchFont';font-weight:bold;font-stretch:condensed;writing-mode:tb-rl;text-effect:outline,shadow;"));
    QVariantMap info;
    // The entry reports the settings of the text box inside it, with words turned into numbers:
    // bold is 2, and outline with shadow is 3. Values the style never set are filled in, such as
    // the opacity, given as text with six decimals.
    l->table.value("box")->getControlInfoByDictionary(&info);
    EXPECT_EQ(info.value("objectData_entryName").toString(), QStringLiteral("box"));
    EXPECT_EQ(info.value("textValue").toString(), QStringLiteral("Hi"));
    EXPECT_EQ(info.value("writing-mode").toInt(), 2);
    EXPECT_EQ(info.value("font-weight").toInt(), 2);
    EXPECT_EQ(info.value("text-effect").toInt(), 3);
    EXPECT_FALSE(info.contains("font-stretch"));
    // The missing font is replaced only in this report; the style attribute checked above still
    // names the one from the snippet.
    EXPECT_EQ(info.value("font-family").toString(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(info.value("opacity").toString(), QStringLiteral("1.000000"));
    // A box draws nothing in this layer.
    EXPECT_TRUE(ink(draw(box, QRectF(0, 0, 100, 40))).isEmpty());
}

TEST(LayoutLayer, DefaultTextSettings)
{
    APPFTextboxElement box;
    box.setFontFamily(QStringList({ "A", "B", "C" }));
    box.setColor(QColor(Qt::red));
    // The dictionary supplies defaults: the colour set before stays red, while the size, unset
    // until now, becomes 9. The font family is the exception, since its default changes a list
    // that is already set.
    box.setTextInfoFromDictionary({ { "font-family", "B" }, { "color", QColor(Qt::blue) }, { "font-size", 9 },
                                    { "text-align", 3 }, { "textValue", "Hello" }, { "text-effect", 2 } });
    // "B" is moved to the front rather than added again, and the others keep their order.
    EXPECT_EQ(*box.fontFamily(), QStringList({ "B", "A", "C" }));
    EXPECT_EQ(*box.color(), QColor(Qt::red));
    EXPECT_EQ(*box.fontSize(), 9.0f);
    EXPECT_EQ(box.textAlign(), 3);
    EXPECT_EQ(box.stringValue(), QStringLiteral("Hello"));
    EXPECT_EQ(box.textEffect(), 2);
}

TEST(LayoutLayer, CalendarProperties)
{
    auto l = parseApp(R"x(<app><param>
        <property key="calFont" value="{font-family:'A','B';font-size:12;},{font-style:italic;},{bogus:1;}"/>
        <property key="calTextColor" value="#FF0000,#0000FF80"/>
        <property key="calMatrixBasisWeek" value="variable:mon"/>
        <property key="calBasisMonth" value="3-1"/>
        <property key="calBasisMonth" value="3+1"/>
        <property key="calEntryType" value="day"/>
        <property key="calType" value="month" note="x"/>
      </param></app>)x");
    ASSERT_TRUE(l);
    // XPath positions start at 1, so prop(1) is the first property and prop(7) the last.
    auto prop = [&](int i) { return static_cast<APPPropertyElement*>(platform::XPath::firstElementForXPath(
                                 l->app, QStringLiteral("param/property[%1]").arg(i))); };
    const QVariantList fonts = prop(1)->value().toList();
    // Commas separate the groups only outside the braces, so the one between 'A' and 'B' stays
    // within its list. The third group has no known property and yields no entry, which leaves
    // two.
    ASSERT_EQ(fonts.size(), 2);
    EXPECT_EQ(fonts[0].toMap().value("font-family").toStringList(), QStringList({ "A", "B" }));
    EXPECT_EQ(fonts[0].toMap().value("font-size").toFloat(), 12.0f);
    EXPECT_EQ(fonts[1].toMap().value("font-style").toInt(), 2);
    // "3-1" is base 3 with an offset of -1, and "3+1" the same base with +1; the sign belongs to
    // the offset.
    EXPECT_EQ(prop(4)->value().toMap().value("OffsetFromBase").toInt(), -1);
    EXPECT_EQ(prop(5)->value().toMap().value("OffsetFromBase").toInt(), 1);
    EXPECT_EQ(prop(5)->value().toMap().value("TransitionFromBase").toInt(), 3);
    // For this key the text gives no value, yet serialising keeps the element's extra "note"
    // attribute.
    EXPECT_FALSE(prop(7)->value().isValid());

    // The week word round-trips in both directions of the matrix setting.
    prop(3)->setValue(QVariantMap({ { "isVariable", 1 }, { "basisWeek", 1 } }));
    l->app->serializeAttributes();
    EXPECT_EQ(prop(1)->attribute("value"), QStringLiteral("{font-family:'A','B';font-size:12;},{font-style:italic;}"));
    // The alpha digits of #0000FF80 are not written back, so this setting doesn't survive a round
    // trip unchanged.
    EXPECT_EQ(prop(2)->attribute("value"), QStringLiteral("#FF0000,#0000FF"));
    EXPECT_EQ(prop(3)->attribute("value"), QStringLiteral("variable:mon"));
    EXPECT_EQ(prop(4)->attribute("value"), QStringLiteral("3-1"));
    EXPECT_EQ(prop(6)->attribute("value"), QStringLiteral("day"));
    EXPECT_EQ(prop(7)->attribute("note"), QStringLiteral("x"));
    for (int variable : { 0, 1 })
        for (int week : { 0, 1 }) {
            // All four combinations go from map to text in one element and from text to map in a
            // fresh one, so no value can be left over from the first.
            APPPropertyElement p;
            p.setKey(QStringLiteral("calMatrixBasisWeek"));
            p.setValue(QVariantMap({ { "isVariable", variable }, { "basisWeek", week } }));
            APPPropertyElement back;
            back.setKey(p.key());
            back.calMatrixBasisWeekFromString(*p.stringFromCalMatrixBasisWeek());
            EXPECT_EQ(back.value().toMap().value("isVariable").toInt(), variable);
            EXPECT_EQ(back.value().toMap().value("basisWeek").toInt(), week);
        }
    // The week-first form reads the same.
    APPPropertyElement weekFirst;
    // Either part may come first and capitals are accepted: SUN is week 0, and "fixed" means not
    // variable.
    weekFirst.calMatrixBasisWeekFromString(QStringLiteral("SUN:fixed"));
    EXPECT_EQ(weekFirst.value().toMap().value("basisWeek").toInt(), 0);
    EXPECT_EQ(weekFirst.value().toMap().value("isVariable").toInt(), 0);
}

TEST(LayoutLayer, FiguresDrawEntriesByNameThenByExpression)
{
    auto l = parseApp(R"x(<app>
        <entry name="black" width="10" height="10"><fcell fill="#000000"/></entry>
        <entry name="grey" width="10" height="10"><fcell fill="#808080"/></entry>
        <figure x="10mm" y="0" src="../entry[@name='black']" other="dropped"/>
      </app>)x");
    ASSERT_TRUE(l);
    auto* figure = static_cast<WKXFigureElement*>(first(*l, "figure"));
    ASSERT_TRUE(figure);
    // This call works out the entry name from the src expression. Drawing uses the stored name, so
    // it has to run before the first draw and again after src changes.
    figure->calculateBoundingBox();
    EXPECT_EQ(*figure->entryName(), QStringLiteral("black"));

    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        platform::CGContext context(&image);
        figure->setSrc(QStringLiteral("../entry[@name='grey']"));
        // Still the entry found by name, until the names are resolved again.
        figure->drawWhole(QRectF(0, 0, 10, 10), context, &l->table);
    }
    // x is 10 mm, or 28.35 points, so the 10-point entry covers about 28 to 38: 32 lies inside it
    // and 25 to its left. Black rather than grey shows which entry was drawn.
    EXPECT_TRUE(near(at(image, 32, 5), Qt::black));
    EXPECT_TRUE(near(at(image, 25, 5), Qt::white));
    figure->calculateBoundingBox();
    EXPECT_EQ(*figure->entryName(), QStringLiteral("grey"));

    figure->serializeAttributes();
    EXPECT_FALSE(figure->hasAttribute("other"));
    // The position is written back in points as a bare number: 10 x 72 / 25.4 = 28.3465. With a
    // unit behind it, toFloat would return 0.
    EXPECT_NEAR(figure->attribute("x").toFloat(), 28.3465f, 1e-3);
}

TEST(LayoutLayer, FigureThatSelectsItsOwnAncestorStops)
{
    auto l = parseApp(R"x(<app><entry name="loop" width="10" height="10"><fcell fill="#000000"/>
        <figure src="ancestor::app"/></entry></app>)x");
    ASSERT_TRUE(l);
    // The figure selects the app that contains it, so drawing it would lead back to the same
    // figure without end. The test passes only if that cycle is cut, and the black pixel shows
    // that the cell beside the figure is still drawn.
    const QImage image = draw(l->app, QRectF(0, 0, 20, 20));
    EXPECT_TRUE(near(at(image, 5, 5), Qt::black));
}

} // namespace
