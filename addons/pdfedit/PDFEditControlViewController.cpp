#include "addons/pdfedit/PDFEditControlViewController.h"

#include "addons/pdfedit/PDFEditBundle.h"
#include "addons/pdfedit/PDFEditViewController.h"

#include "controls/appearance/GXPartsImage.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/hud/GXHUDSlider.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The slider widget counts hundredths of the value.
constexpr double kSliderResolution = 100.0;

template <class Button>
Button* makeButton(QWidget* parent, const char* name, const QString& image, const char* toolTip)
{
    auto* button = new Button(parent);
    PDFEditBundle::prepareButton(button, name, image, toolTip, QSize(16, 16));
    return button;
}

} // namespace

PDFEditControlViewController::PDFEditControlViewController(PDFEditViewController* controller)
    : m_controller(controller)
{
    setObjectName(QStringLiteral("PDFEditControlView"));
    m_thumbnailButtonImage = PDFEditBundle::partsImage(QStringLiteral("BottomView_ControlView_PDFEdit_Detail_Thumbnail"));
    m_previewButtonImage = PDFEditBundle::partsImage(QStringLiteral("BottomView_ControlView_PDFEdit_Detail_Preview"));
    m_thumbnailButton = makeButton<GXHUDFooterButton>(this, "thumbnailButton", QString(), "DiraVude_00193");
    m_previewButton = makeButton<GXHUDFooterButton>(this, "previewButton", QString(), "DiraVude_00194");
    // Said as what they show, apart from the host's own thumbnail grid.
    m_thumbnailButton->setAccessibleName(PDFEditBundle::localizedString(QStringLiteral("PDFEdit_ThumbnailModeName")));
    m_previewButton->setAccessibleName(PDFEditBundle::localizedString(QStringLiteral("PDFEdit_PreviewModeName")));
    if (m_thumbnailButtonImage)
        m_thumbnailButton->setImage(m_thumbnailButtonImage->hold());
    if (m_previewButtonImage)
        m_previewButton->setImage(m_previewButtonImage->hold());
    m_previewButton->setPartsImage(m_previewButtonImage);
    for (GXHUDFooterButton* button : { m_thumbnailButton, m_previewButton }) {
        button->setCheckable(true);
        button->setFixedSize(QSize(30, 22));
    }
    m_fitButton = makeButton<GXHUDFooterButton>(this, "fitButton", QStringLiteral("BottomView_FitButton"), "DiraVude_00195");
    m_fitButton->setCheckable(true);
    m_zoomOutButton = makeButton<GXHUDButton>(this, "zoomOutButton", QStringLiteral("BottomView_ScaleSlider_Min"),
                                              "DiraVude_00196");
    m_zoomInButton = makeButton<GXHUDButton>(this, "zoomInButton", QStringLiteral("BottomView_ScaleSlider_Max"),
                                             "DiraVude_00198");
    m_zoomSlider = new GXHUDSlider(this);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setOrientation(Qt::Horizontal);
    m_zoomSlider->setFixedWidth(140);
    m_zoomSlider->setFocusPolicy(Qt::TabFocus);
    m_zoomSlider->setToolTip(PDFEditBundle::localizedString(QStringLiteral("DiraVude_00197")));
    m_zoomSlider->setAccessibleName(m_zoomSlider->toolTip());
    setSliderRange(0, 2);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    row->addWidget(m_thumbnailButton, 0, Qt::AlignVCenter);
    row->addWidget(m_previewButton, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_fitButton, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(m_zoomOutButton, 0, Qt::AlignVCenter);
    row->addWidget(m_zoomSlider, 0, Qt::AlignVCenter);
    row->addWidget(m_zoomInButton, 0, Qt::AlignVCenter);

    connect(m_thumbnailButton, &QAbstractButton::clicked, this, &PDFEditControlViewController::thumbnailMode);
    connect(m_previewButton, &QAbstractButton::clicked, this, &PDFEditControlViewController::previewMode);
    connect(m_fitButton, &QAbstractButton::clicked, this, &PDFEditControlViewController::fit);
    connect(m_zoomOutButton, &QAbstractButton::clicked, this, &PDFEditControlViewController::zoomOut);
    connect(m_zoomInButton, &QAbstractButton::clicked, this, &PDFEditControlViewController::zoomIn);
    connect(m_zoomSlider, &QSlider::valueChanged, this, &PDFEditControlViewController::sliderMoved);
}

PDFEditControlViewController::~PDFEditControlViewController() = default;

void PDFEditControlViewController::thumbnailMode()
{
    m_controller->changeMode(1);
}

void PDFEditControlViewController::previewMode()
{
    m_controller->changeMode(2);
}

void PDFEditControlViewController::fit()
{
    m_controller->fit();
}

void PDFEditControlViewController::sliderMoved(int position)
{
    if (m_showing)
        return;
    m_value = std::clamp(position / kSliderResolution, m_minimum, m_maximum);
    setEnabledZoomInOutButton();
    m_controller->sliderDidChange(m_value);
}

void PDFEditControlViewController::zoomOut()
{
    double value = m_value;
    if (m_sliderZoomInOutMode == 1) {
        value -= m_zoomInOutValue;
    } else {
        const float rounded = std::round(float(value));
        value = double(10.0f * float(std::trunc((double(rounded) - m_zoomInOutValue) / 10.0 + 0.9)));
    }
    setSliderValue(std::max(value, m_minimum));
    setEnabledZoomInOutButton();
    m_controller->sliderDidChange(m_value);
}

void PDFEditControlViewController::zoomIn()
{
    double value = m_value;
    if (m_sliderZoomInOutMode == 1) {
        value += m_zoomInOutValue;
    } else {
        const float rounded = std::round(float(value));
        value = double(10.0f * float(std::trunc((double(rounded) + m_zoomInOutValue) / 10.0)));
    }
    setSliderValue(std::min(value, m_maximum));
    setEnabledZoomInOutButton();
    m_controller->sliderDidChange(m_value);
}

void PDFEditControlViewController::changeMode(int mode)
{
    if (mode == 1) {
        m_thumbnailButton->setChecked(true);
        m_thumbnailButton->setPartsImage(nullptr);
        m_previewButton->setChecked(false);
        m_previewButton->setPartsImage(m_previewButtonImage);
        m_fitButton->hide();
        setSliderRange(0, 2);
        m_zoomInOutValue = double(0.2f);
        m_sliderZoomInOutMode = 1;
    } else if (mode == 2) {
        m_thumbnailButton->setChecked(false);
        m_thumbnailButton->setPartsImage(m_thumbnailButtonImage);
        m_previewButton->setChecked(true);
        m_previewButton->setPartsImage(nullptr);
        m_fitButton->show();
        setSliderRange(10, 400);
        m_zoomInOutValue = 10;
        m_sliderZoomInOutMode = 2;
    }
    setEnabledZoomInOutButton();
}

void PDFEditControlViewController::setEnabledZoomInOutButton()
{
    m_zoomInButton->setEnabled(true);
    m_zoomOutButton->setEnabled(true);
    if (m_value == m_maximum)
        m_zoomInButton->setEnabled(false);
    else if (m_value == m_minimum)
        m_zoomOutButton->setEnabled(false);
}

void PDFEditControlViewController::updateControls(GXCollectionView* list)
{
    if (m_controller->displayMode() != 1 || !list)
        return;
    m_previewButton->setEnabled(list->layoutManager()->selectedItemCount() > 0);
}

void PDFEditControlViewController::setSliderRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_showing = true;
    m_zoomSlider->setRange(int(std::lround(minimum * kSliderResolution)), int(std::lround(maximum * kSliderResolution)));
    m_showing = false;
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    showSliderValue();
}

void PDFEditControlViewController::setSliderValue(double value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    showSliderValue();
}

void PDFEditControlViewController::showSliderValue()
{
    m_showing = true;
    m_zoomSlider->setValue(int(std::lround(m_value * kSliderResolution)));
    m_showing = false;
}
