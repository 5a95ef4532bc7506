/*
 * Runs the small dialog that asks for an existing PDF and ends its modal loop with 1 and a stored
 * path, or with 0. The add button opens a file chooser, and the chosen file passes through a chain
 * of checks that fills a message key; an empty key means accepted. Whatever does not end in
 * acceptance goes through cancel(), which notifies the observers first and then stops the loop.
 */
#include "pdfutility/dialogs/PDFAddDialogController.h"

#include "common/ui/FileChooser.h"
#include "common/ui/FileChooserDialog.h"
#include "common/ui/MessageUtility.h"
#include "common/util/FileUtility.h"
#include "pdfutility/PdfUtilityFramework.h"
#include "pdfutility/capture/DRFCaptureUtility.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StandardFolders.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>

PDFAddDialogController::PDFAddDialogController()
{
    setWindow(std::make_unique<PDFAddDialog>());
    PDFAddDialog* dialog = window();
    QObject::connect(dialog->addButton(), &QPushButton::clicked, dialog, [this] { selectAddButtonAction(); });
    QObject::connect(dialog->cancelButton(), &QPushButton::clicked, dialog, [this] { cancelButtonAction(); });
}

PDFAddDialogController::~PDFAddDialogController() = default;

void PDFAddDialogController::showWindow()
{
    QApplication::beep();
    ModalWindowController::showWindow();
}

void PDFAddDialogController::cancel()
{
    // Posted before the loop stops, with the dialog as sender, so an observer can tell this
    // dialog's cancel from another's.
    platform::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(kCancelNotification),
                                                                   window());
    stopModalWithCode(0);
}

void PDFAddDialogController::cancelButtonAction()
{
    cancel();
    window()->hide();
}

void PDFAddDialogController::selectAddButtonAction()
{
    FileChooserDialog chooser(window(), pdfutilityframework::localizedString(QStringLiteral("IDS_MSG_OPENPANEL_TITLE")));
    chooser.setObjectName(QStringLiteral("PDFAddOpenPanel"));
    FileChooser::restrict(&chooser); // no folder creation
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilter(QStringLiteral("PDF (*.pdf *.PDF)"));
    const QString start = window()->openPath();
    chooser.setDirectory(start.isEmpty() ? platform::StandardFolders::homeFolder() : start);
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        const QString path = chooser.selectedFiles().constFirst();
        // The checks go from cheap to costly, and the first failure decides: the file is opened as
        // a PDF only once it is known to exist and be readable.
        QString message;
        if (!FileUtility::fileExistsAtPath(path) || FileUtility::isHiddenFileAtPath(path)
            || !FileUtility::hasReadablePermissionAtPath(path)) {
            message = QStringLiteral("IDS_ERROR_INVALID_IMAGES_ALL");
        } else if (!VWNWUtility::isDRFPDF(path)) {
            message = QStringLiteral("IDS_SAVEPDF_MSG_26");
        } else {
            // Bit 0x10 outranks 0x1: 0x11 gives the invalid-file message, 0x1 alone the other, and
            // 0x2 alone lets the file pass.
            const int check = DRFCaptureUtility::isValidSizeAtPath(path, true);
            if (check & 0x10)
                message = QStringLiteral("IDS_ERROR_INVALID_IMAGES_ALL");
            else if (check & 0x1)
                message = QStringLiteral("IDS_ZNVEX_MSG_105");
        }
        if (message.isEmpty()) {
            window()->setSelectedPDFFilePath(path);
            stopModalWithCode(1);
            return;
        }
        MessageUtility::showMessage(pdfutilityframework::localizedString(message),
                                    pdfutilityframework::localizedString(QStringLiteral("IDS_OK")), QString(), QString(),
                                    MessageUtility::kIconWarning, nullptr);
    }
    // Reached by a dismissed chooser and by a refused file, so a refusal ends the dialog too.
    cancel();
}
