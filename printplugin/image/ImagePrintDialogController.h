// The print dialog of image files: the printer-settings tree, the strip of layout formats
// (with border, and borderless where the printer can), the copies-per-image check box and one
// of three previews: the editable single image for one file, the editable image with page
// buttons when one copies value serves all files, and the thumbnail grid when every image has
// its own copies. It checks the files before printing, prints one page per image (or per
// copy) and afterwards records the print counts and reports the files that could not be read.
#pragma once

#include "printplugin/base/PrintDialogControllerBase.h"
#include "printplugin/image/IImagePrintSourceOwner.h"

#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class HorizontalPrintLayoutFormatView;
class ImagePrintOrder;
class ImagePrintPage;
class ImagePrintSource;
class PreviewControllerBase;
class QCheckBox;
class QVBoxLayout;
class SurveyForPrintHelper;

class ImagePrintDialogController : public PrintDialogControllerBase, public IImagePrintSourceOwner {
public:
    static constexpr int kMaxImageCount = 1000;
    enum PreviewIndex { kMultiplePreview = 0, kThumbnailPreview = 1, kSinglePreview = 2 };

    ~ImagePrintDialogController() override;

    // Refuses more than 1000 files; true when printed.
    static bool showDialog(const QStringList& paths, QWidget* ownerWindow, const QString& directory);
    static ImagePrintDialogController* current();

    int setDialogInfo(const std::any& info) override;
    void initializeInEachMode() override;
    void initializePreviewArea() override;
    int printMode() const override { return 0; }
    unsigned totalPageCount() const override;
    bool hasSomethingToPrint() const override;
    std::unique_ptr<PrintPageBase> makePrintPage() override;
    void getPageRange(int* location, int* length) override;
    int prePrintAction() override;
    void postPrintAction(int status) override;
    // Closes the date's colour panel first.
    void cancelButton() override;

    void updatePreview() override;
    void updateMonochromeSettings() override;
    void updateDatePrintSettings() override;
    void printerSettingsWillUpdate() override;
    void printerSettingsDidUpdate() override;
    void updateEdgeToEdgeSettings(int format) override;
    void updateIsConfigurableEdgeToEdge(bool configurable) override;
    void printerSettingsDidArrive() override;

    // --- IImagePrintSourceOwner ---
    bool isEnableCopiesPerImage() const override;
    bool isShowingThumbnails() const override;
    void moveTotalNumCopies(unsigned total) override;

    unsigned getImageListCount() const;
    // The page views and orders of a 1-based thumbnail page; false when none was made.
    bool previewListAtPageNumber(unsigned page, std::vector<std::unique_ptr<ImagePrintPage>>* pages,
                                 QList<ImagePrintOrder*>* orders);
    void displayViewController();
    void rearrangePrintLayout();
    void initializeFormatView();
    void layoutChanged();
    void copiesPerImageButtonAction();
    void deactivateColorWell();

    HorizontalPrintLayoutFormatView* formatView() const { return m_formatView; }
    PreviewControllerBase* currentViewController() const { return m_currentViewController; }
    PreviewControllerBase* viewController(int index) const { return m_viewControllers[size_t(index)]; }
    ImagePrintSource* printSource() const { return m_printSource.get(); }
    QCheckBox* copiesPerImageCheckBox() const { return m_setCopiesPerImage; }
    SurveyForPrintHelper* surveyHelper() const { return m_surveyHelper.get(); }

protected:
    ImagePrintDialogController();
    QWidget* makeModeArea(QWidget* parent) override;

private:
    void prepareViewControllers();
    // Marks the orders whose files do not decode; false when the user stopped the check.
    bool markUndecodableOrders();

    HorizontalPrintLayoutFormatView* m_formatView = nullptr;
    QCheckBox* m_setCopiesPerImage = nullptr;
    QWidget* m_previewBox = nullptr;
    QVBoxLayout* m_previewBoxLayout = nullptr;
    std::array<PreviewControllerBase*, 3> m_viewControllers {};
    PreviewControllerBase* m_currentViewController = nullptr;
    std::unique_ptr<ImagePrintSource> m_printSource;
    std::unique_ptr<SurveyForPrintHelper> m_surveyHelper;
    // The preview's pictures were stopped for a print.
    bool m_previewStopped = false;
};
