// The light veil laid over the group that would receive a drop of thumbnails: a thin white
// frame and a fainter white fill, through which the group still shows. It takes no input.
#pragma once

#include <QWidget>

class GXTitleThumbnailStackViewDropMarkerView : public QWidget {
    Q_OBJECT
public:
    explicit GXTitleThumbnailStackViewDropMarkerView(QWidget* parent = nullptr);

    // Draws the marker into `bounds` (also used for tests and pictures).
    static void drawMarker(QPainter* painter, const QRectF& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;
};
