// The settings tree's model: the value object's checked setters, print range, gray balance,
// equal margins and settings files; the choice filters of the range object; the availability
// tables.
#include "printplugin/content/PrintContentInfo.h"
#include "printplugin/paper/GXPaperSizeResources.h"
#include "printplugin/paper/GXPaperTypeResources.h"
#include "printplugin/tests/PrintTestSupport.h"
#include "printplugin/tree/PrinterSettingTreeRange.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "common/util/GXRangeFormatter.h"
#include "controls/text/GXRangeField.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds one choice as the engine lists it. The ID is stored as qulonglong, the type ids() reads
// back, and both flags default to false, so a test that needs a disc entry has to pass the last
// argument as true.
QVariantMap entry(quint32 id, const QString& name = QStringLiteral("x"), bool e2e = false, bool cdr = false)
{
    return {{QStringLiteral("ItemID"), qulonglong(id)},
            {QStringLiteral("ItemName"), name},
            {QStringLiteral("ItemE2EAvailable"), e2e},
            {QStringLiteral("ItemCDRAvailable"), cdr}};
}

// Each entry gets the placeholder name "x", so a real name seen later in a range was put there by
// the filter and did not come from this input.
QVariantList entries(std::initializer_list<quint32> ids)
{
    QVariantList list;
    for (quint32 id : ids)
        list.append(entry(id));
    return list;
}

// Keeps the list's order, so the comparisons built on it check order as well as content. An entry
// without an ItemID would read as 0, which is also a real ID in these tests.
QList<quint32> ids(const QVariantList& list)
{
    QList<quint32> out;
    for (const QVariant& e : list)
        out.append(quint32(e.toMap().value(QStringLiteral("ItemID")).toULongLong()));
    return out;
}

// Records reports in the order they arrive, stored as type first and object second, the reverse of
// the callback's arguments. Tests clear the list just before the step they measure.
struct Reports : PrinterSettingTreeValueDelegate {
    QList<QPair<int, QVariant>> seen;
    void treeValueDidChange(const QVariant& object, int type) override { seen.append({type, object}); }
};

// A tree whose value object reports to a recorder instead of the printer.
class TreeModel : public ::testing::Test {
protected:
    testsupport::TempHome home;
    PrinterSettingTreeController tree;
    // This pointer and the next are borrowed from the tree, so they must stay declared after it:
    // members are initialised in order of declaration.
    PrinterSettingTreeValue* value = tree.treeValue();
    PrinterSettingTreeRange* range = tree.treeRange();
    // Declared after the tree and therefore destroyed before it, which is why TearDown detaches
    // the recorder while both still exist.
    Reports reports;

    void SetUp() override
    {
        // The region is set before the two tables are reloaded. Setting it for each test also
        // undoes the JP left behind by the last test of this fixture.
        setResidence(QStringLiteral("US"));
        GXPaperSizeResources::reload();
        GXPaperTypeResources::reload();
        value->setDelegate(&reports);
    }
    void TearDown() override { value->setDelegate(nullptr); }
};

} // namespace

TEST(PrintRange, ParsesWhatWasTyped)
{
    const qint64 most = std::numeric_limits<int>::max();
    // Reversed ends are swapped, so "5-2" gives 2 to 5. Empty text or a second dash means the
    // whole range, 1 to the int maximum. A part that is not a number, or is missing as in "-3",
    // counts as 0. Spaces and a plus sign are tolerated, and a number too large for an int is
    // clamped to the maximum.
    const struct {
        const char* text;
        qint64 first;
        qint64 last;
    } cases[] = {{"5-2", 2, 5}, {"3", 3, 3}, {"", 1, most}, {"1-2-3", 1, most}, {"a-b", 0, 0},
                 {" +4- 7", 4, 7}, {"-3", 0, 3}, {"99999999999", most, most}};
    for (const auto& c : cases) {
        const auto r = PrinterSettingTreeValue::parsePrintRange(QString::fromLatin1(c.text));
        EXPECT_EQ(r.first, c.first) << c.text;
        EXPECT_EQ(r.last, c.last) << c.text;
    }
}

TEST_F(TreeModel, ChoicesAreCheckedAgainstThePrintersRanges)
{
    range->mediaRangeController()->setContent(entries({0, 22}));
    // 7 is not among the offered 0 and 22, so the value lands on 0, the list's first entry, and
    // that replacement is what gets reported.
    value->setMediaValue(qulonglong(7));
    EXPECT_EQ(value->mediaValue().toUInt(), 0u);
    value->setMediaValue(qulonglong(22));
    // An invalid value is ignored, and so is the 0 set once the range is empty: with nothing to
    // check against, the value stays at 22. Neither call reports, which leaves two reports for the
    // four calls.
    value->setMediaValue(QVariant());
    range->mediaRangeController()->removeAll();
    value->setMediaValue(qulonglong(0));
    EXPECT_EQ(value->mediaValue().toUInt(), 22u);
    ASSERT_EQ(reports.seen.size(), 2);
    EXPECT_EQ(reports.seen[0].first, PrinterSettingTreeValue::kMedia);
    EXPECT_EQ(reports.seen[0].second.toUInt(), 0u);
    EXPECT_EQ(reports.seen[1].second.toUInt(), 22u);

    // The marker of a paper size the printer does not offer is kept but never reported.
    reports.seen.clear();
    // The marker is the sole entry, so asking for size 3 falls back to it just as the unknown
    // medium fell back to 0 above. The difference is that no report follows.
    range->paperSizeRangeController()->setContent({entry(PrinterSettingTreeRange::kNotOfferedPaperSize)});
    value->setPaperSizeValue(qulonglong(3));
    EXPECT_EQ(value->paperSizeValue().toULongLong(), qulonglong(PrinterSettingTreeRange::kNotOfferedPaperSize));
    EXPECT_TRUE(reports.seen.isEmpty());
}

TEST_F(TreeModel, ThePrintRangeFlagResetsTheTextOnlyWhenItChanges)
{
    // The formatter's limits supply the text written when the flag changes, so they have to be in
    // place before the flag is set.
    tree.printRangeTextField()->rangeFormatter()->setMinValue(1);
    tree.printRangeTextField()->rangeFormatter()->setMaxValue(5);
    // The flag has not been set before, so this counts as a change: the limits 1 and 5 become the
    // text "1-5" in both the value and the field, and the last page becomes 5.
    value->setEnablePrintRangeValue(true);
    EXPECT_EQ(value->printRangeValue(), QStringLiteral("1-5"));
    EXPECT_EQ(tree.printRangeTextField()->text(), QStringLiteral("1-5"));
    EXPECT_EQ(value->printRangeLastPageValue().toLongLong(), 5);

    value->setPrintRangeValue(QStringLiteral("2-3"));
    reports.seen.clear();
    // Setting the same flag again leaves the typed "2-3" alone, yet it still sends one print range
    // report.
    value->setEnablePrintRangeValue(true);
    EXPECT_EQ(value->printRangeValue(), QStringLiteral("2-3"));
    ASSERT_EQ(reports.seen.size(), 1);
    EXPECT_EQ(reports.seen[0].first, PrinterSettingTreeValue::kPrintRange);

    // With both limits at 1 the reset text is "1" and not "1-1". Switching the flag off is a
    // change too, so it resets the text just as switching it on does.
    tree.printRangeTextField()->rangeFormatter()->setMaxValue(1);
    value->setEnablePrintRangeValue(false);
    EXPECT_EQ(value->printRangeValue(), QStringLiteral("1"));
}

TEST_F(TreeModel, ConvertsTheGrayBalanceBothWays)
{
    // Balance 1 is the neutral row, with all three engine values at 0. The other two rows are not
    // mirror images of each other, so the values must be looked up per row and cannot be had by
    // changing signs.
    const struct {
        int balance;
        int v1, v2, v3;
    } table[] = {{0, 50, 50, -7}, {1, 0, 0, 0}, {2, -3, -3, 50}};
    for (const auto& row : table) {
        const QVariantMap engine = PrinterSettingTreeValue::convertToOMRAGraybalance(row.balance);
        EXPECT_EQ(engine.value(QStringLiteral("CurrentValue1")).toInt(), row.v1);
        EXPECT_EQ(engine.value(QStringLiteral("CurrentValue2")).toInt(), row.v2);
        EXPECT_EQ(engine.value(QStringLiteral("CurrentValue3")).toInt(), row.v3);
    }
    // With neither a grayscale flag nor a balance set, there is nothing to hand to the engine and
    // the map is empty.
    EXPECT_TRUE(value->omraGraybalance().isEmpty());
    // Read back before any grayscale flag: nothing changes.
    value->convertFromOMRAGraybalance(PrinterSettingTreeValue::convertToOMRAGraybalance(0));
    EXPECT_FALSE(value->grayBalanceValue().isValid());
    // Even a false flag is enough for the conversion to take effect; what blocked it above was
    // that no flag had been set at all.
    value->setEnableGrayscalePrintValue(false);
    // Each balance differs from the one before, so a conversion that left the old value in place
    // would fail the check.
    for (int balance : {0, 2, 1}) {
        value->convertFromOMRAGraybalance(PrinterSettingTreeValue::convertToOMRAGraybalance(balance));
        EXPECT_EQ(value->grayBalanceValue().toInt(), balance);
    }
}

TEST_F(TreeModel, EqualMarginsTakeTheLargerOfOpposingMargins)
{
    // Both rectangles are x, y, width, height. The margins are 3 left, 100 - 93 = 7 right, 5 top
    // and 150 - 145 = 5 bottom. Equalizing takes 7 for both sides and 5 for top and bottom, which
    // leaves a width of 100 - 14 = 86 and a height of 140.
    const QVariantMap preview {{QStringLiteral("PaperArea"), QVariantList {0, 0, 100, 150}},
                               {QStringLiteral("ImageableArea"), QVariantList {3, 5, 90, 140}}};
    value->setEnableEdgeToEdgeValue(false);
    value->setEnableEqualizeMarginValue(true);
    // Drops whatever the two setters above reported, so that the count below covers the geometry
    // update alone.
    reports.seen.clear();
    value->updatePaperInfo(preview);
    ASSERT_TRUE(value->paperInfo());
    EXPECT_EQ(value->paperInfo()->imageableArea(), QRectF(7, 5, 86, 140));
    ASSERT_EQ(reports.seen.size(), 1);
    EXPECT_EQ(reports.seen[0].first, PrinterSettingTreeValue::kPaperGeometry);
    // The same geometry again is kept without a report.
    value->updatePaperInfo(preview);
    EXPECT_EQ(reports.seen.size(), 1);
    // Borderless printing keeps the printer's margins.
    value->setEnableEdgeToEdgeValue(true);
    // The flag itself may report, so the list is cleared after it. The update then changes the
    // area from the equalized one back to the printer's own, which accounts for one report.
    reports.seen.clear();
    value->updatePaperInfo(preview);
    EXPECT_EQ(value->paperInfo()->imageableArea(), QRectF(3, 5, 90, 140));
    EXPECT_EQ(reports.seen.size(), 1);
}

TEST_F(TreeModel, SavesEachModesOwnEntries)
{
    const QString folder = home.file(QStringLiteral("PrintSettings"));
    QDir().mkpath(folder);
    value->setUserSettingDirectory(folder);
    value->setPrinterName(QStringLiteral("Desk"));
    // No range is filled in this test, and the checked media setter ignores a value when its range
    // is empty. These two setters take the values regardless, as the saved file shows.
    value->setPaperSize(qlonglong(3));
    value->setMedia(qlonglong(22));
    value->setEnableGrayscalePrintValue(true);
    value->setGrayBalanceValue(2);
    value->setUseExifCorrectionValue(true);
    value->setQualityValue(QVariant()); // not set: not written
    value->setDateColorValue(QColor::fromRgbF(0.25f, 0.5f, 1.0f));
    value->setIsCopiesPerImage(false);
    value->printPositionXUnitConverter().setMM(1.5);

    // Switches the mode, saves, and reads the file back from disk under that mode's name. The same
    // value object serves all three modes, so the differences between the files come from the mode
    // alone. The last mode used stays set afterwards.
    auto fileOf = [&](int mode) {
        value->setPrintMode(mode);
        EXPECT_TRUE(value->saveUserSettings());
        const auto read = platform::PropertyList::readDictionaryFile(QDir(folder).filePath(PrinterSettingTreeValue::settingsFileName(mode)));
        return read ? *read : QVariantMap();
    };
    const QVariantMap image = fileOf(0);
    EXPECT_EQ(image.value(QStringLiteral("PrinterName")).toString(), QStringLiteral("Desk"));
    EXPECT_EQ(image.value(QStringLiteral("PaperSize")).toLongLong(), 3);
    EXPECT_EQ(image.value(QStringLiteral("GrayscalePrintData")).toMap().value(QStringLiteral("Graybalance")).toLongLong(), 2);
    // The colour is a plain triple of reals, no archived object.
    const QVariantList color = image.value(QStringLiteral("DatePrintData")).toMap().value(QStringLiteral("Color")).toList();
    ASSERT_EQ(color.size(), 3);
    // QColor keeps a channel in 16 bits, so 0.25 comes back as about 0.250004; the tolerance
    // allows for that rounding.
    EXPECT_NEAR(color[0].toDouble(), 0.25, 1e-4);
    EXPECT_NEAR(color[1].toDouble(), 0.5, 1e-4);
    EXPECT_NEAR(color[2].toDouble(), 1.0, 1e-4);
    EXPECT_FALSE(image.value(QStringLiteral("DetailSettingData")).toMap().contains(QStringLiteral("PrintQuality")));
    // The value saved is false, so the test looks for the key itself: a false setting is written,
    // unlike the unset quality.
    EXPECT_TRUE(image.contains(QStringLiteral("IsCopiesPerImageData")));
    EXPECT_FALSE(image.contains(QStringLiteral("PositioningData")));

    const QVariantMap project = fileOf(1);
    EXPECT_FALSE(project.contains(QStringLiteral("PaperSize")));
    EXPECT_FALSE(project.contains(QStringLiteral("DatePrintData")));
    // The position was set as 1.5 mm and is stored as 1500, in thousandths of a millimetre.
    EXPECT_NEAR(project.value(QStringLiteral("PositioningData")).toMap().value(QStringLiteral("PosAdjustX")).toDouble(), 1500, 1e-6);

    const QVariantMap pdf = fileOf(2);
    EXPECT_FALSE(pdf.contains(QStringLiteral("GrayscalePrintData")));
    // An absent entry and an empty dictionary both pass here; what matters is that none of the
    // detail settings made above reach the PDF file.
    EXPECT_EQ(pdf.value(QStringLiteral("DetailSettingData")).toMap(), QVariantMap());
    // The mode is still 2 from the last save, so this reads the PDF file. The damaged file further
    // down is found the same way.
    EXPECT_EQ(value->userSettingDictionary(), pdf);

    // A PDF-mode file holding entries of other modes has them ignored when read.
    const QVariantMap stray = PrinterSettingTreeValue::applicableSettings(image, 2);
    EXPECT_FALSE(stray.contains(QStringLiteral("GrayscalePrintData")));
    EXPECT_FALSE(stray.value(QStringLiteral("DetailSettingData")).toMap().contains(QStringLiteral("UseExif")));
    EXPECT_FALSE(PrinterSettingTreeValue::applicableSettings(project, 1).value(QStringLiteral("DetailSettingData")).toMap().contains(
        QStringLiteral("IsEnabledEqualizeMargin")));

    // A damaged file reads as none.
    testsupport::writeFile(QDir(folder).filePath(PrinterSettingTreeValue::settingsFileName(2)), "<plist><dict><key>");
    EXPECT_TRUE(value->userSettingDictionary().isEmpty());
    // No settings belong to mode 7, so saving has to report failure.
    value->setPrintMode(7);
    EXPECT_FALSE(value->saveUserSettings());
}

TEST_F(TreeModel, FiltersPaperSizesPerMode)
{
    QVariantList engine = entries({3, 13, 52, 50, 256});
    // This entry lacks the borderless and disc keys, so it counts as incomplete and is missing
    // from the results even in PDF mode, where 50 gets through.
    engine.append(QVariantMap {{QStringLiteral("ItemID"), 5}, {QStringLiteral("ItemName"), QStringLiteral("A3")}});
    // Image mode: the region's sizes whose media table meets the printer's media.
    range->setPrintMode(0);
    // The filter compares sizes with this media list, so the list must be set before the sizes.
    // Below, the sizes are set again after the media change to 31, which suits none of them and
    // leaves the range empty.
    range->setRawMediaList(entries({22}));
    range->setPaperSizeRange(engine);
    EXPECT_EQ(range->paperSizeRangeController()->itemIDs(), (QList<quint32> {3, 13, 52}));
    range->setRawMediaList(entries({31}));
    range->setPaperSizeRange(engine);
    EXPECT_TRUE(range->paperSizeRangeController()->isEmpty());
    // PDF mode: everything complete but ID 256.
    range->setPrintMode(2);
    range->setPaperSizeRange(engine);
    EXPECT_EQ(range->paperSizeRangeController()->itemIDs(), (QList<quint32> {3, 13, 52, 50}));

    // Project mode: the content's own size, or the marker entry with its name.
    range->setPrintMode(1);
    auto content = std::make_shared<PrintContentInfo>();
    // The third argument names the paper. "4x6" selects ID 52, and the entry shows the name "4 x 6
    // in" in place of the "x" it came with.
    content->initWithContentName(QStringLiteral("P"), 1, QStringLiteral("4x6"), false, {}, 0, false);
    tree.setPrintContentInfo(content);
    range->setPaperSizeRange(engine);
    QVariantList arranged = range->paperSizeRangeController()->arrangedObjects();
    ASSERT_EQ(arranged.size(), 1);
    EXPECT_EQ(ids(arranged), QList<quint32> {52});
    EXPECT_EQ(arranged[0].toMap().value(QStringLiteral("ItemName")).toString(), QStringLiteral("4 x 6 in"));
    // The tree shares this content object, so initialising it again is enough and it need not be
    // handed over a second time. The size range is set again to run the filter on the new paper
    // name.
    content->initWithContentName(QStringLiteral("P"), 1, QStringLiteral("Ledger"), false, {}, 0, false);
    range->setPaperSizeRange(engine);
    arranged = range->paperSizeRangeController()->arrangedObjects();
    ASSERT_EQ(arranged.size(), 1);
    EXPECT_EQ(ids(arranged), QList<quint32> {PrinterSettingTreeRange::kNotOfferedPaperSize});
    EXPECT_EQ(arranged[0].toMap().value(QStringLiteral("ItemName")).toString(), QStringLiteral("Ledger"));
    // A disc project takes the printer's first disc size; without one, the marker.
    content->initWithContentName(QStringLiteral("Disc"), 1, QStringLiteral("Disc12cm"), false, {}, 5, false);
    // Of these two entries 93 alone carries the disc flag, and the flag decides, since the entry's
    // name differs from the content's "Disc12cm".
    range->setPaperSizeRange(QVariantList {entry(3), entry(93, QStringLiteral("disc"), false, true)});
    EXPECT_EQ(range->paperSizeRangeController()->itemIDs(), QList<quint32> {93});
    // 0xFFFFFFFF stands for the disc size whatever ID the printer gives it: it resolves to 93
    // here, and 93 is turned back into it for the survey. Size 3 is not in the current range and
    // yields the marker.
    EXPECT_EQ(range->getActualPaperSize(0xFFFFFFFF), 93u);
    EXPECT_EQ(range->paperSizeIDForSurvey(93), 0xFFFFFFFFu);
    EXPECT_EQ(range->paperSizeIDForSurvey(3), PrinterSettingTreeRange::kNotOfferedPaperSize);
    range->setPaperSizeRange(entries({3}));
    EXPECT_EQ(range->paperSizeRangeController()->itemIDs(), QList<quint32> {PrinterSettingTreeRange::kNotOfferedPaperSize});
}

TEST_F(TreeModel, FiltersMediaPerModeAndFallsBackToAll)
{
    const QVariantList engine {entry(0), entry(22), entry(31, QStringLiteral("disc"), false, true), entry(99)};
    range->setPrintMode(0);
    // The media filter reads the current paper size, so the size is set first. For 52 the entries
    // 0, 31 and 99 drop out.
    value->setPaperSize(qlonglong(52)); // 4x6: photo media only
    range->setMediaRange(engine);
    EXPECT_EQ(range->mediaRangeController()->itemIDs(), QList<quint32> {22});
    // When the size would rule out every medium, the whole engine list is offered instead of an
    // empty choice, including the disc medium 31.
    value->setPaperSize(qlonglong(90)); // a sticker size the table gives no media for
    range->setMediaRange(engine);
    EXPECT_EQ(range->mediaRangeController()->itemIDs(), (QList<quint32> {0, 22, 31, 99}));
    // PDF mode does not use the table of sizes: with size 90 still set, it drops just the disc
    // medium.
    range->setPrintMode(2);
    range->setMediaRange(engine);
    EXPECT_EQ(range->mediaRangeController()->itemIDs(), (QList<quint32> {0, 22, 99}));
    range->setPrintMode(1);
    auto content = std::make_shared<PrintContentInfo>();
    // The content names the media types it accepts. Of the four engine entries 31 alone remains,
    // and since one was found there is no fallback to the full list.
    content->initWithContentName(QStringLiteral("P"), 1, QStringLiteral("A4"), false, {QStringLiteral("Matte"), QStringLiteral("Disc")}, 0, false);
    tree.setPrintContentInfo(content);
    range->setMediaRange(engine);
    EXPECT_EQ(range->mediaRangeController()->itemIDs(), QList<quint32> {31});
}

TEST_F(TreeModel, NamesAndOrdersEdgeOverAndQuality)
{
    QSignalSpy rebuilt(range->edgeOverRangeController(), &PrinterSettingArrayController::contentChanged);
    // The order is fixed by the range object, not by the engine: 9999 comes first, then 1, then 0.
    // The unknown 7 is dropped, and 9999 is given the name "Standard" instead of its "x".
    range->setEdgeOverRange(entries({0, 1, 9999, 7}));
    EXPECT_EQ(range->edgeOverRangeController()->itemIDs(), (QList<quint32> {9999, 1, 0}));
    EXPECT_EQ(range->edgeOverRangeController()->arrangedObjects()[0].toMap().value(QStringLiteral("ItemName")).toString(),
              QStringLiteral("Standard"));
    // The count is taken after the first fill, so the check shows that setting an identical list
    // does not rebuild the range and signal again.
    const int changes = int(rebuilt.count());
    range->setEdgeOverRange(entries({0, 1, 9999, 7}));
    EXPECT_EQ(rebuilt.count(), changes);
    auto content = std::make_shared<PrintContentInfo>();
    content->initWithContentName(QStringLiteral("P"), 1, QStringLiteral("A4"), false, {}, 0, false);
    // Content marked this way leaves 0 as the one choice, even though the engine offers the other
    // two as well.
    content->setScalingNoneEdgeOver(true);
    tree.setPrintContentInfo(content);
    range->setEdgeOverRange(entries({0, 1, 9999}));
    EXPECT_EQ(range->edgeOverRangeController()->itemIDs(), QList<quint32> {0});

    // ID 1 keeps the name it came with, while 2 and 3 have none and receive "Standard" and "Fast".
    // ID 9 and the entry without an ID are dropped. ID 5 stays in the full quality range, but the
    // easy list shows the custom entry in its place.
    QVariantList quality {QVariantMap {{QStringLiteral("ItemID"), 1}, {QStringLiteral("ItemName"), QStringLiteral("Best")}},
                          QVariantMap {{QStringLiteral("ItemID"), 2}}, QVariantMap {{QStringLiteral("ItemID"), 3}},
                          QVariantMap {{QStringLiteral("ItemID"), 5}}, QVariantMap {{QStringLiteral("ItemID"), 9}},
                          QVariantMap {{QStringLiteral("ItemName"), QStringLiteral("no id")}}};
    range->setQualityRange(quality);
    const QVariantList easy = range->easyQualityRangeController()->arrangedObjects();
    EXPECT_EQ(ids(easy), (QList<quint32> {1, 2, 3, PrinterSettingTreeRange::kCustomQuality}));
    QStringList names;
    for (const QVariant& e : easy)
        names.append(e.toMap().value(QStringLiteral("ItemName")).toString());
    EXPECT_EQ(names, (QStringList {QStringLiteral("Best"), QStringLiteral("Standard"), QStringLiteral("Fast"), QStringLiteral("Custom")}));
    EXPECT_EQ(ids(range->qualityRange()), (QList<quint32> {1, 2, 3, 5}));
    EXPECT_TRUE(range->isEnableQualityItemID(5));
    EXPECT_FALSE(range->isEnableQualityItemID(9));
    // ID 0 is dropped as well, and with 2 as the sole remaining quality the easy list gets no
    // custom entry.
    range->setQualityRange(QVariantList {QVariantMap {{QStringLiteral("ItemID"), 2}}, QVariantMap {{QStringLiteral("ItemID"), 0}}});
    EXPECT_EQ(ids(range->easyQualityRangeController()->arrangedObjects()), QList<quint32> {2});
}

namespace {

struct AvailabilityReports : PrinterSettingTreeAvailabilityDelegate {
    QList<QPair<bool, int>> seen;
    void treeAvailabilityDidChange(bool available, int type) override { seen.append({available, type}); }
};

} // namespace

TEST(TreeAvailability, ModesNeverAllowSomeItems)
{
    // Lists what a mode rules out. Every other name from availabilityNames() is expected to be
    // available as soon as the mode is set, so a newly added item needs an entry here for each
    // mode that forbids it.
    const struct {
        int mode;
        QStringList never;
    } modes[] = {
        {0, {"isAvailablePrintPagesRangeTree", "isAvailablePositioningTree", "isAvailableDuplexTree"}},
        {1, {"isAvailableDatePrintTree", "isAvailableEqualizeMargin"}},
        {2, {"isAvailableDatePrintTree", "isAvailableGrayscaleTree", "isAvailableEdgeToEdgeTree", "isAvailablePositioningTree",
             "isAvailableImageCorrectionGroup", "isAvailableDuplexTree", "isAvailableEqualizeMargin"}},
    };
    for (const auto& m : modes) {
        PrinterSettingTreeAvailability availability;
        availability.setPrintMode(m.mode);
        for (const QString& name : PrinterSettingTreeAvailability::availabilityNames())
            EXPECT_EQ(availability.flag(name), !m.never.contains(name)) << m.mode << " " << name.toStdString();
        // The printer saying yes does not make a forbidden item available.
        availability.setIsConfigurableEdgeToEdge(true);
        // Mode 2 is the one that lists the borderless item as forbidden, so there the printer's
        // yes has no effect.
        EXPECT_EQ(availability.isAvailableEdgeToEdgeTree(), m.mode != 2);
    }
}

TEST(TreeAvailability, ConfigurabilityDrivesItsItemsAndReportsChangesOnly)
{
    PrinterSettingTreeAvailability availability;
    AvailabilityReports reports;
    // The mode is set before the delegate is attached, so the changes it causes are not recorded.
    availability.setPrintMode(1);
    availability.setDelegate(&reports);
    availability.setIsConfigurablePrint(false);
    QList<int> types;
    for (const auto& r : reports.seen) {
        EXPECT_FALSE(r.first);
        types.append(r.second);
    }
    // Sorted because the order in which the seven items report is not part of what is checked.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (QList<int> {0, 2, 5, 7, 10, 12, 13}));
    EXPECT_FALSE(availability.isAvailablePrint());
    reports.seen.clear();
    // Repeating the same value changes no item and reports nothing. Setting it back to true then
    // reports the same number of items, seven, as available again.
    availability.setIsConfigurablePrint(false);
    EXPECT_TRUE(reports.seen.isEmpty());
    availability.setIsConfigurablePrint(true);
    EXPECT_EQ(reports.seen.size(), 7);
    EXPECT_TRUE(availability.isAvailablePrint());

    // The scaling item follows its own key only.
    availability.setIsConfigurableScaling(false);
    // The default key is switched on after scaling was switched off, and it must not bring the
    // scaling item back.
    availability.setFlag(QStringLiteral("isConfigurableDefault"), true);
    EXPECT_FALSE(availability.flag(QStringLiteral("isAvailableScaling")));

    PrinterSettingTreeAvailability pdf;
    pdf.setPrintMode(2);
    AvailabilityReports none;
    pdf.setDelegate(&none);
    // The item was already unavailable in PDF mode and stays so, which means there is no change to
    // report.
    pdf.setIsConfigurableEdgeToEdge(true);
    EXPECT_FALSE(pdf.isAvailableEdgeToEdgeTree());
    EXPECT_TRUE(none.seen.isEmpty());
}

TEST_F(TreeModel, ThePreviewLooksGrayOnlyWhileGrayscalePrintingIsOn)
{
    TestPrintDialog dialog;
    // The utility functions below are static and take no tree, so the test dialog is given this
    // one for their results to follow its values.
    dialog.controller = &tree;
    value->setDelegate(nullptr);
    PrintDialogUtility::freePowTable();
    // RGB888 rows are padded to four bytes, so the six bytes of a row here take up eight. Checking
    // pixel (1, 1) in the second row would show a conversion that ignored the padding.
    QImage photo(2, 2, QImage::Format_RGB888);
    photo.fill(QColor(100, 150, 200));
    const QColor red(200, 0, 0);
    value->setDateColorValue(red);

    value->setEnableGrayscalePrintValue(false);
    EXPECT_EQ(PrintDialogUtility::convertMonochromeImage(photo), photo);
    EXPECT_EQ(PrintDialogUtility::convertMonochromeColor(red), red);

    value->setEnableGrayscalePrintValue(true);
    // Balance 1 is the neutral one. The gray is weighted by channel: 100, 150, 200 gives 140 where
    // a plain mean would give 150, and the pure red of 200 gives 60.
    value->setGrayBalanceValue(1);
    EXPECT_EQ(PrintDialogUtility::convertMonochromeImage(photo).pixel(1, 1), qRgb(140, 140, 140));
    EXPECT_EQ(PrintDialogUtility::convertMonochromeColor(red).toRgb(), QColor(60, 60, 60).toRgb());
    // The printer makes its own grayscale: the stamp prints in its colour.
    EXPECT_EQ(PrintDialogUtility::dateAttributes(900, false).color.toRgb(), QColor(60, 60, 60).toRgb());
    EXPECT_EQ(PrintDialogUtility::dateAttributes(900, true).color.toRgb(), red.toRgb());
    value->setDateSizeValue(0);
    // For a length of 900 and size 0 the font comes to 900 * 0.04 * 1.2 = 43.2 points.
    EXPECT_DOUBLE_EQ(PrintDialogUtility::dateAttributes(900, true).font.pointSizeF(), 900 * 0.04 * 1.2);
}

TEST_F(TreeModel, APdfPrintOffersOneSheetOnceUnderTheNameOfTheUsersRegion)
{
    // "2L" and "5x7" are one sheet, 127 x 178 mm, named for Japan and for the other regions;
    // A4 and its fine-art variant are two choices of every region.
    const QVariantList engine = entries({51, 3, 55, 66});
    // The pair shares one place in the list, that of whichever comes first. For US, 55 moves up to
    // where 51 stood, ahead of 3; for JP, 51 stays and 55 disappears. 3 and 66 remain in both.
    const struct {
        const char* region;
        QList<quint32> offered;
    } cases[] = {{"US", {55, 3, 66}}, {"JP", {51, 3, 66}}};
    range->setPrintMode(2);
    for (const auto& c : cases) {
        // The region is read when the sizes are filtered, so changing it needs no reload of the
        // paper tables, just another call to set the range.
        setResidence(QLatin1String(c.region));
        range->setPaperSizeRange(engine);
        EXPECT_EQ(range->paperSizeRangeController()->itemIDs(), c.offered) << c.region;
    }
}
