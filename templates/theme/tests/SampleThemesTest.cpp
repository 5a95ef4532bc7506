// The sample themes staged in the application folder: one per print add-on, readable in both
// regions, with every file they name present and every layout usable as a design list; collages and photo layouts
// offer several layouts on every paper.
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Collects the paper names known to the print plug-in. An unreadable table gives an empty set,
// which the test catches at once; otherwise every later lookup would fail with a misleading
// message.
QSet<QString> paperNames()
{
    QSet<QString> names;
    const auto table = platform::PropertyList::readFile(testsupport::sourceDir() + "/printplugin/resources/PaperSizeInfo.plist");
    for (const QVariant& e : table.value_or(QVariant()).toList())
        names.insert(e.toMap().value("paperName").toString());
    return names;
}

// For each add-on, lists the themes, then reads the first one for both regions and follows the
// names in its map to the files on disk. An ASSERT ends the whole test, as the steps after it
// would have nothing to work on; an EXPECT lets the remaining papers be checked.
TEST(SampleThemes, OnePerPrintAddOnReadableInBothRegions)
{
    const QString addOns = qEnvironmentVariable("LUMENO_APP_DIR") + "/AddOn";
    const QSet<QString> papers = paperNames();
    ASSERT_FALSE(papers.isEmpty());
    // The order counts: the position of a name in this list is passed to createDesignXmlList
    // below, so "CollagePrint" is 0 and "PaperCraftPrint" is 7.
    const QStringList prints { "CollagePrint", "CardPrint", "CalendarPrint", "PhotoLayoutPrint", "MovieLayoutPrint",
                               "DiscLabelPrint", "StickerPrint", "PaperCraftPrint" };
    QSet<QString> categories;
    for (const QString& print : prints) {
        ThemeUtility utility;
        const auto listed = utility.availableThemeList({ addOns + "/" + print });
        ASSERT_TRUE(listed && !listed->isEmpty()) << print.toStdString();
        for (const QString& region : { QStringLiteral("JP"), QStringLiteral("US") }) {
            const auto themes = utility.getThemeList({ addOns + "/" + print });
            ASSERT_TRUE(themes);
            // availableThemeList only looks for theme.xml, while getThemeList drops themes it
            // cannot parse. Equal sizes therefore show that every listed theme is readable.
            ASSERT_EQ(themes->size(), listed->size());
            const QString folder = themes->front().value("path").toString();
            const auto theme = utility.getThemeFromDirectory(folder, region);
            ASSERT_TRUE(theme) << print.toStdString() << " " << region.toStdString();
            categories.insert(theme->value("type").toMap().value("category").toString());
            const QDir tpl(folder + "/template");
            EXPECT_FALSE(QImage(tpl.filePath(theme->value("thumbnail").toString())).isNull());
            EXPECT_FALSE(theme->value("themeExInfo").toMap().value("themeName").toString().isEmpty());
            for (const char* key : { "SolidFileName", "UserFileName", "NoneBgFileName" })
                EXPECT_TRUE(QFileInfo::exists(tpl.filePath("bg/" + theme->value(key).toString()))) << key;
            const QVariantList entries = theme->value("paperInfoList").toList();
            ASSERT_FALSE(entries.isEmpty()) << print.toStdString() << " " << region.toStdString();
            for (const QVariant& v : entries) {
                const QVariantMap e = v.toMap();
                EXPECT_TRUE(papers.contains(e.value("paperSize").toString())) << e.value("paperSize").toString().toStdString();
                EXPECT_FALSE(e.value("paperType").toStringList().isEmpty());
                EXPECT_FALSE(e.value("DefaultLayout").toMap().value("LayoutFile").toString().isEmpty());
                // Collages and photo layouts give the layout dialog a choice on every paper.
                const QVariantList layouts = e.value("layoutList").toList();
                const bool choice = print == QLatin1String("CollagePrint") || print == QLatin1String("PhotoLayoutPrint");
                // Three layouts at least for the two add-ons with a choice, one for the others.
                EXPECT_GE(layouts.size(), choice ? 3 : 1) << print.toStdString() << " " << e.value("paperSize").toString().toStdString();
                QSet<unsigned> slotCounts;
                for (const QVariant& l : layouts) {
                    const QString layout = tpl.filePath("wkx/" + l.toMap().value("LayoutFile").toString());
                    const auto designs = TemplateUtility::createDesignXmlList(layout, prints.indexOf(print), 0, 0);
                    ASSERT_TRUE(designs && !designs->isEmpty()) << layout.toStdString();
                    // The set holds each slot count once, so comparing its size with the number of
                    // layouts finds repeats: counts of 2, 4 and 4 make a set of two for three
                    // layouts, and the test fails.
                    slotCounts.insert(TemplateUtility::getAllPageImageSlotCount(layout));
                    EXPECT_FALSE(QImage(tpl.filePath("wkx/thmb/" + l.toMap().value("LayoutThumbnailFile").toString())).isNull());
                }
                EXPECT_FALSE(slotCounts.contains(0u));
                EXPECT_EQ(slotCounts.size(), layouts.size()) << "each layout holds its own number of photos";
                for (const QVariant& p : e.value("PatternList").toList())
                    EXPECT_TRUE(QFileInfo::exists(tpl.filePath("bg/" + p.toMap().value("BackgroundFile").toString())));
                // Patterns are optional for the reader but required of the samples, so each sample
                // theme needs a sample element with backgrounds for every paper it keeps.
                EXPECT_FALSE(e.value("PatternList").toList().isEmpty());
            }
        }
    }
    // Both regions of an add-on read the same type element and add the same category, so eight
    // add-ons give eight entries only if no two share one.
    EXPECT_EQ(categories.size(), prints.size()) << "one category per add-on";
}

} // namespace
