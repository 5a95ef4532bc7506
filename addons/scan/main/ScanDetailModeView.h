// The single-page view of the scan add-on: the active page large, rotated and trimmed as the
// user set it, scaled to fit or by the zoom slider. In the trimming mode the whole rotated
// picture is shown and a frame dragged on it chooses the part to keep; with the keyboard on the
// view the arrows move the frame and Shift with the arrows sizes it.
#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

class ScanDetailModeView : public QWidget {
    Q_OBJECT
    // What the frame keeps, in words, as a screen reader tells it.
    Q_PROPERTY(QString text READ frameText)
public:
    explicit ScanDetailModeView(QWidget* parent = nullptr);

    // The picture to show (already rotated) and its trimming in that picture's pixels.
    void setPage(const QImage& upright, const QRectF& trimming, const QString& caption);
    // The picture shown, before trimming.
    QImage page() const { return m_upright; }
    void setTrimming(bool trimming);
    bool isTrimming() const { return m_trimming; }
    // 0: fit the view; otherwise the scale (1 = one pixel per point).
    void setScale(double scale);
    // The frame chosen in the trimming mode, in the picture's pixels.
    QRectF trimmingFrame() const { return m_frame; }
    void setTrimmingFrame(const QRectF& frame);
    QString frameText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF imageArea() const;
    QPointF toImage(const QPointF& point) const;
    void describeFrame();

    QImage m_upright;
    QRectF m_kept;
    QRectF m_frame;
    QString m_caption;
    bool m_trimming = false;
    double m_scale = 0;
    QPointF m_pressed;
};
