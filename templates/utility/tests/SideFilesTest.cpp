/*
 * Checks the side files of a project folder: the image information, the layout information with
 * its person groups and time scales, and the source information with its faces and thumbnails.
 * Most tests write a small file below a temporary folder, call TemplateUtility and read the result
 * back through attributeList, so they check what reaches the disk as well as the answer. Several
 * steps use the file the step before has left, so their order within a test matters. Failure
 * cases, such as missing, broken or unwritable files, are checked next to the successful ones.
 */
#include "templates/utility/TemplateUtility.h"

#include "platform/testsupport/TestSupport.h"
#include "platform/xml/XPath.h"
#include "workdocs/tests/CraftedDocuments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::NSXMLDocument;
using platform::NSXMLElement;
using platform::XPath;

// Gives the string value of each node the query finds. A text that cannot be parsed gives an empty
// list, the same answer as a query without matches.
QStringList attributeList(const QString& text, const char* query)
{
    QStringList out;
    const auto doc = NSXMLDocument::fromData(text.toUtf8());
    if (!doc)
        return out;
    for (const auto& n : XPath::evaluate(doc.get(), QLatin1String(query)).nodes)
        out.append(n.stringValue());
    return out;
}

// A project folder with "work/imageinfo.xml" of entries A, B, C (paths as the builder writes them).
class ImageInfoFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("work")));
        const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
        // Paths, sizes and dates are parallel lists, matched by position. The third date is
        // invalid on purpose. The rename key "/LIB/x/a.jpg" differs from "/lib/x/A.jpg" in case
        // and still applies, so the first entry becomes a1.jpg.
        auto doc = TemplateUtility::createImageInfoXml({ "/lib/x/A.jpg", "/lib/y/B.jpg", "/lib/z/C.jpg" },
                                                       { QSizeF(12.9, 30), QSizeF(40, -3.7), QSizeF(1, 1) },
                                                       { when, when, QDateTime() }, { { "/LIB/x/a.jpg", "a1.jpg" } });
        // The document is changed in memory first and saved afterwards, so the file the tests open
        // already holds "./srcimage/" paths.
        ASSERT_TRUE(TemplateUtility::updatePathImageInfoXml(doc.get(), "./srcimage"));
        ASSERT_TRUE(doc->writeToFile(path()));
    }
    QString project() const { return m_dir.path(); }
    QString path() const { return m_dir.filePath("work/imageinfo.xml"); }
    // gtest builds a new fixture object for each test, so each one gets a folder of its own that
    // goes away with the object.
    QTemporaryDir m_dir;
};

TEST_F(ImageInfoFile, PlainEntriesFromSizesAndDates)
{
    const QString text = QString::fromUtf8(testsupport::readFile(path()));
    // The renamed entry keeps its folder until the paths are moved; moving keeps the last component.
    EXPECT_EQ(attributeList(text, "/imageInfoList/imageInfo/@filepath"),
              (QStringList { "./srcimage/a1.jpg", "./srcimage/B.jpg", "./srcimage/C.jpg" }));
    EXPECT_EQ(attributeList(text, "//imageSize/@width"), (QStringList { "12", "40", "1" })) << "truncated toward zero";
    // The height -3.7 becomes -3, where rounding to the nearest number or rounding down would give
    // -4.
    EXPECT_EQ(attributeList(text, "//imageSize/@height"), (QStringList { "30", "-3", "1" }));
    // Two values for three entries: C has the invalid date, so it has no dateTime to query.
    EXPECT_EQ(attributeList(text, "//capturedDate/dateTime/@hour"), (QStringList { "7", "7" })) << "no date, no element";
    const auto doc = NSXMLDocument::fromFile(path());
    EXPECT_EQ(doc->rootElement()->attribute("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    EXPECT_FALSE(doc->rootElement()->attribute("xmlns").isEmpty());
    // Mismatched lists give an empty root.
    auto empty = TemplateUtility::createImageInfoXml(QStringList { "/a.jpg" }, QList<QSizeF>(), QList<QDateTime>());
    EXPECT_EQ(empty->rootElement()->childCount(), 0);
}

TEST_F(ImageInfoFile, PickingInListOrderAndInChunks)
{
    // The result follows the order of the names, not of the file, and an unknown name is passed
    // over. With the last argument true the file is replaced by the selection, so C is gone from
    // it for the rest of this test.
    const auto picked = TemplateUtility::pickupImageInfoXml(path(), { "./srcimage/B.jpg", "./srcimage/a1.jpg", "nothing" }, true);
    ASSERT_TRUE(picked);
    EXPECT_EQ(attributeList(*picked, "//imageInfo/@filepath"), (QStringList { "./srcimage/B.jpg", "./srcimage/a1.jpg" }));
    EXPECT_EQ(TemplateUtility::getAllImagePathList(path()), (QStringList { "./srcimage/B.jpg", "./srcimage/a1.jpg" }))
        << "written back";

    // 250 matching names: 100, 100 and 50 entries, each a whole document; names repeat entries.
    QStringList names;
    // Even positions name a1.jpg and odd ones B.jpg, 125 times each, although the file holds one
    // entry of each.
    for (int i = 0; i < 250; ++i)
        names.append(i % 2 ? "./srcimage/B.jpg" : "./srcimage/a1.jpg");
    const auto chunks = TemplateUtility::pickupImageInfoXmls(path(), names);
    ASSERT_TRUE(chunks);
    ASSERT_EQ(chunks->size(), 3);
    const int sizes[] = { 100, 100, 50 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(attributeList(chunks->at(i), "/imageInfoList/imageInfo/@filepath").size(), sizes[i]);
        EXPECT_TRUE(chunks->at(i).startsWith("<?xml"));
    }
    // Exactly 100 names fill one chunk and must not start an empty second one.
    EXPECT_EQ(TemplateUtility::pickupImageInfoXmls(path(), names.mid(0, 100))->size(), 1);
    // Names that match nothing give an empty list, while a missing file gives no list.
    EXPECT_EQ(TemplateUtility::pickupImageInfoXmls(path(), { "none" }), QStringList());
    EXPECT_FALSE(TemplateUtility::pickupImageInfoXmls(project() + "/missing.xml", names));
}

TEST_F(ImageInfoFile, DeepEntriesAreCopiedWhole)
{
    // An entry holding 90,000 nested elements is picked with all of them.
    QByteArray text = testsupport::readFile(path());
    const QByteArray size = "<imageSize width=\"40\" height=\"-3\" />";
    // QByteArray::replace does nothing when the text is not found, so without this check a change
    // in how sizes are written would let the test run on an entry without the nested elements.
    ASSERT_TRUE(text.contains(size));
    // The size 40 by -3 belongs to B, so the nested elements land in the one entry that is picked
    // below.
    text.replace(size, size + crafted::nested("faceList", 90000, "<mark/>"));
    ASSERT_TRUE(testsupport::writeFile(path(), text));
    const auto chunks = TemplateUtility::pickupImageInfoXmls(path(), { "./srcimage/B.jpg" });
    ASSERT_TRUE(chunks);
    ASSERT_EQ(chunks->size(), 1);
    const auto doc = NSXMLDocument::fromData(chunks->at(0).toUtf8());
    ASSERT_TRUE(doc);
    EXPECT_EQ(XPath::nodesForXPath(doc.get(), QStringLiteral("//faceList"), 10'000'000).size(), 90000u);
    EXPECT_EQ(XPath::nodesForXPath(doc.get(), QStringLiteral("//faceList/mark"), 10'000'000).size(), 1u);
}

TEST_F(ImageInfoFile, RenamingRemovingAndFaceLists)
{
    // Renaming compares exactly; removal compares file names exactly.
    auto renamed = TemplateUtility::renameFileNameImageInfoXml(path(), { { "./srcimage/b.jpg", "x.jpg" },
                                                                         { "./srcimage/C.jpg", "c2.jpg" } }, true);
    // The key with "b.jpg" does not match "B.jpg", so that entry stays. For C the value replaces
    // the file name and the folder is kept.
    EXPECT_EQ(attributeList(*renamed, "//imageInfo/@filepath"),
              (QStringList { "./srcimage/a1.jpg", "./srcimage/B.jpg", "./srcimage/c2.jpg" }));
    // This call reads the file again, so it finds c2.jpg because the renaming was saved. The name
    // "b.jpg" removes nothing, and the answer is still true.
    EXPECT_TRUE(TemplateUtility::deleteImageInfo({ "b.jpg", "c2.jpg" }, project()));
    EXPECT_EQ(TemplateUtility::getAllImagePathList(path()), (QStringList { "./srcimage/a1.jpg", "./srcimage/B.jpg" }));

    // Face lists go by file name ignoring case.
    QByteArray text = testsupport::readFile(path());
    // The text is replaced at each closing tag, so both remaining entries get a face list. The
    // closing tag of the root does not match, because its name goes on after "imageInfo".
    text.replace("</imageInfo>", "<faceList><face id=\"1\"/></faceList></imageInfo>");
    ASSERT_TRUE(testsupport::writeFile(path(), text));
    EXPECT_TRUE(TemplateUtility::deleteFaceList({ "A1.JPG" }, project()));
    const QString after = QString::fromUtf8(testsupport::readFile(path()));
    // The query climbs from each face list to its entry, so it names the entries that still have
    // one: B alone, since "A1.JPG" matched a1.jpg.
    EXPECT_EQ(attributeList(after, "//faceList/../@filepath"), QStringList { "./srcimage/B.jpg" });

    // A write that cannot happen is reported, not answered with success.
    if (::geteuid() != 0) {
        // Write permission is taken from the folder, not from the file, which stops files from
        // being created, renamed or removed in it. Permission bits do not hold back root, hence
        // the check of the user id. Full access is given back afterwards so that the folder can be
        // cleaned up.
        ASSERT_EQ(::chmod(QFile::encodeName(project() + "/work").constData(), 0500), 0);
        EXPECT_FALSE(TemplateUtility::deleteImageInfo({ "B.jpg" }, project()));
        EXPECT_FALSE(TemplateUtility::deleteFaceList({ "B.jpg" }, project()));
        ::chmod(QFile::encodeName(project() + "/work").constData(), 0700);
    }
    ASSERT_TRUE(testsupport::writeFile(path(), "<imageInfoList><broken"));
    EXPECT_FALSE(TemplateUtility::deleteImageInfo({ "B.jpg" }, project())) << "an unreadable file is not processed";
    // The broken file is still in place here, so even a call with nothing to delete reports
    // failure.
    EXPECT_FALSE(TemplateUtility::deleteImageInfo({}, project()));
}

TEST(LayoutInfo, PersonGroupsAndTimeScales)
{
    PersonGroupInfo groups;
    groups.addMainPerson(7, 3);
    groups.addSubPerson(7);
    groups.addOtherPerson(9);
    groups.addSubPerson(8);
    // Adding person 7 again moves it from main to sub person and keeps its position instead of
    // making a second entry. Its weight of 3 is lost as well, as the weight check further down
    // shows.
    EXPECT_EQ(groups.personGroupIds(), (QStringList { "group2", "default", "group2" }));
    // The answer is the position in the list, so 0 means found and -1 means absent.
    EXPECT_EQ(groups.isExistPerson(7), 0);
    EXPECT_EQ(groups.isExistPerson(1), -1);

    QTemporaryDir dir;
    const QString design = dir.filePath("D.wkx");
    // The order B, A, C of these slices sets the order of the time scales in the result, not the
    // order in which the times are added below.
    ASSERT_TRUE(testsupport::writeFile(design, R"x(<wkx xmlns:tqv="urn:s"><template><page>
        <tqv:timeslice base="B"/><tqv:timeslice base="A"/><tqv:timeslice base="C"/></page></template></wkx>)x"));
    // A is added twice with different years, so the result shows which of the two is taken. One
    // time comes without a name, and the four calls leave three ids.
    TimeInfo times;
    times.addTimeInfo(QString("A"), TimeFormat(2024, 1, 1, 0, 0, 0), TimeFormat(0, 1, 0, 0, 0, 0));
    times.addTimeInfo(QString("B"), TimeFormat(2024, 6, 1, 12, 30, 0), TimeFormat(0, 0, 1, 0, 0, 0));
    times.addTimeInfo(QString("A"), TimeFormat(1999, 1, 1, 0, 0, 0), TimeFormat(1, 0, 0, 0, 0, 0));
    times.addTimeInfo(std::nullopt, TimeFormat(), TimeFormat());
    ASSERT_EQ(times.timescaleIds().size(), 3);

    const auto text = TemplateUtility::createLayoutInfoXml(design, &times, &groups);
    ASSERT_TRUE(text);
    // Groups appear in the order their first person was added. group1 has no member left after
    // person 7 moved, so it is not written.
    EXPECT_EQ(attributeList(*text, "/layoutInfo/personGroupList/personGroup/@id"), (QStringList { "group2", "default" }));
    EXPECT_EQ(attributeList(*text, "//personGroup[@id='group2']/personEntry/@id"), (QStringList { "7", "8" }));
    EXPECT_TRUE(attributeList(*text, "//personEntry/@weight").isEmpty()) << "weight 0 is not written";
    // Two ids for three time scales: the one for C carries no id attribute.
    EXPECT_EQ(attributeList(*text, "/layoutInfo/timescaleList/timescale/@id"), (QStringList { "B", "A" }));
    const auto doc = NSXMLDocument::fromData(text->toUtf8());
    const auto scales = XPath::nodesForXPath(doc.get(), QStringLiteral("//timescale"));
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_EQ(scales[2]->childCount(), 0) << "C has no time scale: an empty element";
    EXPECT_EQ(attributeList(*text, "//timescale[@id='A']/basetime/dateTime/@year"), QStringList { "2024" }) << "first of a name";
    auto* midnight = static_cast<NSXMLElement*>(XPath::firstElementForXPath(doc.get(), "//timescale[@id='A']/basetime/dateTime"));
    // Parts that are zero are left out here, unlike in a capture date, where all six are written.
    EXPECT_FALSE(midnight->hasAttribute("hour"));
    EXPECT_EQ(attributeList(*text, "//timescale[@id='B']/slice/dateTime/@day"), QStringList { "1" });
    // A time value without a usable design gives no text; no persons, no group list.
    EXPECT_FALSE(TemplateUtility::createLayoutInfoXml(dir.filePath("none.wkx"), &times, &groups));
    EXPECT_TRUE(attributeList(TemplateUtility::createLayoutInfoXml(PersonGroupInfo()), "//personGroupList").isEmpty());
    // With a weight other than 0 the attribute is written, and the group list now has a group1.
    groups.addMainPerson(5, 2);
    EXPECT_EQ(attributeList(TemplateUtility::createLayoutInfoXml(groups), "//personGroup[@id='group1']/personEntry/@weight"),
              QStringList { "2" });
}

// Builds source information with a single photograph, p.jpg, and one face for each pair. Faces are
// numbered from 1 in list order, so a person listed three times has three faces, which is how the
// tests set a person's share.
QByteArray srcInfo(const QList<std::pair<int, const char*>>& persons)
{
    QByteArray xml = "<src><formRevision>1.0.0</formRevision><WSinfo workType=\"0\"/><info rate=\"0\"><originalPath>./srcimage/p.jpg</originalPath>";
    int face = 1;
    for (const auto& [id, state] : persons)
        xml += "<face id=\"" + QByteArray::number(face++) + "\"><person id=\"" + QByteArray::number(id) + "\" state=\""
               + state + "\"><name>n</name></person></face>";
    return xml + "</info></src>";
}

TEST(LayoutInfo, MainPersonsFromTheSourceInformation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("srcinfo.xml");
    // In the second case person 1 has 2 of 8 faces, 0.25, and stays below the limit. In the third,
    // person 1 holds 3 of 6 faces but is no main person, because the state "2" of another person
    // switches the share rule off; person 3 fails because its first listing has state "0".
    struct Case {
        const char* what;
        QList<std::pair<int, const char*>> persons;
        QStringList main;
    } cases[] = {
        // 3 of 10 is exactly 0.3: a main person (a float comparison would miss it).
        { "share", { { 1, "0" }, { 1, "0" }, { 1, "0" }, { 2, "0" }, { 3, "0" }, { 4, "0" }, { 5, "0" }, { 6, "0" },
                     { 7, "0" }, { 8, "0" } }, { "1" } },
        { "below", { { 1, "0" }, { 1, "0" }, { 2, "0" }, { 3, "0" }, { 4, "0" }, { 5, "0" }, { 6, "0" }, { 7, "0" } }, {} },
        // A state "2" anywhere: only persons whose first listing has it.
        { "marked", { { 1, "0" }, { 1, "0" }, { 1, "0" }, { 2, "2" }, { 3, "0" }, { 3, "2" } }, { "2" } },
        { "none", {}, {} },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::writeFile(path, srcInfo(c.persons)));
        // The map is new in each round, so nothing from an earlier case can be taken for a result
        // of this one.
        TemplateUtility::PersonGroupMap map;
        TemplateUtility::getPersonsAtSrcInfo(path, &map);
        QStringList main;
        // A person is either in group1 or in "default"; the loop gathers the first kind and checks
        // that the rest have the second.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.value() == "group1")
                main.append(it.key());
            else
                EXPECT_EQ(it.value(), QStringLiteral("default")) << c.what;
        EXPECT_EQ(main, c.main) << c.what;
    }
}

TEST(LayoutInfo, RebuildKeepsTheUsersChoicesAndTheTimeScales)
{
    QTemporaryDir dir;
    const QString project = dir.path();
    ASSERT_TRUE(QDir().mkpath(dir.filePath("work")));
    const QString layout = dir.filePath("work/layoutinfo.xml");
    EXPECT_FALSE(TemplateUtility::createLayoutInfo(project)) << "no source information yet";
    // Person 1 has 3 of 5 faces and becomes a main person; persons 2 and 3 have 1 of 5 each, 0.2,
    // and go to "default".
    ASSERT_TRUE(testsupport::writeFile(dir.filePath("work/srcinfo.xml"),
                                       srcInfo({ { 1, "0" }, { 1, "0" }, { 1, "0" }, { 2, "0" }, { 3, "0" } })));
    ASSERT_TRUE(TemplateUtility::createLayoutInfo(project));
    // The user moves person 2 to the sub persons; a calendar adds its time scales.
    ASSERT_TRUE(TemplateUtility::updateLayoutInfo({ { 2, "group2" }, { 9, "group1" } }, project));
    QByteArray text = testsupport::readFile(layout);
    text.replace("</layoutInfo>", "<timescaleList><timescale id=\"month\"/></timescaleList></layoutInfo>");
    ASSERT_TRUE(testsupport::writeFile(layout, text));

    // Photographs changed: person 3 left, person 4 came.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath("work/srcinfo.xml"),
                                       srcInfo({ { 1, "0" }, { 2, "0" }, { 4, "0" }, { 4, "0" } })));
    // The rebuild combines the new source information with the layout file already there. Person 1
    // now has 1 of 4 faces, 0.25, which alone would no longer make a main person, while person 4
    // has 2 of 4 and does.
    ASSERT_TRUE(TemplateUtility::createLayoutInfo(project));
    TemplateUtility::PersonGroupMap map;
    TemplateUtility::getPersonGroupAtLayoutInfo(layout, &map);
    // 1 keeps the group the file gave it, though its share fell; 4 is computed afresh.
    const TemplateUtility::PersonGroupMap expected { { "1", "group1" }, { "2", "group2" }, { "4", "group1" } };
    EXPECT_EQ(map, expected) << "9 was never in the source information";
    // The time scales were put into the file by hand and are not part of the source information,
    // so they can only come from the old layout file.
    EXPECT_EQ(attributeList(QString::fromUtf8(testsupport::readFile(layout)), "/layoutInfo/timescaleList/timescale/@id"),
              QStringList { "month" });

    QList<QVariantMap> persons;
    // The photograph is found by its file name: "/any/p.jpg" matches "./srcimage/p.jpg" although
    // the folders differ.
    ASSERT_TRUE(TemplateUtility::getPersonList({ "/any/p.jpg" }, project, &persons));
    ASSERT_EQ(persons.size(), 3);
    // The group comes from the layout file, where the user's choice for person 2 is kept.
    EXPECT_EQ(persons[1].value("personGroup").toString(), QStringLiteral("group2"));
    EXPECT_EQ(persons[0].value("personId").toLongLong(), 1);
    // The list still holds the three persons of the call before. For an unknown photograph the
    // call may answer false, but if it answers true it must have emptied the list.
    EXPECT_FALSE(TemplateUtility::getPersonList({ "/any/other.jpg" }, project, &persons) && !persons.isEmpty());
}

TEST(LayoutInfo, PersonListTakesEachPersonsSmallestFace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("work")));
    // Person 5 has face 40 in the first photograph and face 12 in the second, so taking the first
    // face found would give the wrong thumbnail. Person 7 is only in c.jpg, which is not asked
    // for.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath("work/srcinfo.xml"), R"x(<src>
      <info><originalPath>./srcimage/a.jpg</originalPath>
        <face id="40"><person id="5" state="0"><name>Ann</name></person><faceThumbPath>./faceimage/40.png</faceThumbPath></face>
        <face id="3"><person id="6" state="1"><name>Bob</name></person></face></info>
      <info><originalPath>./srcimage/b.jpg</originalPath>
        <face id="12"><person id="5" state="0"><name>Ann</name></person><faceThumbPath>./faceimage/12.png</faceThumbPath></face></info>
      <info><originalPath>./srcimage/c.jpg</originalPath>
        <face id="1"><person id="7" state="0"><name>Cy</name></person></face></info>
    </src>)x"));
    QList<QVariantMap> persons;
    ASSERT_TRUE(TemplateUtility::getPersonList({ "/lib/a.jpg", "/lib/b.jpg" }, dir.path(), &persons));
    ASSERT_EQ(persons.size(), 2);
    // Higher state first.
    EXPECT_EQ(persons[0].value("personId").toInt(), 6);
    EXPECT_EQ(persons[1].value("personId").toInt(), 5);
    EXPECT_EQ(persons[1].value("faceThumbPath").toString(), QStringLiteral("./faceimage/12.png"));
    // This project has no layout file, so the group falls back to "default".
    EXPECT_EQ(persons[1].value("personGroup").toString(), QStringLiteral("default"));
}

TEST(SourceInfo, FaceThumbnailNumbering)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("faceimage");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = dir.filePath("thumb.png");
    ASSERT_TRUE(testsupport::writeFile(source, "png"));
    // The names start with the face id as eight hexadecimal digits: 42 is 0000002a, and 0000002b
    // belongs to face 43, whose number 0009 must not count for 42.
    for (const char* name : { "0000002a_0001.png", "0000002a_0007.png", ".0000002a_0050.png", "0000002b_0009.png" })
        ASSERT_TRUE(testsupport::writeFile(folder + "/" + name, "x"));
    ASSERT_TRUE(QDir().mkpath(folder + "/0000002a_0090.png"));
    QString name;
    ASSERT_TRUE(TemplateUtility::copyThumbnailWithFaceId(42, source, folder, &name));
    // The next number follows the highest one in use, 7, and does not fill the gap at 2.
    EXPECT_EQ(name, QStringLiteral("0000002a_0008.png")) << "hidden files and folders do not count";
    ASSERT_TRUE(TemplateUtility::copyThumbnailWithFaceId(7, source, folder, &name));
    // Face 7 has no thumbnail yet, so its numbering begins at 0001.
    EXPECT_EQ(name, QStringLiteral("00000007_0001.png"));
    EXPECT_FALSE(TemplateUtility::copyThumbnailWithFaceId(7, dir.filePath("missing.png"), folder, &name));

    ASSERT_TRUE(TemplateUtility::copyThumbnailAtPath(source, folder, &name));
    EXPECT_EQ(name, QStringLiteral("thumb.png"));
    ASSERT_TRUE(TemplateUtility::copyThumbnailAtPath(source, folder, &name));
    // The source keeps its own name on the first copy; on the second that name is taken, so "_1"
    // goes before the extension.
    EXPECT_EQ(name, QStringLiteral("thumb_1.png"));
    // The answer is the second of the separated parts. Without the separator there is no second
    // part and no value.
    EXPECT_EQ(TemplateUtility::componentsSeparatedString("a_b_c", "_"), QStringLiteral("b"));
    EXPECT_FALSE(TemplateUtility::componentsSeparatedString("abc", "_"));
}

TEST(SourceInfo, RemovalsDeleteOnlyThumbnailsOfTheirOwnFolder)
{
    QTemporaryDir dir;
    const QString work = dir.filePath("project/work");
    ASSERT_TRUE(QDir().mkpath(work + "/faceimage"));
    const QString victim = dir.filePath("victim.txt");
    ASSERT_TRUE(testsupport::writeFile(victim, "keep me"));
    ASSERT_TRUE(testsupport::writeFile(work + "/faceimage/f1.png", "x"));
    ASSERT_TRUE(testsupport::writeFile(work + "/faceimage/f2.png", "x"));
    // Seen from the work folder, "../../victim.txt" goes up through project to the temporary
    // folder and names exactly the victim file made above. The two entries share one path and
    // differ in rate, so the queries below can tell which of them is left.
    ASSERT_TRUE(testsupport::writeFile(work + "/srcinfo.xml", R"x(<src><formRevision>1.0.0</formRevision><WSinfo workType="1"/>
      <info rate="3"><originalPath>./srcimage/pic.jpg</originalPath>
        <face id="1"><person id="5" state="0"><name>A</name></person><faceThumbPath>./faceimage/f1.png</faceThumbPath></face>
        <face id="2"><person id="6" state="0"><name>B</name></person><faceThumbPath>../../victim.txt</faceThumbPath></face>
        <event id="4"><name>Trip</name></event></info>
      <info rate="1"><originalPath>./srcimage/pic.jpg</originalPath>
        <face id="3"><person id="5" state="0"><name>A</name></person><faceThumbPath>./faceimage/f2.png</faceThumbPath></face></info>
    </src>)x"));
    const QString project = dir.filePath("project");
    // The name is compared without regard to case, and the faces of both entries with that name
    // go.
    ASSERT_TRUE(TemplateUtility::deleteFace({ "PIC.JPG" }, project));
    EXPECT_TRUE(QFileInfo::exists(victim)) << "a path in the file cannot lead out of faceimage";
    EXPECT_FALSE(QFileInfo::exists(work + "/faceimage/f1.png"));
    const QString after = QString::fromUtf8(testsupport::readFile(work + "/srcinfo.xml"));
    EXPECT_TRUE(attributeList(after, "//face/@id").isEmpty());
    EXPECT_EQ(attributeList(after, "//event/@id"), QStringList { "4" }) << "the info and its events stay";

    // The same photograph twice, named once: only the first entry goes.
    ASSERT_TRUE(testsupport::writeFile(work + "/faceimage/f2.png", "x"));
    QByteArray text = testsupport::readFile(work + "/srcinfo.xml");
    // Unlike the removal of faces, one name takes out one entry: the first, with rate 3, goes and
    // the one with rate 1 stays.
    ASSERT_TRUE(TemplateUtility::deleteSrcinfo({ "pic.JPG" }, project));
    EXPECT_EQ(attributeList(QString::fromUtf8(testsupport::readFile(work + "/srcinfo.xml")), "//info/@rate"), QStringList { "1" });
    EXPECT_EQ(TemplateUtility::getWSInfo(project), QStringLiteral("1"));
    // The file holds the path relative to the work folder, and the list gives it joined to that
    // folder without the "./".
    EXPECT_EQ(TemplateUtility::listSrcInfoOriginalPath(project), QStringList { work + "/srcimage/pic.jpg" });

    // Photographs outside the catalog: an empty rate, no faces; the work type of the file stays.
    ASSERT_TRUE(TemplateUtility::copyFaceImage({ { { TemplateUtility::kOriginalFilePath, "/lib/new.jpg" },
                                                   { TemplateUtility::kWorkingFilePath, "/w/srcimage/new_1.jpg" } } },
                                               project, 0));
    const QString added = QString::fromUtf8(testsupport::readFile(work + "/srcinfo.xml"));
    EXPECT_EQ(attributeList(added, "//info/@rate"), (QStringList { "1", "" }));
    EXPECT_EQ(TemplateUtility::getWSInfo(project), QStringLiteral("1"));
    // The copy keeps the name of the photo it came from, which a person knows it by; a copy
    // with the photo's own name and the entries that were there need none.
    ASSERT_TRUE(TemplateUtility::copyFaceImage({ { { TemplateUtility::kOriginalFilePath, "/lib/same.jpg" },
                                                   { TemplateUtility::kWorkingFilePath, "/w/srcimage/same.jpg" } } },
                                               project, 0));
    // Of the three entries only new_1.jpg differs from the name of its photo, new.jpg, so it is
    // the only key.
    EXPECT_EQ(TemplateUtility::shownImageNames(project), (QHash<QString, QString> { { "new_1.jpg", "new.jpg" } }));
    EXPECT_EQ(TemplateUtility::listSrcInfoOriginalPath(project),
              (QStringList { work + "/srcimage/pic.jpg", work + "/srcimage/new_1.jpg", work + "/srcimage/same.jpg" }));
    // An item without the path of its original is refused.
    EXPECT_FALSE(TemplateUtility::copyFaceImage({ { { TemplateUtility::kWorkingFilePath, "x.jpg" } } }, project, 0));

    // The text ends inside a tag. Both removals must report failure instead of taking it for a
    // file with nothing to delete.
    ASSERT_TRUE(testsupport::writeFile(work + "/srcinfo.xml", "<src><info"));
    EXPECT_FALSE(TemplateUtility::deleteFace({ "pic.jpg" }, project)) << "an unreadable file is reported";
    EXPECT_FALSE(TemplateUtility::deleteSrcinfo({ "pic.jpg" }, project));
}

TEST(Elements, CaptureDatesAndGroups)
{
    const auto date = TemplateUtility::createCapturedDateInfo(QDateTime(QDate(2023, 12, 31), QTime(0, 0, 0)));
    ASSERT_TRUE(date);
    // The pointer refers into the element held by `date`, which has to stay alive for the checks
    // below.
    const NSXMLElement* t = date->firstChildElement("dateTime");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->attribute("hour"), QStringLiteral("0")) << "all six, zeros included";
    EXPECT_EQ(t->attribute("day"), QStringLiteral("31"));
    // An invalid date gives no element at all.
    EXPECT_FALSE(TemplateUtility::createCapturedDateInfo(QDateTime()));
    PersonGroupInfo g;
    // A group without persons gives no element, so the first call finds nothing for group1. After
    // person 4 is added as another person, the "default" group has one child.
    EXPECT_FALSE(TemplateUtility::createPersonGroupInfo("group1", g));
    g.addOtherPerson(4);
    EXPECT_EQ(TemplateUtility::createPersonGroupInfo("default", g)->childCount(), 1);
    // A name without a time still gives an element, one without attributes, as for slice C in the
    // layout test.
    EXPECT_EQ(TemplateUtility::createTimeScaleInfo("x", TimeInfo())->attributes().size(), 0u);
}

} // namespace
