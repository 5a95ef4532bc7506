// The gallery's zoom bar in the host's control area: a slider between zoom-out and zoom-in
// buttons that step to the next multiple of 10. The thumbnail scale follows the value / 50 as
// an exponent.
#pragma once

#include <QWidget>

class ArtletSettings;
class ArtletViewController;
class GXHUDButton;
class GXHUDSlider;

class ArtletControlViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSliderMinimum = -50;
    static constexpr int kSliderMaximum = 100;

    explicit ArtletControlViewController(ArtletViewController* controller);

    void saveSettings(ArtletSettings* settings) const;
    void restoreSettings(const ArtletSettings* settings);
    void sliderMoveAction();
    void zoomOutAction();
    void zoomInAction();
    void updateControls();

    GXHUDButton* zoomOutButton() const { return m_zoomOutButton; }
    GXHUDButton* zoomInButton() const { return m_zoomInButton; }
    GXHUDSlider* slider() const { return m_slider; }

private:
    ArtletViewController* m_controller = nullptr;
    GXHUDButton* m_zoomOutButton = nullptr;
    GXHUDButton* m_zoomInButton = nullptr;
    GXHUDSlider* m_slider = nullptr;
};
