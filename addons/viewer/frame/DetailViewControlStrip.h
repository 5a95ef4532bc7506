// The control strip that the picture, PDF and movie viewers hand to the frame: the
// thumbnail-mode and detail-mode buttons on the left, the fit button, zoom-out button, zoom
// slider (percent) and zoom-in button on the right, with the plug-in's images and tool tips.
// The viewers connect the controls to their own actions.
#pragma once

#include <QVariantMap>
#include <QWidget>

class GXHUDButton;
class GXHUDFooterButton;
class GXHUDSlider;

class DetailViewControlStrip : public QWidget {
    Q_OBJECT
public:
    // The zoom slider's range in percent.
    static constexpr int kSliderMinimum = 10;
    static constexpr int kSliderMaximum = 400;

    explicit DetailViewControlStrip(QWidget* parent = nullptr);

    GXHUDFooterButton* thumbnailButton() const { return m_thumbnailButton; }
    GXHUDFooterButton* detailViewButton() const { return m_detailViewButton; }
    GXHUDFooterButton* fitButton() const { return m_fitButton; }
    GXHUDButton* zoomOutButton() const { return m_zoomOutButton; }
    GXHUDButton* zoomInButton() const { return m_zoomInButton; }
    GXHUDSlider* zoomSlider() const { return m_zoomSlider; }

    // A caller's image set {"BaseFileName", "Extension", "BundlePath"}: the whole set for the
    // thumbnail-mode button, only its selected-state image for the detail-mode button.
    void setThumbnailButtonPartsImage(const QVariantMap& dictionary);
    void setDetailViewButtonPartsImage(const QVariantMap& dictionary);
    // Zoom-out is enabled unless the slider stands at its minimum, zoom-in unless at its maximum.
    void setZoomButtonState();
    // The fit button shows the centring view's fit flag.
    void setFitState(bool fitting);
    // The movie viewer's strip: zoom controls disabled, no fit button.
    void disableZoom();

private:
    GXHUDFooterButton* m_thumbnailButton;
    GXHUDFooterButton* m_detailViewButton;
    GXHUDFooterButton* m_fitButton;
    GXHUDButton* m_zoomOutButton;
    GXHUDSlider* m_zoomSlider;
    GXHUDButton* m_zoomInButton;
};
