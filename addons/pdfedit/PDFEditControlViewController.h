// The strip the host shows in its control bar while the editor is open: the thumbnail and
// preview mode buttons, the fit button and the zoom slider between its zoom-out and zoom-in
// buttons. In thumbnail mode the slider value is an exponent of the item width (0..2), in
// preview mode the page scale in percent (10..400); the slider's value is a double.
#pragma once

#include <QWidget>

#include <memory>

class GXHUDButton;
class GXHUDFooterButton;
class GXHUDSlider;
class GXPartsImage;
class GXCollectionView;
class PDFEditViewController;

class PDFEditControlViewController : public QWidget {
    Q_OBJECT
public:
    explicit PDFEditControlViewController(PDFEditViewController* controller);
    ~PDFEditControlViewController() override;

    void thumbnailMode();
    void previewMode();
    void fit();
    void zoomOut();
    void zoomIn();
    // Sets the buttons, the slider range and the zoom step of the mode.
    void changeMode(int mode);
    void setEnabledZoomInOutButton();
    void updateControls(GXCollectionView* list);

    double zoomInOutValue() const { return m_zoomInOutValue; }
    void setZoomInOutValue(double step) { m_zoomInOutValue = step; }
    int sliderZoomInOutMode() const { return m_sliderZoomInOutMode; }

    // The slider as a double; the widget shows it in hundredths.
    double sliderValue() const { return m_value; }
    double sliderMinimum() const { return m_minimum; }
    double sliderMaximum() const { return m_maximum; }
    void setSliderRange(double minimum, double maximum);
    void setSliderValue(double value);

    GXHUDFooterButton* thumbnailButton() const { return m_thumbnailButton; }
    GXHUDFooterButton* previewButton() const { return m_previewButton; }
    GXHUDFooterButton* fitButton() const { return m_fitButton; }
    GXHUDButton* zoomOutButton() const { return m_zoomOutButton; }
    GXHUDButton* zoomInButton() const { return m_zoomInButton; }
    GXHUDSlider* zoomSlider() const { return m_zoomSlider; }

private:
    void sliderMoved(int position);
    void showSliderValue();

    PDFEditViewController* m_controller = nullptr;
    GXHUDFooterButton* m_thumbnailButton = nullptr;
    GXHUDFooterButton* m_previewButton = nullptr;
    GXHUDFooterButton* m_fitButton = nullptr;
    GXHUDButton* m_zoomOutButton = nullptr;
    GXHUDButton* m_zoomInButton = nullptr;
    GXHUDSlider* m_zoomSlider = nullptr;
    std::shared_ptr<GXPartsImage> m_thumbnailButtonImage;
    std::shared_ptr<GXPartsImage> m_previewButtonImage;
    double m_zoomInOutValue = 0;
    int m_sliderZoomInOutMode = 1;
    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 2;
    bool m_showing = false;
};
