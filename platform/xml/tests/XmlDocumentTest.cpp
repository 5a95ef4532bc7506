/*
 * Exercises the pugixml-backed reader from memory and from disk. One test walks a small theme
 * document through the element handles, the next runs a table of inputs through both repair modes,
 * and the last covers an external entity and an absent file. Handles are used while the owning
 * `doc` is still in scope, as they point into its tree.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

using platform::XmlDocument;
using platform::XmlElement;

TEST(XmlDocument, ElementsAttributesAndText)
{
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<theme name=\"Été\" empty=\"\"><!-- c --><page n=\"1\"><slot/></page>"
                            "<note>a &amp; b</note><page n=\"2\"/><![CDATA[x]]></theme>";
    QString error;
    auto doc = XmlDocument::fromData(text, XmlDocument::Repair::None, &error);
    ASSERT_TRUE(doc) << error.toStdString();
    const XmlElement theme = doc->child("theme");
    ASSERT_TRUE(theme);
    EXPECT_FALSE(doc->child("layout")) << "only the top element answers";
    EXPECT_EQ(theme.attribute("name"), QString::fromUtf8("Été"));
    EXPECT_TRUE(theme.attribute("empty").isEmpty());
    EXPECT_FALSE(theme.attribute("empty").isNull());
    EXPECT_TRUE(theme.attribute("missing").isNull());
    EXPECT_FALSE(theme.hasAttribute("missing"));

    const QList<XmlElement> pages = theme.children("page");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].attribute("n"), "2");
    // The three are page, note and page; the comment and the CDATA section are children of the
    // theme as well but are passed over.
    EXPECT_EQ(theme.children().size(), 3) << "elements only, no comments or text";
    EXPECT_EQ(theme.child().name(), "page");
    EXPECT_EQ(pages[0].nextSibling().name(), "note");
    EXPECT_EQ(pages[0].nextSibling("page"), pages[1]);
    EXPECT_TRUE(pages[0].child("slot"));
    EXPECT_EQ(theme.child("note").text(), "a & b");
    EXPECT_FALSE(pages[1].nextSibling());
    EXPECT_TRUE(XmlElement().child("x").isNull());
    EXPECT_TRUE(XmlElement().children().isEmpty());
}

TEST(XmlDocument, MalformedDocumentsAreRefusedOrRepairedAsAsked)
{
    using Repair = XmlDocument::Repair;
    // `plain` is the outcome without repair, `repaired` the one with it. In <a><b></a></b> the
    // parser stops at </a> while b is open; by then the tree holds a with b inside, one top
    // element, so repair can keep it. A broken attribute is a different parse status and stays
    // refused.
    const struct {
        const char* what;
        QByteArray data;
        bool plain, repaired;
    } cases[] = {
        { "well formed", "<a><b/></a>", true, true },
        { "unclosed at the end", "<a><b><c/>", false, true },
        { "closed out of order", "<a><b></a></b>", false, true },
        { "unclosed attribute", "<a x=\"1><b>", false, false },
        { "text only", "just text", false, false },
        { "empty", "", false, false },
        { "two top elements", "<a/><b/>", false, false },
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(bool(XmlDocument::fromData(c.data, Repair::None, &error)), c.plain) << c.what;
        if (!c.plain) {
            EXPECT_FALSE(error.isEmpty()) << c.what;
        }
        EXPECT_EQ(bool(XmlDocument::fromData(c.data, Repair::UnclosedElements)), c.repaired) << c.what;
    }
}

TEST(XmlDocument, FilesAndEntities)
{
    testsupport::TempHome home;
    testsupport::writeFile(home.file("entity.xml"),
                           "<!DOCTYPE t [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><t>&x;</t>");
    auto doc = XmlDocument::readFile(home.file("entity.xml"));
    // Refusing the file and reading it are both accepted; what matters is that no content of the
    // named file shows up in the text.
    if (doc) {
        EXPECT_FALSE(doc->root().text().contains("root:")) << "external entities are never loaded";
    }
    QString error;
    EXPECT_FALSE(XmlDocument::readFile(home.file("missing.xml"), XmlDocument::Repair::None, &error));
    EXPECT_TRUE(error.contains("missing.xml"));
}
