/*
 * Draws small SVG texts and checks pixels, bounding boxes and the data the elements have read.
 * Most tests go through rendertest::render, which parses the text, measures the tree once, draws
 * it on white and returns a result that owns the document; elements found in it by id live as long
 * as that result. Measuring has to come before drawing, because shapes that were not measured draw
 * nothing. Two tests call the drawing context directly to pin down its filling and mask clipping,
 * and one compares gradients with rsvg-convert where that program is installed.
 */
#include "RenderSupport.h"

#include "platform/xml/XPath.h"
#include "workdocs/svg/SVGForeignObjectElement.h"
#include "workdocs/svg/SVGImageElement.h"
#include "workdocs/svg/SVGLineElement.h"
#include "workdocs/svg/SVGPatternElement.h"
#include "workdocs/svg/SVGPolygonElement.h"
#include "workdocs/svg/SVGPolylineElement.h"
#include "workdocs/svg/SVGRectElement.h"
#include "workdocs/svg/SVGTextElement.h"
#include "workdocs/svg/SVGUseElement.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using rendertest::at;
using rendertest::near;
using rendertest::render;

// Puts a picture of one colour into the SVG text itself, so the image tests need no file. The
// buffer writes straight into png, which therefore holds the complete file once save returns.
QByteArray pngDataURI(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

// Gives null both for an unknown id and for an element of another type. Callers that use the
// result at once rely on the id and type in their own SVG text.
template <typename T>
T* byId(const rendertest::Rendered& r, const char* id)
{
    return dynamic_cast<T*>(r.root->elementById(QString::fromLatin1(id)));
}

TEST(SvgRender, PaintsFollowTheSubsetsOwnRules)
{
    // Each shape shows one rule about where a fill comes from. They stand 30 units apart, so one
    // probe inside a shape sees no neighbour.
    const auto r = render(R"x(<svg width="200" height="200">
        <g fill="#FF0000"><rect x="0" y="0" width="20" height="20"/></g>
        <rect x="30" y="0" width="20" height="20" style="fill:#00FF00;" fill="#0000FF"/>
        <rect x="60" y="0" width="20" height="20" fill="#0000FF" style="fill:#00FF00;"/>
        <rect x="90" y="0" width="20" height="20" style="fill :#00FF00;"/>
        <rect x="120" y="0" width="20" height="20" style="fill:#00FF00"/>
        <rect x="150" y="0" width="20" height="20" style="fill:;fill:#00FF00;"/>
        <rect x="0" y="30" width="20" height="20" fill="red"/>
        <rect x="30" y="30" width="20" height="20" fill="none" stroke="red" stroke-width="6"/>
        <rect x="60" y="30" width="20" height="20" fill="#FF000080"/>
        <rect x="90" y="30" width="20" height="20" fill="#0000FF" fill-opacity="0.5"/>
        <rect x="120" y="30" width="20" height="20" fill="url(#nothing)"/>
        <defs><rect id="dup" width="10" height="10" fill="#FF0000"/><rect id="dup" width="10" height="10" fill="#00FF00"/></defs>
        <use xlink:href="#dup" x="150" y="30"/>
      </svg>)x");
    ASSERT_TRUE(r.root);
    // The probe at (31, 40) lies on the inner half of the 6 wide stroke, which covers x 30 to 33,
    // so a stroke painted in red would show there. Blue at half opacity on white leaves 255 * 0.5
    // = 127 in red and green.
    struct Probe {
        int x, y;
        QColor expected;
    } probes[] = {
        { 10, 10, Qt::black },      // fill does not inherit
        { 40, 10, Qt::blue },       // the attribute after the style wins
        { 70, 10, Qt::green },      // the style after the attribute wins
        { 100, 10, Qt::black },     // a blank before the colon: no property
        { 130, 10, Qt::green },     // a last property without semicolon applies
        { 160, 10, Qt::black },     // an empty first value ends the parse
        { 10, 40, Qt::black },      // colour keywords are not colours
        { 31, 40, Qt::white },      // "none" fills nothing, "red" strokes nothing
        { 70, 40, Qt::red },        // the colour's own alpha is not used
        { 100, 40, QColor(127, 127, 255) },
        { 130, 40, Qt::black },     // an unresolved reference paints black
        { 155, 35, Qt::green },     // the later of two equal ids
    };
    for (const auto& p : probes)
        EXPECT_TRUE(near(at(r.image, p.x, p.y), p.expected)) << p.x << "," << p.y << " "
                                                             << qPrintable(at(r.image, p.x, p.y).name());
}

TEST(SvgRender, OpacityIsReplacedExceptThroughGroups)
{
    const auto r = render(R"x(<svg width="200" height="100">
        <g opacity="0.5"><rect x="30" y="0" width="20" height="20" fill="#000000" opacity="0.8"/></g>
        <g opacity="0.5"><rect x="60" y="0" width="20" height="20" fill="#000000"/></g>
        <g opacity="0.5"><rect x="90" y="0" width="20" height="20" fill="#000000"/><rect x="100" y="0" width="20" height="20" fill="#000000"/></g>
        <svg opacity="0.5"><rect x="0" y="0" width="20" height="20" fill="#000000" opacity="0.8"/></svg>
      </svg>)x");
    ASSERT_TRUE(r.root);
    // Black at opacity a on white leaves 255 * (1 - a). With 0.8 that is 51; multiplied with the
    // svg's 0.5 it would be 153.
    EXPECT_NEAR(at(r.image, 10, 10).red(), 51, 3);   // 0.8 replaces the svg's 0.5
    EXPECT_NEAR(at(r.image, 40, 10).red(), 153, 3);  // 0.8 inside a 0.5 layer: 0.4
    EXPECT_NEAR(at(r.image, 70, 10).red(), 128, 3);
    // At x 105 both rectangles overlap, at x 95 there is one. The group is drawn as a single
    // picture and then faded, so both are about 128; fading each rectangle by itself would leave
    // about 64 in the overlap.
    EXPECT_NEAR(at(r.image, 105, 10).red(), at(r.image, 95, 10).red(), 2); // no show-through
}

// A rectangle turned on the page is filled as one: where and as it was added, and only
// while it is the whole outline.
TEST(SvgRender, TurnedRectanglesFillAsAdded)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the context before the pixels are read, so its painting on the
        // image is finished by then.
        platform::CGContext context(&image);
        context.setFillColor(Qt::blue);
        context.saveGState();
        context.translateCTM(50, 50);
        context.concatCTM(QTransform().rotate(45));
        // The outline keeps the transform that holds while it is added; the state restored below
        // must not move or straighten it.
        context.addRect(QRectF(-10, -10, 20, 20));
        context.restoreGState(); // filled under another transform than it was added with
        context.fillPath(false);
        context.saveGState();
        context.translateCTM(20, 80);
        context.concatCTM(QTransform().rotate(-45));
        context.addRect(QRectF(-5, -5, 10, 10));
        context.addRect(QRectF(25, -5, 10, 10));
        context.fillPath(false);
        context.restoreGState();
    }
    EXPECT_TRUE(near(at(image, 50, 50), Qt::blue));
    // Half the diagonal is 10 * 1.414 = 14.1, so the turned square reaches up to y 35.9. Upright
    // it would end at y 40 and leave this point white.
    EXPECT_TRUE(near(at(image, 50, 37), Qt::blue)); // near the top corner
    // Filled without its transform, the first square would lie around the image's origin and cover
    // this point.
    EXPECT_TRUE(near(at(image, 5, 5), Qt::white));
    EXPECT_TRUE(near(at(image, 20, 80), Qt::blue));
    // The centre of the second rectangle is 30 along an axis turned by -45 degrees: 30 * 0.707 =
    // 21.2 to the right and up from (20, 80), which is about (41, 59).
    EXPECT_TRUE(near(at(image, 41, 59), Qt::blue)); // the second rectangle of the outline
}

// A mask clip shows by the mask's grey level (Qt's, whatever the colour), read where the
// drawing lies on the device, also when the mask begins off it.
TEST(SvgRender, MaskClipsShowByTheirGreyLevel)
{
    QImage redPixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    redPixel.fill(Qt::red);
    // The grey of red is taken from the conversion itself instead of a fixed number, so the check
    // follows whatever weights Qt gives the channels.
    const int redGrey = redPixel.convertToFormat(QImage::Format_Grayscale8).constScanLine(0)[0];
    QImage mask(100, 100, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::black);
    {
        // The painter has to be gone before the mask is used below, hence the block around it.
        QPainter painter(&mask);
        painter.fillRect(50, 0, 25, 100, Qt::white);
        painter.fillRect(75, 0, 25, 100, Qt::red);
    }
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        platform::CGContext context(&image);
        context.saveGState();
        // The mask starts 50 pixels left of the image, so its column 50 falls on device column 0.
        // White then covers device x 0 to 25, red 25 to 50, and from there on the mask has ended.
        context.clipToDeviceMask(QRect(-50, 0, 100, 100), mask);
        context.setFillColor(Qt::black);
        context.addRect(QRectF(0, 0, 100, 100));
        context.fillPath(false);
        context.restoreGState();
    }
    EXPECT_TRUE(near(at(image, 10, 50), Qt::black));            // under the mask's white
    // Black is laid on with the coverage redGrey / 255, so on white the remainder, 255 - redGrey,
    // is left.
    EXPECT_NEAR(at(image, 35, 50).red(), 255 - redGrey, 2);     // under its red
    EXPECT_TRUE(near(at(image, 75, 50), Qt::white));            // beyond the mask
}

// A child that paints an opaque colour over all the drawing can reach hides what came before
// it, which is then left out; one that falls short in any way must let it show.
TEST(SvgRender, WhatAnOpaqueBackgroundHidesAndWhatItDoesNot)
{
    // A red ground for the cases, followed by a gradient and a definition that paint nothing where
    // they stand. Red has to be gone under a full cover and visible wherever the cover falls
    // short.
    const QByteArray under = R"x(<rect width="100" height="100" fill="#FF0000"/>
        <radialGradient id="g"><stop offset="0" stop-color="#00FF00"/></radialGradient>
        <defs><rect id="d" width="5" height="5"/></defs>)x";
    // Blue at half strength over red gives (127, 0, 128), whether by opacity, by fill opacity, by
    // a group or by a pixel covered to one half. Where the outer svg's 0.5 reaches both shapes,
    // red on white comes first, (255, 128, 128), and blue over that gives (128, 64, 191). The
    // square turned about its centre reaches 50 units along its normals, while the corner at (2,
    // 2) is 68 away.
    struct Case {
        const char* what;
        QByteArray content;
        QPoint probe;
        QColor expected;
    } cases[] = {
        { "a cover in nested groups", under + R"x(<g><g><radialGradient id="h"/><defs/>
              <rect x="-10" y="-10" width="120" height="120" fill="#0000FF"/></g></g>)x",
          { 20, 20 }, Qt::blue },
        { "what follows a cover", under + R"x(<g><g><rect x="-10" y="-10" width="120" height="120" fill="#0000FF"/></g></g>
              <rect x="40" y="40" width="10" height="10" fill="#00FF00"/>)x",
          { 45, 45 }, Qt::green },
        { "its own opacity", under + R"x(<rect width="100" height="100" fill="#0000FF" opacity="0.5"/>)x",
          { 50, 50 }, QColor(127, 0, 128) },
        { "a translucent fill", under + R"x(<rect width="100" height="100" fill="#0000FF" fill-opacity="0.5"/>)x",
          { 50, 50 }, QColor(127, 0, 128) },
        { "a group's layer", under + R"x(<g opacity="0.5"><rect width="100" height="100" fill="#0000FF"/></g>)x",
          { 50, 50 }, QColor(127, 0, 128) },
        { "the opacity a layer of the document passes on",
          R"x(<svg opacity="0.5">)x" + under + R"x(<rect width="100" height="100" fill="#0000FF"/></svg>)x",
          { 50, 50 }, QColor(128, 64, 191) },
        { "turned, its corners bare", under + R"x(<rect width="100" height="100" fill="#0000FF" transform="rotate(45 50 50)"/>)x",
          { 2, 2 }, Qt::red },
        { "short of an edge", under + R"x(<rect x="10" width="90" height="100" fill="#0000FF"/>)x",
          { 5, 50 }, Qt::red },
        { "half a pixel short", under + R"x(<rect x="0.5" width="100" height="100" fill="#0000FF"/>)x",
          { 0, 50 }, QColor(127, 0, 128) },
        { "a clip path", under + R"x(<clipPath id="c"><rect width="50" height="100"/></clipPath>
              <rect width="100" height="100" fill="#0000FF" clip-path="url(#c)"/>)x",
          { 75, 50 }, Qt::red },
    };
    for (const auto& c : cases) {
        // The drawing is as large as the image, so a rectangle of 100 by 100 at the origin covers
        // exactly what can be reached.
        const auto r = render("<svg width=\"100\" height=\"100\">" + c.content + "</svg>", QSize(100, 100));
        ASSERT_TRUE(r.root) << c.what;
        const QColor got = at(r.image, c.probe.x(), c.probe.y());
        // One more than the default tolerance, as the half mixes are rounded once for each layer.
        EXPECT_TRUE(near(got, c.expected, 4)) << c.what << ": " << qPrintable(got.name());
    }
}

TEST(SvgRender, ViewBoxAndLayers)
{
    // A view box of 100 by 50 in a size of 200 by 200 is stretched separately in each direction,
    // without keeping its proportions.
    auto r = render(R"x(<svg width="200" height="200" viewBox="0 0 100 50">
        <rect x="10" y="10" width="5" height="5" fill="#000000"/>
        <svg id="layer" x="10" y="20"><rect x="0" y="0" width="5" height="5" fill="#000000"/></svg>
      </svg>)x");
    ASSERT_TRUE(r.root);
    // x by 2, y by 4.
    EXPECT_TRUE(near(at(r.image, 25, 50), Qt::black));
    // The first rectangle spans x 20 to 30 and y 40 to 60 on the image. Scaled by 4 both ways, it
    // would lie at x 40 to 60 instead.
    EXPECT_TRUE(near(at(r.image, 32, 50), Qt::white));
    EXPECT_TRUE(near(at(r.image, 25, 90), Qt::black));
    // Drawn whole, the nested layer is not set up twice: exactly the two rectangles.
    const int dark = rendertest::countPixels(r.image, r.image.rect(), [](QColor c) { return c.red() < 128; });
    // Each square of 5 units becomes 10 by 20 pixels, so two make 400. Applying the layer's
    // position or scale twice would change the size or push the square elsewhere; the 20 allow for
    // blurred edges.
    EXPECT_NEAR(dark, 2 * 10 * 20, 20);

    // Drawn by itself, the layer stands in its parent's coordinates.
    QImage alone(200, 200, QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::white);
    {
        platform::CGContext context(&alone);
        // Calling the layer directly still brings in the root's view box and its own position: (0,
        // 0) to (5, 5) lands at x 20 to 30, y 80 to 100, as in the full drawing. The root's other
        // rectangle stays out.
        byId<SVGSVGElement>(r, "layer")->drawRect(QRectF(0, 0, 200, 200), context, nullptr);
    }
    EXPECT_TRUE(near(at(alone, 25, 90), Qt::black));
    EXPECT_TRUE(near(at(alone, 25, 50), Qt::white));

    // With the height missing the view box has no effect. Scaled by 10, the rectangle would start
    // at 1500, far off the image; unscaled it lies at 150, which also shows that the width of 100
    // cuts nothing off.
    const auto noHeight = render(R"x(<svg width="100" viewBox="0 0 10 10"><rect x="150" y="150" width="10" height="10"/></svg>)x");
    EXPECT_TRUE(near(at(noHeight.image, 155, 155), Qt::black));

    const auto order = render(R"x(<svg width="50" height="50"><svg><rect width="20" height="20" fill="#FF0000"/></svg>
        <rect width="20" height="20" fill="#0000FF"/></svg>)x");
    // The nested svg is painted over the root's plain rectangle, although that rectangle comes
    // later in the text.
    EXPECT_TRUE(near(at(order.image, 10, 10), Qt::red));
}

TEST(SvgRender, UseDefsAndBoundedReferences)
{
    // Covers a shape drawn through one use, a use reached through another one, references that
    // lead back to themselves and one that leads nowhere.
    const auto r = render(R"x(<svg width="200" height="200">
        <defs><rect id="r" x="10" y="0" width="10" height="10" fill="#000000"/>
              <use id="u1" xlink:href="#r" x="5"/></defs>
        <use id="u0" xlink:href="#r" x="5"/>
        <use xlink:href="url(#u1)" x="0" y="20"/>
        <g id="loop"><rect x="100" y="0" width="10" height="10" fill="#000000"/><use xlink:href="#loop" x="20"/></g>
        <use id="self" xlink:href="#self"/>
        <use xlink:href="#missing"/>
      </svg>)x");
    ASSERT_TRUE(r.root);
    EXPECT_TRUE(near(at(r.image, 12, 5), Qt::white));
    EXPECT_TRUE(near(at(r.image, 22, 5), Qt::black));
    // Offsets add up along the chain: the rectangle starts at x 10, u1 moves it by 5 and the outer
    // use by 20 down, so it covers x 15 to 25 and y 20 to 30.
    EXPECT_TRUE(near(at(r.image, 22, 25), Qt::black));
    // The measured box is that of the target with the use's own x added: 10 + 5.
    EXPECT_EQ(byId<SVGUseElement>(r, "u0")->mObjectBoundingBox().x(), 15);
    // The loop draws its own copies down to the depth limit and stops.
    EXPECT_TRUE(near(at(r.image, 105, 5), Qt::black));
    // This is the first copy of the loop, moved by 20. It has to show, so the limit on depth must
    // not refuse the first self-reference outright.
    EXPECT_TRUE(near(at(r.image, 125, 5), Qt::black));
}

TEST(SvgRender, ClipPathsOfOneChildAndMasks)
{
    // A black picture of 10 by 10 pixels is stretched to 100 by 100 units, so white inside that
    // area can only come from the clip.
    const QByteArray black = pngDataURI(QSize(10, 10), Qt::black);
    const auto r = render(R"x(<svg width="300" height="300"><defs>
          <clipPath id="quarter"><rect x="0" y="0" width="50" height="50"/></clipPath>
          <clipPath id="box" clipPathUnits="objectBoundingBox"><rect x="0" y="0" width="0.5" height="0.5"/></clipPath>
          <clipPath id="two"><circle cx="120" cy="150" r="10"/><circle cx="140" cy="150" r="10"/></clipPath>
          <clipPath id="hole"><path d="M200 0 h60 v60 h-60 z M215 15 h30 v30 h-30 z" clip-rule="evenodd"/></clipPath>
          <clipPath id="moved"><rect x="0" y="200" width="40" height="40" transform="translate(50,0)"/></clipPath>
          <clipPath id="empty"/>
        </defs>
        <image x="0" y="0" width="100" height="100" clip-path="url(#quarter)" xlink:href=")x" + black + R"x("/>
        <rect x="100" y="0" width="60" height="60" clip-path="url(#box)"/>
        <rect x="100" y="130" width="60" height="40" clip-path="url(#two)"/>
        <rect x="200" y="0" width="60" height="60" clip-path="url(#hole)"/>
        <rect x="0" y="200" width="20" height="20" clip-path="url(#moved)"/>
        <rect x="200" y="200" width="20" height="20" clip-path="url(#empty)"/>
      </svg>)x", QSize(300, 300));
    ASSERT_TRUE(r.root);
    // The box clip takes half of 60 each way, so (110, 10) is inside and (140, 40) outside. Two
    // circles together show both discs, and the even-odd path leaves its middle open. The
    // translate of the moved clip's child carries the drawing along: the rectangle at x 0 to 20
    // shows at x 60 and not at x 10. A clip path without children clips nothing.
    struct Probe {
        int x, y;
        QColor expected;
    } probes[] = {
        { 25, 25, Qt::black }, { 75, 25, Qt::white }, { 25, 75, Qt::white },
        { 110, 10, Qt::black }, { 140, 40, Qt::white },
        { 115, 150, Qt::black }, { 145, 150, Qt::black }, { 128, 150, Qt::black }, { 102, 132, Qt::white },
        { 130, 165, Qt::white },
        { 205, 5, Qt::black }, { 230, 30, Qt::white },
        { 60, 210, Qt::black }, { 10, 210, Qt::white },
        { 210, 210, Qt::black },
    };
    // Wider than the default, to leave room for the edges of masks and scaled pictures.
    for (const auto& p : probes)
        EXPECT_TRUE(near(at(r.image, p.x, p.y), p.expected, 8)) << p.x << "," << p.y;
}

TEST(SvgRender, GradientsOverTheBoundingBox)
{
    // lg2 has no stops of its own and takes them from lg. The gradient user names no units and
    // therefore works in user space, and a and b refer to each other without ever reaching a stop.
    const auto r = render(R"x(<svg width="400" height="400"><defs>
          <linearGradient id="lg" gradientUnits="objectBoundingBox" x1="0" y1="0" x2="1" y2="0">
            <stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#FFFFFF"/></linearGradient>
          <linearGradient id="lg2" xlink:href="#lg" x2="1"/>
          <linearGradient id="half" gradientUnits="objectBoundingBox" x2="1">
            <stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#000000" stop-opacity="0.5"/></linearGradient>
          <linearGradient id="user" x1="0" x2="200">
            <stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#FFFFFF"/></linearGradient>
          <radialGradient id="rg" gradientUnits="objectBoundingBox" cx="0.5" cy="0.5" r="0.5">
            <stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#0000FF"/></radialGradient>
          <linearGradient id="a" xlink:href="#b"/><linearGradient id="b" xlink:href="#a"/>
        </defs>
        <rect x="0" y="0" width="200" height="100" fill="url(#lg2)"/>
        <rect x="200" y="0" width="200" height="100" fill="url(#half)" fill-opacity="0.5"/>
        <rect x="100" y="100" width="100" height="50" fill="url(#user)"/>
        <rect x="0" y="200" width="200" height="100" fill="url(#rg)"/>
        <rect x="200" y="200" width="50" height="50" fill="url(#a)"/>
      </svg>)x", QSize(400, 400));
    ASSERT_TRUE(r.root);
    EXPECT_LT(at(r.image, 1, 50).red(), 8);
    EXPECT_GT(at(r.image, 198, 50).red(), 248);
    // Also shows that lg2 takes over the units of lg: with x2 as one user unit the ramp would be
    // over after the first column and this point white.
    EXPECT_NEAR(at(r.image, 100, 50).red(), 128, 4);
    // Stop opacities 1 and 0.5 times a fill opacity of 0.5: alphas 0.5 and 0.25.
    EXPECT_NEAR(at(r.image, 200, 50).red(), 128, 4);
    // Black with alpha 0.25 on white leaves 255 * 0.75 = 191; at the left end alpha 0.5 leaves
    // 128.
    EXPECT_NEAR(at(r.image, 399, 50).red(), 191, 4);
    // User space: the ramp's middle at x 100, whatever the box.
    EXPECT_NEAR(at(r.image, 101, 125).red(), 128, 4);
    // The ellipse touches all four sides: white in the middle, blue at the edges.
    EXPECT_TRUE(near(at(r.image, 100, 250), Qt::white, 8));
    EXPECT_TRUE(near(at(r.image, 1, 250), Qt::blue, 12));
    EXPECT_TRUE(near(at(r.image, 100, 201), Qt::blue, 12));
    // The ellipse is 100 wide to each side of its centre, so x 50 is halfway out: the mean of
    // white and blue.
    EXPECT_TRUE(near(at(r.image, 50, 250), QColor(128, 128, 255), 12));
    // Referencing each other without stops: nothing painted, and no endless recursion.
    EXPECT_TRUE(near(at(r.image, 225, 225), Qt::white));
}

// The largest difference in any channel between the two pictures.
int largestDifference(const QImage& a, const QImage& b)
{
    // Walks over the size of a, so b has to be at least as large; the caller compares the sizes
    // first. Alpha is left out, because both pictures are on white.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({ worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                               std::abs(qBlue(p) - qBlue(q)) });
        }
    return worst;
}

TEST(SvgRender, GradientsMatchTheReferenceRenderer)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    // Without the program there is no reference, and the test is skipped instead of failing.
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed: nothing to compare with";
    // Stops that differ in opacity blend their colours unpremultiplied, as SVG renderers do.
    const char* cases[] = {
        R"x(<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="200" y2="0">
              <stop offset="0" stop-color="#FF0000"/><stop offset="1" stop-color="#0000FF" stop-opacity="0"/>
            </linearGradient></defs><rect width="200" height="100" fill="url(#g)"/>)x",
        R"x(<defs><linearGradient id="g" gradientUnits="objectBoundingBox" x1="0" y1="0" x2="1" y2="1">
              <stop offset="0" stop-color="#00FF00"/><stop offset="0.5" stop-color="#FF00FF" stop-opacity="0.3"/>
              <stop offset="1" stop-color="#000000" stop-opacity="0.8"/>
            </linearGradient></defs><rect x="20" y="10" width="160" height="80" fill="url(#g)" fill-opacity="0.5"/>)x",
        R"x(<defs><radialGradient id="g" gradientUnits="objectBoundingBox" cx="0.5" cy="0.5" r="0.5">
              <stop offset="0" stop-color="#FFFF00" stop-opacity="0.2"/><stop offset="1" stop-color="#0000FF"/>
            </radialGradient></defs><rect x="10" y="10" width="180" height="80" fill="url(#g)"/>)x",
    };
    QTemporaryDir dir;
    for (const char* content : cases) {
        // The namespaces are spelled out because the other program reads this text as a standalone
        // SVG file; our own renderer gets the very same bytes.
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                               " width=\"200\" height=\"100\">" + QByteArray(content) + "</svg>";
        // The names are used again for each case: opening for writing empties the old input, and
        // the converter replaces the old output.
        const QString in = dir.filePath(QStringLiteral("g.svg")), out = dir.filePath(QStringLiteral("g.png"));
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size());
        // Closing writes out what is still buffered. Left open, the other process could read an
        // incomplete file.
        file.close();
        QProcess process;
        // White is set as the background to match the ground that render() paints on; by default
        // the result would be transparent.
        process.start(rsvg, { QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), out, in });
        ASSERT_TRUE(process.waitForFinished(60'000) && process.exitCode() == 0) << process.readAllStandardError().constData();
        const QImage reference = QImage(out).convertToFormat(QImage::Format_RGB32);
        const auto ours = render(svg, QSize(200, 100));
        ASSERT_TRUE(ours.root);
        // The comparison reads both pictures by the same coordinates, so different sizes have to
        // stop the test here.
        ASSERT_EQ(reference.size(), ours.image.size());
        // Two steps per channel leave room for different rounding. Blending the stops
        // premultiplied would go well past that in the middle of a ramp.
        EXPECT_LE(largestDifference(ours.image, reference), 2) << content;
    }
}

TEST(SvgRender, PatternsTile)
{
    // The pattern p paints one black quarter in each cell of 10 by 10, q borrows both cell and
    // content from it, and box gives its cell as fractions of the filled shape.
    const auto r = render(R"x(<svg width="200" height="200"><defs>
          <pattern id="p" patternUnits="userSpaceOnUse" width="10" height="10"><rect width="5" height="5" fill="#000000"/></pattern>
          <pattern id="q" xlink:href="#p" patternTransform="translate(0,0)"/>
          <pattern id="box" patternUnits="objectBoundingBox" width="0.25" height="0.5"><rect width="5" height="5"/></pattern>
        </defs>
        <rect x="0" y="0" width="100" height="100" fill="url(#p)"/>
        <rect x="100" y="0" width="100" height="100" fill="url(#q)" fill-opacity="0.5"/>
        <rect id="boxed" x="0" y="100" width="200" height="60" fill="url(#box)"/>
      </svg>)x");
    ASSERT_TRUE(r.root);
    int tiles = 0;
    for (int ty = 0; ty < 10; ++ty)
        for (int tx = 0; tx < 10; ++tx)
            if (near(at(r.image, tx * 10 + 2, ty * 10 + 2), Qt::black) && near(at(r.image, tx * 10 + 7, ty * 10 + 7), Qt::white))
                ++tiles;
    // In each cell the point at +2 lies in the black quarter and the one at +7 in the empty part,
    // so a shifted or missing tile lowers the count.
    EXPECT_EQ(tiles, 100);
    // The fill opacity of 0.5 applies to the whole tile: black on white becomes 128, while the
    // empty part stays white.
    EXPECT_NEAR(at(r.image, 102, 2).red(), 128, 4);
    EXPECT_TRUE(near(at(r.image, 107, 7), Qt::white));
    auto* box = byId<SVGPatternElement>(r, "box");
    ASSERT_TRUE(box && box->mPattern());
    // The step is the fraction times the shape's width, 0.25 * 200 = 50.
    EXPECT_DOUBLE_EQ(box->mPattern()->xStep, 50);
    // Unlike the step, the cell's bounds keep the number as it was written.
    EXPECT_DOUBLE_EQ(box->mPattern()->bounds.width(), 0.25);
}

TEST(SvgRender, ImagesFitTheirBox)
{
    // Twice as wide as high, so it cannot fill either box below without being fitted.
    const QByteArray wide = pngDataURI(QSize(400, 200), Qt::black);
    const auto r = render(R"x(<svg width="400" height="400">
        <image x="0" y="0" width="100" height="100" xlink:href=")x" + wide + R"x("/>
        <image x="200" y="0" width="100" height="20" xlink:href=")x" + wide + R"x("/>
        <image id="natural" x="0" y="150" xlink:href=")x" + pngDataURI(QSize(30, 10), Qt::black) + R"x("/>
      </svg>)x", QSize(400, 400));
    ASSERT_TRUE(r.root);
    // The picture is scaled to 100 by 50 and centred, which leaves 25 rows free above and below:
    // it covers y 25 to 75.
    EXPECT_TRUE(near(at(r.image, 50, 24), Qt::white));
    EXPECT_TRUE(near(at(r.image, 50, 26), Qt::black));
    EXPECT_TRUE(near(at(r.image, 50, 74), Qt::black));
    EXPECT_TRUE(near(at(r.image, 50, 76), Qt::white));
    // Here the height decides: 20 / 200 = 0.1 makes the picture 40 wide, centred in 100 and
    // shifted by 200, so it covers x 230 to 270.
    EXPECT_TRUE(near(at(r.image, 229, 10), Qt::white));
    EXPECT_TRUE(near(at(r.image, 231, 10), Qt::black));
    EXPECT_TRUE(near(at(r.image, 269, 10), Qt::black));
    EXPECT_TRUE(near(at(r.image, 271, 10), Qt::white));
    // Measured once: no box, but the pixel size drawn; measured again: the pixel size.
    auto* natural = byId<SVGImageElement>(r, "natural");
    // The element names no width or height. An empty box after the first measuring therefore does
    // not mean that the picture is missing.
    EXPECT_TRUE(natural->mObjectBoundingBox().isEmpty());
    EXPECT_TRUE(near(at(r.image, 25, 155), Qt::black));
    natural->calculateBoundingBox();
    EXPECT_EQ(natural->mObjectBoundingBox(), QRectF(0, 150, 30, 10));
    // A picture held in the text itself does not count as a foreign file.
    EXPECT_FALSE(natural->isForeignFile());
}

TEST(SvgRender, TextFontsAndBoxes)
{
    // The family checks need DejaVu Serif and Liberation Sans on the machine. The empty text has
    // no check of its own; it just has to pass through measuring and drawing.
    const auto r = render(R"x(<svg width="300" height="100">
        <text id="second" x="10" y="40" font-family="'NoSuchFont','DejaVu Serif'" font-size="20">Hello <tspan>World</tspan></text>
        <text id="fallback" x="10" y="80" font-family="'NoSuchFont'" font-size="12pt">x</text>
        <text id="arial" x="200" y="80" font-family="'Arial'" font-size="20" fill="none" stroke="#000000">O</text>
        <text id="empty" x="0" y="0"></text>
      </svg>)x", QSize(300, 100));
    ASSERT_TRUE(r.root);
    auto* second = byId<SVGTextElement>(r, "second");
    EXPECT_EQ(second->font().family(), QStringLiteral("DejaVu Serif"));
    // The text of the tspan is joined to what stands before it, with the blank between them kept.
    EXPECT_EQ(*second->text(), QStringLiteral("Hello World"));
    const QRectF box = second->mObjectBoundingBox();
    // The y of a text is its baseline, so the box has to reach above 40 for the letters and below
    // it for descenders.
    EXPECT_LT(box.top(), 40);
    EXPECT_GT(box.bottom(), 40);
    EXPECT_GT(box.width(), 80);
    // Ink only above the baseline for these letters, and inside the box.
    const int above = rendertest::countPixels(r.image, QRect(10, int(box.top()), int(box.width()), 40 - int(box.top())),
                                              [](QColor c) { return c.red() < 100; });
    EXPECT_GT(above, 100);
    // A list without an installed family ends at this font.
    EXPECT_EQ(byId<SVGTextElement>(r, "fallback")->font().family(), QStringLiteral("Liberation Sans"));
    // A unit makes no size: the default size.
    EXPECT_EQ(byId<SVGTextElement>(r, "fallback")->font().pointSizeF(), 12.0);
    // Arial is replaced by the same font, which is why the test can ask for it by name.
    EXPECT_EQ(byId<SVGTextElement>(r, "arial")->font().family(), QStringLiteral("Liberation Sans"));
    // Stroked outline only: the middle of the "O" stays white, its ring is dark.
    const QRectF o = byId<SVGTextElement>(r, "arial")->mObjectBoundingBox();
    // Few dark pixels are enough: a thin stroke around one letter is mostly blended with white at
    // its edges.
    EXPECT_GT(rendertest::countPixels(r.image, o.toAlignedRect(), [](QColor c) { return c.red() < 100; }), 10);
}

TEST(SvgRender, ShapesOutlinesAndBoxes)
{
    const auto r = render(R"x(<svg width="200" height="200">
        <rect id="sq" x="0" y="0" width="20" height="20" rx="5"/>
        <rect id="round" x="30" y="0" width="20" height="10" rx="50" ry="50"/>
        <rect id="miter" x="60" y="0" width="10" height="10" stroke="#000000" stroke-width="2"/>
        <rect id="rjoin" x="80" y="0" width="10" height="10" stroke="#000000" stroke-width="2" stroke-linejoin="round"/>
        <rect id="plain" x="100" y="0" width="10" height="10"/>
        <line id="line" x1="0" y1="50" x2="100" y2="50" stroke="#000000" stroke-width="4" stroke-dasharray="5,3,2"/>
        <polygon id="tri" points="0,100 10,100 10,110"/>
        <polyline id="open" points="20,100 30,100 30,110 40"/>
        <polygon id="both" points="0,0 1,1" style="points:2,2 3,3;"/>
        <polygon id="nothing" points="a b"/>
        <circle id="dot"/>
      </svg>)x");
    ASSERT_TRUE(r.root);
    EXPECT_TRUE(near(at(r.image, 0, 0), Qt::black));   // one radius alone: square corners
    // A radius of 50 is cut down to half of each side, 10 and 5, so the corner is bare and the
    // middle filled.
    EXPECT_TRUE(near(at(r.image, 30, 0), Qt::white));  // radii held to half the size: an ellipse
    EXPECT_TRUE(near(at(r.image, 40, 5), Qt::black));
    auto outline = [&](const char* id) {
        auto* e = byId<SVGShapesElement>(r, id);
        // How far the outline's box reaches left of the shape's box, as a negative number or 0.
        return e->mOutlineBoundingBox().x() - e->mObjectBoundingBox().x();
    };
    // With mitred joins the box grows by four times the stroke width, 2 * 4 = 8, with round ones
    // by the width itself, and without a stroke not at all.
    EXPECT_DOUBLE_EQ(outline("miter"), -8);
    EXPECT_DOUBLE_EQ(outline("rjoin"), -2);
    EXPECT_DOUBLE_EQ(outline("plain"), 0);
    // The factor of four applies to the line as well: 4 * 4 = 16.
    EXPECT_DOUBLE_EQ(outline("line"), -16);
    // An odd number of dashes is written out twice, 5,3,2,5,3,2, so dashes and gaps alternate
    // evenly.
    EXPECT_EQ(byId<SVGLineElement>(r, "line")->strokeDashArray()->size(), 6);
    // The last number has no partner and is dropped, which leaves three whole pairs.
    EXPECT_EQ(byId<SVGPolylineElement>(r, "open")->points().size(), 3u);
    // Points from the attribute and from the style are added together, two and two, instead of one
    // replacing the other.
    EXPECT_EQ(byId<SVGPolygonElement>(r, "both")->points().size(), 4u);
    // Text without numbers yields no point and so no outline at all, which callers have to expect
    // from path().
    EXPECT_FALSE(byId<SVGPolygonElement>(r, "nothing")->path());
    EXPECT_TRUE(byId<SVGPolygonElement>(r, "nothing")->mObjectBoundingBox().isNull());
    const QPainterPath tri = *byId<SVGPolygonElement>(r, "tri")->path();
    // A polygon is closed, so its path ends where it began; the polyline below ends at its last
    // point.
    EXPECT_EQ(QPointF(tri.elementAt(tri.elementCount() - 1)), QPointF(0, 100));
    const QPainterPath open = *byId<SVGPolylineElement>(r, "open")->path();
    EXPECT_EQ(QPointF(open.elementAt(open.elementCount() - 1)), QPointF(30, 110));
    EXPECT_TRUE(byId<SVGShapesElement>(r, "dot")->mObjectBoundingBox().isEmpty());

    // Not measured: nothing drawn.
    const auto unmeasured = render(R"x(<svg width="50" height="50"><rect width="50" height="50"/></svg>)x", QSize(50, 50), 1, 0);
    EXPECT_TRUE(near(at(unmeasured.image, 25, 25), Qt::white));
}

TEST(SvgRender, StyleEntitiesOfTheDocumentType)
{
    // After XML parsing the style reads &st0; as plain text, so it is the style reader that looks
    // the name up in the document type. The second declaration, for a binary picture, has to be
    // passed over without losing the first.
    const auto r = render(R"x(<!DOCTYPE svg [ <!ENTITY st0 "fill:#00FF00;"> <!ENTITY pic SYSTEM "x.png" NDATA png> ]>
        <svg width="50" height="50"><rect width="20" height="20" style="&amp;st0;"/>
        <rect x="25" width="20" height="20" style="&amp;missing;"/></svg>)x", QSize(50, 50));
    ASSERT_TRUE(r.root);
    EXPECT_TRUE(near(at(r.image, 10, 10), Qt::green));
    // An unknown entity leaves the rectangle without a fill of its own, and the default is black.
    EXPECT_TRUE(near(at(r.image, 35, 10), Qt::black));
}

TEST(SvgRender, PlaceholdersAndTheElementDataWalk)
{
    // Three placeholders: one without requiredExtensions, one naming the supported extension and
    // one naming another. The first sits in a group that carries a transform, a clip and an
    // opacity, which the walk has to gather.
    const auto r = render(R"x(<svg width="200" height="200">
        <g transform="rotate(-30)" clip-path="url(#c)" opacity="0.5">
          <foreignObject id="fo" x="30" y="40" width="10" height="10"><figure src="/none"/></foreignObject>
        </g>
        <g transform="scale(2) rotate(30)"><foreignObject id="scaled" x="1" y="1" requiredExtensions="http://lumeno.org/ns/wkx/1.0"/></g>
        <foreignObject id="other" requiredExtensions="http://other.example/"/>
        <clipPath id="c"><rect x="30" y="40" width="5" height="5"/><rect x="0" y="0" width="1" height="1" transform="translate(2,3)"/></clipPath>
      </svg>)x");
    ASSERT_TRUE(r.root);
    // A placeholder that asks for another extension gets no element in the tree.
    EXPECT_FALSE(r.root->elementById("other"));
    auto* fo = byId<SVGForeignObjectElement>(r, "fo");
    ASSERT_TRUE(fo);
    QTransform t;
    SVGClipPathList clips;
    float opacity = 1;
    // The walk collects into the three arguments, so they start out neutral: identity, no clips
    // and opacity 1.
    fo->getElementDataOnTransform(&t, &clips, &opacity);
    EXPECT_NEAR(SVGForeignObjectElement::rotationOfTransform(t), -30, 1e-4);
    EXPECT_FLOAT_EQ(opacity, 0.5f);
    // There is one list for the group that has a clip path, and in it one item for each of the
    // clip's two rectangles.
    ASSERT_EQ(clips.size(), 1u);
    ASSERT_EQ(clips[0].size(), 2u);
    // In the placeholder's own coordinates: its origin at (30, 40).
    EXPECT_EQ(clips[0][0].clipPath.path().boundingRect(), QRectF(0, 0, 5, 5));
    // The rectangle is first moved by its own translate to (2, 3), then the placeholder's origin
    // is taken off: 2 - 30 = -28 and 3 - 40 = -37.
    EXPECT_EQ(clips[0][1].clipPath.path().boundingRect(), QRectF(-28, -37, 1, 1));

    QTransform s;
    SVGClipPathList none;
    float o = 1;
    // Gets variables of its own, so nothing gathered for the first placeholder enters this angle.
    byId<SVGForeignObjectElement>(r, "scaled")->getElementDataOnTransform(&s, &none, &o);
    // A scaled transform keeps its angle.
    EXPECT_NEAR(SVGForeignObjectElement::rotationOfTransform(s), 30, 1e-4);
}

} // namespace
