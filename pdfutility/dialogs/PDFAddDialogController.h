// Asks for the existing PDF behind whose pages the save dialog adds the new ones: opens the
// file chooser, checks the chosen file and hands it back (result 1), or explains why it
// cannot be used and ends with 0, posting "Notify_PDFAddCancel" with the dialog as sender.
#pragma once

#include "pdfutility/dialogs/PDFAddDialog.h"

#include <QPointer>

#include <memory>

class PDFAddDialogController {
public:
    static constexpr const char* kCancelNotification = "Notify_PDFAddCancel";

    PDFAddDialogController();
    ~PDFAddDialogController();

    PDFAddDialog* window() const { return m_window.get(); }
    void setParentWindow(QWidget* parent) { m_parentWindow = parent; }
    void setCentering(bool centering) { m_centering = centering; }
    // Beeps, then runs the dialog modally; resultCode is 1 when a PDF was accepted.
    void showWindow();
    int resultCode() const { return m_resultCode; }

    void selectAddButtonAction();
    void cancelButtonAction();
    void cancel();

private:
    void endModal(int code);

    std::unique_ptr<PDFAddDialog> m_window;
    QPointer<QWidget> m_parentWindow;
    bool m_centering = false;
    int m_resultCode = 0;
};
