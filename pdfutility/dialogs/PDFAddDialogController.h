// Asks for the existing PDF behind whose pages the save dialog adds the new ones: opens the
// file chooser, checks the chosen file and hands it back (result 1), or explains why it
// cannot be used and ends with 0, posting "Notify_PDFAddCancel" with the dialog as sender.
#pragma once

#include "common/ui/ModalWindowController.h"
#include "pdfutility/dialogs/PDFAddDialog.h"

class PDFAddDialogController : public ModalWindowController {
public:
    static constexpr const char* kCancelNotification = "Notify_PDFAddCancel";

    PDFAddDialogController();
    ~PDFAddDialogController() override;

    PDFAddDialog* window() const { return static_cast<PDFAddDialog*>(ModalWindowController::window()); }
    // Beeps, then runs the dialog modally; resultCode is 1 when a PDF was accepted.
    void showWindow() override;

    void selectAddButtonAction();
    void cancelButtonAction();
    void cancel();
};
