// The thumbnail grid of the image print dialog: nine rendered pages in a 3 x 3 grid per
// preview page, each with its own copies (copies per image).
#pragma once

#include "printplugin/preview/PreviewControllerBase.h"

#include <vector>

class ImagePrintDialogController;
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

    const std::vector<ThumbnailPreviewItemController*>& itemControllers() const { return m_items; }

protected:
    QWidget* makeView() override;

private:
    ImagePrintDialogController* m_dialog;
    std::vector<ThumbnailPreviewItemController*> m_items;
};
