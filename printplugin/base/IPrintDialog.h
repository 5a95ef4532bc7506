// What the printer-settings tree and the print services ask of the open print dialog: the
// holder of the tree's view, the page count, and the refreshes a settings change calls for.
// The print dialog of a run implements it and makes itself the shared dialog for the run;
// every refresh has a default that does nothing, so a dialog answers only those it has.
#pragma once

class PlaceHolderView;
class PrinterSettingTreeAvailability;
class PrinterSettingTreeController;
class PrinterSettingTreeRange;
class PrinterSettingTreeValue;
class QWidget;

class IPrintDialog {
public:
    virtual ~IPrintDialog() = default;

    // The dialog of the current run, or null between runs.
    static IPrintDialog* shared();
    static void setShared(IPrintDialog* dialog);

    virtual PrinterSettingTreeController* treeController() const = 0;
    // The holder the tree's view goes into.
    virtual PlaceHolderView* printerSettingView() const { return nullptr; }
    // The dialog's window and its parent window, for message boxes.
    virtual QWidget* dialogWindow() const { return nullptr; }
    virtual QWidget* parentWindow() const { return nullptr; }
    virtual unsigned totalPageCount() const { return 0; }

    virtual void printerSettingsWillUpdate() {}
    virtual void printerSettingsDidUpdate() {}
    virtual void updatePrintRangeSettings() {}
    virtual void updateEdgeToEdgeSettings(int enabled) { (void)enabled; }
    virtual void updateIsConfigurableEdgeToEdge(bool configurable) { (void)configurable; }
    virtual void updatePreview() {}
    virtual void updateDatePrintSettings() {}
    virtual void updateMonochromeSettings() {}
    // The tree has looked for the printers, found or not, and shows what it found.
    virtual void printerSearchDidEnd() {}

    // The tree's objects, through its controller; null without one.
    PrinterSettingTreeValue* sharedTreeValue() const;
    PrinterSettingTreeRange* sharedTreeRange() const;
    PrinterSettingTreeAvailability* sharedTreeAvailability() const;
};
