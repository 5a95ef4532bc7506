// The slot palette: a small panel beside the image slot being edited, with a zoom slider and
// zoom buttons, a quarter-turn button and the date-stamp button (on pages that show slot
// dates), or, for a page's photo background, a zoom and a transparency slider with their
// buttons. Dragging a slider changes the slot at once and stores it when released; the
// buttons store at once.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>

class QFrame;
class QSlider;
class QToolButton;
class QWidget;
class SlotViewController;

class SlotOperatorController : public QObject {
    Q_OBJECT
public:
    static constexpr double kZoomMin = 1.0;
    static constexpr double kZoomMax = 8.0;
    static constexpr double kTransMin = 0.0;
    static constexpr double kTransMax = 100.0;
    static constexpr int kHeightWithoutDate = 30;
    static constexpr int kHeightWithDate = 55;

    explicit SlotOperatorController(QWidget* parent);
    ~SlotOperatorController() override;

    // The slot served, looked up anew each time (the page's slots are remade when records
    // change); null detaches.
    void setSlotResolver(std::function<SlotViewController*()> resolver) { m_resolver = std::move(resolver); }
    SlotViewController* slotViewController() const { return m_resolver ? m_resolver() : nullptr; }
    // Called after each change of the slot so the canvas draws it.
    void setRedraw(std::function<void()> redraw) { m_redraw = std::move(redraw); }

    // Fills the palette from the slot without changing it, and shows it below `slotRect`
    // (in the parent's coordinates).
    void preparation(double zoom);
    void showBeside(const QRectF& slotRect);
    void hide();
    bool isShown() const;

    // The next step of the buttons, strictly beyond `value` and within the range.
    static double zoomDown(double value, double minimum = kZoomMin);
    static double zoomUp(double value, double maximum = kZoomMax);
    static double transparencyDown(double value, double minimum = kTransMin);
    static double transparencyUp(double value, double maximum = kTransMax);

    double imgScaleVal() const { return m_dImgScaleVal; }
    void setImgScaleVal(double value);
    double bgScaleVal() const { return m_dBgScaleVal; }
    void setBgScaleVal(double value);
    double transVal() const { return m_dTransVal; }
    void setTransVal(double value);

    // The controls, for the window around them and for tests.
    QFrame* imageOperatorView() const { return m_imgView; }
    QFrame* backgroundOperatorView() const { return m_bgView; }
    QSlider* imageScaleSlider() const { return m_imgScaleSlider; }
    QToolButton* imageScaleDecreaseButton() const { return m_imgDecrease; }
    QToolButton* imageScaleIncreaseButton() const { return m_imgIncrease; }
    QToolButton* imageRotateButton() const { return m_imgRotate; }
    QToolButton* imageDateButton() const { return m_imgDate; }
    QSlider* backgroundTransparencySlider() const { return m_bgTransSlider; }

    void actionImgScaleSliderDecreaseButton();
    void actionImgScaleSliderIncreaseButton();
    void actionBgScaleSliderDecreaseButton();
    void actionBgScaleSliderIncreaseButton();
    void actionBgTransparencySliderDecreaseButton();
    void actionBgTransparencySliderIncreaseButton();
    void actionImgRotateButton();
    void actionImgDateButton();
    // A slider let go: the change since the last store is stored once.
    void sliderDidStopTracking();

private:
    void valueChanged(int which, double value);
    void updateSlotInfo();
    void storeBackground();
    void updateEnds();

    QPointer<QFrame> m_imgView;
    QPointer<QFrame> m_bgView;
    QSlider* m_imgScaleSlider = nullptr;
    QToolButton* m_imgDecrease = nullptr;
    QToolButton* m_imgIncrease = nullptr;
    QToolButton* m_imgRotate = nullptr;
    QToolButton* m_imgDate = nullptr;
    QSlider* m_bgScaleSlider = nullptr;
    QToolButton* m_bgDecrease = nullptr;
    QToolButton* m_bgIncrease = nullptr;
    QSlider* m_bgTransSlider = nullptr;
    QToolButton* m_bgTransDecrease = nullptr;
    QToolButton* m_bgTransIncrease = nullptr;
    std::function<SlotViewController*()> m_resolver;
    std::function<void()> m_redraw;
    double m_dImgScaleVal = 1;
    double m_dBgScaleVal = 1;
    double m_dTransVal = 0;
    bool m_bSettingObjectInfo = false;
    bool m_bIsSettingsChanged = false;
};
