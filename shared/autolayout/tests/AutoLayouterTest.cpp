// The auto layouter on fixture pages through the real layout engine: pictures leave the pool
// page by page, pages without slots and pages after the pool ran dry pass through, a page
// laid out to nothing is left out, and the removal of placed pictures from image information.
#include "shared/autolayout/AutoLayouter.h"

#include <gtest/gtest.h>

#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/XPath.h"

namespace {

QString slot(const QString& name, const QString& href = QString())
{
    return QStringLiteral("<tqv:entry name=\"%1\"><tqv:image xlink:href=\"%2\" angle=\"0\"/><tqv:position><tqv:quadrangle ltx=\"0\" lty=\"0\" "
                          "rtx=\"15000\" rty=\"0\" lbx=\"0\" lby=\"10000\" rbx=\"15000\" rby=\"10000\"/></tqv:position>"
                          "<tqv:order><tqv:trimPolicy style=\"off\"/></tqv:order></tqv:entry>")
        .arg(name, href);
}

QString page(const QString& title, const QString& content)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wkx xmlns=\"urn:lumeno:wkx\" xmlns:tqv=\"urn:lumeno:tqv\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><tqv:tqvContents autoImageSelect=\"no\"/><contents>"
                          "<page title=\"%1\"><tqv:tqvPage>%2</tqv:tqvPage></page></contents></wkx>")
        .arg(title, content);
}

QString images(const QStringList& paths)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><imageInfoList xmlns=\"urn:lumeno:tqv\">");
    for (const QString& p : paths)
        text += QStringLiteral("<imageInfo filepath=\"%1\"><imageSize width=\"3000\" height=\"2000\"/></imageInfo>").arg(p);
    return text + QStringLiteral("</imageInfoList>");
}

const QString kLayoutInfo = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><layoutInfo xmlns=\"urn:lumeno:tqv\"/>");

// The values of one attribute of the elements an expression selects, in document order.
QStringList attributes(const QString& text, const char* expression, const char* attribute)
{
    const auto document = platform::NSXMLDocument::fromData(text.toUtf8());
    EXPECT_TRUE(document) << text.toStdString();
    QStringList values;
    if (!document)
        return values;
    for (platform::NSXMLNode* n : platform::XPath::nodesForXPath(document.get(), QString::fromLatin1(expression)))
        values << static_cast<platform::NSXMLElement*>(n)->attribute(QString::fromLatin1(attribute));
    return values;
}

// The pictures a page shows, in slot order.
QStringList placed(const QString& text)
{
    return attributes(text, "//tqv:image", "xlink:href");
}

QStringList paths(const QString& imageInfo)
{
    return attributes(imageInfo, "//imageInfo", "filepath");
}

struct LayoutRun {
    qint32 code = -1;
    std::optional<QStringList> pages;
};

LayoutRun layOut(const QStringList& designs, const AutoLayouter::ImageInfoXmlList& pool, qint32 id = 0)
{
    LayoutRun r;
    r.pages = QStringList { QStringLiteral("stale") };
    r.code = AutoLayouter::executeAutoLayout(&designs, id, &pool, &kLayoutInfo, &r.pages);
    return r;
}

} // namespace

TEST(AutoLayouter, BadArgumentsAnswerOneWithNoPages)
{
    const QStringList designs { page("p", slot("1")) };
    const AutoLayouter::ImageInfoXmlList pool { images({ "./a.jpg" }) };
    struct Case {
        const char* what;
        const QStringList* designs;
        qint32 id;
        const AutoLayouter::ImageInfoXmlList* pool;
        const QString* layoutInfo;
    };
    const Case cases[] = {
        { "no designs", nullptr, 0, &pool, &kLayoutInfo },
        { "no pool", &designs, 0, nullptr, &kLayoutInfo },
        { "no layout information", &designs, 0, &pool, nullptr },
        { "id 11", &designs, 11, &pool, &kLayoutInfo },
        { "id -1", &designs, -1, &pool, &kLayoutInfo },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<QStringList> out = QStringList { QStringLiteral("stale") };
        EXPECT_EQ(AutoLayouter::executeAutoLayout(c.designs, c.id, c.pool, c.layoutInfo, &out), AutoLayouter::kResultBadArgument);
        EXPECT_FALSE(out.has_value());
    }
    EXPECT_EQ(AutoLayouter::executeAutoLayout(&designs, 0, &pool, &kLayoutInfo, nullptr), AutoLayouter::kResultBadArgument);
    // The ends of the id range are accepted.
    EXPECT_EQ(layOut(designs, pool, 10).code, AutoLayouter::kResultSuccess);
    EXPECT_EQ(layOut({}, {}, 0).code, AutoLayouter::kResultSuccess);
}

TEST(AutoLayouter, PicturesLeaveThePoolPageByPage)
{
    const QString cover = page("cover", QString());
    const QStringList designs { page("one", slot("1") + slot("2")), cover, page("two", slot("1")), page("three", slot("1")) };
    const AutoLayouter::ImageInfoXmlList pool { images({ "./a.jpg", "./b.jpg" }), std::nullopt, images({ "./c.jpg" }) };
    const LayoutRun r = layOut(designs, pool);
    ASSERT_EQ(r.code, AutoLayouter::kResultSuccess);
    ASSERT_TRUE(r.pages.has_value());
    ASSERT_EQ(r.pages->size(), 4);
    EXPECT_EQ(placed(r.pages->at(0)), (QStringList { "./a.jpg", "./b.jpg" }));
    // A page without slots passes through while pictures remain.
    EXPECT_EQ(r.pages->at(1), cover);
    // Without the removal this page would show a.jpg again.
    EXPECT_EQ(placed(r.pages->at(2)), (QStringList { "./c.jpg" }));
    // The pool ran dry: the last page comes back exactly as given.
    EXPECT_EQ(r.pages->at(3), designs.at(3));
}

TEST(AutoLayouter, PicturesForOnePageOnly)
{
    const QStringList designs { page("one", slot("1") + slot("2")), page("two", slot("1")), page("three", slot("1") + slot("2")) };
    const LayoutRun r = layOut(designs, { images({ "./a.jpg", "./b.jpg" }) });
    ASSERT_EQ(r.code, AutoLayouter::kResultSuccess);
    ASSERT_EQ(r.pages->size(), 3);
    EXPECT_EQ(placed(r.pages->at(0)), (QStringList { "./a.jpg", "./b.jpg" }));
    EXPECT_EQ(r.pages->at(1), designs.at(1));
    EXPECT_EQ(r.pages->at(2), designs.at(2));
}

TEST(AutoLayouter, APageLaidOutToNothingIsLeftOut)
{
    // The first page already shows the only picture in its one slot and has another slot
    // free: nothing is left to place there, so the engine answers the empty text.
    const QStringList designs { page("fixed", slot("1", "./a.jpg") + slot("2")), page("next", slot("1")) };
    const LayoutRun r = layOut(designs, { images({ "./a.jpg" }) });
    ASSERT_EQ(r.code, AutoLayouter::kResultSuccess);
    ASSERT_EQ(r.pages->size(), 1);
    // ... and the next page gets the same picture.
    EXPECT_EQ(placed(r.pages->at(0)), (QStringList { "./a.jpg" }));
    EXPECT_NE(r.pages->at(0).indexOf(QLatin1String("title=\"next\"")), -1);

    // No pictures at all: every page with slots is left out, the others stay.
    const LayoutRun none = layOut({ page("s", slot("1")), page("bare", QString()) }, {});
    ASSERT_EQ(none.code, AutoLayouter::kResultSuccess);
    EXPECT_EQ(*none.pages, (QStringList { page("bare", QString()) }));
}

TEST(AutoLayouter, EngineRefusalsAnswerThree)
{
    // A pool entry that is not XML, and a page design that is not, both stop the engine.
    LayoutRun r = layOut({ page("one", slot("1")) }, { QStringLiteral("<imageInfoList><imageInfo") });
    EXPECT_EQ(r.code, AutoLayouter::kResultEngineFailed);
    EXPECT_FALSE(r.pages.has_value());
    r = layOut({ QStringLiteral("<tqv:image broken") }, { images({ "./a.jpg" }) });
    EXPECT_EQ(r.code, AutoLayouter::kResultEngineFailed);
    EXPECT_FALSE(r.pages.has_value());
    // A design that is not XML but holds no slot is never handed to the engine.
    r = layOut({ QStringLiteral("<page broken") }, { images({ "./a.jpg" }) });
    EXPECT_EQ(r.code, AutoLayouter::kResultSuccess);
}

TEST(AutoLayouter, RemovingPlacedPictures)
{
    const QString info = images({ "./a.jpg", "./b.jpg", "./A.JPG", "./a.jpg", "./c.jpg" });
    struct Case {
        const char* what;
        QString laidOut;
        QStringList left;
    };
    const Case cases[] = {
        { "one slot", page("p", slot("1", "./b.jpg")), { "./a.jpg", "./A.JPG", "./a.jpg", "./c.jpg" } },
        // Letter case counts: A.JPG stays.
        { "case differs", page("p", slot("1", "./A.jpg")), { "./a.jpg", "./b.jpg", "./A.JPG", "./a.jpg", "./c.jpg" } },
        // Two slots naming one file take two entries of that path.
        { "same file twice", page("p", slot("1", "./a.jpg") + slot("2", "./a.jpg")), { "./b.jpg", "./A.JPG", "./c.jpg" } },
        { "empty slot", page("p", slot("1")), { "./a.jpg", "./b.jpg", "./A.JPG", "./a.jpg", "./c.jpg" } },
        { "page not XML", QStringLiteral("<wkx"), { "./a.jpg", "./b.jpg", "./A.JPG", "./a.jpg", "./c.jpg" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qint32 count = -1;
        const std::optional<QString> left = AutoLayouter::removeSelectedImage(info, c.laidOut, &count);
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(paths(*left), c.left);
        EXPECT_EQ(count, c.left.size());
    }
    // All placed: no pictures left, the list itself stays.
    qint32 count = -1;
    const std::optional<QString> empty = AutoLayouter::removeSelectedImage(images({ "./a.jpg" }), page("p", slot("1", "./a.jpg")), &count);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(count, 0);
    EXPECT_NE(empty->indexOf(QLatin1String("imageInfoList")), -1);
    // Image information that is not XML: no text and a count of 0.
    count = -1;
    EXPECT_FALSE(AutoLayouter::removeSelectedImage(QStringLiteral("<imageInfoList><imageInfo"), page("p", slot("1", "./a.jpg")), &count));
    EXPECT_EQ(count, 0);
    // The root is not counted, however it is named; the count may be left out.
    EXPECT_TRUE(AutoLayouter::removeSelectedImage(QStringLiteral("<imageInfo filepath=\"./a.jpg\"/>"), QString(), &count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(AutoLayouter::removeSelectedImage(info, QString(), nullptr));
}
