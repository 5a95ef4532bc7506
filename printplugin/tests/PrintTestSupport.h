// What the print plug-in's tests share: a stand-in print dialog that records the refreshes it
// is asked for, an answerer that clicks away every message box and keeps its text, the
// residence region, and the fake printer engine.
#pragma once

#include "printplugin/base/IPrintDialog.h"
#include "printplugin/tree/PrinterSettingTreeController.h"

#include "common/contract/PlaceHolderView.h"
#include "common/settings/GXFolderPath.h"
#include "common/ui/AlertPanel.h"

#include "printengine/common/OMRAFakeControl.h"
#include "printengine/helper/OMRAManagerHelper.h"
#include "printengine/mac/OMRAEngine.h"

#include "platform/core/PropertyList.h"

#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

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

    PrinterSettingTreeController* controller = nullptr;
    PlaceHolderView holder;
    unsigned pages = 5;
    QStringList calls;
};

// Clicks the default button of every message box that shows, keeping its text.
class AlertAnswerer {
public:
    AlertAnswerer()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* panel = dynamic_cast<AlertPanel*>(QApplication::activeModalWidget());
            if (panel && panel->isVisible() && panel->defaultButton()) {
                texts << panel->messageLabel()->text();
                panel->defaultButton()->click();
            }
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// The user's residence region ("JP", "US", ...).
inline void setResidence(const QString& area)
{
    const QString path = GXFolderPath::usersRegionPlistFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    platform::PropertyList::writeFile(path, QVariantMap {{QStringLiteral("Region"), QVariantMap {{QStringLiteral("AREA"), area}}}});
}

// The fake back end with its default printers, and no use of the manager left over.
inline OMRAFakeControl* resetFakeEngine()
{
    while (OMRAManagerHelper::useCount() > 0)
        OMRAManagerHelper::terminate();
    OMRAEngine::shared().setBackendName(QStringLiteral("fake"));
    auto* fake = dynamic_cast<OMRAFakeControl*>(OMRAEngine::shared().backend());
    if (fake) {
        fake->setPrinters(fake->defaultPrinters());
        fake->clearCalls();
    }
    return fake;
}
