// The remote-control window's switch between single capture (0, left) and automatic capture
// (1, right). A click on either half throws the knob there, a drag moves it, and the release
// snaps it to the nearer end; each finished change is reported with seesawSwitchDidTrack.
// Setting the value from code reports nothing. From the keys: Space throws the knob to the other
// end, Left and Right to that end.
#pragma once

#include "addons/moviecapture/MovieCaptureSeesawSwitchCell.h"

#include <QWidget>

#include <functional>

class MovieCaptureSeesawSwitch : public QWidget {
    Q_OBJECT
public:
    explicit MovieCaptureSeesawSwitch(QWidget* parent = nullptr);

    MovieCaptureSeesawSwitchCell* cell() { return &m_cell; }
    double knobValue() const { return m_cell.knobValue(); }
    void setKnobValue(double value);
    // The delegate's call; empty for none.
    void setSeesawSwitchDidTrack(std::function<void(MovieCaptureSeesawSwitch*)> callback) { m_didTrack = std::move(callback); }
    void callSeesawSwitchDidTrack();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MovieCaptureSeesawSwitchCell m_cell;
    std::function<void(MovieCaptureSeesawSwitch*)> m_didTrack;
    bool m_tracking = false;
};
