// The control bar under the movie capture screens: the two-button view switch, the fit
// button and the zoom slider (in percent) with its zoom-out and zoom-in buttons. It only
// presents the controls; the shared view controller applies them to the screen in front.
#pragma once

#include <QWidget>

class GXHUDButton;
class GXHUDFooterButton;
class MovieCaptureViewController;
class QSlider;

class MovieCaptureControlViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSliderMinimum = 10;
    static constexpr double kSliderMaximum = 800;
    // enableControls() bits.
    static constexpr int kShowSwitch = 1;
    static constexpr int kShowFit = 2;
    static constexpr int kEnableZoom = 4;

    explicit MovieCaptureControlViewController(QWidget* parent = nullptr);

    void setTarget(MovieCaptureViewController* target) { m_target = target; }
    // The zoom steps: up to the next multiple of 10, down to the next lower one, within the
    // slider's limits; the value is first rounded to a whole percent.
    static double zoomInValue(double value, double maximum);
    static double zoomOutValue(double value, double minimum);

    void updateControls(int movieCaptureMode);
    void leftSeesaw();
    void rightSeesaw();
    void fit();
    void zoomIn();
    void zoomOut();
    void slider();
    void setSliderValue(double value);
    // Shows a zoom the screen reached by itself (fitting): the slider and the zoom buttons
    // follow, the screen is not told.
    void showZoomValue(double value);
    // The fit button follows the screen's fit state.
    void setFitState(bool fit);
    double sliderValue() const { return m_sliderValue; }
    void setEnabledZoomInOutButton();
    void enableControls(int flags);

    GXHUDButton* leftSeesawButton() const { return m_leftSeesawButton; }
    GXHUDButton* rightSeesawButton() const { return m_rightSeesawButton; }
    GXHUDFooterButton* fitButton() const { return m_fitButton; }
    GXHUDButton* zoomOutButton() const { return m_zoomOutButton; }
    QSlider* zoomSlider() const { return m_zoomSlider; }
    GXHUDButton* zoomInButton() const { return m_zoomInButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();

    MovieCaptureViewController* m_target = nullptr;
    GXHUDButton* m_leftSeesawButton = nullptr;
    GXHUDButton* m_rightSeesawButton = nullptr;
    GXHUDFooterButton* m_fitButton = nullptr;
    GXHUDButton* m_zoomOutButton = nullptr;
    QSlider* m_zoomSlider = nullptr;
    GXHUDButton* m_zoomInButton = nullptr;
    // The slider's value kept exactly (the slider widget shows whole percents).
    double m_sliderValue = 100;
};
