// One cell of the thumbnail grid: the rendered page of one order and its own copies field
// (0 to 99: a thumbnail may print no copy), bound to that order's copies.
#pragma once

#include "printplugin/preview/PreviewItemController.h"

class ImagePrintOrder;
class QLabel;

class ThumbnailPreviewItemController : public PreviewItemController {
    Q_OBJECT
public:
    static constexpr int kItemWidth = 150;
    static constexpr int kItemHeight = 128;

    explicit ThumbnailPreviewItemController(QWidget* parentView, QObject* parent = nullptr);

    QWidget* view() const { return m_view; }
    QLabel* imageView() const { return m_imageView; }
    // Shows `image` fitted into the image view; a null image clears it.
    void showImage(const QImage& image);
    ImagePrintOrder* printOrder() const { return m_printOrder; }
    // Binds the copies field to the order's copies (unbinds for none).
    void setPrintOrder(ImagePrintOrder* order);

private:
    QWidget* m_view;
    QLabel* m_imageView;
    ImagePrintOrder* m_printOrder = nullptr;
    // What the view shows, fitted: the waiting picture is shown again at every change of a
    // setting, and is not fitted again each time.
    qint64 m_shownKey = 0;
    QSize m_shownSize;
};
