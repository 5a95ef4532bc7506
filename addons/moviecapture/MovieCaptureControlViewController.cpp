/*
 * Holds one zoom value in percent and passes the user's actions on to m_target. m_sliderValue is
 * the value that counts; the QSlider shows it as a whole number, so methods that set the slider
 * block its signal. Changes of zoom made here end in slider(), which refreshes the buttons and
 * tells the target; showZoomValue() stops short of telling it. Without a target the bar still
 * updates itself.
 */
#include "addons/moviecapture/MovieCaptureControlViewController.h"

#include "addons/moviecapture/MovieCaptureArtwork.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

QString text(const char* key)
{
    return MovieCaptureUtility::localizedStringFromBundle(QLatin1String(key));
}

// The accessible name is read back from the tool tip, so the tool tip has to be set first.
// layoutControls() repeats the 30 × 24 size as plain numbers, so both places must change together.
void styleButton(GXHUDButton* button, const char* image, const char* toolTip)
{
    button->setPartsImage(MovieCaptureArtwork::partsImage(QLatin1String(image)));
    button->setToolTip(text(toolTip));
    button->setBordered(false);
    button->setAccessibleName(button->toolTip());
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedSize(30, 24);
}

} // namespace

MovieCaptureControlViewController::MovieCaptureControlViewController(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ControlView"));
    setFixedHeight(34);
    m_leftSeesawButton = new GXHUDButton(this);
    m_leftSeesawButton->setObjectName(QStringLiteral("leftSeesawButton"));
    m_rightSeesawButton = new GXHUDButton(this);
    m_rightSeesawButton->setObjectName(QStringLiteral("rightSeesawButton"));
    styleButton(m_leftSeesawButton, "BottomView_ControlView_Mcap_Detail_Mcap", "DiraVude_00193");
    styleButton(m_rightSeesawButton, "BottomView_ControlView_Mcap_Detail_Detail", "DiraVude_00194");
    for (GXHUDButton* button : {m_leftSeesawButton, m_rightSeesawButton})
        button->setCheckable(true);
    m_fitButton = new GXHUDFooterButton(this);
    m_fitButton->setObjectName(QStringLiteral("fitButton"));
    styleButton(m_fitButton, "BottomView_FitButton", "DiraVude_00195");
    m_zoomOutButton = new GXHUDButton(this);
    m_zoomOutButton->setObjectName(QStringLiteral("zoomOutButton"));
    styleButton(m_zoomOutButton, "BottomView_ScaleSlider_Min", "DiraVude_00196");
    m_zoomInButton = new GXHUDButton(this);
    m_zoomInButton->setObjectName(QStringLiteral("zoomInButton"));
    styleButton(m_zoomInButton, "BottomView_ScaleSlider_Max", "DiraVude_00198");
    m_zoomSlider = new QSlider(Qt::Horizontal, this);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    // Range and start value are set before valueChanged is connected, so building the bar does not
    // run slider().
    m_zoomSlider->setRange(int(kSliderMinimum), int(kSliderMaximum));
    m_zoomSlider->setValue(int(m_sliderValue));
    m_zoomSlider->setToolTip(text("DiraVude_00197"));
    m_zoomSlider->setAccessibleName(m_zoomSlider->toolTip());
    m_zoomSlider->setFocusPolicy(Qt::TabFocus);
    m_zoomSlider->setFixedWidth(140);

    connect(m_leftSeesawButton, &QAbstractButton::clicked, this, [this] { leftSeesaw(); });
    connect(m_rightSeesawButton, &QAbstractButton::clicked, this, [this] { rightSeesaw(); });
    connect(m_fitButton, &QAbstractButton::clicked, this, [this] { fit(); });
    connect(m_zoomInButton, &QAbstractButton::clicked, this, [this] { zoomIn(); });
    connect(m_zoomOutButton, &QAbstractButton::clicked, this, [this] { zoomOut(); });
    // Runs when the user moves the slider. A fractional m_sliderValue is replaced by the slider's
    // whole number here.
    connect(m_zoomSlider, &QSlider::valueChanged, this, [this](int value) {
        m_sliderValue = value;
        slider();
    });
    layoutControls();
}

// Goes to the next multiple of ten above the rounded value: 95 gives trunc(10.5) × 10 = 100, and
// 100 gives 110. Rounding first makes 99.6 count as 100, so it steps to 110 and not just to 100.
double MovieCaptureControlViewController::zoomInValue(double value, double maximum)
{
    const float v = std::round(float(value));
    const double next = std::trunc((double(v) + 10) / 10) * 10;
    return std::min(next, maximum);
}

double MovieCaptureControlViewController::zoomOutValue(double value, double minimum)
{
    const float v = std::round(float(value));
    const double next = std::trunc((double(v) - 10) / 10 + 0.9) * 10;
    return std::max(next, minimum);
}

// Mode 2 has its own pair of tool tips; every other mode gets the pair set in the constructor.
void MovieCaptureControlViewController::updateControls(int movieCaptureMode)
{
    const bool correct = movieCaptureMode == 2;
    m_leftSeesawButton->setToolTip(text(correct ? "MovieCapture_00124" : "DiraVude_00193"));
    m_rightSeesawButton->setToolTip(text(correct ? "MovieCapture_00125" : "DiraVude_00194"));
}

// A checkable button has already toggled itself when clicked arrives, so clicking the side that is
// on would switch it off; setting both states puts that right. setChecked() does not emit clicked,
// so this does not repeat.
void MovieCaptureControlViewController::leftSeesaw()
{
    m_leftSeesawButton->setChecked(true);
    m_rightSeesawButton->setChecked(false);
    if (m_target)
        m_target->doLeftSeesaw();
}

void MovieCaptureControlViewController::rightSeesaw()
{
    m_leftSeesawButton->setChecked(false);
    m_rightSeesawButton->setChecked(true);
    if (m_target)
        m_target->doRightSeesaw();
}

void MovieCaptureControlViewController::fit()
{
    if (m_target)
        m_target->doFit();
}

// Steps from m_sliderValue, not from the slider's whole number. slider() is called directly
// because the signal is blocked; left to the signal, it would not run when the whole number stays
// the same.
void MovieCaptureControlViewController::zoomIn()
{
    m_sliderValue = zoomInValue(m_sliderValue, kSliderMaximum);
    const QSignalBlocker blocker(m_zoomSlider);
    m_zoomSlider->setValue(int(m_sliderValue));
    slider();
}

void MovieCaptureControlViewController::zoomOut()
{
    m_sliderValue = zoomOutValue(m_sliderValue, kSliderMinimum);
    const QSignalBlocker blocker(m_zoomSlider);
    m_zoomSlider->setValue(int(m_sliderValue));
    slider();
}

void MovieCaptureControlViewController::slider()
{
    setEnabledZoomInOutButton();
    if (m_target)
        m_target->doSlider(m_sliderValue);
}

// Keeps the fraction: 66.7, if within the limits, is stored and sent to the target as 66.7 while
// the slider stands at 67. With the signal unblocked, valueChanged would overwrite it with 67.
void MovieCaptureControlViewController::setSliderValue(double value)
{
    m_sliderValue = std::clamp(value, kSliderMinimum, kSliderMaximum);
    const QSignalBlocker blocker(m_zoomSlider);
    m_zoomSlider->setValue(int(std::lround(m_sliderValue)));
    slider();
}

// Differs from setSliderValue() in not telling the target, so a fitted view can report its scale
// without having it sent back as a request.
void MovieCaptureControlViewController::showZoomValue(double value)
{
    m_sliderValue = std::clamp(value, kSliderMinimum, kSliderMaximum);
    const QSignalBlocker blocker(m_zoomSlider);
    m_zoomSlider->setValue(int(std::lround(m_sliderValue)));
    setEnabledZoomInOutButton();
}

// The fit button becomes checkable with the first call. From then on a click toggles it before
// fit() runs, and this method sets the state that really applies.
void MovieCaptureControlViewController::setFitState(bool fit)
{
    m_fitButton->setCheckable(true);
    if (m_fitButton->isChecked() != fit)
        m_fitButton->setChecked(fit);
    m_fitButton->update();
}

void MovieCaptureControlViewController::setEnabledZoomInOutButton()
{
    // The slider's own enabled state stands for whether zooming is allowed, so a later change of
    // value cannot switch the buttons back on after enableControls() has turned zooming off.
    const bool zoomable = m_zoomSlider->isEnabled();
    m_zoomInButton->setEnabled(zoomable);
    m_zoomOutButton->setEnabled(zoomable);
    // Exact comparison works because clamping returns the limit itself.
    if (m_sliderValue == kSliderMaximum)
        m_zoomInButton->setEnabled(false);
    else if (m_sliderValue == kSliderMinimum)
        m_zoomOutButton->setEnabled(false);
}

// The switch and fit buttons disappear without their flags, while the zoom controls stay visible
// and are only disabled. The slider must be enabled before the closing call, which reads its state
// and switches off the button whose limit is reached.
void MovieCaptureControlViewController::enableControls(int flags)
{
    m_leftSeesawButton->setVisible(flags & kShowSwitch);
    m_rightSeesawButton->setVisible(flags & kShowSwitch);
    m_fitButton->setVisible(flags & kShowFit);
    const bool zoom = flags & kEnableZoom;
    m_zoomOutButton->setEnabled(zoom);
    m_zoomSlider->setEnabled(zoom);
    m_zoomInButton->setEnabled(zoom);
    if (zoom)
        setEnabledZoomInOutButton();
}

void MovieCaptureControlViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(62, 62, 66));
    gradient.setColorAt(1, QColor(38, 38, 42));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(20, 20, 22));
    painter.drawLine(0, 0, width(), 0);
}

void MovieCaptureControlViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// Places the children by hand, so it has to run again at each resize. The switch and fit buttons
// hang on the left edge; the zoom group is laid out from the right edge inwards. At a width of 600
// the zoom-in button is at 558, the 140 wide slider at 414 and the zoom-out button at 380.
void MovieCaptureControlViewController::layoutControls()
{
    const int y = (height() - 24) / 2;
    m_leftSeesawButton->move(12, y);
    m_rightSeesawButton->move(12 + 30, y);
    m_fitButton->move(12 + 30 + 30 + 16, y);
    int x = width() - 12 - 30;
    m_zoomInButton->move(x, y);
    x -= m_zoomSlider->width() + 4;
    m_zoomSlider->move(x, (height() - m_zoomSlider->sizeHint().height()) / 2);
    x -= 30 + 4;
    m_zoomOutButton->move(x, y);
}
