/*
 * Builds the calendar's control bar and turns its slider and buttons into calls on the hub. A
 * slider move, or a zoom button moving the slider, ends in sliderMoveAction(), which converts the
 * slider's units and hands the result to the controller, and then in updateZoomButtonStatus().
 * setSliderValue() takes the same two steps directly, with the signal blocked. updateDisplayMode()
 * shows, hides and enables the widgets for the current mode. initWithController() has to run
 * first, because it creates the widgets the other methods use.
 */
#include "addons/calendar/controller/CalendarControlViewController.h"

#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/controller/ICalendarFileSelectable.h"
#include "addons/calendar/util/CalendarBundle.h"

#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "platform/core/ClassRegistry.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

LUMENO_REGISTER_CLASS(CalendarControlViewController, platform::Object)

namespace {

GXHUDButton* button(QWidget* parent, const char* image, const char* tooltip, QSize size)
{
    auto* b = new GXHUDButton(parent);
    b->setPartsImage(CalendarBundle::partsImage(QLatin1String(image)));
    b->setToolTip(CalendarBundle::localizedString(QLatin1String(tooltip)));
    b->setFixedSize(size);
    return b;
}

} // namespace

CalendarControlViewController::~CalendarControlViewController()
{
    // Cut first so that a value change while the widgets go down cannot call back into this
    // half-destroyed object. m_view is a QPointer and is null if its parent has already deleted
    // it, children included.
    if (m_view)
        QObject::disconnect(m_slider, nullptr, m_view, nullptr);
    delete m_view.data();
}

void CalendarControlViewController::initWithController(CalendarViewController* controller)
{
    m_controller = controller;
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("CalendarControlView"));
    m_view->setFixedHeight(30);
    auto* row = new QHBoxLayout(m_view);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);
    m_thumbnail = button(m_view, "BottomView_ControlView_CalendarView_Detail_Thumbnail", "DiraVude_00193", QSize(28, 22));
    m_thumbnail->setButtonType(GXHUDButtonCell::OnOff);
    m_detail = button(m_view, "BottomView_ControlView_CalendarView_Detail_Detail", "DiraVude_00194", QSize(28, 22));
    m_detail->setButtonType(GXHUDButtonCell::OnOff);
    m_zoomOut = button(m_view, "BottomView_ScaleSlider_Min", "DiraVude_00196", QSize(18, 18));
    m_zoomIn = button(m_view, "BottomView_ScaleSlider_Max", "DiraVude_00198", QSize(18, 18));
    m_slider = new GXHUDSlider(m_view);
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setFixedWidth(140);
    m_slider->setToolTip(CalendarBundle::localizedString(QStringLiteral("DiraVude_00197")));
    // Read by its tool tip's words, and the arrows change the size once Tab has brought the keys.
    m_slider->setObjectName(QStringLiteral("oSlider"));
    m_slider->setAccessibleName(m_slider->toolTip());
    m_slider->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_thumbnail);
    row->addWidget(m_detail);
    row->addStretch(1);
    row->addWidget(m_zoomOut);
    row->addWidget(m_slider);
    row->addWidget(m_zoomIn);
    // m_view is the context object, so the connections end with the view even when this controller
    // lives on.
    QObject::connect(m_slider, &QSlider::valueChanged, m_view, [this] {
        sliderMoveAction();
        updateZoomButtonStatus();
    });
    QObject::connect(m_zoomOut, &QAbstractButton::clicked, m_view, [this] { zoomOutAction(); });
    QObject::connect(m_zoomIn, &QAbstractButton::clicked, m_view, [this] { zoomInAction(); });
    QObject::connect(m_thumbnail, &QAbstractButton::clicked, m_view, [this] {
        if (m_controller)
            m_controller->showThumbnailMode();
    });
    QObject::connect(m_detail, &QAbstractButton::clicked, m_view, [this] {
        if (m_controller)
            m_controller->showDetailMode();
    });
}

QWidget* CalendarControlViewController::view()
{
    return m_view;
}

void CalendarControlViewController::setSliderRange(double minimum, double maximum)
{
    // Narrowing the range can move the value and emit valueChanged; blocked, the hub hears nothing
    // until setSliderValue() or the next move. Fractions are cut off, 99.9 to 99.
    const QSignalBlocker block(m_slider);
    m_slider->setRange(int(minimum), int(maximum));
}

void CalendarControlViewController::setSliderValue(double value)
{
    {
        // setValue() emits nothing when the value stays the same. Blocking the signal and calling
        // the two steps below makes the hub hear of the value exactly once in either case.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(value)));
    }
    sliderMoveAction();
    updateZoomButtonStatus();
}

double CalendarControlViewController::sliderValue() const
{
    return m_slider ? m_slider->value() : 0.0;
}

void CalendarControlViewController::sliderMoveAction()
{
    if (!m_controller)
        return;
    const double convert = m_controller->resources() ? m_controller->resources()->sliderLogicConvertValue() : 0;
    // With a convert value of 50, slider position 100 is sent as 2.0. Without resources, or with a
    // convert value of 0, the division is skipped and 0 is sent.
    m_controller->sliderValueChanged(convert != 0 ? m_slider->value() / convert : 0);
}

double CalendarControlViewController::zoomOut(double value, double minimum, double step)
{
    // Rounding up first brings a value between two tens down to the lower one: with step 10, 57
    // becomes 60 - 10 = 50, and 50 becomes 40.
    return std::max(minimum, 10 * std::ceil(value / 10) - step);
}

double CalendarControlViewController::zoomIn(double value, double maximum, double step)
{
    // The mirror of zoomOut(): with step 10, 53 becomes 50 + 10 = 60, and 60 becomes 70, capped at
    // the maximum.
    return std::min(maximum, 10 * std::floor(value / 10) + step);
}

void CalendarControlViewController::zoomOutAction()
{
    const double step = m_controller && m_controller->resources() ? m_controller->resources()->zoomOutValue() : 10;
    // The signal is left on here: valueChanged tells the hub and refreshes the zoom buttons.
    m_slider->setValue(int(zoomOut(m_slider->value(), m_slider->minimum(), step)));
}

void CalendarControlViewController::zoomInAction()
{
    const double step = m_controller && m_controller->resources() ? m_controller->resources()->zoomInValue() : 10;
    m_slider->setValue(int(zoomIn(m_slider->value(), m_slider->maximum(), step)));
}

void CalendarControlViewController::updateZoomButtonStatus()
{
    m_zoomOut->setEnabled(m_slider->value() > m_slider->minimum());
    m_zoomIn->setEnabled(m_slider->value() < m_slider->maximum());
}

void CalendarControlViewController::updateDisplayMode(int mode)
{
    switch (mode) {
    case CalendarViewController::kModeMonth:
        m_thumbnail->hide();
        m_detail->hide();
        m_zoomOut->setEnabled(false);
        m_zoomIn->setEnabled(false);
        m_slider->setEnabled(false);
        break;
    case CalendarViewController::kModeDay:
    case CalendarViewController::kModeEventDetail: {
        m_thumbnail->show();
        m_detail->show();
        auto* selectable = m_controller && m_controller->activeViewController()
                               ? dynamic_cast<ICalendarFileSelectable*>(m_controller->activeViewController())
                               : nullptr;
        // The detail button needs a selected file in the active mode; a mode that is not
        // file-selectable, or a missing one, leaves it disabled.
        m_detail->setEnabled(selectable && !selectable->selectedFilePathArray().isEmpty());
        m_detail->updateMouseEntered(false);
        m_slider->setEnabled(true);
        updateZoomButtonStatus();
        break;
    }
    case CalendarViewController::kModeEventList:
        m_thumbnail->hide();
        m_detail->hide();
        m_slider->setEnabled(true);
        updateZoomButtonStatus();
        break;
    default:
        break;
    }
}
