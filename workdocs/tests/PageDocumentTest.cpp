/*
 * Loads pages from a temporary copy of the fixture project and checks what they draw, what they
 * save and how single format rules are read. A page goes through a fixed order: load, then
 * buildLayers, then renderImage or saving, with a reference scope set up beforehand that names the
 * page's directory and the project root. Drawing is checked by probing pixels at two scales,
 * saving by parsing the written XML again and querying it with XPath. The format rules are tested
 * through static functions and need no project.
 */
#include "RenderSupport.h"

#include "platform/xml/XPath.h"
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/layout/APPAPPElement.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/svg/SVGSVGElement.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using rendertest::near;

// A copy of the fixture project with its pictures, and a picture beside it that document
// content must not reach.
class FixtureProject {
public:
    // Each file keeps its place below the project: mid() cuts off the source directory and leaves
    // the leading slash, so work/wkx/WorkPageID0.wkx lands under the same relative path in root.
    // The directory has to be made first because QFile::copy creates none.
    FixtureProject()
    {
        root = dir.path() + QStringLiteral("/project");
        const QString source = testsupport::sourceDir() + QStringLiteral("/workdocs/tests/fixtures/project");
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = root + file.mid(source.size());
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
        QDir().mkpath(root + QStringLiteral("/work/srcimage"));
        QImage photo(8, 4, QImage::Format_RGB32);
        photo.fill(Qt::yellow);
        photo.save(root + QStringLiteral("/work/srcimage/photo.png"));
        QImage outside(8, 4, QImage::Format_RGB32);
        outside.fill(Qt::magenta);
        // Saved one level above root, in a colour that would stand out at the probe on (120, 195)
        // if the picture were drawn.
        outside.save(dir.path() + QStringLiteral("/outside.png"));
    }
    QString path(const char* relative) const { return root + u'/' + QLatin1String(relative); }

    // Deletes the copied files when it is destroyed, so the tests declare the project first and it
    // outlives the scope and page that work on them.
    QTemporaryDir dir;
    QString root;
};

struct Probe {
    qreal x, y; // user units of the fixture's render layer
    QColor expected;
    // Flat colours get 3 per channel; gradients and scaled pictures get 10 or 12, since
    // interpolation shifts their values a little.
    int tolerance;
};

// Most expected values are plain fixture colours. The caption cell is a mix: white at half opacity
// over F0E0C0 (240, 224, 192) gives about (247, 239, 223), the mean of each channel with 255.
const Probe kProbes[] = {
    { 195, 5, QColor(0xF0, 0xE0, 0xC0), 3 },   // background entry through its figure
    { 5, 5, QColor(0xF0, 0xE0, 0xC0), 3 },     // definitions are not drawn in place
    { 25, 20, Qt::black, 3 },                  // fill does not inherit
    { 65, 20, QColor(0x33, 0x66, 0xCC), 3 },   // style entity of the document type
    { 105, 20, Qt::magenta, 3 },               // attribute after style
    { 15, 45, QColor(0, 0x80, 0), 3 },         // use
    { 55, 45, QColor(0, 0x80, 0), 3 },         // use of a use
    { 150, 70, Qt::white, 10 },                // radial gradient centre
    { 12, 92, Qt::black, 3 },                  // pattern tile
    { 17, 92, QColor(0xF0, 0xE0, 0xC0), 3 },   // pattern's empty quarter
    { 65, 93, Qt::red, 12 },                   // image clipped to one child
    { 65, 105, QColor(0xF0, 0xE0, 0xC0), 3 },
    { 125, 100, QColor(0, 0, 0x80), 3 },       // mask clip of two circles
    { 112, 92, QColor(0xF0, 0xE0, 0xC0), 3 },
    { 162, 92, QColor(0x80, 0, 0x80), 3 },     // even-odd clip
    { 175, 100, QColor(0xF0, 0xE0, 0xC0), 3 },
    { 140, 125, QColor(0xFF, 0xA5, 0), 3 },    // polygon
    { 20, 150, QColor(247, 239, 223), 3 },     // half-white cell of the caption entry
    { 90, 150, Qt::red, 12 },                  // inline picture of the caption entry
    { 180, 180, Qt::yellow, 3 },               // photo from the project
    { 120, 195, QColor(0xF0, 0xE0, 0xC0), 3 }, // picture outside the project: not read
};

TEST(PageDocument, FixtureTemplatePageDrawsAtScreenAndPrintScale)
{
    FixtureProject project;
    WKXReferenceScope scope(project.path("template/wkx"), { project.root });
    auto page = WKXPageDocument::load(project.path("template/wkx/A.wkx"));
    ASSERT_TRUE(page);
    // Has to come before drawing and before the root or the entry table is looked at. With false
    // the entries are also registered in the table; the background test below shows the other
    // setting.
    page->buildLayers(false);
    ASSERT_TRUE(page->svgRoot());
    EXPECT_EQ(page->pageSize(), QSizeF(400, 400));
    EXPECT_EQ(page->entryTable().size(), 3);

    // One pixel per point for the screen, and 300 / 72 = 4.17 for print at 300 dpi, since a point
    // is 1/72 inch.
    for (const qreal pixelsPerPoint : { 1.0, 300.0 / 72.0 }) {
        const QImage image = page->renderImage(pixelsPerPoint);
        // A partial pixel at the edge counts as a whole one: 400 points at print scale are 1666.67
        // pixels, so the image is 1667 wide.
        ASSERT_EQ(image.width(), int(std::ceil(400 * pixelsPerPoint)));
        const qreal k = 2 * pixelsPerPoint; // the root's view box halves the user units
        for (const Probe& p : kProbes) {
            // The probe at (25, 20) reads pixel (50, 40) on screen, where k is 2, and (208, 166)
            // in print, where k is 8.33.
            const QColor got = image.pixelColor(int(p.x * k), int(p.y * k));
            EXPECT_TRUE(near(got, p.expected, p.tolerance))
                << "scale " << pixelsPerPoint << " at " << p.x << "," << p.y << ": " << qPrintable(got.name());
        }
        // The two halves of the group at half opacity show the same colour where they overlap.
        EXPECT_TRUE(near(image.pixelColor(int(135 * k), int(20 * k)), image.pixelColor(int(150 * k), int(20 * k)), 2));
        // Gradient from dark to light along the box.
        EXPECT_LT(image.pixelColor(int(12 * k), int(70 * k)).red(), 30);
        EXPECT_GT(image.pixelColor(int(108 * k), int(70 * k)).red(), 225);
        auto inkIn = [&](QRectF user, auto test) {
            // Takes the area in user units like the probes, so one call fits both scales: at
            // screen scale 40 by 18 units become 80 by 36 pixels.
            const QRect area(int(user.x() * k), int(user.y() * k), int(user.width() * k), int(user.height() * k));
            return rendertest::countPixels(image, area, test);
        };
        auto dark = [](QColor c) { return c.lightness() < 90; };
        auto reddish = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
        // Right-aligned caption text at the right end of its entry, none at the left end.
        EXPECT_GT(inkIn(QRectF(150, 146, 40, 18), reddish), 20);
        EXPECT_EQ(inkIn(QRectF(12, 146, 50, 18), reddish), 0);
        // Both SVG texts draw glyphs: the Latin one and the one in Japanese.
        EXPECT_GT(inkIn(QRectF(10, 174, 90, 14), dark), 30 * pixelsPerPoint);
        // The limit rises with the scale, 30 pixels on screen and 125 in print, while the inked
        // area rises with its square, so the larger picture passes with more room.
        EXPECT_GT(inkIn(QRectF(110, 174, 38, 14), dark), 30 * pixelsPerPoint);
    }
}

TEST(PageDocument, SavedTemplatePageHasNoRenderAndStillDraws)
{
    FixtureProject project;
    WKXReferenceScope scope(project.path("template/wkx"), { project.root });
    auto page = WKXPageDocument::load(project.path("template/wkx/A.wkx"));
    ASSERT_TRUE(page);
    page->buildLayers(false);
    const QString out = project.dir.path() + QStringLiteral("/saved.wkx");
    ASSERT_TRUE(page->saveTo(out));
    // Read back as plain XML, so the checks see what is in the file and not the objects of the
    // page that wrote it.
    const auto saved = platform::NSXMLDocument::fromFile(out);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(platform::XPath::nodesForXPath(saved.get(), QStringLiteral("//render")).empty());
    EXPECT_TRUE(platform::XPath::nodesForXPath(saved.get(), QStringLiteral("//unknownThing")).empty());
    EXPECT_FALSE(saved->doctype.isEmpty());
    const QImage image = page->renderImage(1);
    // Saving leaves the page in memory as it was: its render layer still draws, and the probe from
    // (25, 20) is black at twice those coordinates.
    EXPECT_TRUE(near(image.pixelColor(50, 40), Qt::black));
}

TEST(PageDocument, WorkPageRoundTripKeepsWhatItKeeps)
{
    FixtureProject project;
    WKXReferenceScope scope(project.path("work/wkx"), { project.root });
    auto page = WKXPageDocument::load(project.path("work/wkx/WorkPageID0.wkx"));
    ASSERT_TRUE(page);
    page->buildLayers(false);
    const QByteArray first = page->xmlDataForSaving();
    const auto doc = platform::NSXMLDocument::fromData(first);
    ASSERT_TRUE(doc);
    // Finds one element of the saved text. A miss is recorded as a failure, and the root is
    // returned in its place, so the attribute checks that follow can run on without a null
    // pointer. The result belongs to doc.
    auto one = [&](const char* xpath) {
        auto* e = platform::XPath::firstElementForXPath(doc.get(), QString::fromLatin1(xpath));
        EXPECT_TRUE(e) << xpath;
        return e ? e : doc->rootElement();
    };
    const char* app = "/wkx/contents/page/app";
    (void)app;
    auto* background = one("/wkx/contents/page/app/entry[@name='background']");
    EXPECT_EQ(background->attribute("note"), QStringLiteral("kept as written"));
    EXPECT_EQ(background->attribute("type"), QStringLiteral("bg"));
    auto* cell = one("/wkx/contents/page/app/entry[@name='background']/fcell");
    EXPECT_FALSE(cell->hasAttribute("id"));
    EXPECT_EQ(cell->attribute("fill"), QStringLiteral("#F0E0C0"));
    EXPECT_EQ(one("//fcell/fimagebox")->attribute("xlink:href"), QStringLiteral("../bg/solid_WorkPageID0.bg"));
    EXPECT_EQ(one("//entry[@name='title']")->attribute("width"), QStringLiteral("80mm"));
    EXPECT_EQ(one("//ftextbox")->attribute("style"),
              QStringLiteral("font-family:'Helvetica';font-size:18;color:#202020;text-align:center;writing-mode:tb-rl;text-effect:outline,shadow;"));
    EXPECT_EQ(one("//ftextbox")->stringValue(), QStringLiteral("A summer in the hills"));
    EXPECT_EQ(one("//fstext")->attribute("style"), QStringLiteral("font-family:'NoSuchFont','Arial';font-size:14;color:#C00000;"));
    auto* figure = one("//entry[@name='caption']/figure");
    EXPECT_FALSE(figure->hasAttribute("extra"));
    // 28.3465 is 10 mm in points (10 / 25.4 * 72). The figure's x is written as a bare number,
    // whereas the width of the title entry above keeps its mm.
    EXPECT_NEAR(figure->attribute("x").toDouble(), 28.3465, 1e-3);
    auto value = [&](const char* key) {
        return one(qPrintable(QStringLiteral("//app/param/property[@key='%1']").arg(QLatin1String(key))))->attribute("value");
    };
    EXPECT_EQ(value("calFont"), QStringLiteral("{font-family:'A','B';font-size:12;},{font-style:italic;}"));
    EXPECT_EQ(value("calTextColor"), QStringLiteral("#FF0000,#0000FF"));
    EXPECT_EQ(value("calMatrixBasisWeek"), QStringLiteral("variable:mon"));
    EXPECT_EQ(value("calBasisMonth"), QStringLiteral("2-1"));
    EXPECT_EQ(value("calEntryType"), QStringLiteral("day"));
    EXPECT_EQ(value("calType"), QStringLiteral("month"));
    EXPECT_EQ(one("/wkx/contents/page")->attribute("xlink:href"), QStringLiteral("../../template/wkx/A.wkx#P1"));

    // A second cycle writes the same text.
    auto again = WKXPageDocument::fromData(first);
    ASSERT_TRUE(again);
    again->buildLayers(false);
    // The first save may normalise what it read, so it is the saved text that has to come back
    // byte for byte. Attributes in changing order or numbers drifting by rounding would show here.
    EXPECT_EQ(again->xmlDataForSaving(), first);
}

TEST(PageDocument, FormatRules)
{
    QString path, name, id;
    WKXPageDocument::splitPageReference(QStringLiteral("../../template/wkx/A.wkx#P1"), &path, &name, &id);
    EXPECT_EQ(path, QStringLiteral("../../template/wkx/A.wkx"));
    EXPECT_EQ(name, QStringLiteral("A.wkx"));
    EXPECT_EQ(id, QStringLiteral("P1"));
    WKXPageDocument::splitPageReference(QStringLiteral("../../template/wkx/A.wkx"), &path, &name, &id);
    EXPECT_EQ(name, QStringLiteral("A.wkx"));
    // The same variables are passed again on purpose: a reference without a fragment has to clear
    // the id, or P1 from the call before would remain.
    EXPECT_TRUE(id.isEmpty());

    // Where the property is repeated, a disk after spread counts, and a disk is not undone by a
    // later poster, which alone gives 0. Properties with another key are passed over, even with a
    // value such as jacket.
    struct TypeCase {
        const char* params;
        int type;
    } types[] = {
        { "", 0 },
        { "<property key='pageType' value='spread'/><property key='pageType' value='disk'/>", 5 },
        { "<property key='pageType' value='disk'/><property key='pageType' value='poster'/>", 5 },
        { "<property key='pageType' value='poster'/>", 0 },
        { "<property key='pageType' value='frontcover'/>", 1 },
        { "<property key='other' value='jacket'/>", 0 },
    };
    for (const auto& c : types) {
        const auto doc = platform::NSXMLDocument::fromData(QByteArray("<page><param>") + c.params + "</param></page>");
        ASSERT_TRUE(doc);
        EXPECT_EQ(WKXPageDocument::pageType(doc->rootElement()), c.type) << c.params;
    }
    // The arguments are two pairs of opposite sides, and each pair has to stay below 10000 in
    // total, or nothing of the picture would be left: 5000 + 4999 passes, 5000 + 5000 does not.
    // Negative sides are refused.
    EXPECT_FALSE(WKXPageDocument::isValidCrop(5000, 5000, 0, 0));
    EXPECT_TRUE(WKXPageDocument::isValidCrop(5000, 4999, 0, 0));
    EXPECT_FALSE(WKXPageDocument::isValidCrop(0, 0, 6000, 4000));
    EXPECT_FALSE(WKXPageDocument::isValidCrop(-1, 0, 0, 0));
}

TEST(PageDocument, BackgroundDocumentFillsNoTable)
{
    FixtureProject project;
    WKXReferenceScope scope(project.path("template/wkx"), { project.root });
    auto page = WKXPageDocument::load(project.path("template/wkx/A.wkx"));
    ASSERT_TRUE(page);
    page->buildLayers(true);
    // The same page registers three entries when built with false.
    EXPECT_TRUE(page->entryTable().isEmpty());
    // Background figures draw by expression in their own document.
    const QImage image = page->renderImage(1);
    EXPECT_TRUE(near(image.pixelColor(390, 10), QColor(0xF0, 0xE0, 0xC0)));
}

} // namespace
