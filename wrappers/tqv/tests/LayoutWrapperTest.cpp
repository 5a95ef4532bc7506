// The layout wrapper: a job driven as the auto layouter drives it (pages laid out one after
// the other with the pictures still in the pool), null arguments refused without calling
// the engine, the engine's own codes passed on, and a version query that writes nothing.
#include "wrappers/tqv/RVNWrapper.h"

#include "platform/tqv/RVN.h"
#include "platform/tqv/TlbRecords.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string slot(const std::string& name, int w, int h)
{
    return "<tqv:entry name=\"" + name + "\"><tqv:image xlink:href=\"\" angle=\"0\"/><tqv:position><tqv:quadrangle ltx=\"0\" lty=\"0\" rtx=\""
        + std::to_string(w) + "\" rty=\"0\" lbx=\"0\" lby=\"" + std::to_string(h) + "\" rbx=\"" + std::to_string(w) + "\" rby=\""
        + std::to_string(h) + "\"/></tqv:position><tqv:order><tqv:trimPolicy style=\"off\"/></tqv:order></tqv:entry>";
}

std::string page(const std::string& slots)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<wkx xmlns="urn:lumeno:wkx" xmlns:tqv="urn:lumeno:tqv" xmlns:xlink="http://www.w3.org/1999/xlink"><tqv:tqvContents autoImageSelect="no"/><contents><page><tqv:tqvPage>)"
        + slots + "</tqv:tqvPage></page></contents></wkx>";
}

std::string images(const std::vector<std::string>& paths)
{
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?><imageInfoList xmlns="urn:lumeno:tqv" xmlns:xlink="http://www.w3.org/1999/xlink">)";
    for (const std::string& p : paths)
        text += "<imageInfo filepath=\"" + p + "\"><imageSize width=\"3000\" height=\"2000\"/></imageInfo>";
    return text + "</imageInfoList>";
}

const char* kOptions = R"(<?xml version="1.0" encoding="UTF-8"?><layoutInfo xmlns="urn:lumeno:tqv"/>)";

// One page as the auto layouter lays it out; the text, or nothing when a call failed.
std::optional<std::string> layOut(RVNWrapper& w, const std::vector<std::string>& infos, const std::string& design, int32_t id = 0)
{
    if (w.removeAllImageInfo() != 0)
        return std::nullopt;
    for (const std::string& info : infos)
        if (w.appendImageInfo(info.c_str()) != 0)
            return std::nullopt;
    if (w.setLayoutTemplate(design.c_str()) != 0 || w.setLayoutOption(kOptions) != 0 || w.startLayout(id) != 0)
        return std::nullopt;
    int32_t size = 0;
    if (w.getLayoutedXMLSize(&size) != 0 || size <= 0)
        return std::nullopt;
    std::vector<char> buffer(size_t(size), 0);
    char* p = buffer.data();
    if (w.getLayoutedXML(&p) != 0)
        return std::nullopt;
    return std::string(buffer.data());
}

std::vector<std::string> placed(const std::string& text)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    std::vector<std::string> hrefs;
    for (const pugi::xpath_node& n : doc.select_nodes("//tqv:image"))
        hrefs.emplace_back(n.node().attribute("xlink:href").value());
    return hrefs;
}

} // namespace

TEST(LayoutWrapper, PagesOfAJob)
{
    RVNWrapper w;
    ASSERT_EQ(w.initRVN(), 0u);
    const std::vector<std::string> pool = {images({"./a.jpg", "./b.jpg"}), images({"./c.jpg"})};
    const std::optional<std::string> first = layOut(w, pool, page(slot("1", 15000, 10000) + slot("2", 15000, 10000)));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(placed(*first), (std::vector<std::string> {"./a.jpg", "./b.jpg"}));
    // The next page starts from the images still in the pool, not from the last page.
    const std::optional<std::string> second = layOut(w, {images({"./c.jpg"})}, page(slot("1", 15000, 10000)));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(placed(*second), (std::vector<std::string> {"./c.jpg"}));
    // Slots and no pictures left: the empty text, a terminating zero only.
    const std::optional<std::string> none = layOut(w, {}, page(slot("1", 15000, 10000)));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(LayoutWrapper, NullArgumentsAreRefusedWithoutTheEngine)
{
    // Before initRVN the engine answers every call with "not initialised": a 3 shows that
    // it was not asked.
    RVNWrapper w;
    EXPECT_EQ(w.appendImageInfo(nullptr), 3u);
    EXPECT_EQ(w.setLayoutTemplate(nullptr), 3u);
    EXPECT_EQ(w.setLayoutOption(nullptr), 3u);
    EXPECT_EQ(w.getLayoutedXMLSize(nullptr), 3u);
    EXPECT_EQ(w.getLayoutedXML(nullptr), 3u);
    char* none = nullptr;
    EXPECT_EQ(w.getLayoutedXML(&none), 3u);
    EXPECT_EQ(w.removeAllImageInfo(), RVN_ERROR_NOT_INITIALISED);
    EXPECT_EQ(w.startLayout(0), RVN_ERROR_NOT_INITIALISED);
    EXPECT_EQ(w.appendImageInfo(images({"./a.jpg"}).c_str()), RVN_ERROR_NOT_INITIALISED);

    // After a layout, a refused call leaves the engine's result as it was.
    ASSERT_EQ(w.initRVN(), 0u);
    ASSERT_TRUE(layOut(w, {images({"./a.jpg"})}, page(slot("1", 15000, 10000))).has_value());
    EXPECT_EQ(w.setLayoutTemplate(nullptr), 3u);
    int32_t size = 0;
    ASSERT_EQ(w.getLayoutedXMLSize(&size), 0u);
    std::vector<char> buffer(size_t(size), 0);
    char* p = buffer.data();
    ASSERT_EQ(w.getLayoutedXML(&p), 0u);
    EXPECT_EQ(placed(buffer.data()), (std::vector<std::string> {"./a.jpg"}));
}

TEST(LayoutWrapper, EngineCodesPassThrough)
{
    RVNWrapper w;
    ASSERT_EQ(w.initRVN(), 0u);
    int32_t size = 0;
    EXPECT_EQ(w.getLayoutedXMLSize(&size), RVN_ERROR_NO_RESULT);
    EXPECT_EQ(w.startLayout(0), RVN_ERROR_NO_TEMPLATE);
    EXPECT_EQ(w.appendImageInfo("<imageInfoList><imageInfo"), RVN_ERROR_IMAGE_INFO);
    EXPECT_EQ(w.setLayoutTemplate("not xml"), RVN_ERROR_TEMPLATE);
    EXPECT_EQ(w.setLayoutOption("<layoutInfo>"), RVN_ERROR_OPTION);
    ASSERT_EQ(w.setLayoutTemplate(page(slot("1", 100, 100)).c_str()), 0u);
    EXPECT_EQ(w.startLayout(11), RVN_ERROR_SELECT_ID);
    EXPECT_EQ(w.startLayout(-1), RVN_ERROR_SELECT_ID);
    EXPECT_EQ(w.startLayout(10), 0u);
}

TEST(LayoutWrapper, VersionWritesNothing)
{
    RVNWrapper w;
    int32_t major = 7, minor = 8, revision = 9;
    w.getVersion(&major, &minor, &revision);
    EXPECT_EQ(major, 7);
    EXPECT_EQ(minor, 8);
    EXPECT_EQ(revision, 9);
    w.getVersion(nullptr, nullptr, nullptr);
}
