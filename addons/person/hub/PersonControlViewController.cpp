/*
 * Builds the bottom bar and turns its clicks and slider moves into calls on the hub. The zoom
 * buttons do not scale anything themselves: they move the slider to a new value, and
 * sliderMoveAction converts that value for the hub. In the other direction, updateDisplayMode and
 * updateZoomButtonStatus set which buttons are shown and enabled, reading the hub's current screen
 * and the slider's position.
 */
#include "addons/person/hub/PersonControlViewController.h"

#include "addons/person/hub/IPersonMainViewController.h"
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonViewResource.h"

#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The parent owns the button; the bar keeps plain pointers that are valid as long as m_view lives.
GXHUDButton* button(QWidget* parent, const char* image, const char* tooltip, QSize size)
{
    auto* b = new GXHUDButton(parent);
    b->setPartsImage(PersonBundle::partsImage(QLatin1String(image)));
    b->setToolTip(PersonBundle::localizedString(tooltip));
    b->setFixedSize(size);
    return b;
}

} // namespace

PersonControlViewController::PersonControlViewController(PersonViewController* hub)
    : m_hub(hub)
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("PersonControlView"));
    m_view->setFixedHeight(30);
    auto* row = new QHBoxLayout(m_view);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);
    m_thumbnail = button(m_view, "BottomView_ControlView_FolderView_Detail_Thumbnail", "DiraVude_00193", QSize(28, 22));
    m_thumbnail->setButtonType(GXHUDButtonCell::OnOff);
    m_detail = button(m_view, "BottomView_ControlView_FolderView_Detail_Detail", "DiraVude_00194", QSize(28, 22));
    m_detail->setButtonType(GXHUDButtonCell::OnOff);
    m_fit = button(m_view, "BottomView_FitButton", "DiraVude_00195", QSize(28, 22));
    m_zoomOut = button(m_view, "BottomView_ScaleSlider_Min", "DiraVude_00196", QSize(18, 18));
    m_zoomIn = button(m_view, "BottomView_ScaleSlider_Max", "DiraVude_00198", QSize(18, 18));
    m_slider = new GXHUDSlider(m_view);
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setFixedWidth(140);
    m_slider->setToolTip(PersonBundle::localizedString("DiraVude_00197"));
    // Read by its tool tip's words, and the arrows change the size once Tab has brought the keys.
    m_slider->setObjectName(QStringLiteral("oSlider"));
    m_slider->setAccessibleName(m_slider->toolTip());
    m_slider->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_thumbnail);
    row->addWidget(m_detail);
    row->addWidget(m_fit);
    row->addStretch(1);
    row->addWidget(m_zoomOut);
    row->addWidget(m_slider);
    row->addWidget(m_zoomIn);

    // m_view is the context object of these connections, so they end with it and no lambda runs
    // for a deleted bar.
    QObject::connect(m_slider, &QSlider::valueChanged, m_view, [this] { sliderMoveAction(); });
    QObject::connect(m_zoomOut, &QAbstractButton::clicked, m_view, [this] { sliderZoomOutAction(); });
    QObject::connect(m_zoomIn, &QAbstractButton::clicked, m_view, [this] { sliderZoomInAction(); });
    QObject::connect(m_thumbnail, &QAbstractButton::clicked, m_view, [this] { thumbnailMode(); });
    QObject::connect(m_detail, &QAbstractButton::clicked, m_view, [this] { detailMode(); });
    QObject::connect(m_fit, &QAbstractButton::clicked, m_view, [this] { fit(); });
}

PersonControlViewController::~PersonControlViewController()
{
    // The slider stops reporting before the bar goes.
    if (m_view)
        QObject::disconnect(m_slider, nullptr, m_view, nullptr);
    // The view is created without a parent. If a widget that adopted it has already deleted it,
    // the QPointer is null and this does nothing.
    delete m_view.data();
}

void PersonControlViewController::sliderMoveAction()
{
    // The slider holds whole numbers, and the hub gets the value divided by the resources'
    // conversion value: with 100, position 50 is sent as 0.5. Without resources, or with a
    // conversion value of zero, 0 is sent instead of dividing by zero.
    const double convert = m_hub->resources() ? m_hub->resources()->sliderLogicConvertValue() : 0;
    m_hub->sliderValueChanged(convert != 0 ? m_slider->value() / convert : 0);
}

void PersonControlViewController::sliderZoomOutAction()
{
    const double step = m_hub->resources() ? m_hub->resources()->zoomOutValue() : 0;
    // Rounding up first makes the steps land on round positions. With a step of 10, 47 becomes 50
    // - 10 = 40, and 40 becomes 30; the result is then held at the slider's minimum.
    const double rounded = 10 * std::ceil(m_slider->value() / 10.0) - step;
    m_slider->setValue(int(std::max<double>(m_slider->minimum(), rounded)));
    // setValue reports through valueChanged when the value really changes; this call also tells
    // the hub when the slider was already at its limit and emitted nothing.
    sliderMoveAction();
}

void PersonControlViewController::sliderZoomInAction()
{
    const double step = m_hub->resources() ? m_hub->resources()->zoomInValue() : 0;
    // The mirror of zooming out, rounding down first: with a step of 10, 47 becomes 40 + 10 = 50,
    // and 50 becomes 60. At a maximum of 100 the computed 110 is cut back to 100.
    const double rounded = 10 * std::floor(m_slider->value() / 10.0) + step;
    m_slider->setValue(int(std::min<double>(m_slider->maximum(), rounded)));
    sliderMoveAction();
}

void PersonControlViewController::thumbnailMode()
{
    m_hub->displayThumbnailView();
}

void PersonControlViewController::detailMode()
{
    m_hub->displayDetailView();
}

// A zoom button is enabled while the slider has room in its direction, so at the minimum zoom-out
// is off and zoom-in is on. The slider handlers above do not call this themselves.
void PersonControlViewController::updateZoomButtonStatus()
{
    m_zoomOut->setEnabled(m_slider->value() > m_slider->minimum());
    m_zoomIn->setEnabled(m_slider->maximum() > m_slider->value());
}

void PersonControlViewController::updateDisplayMode(qint32 mode)
{
    IPersonMainViewController* screen = m_hub->currentViewController();
    // With no current screen the selection counts as empty, which leaves the detail button
    // disabled below.
    const QStringList selection = screen ? screen->selectedFilePathArray() : QStringList();
    switch (mode) {
    case PersonViewController::kModePersonPhotos:
    case PersonViewController::kModeUnregistered:
    case PersonViewController::kModeIgnored:
        m_thumbnail->show();
        m_detail->show();
        m_fit->hide();
        // The detail display needs something to show. This is evaluated when the method is called,
        // so a later selection change needs another call to be reflected here.
        m_detail->setEnabled(!selection.isEmpty());
        m_detail->updateMouseEntered(false);
        break;
    case PersonViewController::kModePersonList:
        m_thumbnail->hide();
        m_detail->hide();
        m_fit->hide();
        m_thumbnail->updateMouseEntered(false);
        m_detail->updateMouseEntered(false);
        break;
    // An unknown mode leaves the buttons as they were.
    default:
        break;
    }
}
