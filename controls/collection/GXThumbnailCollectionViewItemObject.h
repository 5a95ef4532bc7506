// The model of one file thumbnail in a grid: an image, one page of a PDF or a movie. It
// decides whether the file may be added, makes the file's thumbnail (288 pixels on its
// longer side) on a load thread, stores it in the shared thumbnail cache and shows the
// picture read back from there. Subclasses change the pipeline only through the hooks.
//
// Only pictures bigger than needed are decoded at full size, and only when a subclass asks
// for the original (wantsOriginalImage): otherwise the file is decoded at the reduced size
// directly. A picture once read back is kept while its cell is on screen. Reading it back for a
// cell that comes into view is done on the cache's reader threads unless the cache keeps it
// decoded already; the cell shows a placeholder meanwhile (isImagePending).
#pragma once

#include "controls/collection/GXCollectionViewItemObject.h"
#include "common/util/MovieUtility.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <atomic>

struct DRTIMG;

class GXThumbnailCollectionViewItemObject : public GXCollectionViewItemObject {
public:
    static constexpr int kThumbnailPixel = 288;

    enum Type { TypeNone = 0, TypeImage = 1, TypePDF = 2, TypeMovie = 3 };
    enum ImageType { ImageOther = 0, ImageJPEG = 1, ImageTIFF = 2, ImagePNG = 3 };
    enum CheckFlag : quint32 { CheckExists = 1, CheckNotHidden = 2, CheckReadable = 4, CheckDecodes = 8 };
    enum Scaling { ScalingNone = 0, ScalingToFit = 1, ScalingNoScale = 2 };

    GXThumbnailCollectionViewItemObject();
    explicit GXThumbnailCollectionViewItemObject(const QString& path);

    // Main thread.
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    quint32 imageScaling() const { return m_imageScaling; }
    void setImageScaling(quint32 scaling) { m_imageScaling = scaling; }
    QImage iconImage() const { return m_iconImage; }
    void setIconImage(const QImage& image) { m_iconImage = image; }

    QString filePath() const;
    void setFilePath(const QString& path);
    qint32 pdfPageNum() const { return m_pdfPageNum; }
    void setPdfPageNum(qint32 page) { m_pdfPageNum = page; }
    qint32 type() const { return m_type; }
    qint32 imageType() const { return m_imageType; }
    qint32 cacheId() const { return m_cacheId; }
    void setCacheId(qint32 id) { m_cacheId = id; }
    bool showIconView() const { return m_showIconView; }
    void setShowIconView(bool v) { m_showIconView = v; }
    bool acceptsCanAddObjectChecks() const { return m_acceptsCanAddObjectChecks; }
    void setAcceptsCanAddObjectChecks(bool v) { m_acceptsCanAddObjectChecks = v; }
    quint32 canAddObjectCheckFlags() const { return m_canAddObjectCheckFlags; }
    void setCanAddObjectCheckFlags(quint32 flags) { m_canAddObjectCheckFlags = flags; }
    bool unloadAndClearView() const { return m_unloadAndClearView; }
    void setUnloadAndClearView(bool v) { m_unloadAndClearView = v; }

    bool canAddObject(GXCollectionView* view) override;
    void load() override;
    void unload() override;
    void didLeaveScreen() override;
    // The file's name; shown once its picture is.
    QString accessibleName() const override;
    bool isContentShown() const override { return !m_image.isNull(); }
    // Main thread: the cached thumbnail again, read back in the background when the cache does
    // not keep it decoded. With a display box the reader also scales the picture to the
    // frame it gets in that box (displayImage), so that the cell does not scale it here; at the
    // screen's pixel ratio, so that a high-density screen shows every pixel it has.
    void loadImage();
    void loadImage(const QSizeF& displayBox, qreal pixelRatio = 1);
    // The device pixels of a frame of `size` at `pixelRatio`.
    static QSize devicePixelSize(const QSizeF& size, qreal pixelRatio);
    // The shown image scaled for the display box it was read back for; null when none.
    QImage displayImage() const { return m_displayImage; }
    // Main thread: a background read-back for the shown cell has not answered yet.
    bool isImagePending() const { return m_readBackId != -1; }
    void unloadImage();
    // Main thread: shows an image (null: none) with a scaling mode.
    void setImageOnMainThread(const QImage& image, quint32 scaling);

    // The shared pictures of the library's bundle.
    static QImage pdfBadge();
    static QImage movieBadge();
    static QImage sharedFailedIcon();

    // --- Hooks (load thread, except newTransformedThumbnailImage, also main thread) ---
    virtual QImage newNSImageOfImage();
    virtual QImage newNSImageOfPDF();
    virtual QImage newNSImageOfMovie();
    virtual QImage newNSImageOfUnknownType() { return {}; }
    virtual void imageThumbnailWillLoad(const QImage&, const QVariantMap&) {}
    virtual void pdfThumbnailWillLoad(const DRTIMG*) {}
    virtual void movieThumbnailWillLoad(QTMovie*) {}
    // Null: the decoded image stays as it is.
    virtual QImage newTransformedOriginalImage(const QImage&, const QVariantMap&) { return {}; }
    virtual QImage newTransformedThumbnailImage(const QImage&) { return {}; }
    virtual QImage failedIcon() { return sharedFailedIcon(); }
    // True when the two hooks on the full-size picture are wanted (they cost a full decode).
    virtual bool wantsOriginalImage() const { return false; }

    // The image pipeline without the view: the thumbnail of a file as the load makes it.
    static QImage thumbnailOfImageFile(const QString& path);
    // The file decoded at the thumbnail size, turned upright (what the above does without a
    // picture decoded ahead).
    static QImage decodeThumbnailOfImageFile(const QString& path);

protected:
    // `image` reduced so that its longer side is kThumbnailPixel: at once, or, within a load,
    // where the load stores it, so that its worker goes on to the next picture meanwhile.
    QImage reducedToThumbnail(const QImage& image);

private:
    void scheduleOnMainThread(const QImage& image, quint32 scaling, bool setIcon, const QImage& icon,
                              bool onlyIfVisible = false);
    // The load's part after the picture is made: reduced when the pipeline left that to it
    // (`reduce`), into the cache, read back, shown, reported.
    void finishLoad(qint32 kind, QImage produced, bool reduce);
    void showReadBack(qint32 id, QImage image, const QImage& display = {});
    void cancelReadBack();
    void recognizeType(const QString& path);

    QImage m_image;
    QImage m_displayImage;
    quint32 m_imageScaling = ScalingNone;
    QImage m_iconImage;
    mutable std::mutex m_pathLock;
    QString m_filePath;
    qint32 m_pdfPageNum = 0;
    std::atomic<qint32> m_type {TypeNone};
    std::atomic<qint32> m_imageType {ImageOther};
    std::atomic<qint32> m_cacheId {-1};
    qint32 m_shownCacheId = -1;
    // The entry being read back for the shown cell (-1: none), and the request's token; a
    // new request or a cancel changes the token, and answers carrying another are dropped.
    std::atomic<qint32> m_readBackId {-1};
    std::atomic<quint64> m_readBackToken {0};
    bool m_showIconView = true;
    bool m_acceptsCanAddObjectChecks = true;
    quint32 m_canAddObjectCheckFlags = CheckExists | CheckNotHidden | CheckReadable;
    bool m_unloadAndClearView = false;
    // The last load's picture is still being stored and shown (on the queue's finishing thread).
    std::atomic<bool> m_finishing {false};
    // On the load's thread while it makes the picture: a reduction asked for is left to the
    // load's finishing (and then noted in the second).
    bool m_reducesWhenFinishing = false;
    bool m_reduceWhenFinishing = false;
};
