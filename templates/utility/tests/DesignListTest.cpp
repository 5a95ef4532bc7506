/*
 * Checks how a template file becomes a list of page designs, how category, situation and flow type
 * decide automatic image selection and the image select id, and how a list of designs is narrowed
 * to one page. The tests on files write a template into a temporary folder of their own, call
 * TemplateUtility and look into the returned texts, often by parsing them again and querying with
 * XPath. The id counter lives on between calls, so the order of calls in its test is part of what
 * is checked.
 */
#include "templates/utility/TemplateUtility.h"

#include "platform/testsupport/TestSupport.h"
#include "platform/xml/XPath.h"
#include "workdocs/tests/CraftedDocuments.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::NSXMLDocument;
using platform::XPath;

// A template file with two pages and a third nested in the template's decoration.
const char kTemplate[] = R"x(<?xml version="1.0" encoding="UTF-8"?>
<wkx xmlns="urn:f" xmlns:tqv="urn:s" xmlns:xlink="http://www.w3.org/1999/xlink">
  <tqv:tqvContents autoImageSelect="maybe" other="kept"/>
  <template>
    <page id="P1"><app/><tqv:tqvPage><tqv:entry name="s"><tqv:image xlink:href=""/></tqv:entry></tqv:tqvPage><render><svg/></render></page>
    <page id="P2"><render><svg/></render><render><svg/></render></page>
  </template>
</wkx>)x";

// The file name matters to the callers, since it comes back in the page references of the designs.
// The write is checked with EXPECT_TRUE because the fatal ASSERT macros of gtest can only stand in
// functions returning void.
QString writeTemplate(const QTemporaryDir& dir, const char* name = "A.wkx", const char* text = kTemplate)
{
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(testsupport::writeFile(path, text));
    return path;
}

TEST(DesignList, OneSelfContainedPageDocumentPerTemplatePage)
{
    QTemporaryDir dir;
    const QString path = writeTemplate(dir);
    const auto list = TemplateUtility::createDesignXmlList(path, TemplateUtility::kCalendar, TemplateUtility::kReflow, 1);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2);
    const char* ids[] = { "P1", "P2" };
    // Both designs must pass the same checks, although P1 has a slot and one render and P2 has no
    // slot and two renders.
    for (int i = 0; i < 2; ++i) {
        const auto doc = NSXMLDocument::fromData(list->at(i).toUtf8());
        ASSERT_TRUE(doc);
        const auto pages = XPath::nodesForXPath(doc.get(), QStringLiteral("//page"));
        ASSERT_EQ(pages.size(), 1u) << "one page per design";
        auto* page = static_cast<platform::NSXMLElement*>(pages[0]);
        // The page id moves into the fragment of the reference: P1 of A.wkx becomes
        // "../../template/wkx/A.wkx#P1", and the id attribute itself goes. The temporary folder
        // the file really lies in does not show.
        EXPECT_EQ(page->attribute("xlink:href"), QStringLiteral("../../template/wkx/A.wkx#") + ids[i]);
        EXPECT_FALSE(page->hasAttribute("id"));
        EXPECT_TRUE(XPath::nodesForXPath(doc.get(), QStringLiteral("//render")).empty());
        EXPECT_EQ(page->parentElement()->name(), QStringLiteral("contents"));
        EXPECT_TRUE(XPath::nodesForXPath(doc.get(), QStringLiteral("//template")).empty());
        // Calendar, re-flow, flow type 1: the engine does not choose.
        const auto contents = XPath::firstElementForXPath(doc.get(), QStringLiteral("/wkx/tqv:tqvContents"));
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->attribute("autoImageSelect"), QStringLiteral("no"));
        // In the sample autoImageSelect stands before other, so it can be last only after being
        // taken out and appended; a value set in place would leave other at the end.
        EXPECT_EQ(contents->attributes().back().name, QStringLiteral("autoImageSelect")) << "removed and added again";
        EXPECT_EQ(contents->attribute("other"), QStringLiteral("kept"));
    }
    // The sample itself is indented, so this would also fail if the white space between its
    // elements were carried into the design.
    EXPECT_FALSE(list->at(0).contains("\n  ")) << "design texts are not pretty-printed";

    // The list of all pages leaves the template's own choice alone.
    const auto all = TemplateUtility::createDesignXmlList(path);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2);
    EXPECT_TRUE(all->at(0).contains("autoImageSelect=\"maybe\""));
    // A page with slots, re-flow with flow type 0: the engine chooses.
    const auto reflow = TemplateUtility::createDesignXmlList(path, TemplateUtility::kCalendar, TemplateUtility::kReflow, 0);
    EXPECT_TRUE(reflow->at(0).contains("autoImageSelect=\"yes\""));
    // No table row (collage, new work, flow type 2): the end row, no selection.
    const auto noRow = TemplateUtility::createDesignXmlList(path, TemplateUtility::kCollage, TemplateUtility::kNewWork, 2);
    EXPECT_TRUE(noRow->at(0).contains("autoImageSelect=\"no\""));
}

TEST(DesignList, RefusedCodesAndFiles)
{
    QTemporaryDir dir;
    const QString path = writeTemplate(dir);
    // A refused combination gives no list at all. Category 8 and situation 4 are refused, and flow
    // type 3 is refused with situation 0 but accepted with situation 3, here for categories 0, 3
    // and 7.
    struct Case {
        qint32 category, situation, flow;
        bool listed;
    } cases[] = {
        { 8, 0, 0, false }, { 0, 4, 0, false }, { 0, 0, 3, false }, { 0, 3, 3, true }, { 7, 3, 3, true },
        { 3, 3, 3, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplateUtility::createDesignXmlList(path, c.category, c.situation, c.flow).has_value(), c.listed)
            << c.category << "/" << c.situation << "/" << c.flow;
    // Layout change with flow type 3: yes for categories 0 to 2, no for 3 to 6, and category 7
    // has no such row.
    EXPECT_TRUE(TemplateUtility::createDesignXmlList(path, 1, 3, 3)->at(0).contains("autoImageSelect=\"yes\""));
    EXPECT_TRUE(TemplateUtility::createDesignXmlList(path, 4, 3, 3)->at(0).contains("autoImageSelect=\"no\""));
    EXPECT_TRUE(TemplateUtility::createDesignXmlList(path, 7, 3, 3)->at(0).contains("autoImageSelect=\"no\""));
    EXPECT_FALSE(TemplateUtility::createDesignXmlList(dir.filePath("missing.wkx"), 0, 0, 0));
    EXPECT_FALSE(TemplateUtility::createDesignXmlList(QString(), 0, 0, 0));
    const QString broken = writeTemplate(dir, "B.wkx", "not a template");
    EXPECT_FALSE(TemplateUtility::createDesignXmlList(broken));
    const QString noPages = writeTemplate(dir, "C.wkx", "<wkx><template/></wkx>");
    // A readable template without pages gives an empty list, which a caller can tell from the
    // missing list of a file that could not be used.
    EXPECT_EQ(TemplateUtility::createDesignXmlList(noPages), QStringList());
}

TEST(DesignList, DeepTemplatePagesAreCopiedWhole)
{
    // 90,000 nested elements in a downloaded template page: the design keeps them all.
    QTemporaryDir dir;
    // The text needs a named variable, since writeTemplate gets a bare pointer into its buffer. At
    // this depth a copy made by recursion could exhaust the call stack, so the counts below check
    // both the 90,000 entries and the single mark.
    const QByteArray text = crafted::templateFile("<app>" + crafted::nested("entry", 90000, "<mark/>") + "</app>");
    const QString path = writeTemplate(dir, "Deep.wkx", text.constData());
    const auto list = TemplateUtility::createDesignXmlList(path, TemplateUtility::kCollage, TemplateUtility::kNewWork, 0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1);
    const auto doc = NSXMLDocument::fromData(list->at(0).toUtf8());
    ASSERT_TRUE(doc);
    EXPECT_EQ(XPath::nodesForXPath(doc.get(), QStringLiteral("/wkx/contents/page/app//entry"), 10'000'000).size(), 90000u);
    EXPECT_EQ(XPath::nodesForXPath(doc.get(), QStringLiteral("//entry/mark"), 10'000'000).size(), 1u);
}

TEST(DesignList, SelectionTableAndRotatingId)
{
    // The two answers are independent of each other: 2/3/3 selects automatically although its id
    // is refused, and 0/0/2 gets a rotating id without automatic selection.
    struct Case {
        qint32 category, situation, flow;
        bool automatic;
        qint32 id; // -1 refused, 0 none, 1 rotating
    } cases[] = {
        { 0, 0, 0, true, 0 },  { 0, 2, 0, true, 1 },   { 0, 2, 1, false, 0 }, { 2, 3, 3, true, -1 },
        { 3, 0, 0, false, 0 }, { 3, 2, 0, false, 1 },  { 6, 2, 0, false, 1 }, { 7, 2, 2, false, 0 },
        { 7, 3, 3, false, -1 }, { 0, 0, 2, false, 1 }, { 8, 0, 0, false, -1 }, { 1, 4, 0, false, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TemplateUtility::isAutoImageSelectInfo(c.category, c.situation, c.flow), c.automatic)
            << c.category << "/" << c.situation << "/" << c.flow;
        const qint32 id = TemplateUtility::getImageSelectId(c.category, c.situation, c.flow);
        // The exact number depends on the calls before it, so the loop asks for no more than 1 or
        // higher.
        if (c.id == 1)
            EXPECT_GE(id, 1) << c.category << "/" << c.situation << "/" << c.flow;
        else
            EXPECT_EQ(id, c.id) << c.category << "/" << c.situation << "/" << c.flow;
    }
    // Eleven rotating calls after a restart give 1 to 10 and then 1.
    ASSERT_EQ(TemplateUtility::getImageSelectId(0, 0, 0), 0);
    QList<qint32> ids;
    for (int i = 0; i < 11; ++i)
        ids.append(TemplateUtility::getImageSelectId(2, 2, 0));
    EXPECT_EQ(ids, (QList<qint32> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1 }));
    // A refused call leaves the counter; a row without id restarts it.
    EXPECT_EQ(TemplateUtility::getImageSelectId(8, 2, 0), -1);
    // The eleventh call above gave 1, and the refused call did not count, so this one gives 2. The
    // row with flow type 1 then answers 0, and the next rotating call begins at 1 again.
    EXPECT_EQ(TemplateUtility::getImageSelectId(2, 2, 0), 2);
    EXPECT_EQ(TemplateUtility::getImageSelectId(2, 2, 1), 0);
    EXPECT_EQ(TemplateUtility::getImageSelectId(2, 2, 0), 1);
}

TEST(DesignList, CurrentPageDesign)
{
    auto design = [](const char* href) {
        return QStringLiteral("<wkx><contents><page xlink:href=\"%1\"/></contents></wkx>").arg(QLatin1String(href));
    };
    const QStringList list { QStringLiteral("not xml"), design(""), design("../../template/wkx/A.wkx#P2"),
                             design("../../template/wkx/B.wkx#P1"), design("../../template/wkx/A.wkx#P1") };
    // The text that is not XML, the empty reference and the page P2 are passed over. Two designs
    // then name P1, and the one from B.wkx wins because it stands earlier; the template file's
    // name plays no part.
    EXPECT_EQ(TemplateUtility::choiceCurrentPageDesignXml(QStringLiteral("P1"), list), QStringList { list[3] })
        << "the first design of that page id";
    // When no design names the page, the whole list comes back unchanged, including the entry that
    // is not XML.
    EXPECT_EQ(TemplateUtility::choiceCurrentPageDesignXml(QStringLiteral("P9"), list), list);
}

} // namespace
