// The layout engine on fixture pages: slots filled in pool order or by choice, crops that
// fit the slot and keep faces, time slices and persons, pages without slots, the
// image-select ids and the error codes.
#include "platform/tqv/RVN.h"
#include "platform/tqv/SensingBlob.h"
#include "platform/tqv/TlbRecords.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <set>
#include <string>
#include <vector>

namespace {

// Opens the root element and binds the prefixes used below; page() writes the closing tag.
const char* kHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<wkx xmlns="urn:lumeno:wkx" xmlns:tqv="urn:lumeno:tqv" xmlns:xlink="http://www.w3.org/1999/xlink">)";

// A slot of w x h (1/100 mm) with optional extra content in its order element.
std::string slot(const std::string& name, int w, int h, const std::string& order = "", const std::string& image = "")
{
    // Every slot starts at the same corner (1000, 2000), so slots differ only in size, name and
    // content. An empty image link marks a slot that is still free.
    return "<tqv:entry name=\"" + name + "\"><tqv:image xlink:href=\"" + image + "\" angle=\"0\"/><tqv:position><tqv:quadrangle ltx=\"1000\" lty=\"2000\" rtx=\""
        + std::to_string(1000 + w) + "\" rty=\"2000\" lbx=\"1000\" lby=\"" + std::to_string(2000 + h) + "\" rbx=\"" + std::to_string(1000 + w)
        + "\" rby=\"" + std::to_string(2000 + h) + "\"/></tqv:position><tqv:order><tqv:trimPolicy style=\"off\"/>" + order + "</tqv:order></tqv:entry>";
}

std::string page(const std::string& slots, const char* autoSelect = "no")
{
    // Some tests edit this text by searching for exact pieces such as autoImageSelect="no" and
    // value="page", so a change of spelling or spacing here must be made there as well.
    return std::string(kHead) + "<tqv:tqvContents autoImageSelect=\"" + autoSelect
        + "\"/><contents><page xlink:href=\"../../template/wkx/A.wkx#P1\"><app><entry type=\"bg\" name=\"bg\"/></app><param><property key=\"pageType\" value=\"page\"/></param><tqv:tqvPage>"
        + slots + "</tqv:tqvPage></page></contents></wkx>";
}

std::string image(const std::string& path, int w, int h, const std::string& more = "")
{
    // Width and height are those of the stored picture, before any orientation is applied. Date,
    // faces and the sensing parameter go in through the last argument, after the size.
    return "<imageInfo filepath=\"" + path + "\"><imageSize width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>" + more + "</imageInfo>";
}

std::string taken(int year, int month, int day)
{
    return "<capturedDate><dateTime year=\"" + std::to_string(year) + "\" month=\"" + std::to_string(month) + "\" day=\"" + std::to_string(day)
        + "\" hour=\"12\" minute=\"0\" second=\"0\"/></capturedDate><applicationData rating=\"0\" browseTime=\"0\" printTimes=\"0\"/>";
}

std::string face(int person, int x0, int y0, int x1, int y1)
{
    // The corners are in pixels of the stored picture, and the id is the person's, which the
    // person groups of the layout options refer to.
    return "<face id=\"" + std::to_string(person) + "\" manual=\"no\"><area><quadrangle ltx=\"" + std::to_string(x0) + "\" lty=\"" + std::to_string(y0)
        + "\" rtx=\"" + std::to_string(x1) + "\" rty=\"" + std::to_string(y0) + "\" lbx=\"" + std::to_string(x0) + "\" lby=\"" + std::to_string(y1)
        + "\" rbx=\"" + std::to_string(x1) + "\" rby=\"" + std::to_string(y1) + "\"/></area></face>";
}

std::string infoList(const std::string& images)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><imageInfoList xmlns="urn:lumeno:tqv" xmlns:xlink="http://www.w3.org/1999/xlink">)" + images
        + "</imageInfoList>";
}

// An option text without time scales or person groups, so that run() can hand the engine a
// well-formed one in every case.
const char* kNoOptions = R"(<?xml version="1.0" encoding="UTF-8"?><layoutInfo xmlns="urn:lumeno:tqv" xmlns:xlink="http://www.w3.org/1999/xlink"/>)";

std::string base64(const uint8_t* data, size_t n)
{
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < n; i += 3) {
        // Bytes past the end count as zero, and their output characters are replaced by padding
        // below: the single byte 77 gives "TQ==".
        const uint32_t v = data[i] << 16 | (i + 1 < n ? data[i + 1] << 8 : 0) | (i + 2 < n ? data[i + 2] : 0);
        out += a[(v >> 18) & 63];
        out += a[(v >> 12) & 63];
        out += i + 1 < n ? a[(v >> 6) & 63] : '=';
        out += i + 2 < n ? a[v & 63] : '=';
    }
    return out;
}

// Crop values are the parts cut off each side, in 1/10000 of the picture's width or height, so
// right is measured from the right edge. hasCrop tells a missing crop element from one whose
// values are zero.
struct Slot {
    std::string name, href;
    bool hasCrop = false;
    int top = 0, bottom = 0, left = 0, right = 0;
};

// ok with an empty text is a valid outcome: the layout succeeded but there was nothing to lay out.
struct Result {
    bool ok = false;
    std::string text;
    std::vector<Slot> slots;
};

// Clears the picture pool first, so one engine can serve several runs without pictures left over
// from the run before. The checks here do not stop the run, because a function that returns a
// value cannot use the ASSERT forms.
Result run(RVN& rvn, const std::vector<std::string>& infos, const std::string& design, const std::string& options = kNoOptions, int id = 0)
{
    Result r;
    EXPECT_TRUE(rvn.RemoveAllImageInfo());
    for (const std::string& info : infos) {
        EXPECT_TRUE(rvn.AppendImageInfo(info.c_str())) << rvn.GetErrorCode();
    }
    EXPECT_TRUE(rvn.SetLayoutTemplate(design.c_str())) << rvn.GetErrorCode();
    EXPECT_TRUE(rvn.SetLayoutOption(options.c_str())) << rvn.GetErrorCode();
    // A refused layout returns with ok false, and the caller can still ask the engine for the
    // error code.
    if (!rvn.StartLayout(id))
        return r;
    // The size counts the terminating zero, so a buffer of exactly this many bytes is enough; the
    // check on the text length below holds the engine to that.
    int32_t size = 0;
    EXPECT_TRUE(rvn.GetLayoutedXMLSize(&size));
    std::vector<char> buffer(static_cast<size_t>(size), 0);
    // The call takes the address of a pointer, but the buffer is the caller's own and the text is
    // written into it.
    char* p = buffer.data();
    EXPECT_TRUE(rvn.GetLayoutedXML(&p));
    r.text = std::string(buffer.data());
    EXPECT_EQ(r.text.size() + 1, static_cast<size_t>(size));
    r.ok = true;
    // An empty text is not XML, so parsing it would fail the check below.
    if (r.text.empty())
        return r;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(r.text.c_str())) << r.text;
    // pugixml treats the prefix as part of the name, so this finds the slots and passes over the
    // plain background entry.
    for (const pugi::xpath_node& n : doc.select_nodes("//tqv:entry")) {
        Slot s;
        s.name = n.node().attribute("name").value();
        const pugi::xml_node img = n.node().child("tqv:image");
        s.href = img.attribute("xlink:href").value();
        if (const pugi::xml_node c = img.child("tqv:crop")) {
            s.hasCrop = true;
            s.top = c.attribute("top").as_int();
            s.bottom = c.attribute("bottom").as_int();
            s.left = c.attribute("left").as_int();
            s.right = c.attribute("right").as_int();
        }
        r.slots.push_back(s);
    }
    return r;
}

// Gives a test an engine that is already initialised; the failure test also makes a bare RVN to
// see the calls refused before Init.
struct Engine {
    RVN rvn;
    Engine() { EXPECT_TRUE(rvn.Init()); }
};

} // namespace

TEST(LayoutEngine, FillsSlotsInPoolOrderWithFittingCrops)
{
    Engine e;
    // Three pictures for two slots: the square one comes last and stays unused.
    const std::string info = infoList(image("./srcimage/wide.jpg", 4000, 3000) + image("./srcimage/tall.jpg", 3000, 4000) + image("./srcimage/square.jpg", 2000, 2000));
    const Result r = run(e.rvn, {info}, page(slot("landscape", 15000, 10000) + slot("portrait", 8000, 12000)));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.slots.size(), 2u);
    EXPECT_EQ(r.slots[0].href, "./srcimage/wide.jpg");
    EXPECT_EQ(r.slots[1].href, "./srcimage/tall.jpg");
    // 4:3 into 3:2: a ninth of the height goes, a little more below than above.
    ASSERT_TRUE(r.slots[0].hasCrop);
    // The slot shows (4/3) / (3/2) = 8/9 of the height, so 1/9 is cut, 1111 of 10000. The split is
    // uneven on purpose of the rule, hence only the sum and the order are checked.
    EXPECT_NEAR(r.slots[0].top + r.slots[0].bottom, 1111, 2);
    EXPECT_LT(r.slots[0].top, r.slots[0].bottom);
    EXPECT_EQ(r.slots[0].left + r.slots[0].right, 0);
    // 3:4 into 2:3: a ninth of the width, evenly.
    EXPECT_NEAR(r.slots[1].left, 556, 2);
    EXPECT_NEAR(r.slots[1].right, 556, 2);
    // The rest of the page is as it was.
    EXPECT_NE(r.text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos);
    EXPECT_NE(r.text.find("xlink:href=\"../../template/wkx/A.wkx#P1\""), std::string::npos);
    // The pieces searched for stop before the closing slash, because the writer may put a space
    // there that the design did not have.
    EXPECT_NE(r.text.find("<property key=\"pageType\" value=\"page\""), std::string::npos);
    EXPECT_NE(r.text.find("<tqv:trimPolicy style=\"off\""), std::string::npos);

    // Laying out again with another id starts from the design, not from the last result.
    const Result again = run(e.rvn, {info}, page(slot("landscape", 15000, 10000) + slot("portrait", 8000, 12000)), kNoOptions, 5);
    ASSERT_EQ(again.slots.size(), 2u);
    EXPECT_EQ(again.slots[0].href, "./srcimage/wide.jpg"); // pool order: the id changes nothing
}

TEST(LayoutEngine, ChoosesByShapeWhenTheDesignLetsIt)
{
    Engine e;
    // Pool order would put the square picture into the second slot; by shape, the 3:2 picture at
    // the end of the pool has to win it.
    const std::string info = infoList(image("./srcimage/tall.jpg", 3000, 4000) + image("./srcimage/square.jpg", 2000, 2000) + image("./srcimage/wide.jpg", 4500, 3000));
    const Result r = run(e.rvn, {info}, page(slot("portrait", 8000, 12000) + slot("landscape", 15000, 10000), "yes"));
    ASSERT_EQ(r.slots.size(), 2u);
    EXPECT_EQ(r.slots[0].href, "./srcimage/tall.jpg");
    EXPECT_EQ(r.slots[1].href, "./srcimage/wide.jpg");
    EXPECT_EQ(r.slots[1].top + r.slots[1].bottom + r.slots[1].left + r.slots[1].right, 0); // 3:2 fits as it is
}

TEST(LayoutEngine, CropsKeepTheFaces)
{
    Engine e;
    // A wide picture with a face near its right edge, into a portrait slot.
    const std::string info = infoList(image("./srcimage/group.jpg", 4000, 2000, taken(2024, 1, 1) + "<faceList>" + face(3, 3300, 500, 3700, 900) + "</faceList>"));
    const Result r = run(e.rvn, {info}, page(slot("portrait", 8000, 12000)));
    ASSERT_EQ(r.slots.size(), 1u);
    const double keepFrom = r.slots[0].left / 10000.0, keepTo = 1 - r.slots[0].right / 10000.0;
    // The picture is 2:1 and the slot 2:3, so a third of the width is kept, about 1333 of 4000
    // pixels. A centred crop would keep 1333..2667 and lose the face at 3300..3700, so the window
    // has to move right.
    EXPECT_NEAR(keepTo - keepFrom, (8000.0 / 12000) / 2, 0.001);
    EXPECT_LE(keepFrom, 3300.0 / 4000);
    EXPECT_GE(keepTo, 3700.0 / 4000);

    // The same with the face corners in a picture stored sideways (EXIF orientation 6):
    // the sensing blob says how it is shown, and the crop is made in the shown picture.
    tqv::SensingBlob blob;
    blob.width = 2000;
    blob.height = 4000;
    blob.orientation = 6; // shown 4000 x 2000
    // The engine receives the encoded blob as base64 text in an attribute of the picture's
    // information.
    const auto bytes = blob.encode();
    // Shown x 3300..3700, y 500..900 is stored x = y, y = 4000 - x.
    const std::string sideways = infoList(image("./srcimage/turned.jpg", 2000, 4000,
                                                taken(2024, 1, 1) + "<ibSensingParam value=\"" + base64(bytes.data(), bytes.size()) + "\"/><faceList>"
                                                    + face(3, 500, 300, 900, 700) + "</faceList>"));
    const Result t = run(e.rvn, {sideways}, page(slot("portrait", 8000, 12000)));
    ASSERT_EQ(t.slots.size(), 1u);
    EXPECT_LE(t.slots[0].left / 10000.0, 3300.0 / 4000);
    EXPECT_GE(1 - t.slots[0].right / 10000.0, 3700.0 / 4000);
    // Only the width may be cut. Had the crop been worked out on the stored 2000 x 4000 picture, a
    // quarter of its height would have gone instead.
    EXPECT_EQ(t.slots[0].top + t.slots[0].bottom, 0);

    // A slot with a border shows the whole picture: no crop is written.
    std::string framedSlot = slot("portrait", 8000, 12000);
    // The 11 characters replaced are style="off", so the border is added to the slot's existing
    // trim policy.
    framedSlot.replace(framedSlot.find("style=\"off\""), 11, "style=\"off\" border=\"white\"");
    const Result framed = run(e.rvn, {info}, page(framedSlot));
    ASSERT_EQ(framed.slots.size(), 1u);
    EXPECT_EQ(framed.slots[0].href, "./srcimage/group.jpg");
    EXPECT_FALSE(framed.slots[0].hasCrop);
}

TEST(LayoutEngine, TimeSlicesPickPicturesTakenInThem)
{
    // The scale starts on 1 January 2024 and each slice is one month long, so slice 0 is January
    // and slice 1 February.
    const std::string options = R"(<?xml version="1.0" encoding="UTF-8"?><layoutInfo xmlns="urn:lumeno:tqv" xmlns:xlink="http://www.w3.org/1999/xlink"><timescaleList><timescale><basetime><dateTime year="2024" month="1" day="1"/></basetime><slice><dateTime month="1"/></slice></timescale></timescaleList></layoutInfo>)";
    // The pool runs backwards in time, so filling in pool order would start with March. The other
    // two dates are the last days of their months, which tests the far end of a slice.
    const std::string info = infoList(image("./srcimage/march.jpg", 3000, 2000, taken(2024, 3, 3)) + image("./srcimage/february.jpg", 3000, 2000, taken(2024, 2, 29))
                                      + image("./srcimage/january.jpg", 3000, 2000, taken(2024, 1, 31)));
    // The second slot names neither a base nor a length and must still mean the single month of
    // February.
    const std::string design = page(slot("jan", 15000, 10000, "<tqv:timesliceList><tqv:timeslice base=\"default\" from=\"0\" len=\"1\"/></tqv:timesliceList>")
                                    + slot("feb", 12000, 8000, "<tqv:timesliceList><tqv:timeslice from=\"1\"/></tqv:timesliceList>"));
    // Time slices have to decide in both modes, whether the engine fills in pool order or chooses
    // for itself.
    for (const char* autoSelect : {"no", "yes"}) {
        Engine e;
        std::string d = design;
        d.replace(d.find("autoImageSelect=\"no\""), 20, std::string("autoImageSelect=\"") + autoSelect + "\"");
        const Result r = run(e.rvn, {info}, d, options);
        ASSERT_EQ(r.slots.size(), 2u) << autoSelect;
        EXPECT_EQ(r.slots[0].href, "./srcimage/january.jpg") << autoSelect;
        EXPECT_EQ(r.slots[1].href, "./srcimage/february.jpg") << autoSelect;
    }
}

TEST(LayoutEngine, MainPersonsGoIntoTheLargestSlot)
{
    Engine e;
    // Person 7 is in the group named group1, person 9 in the default group.
    const std::string options = R"(<?xml version="1.0" encoding="UTF-8"?><layoutInfo xmlns="urn:lumeno:tqv" xmlns:xlink="http://www.w3.org/1999/xlink"><personGroupList><personGroup id="group1"><personEntry id="7"/></personGroup><personGroup id="default"><personEntry id="9"/></personGroup></personGroupList></layoutInfo>)";
    // Size and date are the same throughout, so only the persons can tell these pictures apart.
    // The main person's picture is last in the pool and the large slot last on the page, so
    // neither order could produce the expected result by chance.
    const std::string info = infoList(image("./srcimage/other.jpg", 3000, 2000, taken(2024, 5, 1) + "<faceList>" + face(9, 1000, 500, 1400, 900) + "</faceList>")
                                      + image("./srcimage/nobody.jpg", 3000, 2000, taken(2024, 5, 1))
                                      + image("./srcimage/main.jpg", 3000, 2000, taken(2024, 5, 1) + "<faceList>" + face(7, 1000, 500, 1400, 900) + "</faceList>"));
    const Result r = run(e.rvn, {info}, page(slot("small", 6000, 4000) + slot("large", 18000, 12000), "yes"), options);
    ASSERT_EQ(r.slots.size(), 2u);
    EXPECT_EQ(r.slots[1].href, "./srcimage/main.jpg");
    // The picture of the default group's person comes before the one without faces, which is left
    // out.
    EXPECT_EQ(r.slots[0].href, "./srcimage/other.jpg");
}

TEST(LayoutEngine, SelectIdsVaryTheChoiceRepeatably)
{
    // Twelve pictures alike in shape and without dates or faces: nothing but the select id can
    // lead to a different choice.
    std::string images;
    for (int i = 0; i < 12; ++i)
        images += image("./srcimage/p" + std::to_string(i) + ".jpg", 3000, 2000);
    const std::string info = infoList(images);
    const std::string design = page(slot("one", 15000, 10000), "yes");
    Engine e;
    std::set<std::string> chosen;
    // at(0) throws if a run returns no slot, so a failed layout ends the test instead of reading
    // past an empty list.
    for (int id = 1; id <= 10; ++id)
        chosen.insert(run(e.rvn, {info}, design, kNoOptions, id).slots.at(0).href);
    EXPECT_GE(chosen.size(), 3u);
    // The same id on the same input must choose the same picture again, and id 0 takes the first
    // of equals in the pool.
    EXPECT_EQ(run(e.rvn, {info}, design, kNoOptions, 4).slots.at(0).href, run(e.rvn, {info}, design, kNoOptions, 4).slots.at(0).href);
    EXPECT_EQ(run(e.rvn, {info}, design, kNoOptions, 0).slots.at(0).href, "./srcimage/p0.jpg");
}

TEST(LayoutEngine, PagesWithoutSlotsOrPicturesAndFilledSlots)
{
    Engine e;
    const std::string info = infoList(image("./srcimage/a.jpg", 3000, 2000) + image("./srcimage/b.jpg", 3000, 2000));
    // No slots: the page comes back as it was.
    const std::string bare = page("");
    const Result none = run(e.rvn, {info}, bare);
    ASSERT_TRUE(none.ok);
    EXPECT_FALSE(none.text.empty());
    // No image element may be added to a page that had no slot.
    EXPECT_EQ(none.text.find("tqv:image"), std::string::npos);
    EXPECT_NE(none.text.find("<entry type=\"bg\" name=\"bg\""), std::string::npos);
    // Slots but no pictures: nothing to lay out, the empty text.
    const Result empty = run(e.rvn, {}, page(slot("s", 15000, 10000)));
    ASSERT_TRUE(empty.ok);
    EXPECT_TRUE(empty.text.empty());
    // A slot that shows a picture keeps it, and that picture is not placed again.
    const Result kept = run(e.rvn, {info}, page(slot("fixed", 15000, 10000, "", "./srcimage/a.jpg") + slot("free", 15000, 10000)));
    ASSERT_EQ(kept.slots.size(), 2u);
    EXPECT_EQ(kept.slots[0].href, "./srcimage/a.jpg");
    EXPECT_FALSE(kept.slots[0].hasCrop);
    EXPECT_EQ(kept.slots[1].href, "./srcimage/b.jpg");
    // Pictures spread over several texts form one pool, in order.
    const Result two = run(e.rvn, {infoList(image("./srcimage/x.jpg", 3000, 2000)), infoList(image("./srcimage/y.jpg", 3000, 2000))},
                           page(slot("1", 15000, 10000) + slot("2", 15000, 10000)));
    ASSERT_EQ(two.slots.size(), 2u);
    EXPECT_EQ(two.slots[0].href, "./srcimage/x.jpg");
    EXPECT_EQ(two.slots[1].href, "./srcimage/y.jpg");
}

TEST(LayoutEngine, FailuresAnswerFalseWithTheirCodes)
{
    // Init is left out here, so even emptying the pool is refused.
    RVN fresh;
    EXPECT_FALSE(fresh.RemoveAllImageInfo());
    EXPECT_EQ(fresh.GetErrorCode(), RVN_ERROR_NOT_INITIALISED);
    EXPECT_FALSE(fresh.StartLayout(0));
    EXPECT_EQ(fresh.GetErrorCode(), RVN_ERROR_NOT_INITIALISED);

    Engine e;
    RVN& r = e.rvn;
    EXPECT_FALSE(r.AppendImageInfo(nullptr));
    EXPECT_EQ(r.GetErrorCode(), TLB_RESULT_BAD_ARGUMENT);
    EXPECT_FALSE(r.SetLayoutTemplate(nullptr));
    EXPECT_FALSE(r.SetLayoutOption(nullptr));
    int32_t size = 0;
    // The null pointer is reported before the missing result: the same call with a valid pointer,
    // three lines on, answers RVN_ERROR_NO_RESULT.
    EXPECT_FALSE(r.GetLayoutedXMLSize(nullptr));
    EXPECT_EQ(r.GetErrorCode(), TLB_RESULT_BAD_ARGUMENT);
    EXPECT_FALSE(r.GetLayoutedXML(nullptr));
    EXPECT_FALSE(r.GetLayoutedXMLSize(&size));
    EXPECT_EQ(r.GetErrorCode(), RVN_ERROR_NO_RESULT);
    // Nothing has been set successfully so far, so the missing template is what stops the layout.
    EXPECT_FALSE(r.StartLayout(0));
    EXPECT_EQ(r.GetErrorCode(), RVN_ERROR_NO_TEMPLATE);
    EXPECT_FALSE(r.AppendImageInfo("<imageInfoList><imageInfo"));
    EXPECT_EQ(r.GetErrorCode(), RVN_ERROR_IMAGE_INFO);
    EXPECT_FALSE(r.SetLayoutTemplate("not xml"));
    EXPECT_EQ(r.GetErrorCode(), RVN_ERROR_TEMPLATE);
    EXPECT_FALSE(r.SetLayoutOption("<layoutInfo>"));
    EXPECT_EQ(r.GetErrorCode(), RVN_ERROR_OPTION);
    // A valid design has to be in place first, or the layout would stop at the missing template
    // and never report the id. The ids tried lie just outside the accepted range 0..10.
    ASSERT_TRUE(r.SetLayoutTemplate(page(slot("s", 100, 100)).c_str()));
    for (int id : {-1, 11}) {
        EXPECT_FALSE(r.StartLayout(id));
        EXPECT_EQ(r.GetErrorCode(), RVN_ERROR_SELECT_ID);
    }
    // An entity the text declares is not expanded into the output.
    std::string withEntity = page(slot("s", 1500, 1000));
    // A replacement of length 0 inserts the declaration, after the XML header and before the root
    // element as XML requires. The property's value is then turned into a reference to that
    // entity.
    withEntity.replace(withEntity.find("<wkx"), 0, "<!DOCTYPE wkx [<!ENTITY big \"BIGBIGBIG\">]>");
    withEntity.replace(withEntity.find("value=\"page\""), 12, "value=\"&big;\"");
    ASSERT_TRUE(r.SetLayoutTemplate(withEntity.c_str()));
    ASSERT_TRUE(r.AppendImageInfo(infoList(image("./srcimage/a.jpg", 3000, 2000)).c_str()));
    ASSERT_TRUE(r.StartLayout(0));
    ASSERT_TRUE(r.GetLayoutedXMLSize(&size));
    std::vector<char> text(static_cast<size_t>(size));
    char* p = text.data();
    ASSERT_TRUE(r.GetLayoutedXML(&p));
    EXPECT_EQ(std::string(text.data()).find("BIGBIGBIG"), std::string::npos);
    // Finding the placed picture shows that the layout really ran, so the entity's text is not
    // missing merely because the output is empty.
    EXPECT_NE(std::string(text.data()).find("./srcimage/a.jpg"), std::string::npos);
}
