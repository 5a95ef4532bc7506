// The print dialog of one PDF file: its pages rendered as images, shown one at a time, and
// the chosen page range printed, each page turned to the paper's orientation and fitted to the
// top-left corner of the printable bounds.
#pragma once

#include "printplugin/base/PrintDialogControllerBase.h"
#include "printplugin/preview/IPagePreviewSource.h"

#include <QImage>

#include <memory>

class PDFPreviewController;
class SurveyForPrintHelper;

class PDFPrintDialogController : public PrintDialogControllerBase, public IPagePreviewSource {
public:
    ~PDFPrintDialogController() override;

    // Checks that the PDF opens and renders its first page, then runs the dialog.
    static bool showDialog(const QString& path, QWidget* ownerWindow, const QString& directory);
    static PDFPrintDialogController* current();

    int setDialogInfo(const std::any& info) override;
    void initializePreviewArea() override;
    void displayViewController();
    int printMode() const override { return 2; }
    unsigned totalPageCount() const override { return m_pageNum; }
    std::unique_ptr<PrintPageBase> makePrintPage() override;
    void getPageRange(int* location, int* length) override;
    int prePrintAction() override;
    void postPrintAction(int status) override;
    void updatePreview() override;
    void updatePrintRangeSettings() override;

    std::unique_ptr<PrintPageBase> previewAtPageNumber(unsigned page, const QSizeF& drawingArea) override;
    unsigned getImageListCount() const override;
    void moveTotalNumCopies(unsigned total) override { PrintDialogControllerBase::moveTotalNumCopies(total); }

    // Page `page` as an image; null when the file is gone (or, for print, when the page does
    // not render; on screen the placeholder then). The first page rendered when the dialog
    // opened serves the first request for page 1.
    QImage copyImageAtPage(unsigned page, unsigned longSideSize, bool forPrint);

    QString sourcePath() const { return m_sourcePath; }
    unsigned pageNum() const { return m_pageNum; }
    PDFPreviewController* currentViewController() const { return m_previewController; }
    bool holdsFirstPageImage() const { return !m_firstPageImage.isNull(); }

protected:
    PDFPrintDialogController();
    QWidget* makeModeArea(QWidget* parent) override;

private:
    QString m_sourcePath;
    unsigned m_pageNum = 0;
    QImage m_firstPageImage;
    PDFPreviewController* m_previewController = nullptr;
    std::unique_ptr<SurveyForPrintHelper> m_surveyHelper;
};
