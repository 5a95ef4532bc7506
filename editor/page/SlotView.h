// The view of an image slot: which image the slot shows, how it covers the slot (fit scale,
// zoom, quarter turns inside the slot, the EXIF orientation of the file, the part that is
// visible) and the drawing of it with QPainter alone, so a page renders into any QImage.
//
// Geometry follows the stored records: the selection centre is the point of the scaled,
// upright image shown at the slot's centre, measured from the image's lower left corner;
// drawing turns it into Qt's top-left coordinates at the last step.
#pragma once

#include "editor/model/PageObjectViewBase.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

class SlotViewController;
class QPainter;

class SlotView : public PageObjectViewBase {
public:
    explicit SlotView(SlotViewController* controller);

    SlotViewController* controller() const { return m_ctrl; }
    void setController(SlotViewController* controller);

    // Reads the file's header (size and orientation); the pixels are decoded when drawn.
    void setSlotImagePath(const QString& path);
    const QString& imagePath() const { return m_imagePath; }
    const QString& useImagePath() const { return m_useImagePath; }
    QString imageFullPath() const { return m_imagePath; }

    // The smallest scale at which the turned image covers the whole slot; 1 without an image.
    float scaleFactorToFit() const;
    float scaleFactor() const { return m_scaleFactor; }
    // Keeps the image point in the middle of the slot where it is, clamped to the image.
    void setSlotScale(float scale);
    void center();
    QPointF constrainSelectionCenterPoint(const QPointF& point) const;
    // The visible part of the turned image in unit coordinates; zero for an empty slot.
    QRectF selection();
    void resetParameter();

    int rotation() const { return m_rotation; }
    // A new turn refits the image and keeps the centre inside it.
    void setRotation(int degrees);
    float transparency() const { return m_transparency; }
    void setTransparency(float value) { m_transparency = value; }
    float opacity() const { return m_opacity; }
    void setOpacity(float value) { m_opacity = value; }
    QPointF selectionCenterPoint() const { return m_selectionCenterPoint; }
    void setSelectionCenterPoint(const QPointF& point) { m_selectionCenterPoint = point; }
    QSizeF imageSize() const { return m_imageSize; }
    int exifOrientation() const { return m_exifOrientation; }
    QTransform exifTransform() const { return m_exifTransform; }
    // The EXIF transform of the table for a stored pixel size; identity for unknown values.
    static QTransform exifTransformFor(int orientation, const QSizeF& storedSize);

    // Draws the slot in its own coordinates (origin at the slot's top left, page points).
    // `deviceScale` is the painter's pixels per point, to decode no more pixels than needed.
    void draw(QPainter& painter, qreal deviceScale);
    // Decodes the picture that draw() needs at that scale; slots of one page may do it on
    // threads of their own at once.
    void prepareImage(qreal deviceScale);
    // Whether the image could be read; an unreadable file leaves the default geometry.
    bool hasImage() const { return !m_imageSize.isEmpty(); }
    // The last decoded picture kept for the screen.
    const QImage& slotImage() const { return m_slotImage; }

private:
    // The shooting date over the photo, where the page shows slot dates.
    void drawDateStamp(QPainter& painter) const;
    QSizeF frameSize() const;
    QSizeF spanAlongImage() const;
    QImage decode(const QSize& pixels) const;
    // The upright cut scaled down to `need` pixels on its longer side and corrected by the
    // engine as the printed page's state asks; null when the engine does not correct it.
    QImage correctedForPrint(const QImage& cut, int need, int pageState) const;
    void createEmptyImage(const QSizeF& size);

    SlotViewController* m_ctrl;
    QImage m_slotImage;
    QImage m_emptyImage;
    float m_scaleFactor = 1;
    float m_transparency = 1;
    float m_opacity = 1;
    int m_rotation = 0;
    QPointF m_selectionCenterPoint;
    QString m_imagePath;
    QString m_useImagePath;
    QSizeF m_imageSize { 0, 0 };
    int m_exifOrientation = 1;
    QTransform m_exifTransform;
};
