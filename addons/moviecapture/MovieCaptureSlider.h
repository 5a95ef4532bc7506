// A movie position slider: a control that its range slider cell draws and tracks. The knobs
// light up under the pointer, and the range knobs give their times as tool tips.
#pragma once

#include "addons/moviecapture/MovieCaptureSliderCell.h"

#include <QWidget>

#include <memory>

class MovieCaptureSlider : public QWidget {
    Q_OBJECT
public:
    explicit MovieCaptureSlider(std::unique_ptr<MovieCaptureSliderCell> cell, QWidget* parent = nullptr);

    MovieCaptureSliderCell* cell() const { return m_cell.get(); }
    QSize sizeHint() const override;
    // The hover states from a pointer position in the slider's coordinates.
    void updateKnobStates(const QPointF& point);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<MovieCaptureSliderCell> m_cell;
    bool m_tracking = false;
};
