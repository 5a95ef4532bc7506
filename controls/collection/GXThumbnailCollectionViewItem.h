// The cell of a file thumbnail: the picture fitted into the upper part of the cell with its
// PDF or movie badge at the lower right corner of the picture, the file name below. It asks
// its object for the cached picture whenever it is placed in a visible row; the picture is
// read back and scaled to the cell on the cache's reader threads while the cell shows a
// placeholder, so that painting a scroll step only copies pixels.
#pragma once

#include "controls/collection/GXCollectionViewItem.h"

#include <QFontMetrics>
#include <QPixmap>

#include <optional>

class GXThumbnailCollectionViewItemObject;

class GXThumbnailCollectionViewItem : public GXCollectionViewItem {
public:
    static constexpr double kLabelHeight = 18;
    static constexpr double kLabelGap = 4;

    explicit GXThumbnailCollectionViewItem(const QSizeF& viewSize = QSizeF(160, 140));
    // `labelShown`: whether a cell whose object does not say shows the name.
    GXThumbnailCollectionViewItem(const QSizeF& viewSize, bool labelShown);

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
    // What of a prototype's width is not the picture's (0 without a prototype): the zoom keeps
    // it out of the picture's doubling.
    static double imagePaddingOf(const GXCollectionViewItem* prototype);
    // A file name that does not fit `width`, shortened in the middle so that its last number
    // and its extension stay whole ("IMG_…0123.jpg"): camera names differ only there. With no
    // room for the extension the number still stays ("IMG_0123…").
    static QString elidedLabel(const QString& name, const QFontMetrics& metrics, int width);
    // The name's font and the height of its line: the interface's font, at least kLabelHeight
    // (a larger desktop font makes the name's line and the cell taller).
    static QFont labelFont();
    static double labelHeight();
    // The room a shown name takes below the picture.
    static double labelSpaceShown() { return labelHeight() + kLabelGap; }

    // On a prototype: grows or shrinks the cell by the name's room; false when the name already
    // was so.
    bool showThumbnailLabel(bool show);
    bool isThumbnailLabelShown() const { return m_labelShown; }
    // The label as it was last drawn, cut or whole; empty before the first drawing.
    QString drawnLabel() const { return m_labelText; }

protected:
    // The label under the picture: whether it is drawn, and its text (the file name here). The
    // object may say (a cell follows its file's flag); the prototype's setting decides otherwise.
    virtual std::optional<bool> objectHidesLabel() const { return std::nullopt; }
    virtual bool isLabelShown() const;
    // The height below the picture kept for the label; a cell without one gives it to the picture.
    virtual double labelSpace() const { return isLabelShown() ? labelSpaceShown() : 0.0; }
    QRectF imageBox(const QSizeF& size) const;
    virtual QString labelText() const;
    // The whole name while the label shows it cut.
    QString toolTipText() const override;

    GXThumbnailCollectionViewItemObject* thumbnailObject() const;

private:
    bool m_labelShown = true;
    QPixmap m_scaled;
    qint64 m_scaledKey = 0;
    QSize m_scaledSize;
    QString m_labelPath;
    int m_labelWidth = -1;
    QFont m_labelFont;
    QString m_labelText;
};
