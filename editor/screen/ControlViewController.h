// The scale bar under the page area: zoom out, the scale slider, zoom in, fit and the page and
// detail switch (the detail viewer over the selected materials). It steps
// the zoom in tenths, keeps the zoom buttons enabled only where a step is possible, and lets
// other parts of the editor set the slider by the "change slider" notification.
#pragma once

#include "platform/core/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

class EditViewBaseController;
class PageViewController;
class QSlider;
class QToolButton;

class ControlViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinimum = 0.1;
    static constexpr double kMaximum = 4.0;
    static inline const QString kChangeSliderNotification = QStringLiteral("Notification_ControlViewController_changeSlider");
    static inline const QString kChangeSliderValueKey =
        QStringLiteral("Notification_ControlViewController_changeSlider_sliderValue");

    explicit ControlViewController(QWidget* parent = nullptr);
    ~ControlViewController() override;

    void setPageViewController(PageViewController* controller) { m_pageViewController = controller; }
    EditViewBaseController* editViewBaseController() const { return m_editViewBaseController; }
    void setEditViewBaseController(EditViewBaseController* screen) { m_editViewBaseController = screen; }
    double sliderValue() const;
    void setSliderValue(double value);
    // One step out and in: to the next lower or higher tenth, within the slider's range.
    static double zoomOutValue(double value, double pageScale);
    static double zoomInValue(double value, double pageScale);

    void sliderMoveAction();
    void sliderZoomOutAction();
    void sliderZoomInAction();
    void showFitAction();
    void updateScaleButton();
    void setFitButtonState(bool on);
    // Opens the detail viewer on the active material.
    void showDetailViewAction();
    // While the detail viewer is up its own controls take the place of the bar's.
    void showDetailControls(QWidget* controlView);
    void restoreControls();

    QToolButton* zoomOutButton() const { return m_zoomOut; }
    QToolButton* zoomInButton() const { return m_zoomIn; }
    QToolButton* fitButton() const { return m_fit; }
    QSlider* slider() const { return m_slider; }
    // Enabled while materials are selected; the close button marks the page mode.
    QToolButton* showDetailViewButton() const { return m_showDetail; }
    QToolButton* closeDetailViewButton() const { return m_closeDetail; }

private:
    PageViewController* m_pageViewController = nullptr;
    EditViewBaseController* m_editViewBaseController = nullptr;
    QToolButton* m_closeDetail;
    QToolButton* m_showDetail;
    QToolButton* m_zoomOut;
    QSlider* m_slider;
    QToolButton* m_zoomIn;
    QToolButton* m_fit;
    platform::ObserverId m_observer {};
    bool m_settingSlider = false;
    QPointer<QWidget> m_detailControls;
};
