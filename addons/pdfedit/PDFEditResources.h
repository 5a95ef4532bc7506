// The add-on's fixed limits and ranges, read once from the bundle's "Resources.plist". A
// missing or unusable undo bound, page budget or zoom range takes the shipped value instead,
// so that a broken list can neither crash the undo stack nor refuse every page.
#pragma once

#include <QStringList>
#include <QVariantMap>

class PDFEditResources {
public:
    // The values shipped in the bundle's list.
    static constexpr qint32 kDefaultMaxUndoCount = 20;
    static constexpr qint32 kDefaultMaxFileCount = 1001;
    static constexpr double kDefaultThumbnailMinScale = 0.0;
    static constexpr double kDefaultThumbnailMaxScale = 2.0;
    static constexpr double kDefaultDetailMinScale = 10.0;
    static constexpr double kDefaultDetailMaxScale = 400.0;

    // From the bundle of the add-on.
    PDFEditResources();
    explicit PDFEditResources(const QVariantMap& values);

    QStringList openExtensions() const { return m_openExtensions; }
    qint32 thumbnailPixelSize() const { return m_thumbnailPixelSize; }
    qint32 maxUndoCount() const { return m_maxUndoCount; }
    void setMaxUndoCount(qint32 count) { m_maxUndoCount = count > 0 ? count : kDefaultMaxUndoCount; }
    qint32 maxFileCount() const { return m_maxFileCount; }
    void setMaxFileCount(qint32 count) { m_maxFileCount = count > 0 ? count : kDefaultMaxFileCount; }
    qint32 maxSaveNameBytes() const { return m_maxSaveNameBytes; }
    qint32 maxFilePathLength() const { return m_maxFilePathLength; }
    double thumbnailMinScale() const { return m_thumbnailMinScale; }
    double thumbnailMaxScale() const { return m_thumbnailMaxScale; }
    double detailMinScale() const { return m_detailMinScale; }
    double detailMaxScale() const { return m_detailMaxScale; }
    double zoomOutValue() const { return m_zoomOutValue; }
    double zoomInValue() const { return m_zoomInValue; }

private:
    void read(const QVariantMap& values);

    QStringList m_openExtensions;
    qint32 m_thumbnailPixelSize = 0;
    qint32 m_maxUndoCount = kDefaultMaxUndoCount;
    qint32 m_maxFileCount = kDefaultMaxFileCount;
    qint32 m_maxSaveNameBytes = 0;
    qint32 m_maxFilePathLength = 0;
    double m_thumbnailMinScale = kDefaultThumbnailMinScale;
    double m_thumbnailMaxScale = kDefaultThumbnailMaxScale;
    double m_detailMinScale = kDefaultDetailMinScale;
    double m_detailMaxScale = kDefaultDetailMaxScale;
    double m_zoomOutValue = 0;
    double m_zoomInValue = 0;
};
