// The paper-size and paper-type tables as the plug-in ships them, the content description,
// and the paper geometry with its pixel cap.
#include "printplugin/content/PrintContentInfo.h"
#include "printplugin/paper/GXPaperSizeResources.h"
#include "printplugin/paper/GXPaperTypeResources.h"
#include "common/contract/PaperInfo.h"
#include "printplugin/tests/PrintTestSupport.h"

#include "printengine/common/OMRAKeywordTable.h"
#include "printengine/common/OMRAPaperSizeTable.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the shipped paper tables, then the two classes that work with paper data: the content
// description and the page geometry. Tests on the tables use a fixture whose region() sets the
// residence and reloads both tables; they call it before any lookup, since what the tables offer
// depends on the area. The helper here turns a list of sizes into their names in the same order,
// so that lists can be compared as plain strings. The geometry tests work on bare rectangles and
// need neither fixture nor tables.
QStringList names(const GXPaperSizeResources::PaperSizes& sizes)
{
    QStringList out;
    for (const auto& size : sizes)
        out.append(size->paperName());
    return out;
}

class PaperTables : public ::testing::Test {
protected:
    testsupport::TempHome home;

    // The residence has to be set before the reloads, so that the tables are read for the new
    // area. Lists made by names() hold their own strings and do not depend on the tables
    // afterwards.
    void region(const QString& area)
    {
        setResidence(area);
        GXPaperSizeResources::reload();
        GXPaperTypeResources::reload();
    }
};

} // namespace

TEST_F(PaperTables, ImagePrintingOffersTheRegionsSizesOnly)
{
    region(QStringLiteral("US"));
    const QStringList all = names(GXPaperSizeResources::paperSizeList());
    ASSERT_GT(all.size(), 30);
    const QStringList image = names(GXPaperSizeResources::paperSizesByPrintMode(0));
    // Both halves are needed: the size is in the full table, so its absence from the image list
    // comes from the filter of mode 0 and not from a missing entry.
    for (const char* japanese : {"L", "2L", "Post", "BusinessCard"}) {
        EXPECT_TRUE(all.contains(QLatin1String(japanese)));
        EXPECT_FALSE(image.contains(QLatin1String(japanese))) << japanese;
    }
    EXPECT_TRUE(image.contains(QStringLiteral("Letter")));
    // Other modes offer every size, in the file's order.
    EXPECT_EQ(names(GXPaperSizeResources::paperSizesByPrintMode(1)), all);
    EXPECT_EQ(names(GXPaperSizeResources::paperSizesByPrintMode(2)), all);
    // The image list keeps the file's order too.
    EXPECT_EQ(image.first(), QStringLiteral("A4"));
    // indexOf() gives -1 for a missing name. A missing 4x6 fails here by itself, but a missing
    // Letter would pass, which is why its presence is checked first.
    EXPECT_LT(image.indexOf(QStringLiteral("Letter")), image.indexOf(QStringLiteral("4x6")));

    region(QStringLiteral("JP"));
    const QStringList japan = names(GXPaperSizeResources::paperSizesByPrintMode(0));
    EXPECT_TRUE(japan.contains(QStringLiteral("L")));
    EXPECT_TRUE(japan.contains(QStringLiteral("Post")));
    EXPECT_FALSE(japan.contains(QStringLiteral("Letter")));
    // The media offered with the postcard size come from the Japanese table only.
    EXPECT_FALSE(GXPaperTypeResources::paperTypesByPaperSize(20).isEmpty());
    // Going back to US shows that a reload replaces the by-size table: the Japanese entries loaded
    // just before do not linger.
    region(QStringLiteral("US"));
    EXPECT_TRUE(GXPaperTypeResources::paperTypesByPaperSize(20).isEmpty());
}

TEST_F(PaperTables, LooksSizesAndTypesUp)
{
    region(QStringLiteral("US"));
    const auto a4 = GXPaperSizeResources::paperSizeForPaperName(QStringLiteral("A4"));
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->itemID(), 3u);
    EXPECT_DOUBLE_EQ(a4->width().MM(), 210.0);
    EXPECT_DOUBLE_EQ(a4->height().MM(), 297.0);
    EXPECT_EQ(GXPaperSizeResources::paperSizeForItemID(52)->paperName(), QStringLiteral("4x6"));
    // Discs carry the printable-disc marker: the first of them answers it.
    EXPECT_EQ(GXPaperSizeResources::paperSizeForItemID(0xFFFFFFFF)->paperName(), QStringLiteral("Disc12cm"));
    EXPECT_FALSE(GXPaperSizeResources::isContainWithPaperName(QStringLiteral("B9")));
    EXPECT_FALSE(GXPaperSizeResources::isContainWithItemID(12345));

    EXPECT_EQ(a4->displayName(), QStringLiteral("A4"));
    // A size without a localised name shows none, not its key.
    EXPECT_EQ(GXPaperSizeResources::paperSizeForPaperName(QStringLiteral("_A4_Art_35"))->displayName(), QString());

    const auto photo = GXPaperTypeResources::paperTypesForGroupName(QStringLiteral("Photo"));
    EXPECT_EQ(GXPaperTypeResources::countOf(QStringLiteral("Photo")), photo.size());
    // Naming a group twice adds its types once, so the result is as long as the single group's
    // list.
    EXPECT_EQ(GXPaperTypeResources::paperTypesForGroupNameList({QStringLiteral("Photo"), QStringLiteral("Photo")}).size(),
              photo.size());
    EXPECT_TRUE(GXPaperTypeResources::paperTypesForGroupName(QStringLiteral("Nothing")).isEmpty());
    EXPECT_EQ(GXPaperTypeResources::countOf(QStringLiteral("Nothing")), 0);
    EXPECT_TRUE(GXPaperTypeResources::paperTypesForGroupNameList({}).isEmpty());
    EXPECT_EQ(GXPaperTypeResources::paperTypeForItemID(22)->mediaName(), QStringLiteral("GlossyPhotoPaper"));
}

TEST_F(PaperTables, AgreeWithThePrinterEnginesIdentifiers)
{
    region(QStringLiteral("US"));
    // Every size the engine can find on a printer is in the plug-in's table under the same ID,
    // with the same sheet.
    for (const OMRAPaperSize& engine : OMRAPaperSizeTable::entries()) {
        if (engine.pwgNames.isEmpty())
            continue;
        const auto size = GXPaperSizeResources::paperSizeForItemID(engine.itemID);
        ASSERT_TRUE(size) << engine.paperName.toStdString();
        EXPECT_EQ(size->paperName(), engine.paperName);
        EXPECT_NEAR(size->width().MM100(), engine.width, 1e-6);
        EXPECT_NEAR(size->height().MM100(), engine.height, 1e-6);
    }
    // Every media type a printer can name is a paper type of the table, and every medium the
    // by-size tables list is one.
    for (const OMRAKeywordEntry& media : OMRAKeywordTable::mediaTypes().entries())
        EXPECT_TRUE(GXPaperTypeResources::isContainWithItemID(media.itemID)) << media.keyword.toStdString();
    for (const char* area : {"US", "JP"}) {
        // Reloading happens outside the loop over the sizes, because it renews the very table that
        // loop walks.
        region(QLatin1String(area));
        for (const auto& size : GXPaperSizeResources::paperSizeList()) {
            for (quint32 media : GXPaperTypeResources::paperTypesByPaperSize(size->itemID()))
                EXPECT_TRUE(GXPaperTypeResources::isContainWithItemID(media)) << area << " " << media;
        }
    }
}

TEST_F(PaperTables, ContentDescriptionsRefuseWhatTheyCannotPrint)
{
    region(QStringLiteral("US"));
    // One object takes both refusals, first for zero pages and then for an unknown paper name. Its
    // page count is still 0 although the second call passed 2, so a refused call leaves no count
    // behind.
    PrintContentInfo refused;
    EXPECT_EQ(refused.initWithContentName(QStringLiteral("X"), 0, QStringLiteral("A4"), false, {}, 1, false), 0x8000FFFFu);
    EXPECT_EQ(refused.initWithContentName(QStringLiteral("X"), 2, QStringLiteral("B9"), false, {}, 1, false), 0x8000FFFFu);
    EXPECT_EQ(refused.pageCount(), 0u);

    PrintContentInfo content;
    ASSERT_EQ(content.initWithContentName(QStringLiteral("Calendar"), 12, QStringLiteral("A4"), true,
                                          {QStringLiteral("Photo"), QStringLiteral("Matte")}, 2, true),
              0u);
    EXPECT_EQ(content.contentPaperSize()->itemID(), 3u);
    // The two groups are joined into one list of types; Matte adds a single type to those of
    // Photo.
    EXPECT_EQ(content.mediaGroups().size(), GXPaperTypeResources::countOf(QStringLiteral("Photo")) + 1);
    content.setScalingContentOnly(true);
    EXPECT_EQ(content.scalingType(), PrintContentInfo::kScalingContentOnly);
    // Switching "none" off selects normal scaling even when content-only was set before, so this
    // call is not neutral. The reset then leads to "none", not back to normal.
    content.setScalingNone(false);
    EXPECT_EQ(content.scalingType(), PrintContentInfo::kScalingNormally);
    content.resetScalingType();
    EXPECT_TRUE(content.scalingNone());
}

TEST(PaperInfoGeometry, TakesPreviewAreasFromTheTop)
{
    const PaperInfo info(QVariantMap {{QStringLiteral("PaperArea"), QVariantList {0, 0, 595, 842}},
                                      {QStringLiteral("ImageableArea"), QVariantList {10, 20, 500, 700}},
                                      {QStringLiteral("Resolution"), QVariantList {300, 600}}});
    // The input measures y from the bottom edge and the result from the top: 842 - 20 - 700 = 122.
    // The printable area is absent from the map and comes back as an empty rectangle.
    EXPECT_EQ(info.imageableArea(), QRectF(10, 122, 500, 700));
    EXPECT_EQ(info.printableArea(), QRectF());
    EXPECT_EQ(info.resolutionY(), 600.0f);
}

TEST(PaperInfoGeometry, CapsPrintedPagesAtTenThousandPixels)
{
    const QRectF paper(0, 0, 595, 842);
    const QRectF imageable(8, 8, 579, 826);
    PaperInfo fine(paper, paper, imageable, imageable, 4800, 4800);
    const std::unique_ptr<PaperInfo> print = fine.copyPaperInfoForPrint(PrintContentInfo::kScalingNormally);
    // Not content-only: the paper's own size, 842 points = 56133 pixels at 4800 dpi.
    const double scale = 10000.0 / std::floor(842 * 4800 / 72.0);
    EXPECT_NEAR(fine.scaleForPrint(), scale, 1e-6);
    EXPECT_NEAR(scale, 0.178, 0.001);
    EXPECT_NEAR(print->imageableArea().height(), 10000.0, 1e-6);
    // The same factor applies to both sides, which keeps the proportions: the width is
    // floor(39666.67) = 39666 pixels, and times 0.178 that is about 7066.
    EXPECT_NEAR(print->paperArea().width(), std::floor(595 * 4800 / 72.0) * scale, 1e-6);
    // Made again from the same points, the same areas.
    EXPECT_EQ(fine.copyPaperInfoForPrint(PrintContentInfo::kScalingNormally)->imageableArea(), print->imageableArea());

    PaperInfo plain(paper, paper, imageable, imageable, 300, 300);
    const std::unique_ptr<PaperInfo> normal = plain.copyPaperInfoForPrint(PrintContentInfo::kScalingNormally);
    // At 300 dpi the longer side is floor(842 × 300 / 72) = 3508 pixels, under the cap, so the
    // factor stays exactly 1. The width is floor(2479.17) = 2479.
    EXPECT_EQ(plain.scaleForPrint(), 1.0f);
    EXPECT_EQ(normal->paperArea(), QRectF(0, 0, 2479, 3508));
    // Content only: the imageable area's size from the origin.
    const std::unique_ptr<PaperInfo> content = plain.copyPaperInfoForPrint(PrintContentInfo::kScalingContentOnly);
    // Fractions are cut off, not rounded: 579 × 300 / 72 = 2412.5 gives 2412, and 826 × 300 / 72 =
    // 3441.67 gives 3441. The margin of 8 points is dropped from the origin.
    EXPECT_EQ(content->paperArea(), QRectF(0, 0, 2412, 3441));
    EXPECT_EQ(content->imageableArea(), content->paperArea());
}

TEST(PaperInfoGeometry, ComparesWhatTheMaskSelects)
{
    const PaperInfo a(QRectF(0, 0, 100, 100), QRectF(1, 1, 98, 98), QRectF(5, 5, 90, 90), QRectF(5, 5, 90, 90), 300, 300);
    PaperInfo b = a;
    // A difference of 0.0001 in height is enough to make the areas unequal; the comparison does
    // not round it away.
    b.setImageableArea(QRectF(5, 5, 90, 90.0001));
    b.setResolutionX(600);
    EXPECT_TRUE(a.comparePaperInfo(&b, PaperInfo::kPaperArea | PaperInfo::kPrintableArea));
    EXPECT_FALSE(a.comparePaperInfo(&b, PaperInfo::kImageableArea));
    EXPECT_FALSE(a.comparePaperInfo(&b, PaperInfo::kResolution));
    // An empty mask selects nothing to differ in, so any two objects agree; a null pointer is
    // refused even then.
    EXPECT_TRUE(a.comparePaperInfo(&b, 0));
    EXPECT_FALSE(a.comparePaperInfo(nullptr, 0));
    // Scaling halves position and size alike, 5 to 2.5 and 90 to 45, but leaves the resolution as
    // it was.
    const std::unique_ptr<PaperInfo> half = a.newScaledPaperInfo(0.5f);
    EXPECT_EQ(half->imageableArea(), QRectF(2.5, 2.5, 45, 45));
    EXPECT_EQ(half->resolutionX(), 300.0f);
}
