// The cell of a file thumbnail: the picture fitted into the upper part of the cell with its
// PDF or movie badge at the lower right corner of the picture, the file name below. It asks
// its object for the cached picture whenever it is placed in a visible row; the picture is
// read back and scaled to the cell on the cache's reader threads while the cell shows a
// placeholder, so that painting a scroll step only copies pixels.
#pragma once

#include "controls/collection/GXCollectionViewItem.h"

#include <QFontMetrics>
#include <QPixmap>

class GXThumbnailCollectionViewItemObject;

class GXThumbnailCollectionViewItem : public GXCollectionViewItem {
public:
    static constexpr double kLabelHeight = 18;
    static constexpr double kLabelGap = 4;

    explicit GXThumbnailCollectionViewItem(const QSizeF& viewSize = QSizeF(160, 140));

    std::unique_ptr<GXCollectionViewItem> copy() const override;
    QRectF selectableViewFrame(const QSizeF& size) const override;
    std::optional<QRectF> selectableView2Frame(const QSizeF& size) const override;
    std::optional<QRectF> dragImageViewFrame(const QSizeF& size) const override;
    bool canUnload() const override;
    void collectionViewItemDidAddSubview(GXCollectionView* view) override;
    void paint(QPainter* painter, GXCollectionView* view) override;

    // The box the picture is fitted into, and the picture's frame in it.
    static QRectF imageBoxOf(const QSizeF& size);
    // Where a field that edits a cell's name lies over the name, in document coordinates.
    static QRectF labelFieldFrame(const QRectF& cellFrame);
    QRectF imageFrame(const QSizeF& size) const;
    // A file name that does not fit `width`, shortened in the middle so that its last number
    // and its extension stay whole ("IMG_…0123.jpg"): camera names differ only there.
    static QString elidedLabel(const QString& name, const QFontMetrics& metrics, int width);

protected:
    // The label under the picture: whether it is drawn, and its text (the file name here).
    virtual bool isLabelShown() const { return true; }
    // The height below the picture kept for the label; a cell without one gives it to the picture.
    virtual double labelSpace() const { return kLabelHeight + kLabelGap; }
    QRectF imageBox(const QSizeF& size) const;
    virtual QString labelText() const;
    GXThumbnailCollectionViewItemObject* thumbnailObject() const;

private:

    QPixmap m_scaled;
    qint64 m_scaledKey = 0;
    QSize m_scaledSize;
    QString m_labelPath;
    int m_labelWidth = -1;
    QFont m_labelFont;
    QString m_labelText;
};
