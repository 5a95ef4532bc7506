// What the print plug-in's tests share: a stand-in print dialog that records the refreshes it
// is asked for and the fake printer engine, beside PrintTestCommon.h.
#pragma once

#include "printplugin/tests/PrintTestCommon.h"

#include "printplugin/base/IPrintDialog.h"
#include "printplugin/tree/PrinterSettingTreeController.h"

#include "common/contract/PlaceHolderView.h"

#include "printengine/common/OMRAFakeControl.h"
#include "printengine/helper/OMRAManagerHelper.h"
#include "printengine/mac/OMRAEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

class TestPrintDialog : public IPrintDialog {
public:
    TestPrintDialog() { IPrintDialog::setShared(this); }
    ~TestPrintDialog() override { IPrintDialog::setShared(nullptr); }

    PrinterSettingTreeController* treeController() const override { return controller; }
    PlaceHolderView* printerSettingView() const override { return const_cast<PlaceHolderView*>(&holder); }
    unsigned totalPageCount() const override { return pages; }
    void printerSettingsWillUpdate() override { calls << QStringLiteral("willUpdate"); }
    void printerSettingsDidUpdate() override { calls << QStringLiteral("didUpdate"); }
    void updatePrintRangeSettings() override { calls << QStringLiteral("printRange"); }
    void updateEdgeToEdgeSettings(int on) override { calls << QStringLiteral("edgeToEdge %1").arg(on); }
    void updateIsConfigurableEdgeToEdge(bool on) override { calls << QStringLiteral("configurableEdgeToEdge %1").arg(on); }
    void updatePreview() override { calls << QStringLiteral("preview"); }
    void updateDatePrintSettings() override { calls << QStringLiteral("date"); }
    void updateMonochromeSettings() override { calls << QStringLiteral("monochrome"); }
    void printerSearchDidEnd() override { calls << QStringLiteral("searchEnded"); }

    PrinterSettingTreeController* controller = nullptr;
    PlaceHolderView holder;
    unsigned pages = 5;
    QStringList calls;
};

// The fake back end with its default printers, and no use of the manager left over.
inline OMRAFakeControl* resetFakeEngine()
{
    while (OMRAManagerHelper::useCount() > 0)
        OMRAManagerHelper::terminate();
    OMRAEngine::shared().setBackendName(QStringLiteral("fake"));
    auto* fake = dynamic_cast<OMRAFakeControl*>(OMRAEngine::shared().backend());
    if (fake) {
        fake->setPrinters(fake->defaultPrinters());
        fake->setSilent(false);
        fake->clearCalls();
    }
    return fake;
}

// Opens the tree in `mode` and waits for its printers, as a dialog's user does; the search's
// result (1, 0x78000002 no printer, ...), else the code the opening refused with, or 0 when the
// search had not ended after `msec`.
inline int openTree(PrinterSettingTreeController* tree, int mode, const QString& folder, int msec = 20000)
{
    const int opened = tree->initializeByMode(mode, folder);
    if (opened != 1)
        return opened;
    QElapsedTimer waited;
    waited.start();
    while (tree->isLookingForPrinters()) {
        if (waited.elapsed() > msec)
            return 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return tree->printerSearchResult();
}
