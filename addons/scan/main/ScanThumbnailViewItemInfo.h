// One page of the scan add-on: a scanned file with the rotation and trimming the user gave
// it. The file itself is never changed; rotation and trimming are applied when the page is
// drawn, saved or dragged out. Thumbnail loads read them from other threads, hence the lock.
#pragma once

#include "pdfutility/settings/PDFSaveInfo.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <atomic>
#include <mutex>

class ScanThumbnailViewItemInfo {
public:
    explicit ScanThumbnailViewItemInfo(QString filePath);

    QString filePath() const;
    void setFilePath(const QString& path);
    // The file name as shown.
    QString fileName() const;
    bool isPdf() const;

    // Degrees, a multiple of 90, kept within -270..270.
    int angle() const { return m_angle.load(); }
    void setAngle(int degrees);
    // In the pixels of the upright (rotated) picture; empty: not trimmed.
    QRectF trimmingRect() const;
    void setTrimmingRect(const QRectF& rect);
    // PDF files: their page count, -1 when unreadable.
    int totalPageCount() const { return m_pageCount; }
    void setTotalPageCount(int count) { m_pageCount = count; }

    // The picture as the page shows it: rotated, then trimmed. Null when it cannot be read.
    QImage renderedImage() const;
    static QImage render(const QImage& source, int angle, const QRectF& trimming);

    // The page as the PDF utility's save job takes it: its turn counts anticlockwise and its
    // crop lies in the unturned picture with the origin at the lower left. `uprightSize` is
    // the size of the file's picture before the user's turn (0: read from the file).
    PDFSaveInfo saveInfo(QSize uprightSize = {}) const;
    static QRectF sourceTrimming(const QSize& uprightSize, int angle, const QRectF& trimming);

private:
    mutable std::mutex m_lock;
    QString m_filePath;
    std::atomic<int> m_angle { 0 };
    QRectF m_trimming;
    int m_pageCount = 0;
};
