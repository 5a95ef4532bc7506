/*
 * Checks how WKXAnalyzer turns a page into records: image slots from the tqvPage layer, a
 * background and a list of drawing layers from the render layer, and text boxes from the app
 * layer. The tests build their pages in memory by wrapping a fragment in the outer elements, so
 * each one shows its whole input. Text box analysis converts the document it is given, and layer
 * records hold plain element pointers, so a test takes a fresh page for a new analysis and keeps
 * it alive while it reads the records.
 */
#include "workdocs/manager/WKXAnalyzer.h"

#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/svg/SVGElement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Both prefixes are declared here because the fragments use them in element and attribute names.
// The body is inserted unescaped, so it has to be well-formed XML by itself.
std::unique_ptr<WKXPageDocument> page(const QByteArray& body)
{
    return WKXPageDocument::fromData("<wkx xmlns:tqv=\"urn:s\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"><contents><page>"
                                     + body + "</page></contents></wkx>");
}

// A null border leaves out the whole order element, and an empty image makes an entry without a
// picture, which the broken page below depends on.
QByteArray slot(const char* name, const QByteArray& image, const char* border = nullptr)
{
    QByteArray e = "<tqv:entry name=\"" + QByteArray(name) + "\">" + image;
    if (border)
        e += "<tqv:order><tqv:trimPolicy style=\"off\" border=\"" + QByteArray(border) + "\"/></tqv:order>";
    return e + "</tqv:entry>";
}

TEST(PageAnalyzer, SlotRecordsTakeOnlyValidAnglesAndCrops)
{
    // Opposite crop sides have to add up to less than 10000: entry a with 5000 + 4999 keeps its
    // crop, entry c with 6000 + 4000 loses it. Of the href just the last path component counts and
    // is placed under work/srcimage, so the upward steps in entry a have no effect.
    const auto doc = page("<tqv:tqvPage>"
                          + slot("a", "<tqv:image xlink:href=\"../../../etc/a.jpg\" angle=\"90\"><tqv:crop top=\"5000\" bottom=\"4999\" left=\"0\" right=\"0\"/></tqv:image>")
                          + slot("b", "<tqv:image xlink:href=\"b.jpg\" angle=\"45\"><tqv:crop top=\"1\" bottom=\"1\" left=\"1\" right=\"1\"/></tqv:image>")
                          + slot("c", "<tqv:image xlink:href=\"\"><tqv:crop top=\"0\" bottom=\"0\" left=\"6000\" right=\"4000\"/></tqv:image>")
                          + slot("d", "<tqv:image angle=\"360\"><tqv:crop top=\"0\" bottom=\"0\" left=\"5000\" right=\"4999\"/></tqv:image>", "borderless")
                          + slot("e", "<tqv:image angle=\"180\"><tqv:crop top=\"1\" bottom=\"1\" left=\"1\" right=\"1\"/></tqv:image>", "bordered")
                          + "</tqv:tqvPage>");
    const auto records = WKXAnalyzer::analyzeImageSlots(doc->document(), "WorkPageID3", "/proj");
    ASSERT_TRUE(records);
    struct Case {
        const char* name;
        const char* href;
        int angle; // -1: none
        bool crop;
    } cases[] = {
        { "a", "/proj/work/srcimage/a.jpg", 90, true }, { "b", "/proj/work/srcimage/b.jpg", -1, false },
        { "c", "", 0, false }, { "d", "", 360, true }, { "e", "", 180, false },
    };
    // The number in an id is the entry's place on the page, so this table has to list the slots in
    // the order they were written: a is 0, e is 4.
    int index = 0;
    for (const Case& c : cases) {
        const QVariantMap r = records->value(c.name);
        EXPECT_EQ(r.value("xlink:href").toString(), QLatin1String(c.href)) << c.name;
        EXPECT_EQ(r.value("objectData_ID").toString(), QStringLiteral("WorkPageID3_imageSlot_%1").arg(index++)) << c.name;
        // Asking contains first keeps a stored 0 apart from no angle: entry c without the
        // attribute gets 0, entry b with 45 gets no key.
        EXPECT_EQ(r.contains("angle") ? r.value("angle").toInt() : -1, c.angle) << c.name;
        EXPECT_EQ(r.contains("tqv:crop"), c.crop) << c.name;
    }
    EXPECT_EQ(records->value("a").value("tqv:crop").toMap().value("bottom").toInt(), 4999);
    // One entry without an image: no slot records for the page at all.
    const auto broken = page("<tqv:tqvPage>" + slot("a", "<tqv:image/>") + slot("b", "") + "</tqv:tqvPage>");
    EXPECT_FALSE(WKXAnalyzer::analyzeImageSlots(broken->document(), "P", "/proj"));
}

// A render layer: a background layer, a layer back/control/front, one back1/back2/control,
// a placeholder under a transform turned by -30 degrees and scaled, and one of a text box.
const QByteArray kRender = R"x(
  <app>
    <entry type="bg" name="background"/>
    <entry type="textbox" name="t"><ftextbox>one</ftextbox></entry>
    <entry type="textbox" name="t"><ftextbox>two</ftextbox></entry>
    <entry type="TEXTBOX" name="u"><ftextbox>three</ftextbox></entry>
    <entry type="custom" name="c"/>
  </app>
  <tqv:tqvPage><tqv:entry name="s"><tqv:image/></tqv:entry></tqv:tqvPage>
  <render><svg width="200" height="100">
    <svg id="bg"><foreignObject x="0" y="0" width="200" height="100"><figure src="/wkx/child::*/page/app/entry[@name='background']"/></foreignObject></svg>
    <svg id="L1">
      <svg id="back"><rect width="1" height="1"/></svg>
      <svg id="control"><foreignObject x="10" y="20" width="30" height="40"><figure src="/wkx/child::*/page/tqv:tqvPage/tqv:entry[@name='s']"/></foreignObject></svg>
      <svg id="front"><rect width="1" height="1"/></svg>
    </svg>
    <svg id="L2">
      <svg id="back1"/><svg id="back2"/>
      <svg id="control2"><g transform="rotate(-30) scale(2)"><foreignObject x="5" y="0" width="10" height="10"><figure src="/wkx/child::*/page/app/entry[@name='c']"/></foreignObject></g></svg>
    </svg>
    <svg id="L3"><foreignObject x="1" y="1" width="5" height="5"><figure src="/wkx/child::*/page/app/entry[@name='t']"/></foreignObject></svg>
    <svg id="L4"><rect width="2" height="2"/></svg>
  </svg></render>)x";

TEST(PageAnalyzer, LayersControlsAndBackgroundMode)
{
    WKXReferenceScope scope("/nowhere", {});
    auto doc = page(kRender);
    WKXAnalyzer analyzer;
    const auto analysis = analyzer.analyzeWKX(doc.get(), WKXAnalyzer::kPageMode);
    ASSERT_TRUE(analysis);
    ASSERT_TRUE(analysis->backgroundInfo);
    EXPECT_EQ(analysis->backgroundInfo->type, WKXControlRecord::kBackground);
    EXPECT_EQ(analysis->backgroundInfo->size, QSizeF(200, 100));
    // Five layers less the background one leave L1 to L4, in document order.
    ASSERT_EQ(analysis->drawingInfoList.size(), 4u);
    // A null element reads as a dash, which no layer here has as its id, so it cannot pass for an
    // expected one.
    auto id = [](SVGElement* e) { return e ? e->attribute("id") : QStringLiteral("-"); };
    const WKXLayerRecord& l1 = analysis->drawingInfoList[0];
    EXPECT_EQ(id(l1.back), QStringLiteral("back"));
    EXPECT_EQ(id(l1.front), QStringLiteral("front"));
    ASSERT_TRUE(l1.control);
    EXPECT_EQ(l1.control->type, WKXControlRecord::kImageSlot);
    EXPECT_EQ(l1.control->entryName, QStringLiteral("s"));
    EXPECT_EQ(l1.control->origin, QPointF(10, 20));
    EXPECT_EQ(l1.control->toDictionary().value("objectData_size").toString(), QStringLiteral("{30, 40}"));
    const WKXLayerRecord& l2 = analysis->drawingInfoList[1];
    EXPECT_EQ(id(l2.back), QStringLiteral("back1"));
    // Of a back1 and back2 pair the second fills the front place, and control2 is still found as
    // the control.
    EXPECT_EQ(id(l2.front), QStringLiteral("back2"));
    ASSERT_TRUE(l2.control);
    EXPECT_EQ(l2.control->type, WKXControlRecord::kCustom);
    EXPECT_NEAR(l2.control->rotate, -30, 0.01) << "the angle of a scaled transform";
    // The point is scaled first and then turned: (5, 0) becomes (10, 0), whose x after the turn is
    // 10 * cos(30°) = 8.66.
    EXPECT_NEAR(l2.control->origin.x(), 2 * 5 * std::cos(-M_PI / 6), 0.01);
    EXPECT_EQ(analysis->drawingInfoList[2].control->type, WKXControlRecord::kTextbox);
    EXPECT_FALSE(analysis->drawingInfoList[3].control);
    // Without a control there is nothing to split around, so the layer as a whole becomes the
    // back.
    EXPECT_EQ(id(analysis->drawingInfoList[3].back), QStringLiteral("L4"));

    // In background mode the background entry is no control: its layer is a drawing layer.
    auto bg = page(kRender);
    const auto asBackground = WKXAnalyzer().analyzeWKX(bg.get(), WKXAnalyzer::kBackgroundMode);
    ASSERT_TRUE(asBackground);
    EXPECT_FALSE(asBackground->backgroundInfo);
    ASSERT_EQ(asBackground->drawingInfoList.size(), 5u);
    EXPECT_EQ(id(asBackground->drawingInfoList[0].back), QStringLiteral("bg"));
    EXPECT_FALSE(WKXAnalyzer().analyzeWKX(page("<app/>").get(), 0)) << "no render layer";
}

TEST(PageAnalyzer, TextBoxRecordsOnePerName)
{
    auto doc = page(kRender);
    const auto boxes = WKXAnalyzer::analyzeAPPElement(doc.get(), "WorkPageID1", false);
    ASSERT_TRUE(boxes);
    ASSERT_EQ(boxes->size(), 1) << "the type is compared as written in the query";
    EXPECT_EQ(boxes->value("t").value("objectData_ID").toString(), QStringLiteral("WorkPageID1_textbox_0"));
    EXPECT_FALSE(boxes->value("t").value("textValue").toString().isEmpty());
    // Five app entries have four names: the two called t share one place in the table. The entry u
    // is in the table too, although its capital type kept it out of the text box records.
    EXPECT_EQ(doc->entryTable().size(), 4) << "the layout layer was converted, its entries registered";
    auto again = page(kRender);
    EXPECT_FALSE(WKXAnalyzer::analyzeAPPElement(again.get(), QString(), false)) << "no page id, no records";
    EXPECT_TRUE(again->appElement()) << "the layer is converted all the same";
}

} // namespace
