// The movie position slider of the remote-control window: a control that its cell draws and
// tracks (DetailViewMovieSliderCell). Its height is the knob's plus the room the cell asks.
#pragma once

#include "addons/viewer/movie/DetailViewMovieSliderCell.h"

#include <QWidget>

class DetailViewMovieSlider : public QWidget {
    Q_OBJECT
public:
    // A standard small slider's height grown by 10.
    static constexpr int kHeight = 21;

    explicit DetailViewMovieSlider(QWidget* parent = nullptr);

    DetailViewMovieSliderCell* cell() { return &m_cell; }
    const DetailViewMovieSliderCell* cell() const { return &m_cell; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DetailViewMovieSliderCell m_cell;
    QPointF m_last;
    bool m_tracking = false;
};
