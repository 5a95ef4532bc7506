// The calendar's control bar in the host's control area: the thumbnail and detail buttons,
// and the zoom-out and zoom-in buttons around the thumbnail-size slider. Made by the hub by
// its class name.
#pragma once

#include "addons/calendar/controller/CalendarControlBar.h"

#include "platform/core/Object.h"

#include <QPointer>

class GXHUDButton;
class GXHUDSlider;

class CalendarControlViewController : public platform::Object, public CalendarControlBar {
public:
    CalendarControlViewController() = default;
    ~CalendarControlViewController() override;

    void initWithController(CalendarViewController* controller) override;
    QWidget* view() override;
    void setSliderRange(double minimum, double maximum) override;
    void setSliderValue(double value) override;
    double sliderValue() const override;
    void updateDisplayMode(int mode) override;
    void updateZoomButtonStatus() override;

    void sliderMoveAction();
    void zoomOutAction();
    void zoomInAction();
    // One zoom step: snap to a multiple of 10, then move by `step`, within the slider's range.
    static double zoomOut(double value, double minimum, double step);
    static double zoomIn(double value, double maximum, double step);

    GXHUDButton* thumbnailViewButton() const { return m_thumbnail; }
    GXHUDButton* detailViewButton() const { return m_detail; }
    GXHUDButton* zoomOutButton() const { return m_zoomOut; }
    GXHUDButton* zoomInButton() const { return m_zoomIn; }
    GXHUDSlider* slider() const { return m_slider; }

private:
    CalendarViewController* m_controller = nullptr;
    QPointer<QWidget> m_view;
    GXHUDButton* m_thumbnail = nullptr;
    GXHUDButton* m_detail = nullptr;
    GXHUDButton* m_zoomOut = nullptr;
    GXHUDButton* m_zoomIn = nullptr;
    GXHUDSlider* m_slider = nullptr;
};
