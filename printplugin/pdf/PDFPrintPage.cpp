/*
 * Ties a page of the PDF mode to the running dialog: the job title is the file name of that
 * dialog's document, or empty without a dialog, and the drawing is left to a new content object.
 */
#include "printplugin/pdf/PDFPrintPage.h"

#include "printplugin/pdf/PDFPrintDialogController.h"
#include "printplugin/pdf/PDFPrintPageContent.h"

#include <QFileInfo>

PDFPrintPage::PDFPrintPage(std::shared_ptr<const PaperInfo> info, quint32 page)
    : PrintPageBase(std::move(info), page)
{
}

QString PDFPrintPage::printJobTitle() const
{
    PDFPrintDialogController* dialog = PDFPrintDialogController::current();
    return dialog ? QFileInfo(dialog->sourcePath()).fileName() : QString();
}

std::unique_ptr<PageContentBase> PDFPrintPage::createPageContent(bool forPrint)
{
    return std::make_unique<PDFPrintPageContent>(info(), forPrint);
}
