/*
 * Builds a row of buttons and a zoom slider and leaves their behaviour to the viewer that holds
 * the strip: no signal is connected here. The constructor makes the controls through one shared
 * helper and lays them out. Afterwards the viewer can swap in the caller's images, and it has to
 * call the state methods itself whenever its zoom or fit flag changes.
 */
#include "addons/viewer/frame/DetailViewControlStrip.h"

#include "addons/viewer/frame/DetailViewBundle.h"

#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/hud/GXHUDSlider.h"

#include <QHBoxLayout>

namespace {

// Shared by the footer buttons and the plain HUD buttons. An empty image name skips the image step
// and leaves it to the caller, as for the detail-mode button.
template <class Button>
Button* makeButton(QWidget* parent, const char* name, const QString& image, const char* toolTip)
{
    auto* button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setBordered(false);
    if (!image.isEmpty()) {
        const auto parts = DetailViewBundle::partsImage(image);
        button->setPartsImage(parts);
        // On/off buttons draw the plain image.
        if (parts)
            button->setImage(parts->normal());
    }
    button->setToolTip(DetailViewBundle::localizedString(QLatin1String(toolTip)));
    button->setFocusPolicy(Qt::NoFocus);
    // The hint is read after the images are set and then frozen, so a later image swap does not
    // resize the button.
    button->setFixedSize(button->sizeHint());
    return button;
}

} // namespace

DetailViewControlStrip::DetailViewControlStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("controlStrip"));
    m_thumbnailButton = makeButton<GXHUDFooterButton>(this, "thumbnailButton",
                                                      QStringLiteral("BottomView_ControlView_FolderView_Detail_Thumbnail"),
                                                      "DiraVude_00193");
    m_detailViewButton = makeButton<GXHUDFooterButton>(this, "detailViewButton", QString(), "DiraVude_00194");
    // The detail-mode button marks the mode the viewer is in: its selected image only.
    const auto detail = DetailViewBundle::partsImage(QStringLiteral("BottomView_ControlView_FolderView_Detail_Detail"));
    m_detailViewButton->setImage(detail ? detail->select() : QImage());
    // This button had no image when the helper fixed its size, so it borrows the thumbnail
    // button's, which must therefore be built first.
    m_detailViewButton->setFixedSize(m_thumbnailButton->size());
    m_detailViewButton->setChecked(true);
    m_fitButton = makeButton<GXHUDFooterButton>(this, "fitButton", QStringLiteral("BottomView_FitButton"), "DiraVude_00195");
    m_zoomOutButton = makeButton<GXHUDButton>(this, "zoomOutButton", QStringLiteral("BottomView_ScaleSlider_Min"),
                                              "DiraVude_00196");
    m_zoomInButton = makeButton<GXHUDButton>(this, "zoomInButton", QStringLiteral("BottomView_ScaleSlider_Max"),
                                             "DiraVude_00198");
    m_zoomSlider = new GXHUDSlider(this);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setOrientation(Qt::Horizontal);
    // The range goes before the value: in Qt's default slider range of 0 to 99, a value of 100
    // would be cut to 99.
    m_zoomSlider->setRange(kSliderMinimum, kSliderMaximum);
    m_zoomSlider->setValue(100);
    m_zoomSlider->setFixedWidth(140);
    m_zoomSlider->setFocusPolicy(Qt::NoFocus);
    m_zoomSlider->setToolTip(DetailViewBundle::localizedString(QStringLiteral("DiraVude_00197")));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    row->addWidget(m_thumbnailButton, 0, Qt::AlignVCenter);
    row->addWidget(m_detailViewButton, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_fitButton, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(m_zoomOutButton, 0, Qt::AlignVCenter);
    row->addWidget(m_zoomSlider, 0, Qt::AlignVCenter);
    row->addWidget(m_zoomInButton, 0, Qt::AlignVCenter);
}

void DetailViewControlStrip::setThumbnailButtonPartsImage(const QVariantMap& dictionary)
{
    // When the caller's bundle cannot be opened, the plug-in's own image stays.
    if (auto image = DetailViewBundle::partsImageFromDictionary(dictionary)) {
        m_thumbnailButton->setPartsImage(image);
        m_thumbnailButton->setImage(image->normal());
    }
}

void DetailViewControlStrip::setDetailViewButtonPartsImage(const QVariantMap& dictionary)
{
    if (auto image = DetailViewBundle::partsImageFromDictionary(dictionary))
        m_detailViewButton->setImage(image->select());
}

void DetailViewControlStrip::setZoomButtonState()
{
    // A disabled slider means zooming is off altogether. Going on with the slider at 100 would
    // switch both buttons back on.
    if (!m_zoomSlider->isEnabled())
        return;
    // At 10 only zoom-in is enabled, at 400 only zoom-out, and at 100 both are.
    m_zoomOutButton->setEnabled(m_zoomSlider->value() != m_zoomSlider->minimum());
    m_zoomInButton->setEnabled(m_zoomSlider->value() != m_zoomSlider->maximum());
}

void DetailViewControlStrip::setFitState(bool fitting)
{
    m_fitButton->setChecked(fitting);
    m_fitButton->update();
}

void DetailViewControlStrip::disableZoom()
{
    m_fitButton->hide();
    m_zoomOutButton->setEnabled(false);
    m_zoomInButton->setEnabled(false);
    // setZoomButtonState() tests this flag, so later calls to it leave the two buttons disabled.
    m_zoomSlider->setEnabled(false);
}
