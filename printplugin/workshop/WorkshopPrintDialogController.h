// The print dialog of a print project: the project's editor gives the pages as images through
// IPrintData; the dialog shows one page at a time and prints the chosen page range, each page
// image placed on the paper as the content's scaling type says.
#pragma once

#include "printplugin/base/PrintDialogControllerBase.h"
#include "printplugin/preview/IPagePreviewSource.h"

#include <memory>

class IPrintContentInfo;
class IPrintData;
class PaperInfo;
class PrintContentInfo;
class PrinterSettingTreeValue;
class SurveyForPrintHelper;
class WorkshopPreviewController;

class WorkshopPrintDialogController : public PrintDialogControllerBase, public IPagePreviewSource {
public:
    ~WorkshopPrintDialogController() override;

    static bool showDialog(IPrintData* printData, QWidget* ownerWindow, const QString& directory);
    static WorkshopPrintDialogController* current();

    // Pages of a document of `count` pages that print under the settings' print range, and
    // the first of them.
    static unsigned pagesToPrint(unsigned count, const PrinterSettingTreeValue* values);
    static int firstPageToPrint(unsigned count, const PrinterSettingTreeValue* values);
    // The paper of a content laid out for its own paper size: all four areas that size.
    static std::unique_ptr<PaperInfo> contentPaperInfo(const IPrintContentInfo* content);

    int setDialogInfo(const std::any& info) override;
    void initializePreviewArea() override;
    int printMode() const override { return 1; }
    unsigned totalPageCount() const override;
    std::unique_ptr<PrintPageBase> makePrintPage() override;
    void getPageRange(int* location, int* length) override;
    int prePrintAction() override;
    void postPrintAction(int status) override;
    void updatePreview() override;
    void updateMonochromeSettings() override;
    void updatePrintRangeSettings() override;
    void printerSettingsDidArrive() override;

    // --- IPagePreviewSource ---
    std::unique_ptr<PrintPageBase> previewAtPageNumber(unsigned page, const QSizeF& drawingArea) override;
    unsigned getImageListCount() const override;
    void moveTotalNumCopies(unsigned total) override { PrintDialogControllerBase::moveTotalNumCopies(total); }

    IPrintData* printData() const { return m_printData; }
    std::shared_ptr<PrintContentInfo> contentInfo() const;
    bool isPremiumPrint() const;
    WorkshopPreviewController* previewController() const { return m_previewController; }

protected:
    WorkshopPrintDialogController();
    QWidget* makeModeArea(QWidget* parent) override;

private:
    int takeContentInfo();

    IPrintData* m_printData = nullptr;
    bool m_initialized = false;
    WorkshopPreviewController* m_previewController = nullptr;
    std::unique_ptr<SurveyForPrintHelper> m_surveyHelper;
};
