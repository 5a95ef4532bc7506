// The thumbnail grid of the image print dialog: nine rendered pages in a 3 x 3 grid per
// preview page, each with its own copies (copies per image). The pages' pictures are made on
// workers: each cell shows a greyed sheet until its page is drawn. What the workers decoded is
// kept for the next drawing (a change of settings, a page turned back).
#pragma once

#include "printplugin/preview/PreviewControllerBase.h"

#include <QImage>

#include <memory>
#include <vector>

class ImagePrintDialogController;
class ImagePrintOrder;
class ImagePrintPage;
class PreviewDecodeCache;
class PreviewPictureLoader;
class ThumbnailPreviewItemController;

class ThumbnailPreviewController : public PreviewControllerBase {
    Q_OBJECT
public:
    static constexpr int kItemsPerPage = 9;

    explicit ThumbnailPreviewController(ImagePrintDialogController* dialog, QObject* parent = nullptr);
    ~ThumbnailPreviewController() override;

    void arrangePreviewArea() override;
    void updatePreview() override;
    void updateMonochromeSetting() override;
    void updatePreviewDate() { updatePreview(); }
    void resetCopies() override;
    // Pages of the current preview page still waiting for their pictures.
    bool isLoading() const;
    bool stopLoading() override;
    PreviewPictureLoader* loader() const { return m_loader; }

    const std::vector<ThumbnailPreviewItemController*>& itemControllers() const { return m_items; }

protected:
    QWidget* makeView() override;

private:
    void loadPage(ThumbnailPreviewItemController* item, ImagePrintOrder* order, std::shared_ptr<ImagePrintPage> page);
    // The page drawn, or the broken-file picture for a file that cannot be read.
    void showRendered(ThumbnailPreviewItemController* item, const QImage& rendered);

    ImagePrintDialogController* m_dialog;
    std::vector<ThumbnailPreviewItemController*> m_items;
    // Shared with the loads, which may end after the controller (a read that did not return).
    std::shared_ptr<PreviewDecodeCache> m_decodes;
    PreviewPictureLoader* m_loader;
};
