#include "pdfutility/dialogs/PDFAddDialogController.h"

#include "common/util/FileUtility.h"
#include "pdfutility/PdfUtilityFramework.h"
#include "pdfutility/capture/DRFCaptureUtility.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "pdfutility/support/DialogSupport.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StandardFolders.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>

PDFAddDialogController::PDFAddDialogController()
    : m_window(std::make_unique<PDFAddDialog>())
{
    QObject::connect(m_window->addButton(), &QPushButton::clicked, m_window.get(), [this] { selectAddButtonAction(); });
    QObject::connect(m_window->cancelButton(), &QPushButton::clicked, m_window.get(), [this] { cancelButtonAction(); });
}

PDFAddDialogController::~PDFAddDialogController() = default;

void PDFAddDialogController::showWindow()
{
    QApplication::beep();
    m_resultCode = 0;
    m_resultCode = pdfdialog::runModal(m_window.get(), m_parentWindow, m_centering);
}

void PDFAddDialogController::endModal(int code)
{
    m_resultCode = code;
    m_window->done(code);
}

void PDFAddDialogController::cancel()
{
    platform::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(kCancelNotification),
                                                                   m_window.get());
    endModal(0);
}

void PDFAddDialogController::cancelButtonAction()
{
    cancel();
    m_window->hide();
}

void PDFAddDialogController::selectAddButtonAction()
{
    QFileDialog chooser(m_window.get(), pdfutilityframework::localizedString(QStringLiteral("IDS_MSG_OPENPANEL_TITLE")));
    chooser.setObjectName(QStringLiteral("PDFAddOpenPanel"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setOption(QFileDialog::ReadOnly); // no folder creation
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilter(QStringLiteral("PDF (*.pdf *.PDF)"));
    const QString start = m_window->openPath();
    chooser.setDirectory(start.isEmpty() ? platform::StandardFolders::homeFolder() : start);
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        const QString path = chooser.selectedFiles().constFirst();
        QString message;
        if (!FileUtility::fileExistsAtPath(path) || FileUtility::isHiddenFileAtPath(path)
            || !FileUtility::hasReadablePermissionAtPath(path)) {
            message = QStringLiteral("IDS_ERROR_INVALID_IMAGES_ALL");
        } else if (!VWNWUtility::isDRFPDF(path)) {
            message = QStringLiteral("IDS_SAVEPDF_MSG_26");
        } else {
            const int check = DRFCaptureUtility::isValidSizeAtPath(path, true);
            if (check & 0x10)
                message = QStringLiteral("IDS_ERROR_INVALID_IMAGES_ALL");
            else if (check & 0x1)
                message = QStringLiteral("IDS_ZNVEX_MSG_105");
        }
        if (message.isEmpty()) {
            m_window->setSelectedPDFFilePath(path);
            endModal(1);
            return;
        }
        pdfdialog::showMessage(pdfutilityframework::localizedString(message),
                               pdfutilityframework::localizedString(QStringLiteral("IDS_OK")), QString(),
                               pdfdialog::kIconWarning, nullptr);
    }
    cancel();
}
