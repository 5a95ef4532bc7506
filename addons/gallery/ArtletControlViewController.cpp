/*
 * Lays out the zoom bar and turns slider positions into the exponent that the view controller
 * receives. The slider holds the only copy of the zoom state: the buttons, the restored settings
 * and the user's dragging change its value, and sliderMoveAction passes that on and refreshes the
 * buttons. The constructor ends with such a call, so the controller must be able to take a value
 * while this bar is still being built.
 */
#include "addons/gallery/ArtletControlViewController.h"

#include "addons/gallery/ArtletBundle.h"
#include "addons/gallery/ArtletSettings.h"
#include "addons/gallery/ArtletViewController.h"

#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

GXHUDButton* zoomButton(QWidget* parent, const char* name, const char* image, const char* toolTip)
{
    auto* button = new GXHUDButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setPartsImage(ArtletBundle::partsImage(QLatin1String(image)));
    button->setToolTip(ArtletBundle::localizedString(QLatin1String(toolTip)));
    button->setAccessibleName(button->toolTip());
    button->setBordered(false);
    // The button takes its natural size but never less than 16 by 16, so it stays clickable when
    // its image is small or missing.
    button->setFixedSize(button->sizeHint().expandedTo(QSize(16, 16)));
    return button;
}

} // namespace

ArtletControlViewController::ArtletControlViewController(ArtletViewController* controller)
    : m_controller(controller)
{
    setObjectName(QStringLiteral("ArtletControlView"));
    m_zoomOutButton = zoomButton(this, "zoomOutButton", "BottomView_ScaleSlider_Min", "CommonEdit_00126");
    m_zoomInButton = zoomButton(this, "zoomInButton", "BottomView_ScaleSlider_Max", "CommonEdit_00128");
    m_slider = new GXHUDSlider(this);
    m_slider->setObjectName(QStringLiteral("slider"));
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setRange(kSliderMinimum, kSliderMaximum);
    m_slider->setValue(0);
    m_slider->setFixedWidth(140);
    // The arrows change the size once the slider has the keyboard.
    m_slider->setFocusPolicy(Qt::StrongFocus);
    m_slider->setToolTip(ArtletBundle::localizedString(QStringLiteral("CommonEdit_00127")));
    m_slider->setAccessibleName(m_slider->toolTip());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    row->addStretch(1);
    row->addWidget(m_zoomOutButton, 0, Qt::AlignVCenter);
    row->addWidget(m_slider, 0, Qt::AlignVCenter);
    row->addWidget(m_zoomInButton, 0, Qt::AlignVCenter);
    connect(m_slider, &QSlider::valueChanged, this, &ArtletControlViewController::sliderMoveAction);
    connect(m_zoomOutButton, &QAbstractButton::clicked, this, &ArtletControlViewController::zoomOutAction);
    connect(m_zoomInButton, &QAbstractButton::clicked, this, &ArtletControlViewController::zoomInAction);
    sliderMoveAction();
}

void ArtletControlViewController::sliderMoveAction()
{
    // The range -50 to 100 becomes an exponent from -1.0 to 2.0; position 25 gives 0.5 and
    // position 0 gives 0.
    m_controller->sliderValueDidChange(m_slider->value() / 50.0);
    updateControls();
}

void ArtletControlViewController::zoomOutAction()
{
    const double v = m_slider->value();
    // Rounds up to a multiple of 10 and then steps down, so 37 goes to 30, 30 to 20 and -45 to
    // -50. At -50 the formula gives -60, which the minimum holds back.
    m_slider->setValue(int(std::max(double(m_slider->minimum()), 10.0 * std::ceil(v / 10.0) - 10.0)));
    sliderMoveAction();
}

void ArtletControlViewController::zoomInAction()
{
    const double v = m_slider->value();
    // The mirror image of zooming out: 37 goes to 40, 40 to 50 and -45 to -40, while 100 stays at
    // 100.
    m_slider->setValue(int(std::min(10.0 * std::floor(v / 10.0) + 10.0, double(m_slider->maximum()))));
    sliderMoveAction();
}

void ArtletControlViewController::updateControls()
{
    m_zoomOutButton->setEnabled(m_slider->value() > m_slider->minimum());
    m_zoomInButton->setEnabled(m_slider->maximum() > m_slider->value());
}

void ArtletControlViewController::saveSettings(ArtletSettings* settings) const
{
    settings->setSliderValue(m_slider->value());
}

void ArtletControlViewController::restoreSettings(const ArtletSettings* settings)
{
    // A stored value is limited to the slider's range before rounding, so 250 restores as 100.
    m_slider->setValue(int(std::lround(std::clamp(settings->sliderValue(), double(kSliderMinimum), double(kSliderMaximum)))));
    // QSlider emits valueChanged only for a real change, so this explicit call applies the zoom
    // even when the restored value equals the current one.
    sliderMoveAction();
}
