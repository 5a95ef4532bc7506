// The controller of the application-modal print dialog that the image, project and PDF
// modes share. It runs one dialog (printer engine taken, mode filled in, settings tree
// initialised, window shown modally), owns the printer-settings tree, and runs the print
// flow behind the Print button: checks, the mode's page view, printing through the engine,
// messages and the saving of the settings. One controller exists at a time, made for a run
// and destroyed after it; the plug-in's objects reach it through sharedInstance().
//
// Status codes: 1 success, else a message code (0x78 warning, 0x7A information, 0x82 error)
// or an engine result that the messages convert. Modal results: 1 printed, 0 cancelled,
// -1 closed after an error.
//
// Main thread only.
#pragma once

#include "printplugin/base/IPrintDialog.h"
#include "printplugin/page/PrintPageBase.h"

#include "common/ui/ModalWindowController.h"

#include <QPointer>
#include <QWidget>
#include <QRect>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <vector>

class PlaceHolderView;
class PrintDialog;
class PrintPageBase;
class QLabel;
class QPushButton;
class QWidget;

class PrintDialogControllerBase : public ModalWindowController, public IPrintDialog {
public:
    static constexpr int kNoMode = 0x7FFFFFFF;
    static constexpr int kResultPrinted = 1;
    static constexpr int kResultCancelled = 0;
    static constexpr int kResultError = -1;
    // The page-image file that page code may leave in the settings folder.
    static constexpr const char* kTemporaryPageImageName = "tempPrintHelperPageImage.tiff";

    using Factory = std::function<std::unique_ptr<PrintDialogControllerBase>()>;

    ~PrintDialogControllerBase() override;

    // One dialog of the controller `make` creates, with the mode's input; true when printed.
    static bool showDialogWithDialogInfo(const Factory& make, const std::any& info, QWidget* ownerWindow,
                                         const QString& directory);
    // Makes the shared controller with `make` unless one exists; answers the shared one.
    static PrintDialogControllerBase* initializeController(const Factory& make);
    static PrintDialogControllerBase* sharedInstance();
    // Destroys the shared controller.
    static void terminate();

    // --- Hooks of the modes ---
    virtual int setDialogInfo(const std::any& info);
    virtual void initializeInEachMode() {}
    virtual void finalizeInEachMode() {}
    virtual void initializePreviewArea() = 0;
    // The print job's page view; null when the mode makes none.
    virtual std::unique_ptr<PrintPageBase> makePrintPage() { return nullptr; }
    // The pages the job prints: first page (1-based) and count.
    virtual void getPageRange(int* location, int* length);
    virtual int prePrintAction();
    virtual int printAction(int status);
    virtual void postPrintAction(int status);
    virtual int printMode() const { return kNoMode; }
    // Whether the mode has something to print now; the Print button is on while it has and the
    // settings allow printing (a printer that can be reached, a paper size it offers).
    virtual bool hasSomethingToPrint() const { return true; }
    void updatePrintButton();

    // --- IPrintDialog ---
    PrinterSettingTreeController* treeController() const override { return m_treeController.get(); }
    PlaceHolderView* printerSettingView() const override { return m_printerSettingView; }
    QWidget* dialogWindow() const override;
    QWidget* parentWindow() const override { return ModalWindowController::parentWindow(); }

    // --- Actions ---
    void printButton();
    virtual void cancelButton();
    // The total sheets shown; the figure grows to the left, 9 points a digit.
    void moveTotalNumCopies(unsigned total);
    void setTotalNumCopiesText(unsigned total);
    static int totalNumCopiesShift(unsigned total);

    QString userSettingDirectory() const { return m_userSettingDirectory; }
    void setUserSettingDirectory(const QString& folder) { m_userSettingDirectory = folder; }
    QString printExceptionName() const { return m_printExceptionName; }
    void setPrintExceptionName(const QString& name) { m_printExceptionName = name; }

    // Runs `work` in a turn of the event loop after the running dialog's window was first drawn
    // (at once when it has been, or when the dialog is not run), so that what is slow to make
    // does not hold the window off the screen.
    void afterWindowShown(std::function<void()> work);
    bool windowWasShown() const { return m_windowDrawn; }
    // The same, once the printers have also been looked for (found or not): for what is drawn
    // on the printer's paper, so that it is drawn once.
    void afterPrintersSettled(std::function<void()> work);
    bool printersSettled() const { return m_printersSettled; }
    // The tree has looked for the printers: the Print button and the mode follow.
    void printerSearchDidEnd() override;
    // A printer's settings came, at the opening or after looking again: what the mode shows
    // of them follows. Nothing by default.
    virtual void printerSettingsDidArrive() {}
    // The mode's first preview waits for the window to be drawn (and, where it is drawn on
    // the printer's paper, for the printer).
    bool isPreviewPending() const { return m_previewPending; }

    PrintDialog* printDialog() const;
    QPushButton* printPushButton() const { return m_printPushButton; }
    QPushButton* cancelPushButton() const { return m_cancelPushButton; }
    QLabel* totalNumCopiesValue() const { return m_totalValue; }
    QLabel* totalNumCopiesTitle() const { return m_totalTitle; }

protected:
    PrintDialogControllerBase();

    // The mode's part of the window, left of the settings tree.
    virtual QWidget* makeModeArea(QWidget* parent) = 0;
    // What the settings had to say while they were made is said over the window now shown.
    void modalLoopDidStart() override;

    bool m_previewPending = false;

private:
    bool loadWindow();
    void runAfterShown();
    void runAfterPrinters();
    void deleteTemporaryPageImage() const;

    std::unique_ptr<PrinterSettingTreeController> m_treeController;
    PlaceHolderView* m_printerSettingView = nullptr;
    QLabel* m_totalTitle = nullptr;
    QLabel* m_totalValue = nullptr;
    QRect m_totalTitleRect;
    QRect m_totalValueRect;
    QString m_totalFormat;
    QPushButton* m_printPushButton = nullptr;
    bool m_windowDrawn = false;
    // Set when the dialog is run: work handed to afterWindowShown waits for the first drawing.
    bool m_waitForDrawing = false;
    std::vector<std::function<void()>> m_afterShown;
    bool m_printersSettled = false;
    std::vector<std::function<void()>> m_afterPrinters;
    QPushButton* m_cancelPushButton = nullptr;
    QString m_userSettingDirectory;
    QString m_printExceptionName;
};
