// The editable image slot of the single and multiple previews: the white page with the
// imageable area, the picture in a centring view at the order's angle, zoom and crop centre,
// the date stamp over the visible picture, and the editing panel (quarter turn, zoom out,
// zoom slider, zoom in, copies). A click on the picture starts edit mode, in which the picture
// can be dragged to choose the crop; turns, zoom and crop are written into the order.
#pragma once

#include "printplugin/image/ImagePrintOrder.h"
#include "printplugin/preview/PreviewImageView.h"
#include "printplugin/preview/PreviewItemController.h"

#include "controls/preview/IGXCenteringViewDelegate.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>

class GXCenteringView;
class GXEditPanelView;
class GXHUDButton;
class PreviewDateView;
class PreviewPictureLoader;
class PreviewPageView;
class QLabel;
class QSlider;

class EditablePreviewItemController : public PreviewItemController,
                                      public IGXCenteringViewDelegate,
                                      public PreviewImageViewDelegate {
    Q_OBJECT
public:
    static constexpr double kSliderMinimum = 1.0;
    static constexpr double kSliderMaximum = 3.0;
    static constexpr int kLayoutWidth = 460;
    static constexpr int kLayoutHeight = 310;

    explicit EditablePreviewItemController(QWidget* parentView, QObject* parent = nullptr);
    ~EditablePreviewItemController() override;

    QWidget* view() const { return m_view; }
    void updatePreviewWithOrder(ImagePrintOrder* order);
    // Lays the slot out; a picture not yet read is read on a worker, the sheet shown greyed
    // until it comes.
    void updatePreview();
    // The picture of the order shown is still being read.
    bool isLoading() const;
    PreviewPictureLoader* loader() const;
    void updatePreviewDate();
    void updateMonochromeSetting();
    void reduceButton();
    void enlargeButton();
    void scaleSlider();
    void rotateButton();
    void updateScaleButtonEnabled();
    void saveState();
    void loadState();
    QList<QWidget*> panelDispObjects() const;

    bool isEditing() const { return m_isEditing; }
    void setIsEditing(bool editing);
    ImagePrintOrder* printOrder() const { return m_printOrder; }
    void setPrintOrder(ImagePrintOrder* order);

    // The zoom after a step out or in: to the next tenth below or above (a value already on
    // a tenth moves a whole tenth), within the limits.
    static double zoomOutStep(double value, double minimum);
    static double zoomInStep(double value, double maximum);
    // A quarter turn clockwise: 0, -90, -180, -270, 0, ...
    static int rotateRight(int angle);
    // The picture's size in the centring view: fit into (bordered) or cover (borderless) the
    // imageable frame, whose sides swap for the angles -90 and -270.
    static QSizeF displaySize(const QSizeF& imageSize, const QSizeF& imageableFrame, int angle, bool borderless);

    double sliderValue() const;
    void setSliderValue(double value);

    // --- Centring view and picture ---
    void centeringViewDidCentering(GXCenteringView* view) override;
    void centeringViewDidHandScroll(GXCenteringView* view) override;
    bool centeringViewShouldSetCursor(GXCenteringView* view) override;
    void previewImageViewDidMouseUp(PreviewImageView* view) override;

    GXCenteringView* centeringView() const { return m_centeringView; }
    PreviewPageView* pageView() const { return m_pageView; }
    GXCenteringView* imageableScrollView() const { return m_centeringView; }
    PreviewDateView* dateView() const { return m_dateView; }
    QLabel* layoutView() const { return m_layoutView; }
    GXHUDButton* rotateButtonControl() const { return m_rotateButton; }
    GXHUDButton* reduceButtonControl() const { return m_reduceButton; }
    GXHUDButton* enlargeButtonControl() const { return m_enlargeButton; }
    QSlider* slider() const { return m_slider; }
    PreviewImageView* imageView() const { return m_imageView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PageLayout {
        QRect page;      // in the layout view
        QRect imageable; // in the page view
        bool borderless = false;
    };
    PageLayout layOutPage();
    void showBroken();
    void showLoading();
    void showSlotPicture(const ImagePrintOrder::SlotPicture& picture);
    void writeCentre();

    QWidget* m_view;
    ImagePrintOrder* m_printOrder = nullptr;
    GXHUDButton* m_rotateButton = nullptr;
    GXHUDButton* m_reduceButton = nullptr;
    GXHUDButton* m_enlargeButton = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_layoutView = nullptr;
    PreviewPageView* m_pageView = nullptr;
    GXCenteringView* m_centeringView = nullptr;
    PreviewImageView* m_imageView = nullptr;
    PreviewDateView* m_dateView = nullptr;
    GXEditPanelView* m_editPanelView = nullptr;
    QWidget* m_copiesBox = nullptr;
    bool m_isEditing = false;
    QPointF m_savedCenterLocation {0.5, 0.5};
    // The picture last read and whose it is.
    ImagePrintOrder* m_slotOrder = nullptr;
    ImagePrintOrder::SlotPicture m_slotPicture;
    PreviewPictureLoader* m_loader;
};
