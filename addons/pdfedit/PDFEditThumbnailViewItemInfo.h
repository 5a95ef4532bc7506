// One page of the document being assembled: an image file, or one page of a PDF file. The
// thumbnail is made by the base class on the list's load queue; the page keeps what it learns
// of its source there (resolution, pixel size, black and white) and shows the cached picture
// turned by its own angle, so that a rotation never decodes the source again.
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include <QPointF>
#include <QSizeF>

#include <atomic>
#include <mutex>

class PDFEditThumbnailViewItemInfo : public GXThumbnailCollectionViewItemObject {
public:
    static constexpr int kFileTypeImage = 0;
    static constexpr int kFileTypePDF = 1;

    PDFEditThumbnailViewItemInfo() { setUseFailedIcon(false); }

    qint32 pdfTotalPageNum() const { return m_pdfTotalPageNum; }
    void setPdfTotalPageNum(qint32 count) { m_pdfTotalPageNum = count; }
    qint32 pageNum() const { return m_pageNum; }
    void setPageNum(qint32 number) { m_pageNum = number; }
    qint32 fileType() const { return m_fileType; }
    void setFileType(qint32 type) { m_fileType = type; }
    bool loaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    qint32 angle() const { return m_angle; }
    void setAngle(qint32 angle) { m_angle = angle; }
    QPointF dpi() const;
    void setDpi(const QPointF& dpi);
    QSizeF imageSize() const;
    void setImageSize(const QSizeF& size);
    bool monochrome() const { return m_monochrome; }
    void setMonochrome(bool monochrome) { m_monochrome = monochrome; }

    // The file name as the user sees it.
    QString fileName() const;
    // "(page/total)" for a page of a PDF of two or more pages, else empty.
    QString pdfPageName() const;

    // A PDF page is accepted for any PDF the page-image library reads, whoever made it.
    bool canAddObject(GXCollectionView* view) override;
    void pdfThumbnailWillLoad(const DRTIMG* page) override;
    void imageThumbnailWillLoad(const QImage& image, const QVariantMap& metadata) override;
    QImage newTransformedThumbnailImage(const QImage& thumbnail) override;

private:
    qint32 m_pdfTotalPageNum = 0;
    qint32 m_pageNum = 0;
    qint32 m_fileType = kFileTypeImage;
    bool m_loaded = false;
    std::atomic<qint32> m_angle {0};
    // Written on the load thread, read on the main thread.
    mutable std::mutex m_sourceLock;
    QPointF m_dpi;
    QSizeF m_imageSize;
    std::atomic<bool> m_monochrome {false};
};
