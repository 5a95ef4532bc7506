/*
 * Checks the XML object tree and the XPath evaluator that runs over it. The XPath tests compare
 * node sets with pugixml's own answers on one shared document, then check values, bound variables,
 * failures and the budget. The document tests cover lenient reading, entity declarations, writing,
 * moving a subtree to another document, and very deep nesting. Documents are held by owning
 * pointers local to each test, and the raw node pointers taken from them are used within that
 * scope.
 */
#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/XPath.h"

#include <QTemporaryDir>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Later tests rely on the counts in this text: three `entry` elements, two `tqv:entry` elements
// and two pages. Entry t2 has two element children so that the sibling and count expressions have
// something to find. An edit here can empty one of the expressions below or change the expected
// numbers.
const char kDoc[] = R"x(<?xml version="1.0"?>
<wkx xmlns="urn:a" xmlns:tqv="urn:b" xmlns:xlink="http://www.w3.org/1999/xlink">
  <contents>
    <page id="p1" xlink:href="../../template/wkx/A.wkx#P1">
      <app>
        <entry type="bg" name="background"><fcell><imagebox xlink:href="a.png"/></fcell></entry>
        <entry type="textbox" name="t1"><ftextbox>one</ftextbox></entry>
        <entry type="textbox" name="t2"><fimagebox/><ftextbox>two</ftextbox></entry>
        <param><property key="pageType" value="page"/><property key="n" value="3"/></param>
      </app>
      <tqv:tqvPage><tqv:entry name="s1"><tqv:image angle="90"/></tqv:entry><tqv:entry name="s2"/></tqv:tqvPage>
    </page>
    <page id="p2"/>
  </contents>
</wkx>)x";

// Each expression selects the same nodes (compared by path) in our tree and in pugixml's.
TEST(XPath, AgreesWithPugixmlOnTheFormatsExpressions)
{
    const auto ours = NSXMLDocument::fromData(kDoc);
    ASSERT_TRUE(ours);
    pugi::xml_document theirs;
    ASSERT_TRUE(theirs.load_string(kDoc));
    const char* expressions[] = {
        "/wkx/child::*/page",
        "/wkx/child::*/page/app//entry[@type='bg']//*[self::fimagebox or self::imagebox]",
        "//entry[@type='textbox']",
        "/wkx/child::*/page/tqv:tqvPage/tqv:entry",
        "//tqv:entry[tqv:image]/@name",
        "//page[2]",
        "//page[last()]",
        "//entry[position() = 2]/@name",
        "//property[@key='n' and @value > 2]",
        "//entry[not(@type='bg')]",
        "//ftextbox[. = 'two']",
        "//ftextbox/text()",
        "//entry[@name='t2']/following-sibling::*",
        "//entry[@name='t2']/preceding-sibling::entry",
        "//imagebox/ancestor::*",
        "//fcell/..",
        "//tqv:*",
        "//entry[starts-with(@name,'t') and contains(string(.),'tw')]",
        "(//entry)[1] | //param",
        "//*[count(*) = 2]",
        "//entry[@name=concat('t','1')]",
        "//page[@id='p1']//*[local-name()='image']",
        "//property[number(@value) = 3]",
        "//entry[string-length(@name) > 2]",
        "//entry[translate(@name,'t','x')='x1']",
        "//node()[self::fimagebox]/following::ftextbox",
        "//ftextbox/preceding::entry[1]",
        "//entry[substring(@name, 2, 1) = '2']",
        "//entry[normalize-space(' t1 ') = @name]",
        "//*[name()='tqv:image' and @angle mod 90 = 0]",
    };
    // Names a node by its index at each level below the document, so results from two unrelated
    // trees can be compared as text. The name attribute of entry t1 becomes 0/0/0/0/1/@name: the
    // indexes are prepended while climbing, which keeps the attribute last.
    auto ourPath = [](const XPathNode& x) {
        QStringList parts;
        if (x.isAttribute())
            parts << u'@' + static_cast<const NSXMLElement*>(x.node)->attributes()[size_t(x.attribute)].name;
        for (const NSXMLNode* n = x.node; n && n->parent(); n = n->parent())
            parts.prepend(QString::number(n->index()));
        return parts.join(u'/');
    };
    auto theirPath = [](const pugi::xpath_node& x) {
        QStringList parts;
        pugi::xml_node n = x.node();
        if (x.attribute()) {
            parts << u'@' + QString::fromUtf8(x.attribute().name());
            // For an attribute, pugixml leaves node() null and gives the owning element through
            // parent(), so the climb has to start there.
            n = x.parent();
        }
        for (; n && n.parent(); n = n.parent()) {
            int i = 0;
            // Counts just the elements and text before the node, to match index() in our tree; a
            // sibling of another kind would otherwise shift the number.
            for (pugi::xml_node s = n.parent().first_child(); s != n; s = s.next_sibling())
                if (s.type() == pugi::node_element || s.type() == pugi::node_pcdata)
                    ++i;
            parts.prepend(QString::number(i));
        }
        return parts.join(u'/');
    };
    for (const char* e : expressions) {
        const XPathResult r = XPath::evaluate(ours.get(), QString::fromLatin1(e));
        ASSERT_TRUE(r.ok) << e;
        QStringList a, b;
        for (const auto& x : r.nodes)
            a << ourPath(x);
        // Node sets are in document order; pugixml leaves reverse axes reversed until sorted.
        pugi::xpath_node_set set = theirs.select_nodes(e);
        set.sort();
        for (const auto& x : set)
            b << theirPath(x);
        EXPECT_EQ(a, b) << e;
        // Two empty lists compare equal, so without this an expression that finds nothing in
        // either tree would pass.
        EXPECT_FALSE(a.isEmpty()) << e;
    }
}

TEST(XPath, ValuesAndFailures)
{
    const auto doc = NSXMLDocument::fromData(kDoc);
    // Three entries give 3 * 2 + 1 = 7. The two tqv:entry elements do not count, since a name is
    // matched with its prefix.
    const XPathResult n = XPath::evaluate(doc.get(), QStringLiteral("count(//entry) * 2 + 1"));
    EXPECT_EQ(n.type, XPathResult::Number);
    EXPECT_EQ(n.number, 7);
    // A node set turns into the string of its first node in document order, hence "one" and not
    // "two".
    EXPECT_EQ(XPath::evaluate(doc.get(), QStringLiteral("string(//ftextbox)")).string, QStringLiteral("one"));
    for (const char* bad : { "//entry[", "$var", "//entry[@name='x'", "unknown-fn()", "///", "1 +" })
        EXPECT_FALSE(XPath::evaluate(doc.get(), QString::fromLatin1(bad)).ok) << bad;
    // Relative to an element.
    NSXMLElement* page = XPath::firstElementForXPath(doc.get(), QStringLiteral("//page"));
    ASSERT_TRUE(page);
    // Without a leading slash the path starts at the context element: the first page has three
    // entries under app, and the step up to contents reaches both pages.
    EXPECT_EQ(XPath::nodesForXPath(page, QStringLiteral("app/entry")).size(), 3u);
    EXPECT_EQ(XPath::nodesForXPath(page, QStringLiteral("../page")).size(), 2u);
}

// Values from documents go in as variables: quotes and brackets in them are data, never syntax.
TEST(XPath, BoundVariablesAreValuesNotQueryText)
{
    const auto doc = NSXMLDocument::fromData(R"x(<theme><paperSize size="A4"/><paperSize size="it's"/>
        <paperSize size="x' or '1'='1"/></theme>)x");
    ASSERT_TRUE(doc);
    const QString query = QStringLiteral("/theme/paperSize[@size=$size]");
    // The third value is stored in the document in exactly that form, so it matches one element by
    // plain comparison. The fourth, if pasted between quotes, would read @size='' or '1'='1' and
    // select all three elements; bound as a variable it equals none of them. A query that matches
    // nothing still succeeds, so `ok` is expected for the zero cases too.
    struct Case {
        const char* value;
        size_t matches;
    } cases[] = { { "A4", 1 }, { "it's", 1 }, { "x' or '1'='1", 1 }, { "' or '1'='1", 0 }, { "", 0 } };
    for (const Case& c : cases) {
        const XPathResult r = XPath::evaluate(doc.get(), query, { { QStringLiteral("size"), QString::fromUtf8(c.value) } });
        ASSERT_TRUE(r.ok) << c.value;
        ASSERT_EQ(r.nodes.size(), c.matches) << c.value;
        if (c.matches) {
            EXPECT_EQ(static_cast<const NSXMLElement*>(r.nodes[0].node)->attribute(QStringLiteral("size")),
                      QString::fromUtf8(c.value));
        }
    }
    // Two variables in one step, and a variable as a function argument.
    const auto two = XPath::nodesForXPath(doc.get(), QStringLiteral("//paperSize[@size=$a or @size=concat($b, 's')]"),
                                          { { QStringLiteral("a"), QStringLiteral("A4") }, { QStringLiteral("b"), QStringLiteral("it'") } });
    // A4 matches through $a, and "it'" joined with "s" gives it's, which matches the second
    // element.
    EXPECT_EQ(two.size(), 2u);
    // Unbound, or a "$" without a name: the evaluation fails and selects nothing.
    EXPECT_FALSE(XPath::evaluate(doc.get(), query).ok);
    EXPECT_FALSE(XPath::evaluate(doc.get(), query, { { QStringLiteral("other"), QStringLiteral("A4") } }).ok);
    // The value is bound under an empty name on purpose: even then a bare "$" must not resolve.
    EXPECT_FALSE(XPath::evaluate(doc.get(), QStringLiteral("//paperSize[@size=$]"), { { QString(), QStringLiteral("A4") } }).ok);
}

TEST(XPath, ExpensiveExpressionsStopAtTheBudget)
{
    QByteArray xml = "<r>";
    for (int i = 0; i < 300; ++i)
        xml += "<a><b/></a>";
    xml += "</r>";
    const auto doc = NSXMLDocument::fromData(xml);
    // The tree has 601 elements, so one pass over it fits easily into 10,000 visits.
    const XPathResult cheap = XPath::evaluate(doc.get(), QStringLiteral("//a"), 10'000);
    EXPECT_TRUE(cheap.ok);
    EXPECT_EQ(cheap.nodes.size(), 300u);
    // About 300^3 steps: refused long before.
    const XPathResult costly = XPath::evaluate(doc.get(), QStringLiteral("//a[count(//a[count(//b) > 0]) > 0]"), 100'000);
    // Each of the 300 outer a elements would scan 300 inner ones, each counting 300 b elements: 27
    // million steps against a budget of 100,000. The separate flag tells this failure from a
    // syntax error.
    EXPECT_FALSE(costly.ok);
    EXPECT_TRUE(costly.budgetExhausted);
    EXPECT_TRUE(XPath::nodesForXPath(doc.get(), QStringLiteral("//a[count(//a[count(//b) > 0]) > 0]"), 100'000).empty());
    // Deep nesting of the expression itself is refused.
    QString deep = QStringLiteral("//a");
    for (int i = 0; i < 100; ++i)
        deep += QStringLiteral("[(");
    EXPECT_FALSE(XPath::evaluate(doc.get(), deep).ok);
}

TEST(XmlDocument, LenientReadingEntitiesAndWriting)
{
    // Left open at the end: kept as far as it parses. Other faults: refused.
    const auto open = NSXMLDocument::fromData("<a><b x='1'><c>text</c>");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->rootElement()->name(), QStringLiteral("a"));
    EXPECT_FALSE(NSXMLDocument::fromData("<a x=1/>"));
    EXPECT_FALSE(NSXMLDocument::fromData("no xml"));

    // The three declarations differ in kind: an internal entity with a value, a parameter entity,
    // and an unparsed external one whose NDATA name becomes notationName. The lookup must not find
    // the parameter entity p under its bare name.
    const auto doc = NSXMLDocument::fromData(R"x(<!DOCTYPE wkx [
        <!ENTITY st0 "fill:#FFF;"> <!ENTITY % p "x"> <!ENTITY pic SYSTEM "pic.png" NDATA png>
      ]><wkx><a b="1"/><t>x &amp; y</t></wkx>)x");
    ASSERT_TRUE(doc);
    NSXMLEntityDeclaration decl;
    ASSERT_TRUE(doc->entityDeclaration(QStringLiteral("st0"), &decl));
    EXPECT_EQ(decl.value, QStringLiteral("fill:#FFF;"));
    ASSERT_TRUE(doc->entityDeclaration(QStringLiteral("pic"), &decl));
    EXPECT_EQ(decl.notationName, QStringLiteral("png"));
    EXPECT_FALSE(doc->entityDeclaration(QStringLiteral("p"), nullptr));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    ASSERT_TRUE(doc->writeToFile(path));
    const auto back = NSXMLDocument::fromFile(path);
    ASSERT_TRUE(back);
    // Writing, reading and writing again must give identical bytes, so nothing that is written may
    // be lost or altered on the way back in.
    EXPECT_EQ(back->xmlData(), doc->xmlData());
    const QByteArray text = doc->xmlData();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(text.contains("<a b=\"1\" />"));
    EXPECT_TRUE(text.contains("<t>x &amp; y</t>"));
    EXPECT_TRUE(text.contains("<!ENTITY st0"));
}

TEST(XmlDocument, SubtreesMoveBetweenDocuments)
{
    auto a = NSXMLDocument::fromData("<a><render><svg/></render></a>");
    auto b = NSXMLDocument::fromData("<b><page/></b>");
    NSXMLElement* render = a->rootElement()->firstChildElement(QStringLiteral("render"));
    NSXMLElement* page = b->rootElement()->firstChildElement(QStringLiteral("page"));
    // The node itself moves and is not copied: `render` is still used below and must now report b
    // as its document.
    page->addChild(render->detach());
    EXPECT_EQ(a->rootElement()->childCount(), 0);
    EXPECT_EQ(XPath::nodesForXPath(b.get(), QStringLiteral("/b/page/render/svg")).size(), 1u);
    EXPECT_EQ(render->rootDocument(), b.get());
}

TEST(XmlDocument, DeepDocumentsDoNotExhaustTheStack)
{
    // At 200,000 levels, code that recurses once per level is likely to run out of stack, so
    // parsing, querying, copying, writing and destroying the tree are all put to the test here.
    // The elements are left open, which also takes the lenient path.
    QByteArray xml;
    for (int i = 0; i < 200000; ++i)
        xml += "<a>";
    xml += "deep";
    const auto doc = NSXMLDocument::fromData(xml);
    ASSERT_TRUE(doc);
    EXPECT_EQ(XPath::nodesForXPath(doc.get(), QStringLiteral("//a"), 10'000'000).size(), 200000u);
    // Text below every level, copies, and the written text.
    EXPECT_EQ(doc->stringValue(), QStringLiteral("deep"));
    const std::unique_ptr<NSXMLElement> copy = doc->rootElement()->plainCopy();
    EXPECT_EQ(copy->stringValue(), QStringLiteral("deep"));
    // One fewer than from the document: the copy has no document above it, so its top a is itself
    // the root, and //a finds just what lies below the root.
    EXPECT_EQ(XPath::nodesForXPath(copy.get(), QStringLiteral("//a"), 10'000'000).size(), 199999u);
    const QByteArray written = doc->xmlData(NSXMLDocument::Plain);
    EXPECT_TRUE(written.contains("<a>deep</a></a>"));
    EXPECT_EQ(written.count("<a>"), 200000);
}

// Pretty-printed, each line is indented by its depth: a deep chain of elements would be written
// in space that grows with the square of its depth (a 140 KB page document asked for 2 GB). A
// deep document is written in space that grows with its size, and reads back the same; a
// shallow one keeps its indentation.
TEST(XmlDocument, DeepDocumentsAreWrittenInSpaceThatGrowsWithTheirSize)
{
    // A level takes 17 bytes, so depth 40 gives 684 bytes of input and a limit of 2936. Indenting
    // by four spaces a level would spend 3120 on the 40 opening tags alone, so both depths fail
    // the limit if fully indented. At depth 5000 it would be about 50 million spaces against a
    // limit of 340,216.
    for (const int depth : { 5000, 40 }) {
        QByteArray xml;
        for (int i = 0; i < depth; ++i)
            xml += "<text><b/>";
        xml += "deep";
        for (int i = 0; i < depth; ++i)
            xml += "</text>";
        const auto doc = NSXMLDocument::fromData(xml);
        ASSERT_TRUE(doc);
        const QByteArray written = doc->xmlData();
        EXPECT_LT(written.size(), 4 * xml.size() + 200) << depth;
        const auto back = NSXMLDocument::fromData(written);
        ASSERT_TRUE(back) << depth;
        // Compared in the plain form so that line breaks and indentation do not enter into it.
        EXPECT_EQ(back->xmlData(NSXMLDocument::Plain), doc->xmlData(NSXMLDocument::Plain)) << depth;
        EXPECT_EQ(XPath::nodesForXPath(back.get(), QStringLiteral("//b"), 10'000'000).size(), std::size_t(depth));
    }
    const auto shallow = NSXMLDocument::fromData("<a><b><c x=\"1\"/></b></a>");
    ASSERT_TRUE(shallow);
    // Element c lies two levels below the top and is indented by eight spaces, four for each
    // level.
    EXPECT_TRUE(shallow->xmlData().contains("\n        <c x=\"1\" />")) << shallow->xmlData().constData();
}

} // namespace
