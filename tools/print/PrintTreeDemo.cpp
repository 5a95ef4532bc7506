// The printer-settings tree in a bare window, against the printers of the chosen engine back
// end:
//   lumeno-print-tree [--backend fake|cups] [--mode 0|1|2] [--folder <settings folder>]
//                     [--shot <file.png>] [--quit-after <ms>]
// With --shot the window is grabbed into the PNG once it has shown, and the program quits.
// Printers reached directly come from LUMENO_IPP_PRINTERS ("Name=ipp://host:port/path").
#include "printplugin/base/IPrintDialog.h"
#include "printplugin/content/PrintContentInfo.h"
#include "printplugin/tree/PrinterSettingTreeController.h"

#include "common/contract/PlaceHolderView.h"

#include "printengine/mac/OMRAEngine.h"

#include "platform/core/CommandLine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The window stands in for a print dialog: it holds the tree and logs the refreshes it gets.
class DemoDialog : public QWidget, public IPrintDialog {
public:
    // Everything built here is parented to the dialog, directly or through its layout, so Qt
    // deletes it with the dialog. The tree holder takes the stretch and the log line keeps a fixed
    // 22 pixels: at the 284 by 600 size main sets, the tree gets 578 pixels of height, just above
    // its minimum of 560.
    DemoDialog()
    {
        setWindowTitle(QStringLiteral("Printer settings"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_holder = new PlaceHolderView(this);
        m_holder->setMinimumSize(284, 560);
        column->addWidget(m_holder, 1);
        m_log = new QLabel(this);
        m_log->setStyleSheet(QStringLiteral("QLabel { background: #202020; color: #c8c8c8; padding: 4px; font-size: 10px; }"));
        m_log->setFixedHeight(22);
        column->addWidget(m_log);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(38, 38, 38));
        setPalette(pal);
        setAutoFillBackground(true);
    }

    // Null until main stores the controller, which is constructed after the dialog.
    PrinterSettingTreeController* treeController() const override { return controller; }
    PlaceHolderView* printerSettingView() const override { return m_holder; }
    // The interface wants a changeable widget from a const method, hence the cast; the dialog in
    // main is itself not const.
    QWidget* dialogWindow() const override { return const_cast<DemoDialog*>(this); }
    // A fixed figure, since no document stands behind the window.
    unsigned totalPageCount() const override { return 4; }
    // Like the three updates below, this redraws nothing and leaves a word in the log line, which
    // shows that a changed setting has reached the dialog.
    void updatePreview() override { note(QStringLiteral("preview")); }
    void updateMonochromeSettings() override { note(QStringLiteral("monochrome")); }
    void updateDatePrintSettings() override { note(QStringLiteral("date stamp")); }
    void updatePrintRangeSettings() override { note(QStringLiteral("print range")); }

    // Not owned: it points at a local variable of main that is destroyed before the dialog.
    PrinterSettingTreeController* controller = nullptr;

private:
    // Replaces the text, so when one change sets off several refreshes the last one stays visible.
    void note(const QString& what) { m_log->setText(QStringLiteral("Dialog refreshed: ") + what); }

    PlaceHolderView* m_holder;
    QLabel* m_log;
};

} // namespace

const char* const kUsage =
    "usage: lumeno-print-tree [--backend fake|cups] [--mode N] [--folder F] [--project PAPER] [--details]\n"
    "                         [--shot file.png]\n"
    "Shows the printer-settings tree in a bare window.\n";

int main(int argc, char** argv)
{
    // Runs before QApplication is constructed, so a request answered here ends the program without
    // starting the GUI.
    if (const auto answered = platform::CommandLine::answerStandardOptions("lumeno-print-tree", argc, argv, kUsage))
        return *answered;
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("backend"), QStringLiteral("Engine back end."), QStringLiteral("name"), QStringLiteral("fake")});
    parser.addOption({QStringLiteral("mode"), QStringLiteral("Print mode."), QStringLiteral("mode"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("folder"), QStringLiteral("Print-settings folder."), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Screenshot file."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("details"), QStringLiteral("Open the detailed settings.")});
    parser.addOption({QStringLiteral("project"), QStringLiteral("Project paper size (mode 1)."), QStringLiteral("paper"), QStringLiteral("4x6")});
    // parse() reports a bad option through its result, where process() would print its own message
    // and exit; this way refusals share the usage text.
    if (!parser.parse(QApplication::arguments()))
        return platform::CommandLine::refuse("lumeno-print-tree", qPrintable(parser.errorText()), kUsage);
    if (!parser.positionalArguments().isEmpty())
        return platform::CommandLine::refuse("lumeno-print-tree", "it takes no files", kUsage);

    // The back end is chosen before the controller below is constructed and initialised.
    OMRAEngine::shared().setBackendName(parser.value(QStringLiteral("backend")));
    // Deleted with its contents when main returns, so settings saved without --folder do not
    // outlive the run. It has to be declared here, outside any inner block, because the tree uses
    // the path until the end.
    QTemporaryDir scratch;
    const QString folder = parser.isSet(QStringLiteral("folder")) ? parser.value(QStringLiteral("folder")) : scratch.path();
    QDir().mkpath(folder);

    DemoDialog dialog;
    // The dialog is registered before the controller exists, so it can already be found while the
    // tree is being built.
    IPrintDialog::setShared(&dialog);
    PrinterSettingTreeController controller;
    dialog.controller = &controller;
    // toInt gives 0 for text that is no number, so such a value opens mode 0.
    const int mode = parser.value(QStringLiteral("mode")).toInt();
    // Mode 1 gets a made-up project, which has to be handed over before initializeByMode builds
    // the tree.
    if (mode == 1) {
        auto content = std::make_shared<PrintContentInfo>();
        content->initWithContentName(QStringLiteral("Demo project"), 2, parser.value(QStringLiteral("project")), false,
                                     {QStringLiteral("Photo")}, 3, false);
        content->setPositioningInfo(std::make_shared<PositioningInfo>(QImage(), -3000, 3000, -2000, 2000));
        controller.setPrintContentInfo(content);
    }
    // The value 1 means success. Anything else is printed as unsigned hex, so -1 would read
    // 0xFFFFFFFF.
    const int result = controller.initializeByMode(mode, folder);
    if (result != 1) {
        std::fprintf(stderr, "lumeno-print-tree: the tree did not open (0x%08X)\n", unsigned(result));
        IPrintDialog::setShared(nullptr);
        return 1;
    }
    // The window is not shown yet, so a visibility test would fail for every widget; isHidden
    // singles out an expander that was hidden explicitly.
    if (parser.isSet(QStringLiteral("details")) && !controller.detailExpander()->isHidden())
        controller.detailExpander()->setExpand(true);
    dialog.resize(284, 600);
    dialog.show();
    if (parser.isSet(QStringLiteral("shot"))) {
        const QString shot = parser.value(QStringLiteral("shot"));
        QTimer::singleShot(600, &app, [&] {
            dialog.grab().save(shot);
            controller.treeValue()->saveUserSettings();
            app.quit();
        });
    }
    const int code = app.exec();
    // Cleared while dialog and controller both still exist, so nothing can reach them through the
    // shared pointer during their destruction. The early return above does the same.
    IPrintDialog::setShared(nullptr);
    return code;
}
