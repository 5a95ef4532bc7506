// The small platform-object helpers: XML documents by path or local address, property lists
// of any shape, dates without time and sort descriptors.
#include "common/util/NSDateUtility.h"
#include "common/util/NSDictionaryUtility.h"
#include "common/util/NSSortDescriptorUtility.h"
#include "common/util/NSXMLDocumentUtility.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SmallHelpers, XmlDocumentsByPathRelativePathOrLocalAddress)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    testsupport::writeFile(f + "/a b.xml", "<theme><name>Summer</name></theme>");
    testsupport::writeFile(f + "/a.xml", "<layout pages=\"2\"/>");
    testsupport::writeFile(f + "/open.xml", "<theme><page><slot/></page>");
    testsupport::writeFile(f + "/broken.xml", "<theme attr=\"unclosed><name>");
    testsupport::writeFile(f + "/entity.xml",
                           "<!DOCTYPE t [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><t>&x;</t>");

    // Spaces are escaped by hand on both sides of the slash, so the file "a b.xml" is asked for as
    // "a%20b.xml" and the address has to be decoded to find it.
    auto doc = NSXMLDocumentUtility::xmlDocumentWithPath("file://localhost" + QString(f).replace(" ", "%20") + "/a%20b.xml");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->child("theme").child("name").text(), "Summer");

    const QString cwd = QDir::currentPath();
    // A relative path depends on the working directory of the whole process. It is put back before
    // the assertions, so a failing one cannot leave later tests inside a folder that is about to
    // be deleted.
    QDir::setCurrent(f);
    doc = NSXMLDocumentUtility::xmlDocumentWithPath("a.xml");
    QDir::setCurrent(cwd);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->child("layout").attribute("pages"), "2");

    // The folder path starts with a slash, so this address has three slashes and no host. The same
    // file loaded by relative path above, so only the form of the address can make this null.
    EXPECT_EQ(NSXMLDocumentUtility::xmlDocumentWithPath("file://" + f + "/a.xml"), nullptr) << "other address forms fail";
    EXPECT_EQ(NSXMLDocumentUtility::xmlDocumentWithPath(f + "/missing.xml"), nullptr);
    EXPECT_EQ(NSXMLDocumentUtility::xmlDocumentWithPath(QString()), nullptr);
    // The closing theme tag is absent here, while page and slot are complete.
    doc = NSXMLDocumentUtility::xmlDocumentWithPath(f + "/open.xml");
    ASSERT_NE(doc, nullptr) << "unclosed elements are repaired";
    EXPECT_TRUE(doc->child("theme").child("page").child("slot"));
    // The attribute's quote is never closed, so not even the first start tag is complete and there
    // is nothing to repair.
    EXPECT_EQ(NSXMLDocumentUtility::xmlDocumentWithPath(f + "/broken.xml"), nullptr);
    doc = NSXMLDocumentUtility::xmlDocumentWithPath(f + "/entity.xml");
    // Refusing the document and loading it without the entity's text are both accepted; "root:"
    // would show that the system's password file had been read in.
    if (doc) {
        EXPECT_FALSE(doc->child("t").text().contains("root:")) << "no external entity";
    }
}

TEST(SmallHelpers, PropertyListsOfAnyShape)
{
    QTemporaryDir dir;
    testsupport::writeFile(dir.path() + "/list.plist",
                           "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string><dict>"
                           "<key>k</key><string>v</string></dict></array></plist>");
    testsupport::writeFile(dir.path() + "/bad.plist", "<plist><array><string>a</array></plist>");
    // Despite the method's name the root may be an array, so the type is checked before the list
    // is taken out and indexed.
    auto list = NSDictionaryUtility::mutableDictionaryWithContentsOfFile(dir.path() + "/list.plist");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->metaType().id(), QMetaType::QVariantList);
    QVariantList items = list->toList();
    // Changing one item of the list must leave the nested dictionary beside it readable.
    items[0] = QStringLiteral("changed");
    EXPECT_EQ(items.at(1).toMap().value("k").toString(), QStringLiteral("v"));
    EXPECT_FALSE(NSDictionaryUtility::mutableDictionaryWithContentsOfFile(dir.path() + "/bad.plist").has_value());
    EXPECT_FALSE(NSDictionaryUtility::mutableDictionaryWithContentsOfFile(dir.path() + "/none.plist").has_value());
}

TEST(SmallHelpers, DatesWithoutTime)
{
    // Both sides are in local time, so 13:45 on the 16th has to become 00:00 of the same local
    // day.
    const QDateTime afternoon(QDate(2015, 1, 16), QTime(13, 45), Qt::LocalTime);
    EXPECT_EQ(NSDateUtility::dateWithoutTime(afternoon), QDateTime(QDate(2015, 1, 16), QTime(0, 0), Qt::LocalTime));
    EXPECT_FALSE(NSDateUtility::dateWithoutTime(QDateTime()).isValid());
}

TEST(SmallHelpers, SortDescriptors)
{
    QList<QVariantMap> records { { { "name", "b" }, { "n", 2 } }, { { "name", "A" }, { "n", 1 } }, { { "name", "c" }, { "n", 2 } } };
    // The first descriptor decides and the second breaks ties: n descending puts b and c (2)
    // before A (1), then name ascending gives b, c, A.
    SortDescriptor::sort(records, { NSSortDescriptorUtility::descriptorWithKey("n", false),
                                    NSSortDescriptorUtility::descriptorWithKey("name", true) });
    EXPECT_EQ(records.at(0).value("name").toString(), QStringLiteral("b"));
    EXPECT_EQ(records.at(2).value("name").toString(), QStringLiteral("A"));
    // Starting from b, c, A, the comparison by name without regard to case gives A, b, c.
    SortDescriptor::sort(records, { NSSortDescriptorUtility::descriptorWithKey(
                                      "name", true, &NSSortDescriptorUtility::localizedCaseInsensitiveCompare) });
    EXPECT_EQ(records.at(0).value("name").toString(), QStringLiteral("A"));
    EXPECT_EQ(records.at(2).value("name").toString(), QStringLiteral("c"));
}
