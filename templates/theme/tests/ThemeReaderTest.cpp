#include "templates/theme/ThemeExInfoParser.h"
#include "templates/theme/ThemeUtility.h"

#include "common/settings/GXFolderPath.h"
#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A theme with both regions: in "JP" two sizes marked default (the later wins), one size
// without paper types and one without layouts; a size whose name carries an apostrophe.
const char kThemeXml[] = R"x(<?xml version="1.0" encoding="UTF-8"?>
<theme>
  <type category="Card" subCategory="CD_Basic"/>
  <textboxInfo enableEdit="no" other="x"/>
  <info thumbnail="thumb.png" exInfo="themeExInfo.xml"/>
  <scenarioIDList><scenarioID id="s1"/><scenarioID id="s2"/></scenarioIDList>
  <dxrInfo/>
  <backgroundInfo>
    <solid default="YES"><background data="solid.bg"/></solid>
    <none><background data="none.bg"/></none>
    <sample default="no">
      <paperSize size="Post"><paperOrientation orientation="Portrait"><backgroundList>
        <background data="p1.bg" thumbnail="p1.png"/><background data="p2.bg" default="yes"/><background data=""/>
      </backgroundList></paperOrientation></paperSize>
    </sample>
  </backgroundInfo>
  <paperSizeInfo>
    <region regionName="JP"><paperSizeList>
      <paperSize size="Post" orientation="Portrait" default="yes"/>
      <paperSize size="L" orientation="Landscape" default="yes"/>
      <paperSize size="2L" orientation=""/>
      <paperSize size="A6" orientation="Portrait"/>
      <paperSize size="It's" orientation="Portrait"/>
    </paperSizeList></region>
    <region regionName="Other"><paperSizeList><paperSize size="4x6" orientation="Landscape"/></paperSizeList></region>
  </paperSizeInfo>
  <paperTypeInfo>
    <paperSize size="Post"><paperTypeList><paperType group="Postcard"/><paperType group="Photo" default="yes"/></paperTypeList></paperSize>
    <paperSize size="L"><paperTypeList><paperType group="Photo"/></paperTypeList></paperSize>
    <paperSize size="4x6"><paperTypeList><paperType group="Photo"/></paperTypeList></paperSize>
    <paperSize size="It's"><paperTypeList><paperType group="Glossy"/></paperTypeList></paperSize>
    <paperSize size="It"><paperTypeList><paperType group="Wrong"/></paperTypeList></paperSize>
  </paperTypeInfo>
  <layoutInfo>
    <paperSize size="Post"><paperOrientation orientation="Portrait"><layoutList>
      <layout data="A.wkx" thumbnail="a.png" prtPositionBmp="ap.png"/><layout data="B.wkx" default="yes"/>
    </layoutList></paperOrientation></paperSize>
    <paperSize size="A6"><paperOrientation orientation="Portrait"><layoutList><layout data="C.wkx"/></layoutList></paperOrientation></paperSize>
    <paperSize size="4x6"><paperOrientation orientation="Landscape"><layoutList><layout data="D.wkx"/></layoutList></paperOrientation></paperSize>
    <paperSize size="It's"><paperOrientation orientation="Portrait"><layoutList><layout data="E.wkx"/></layoutList></paperOrientation></paperSize>
  </layoutInfo>
</theme>)x";

const char kExInfo[] = R"x(<themeExInfo><themeId id="org.lumeno.card.basic"/>
  <themeName><stringList><string lang="jp">Kihon</string><string lang="en">Basic</string><string default="yes">Plain</string></stringList></themeName>
</themeExInfo>)x";

QString writeTheme(const QString& folder, const char* themeXml = kThemeXml)
{
    EXPECT_TRUE(testsupport::writeFile(folder + "/template/theme.xml", themeXml));
    EXPECT_TRUE(testsupport::writeFile(folder + "/template/themeExInfo.xml", kExInfo));
    EXPECT_TRUE(testsupport::writeFile(folder + "/template/wkx/A.wkx", "<wkx/>"));
    return folder;
}

void setResidence(const QString& area)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(GXFolderPath::usersRegionPlistFilePath()).path()));
    ASSERT_TRUE(platform::PropertyList::writeFile(GXFolderPath::usersRegionPlistFilePath(),
                                                  QVariantMap { { "Region", QVariantMap { { "AREA", area } } } }));
}

QStringList sizesOf(const QVariantMap& theme)
{
    QStringList out;
    for (const QVariant& e : theme.value("paperInfoList").toList())
        out.append(e.toMap().value("paperSize").toString());
    return out;
}

TEST(ThemeReader, ReadsTheRegionsPaperSizesWithTheirTypesLayoutsAndPatterns)
{
    testsupport::TempHome home;
    QTemporaryDir dir;
    const QString folder = writeTheme(dir.filePath("card.lmq"));
    ThemeUtility utility;
    const auto theme = utility.getThemeFromDirectory(folder, "jp");
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->value("language").toString(), QStringLiteral("jp"));
    EXPECT_EQ(theme->value("type").toMap(), (QVariantMap { { "category", "Card" }, { "subCategory", "CD_Basic" } }));
    EXPECT_EQ(theme->value("textEdit").toString(), QStringLiteral("no"));
    EXPECT_FALSE(theme->contains("slotEdit"));
    EXPECT_EQ(theme->value("editIsEnable"), QVariant(false)) << "dxrInfo without disableEdit";
    EXPECT_EQ(theme->value("thumbnail").toString(), QStringLiteral("thumb.png"));
    EXPECT_EQ(theme->value("scenarioIDList").toStringList(), (QStringList { "s1", "s2" }));
    EXPECT_EQ(theme->value("themeExInfo").toMap().value("ID").toString(), QStringLiteral("org.lumeno.card.basic"));
    EXPECT_EQ(theme->value("SolidFileName").toString(), QStringLiteral("solid.bg"));
    EXPECT_EQ(theme->value("NoneBgFileName").toString(), QStringLiteral("none.bg"));
    EXPECT_EQ(theme->value("DefaultBackground").toInt(), 1) << "solid marked, the sample not";

    // Usable: Post (types, layouts, patterns) and It's (its own types and layout, not those of
    // "It": the name reaches the query as a value). L has no layout, A6 no type, 2L no orientation.
    EXPECT_EQ(sizesOf(*theme), (QStringList { "Post", "It's" }));
    const QVariantMap post = theme->value("paperInfoList").toList().at(0).toMap();
    EXPECT_EQ(post.value("paperType").toStringList(), (QStringList { "Postcard", "Photo" }));
    EXPECT_EQ(post.value("DefaultPaperType").toString(), QStringLiteral("Photo"));
    EXPECT_EQ(post.value("layoutList").toList().size(), 2);
    EXPECT_EQ(post.value("layoutList").toList().at(0).toMap().value("LayoutPrintPositionImageFile").toString(),
              QStringLiteral("ap.png"));
    EXPECT_EQ(post.value("DefaultLayout").toMap().value("LayoutFile").toString(), QStringLiteral("B.wkx"));
    EXPECT_EQ(post.value("PatternList").toList().size(), 2) << "a pattern without data is left out";
    EXPECT_EQ(post.value("DefaultPattern").toMap().value("BackgroundFile").toString(), QStringLiteral("p2.bg"));
    const QVariantMap its = theme->value("paperInfoList").toList().at(1).toMap();
    EXPECT_EQ(its.value("paperType").toStringList(), QStringList { "Glossy" });
    EXPECT_FALSE(its.contains("PatternList"));
    // Two defaults: the later (L) wins, and still names it though it was dropped.
    EXPECT_EQ(theme->value("DefaultPaperInfo").toMap().value("paperSize").toString(), QStringLiteral("L"));

    const auto other = utility.getThemeFromDirectory(folder, "US");
    ASSERT_TRUE(other);
    EXPECT_EQ(sizesOf(*other), QStringList { "4x6" });
    // The user's residence area when no region is given.
    setResidence("JP");
    EXPECT_EQ(sizesOf(*utility.getThemeFromDirectory(folder)), (QStringList { "Post", "It's" }));
}

TEST(ThemeReader, MissingPiecesGiveNoTheme)
{
    QTemporaryDir dir;
    ThemeUtility utility;
    auto themeWith = [&](const char* name, const QByteArray& from, const QByteArray& to) {
        QByteArray xml(kThemeXml);
        xml.replace(from, to);
        return writeTheme(dir.filePath(QLatin1String(name)), xml.constData());
    };
    EXPECT_FALSE(utility.getThemeFromDirectory(themeWith("noJP", "regionName=\"JP\"", "regionName=\"XX\""), "JP"))
        << "no fall-back from one region to the other";
    EXPECT_TRUE(utility.getThemeFromDirectory(themeWith("noJP2", "regionName=\"JP\"", "regionName=\"XX\""), "DE"));
    EXPECT_FALSE(utility.getThemeFromDirectory(themeWith("noType", "<type category=\"Card\" subCategory=\"CD_Basic\"/>", "<type/>"), "JP"));
    EXPECT_FALSE(utility.getThemeFromDirectory(themeWith("noExInfo", "exInfo=\"themeExInfo.xml\"", ""), "JP"));
    EXPECT_FALSE(utility.getThemeFromDirectory(dir.filePath("missing"), "JP"));
    // An extra information file outside the theme is not read; the theme still is.
    const auto outside = utility.getThemeFromDirectory(themeWith("outside", "exInfo=\"themeExInfo.xml\"", "exInfo=\"../../x.xml\""), "JP");
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->contains("themeExInfo"));
    // A region without a usable size: the theme without paper entries.
    const auto bare = utility.getThemeFromDirectory(themeWith("bare", "<paperSize size=\"4x6\" orientation=\"Landscape\"/>", ""), "DE");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->contains("paperInfoList"));
    EXPECT_FALSE(bare->contains("DefaultPaperInfo"));

    // Lists: themes in name order; a root whose "template" is a file gives nothing.
    const QString root = dir.filePath("root");
    writeTheme(root + "/template/b.lmq");
    writeTheme(root + "/template/a.lmq");
    ASSERT_TRUE(testsupport::writeFile(dir.filePath("flat/template"), "x"));
    const auto list = utility.getThemeList({ root, dir.filePath("flat") });
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2);
    EXPECT_TRUE(list->at(0).value("path").toString().endsWith("a.lmq"));
    EXPECT_FALSE(utility.getThemeList({}));
}

TEST(ThemeReader, CopyIntoAProjectReplacesTheOldCopyOnlyWhenWhole)
{
    QTemporaryDir dir;
    const QString folder = writeTheme(dir.filePath("t.lmq"));
    const QString project = dir.filePath("project");
    ASSERT_TRUE(testsupport::writeFile(project + "/template/old.txt", "old"));
    ThemeUtility utility;
    const auto theme = utility.getThemeFromDirectory(folder, "JP");
    ASSERT_TRUE(theme);
    quint32 error = 99;
    ASSERT_TRUE(utility.copyTheme(&*theme, project, &error));
    EXPECT_EQ(error, 0u);
    EXPECT_TRUE(QFileInfo::exists(project + "/template/wkx/A.wkx"));
    EXPECT_FALSE(QFileInfo::exists(project + "/template/old.txt"));
    EXPECT_EQ(QDir(project).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList { "template" })
        << "no staging folder left behind";

    ThemeUtility::setSpaceCheckForTesting([](const QString&, const QString&) { return false; });
    error = 99;
    EXPECT_FALSE(utility.copyTheme(&*theme, project, &error));
    EXPECT_EQ(error, ThemeUtility::kErrorNoSpace);
    ThemeUtility::setSpaceCheckForTesting({});
    EXPECT_FALSE(utility.copyTheme(nullptr, project, &error));
    QVariantMap gone { { "path", dir.filePath("gone.lmq") } };
    error = 99;
    EXPECT_FALSE(utility.copyTheme(&gone, project, &error));
    EXPECT_EQ(error, 0u);
}

TEST(ThemeReader, PaperSizeOfAProjectAndEditingRights)
{
    testsupport::TempHome home;
    QTemporaryDir dir;
    const QString project = writeTheme(dir.filePath("project"));
    ASSERT_TRUE(testsupport::writeFile(project + "/work/wkx/WorkPageID0.wkx",
                                       R"x(<wkx xmlns:xlink="http://www.w3.org/1999/xlink"><contents>
                                           <page xlink:href="../../template/wkx/A.wkx#P1"/></contents></wkx>)x"));
    // "jp" in lower case is not "JP" here: the Other region, which has no Post.
    setResidence("jp");
    EXPECT_EQ(ThemeUtility::getPaperSizeAndOrientation(project), QVariantMap());
    setResidence("JP");
    const auto found = ThemeUtility::getPaperSizeAndOrientation(project);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (QVariantMap { { "paperSize", "Post" }, { "paperOrientation", "Portrait" }, { "language", "JP" } }));
    EXPECT_FALSE(ThemeUtility::getPaperSizeAndOrientation(dir.filePath("none")));

    ThemeUtility::overwriteEnableEdit(project, true, true);
    const QByteArray xml = testsupport::readFile(project + "/template/theme.xml");
    EXPECT_TRUE(xml.contains("<textboxInfo enableEdit=\"yes\" />")) << "its other attributes are dropped";
    EXPECT_TRUE(xml.contains("<imageboxInfo enableEdit=\"yes\" />"));
    // A premium theme is never rewritten.
    QByteArray premium(kThemeXml);
    premium.replace("category=\"Card\"", "contents=\"dxr\"");
    const QString dxr = writeTheme(dir.filePath("dxr"), premium.constData());
    ThemeUtility::overwriteEnableEdit(dxr, true, true);
    EXPECT_EQ(testsupport::readFile(dxr + "/template/theme.xml"), premium);
}

TEST(ThemeExInfo, NameInTheApplicationsLanguage)
{
    struct Case {
        const char* localization;
        const char* code;
    } cases[] = { { "English", "en" }, { "en", "en" }, { "Japanese", "jp" }, { "ja", "jp" }, { "zh_CN", "sc" },
                  { "ko", " " },       { "", " " } };
    for (const Case& c : cases)
        EXPECT_EQ(ThemeExInfoParser::languageCodeForLocalization(c.localization), QLatin1String(c.code)) << c.localization;

    QTemporaryDir dir;
    const QString path = dir.filePath("ex.xml");
    ASSERT_TRUE(testsupport::writeFile(path, kExInfo));
    ThemeExInfoParser parser;
    const auto info = parser.parseThemeExInfoWithPath(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("ID").toString(), QStringLiteral("org.lumeno.card.basic"));
    EXPECT_FALSE(info->value("themeName").toString().isEmpty());

    auto list = platform::NSXMLDocument::fromData(
        "<stringList><string lang=\"de\">Grund</string><string default=\"YES\">No</string><string default=\"yes\">Plain</string></stringList>");
    struct Pick {
        const char* code;
        const char* name;
    } picks[] = { { "de", "Grund" }, { " ", "Plain" }, { "fr", "Plain" } };
    for (const Pick& p : picks) {
        parser.setShortLabel(p.code);
        EXPECT_EQ(parser.getLocalizedStringFromStringList(list->rootElement()), QLatin1String(p.name)) << p.code;
    }
    auto first = platform::NSXMLDocument::fromData("<stringList><string lang=\"de\">Grund</string><string>Zwei</string></stringList>");
    parser.setShortLabel(" ");
    EXPECT_EQ(parser.getLocalizedStringFromStringList(first->rootElement()), QStringLiteral("Grund"));

    ASSERT_TRUE(testsupport::writeFile(path, "<themeExInfo/>"));
    EXPECT_EQ(parser.parseThemeExInfoWithPath(path), QVariantMap());
    ASSERT_TRUE(testsupport::writeFile(path, "not xml"));
    EXPECT_FALSE(parser.parseThemeExInfoWithPath(path));
}

} // namespace
