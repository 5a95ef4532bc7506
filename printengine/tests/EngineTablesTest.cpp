// The engine's shared tables and items: paper sizes by PWG name and by dimensions, keyword
// tables, the validation of new values, and the preview geometry.
#include "printengine/common/OMRAKeywordTable.h"
#include "printengine/common/OMRAPaperSizeTable.h"
#include "printengine/common/OMRAPreviewGeometry.h"
#include "printengine/common/OMRASettingItems.h"

#include <QRectF>
#include <QSet>

#include <gtest/gtest.h>

// Lookups go by ID and by name, so a duplicate would make one of two entries unreachable or the
// answer depend on the table's order.
TEST(OMRATables, IdentifiersAndNamesAreUnique)
{
    QSet<quint32> ids;
    QSet<QString> names;
    for (const OMRAPaperSize& size : OMRAPaperSizeTable::entries()) {
        EXPECT_FALSE(ids.contains(size.itemID)) << size.itemID;
        EXPECT_FALSE(names.contains(size.paperName)) << size.paperName.toStdString();
        ids.insert(size.itemID);
        names.insert(size.paperName);
        // Values the print plug-in reserves as markers are never a size's ID.
        EXPECT_LT(size.itemID, 0xFFFFFFFEu);
        // The limit above excludes the two highest 32-bit values, 0xFFFFFFFE and 0xFFFFFFFF; 256
        // lies within the range and needs a check of its own.
        EXPECT_NE(size.itemID, 256u);
    }
    for (const OMRAKeywordTable* table : {&OMRAKeywordTable::mediaTypes(), &OMRAKeywordTable::paperSources()}) {
        // New sets for each table: media types and paper sources may share an ID, because an ID is
        // looked up within its own table only.
        QSet<quint32> tableIds;
        QSet<QString> keywords;
        for (const OMRAKeywordEntry& e : table->entries()) {
            EXPECT_FALSE(tableIds.contains(e.itemID));
            EXPECT_FALSE(keywords.contains(e.keyword));
            tableIds.insert(e.itemID);
            keywords.insert(e.keyword);
        }
    }
}

TEST(OMRATables, FindsPaperSizesByPwgNameThenByDimensions)
{
    auto ids = [](const QList<const OMRAPaperSize*>& sizes) {
        QList<quint32> out;
        for (const OMRAPaperSize* s : sizes)
            out.append(s->itemID);
        return out;
    };
    // The dimensions are 0 here, so only the name can have found the size.
    EXPECT_EQ(ids(OMRAPaperSizeTable::forMedia(QStringLiteral("iso_a4_210x297mm"), 0, 0)), QList<quint32> {3});
    // One sheet, two names: the Japanese 2L and the 5x7 inches.
    EXPECT_EQ(ids(OMRAPaperSizeTable::forMedia(QStringLiteral("na_5x7_5x7in"), 12700, 17780)), (QList<quint32> {51, 55}));
    // A printer's own name for a known sheet is matched within half a millimetre.
    EXPECT_EQ(ids(OMRAPaperSizeTable::forMedia(QStringLiteral("custom_a4"), 21030, 29680)), QList<quint32> {3});
    // The width is 1 mm off, 21100 against 21000 hundredths, so nothing matches although the
    // height is exact. The accepted sheet above is off by 0.3 mm and 0.2 mm.
    EXPECT_TRUE(OMRAPaperSizeTable::forMedia(QStringLiteral("custom_a4"), 21100, 29700).isEmpty());
    // Sizes without a PWG name (the maker's fine-art margins) are never a printer's media.
    EXPECT_EQ(ids(OMRAPaperSizeTable::forMedia(QStringLiteral("x"), 21000, 29700)), QList<quint32> {3});
    EXPECT_EQ(OMRAKeywordTable::mediaTypes().forKeyword(QStringLiteral("photographic-glossy"))->itemID, 22u);
    EXPECT_EQ(OMRAKeywordTable::mediaTypes().forItemID(7)->keyword, QStringLiteral("photographic"));
    EXPECT_EQ(OMRAKeywordTable::paperSources().forKeyword(QStringLiteral("rear"))->itemID, 4u);
    // An unknown keyword gives null, so callers have to test the pointer before they read an ID
    // from it.
    EXPECT_EQ(OMRAKeywordTable::mediaTypes().forKeyword(QStringLiteral("auto")), nullptr);
}

// The cases run in order on one object, and an accepted value stays. The checks after the loop
// therefore also show that a refused value changed nothing: copies remain 9 after 10 and 0 were
// turned down.
TEST(OMRASettingItems, AcceptsOnlyWhatThePrinterOffers)
{
    OMRASettingItems items;
    items.setRange(OMRAItem::Media, {{0, {}, {}, {}}, {22, {}, {}, {}}});
    items.setUnsupported(OMRAItem::Cartridge);
    // An unsupported item may carry its own result code; without one it answers kNotSupported, as
    // the cartridge does.
    items.setUnsupported(OMRAItem::DirectGrayscale, OMRAResult::kDirectGrayscaleOpen);
    items.setValue(OMRAItem::Copies, OMRAItemValue::withID(1));
    // Copies have no list of IDs but limits: 1 to 9 here, so 9 is accepted and both 10 and 0 are
    // out of range.
    items.setMaxCopies(9);
    items.setValue(OMRAItem::Duplex, OMRAItemValue::withID(0));
    // An empty value makes the item supported without a choice yet; a later value needs the three
    // numbers, and a plain ID is refused.
    items.setValue(OMRAItem::GrayBalance, OMRAItemValue());
    OMRAItemValue balance;
    balance.value1 = 50;
    balance.value2 = 50;
    balance.value3 = -7;

    struct Case {
        OMRAItem item;
        OMRAItemValue value;
        int result;
    } cases[] = {
        {OMRAItem::Media, OMRAItemValue::withID(22), OMRAResult::kSuccess},
        {OMRAItem::Media, OMRAItemValue::withID(7), OMRAResult::kNotInRange},
        {OMRAItem::Media, OMRAItemValue(), OMRAResult::kNotInRange},
        {OMRAItem::Cartridge, OMRAItemValue::withID(0), OMRAResult::kNotSupported},
        {OMRAItem::DirectGrayscale, OMRAItemValue::withFlag(true), OMRAResult::kDirectGrayscaleOpen},
        {OMRAItem::Copies, OMRAItemValue::withID(9), OMRAResult::kSuccess},
        {OMRAItem::Copies, OMRAItemValue::withID(10), OMRAResult::kNotInRange},
        {OMRAItem::Copies, OMRAItemValue::withID(0), OMRAResult::kNotInRange},
        {OMRAItem::Duplex, OMRAItemValue::withFlag(true), OMRAResult::kSuccess},
        {OMRAItem::GrayBalance, balance, OMRAResult::kSuccess},
        {OMRAItem::GrayBalance, OMRAItemValue::withID(1), OMRAResult::kNotInRange},
        {OMRAItem::PreviewInfo, OMRAItemValue(), OMRAResult::kNotSupported},
    };
    for (const Case& c : cases)
        EXPECT_EQ(items.accept(c.item, c.value), c.result) << omraItemName(c.item);
    EXPECT_EQ(items.currentID(OMRAItem::Media), 22u);
    EXPECT_EQ(items.currentID(OMRAItem::Copies), 9u);
    // The flag was set as true and reads as ID 1, so the two forms of an on-off item agree.
    EXPECT_EQ(items.currentID(OMRAItem::Duplex), 1u);
    EXPECT_EQ(items.entry(OMRAItem::GrayBalance).value.value3, -7);

    // A new range keeps an offered current choice and replaces one that went away.
    items.setRange(OMRAItem::Media, {{7, {}, {}, {}}, {22, {}, {}, {}}});
    EXPECT_EQ(items.currentID(OMRAItem::Media), 22u);
    items.setRange(OMRAItem::Media, {{28, {}, {}, {}}, {42, {}, {}, {}}});
    // 22 is no longer offered, so the choice falls to 28, the first entry of the new range.
    EXPECT_EQ(items.currentID(OMRAItem::Media), 28u);

    OMRAItemValue value = OMRAItemValue::withID(5);
    EXPECT_EQ(items.query(OMRAItem::Cartridge, &value), OMRAResult::kNotSupported);
    // A failed query clears the caller's value, so the 5 put in above can't be taken for an
    // answer.
    EXPECT_EQ(value, OMRAItemValue());
    EXPECT_EQ(items.query(OMRAItem::Media, nullptr), OMRAResult::kNullArgument);
    OMRARange range;
    // Duplex was given a value but no range, so it can be set and read but not enumerated.
    EXPECT_EQ(items.enumerate(OMRAItem::Duplex, &range, nullptr), OMRAResult::kNotSupported);
}

TEST(OMRAPreviewGeometry, MeasuresAreasFromTheTopAndTurnsLandscapeSheets)
{
    // A4 with margins of 3 mm, 5 mm at the top; borderless printable area.
    const OMRAMargins ordinary {300, 300, 300, 500};
    // Sizes and margins are in hundredths of a millimetre. The empty margins belong to the
    // printable area, which is why it equals the whole sheet below.
    const QVariantMap portrait =
        OMRAPreviewGeometry::previewInfo(21000, 29700, OMRAMargins(), ordinary, ordinary, 600, 300, false);
    // An area is a list of x, y, width and height; missing numbers read as 0.
    auto area = [](const QVariantMap& info, const QString& key) {
        const QVariantList v = info.value(key).toList();
        return QRectF(v.value(0).toDouble(), v.value(1).toDouble(), v.value(2).toDouble(), v.value(3).toDouble());
    };
    const double mm = 72.0 / 25.4;
    EXPECT_NEAR(area(portrait, QStringLiteral("PaperArea")).width(), 210 * mm, 1e-9);
    EXPECT_NEAR(area(portrait, QStringLiteral("PaperArea")).height(), 297 * mm, 1e-9);
    const QRectF imageable = area(portrait, QStringLiteral("ImageableArea"));
    EXPECT_NEAR(imageable.y(), 5 * mm, 1e-9);
    EXPECT_NEAR(imageable.x(), 3 * mm, 1e-9);
    // 297 mm less 5 mm at the top and 3 mm at the bottom leaves 289 mm, about 819.2 points.
    EXPECT_NEAR(imageable.height(), (297 - 8) * mm, 1e-9);
    EXPECT_EQ(area(portrait, QStringLiteral("PrintableArea")), area(portrait, QStringLiteral("PaperArea")));
    EXPECT_EQ(portrait.value(QStringLiteral("Resolution")).toList(), (QVariantList {600, 300}));

    const QVariantMap landscape =
        OMRAPreviewGeometry::previewInfo(21000, 29700, OMRAMargins(), ordinary, ordinary, 600, 300, true);
    const QRectF turned = area(landscape, QStringLiteral("ImageableArea"));
    // Width and height change places, so the 297 mm side now lies across.
    EXPECT_NEAR(area(landscape, QStringLiteral("PaperArea")).width(), 297 * mm, 1e-9);
    // Turned a quarter counter-clockwise: the upright sheet's 5 mm top margin is now on the
    // right, its left margin at the top.
    EXPECT_NEAR(297 * mm - turned.right(), 5 * mm, 1e-9);
    EXPECT_NEAR(turned.x(), 3 * mm, 1e-9);
    EXPECT_NEAR(turned.y(), 3 * mm, 1e-9);
    // The 289 mm that were the height of the upright area are now its width.
    EXPECT_NEAR(turned.width(), (297 - 8) * mm, 1e-9);
    // The resolution turns with the sheet: 600 by 300 becomes 300 by 600.
    EXPECT_EQ(landscape.value(QStringLiteral("Resolution")).toList(), (QVariantList {300, 600}));
}
