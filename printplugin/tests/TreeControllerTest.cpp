// The printer-settings tree against the fake printer engine: printer choice, saved settings,
// project content the printer cannot print, the print position, every value change reaching
// the printer, the engine's reports coming back, printer changes, and the quality controls.
#include "printplugin/base/PrintDefaultPrinterNames.h"
#include "printplugin/content/PrintContentInfo.h"
#include "printplugin/paper/GXPaperSizeResources.h"
#include "printplugin/paper/GXPaperTypeResources.h"
#include "printplugin/tests/PrintTestSupport.h"
#include "printplugin/tree/CustomQualitySlider.h"
#include "printplugin/tree/PaperSizePopUpButton.h"
#include "printplugin/tree/PrinterSettingTreeExpandView.h"
#include "printplugin/tree/PrinterSettingTreeRange.h"
#include "printplugin/tree/QualityViewController.h"

#include "controls/hud/GXExpander.h"
#include "controls/hud/GXHUDPopUpButton.h"

#include "common/ui/AccessibleItems.h"

#include "printengine/mac/OMRAPrinterWait.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QElapsedTimer>
#include <QFrame>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both names have to match entries of the fake engine's default list, where the photo printer
// comes first: tests that change printers[0] expect the effect under this name.
const QString kPhoto = QStringLiteral("Fake Photo Printer");
const QString kOffice = QStringLiteral("Fake Office Printer");

// Keeps order and repeats, so a test can compare the result with the exact sequence sent. The
// space in the prefix means only entries whose first word is "set" pass.
QStringList sets(const QStringList& calls)
{
    QStringList out;
    for (const QString& call : calls) {
        if (call.startsWith(QLatin1String("set ")))
            out.append(call);
    }
    return out;
}

// Gives each test its own home folder, a reset fake engine and a dialog that logs what the
// controller asks of it. Nothing is opened in SetUp: a test first prepares printers, default names
// and settings files, then calls open(), because these are read while the tree opens. The tree is
// declared after the dialog and the folder, so it would also be destroyed before them.
class Tree : public ::testing::Test {
protected:
    testsupport::TempHome home;
    QString folder;
    OMRAFakeControl* fake = nullptr;
    TestPrintDialog dialog;
    std::unique_ptr<PrinterSettingTreeController> tree;
    OMRAManagerHelper* use = nullptr;

    void SetUp() override
    {
        // The residence comes before the two reloads, so anything the paper tables take from it
        // while loading is the same on every machine. The tables are reached through static calls
        // and outlast a single test, hence the reload each time.
        setResidence(QStringLiteral("US"));
        GXPaperSizeResources::reload();
        GXPaperTypeResources::reload();
        folder = home.file(QStringLiteral("PrintSettings"));
        QDir().mkpath(folder);
        fake = resetFakeEngine();
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
        // which copes with a tree that was not created.
        ASSERT_TRUE(fake);
        PrintDefaultPrinterNames::clearAll();
        // The dialog holds a use of the engine for its whole run.
        use = OMRAManagerHelper::instance();
    }
    void TearDown() override
    {
        // The controller goes while the engine is still held. The loop then releases every
        // remaining use, however many the test took, because the count is static and would
        // otherwise carry over into the next test.
        tree.reset();
        while (OMRAManagerHelper::useCount() > 0)
            OMRAManagerHelper::terminate();
    }

    // Returns the result of the opening, 1 on success, so callers can stop with ASSERT_EQ. Each
    // call replaces the controller: pointers taken from the earlier tree, such as its treeValue(),
    // are dead afterwards and must be fetched again.
    int open(int mode, std::shared_ptr<PrintContentInfo> content = nullptr)
    {
        tree = std::make_unique<PrinterSettingTreeController>();
        // Fixes millimetres whatever the machine's locale; the position range text "(-5.0 to
        // +5.0)" depends on it.
        tree->setUsesMetricSystem(true);
        dialog.controller = tree.get();
        // The content has to be in place before the opening, which takes paper size, orientation
        // and position limits from it. Null stands for printing without a project.
        tree->setPrintContentInfo(std::move(content));
        return openTree(tree.get(), mode, folder);
    }
    void writeSettings(int mode, const QVariantMap& settings)
    {
        // The file name depends on the mode, so settings written for mode 0 are not the ones mode
        // 1 opens with. The assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(platform::PropertyList::writeFile(QDir(folder).filePath(PrinterSettingTreeValue::settingsFileName(mode)), settings));
    }
    // The paper is given by name, not by ID, so a project can ask for a size that no printer in
    // the list offers, as "Ledger" does.
    static std::shared_ptr<PrintContentInfo> project(const char* paper, bool landscape = false)
    {
        auto content = std::make_shared<PrintContentInfo>();
        content->initWithContentName(QStringLiteral("Project"), 3, QLatin1String(paper), landscape, {QStringLiteral("Photo")}, 3, false);
        return content;
    }
    // Looks the flag up by its name in the current tree, so it may be called only after a tree was
    // created.
    bool available(const char* flag) const { return tree->treeAvailability()->flag(QLatin1String(flag)); }
};

} // namespace

TEST_F(Tree, ChoosesThePrinterInOrderOfPrecedence)
{
    // Three printers are needed to tell the rules apart: "Other" is a copy of the office printer
    // at the end of the list, neither first nor the system default, so it can be chosen only
    // because something names it.
    QList<OMRAFakePrinter> printers = fake->defaultPrinters();
    OMRAFakePrinter other = printers[1];
    other.name = QStringLiteral("Other");
    printers.append(other);
    fake->setPrinters(printers);

    PrintDefaultPrinterNames::setForAllModes(kOffice);
    ASSERT_EQ(open(0), 1);
    EXPECT_EQ(tree->treeValue()->printerNameValue(), kOffice);

    // A caller's printer the engine does not list is skipped: the saved one comes next.
    PrintDefaultPrinterNames::setForAllModes(QStringLiteral("Gone"));
    // The name set for all modes is still "Gone" here, so this also shows that an unknown name
    // falls through to the next rule instead of failing the opening.
    writeSettings(0, {{QStringLiteral("PrinterName"), QStringLiteral("Other")}});
    ASSERT_EQ(open(0), 1);
    EXPECT_EQ(tree->treeValue()->printerNameValue(), QStringLiteral("Other"));

    // Then the system's default printer, then the first.
    writeSettings(0, {{QStringLiteral("PrinterName"), QStringLiteral("Gone")}});
    // Both names now point to a missing printer. The photo printer is the default and also the
    // first, so this step alone does not separate the last two rules; the next one does.
    ASSERT_EQ(open(0), 1);
    EXPECT_EQ(tree->treeValue()->printerNameValue(), kPhoto);
    printers[0].isDefault = false;
    // Puts "Other" first and the photo printer last, with the default mark already removed. Only
    // the rule "first in the list" can now give "Other".
    std::swap(printers[0], printers[2]);
    fake->setPrinters(printers);
    ASSERT_EQ(open(0), 1);
    EXPECT_EQ(tree->treeValue()->printerNameValue(), QStringLiteral("Other"));

    fake->setPrinters({});
    EXPECT_EQ(open(0), 0x78000002);
    // The printer list is still empty here, yet the result is the one for the mode, so the mode is
    // checked ahead of the printers. The cast is needed because 0x82000003 is larger than a
    // positive int can hold.
    EXPECT_EQ(open(PrinterSettingTreeController::kNoMode), int(0x82000003u));
}

TEST_F(Tree, AppliesSavedSettingsOnlyForTheSavedPrinter)
{
    // The values are nested as in a saved file: paper size and type at the top, the date,
    // grayscale, borderless and quality values each in their own map. They differ from what a
    // fresh tree starts with, for example gray balance 0 against 1, so a setting that was ignored
    // shows up.
    writeSettings(0, {{QStringLiteral("PrinterName"), kPhoto},
                      {QStringLiteral("PaperSize"), 52},
                      {QStringLiteral("PaperType"), 42},
                      {QStringLiteral("DatePrintData"), QVariantMap {{QStringLiteral("IsEnabledDatePrint"), true}, {QStringLiteral("Size"), 2}}},
                      {QStringLiteral("GrayscalePrintData"),
                       QVariantMap {{QStringLiteral("IsEnabledGrayscale"), true}, {QStringLiteral("Graybalance"), 0}}},
                      {QStringLiteral("EdgeToEdgePrintData"), QVariantMap {{QStringLiteral("IsEnabledEdgeToEdge"), false}}},
                      {QStringLiteral("DetailSettingData"), QVariantMap {{QStringLiteral("PrintQuality"), 3}}}});
    ASSERT_EQ(open(0), 1);
    PrinterSettingTreeValue* v = tree->treeValue();
    EXPECT_EQ(v->paperSizeValue().toUInt(), 52u);
    EXPECT_EQ(v->mediaValue().toUInt(), 42u);
    EXPECT_EQ(v->qualityValue().toUInt(), 3u);
    EXPECT_TRUE(v->enableDatePrintValue().toBool());
    EXPECT_EQ(v->dateSizeValue().toInt(), 2);
    EXPECT_EQ(v->grayBalanceValue().toInt(), 0);
    EXPECT_FALSE(v->enableEdgeToEdgeValue().toBool());
    // The gray balance is saved as a list index but sent as three numbers: index 0 goes out as
    // 50,50,-7. Orientation 2 is not in the file; it is sent because image printing is landscape.
    const QStringList sent = sets(fake->calls());
    for (const char* call : {"set PaperSize 52", "set Media 42", "set Quality 3", "set GrayscalePrint 1",
                             "set GrayBalance 50,50,-7", "set Orientation 2"})
        EXPECT_TRUE(sent.contains(QLatin1String(call))) << call << " in " << sent.join(QStringLiteral(", ")).toStdString();
    // Values set while the tree opens reach the printer without asking the dialog to refresh.
    for (const char* refresh : {"preview", "monochrome", "date"})
        EXPECT_FALSE(dialog.calls.contains(QLatin1String(refresh))) << refresh;

    // Another printer starts from its own values.
    PrintDefaultPrinterNames::setForAllModes(kOffice);
    // The file still names the photo printer, so none of its values may be used here. Paper size 3
    // is one of the two sizes the office printer has.
    ASSERT_EQ(open(0), 1);
    // The second opening destroyed the first tree and its values, so the pointer is fetched again.
    v = tree->treeValue();
    EXPECT_EQ(v->paperSizeValue().toUInt(), 3u);
    EXPECT_FALSE(v->enableDatePrintValue().toBool());
    EXPECT_EQ(v->grayBalanceValue().toInt(), 1);
    EXPECT_FALSE(available("isAvailableEdgeToEdgeTree"));
    // A single cartridge is no choice.
    EXPECT_FALSE(available("isAvailableCartridgeGroup"));
}

TEST_F(Tree, RefusesProjectContentThePrinterCannotPrint)
{
    // Has to exist before open(), because the alert comes up during the opening. It also collects
    // the texts, so the test can count the boxes as well as read them.
    AlertAnswerer answerer;
    ASSERT_EQ(open(1, project("Ledger")), 1);
    // A project fixes its paper size, so the list holds that one entry and is locked, even if the
    // printer lacks the size. The opening itself still succeeds; only printing is blocked.
    ASSERT_EQ(tree->treeRange()->paperSizeRangeController()->count(), 1);
    EXPECT_EQ(tree->paperSizePopUpButton()->currentText(), QStringLiteral("Ledger"));
    EXPECT_TRUE(tree->paperSizePopUpButton()->isLocked());
    EXPECT_FALSE(tree->treeAvailability()->isAvailablePrint());
    EXPECT_EQ(answerer.texts, QStringList {QStringLiteral("The selected printer does not support this paper size.")});
    EXPECT_FALSE(sets(fake->calls()).contains(QStringLiteral("set PaperSize 4294967294")));

    // Content that must print borderless, on a printer that cannot.
    answerer.texts.clear();
    PrintDefaultPrinterNames::setForAllModes(kOffice);
    auto borderless = project("A4");
    // The same content object is opened twice, first on the office printer and then on the photo
    // printer, so the different outcomes come from the printer alone.
    borderless->setScalingNoneE2E(true);
    ASSERT_EQ(open(1, borderless), 1);
    EXPECT_FALSE(tree->treeValue()->enableEdgeToEdgeValue().toBool());
    EXPECT_FALSE(tree->treeAvailability()->isAvailablePrint());
    EXPECT_EQ(answerer.texts.size(), 1);

    // The photo printer can: the project prints borderless, and the change is not the user's.
    answerer.texts.clear();
    PrintDefaultPrinterNames::setForAllModes(kPhoto);
    ASSERT_EQ(open(1, borderless), 1);
    EXPECT_TRUE(tree->treeValue()->enableEdgeToEdgeValue().toBool());
    EXPECT_TRUE(tree->treeAvailability()->isAvailablePrint());
    // The project decides on borderless printing, so the user gets no choice even though this
    // printer supports it.
    EXPECT_FALSE(available("isAvailableEdgeToEdgeTree"));
    EXPECT_TRUE(answerer.texts.isEmpty());
}

TEST_F(Tree, TurnsASavedPositionForTheOtherOrientation)
{
    // Positions are saved in thousandths of a millimetre with the orientation they were made in.
    // Going from portrait to landscape turns (x, y) into (-y, x): 3000 and -2000 become 2000 and
    // 3000.
    writeSettings(1, {{QStringLiteral("PrinterName"), kPhoto},
                      {QStringLiteral("PositioningData"),
                       QVariantMap {{QStringLiteral("PosAdjustX"), 3000.0}, {QStringLiteral("PosAdjustY"), -2000.0}, {QStringLiteral("Orientation"), 1}}}});
    auto content = project("A4", true);
    // Limits in thousandths of a millimetre: 5.0 mm either way across and 2.5 mm either way down.
    // They apply after the turn, so the vertical 3.0 is cut to 2.5 while the horizontal 2.0 stays
    // as it is.
    content->setPositioningInfo(std::make_shared<PositioningInfo>(QImage(), -5000, 5000, -2500, 2500));
    ASSERT_EQ(open(1, content), 1);
    // The landscape project turned the printer: (3.0, -2.0) saved in portrait is (2.0, 3.0),
    // and 3.0 is beyond the vertical limit.
    EXPECT_EQ(tree->currentPrinterHelperOrientation(), 2);
    EXPECT_NEAR(tree->treeValue()->printPositionXUnitConverter().MM(), 2.0, 1e-9);
    EXPECT_NEAR(tree->treeValue()->printPositionYUnitConverter().MM(), 2.5, 1e-9);
    EXPECT_TRUE(available("isAvailablePositioningTree"));
    EXPECT_EQ(tree->positioningRangeXText()->text(), QStringLiteral("(-5.0 to +5.0)"));

    // Without position limits the position cannot be changed.
    ASSERT_EQ(open(1, project("A4")), 1);
    EXPECT_FALSE(available("isAvailablePositioningTree"));
}

TEST_F(Tree, SendsEveryChangeToThePrinter)
{
    ASSERT_EQ(open(0), 1);
    PrinterSettingTreeValue* v = tree->treeValue();
    // Plain paper: the one two-sided printing takes.
    v->setMediaValue(qulonglong(0));
    // The rows run in order on one tree, and each starts from what the earlier ones left.
    // Two-sided printing therefore comes before the change to medium 28, and the repeated medium
    // 28 directly after the first. The printer column is the complete list of expected "set"
    // calls; the refresh column names only those that must be among the dialog's calls.
    const struct {
        std::function<void()> change;
        QStringList printer;
        QStringList refreshes;
    } rows[] = {
        {[&] { v->setCartridgeValue(qulonglong(1)); }, {"set Cartridge 1"}, {}},
        {[&] { v->setPaperSourceValue(qulonglong(4)); }, {"set PaperSource 4"}, {}},
        {[&] { v->setQualityValue(qulonglong(3)); }, {"set Quality 3"}, {}},
        {[&] { v->setEdgeOverValue(qulonglong(2)); }, {"set EdgeOver 2"}, {"preview"}},
        {[&] { v->setEnableDuplexValue(true); }, {"set Duplex 1"}, {}},
        {[&] { v->setEnableGrayscalePrintValue(true); }, {"set GrayscalePrint 1"}, {"monochrome"}},
        {[&] { v->setGrayBalanceValue(2); }, {"set GrayBalance -3,-3,50"}, {"monochrome"}},
        {[&] { v->setEnableEdgeToEdgeValue(false); }, {"set EdgeToEdge off"}, {"edgeToEdge 0", "preview"}},
        {[&] { v->setMediaValue(qulonglong(28)); }, {"set Media 28"}, {}},
        // Values the printer already has are not sent again.
        {[&] { v->setMediaValue(qulonglong(28)); }, {}, {}},
        {[&] { v->setEnablePrintRangeValue(true); }, {}, {"printRange"}},
        {[&] { v->setDateSizeValue(2); }, {}, {"date"}},
        {[&] { v->setEnableEqualizeMarginValue(true); }, {}, {"preview"}},
    };
    for (const auto& row : rows) {
        // Both logs are emptied before the change, so a row sees only the calls it caused itself.
        fake->clearCalls();
        dialog.calls.clear();
        row.change();
        const QStringList printer = sets(fake->calls());
        // Compared as a whole list: an extra or repeated call to the printer fails the row as much
        // as a missing one.
        EXPECT_EQ(printer, row.printer) << printer.join(QStringLiteral(", ")).toStdString();
        for (const QString& refresh : row.refreshes)
            EXPECT_TRUE(dialog.calls.contains(refresh)) << refresh.toStdString() << " in " << dialog.calls.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(Tree, TakesTheEnginesReportsBack)
{
    ASSERT_EQ(open(0), 1);
    PrinterSettingTreeValue* v = tree->treeValue();
    // The IDs stand in the engine's own order, not sorted: 28 comes after 42. The pop-up relies on
    // the same order.
    EXPECT_EQ(tree->treeRange()->mediaRangeController()->itemIDs(), (QList<quint32> {0, 22, 42, 28}));
    v->setPaperSizeValue(qulonglong(52));
    // 4x6 takes photo media only: plain paper went, and the printer's medium came back.
    EXPECT_EQ(tree->treeRange()->mediaRangeController()->itemIDs(), (QList<quint32> {22, 42, 28}));
    // Medium 0 was selected and is no longer offered, so the value follows the printer to 22
    // instead of pointing to an entry that is gone.
    EXPECT_EQ(v->mediaValue().toUInt(), 22u);
    EXPECT_EQ(tree->mediaList()->count(), 3);
    // Image printing is landscape: the sheet is 6 x 4 inches.
    ASSERT_TRUE(v->paperInfo());
    // The paper area is in points, 72 to the inch: 6 x 72 = 432 wide and 4 x 72 = 288 high.
    EXPECT_EQ(v->paperInfo()->paperArea().size().toSize(), QSize(432, 288));
    EXPECT_TRUE(dialog.calls.contains(QStringLiteral("preview")));
    // A3 has no borderless printing: the tree follows the printer.
    v->setPaperSizeValue(qulonglong(5));
    EXPECT_FALSE(v->enableEdgeToEdgeValue().toBool());
    EXPECT_FALSE(available("isAvailableEdgeToEdgeTree"));
    EXPECT_TRUE(dialog.calls.contains(QStringLiteral("configurableEdgeToEdge 0")));
}

TEST_F(Tree, ReadsEverythingAgainFromANewPrinter)
{
    writeSettings(0, {{QStringLiteral("PrinterName"), kOffice}, {QStringLiteral("PaperType"), 0}});
    PrintDefaultPrinterNames::setForAllModes(kPhoto);
    ASSERT_EQ(open(0), 1);
    dialog.calls.clear();
    // Changing the name on an open tree rereads paper sizes, media and available features from the
    // new printer, with no new opening. The dialog is told before and after, so it can hold back
    // its own updates in between.
    tree->treeValue()->setPrinterNameValue(kOffice);
    EXPECT_EQ(tree->treeValue()->printerNameValue(), kOffice);
    EXPECT_EQ(tree->treeRange()->paperSizeRangeController()->itemIDs(), (QList<quint32> {3, 13}));
    EXPECT_EQ(tree->treeRange()->mediaRangeController()->itemIDs(), QList<quint32> {0});
    EXPECT_FALSE(available("isAvailableCartridgeGroup"));
    EXPECT_FALSE(available("isAvailableEdgeToEdgeTree"));
    EXPECT_FALSE(available("isAvailableGrayscaleTree"));
    // The announcement must be the very first call, ahead of any refresh that the new values
    // cause.
    EXPECT_EQ(dialog.calls.first(), QStringLiteral("willUpdate"));
    EXPECT_TRUE(dialog.calls.contains(QStringLiteral("didUpdate")));

    // A printer that went away is refused with its name, and leaves the list.
    AlertAnswerer answerer;
    tree->treeValue()->setPrinterNameValue(QStringLiteral("Vanished"));
    // A refused name leaves the previous printer selected, so the tree does not end up without
    // one.
    EXPECT_EQ(tree->treeValue()->printerNameValue(), kOffice);
    EXPECT_EQ(answerer.texts, QStringList {QStringLiteral("The printer \"Vanished\" is no longer available.")});
}

TEST_F(Tree, SavesItsSettingsAndFindsThemAgain)
{
    ASSERT_EQ(open(0), 1);
    // The size goes first because it can replace the medium. Medium 28 is valid for size 52 and is
    // not the 22 the printer falls back to, so finding 28 later proves that it was saved.
    tree->treeValue()->setPaperSizeValue(qulonglong(52));
    tree->treeValue()->setMediaValue(qulonglong(28));
    tree->treeValue()->setEnableDatePrintValue(true);
    tree->treeValue()->setDateColorValue(QColor(10, 20, 30));
    ASSERT_TRUE(tree->treeValue()->saveUserSettings());
    // Gives the fake engine fresh printers, so the values found after reopening come from the
    // settings file and not from what the earlier tree sent.
    fake->setPrinters(fake->defaultPrinters());
    ASSERT_EQ(open(0), 1);
    EXPECT_EQ(tree->treeValue()->paperSizeValue().toUInt(), 52u);
    EXPECT_EQ(tree->treeValue()->mediaValue().toUInt(), 28u);
    EXPECT_TRUE(tree->treeValue()->enableDatePrintValue().toBool());
    // QColor compares the colour model as well as the values, so both sides are brought to RGB
    // first.
    EXPECT_EQ(tree->treeValue()->dateColorValue().toRgb(), QColor(10, 20, 30).toRgb());
}

TEST_F(Tree, CustomQualityStopsOnlyOnOfferedLevels)
{
    ASSERT_EQ(open(0), 1);
    QualityViewController* quality = tree->qualityViewController();
    GXHUDPopUpButton* easy = quality->easyQualityList();
    ASSERT_EQ(easy->count(), 4); // high, standard, fast, custom
    fake->clearCalls();
    // The signal is emitted directly because QComboBox sends activated only for a choice by the
    // user, not for an index set from code.
    easy->activated(3);
    // The printer offers 4, 6 and 8: custom starts at 6, the slider at position 3.
    EXPECT_EQ(quality->currentID(), 6u);
    EXPECT_EQ(tree->treeValue()->qualityValue().toUInt(), 6u);
    // Slider positions run against the IDs: position = 9 - ID. ID 8 is position 1, 6 is position 3
    // and 4 is position 5.
    EXPECT_EQ(quality->customQualitySlider()->value(), 3);
    EXPECT_TRUE(quality->easyQualityView()->expand());
    EXPECT_TRUE(sets(fake->calls()).contains(QStringLiteral("set Quality 6")));
    quality->setCustomID(2); // ID 7, not offered
    // A position whose level is not offered is refused: the ID, and the slider with it, stay where
    // they were.
    EXPECT_EQ(quality->currentID(), 6u);
    EXPECT_EQ(quality->customQualitySlider()->value(), 3);
    quality->setCustomID(1); // ID 8
    EXPECT_EQ(tree->treeValue()->qualityValue().toUInt(), 8u);
    // Choosing a fixed entry leaves custom mode and closes the part of the view that holds the
    // slider.
    easy->activated(1);
    EXPECT_EQ(quality->currentID(), 2u);
    EXPECT_FALSE(quality->easyQualityView()->expand());

    // Offering only 7 and 8, custom starts at 7; offering none, there is no custom entry.
    QList<OMRAFakePrinter> printers = fake->defaultPrinters();
    // Level 6, the usual start of custom, is missing from this range, so another offered level has
    // to be found.
    printers[0].items.setRange(OMRAItem::Quality, {{1, {}, {}, {}}, {7, {}, {}, {}}, {8, {}, {}, {}}});
    fake->setPrinters(printers);
    ASSERT_EQ(open(0), 1);
    // Custom is the last entry, but how many come before it depends on the levels offered, so its
    // index is taken from the count.
    tree->qualityViewController()->easyQualityList()->activated(tree->qualityViewController()->easyQualityList()->count() - 1);
    EXPECT_EQ(tree->qualityViewController()->currentID(), 7u);
    PrintDefaultPrinterNames::setForAllModes(kOffice);
    ASSERT_EQ(open(0), 1);
    EXPECT_EQ(tree->qualityViewController()->easyQualityList()->count(), 2);
}

TEST_F(Tree, EveryPopUpIsReadByItsRowsLabelAndItsValue)
{
    installAccessibleItems();
    ASSERT_EQ(open(0), 1);
    const auto read = [](QWidget* w, QAccessible::Text t) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
        return accessible ? accessible->text(t) : QStringLiteral("<none>");
    };
    QStringList names;
    // The search also finds pop-ups in rows that are closed or disabled at the moment, such as the
    // grayscale ones, so a new pop-up anywhere in the tree has to be added to the expected names,
    // in the order of the search.
    for (GXHUDPopUpButton* popUp : tree->view()->findChildren<GXHUDPopUpButton*>()) {
        names.append(read(popUp, QAccessible::Name));
        EXPECT_EQ(read(popUp, QAccessible::Value), popUp->currentText()) << names.back().toStdString();
    }
    // Each row's label, or for a pop-up beside a check box the box's caption; none by its value.
    EXPECT_EQ(names, (QStringList {QStringLiteral("Printer"), QStringLiteral("Paper Size"), QStringLiteral("Paper Type"),
                                   QStringLiteral("Paper Source"), QStringLiteral("Cartridge"), QStringLiteral("Quality"),
                                   QStringLiteral("Borderless"), QStringLiteral("Grayscale"), QStringLiteral("Direction"),
                                   QStringLiteral("Position"), QStringLiteral("Size")}));
    EXPECT_EQ(read(tree->grayBalanceList(), QAccessible::Value), QStringLiteral("Neutral"));
}

TEST(CustomQualitySliderCell, MapsTheTrackToFivePositions)
{
    const struct {
        double x;
        int position;
    } cases[] = {{0, 1}, {24, 1}, {26, 2}, {75, 2}, {76, 3}, {175, 4}, {176, 5}, {250, 5}};
    // On a track of 200 the five stops lie at 0, 50, 100, 150 and 200, and the borders halfway
    // between them at 25, 75, 125 and 175. A point exactly on a border belongs to the lower stop:
    // 75 gives 2 and 76 gives 3. Points beyond the end give the last stop.
    for (const auto& c : cases)
        EXPECT_EQ(CustomQualitySliderCell::sliderValueFromLocation(c.x, 200), c.position) << c.x;

    CustomQualitySliderCell cell;
    // Offers only ID 4, which is position 5, and ID 8, which is position 1; the three positions
    // between them cannot be chosen.
    cell.setSelectableValues({QVariantMap {{QStringLiteral("ItemID"), 4}}, QVariantMap {{QStringLiteral("ItemID"), 8}}});
    // Starts at -1 so that a 0, meaning no move, is known to have been written by the call.
    int moveTo = -1;
    // On the current position: tracking goes on; on an offered one: move and stop; on one not
    // offered: stay and stop.
    EXPECT_TRUE(cell.startTrackingAt(10, 200, 1, &moveTo));
    EXPECT_EQ(moveTo, 0);
    EXPECT_FALSE(cell.startTrackingAt(190, 200, 1, &moveTo));
    EXPECT_EQ(moveTo, 5);
    EXPECT_FALSE(cell.startTrackingAt(100, 200, 1, &moveTo));
    EXPECT_EQ(moveTo, 0);
    // While dragging, the return value itself is the new position, and 0 again means staying: x =
    // 100 is position 3, which is not offered, and x = 199 is position 5, which is.
    EXPECT_EQ(cell.continueTrackingAt(100, 200, 1), 0);
    EXPECT_EQ(cell.continueTrackingAt(199, 200, 1), 5);
}

TEST(PaperSizePopUp, StaysShutWithOneSize)
{
    PaperSizePopUpButton popUp;
    popUp.addItem(QStringLiteral("A4"));
    // The rule stays in force and follows the count: adding "Letter" further down unlocks the
    // pop-up with no second call.
    popUp.setDisabledWhenOneItem(true);
    EXPECT_TRUE(popUp.isLocked());
    EXPECT_FALSE(popUp.paperSizeCell()->drawsBezel(popUp.count()));
    // The call must have no effect, since a program can ask for the list without a mouse click.
    // Hover is ignored in the same way, so a locked pop-up does not look as if it could be opened.
    popUp.showPopup();
    EXPECT_FALSE(popUp.view()->isVisible());
    popUp.updateMouseEntered(true);
    EXPECT_FALSE(popUp.cell()->mouseEntered());
    popUp.addItem(QStringLiteral("Letter"));
    EXPECT_FALSE(popUp.isLocked());
    EXPECT_TRUE(popUp.paperSizeCell()->drawsBezel(popUp.count()));
    popUp.updateMouseEntered(true);
    EXPECT_TRUE(popUp.cell()->mouseEntered());
}

TEST(TreeGroup, StacksItsVisibleRowsAndShowsSeparatorsOfClosedExpanders)
{
    PrinterSettingTreeExpandView group;
    group.resize(200, 10);
    // A plain frame directly in the group is a backdrop: its 50 pixels do not count towards the
    // height, and it stays at the top while the rows are stacked over it.
    auto* background = new QFrame(&group);
    background->setGeometry(0, 0, 200, 50);
    auto* first = new QWidget(&group);
    first->setGeometry(0, 0, 200, 20);
    auto* expander = new GXExpander(&group);
    expander->setGeometry(0, 0, 200, 22);
    auto* separator = new QFrame(expander);
    separator->setGeometry(0, 21, 200, 1);
    auto* target = new QWidget(&group);
    target->setGeometry(0, 0, 200, 30);
    // Ties the 30 pixel target to the expander: it takes up room only while that is open. The
    // group is the delegate, so it lays itself out again when the state changes, which is why no
    // layout() call follows setExpand(true).
    expander->setTargetView(target);
    expander->setDelegate(&group);
    auto* hidden = new QWidget(&group);
    hidden->setGeometry(0, 0, 200, 40);
    hidden->hide();
    group.setBottomMargin(4);
    expander->closeExpand();
    group.layout();
    // The row and the expander, 20 + 22, plus the bottom margin. The closed target and the hidden
    // widget add nothing.
    EXPECT_EQ(group.frameHeight(), 20 + 22 + 4);
    EXPECT_EQ(expander->y(), 20);
    // The group is not shown in this test, so isVisible() would be false for everything;
    // isHidden() tells whether the widget itself was hidden.
    EXPECT_FALSE(separator->isHidden());
    expander->setExpand(true);
    EXPECT_EQ(group.frameHeight(), 20 + 22 + 30 + 4);
    EXPECT_EQ(target->y(), 42);
    EXPECT_TRUE(separator->isHidden());
    EXPECT_EQ(background->y(), 0);
}

TEST_F(Tree, APrinterWhoseSettingsCannotBeReadSaysWhatHappenedAndCannotPrint)
{
    const struct {
        int result;
        const char* text; // empty: no box
    } cases[] = {
        {OMRAResult::kNotAnswering, "The printer \"Fake Photo Printer\" stopped answering, so nothing was printed. Check "
                                    "that it is switched on and not busy, then try again."},
        {OMRAResult::kNoPrinter, "The printer \"Fake Photo Printer\" cannot be reached, so nothing was printed. Check "
                                 "that it is switched on and connected, then try again."},
        {OMRAResult::kCancelled, ""},
    };
    for (const auto& c : cases) {
        QList<OMRAFakePrinter> printers = fake->defaultPrinters();
        // Entry 0 is the system default, so the opening picks this printer without any name being
        // set, and then fails to read its settings.
        printers[0].prepareResult = c.result;
        fake->setPrinters(printers);
        // Made anew for each case, so a box from one case cannot be counted in the next.
        AlertAnswerer answerer;
        // Unreadable settings do not fail the opening: the tree still comes up, so the user can
        // choose another printer, and only printing is blocked.
        ASSERT_EQ(open(1, project("A4")), 1) << c.result;
        EXPECT_FALSE(tree->treeAvailability()->isAvailablePrint()) << c.result;
        // A cancelled read blocks printing as well but shows no box, since the empty list must
        // match exactly.
        const QStringList expected = qstrlen(c.text) ? QStringList {QString::fromUtf8(c.text)} : QStringList {};
        EXPECT_EQ(answerer.texts, expected) << c.result;
    }
    // Once it answers, the next opening reads it again and the project prints.
    fake->setPrinters(fake->defaultPrinters());
    AlertAnswerer answerer;
    ASSERT_EQ(open(1, project("A4")), 1);
    EXPECT_TRUE(tree->treeAvailability()->isAvailablePrint());
    EXPECT_TRUE(answerer.texts.isEmpty());
}

// The printers are looked for after the opening: until they come the pop-up says so and
// nothing can be printed; a printing system that says nothing, or has no printer, is told
// there with an offer to look again, which then finds what has come meanwhile.
TEST_F(Tree, SaysWhileItLooksForPrintersAndLooksAgainWhenAsked)
{
    auto popUpItems = [this] {
        QStringList items;
        for (int i = 0; i < tree->printerList()->count(); ++i)
            items << tree->printerList()->itemText(i);
        return items;
    };
    // Chooses the entry as a user would. Setting the index does not send activated, so the signal
    // is emitted by hand. The search must already be running when the signal returns, but not yet
    // be finished.
    auto lookAgain = [this] {
        GXHUDPopUpButton* list = tree->printerList();
        const int index = list->findText(QStringLiteral("Look for Printers Again"));
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
        EXPECT_TRUE(tree->isLookingForPrinters());
    };
    // The result arrives through the event loop, so events are processed until the search ends.
    // After 20 seconds the loop gives up, and the test fails on the result instead of hanging.
    auto waitForPrinters = [this] {
        QElapsedTimer waited;
        waited.start();
        while (tree->isLookingForPrinters() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return tree->printerSearchResult();
    };
    // Short enough to keep the test quick when the engine is silent. The value is static and would
    // outlast this test, so it is changed again once the last search has ended.
    OMRAPrinterWait::setTimeoutMsec(300);
    fake->setSilent(true);
    // Set up by hand, not through open(), because the test has to look at the tree before the
    // printer search has ended.
    tree = std::make_unique<PrinterSettingTreeController>();
    dialog.controller = tree.get();
    // Here 1 means only that the tree was set up and the search started; the outcome comes later
    // from printerSearchResult().
    ASSERT_EQ(tree->initializeByMode(0, folder), 1);
    EXPECT_TRUE(tree->isLookingForPrinters());
    EXPECT_EQ(popUpItems(), QStringList {QStringLiteral("Looking for printers…")});
    EXPECT_TRUE(tree->rowOf(tree->printerSearchNote())->isHidden());
    EXPECT_FALSE(tree->treeAvailability()->isAvailablePrint());
    EXPECT_FALSE(tree->rowOf(tree->paperSizePopUpButton())->isEnabled());

    EXPECT_EQ(waitForPrinters(), OMRAResult::kNotAnswering);
    EXPECT_EQ(popUpItems(), (QStringList {QStringLiteral("Not answering"), QStringLiteral("Look for Printers Again")}));
    EXPECT_EQ(tree->printerList()->currentText(), QStringLiteral("Not answering"));
    EXPECT_FALSE(tree->rowOf(tree->printerSearchNote())->isHidden());
    EXPECT_TRUE(tree->printerSearchNote()->text().startsWith(QLatin1String("The print system does not answer.")));
    EXPECT_FALSE(tree->treeAvailability()->isAvailablePrint());
    EXPECT_TRUE(dialog.calls.contains(QStringLiteral("searchEnded")));

    // It answers, with no printer.
    fake->setSilent(false);
    fake->setPrinters({});
    lookAgain();
    // The same code that open() returns for an empty printer list, and different from the result
    // for a system that does not answer, so the two cases can have different notes.
    EXPECT_EQ(waitForPrinters(), 0x78000002);
    EXPECT_EQ(popUpItems(), (QStringList {QStringLiteral("No printer found"), QStringLiteral("Look for Printers Again")}));
    EXPECT_TRUE(tree->printerSearchNote()->text().startsWith(QLatin1String("No printer is available.")));
    EXPECT_FALSE(tree->treeAvailability()->isAvailablePrint());

    // A printer was added meanwhile: it is chosen and its settings applied.
    fake->setPrinters(fake->defaultPrinters());
    // The earlier searches also logged "searchEnded", so the log is emptied to prove that this
    // search reports its end too.
    dialog.calls.clear();
    lookAgain();
    EXPECT_EQ(waitForPrinters(), 1);
    OMRAPrinterWait::setTimeoutMsec(0);
    // The real printers replace the status line and the offer to look again; neither may remain as
    // something to choose.
    EXPECT_EQ(popUpItems(), (QStringList {kPhoto, kOffice}));
    EXPECT_TRUE(tree->rowOf(tree->printerSearchNote())->isHidden());
    EXPECT_EQ(tree->treeValue()->printerNameValue(), kPhoto);
    EXPECT_TRUE(tree->treeAvailability()->isAvailablePrint());
    EXPECT_TRUE(tree->rowOf(tree->paperSizePopUpButton())->isEnabled());
    EXPECT_FALSE(tree->paperSizePopUpButton()->currentText().isEmpty());
    EXPECT_TRUE(dialog.calls.contains(QStringLiteral("searchEnded")));
}
