// The scan add-on's control pane: the scan commands, the three display modes and the zoom
// slider with its two buttons. It only asks; the main controller decides. In a bar too narrow
// for all of them, the last scan commands move into the menu of a "More" button.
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
    // The button that holds the scan commands left out for want of room; hidden when all fit.
    QToolButton* moreButton() const { return m_more; }

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    void scanRequested(int mode);
    void modeRequested(int mode);
    void sliderChanged(double value);

private:
    void setEnabledZoomInOutButton();
    // Shows as many scan commands as the width holds, the rest in the More button's menu.
    void fitScanButtons();

    QList<QPushButton*> m_scanButtons;
    QList<QToolButton*> m_modeButtons;
    QSlider* m_slider = nullptr;
    QToolButton* m_zoomOut = nullptr;
    QToolButton* m_zoomIn = nullptr;
    QToolButton* m_more = nullptr;
    int m_mode = 1;
};
