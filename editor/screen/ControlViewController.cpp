/*
 * Turns slider drags, button clicks and a posted notification into one scale change:
 * sliderMoveAction reads the scale back from the slider, posts the close-operator notification,
 * hands the scale to the page controller and refreshes the zoom buttons. Code that moves the
 * slider itself calls setSliderValue, which mutes the slider's own signal, and then
 * sliderMoveAction, so a step reaches the page once. Both controllers are borrowed pointers that
 * may be null; without a page controller the bar still moves but no page is scaled. For the detail
 * viewer the bar's controls are hidden, not destroyed.
 */
#include "editor/screen/ControlViewController.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageViewController.h"
#include "editor/view/EditViewBase.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

// QSlider holds whole numbers only, so a scale is stored times 1000: the range 0.1 to 4.0 becomes
// 100 to 4000, and 0.375 is held as 375.
constexpr int kSliderSteps = 1000;

QToolButton* makeButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setMinimumWidth(28);
    return b;
}

} // namespace

ControlViewController::ControlViewController(QWidget* parent)
    : QWidget(parent)
    , m_closeDetail(makeButton(tr("Page"), tr("Show the page"), this))
    , m_showDetail(makeButton(tr("Detail"), tr("Show the selected photo in detail"), this))
    , m_zoomOut(makeButton(QStringLiteral("−"), tr("Zoom out"), this))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_zoomIn(makeButton(QStringLiteral("+"), tr("Zoom in"), this))
    , m_fit(makeButton(tr("Fit"), tr("Fit the page to the window"), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    row->addWidget(m_closeDetail);
    row->addWidget(m_showDetail);
    row->addStretch(1);
    row->addWidget(m_zoomOut);
    row->addWidget(m_slider);
    row->addWidget(m_zoomIn);
    row->addSpacing(8);
    row->addWidget(m_fit);
    m_slider->setRange(int(kMinimum * kSliderSteps), int(kMaximum * kSliderSteps));
    m_slider->setFixedWidth(180);
    m_slider->setToolTip(tr("Scale"));
    // Screen readers read the zoom by what it does, not as a bare slider, "−" or "+".
    m_slider->setAccessibleName(tr("Zoom"));
    m_zoomOut->setAccessibleName(m_zoomOut->toolTip());
    m_zoomIn->setAccessibleName(m_zoomIn->toolTip());
    m_fit->setCheckable(true);
    // The two halves of the page and detail switch; the page half is on outside the viewer.
    for (QToolButton* button : { m_closeDetail, m_showDetail })
        button->setCheckable(true);
    m_closeDetail->setChecked(true);
    // Nothing in this class enables the button again; that is left to users of
    // showDetailViewButton().
    m_showDetail->setEnabled(false);
    // A click toggles a checkable button, so clicking the page half while it is on would switch it
    // off; this puts it back on. setChecked does not emit clicked, so there is no loop.
    connect(m_closeDetail, &QToolButton::clicked, this, [this] { m_closeDetail->setChecked(true); });
    connect(m_showDetail, &QToolButton::clicked, this, [this] { showDetailViewAction(); });
    setSliderValue(kMinimum);
    // The press comes before the value changes of a drag, so the centre point is saved while the
    // page still has its old scale.
    connect(m_slider, &QSlider::sliderPressed, this, [this] {
        if (m_pageViewController)
            m_pageViewController->saveCenterPoint();
    });
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        if (!m_settingSlider)
            sliderMoveAction();
    });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { sliderZoomOutAction(); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { sliderZoomInAction(); });
    connect(m_fit, &QToolButton::clicked, this, [this] { showFitAction(); });
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(
        kChangeSliderNotification, nullptr, [this](const platform::Notification& n) {
            // Both calls are needed: the first moves the slider silently, the second applies the
            // scale, even when the slider already stood at that value. A value that is absent
            // reads as 0 and is clamped to 0.1.
            setSliderValue(n.userInfo.value(kChangeSliderValueKey).toDouble());
            sliderMoveAction();
        });
    updateScaleButton();
}

ControlViewController::~ControlViewController()
{
    // The observer's lambda captures this, and unlike the Qt connections it does not end with the
    // widget by itself.
    platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
}

double ControlViewController::sliderValue() const
{
    return double(m_slider->value()) / kSliderSteps;
}

void ControlViewController::setSliderValue(double value)
{
    // setValue emits valueChanged before it returns, so the flag only has to cover this one call.
    // Callers that want the page to follow must call sliderMoveAction themselves.
    m_settingSlider = true;
    // Out-of-range scales are clamped first, so 5.0 is held as 4000. Rounding keeps a product just
    // below a whole number from losing a thousandth.
    m_slider->setValue(int(std::lround(std::clamp(value, kMinimum, kMaximum) * kSliderSteps)));
    m_settingSlider = false;
}

double ControlViewController::zoomOutValue(double v, double pageScale)
{
    if (!(v > kMinimum))
        return v;
    // With the page shown above the slider's range, the first step out lands on the maximum
    // instead of a tenth below it.
    if (pageScale > kMaximum)
        return kMaximum;
    const double f = v * 10;
    // On a whole tenth the step goes to the one below, otherwise down to the nearest: 0.4 gives
    // 0.3, and 0.37 (f = 3.7) also gives 0.3.
    const bool whole = std::floor(f) == std::ceil(f);
    const double next = whole ? (f - 1) / 10 : std::floor(f) / 10;
    return std::max(next, kMinimum);
}

double ControlViewController::zoomInValue(double v, double pageScale)
{
    if (!(v < kMaximum))
        return v;
    // The mirror case: a page shown below the range first comes up to the minimum.
    if (pageScale < kMinimum)
        return kMinimum;
    const double f = v * 10;
    // 0.4 gives 0.5, while 0.37 only goes up to 0.4; 3.95 (f = 39.5) reaches 4.0.
    const bool whole = std::floor(f) == std::ceil(f);
    const double next = whole ? (f + 1) / 10 : std::ceil(f) / 10;
    return std::min(next, kMaximum);
}

void ControlViewController::sliderMoveAction()
{
    platform::NotificationCenter::defaultCenter().postNotification(EditViewBase::kCloseOperatorNotification, this);
    if (m_pageViewController)
        m_pageViewController->changeScale(sliderValue());
    updateScaleButton();
}

void ControlViewController::sliderZoomOutAction()
{
    // Saved before the scale changes, as with a slider press.
    if (m_pageViewController)
        m_pageViewController->saveCenterPoint();
    const double v = sliderValue();
    if (!(v > kMinimum))
        return;
    setSliderValue(zoomOutValue(v, CommonEditHelper::pageScale()));
    sliderMoveAction();
}

void ControlViewController::sliderZoomInAction()
{
    if (m_pageViewController)
        m_pageViewController->saveCenterPoint();
    const double v = sliderValue();
    if (!(v < kMaximum))
        return;
    setSliderValue(zoomInValue(v, CommonEditHelper::pageScale()));
    sliderMoveAction();
}

void ControlViewController::showFitAction()
{
    platform::NotificationCenter::defaultCenter().postNotification(EditViewBase::kCloseOperatorNotification, this);
    if (m_pageViewController)
        m_pageViewController->showPreviewForFitScale();
}

void ControlViewController::updateScaleButton()
{
    const double v = sliderValue();
    m_zoomOut->setEnabled(v > kMinimum);
    m_zoomIn->setEnabled(kMaximum > v);
}

void ControlViewController::setFitButtonState(bool on)
{
    // The button acts on clicked, which setChecked does not emit, so showing the state here does
    // not run showFitAction again.
    if (m_fit->isChecked() != on)
        m_fit->setChecked(on);
}

void ControlViewController::showDetailViewAction()
{
    // The switch shows a mode, not a press: it stays off until the viewer is really up.
    m_showDetail->setChecked(false);
    m_showDetail->setDown(false);
    if (m_editViewBaseController)
        m_editViewBaseController->showDetailView();
}

void ControlViewController::showDetailControls(QWidget* controlView)
{
    for (QWidget* control : std::initializer_list<QWidget*> { m_zoomOut, m_zoomIn, m_slider, m_fit, m_showDetail, m_closeDetail })
        control->hide();
    m_detailControls = controlView;
    if (controlView) {
        // The cast holds because the constructor installs a QHBoxLayout. Inserting makes the view
        // a child of this bar; stretch 1 lets it take the free width.
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, controlView, 1);
        controlView->show();
    }
}

void ControlViewController::restoreControls()
{
    // The guarded pointer is null if the view was destroyed meanwhile, and then there is nothing
    // to take out.
    if (m_detailControls) {
        layout()->removeWidget(m_detailControls);
        m_detailControls->hide();
        // Without a parent the view is no longer deleted with this bar; its lifetime is back with
        // whoever supplied it.
        m_detailControls->setParent(nullptr);
    }
    m_detailControls = nullptr;
    for (QWidget* control : std::initializer_list<QWidget*> { m_zoomOut, m_zoomIn, m_slider, m_fit, m_showDetail, m_closeDetail })
        control->show();
    m_showDetail->setChecked(false);
    m_closeDetail->setChecked(true);
}
