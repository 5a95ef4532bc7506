// The bottom control bar of the person view: thumbnail and detail display buttons, the fit
// button (which does nothing) and the zoom slider between its zoom-out and zoom-in buttons.
// It forwards every action to the hub and lets the hub set its states. Main thread.
#pragma once

#include <QPointer>
#include <QWidget>

class GXHUDButton;
class GXHUDSlider;
class PersonViewController;

class PersonControlViewController {
public:
    explicit PersonControlViewController(PersonViewController* hub);
    ~PersonControlViewController();
    PersonControlViewController(const PersonControlViewController&) = delete;
    PersonControlViewController& operator=(const PersonControlViewController&) = delete;

    QWidget* view() const { return m_view; }

    void sliderMoveAction();
    // Rounds the slider to a multiple of 10 (up for zoom-out, down for zoom-in), applies the
    // resources' step and keeps the result in the slider's range.
    void sliderZoomOutAction();
    void sliderZoomInAction();
    void thumbnailMode();
    void detailMode();
    void fit() {}
    void updateZoomButtonStatus();
    void updateDisplayMode(qint32 mode);

    GXHUDButton* oThumbnailDisplayButton() const { return m_thumbnail; }
    GXHUDButton* oDetailDisplayButton() const { return m_detail; }
    GXHUDButton* oFitButton() const { return m_fit; }
    GXHUDButton* oZoomOutButton() const { return m_zoomOut; }
    GXHUDButton* oZoomInButton() const { return m_zoomIn; }
    GXHUDSlider* oSlider() const { return m_slider; }
    PersonViewController* personViewController() const { return m_hub; }
    void setPersonViewController(PersonViewController* hub) { m_hub = hub; }

private:
    PersonViewController* m_hub;
    QPointer<QWidget> m_view;
    GXHUDButton* m_thumbnail;
    GXHUDButton* m_detail;
    GXHUDButton* m_fit;
    GXHUDButton* m_zoomOut;
    GXHUDButton* m_zoomIn;
    GXHUDSlider* m_slider;
};
