// The printer-settings tree against IPP printers reached through CUPS: what the printer does
// not have is locked, and the values set in the tree are the job's attributes.
#include "printplugin/paper/GXPaperSizeResources.h"
#include "printplugin/paper/GXPaperTypeResources.h"
#include "printplugin/tests/CupsTestSupport.h"
#include "printplugin/tree/PrinterSettingTreeRange.h"

#include "printengine/tests/TestPrintView.h"

#include "platform/testsupport/IppTestPrinter.h"
#include "platform/testsupport/PrivateCupsd.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::IppTestPrinter;

namespace {

class CupsTree : public ::testing::Test {
protected:
    testsupport::TempHome home;
    testsupport::ScopedEnv env;
    IppTestPrinter photo {QStringLiteral("Photo"), IppTestPrinter::photoPrinterAttributes()};
    TestPrintDialog dialog;
    std::unique_ptr<PrinterSettingTreeController> tree;

    void SetUp() override
    {
        QString missing;
        if (!IppTestPrinter::isAvailable(&missing))
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        QString error;
        ASSERT_TRUE(useIppPrinter(photo, env, &error)) << error.toStdString();
        OMRAManagerHelper::instance();
        tree = std::make_unique<PrinterSettingTreeController>();
        dialog.controller = tree.get();
        ASSERT_EQ(openTree(tree.get(), 0, home.path()), 1);
    }
    void TearDown() override
    {
        tree.reset();
        while (OMRAManagerHelper::useCount() > 0)
            OMRAManagerHelper::terminate();
    }
    bool available(const char* flag) const { return tree->treeAvailability()->flag(QLatin1String(flag)); }
};

} // namespace

TEST_F(CupsTree, OffersWhatThePrinterHasAndLocksTheRest)
{
    EXPECT_EQ(tree->treeValue()->printerNameValue(), QStringLiteral("Photo"));
    // A4, Letter and 4x6 of the printer's sizes are image-printing sizes here (L is not); the
    // printer's own default, A4 with all its media, comes first.
    QList<quint32> sizes = tree->treeRange()->paperSizeRangeController()->itemIDs();
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (QList<quint32> {3, 13, 52}));
    EXPECT_EQ(tree->treeValue()->paperSizeValue().toUInt(), 3u);
    EXPECT_EQ(tree->treeRange()->mediaRangeController()->itemIDs(), (QList<quint32> {0, 22, 28, 42}));
    // No cartridge and no gray balance in CUPS; grayscale can be chosen.
    EXPECT_TRUE(tree->treeRange()->cartridgeRangeController()->isEmpty());
    EXPECT_FALSE(available("isAvailableCartridgeGroup"));
    EXPECT_FALSE(available("isAvailableGraybalanceGroup"));
    EXPECT_TRUE(available("isAvailableGrayscaleTree"));
    EXPECT_TRUE(available("isAvailableEdgeToEdgeTree"));
    EXPECT_EQ(tree->treeRange()->edgeOverRangeController()->count(), 1);
    EXPECT_EQ(tree->treeRange()->easyQualityRangeController()->count(), 3);
    ASSERT_TRUE(tree->treeValue()->paperInfo());
    // Image printing is landscape: the sheet turned. 4x6 takes photo papers only.
    EXPECT_EQ(tree->treeValue()->paperInfo()->paperArea().size().toSize(), QSize(842, 595));
    tree->treeValue()->setPaperSizeValue(qulonglong(52));
    EXPECT_EQ(tree->treeRange()->mediaRangeController()->itemIDs(), (QList<quint32> {22, 28, 42}));
    EXPECT_EQ(tree->treeValue()->paperInfo()->paperArea().size().toSize(), QSize(432, 288));
}

TEST_F(CupsTree, TheTreesValuesAreTheJobsAttributes)
{
    PrinterSettingTreeValue* v = tree->treeValue();
    v->setPaperSizeValue(qulonglong(52));
    v->setMediaValue(qulonglong(22));
    v->setPaperSourceValue(qulonglong(4));
    v->setEnableGrayscalePrintValue(true);
    v->setEnableEdgeToEdgeValue(false);
    EXPECT_EQ(v->paperInfo()->imageableArea().size().toSize(), QSize(415, 271)); // 6x4 in less 3 mm each side

    TestPrintView view(1, QSizeF(432, 288));
    ASSERT_EQ(tree->getCurrentPrinterHelper()->startPrint(&view), 1);
    const QStringList documents = photo.documents(1);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(pdfFacts(documents.first()).mediaBox, QRectF(0, 0, 432, 288));
    const int job = QFileInfo(documents.first()).fileName().section(QLatin1Char('-'), 0, 0).toInt();
    const QMap<QString, QString> attributes = photo.jobAttributes(job);
    EXPECT_EQ(attributes.value(QStringLiteral("print-color-mode")), QStringLiteral("monochrome"));
    EXPECT_EQ(attributes.value(QStringLiteral("orientation-requested")), QStringLiteral("landscape"));
    const QString media = attributes.value(QStringLiteral("media-col"));
    for (const char* part : {"x-dimension=10160", "media-type=photographic-glossy", "media-source=rear", "media-left-margin=300"})
        EXPECT_TRUE(media.contains(QLatin1String(part))) << media.toStdString() << " lacks " << part;
}

TEST(CupsTreeOfAQueue, WithNothingSavedStartsFromThePrintersDefaults)
{
    QString missing;
    if (!IppTestPrinter::isAvailable(&missing) || !testsupport::PrivateCupsd::canAddQueues(&missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    // ippeveprinter's own office printer, on Letter plain paper, added as users add a queue:
    // the scheduler lists its sizes and types smallest and first in the alphabet first
    // (Envelope #10, Card Stock) and names no default type.
    testsupport::TempHome home;
    testsupport::ScopedEnv env;
    IppTestPrinter office {QStringLiteral("Office")};
    testsupport::PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(office.start(&error)) << error.toStdString();
    ASSERT_TRUE(cupsd.start({}, &error)) << error.toStdString();
    ASSERT_TRUE(cupsd.addQueue(QStringLiteral("Office_Queue"), office.uri(), &error, true)) << error.toStdString();
    setResidence(QStringLiteral("US"));
    GXPaperSizeResources::reload();
    GXPaperTypeResources::reload();
    env.set("CUPS_SERVER", cupsd.server());
    env.set("LUMENO_IPP_PRINTERS", QString());
    OMRAEngine::shared().setBackendName(QStringLiteral("cups"));
    const quint32 letter = 13, plain = 0;
    for (const int mode : {2, 0}) {
        SCOPED_TRACE(mode == 2 ? "PDF" : "photos");
        TestPrintDialog dialog;
        OMRAManagerHelper::instance();
        auto tree = std::make_unique<PrinterSettingTreeController>();
        dialog.controller = tree.get();
        ASSERT_EQ(openTree(tree.get(), mode, home.path()), 1);
        EXPECT_NE(tree->treeRange()->paperSizeRangeController()->itemIDs().value(0), letter) << "not merely the first";
        EXPECT_EQ(tree->treeValue()->paperSizeValue().toUInt(), letter);
        EXPECT_EQ(tree->treeValue()->mediaValue().toUInt(), plain);
        tree.reset();
        while (OMRAManagerHelper::useCount() > 0)
            OMRAManagerHelper::terminate();
    }
}
