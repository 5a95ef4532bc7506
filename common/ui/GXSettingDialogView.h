// The dark rounded background of the settings dialogs: a light bevel, a darker rim and a near
// black face, and the same drawing as an image for windows that want it as a picture.
#pragma once

#include <QRectF>
#include <QWidget>

class QIcon;
class QPainter;

class GXSettingDialogView : public QWidget {
public:
    explicit GXSettingDialogView(QWidget* parent = nullptr);

    // The background drawn with `frame` as its outer edge.
    static void drawBackground(QPainter& painter, const QRectF& frame);
    // Renders a view of `frame`'s size and adds the picture to `outImg`.
    static void makeSettingDialogViewImage(const QRectF& frame, QIcon* outImg);

protected:
    void paintEvent(QPaintEvent* event) override;
};
