// Where the keys go, for a widget that draws no focus of its own (a painted canvas, a view of
// a movie, a painted list): a ring in the highlight colour laid over the widget while it has
// the keyboard, drawn by a child that takes no input and stays above the widget's own children.
#pragma once

#include <QWidget>

class GXFocusRing : public QWidget {
public:
    // The ring of `target`, made once (a second call answers the first ring); owned by it.
    static GXFocusRing* attach(QWidget* target);

    // The highlight ring every HUD control draws: 2 points wide, inside `rect`.
    static void draw(QPainter& painter, const QRectF& rect, const QColor& colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit GXFocusRing(QWidget* target);
    void follow();

    QWidget* m_target;
};
