// The scan add-on's control pane: the scan commands, the three display modes and the zoom
// slider with its two buttons. It only asks; the main controller decides.
#pragma once

#include <QWidget>

class QPushButton;
class QSlider;
class QToolButton;

class ScanControlViewController : public QWidget {
    Q_OBJECT
public:
    explicit ScanControlViewController(QWidget* parent = nullptr);

    // The slider's value: 0 to 2 in the thumbnail mode, 10 to 400 (percent) in the detail modes.
    double sliderValue() const;
    void setSliderValue(double value);
    void changeMode(int mode);
    void setDetailEnabled(bool enabled);
    QPushButton* scanButton(int mode) const;
    QToolButton* modeButton(int mode) const;

signals:
    void scanRequested(int mode);
    void modeRequested(int mode);
    void sliderChanged(double value);

private:
    void setEnabledZoomInOutButton();

    QList<QPushButton*> m_scanButtons;
    QList<QToolButton*> m_modeButtons;
    QSlider* m_slider = nullptr;
    QToolButton* m_zoomOut = nullptr;
    QToolButton* m_zoomIn = nullptr;
    int m_mode = 1;
};
