/*
 * Lays out one cell, a picture above its copies box, and fits the pictures it is given into the
 * image view. Two checks save work: a cell already showing the same image does nothing, and all
 * cells share the last scaled result.
 */
#include "printplugin/preview/ThumbnailPreviewItemController.h"

#include "printplugin/image/ImagePrintOrder.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

ThumbnailPreviewItemController::ThumbnailPreviewItemController(QWidget* parentView, QObject* parent)
    : PreviewItemController(parent)
    , m_view(new QWidget(parentView))
    , m_imageView(new QLabel(m_view))
{
    m_view->setObjectName(QStringLiteral("ThumbnailImageItem"));
    m_view->setFixedSize(kItemWidth, kItemHeight);
    auto* column = new QVBoxLayout(m_view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    // The picture gets 102 of the 128 in height; after the spacing of 4, 22 remain for the copies
    // box.
    m_imageView->setFixedSize(kItemWidth, kItemHeight - 26);
    m_imageView->setAlignment(Qt::AlignCenter);
    column->addWidget(m_imageView);
    QWidget* copies = makeCopiesBox(m_view);
    column->addWidget(copies, 0, Qt::AlignHCenter);
    setCopiesRange(0, 99);
}

void ThumbnailPreviewItemController::showImage(const QImage& image)
{
    if (image.isNull()) {
        m_imageView->clear();
        // Key 0 stands for nothing shown.
        m_shownKey = 0;
        return;
    }
    // A margin of 2 on each side leaves 146 x 98; a 200 x 400 picture is fitted to 49 x 98.
    const QSize box = m_imageView->size() - QSize(4, 4);
    if (image.cacheKey() == m_shownKey && box == m_shownSize && !m_imageView->pixmap().isNull())
        return;
    // The same picture in the same box (the loading picture in every slot of a page) is scaled
    // once: each scale on the main thread waits for the shared image threads, which the print's
    // pictures keep busy.
    static qint64 scaledKey = 0;
    static QSize scaledBox;
    static QImage scaled;
    if (image.cacheKey() != scaledKey || box != scaledBox || scaled.isNull()) {
        scaled = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaledKey = image.cacheKey();
        scaledBox = box;
    }
    m_imageView->setPixmap(QPixmap::fromImage(scaled));
    m_shownKey = image.cacheKey();
    m_shownSize = box;
}

void ThumbnailPreviewItemController::setPrintOrder(ImagePrintOrder* order)
{
    m_printOrder = order;
    // Both functions capture the bare pointer, so the order must live as long as the binding.
    if (order)
        bindCopies([order] { return order->copies(); }, [order](int copies) { order->setCopies(copies); });
    else
        unbindCopies();
}
