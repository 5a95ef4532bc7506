/*
 * Shows one picture on a scaled sheet of paper and lets the user zoom, turn and shift it. The
 * order holds scale, angle and centre; the slider and the centring view are set from it, and user
 * changes are written back to it. A picture is loaded once per shown order and kept, so changes of
 * paper, angle or colour lay it out again without reading the file. The centring view reports its
 * moves back here, which updates both the order's centre and the place of the date stamp. Mouse
 * events on the picture arrive through an event filter and switch edit mode on.
 */
#include "printplugin/preview/EditablePreviewItemController.h"

#include "printplugin/base/IPrintDialog.h"
#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/image/ImagePrintOrder.h"
#include "common/contract/PaperInfo.h"
#include "printplugin/preview/PreviewDateView.h"
#include "printplugin/preview/PreviewPageView.h"
#include "printplugin/preview/PreviewPictureLoader.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "controls/hud/GXEditPanelView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "controls/text/GXNumberField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Multiplied by the largest zoom to give the size asked of the picture loader, so one load serves
// the whole slider range. With a maximum of 2.0 that would be 740.
constexpr int kSlotImageFactor = 370;

// Null when no print dialog is shared, so callers need a fallback.
PrinterSettingTreeValue* settings()
{
    IPrintDialog* dialog = IPrintDialog::shared();
    return dialog ? dialog->sharedTreeValue() : nullptr;
}

// A rectangle of lower-left coordinates inside a parent `height` high, in Qt's.
QRect topLeftRect(double x, double y, double w, double h, int height)
{
    // In a parent 300 high, a rectangle with its lower edge at y = 15 and a height of 262 gets the
    // Qt top 300 - 15 - 262 = 23.
    return QRect(int(x), height - int(y) - int(h), int(w), int(h));
}

} // namespace

EditablePreviewItemController::EditablePreviewItemController(QWidget* parentView, QObject* parent)
    : PreviewItemController(parent)
    , m_view(new QWidget(parentView))
    , m_loader(new PreviewPictureLoader(this))
{
    m_view->setObjectName(QStringLiteral("EditablePreviewItem"));
    auto* column = new QVBoxLayout(m_view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_layoutView = new QLabel(m_view);
    m_layoutView->setObjectName(QStringLiteral("layoutView"));
    m_layoutView->setFixedSize(kLayoutWidth, kLayoutHeight);
    m_layoutView->setAlignment(Qt::AlignCenter);
    m_pageView = new PreviewPageView(m_layoutView);
    // Shown with the first picture, on the paper's place and size.
    m_pageView->hide();
    // A child of the page view, so hiding the page view hides the picture and the stamp together.
    m_centeringView = new GXCenteringView(m_pageView);
    m_centeringView->setObjectName(QStringLiteral("imageableScrollView"));
    m_centeringView->setAccessibleName(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderPreviewName")));
    m_centeringView->setFrameShape(QFrame::NoFrame);
    m_centeringView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_centeringView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_centeringView->setStyleSheet(QStringLiteral("background: white;"));
    m_imageView = new PreviewImageView(m_centeringView);
    m_imageView->setDelegate(this);
    m_centeringView->setTargetView(m_imageView);
    m_centeringView->setMargin(0);
    m_centeringView->setDelegate(this);
    m_centeringView->setAlwaysHandVisible(true);
    // Mouse events of a scroll area go to its viewport, so the filter has to sit there and not on
    // the view itself.
    m_centeringView->viewport()->installEventFilter(this);
    // A sibling of the centring view, not its child, so the stamp does not scroll with the picture
    // but has to be raised above it.
    m_dateView = new PreviewDateView(m_pageView);
    column->addWidget(m_layoutView, 0, Qt::AlignHCenter);

    m_editPanelView = new GXEditPanelView(m_view);
    m_editPanelView->setObjectName(QStringLiteral("editPanelView"));
    m_editPanelView->setFixedHeight(34);
    auto* row = new QHBoxLayout(m_editPanelView);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    auto button = [&](const char* image, const char* tip, const char* name) {
        auto* b = new GXHUDButton(m_editPanelView);
        b->setObjectName(QLatin1String(name));
        b->setPartsImage(PrintHelperBundle::partsImage(QLatin1String(image)));
        b->setToolTip(PrintHelperBundle::localizedString(QLatin1String(tip)));
        b->setFixedSize(22, 22);
        return b;
    };
    m_rotateButton = button("PrintOrder_ImageSlot_RotateButton", "ToolTipPrintSlotRotateButton", "rotateButton");
    m_reduceButton = button("PrintOrder_ImageSlot_ScaleSlider_Min", "ToolTipPrintSlotReduceButton", "reduceButton");
    m_enlargeButton = button("PrintOrder_ImageSlot_ScaleSlider_Max", "ToolTipPrintSlotEnlargeButton", "enlargeButton");
    m_slider = new QSlider(Qt::Horizontal, m_editPanelView);
    m_slider->setObjectName(QStringLiteral("scaleSlider"));
    // QSlider holds integers, so the zoom is kept in hundredths: 1.25 is stored as 125.
    m_slider->setRange(int(kSliderMinimum * 100), int(kSliderMaximum * 100));
    m_slider->setFixedWidth(140);
    m_slider->setToolTip(PrintHelperBundle::localizedString(QStringLiteral("ToolTipPrintSlotScaleSlider")));
    m_slider->setAccessibleName(m_slider->toolTip());
    m_copiesBox = makeCopiesBox(m_editPanelView);
    row->addWidget(m_rotateButton);
    row->addSpacing(12);
    row->addWidget(m_reduceButton);
    row->addWidget(m_slider);
    row->addWidget(m_enlargeButton);
    row->addStretch(1);
    row->addWidget(m_copiesBox);
    column->addWidget(m_editPanelView);

    connect(m_rotateButton, &QAbstractButton::clicked, this, [this] { rotateButton(); });
    connect(m_reduceButton, &QAbstractButton::clicked, this, [this] { reduceButton(); });
    connect(m_enlargeButton, &QAbstractButton::clicked, this, [this] { enlargeButton(); });
    // Connected after the range is set, so building the slider does not run scaleSlider() on a
    // half-made panel.
    connect(m_slider, &QSlider::valueChanged, this, [this] { scaleSlider(); });
    updateScaleButtonEnabled();
    setIsEditing(false);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_centeringView->setToolTip(PrintHelperBundle::localizedString(QStringLiteral("ToolTipPrintSlotImage")));
}

EditablePreviewItemController::~EditablePreviewItemController() = default;

double EditablePreviewItemController::sliderValue() const
{
    return m_slider->value() / 100.0;
}

// Signals are blocked, so setting the slider from code does not write to the order; callers that
// want that call scaleSlider() themselves. Rounding matters because 1.15 * 100 comes out just
// below 115 and would be cut to 114.
void EditablePreviewItemController::setSliderValue(double value)
{
    const QSignalBlocker block(m_slider);
    m_slider->setValue(int(std::lround(value * 100)));
}

// Steps down to the next tenth: 1.25 gives floor(12.5) / 10 = 1.2, and 1.2 gives (12 - 1) / 10 =
// 1.1. The result does not go below `minimum`.
double EditablePreviewItemController::zoomOutStep(double value, double minimum)
{
    // Whole tenths are recognised within rounding, so that 0.7 does not stay at 0.7.
    const double v = value * 10;
    const double nearest = std::round(v);
    const bool whole = std::abs(v - nearest) < 1e-6;
    const double w = whole ? nearest - 1 : std::floor(v);
    return std::max(minimum, w / 10);
}

// The mirror of zoomOutStep(): 1.25 goes up to 1.3 and 1.3 to 1.4, and the result stops at
// `maximum`.
double EditablePreviewItemController::zoomInStep(double value, double maximum)
{
    const double v = value * 10;
    const double nearest = std::round(v);
    const bool whole = std::abs(v - nearest) < 1e-6;
    const double w = whole ? nearest + 1 : std::ceil(v);
    return std::min(w / 10, maximum);
}

// From 0 the angle runs through -90, -180 and -270; the next step would be -360, which is below
// -359 and becomes 0. displaySize() relies on exactly these values.
int EditablePreviewItemController::rotateRight(int angle)
{
    const int turned = angle - 90;
    return turned < -359 ? 0 : turned;
}

// The size is measured along the picture's own axes, before the view turns it. A 3000 x 2000
// picture in a 200 x 300 frame at angle 0 becomes 200 x 133.3 with borders, fitting inside, and
// 450 x 300 borderless, covering the frame with the excess cut off. At -90 the frame is taken as
// 300 x 200 and the picture fills it exactly.
QSizeF EditablePreviewItemController::displaySize(const QSizeF& imageSize, const QSizeF& frame, int angle, bool borderless)
{
    // Guards the divisions below against a zero height.
    if (imageSize.isEmpty() || frame.isEmpty())
        return {};
    const double E = imageSize.width() / imageSize.height();
    const bool turned = angle == -90 || angle == -270;
    const double A = turned ? frame.height() : frame.width();
    const double B = turned ? frame.width() : frame.height();
    const double T = A / B;
    if (borderless) {
        if (E > T)
            return QSizeF(E * B, B);
        if (E < T)
            return QSizeF(A, A / E);
        return QSizeF(A, B);
    }
    if (E > T)
        return QSizeF(A, A / E);
    if (E < T)
        return QSizeF(E * B, B);
    return QSizeF(A, B);
}

void EditablePreviewItemController::setPrintOrder(ImagePrintOrder* order)
{
    m_printOrder = order;
    // The buttons are refreshed by hand afterwards, because this call keeps the slider's signal
    // from doing it.
    setSliderValue(order ? order->scale() : kSliderMinimum);
    updateScaleButtonEnabled();
}

void EditablePreviewItemController::updatePreviewWithOrder(ImagePrintOrder* order)
{
    setPrintOrder(order);
    updatePreview();
}

void EditablePreviewItemController::updatePreview()
{
    // An earlier load is given up before the branches, since the paths for a broken order and for
    // a kept picture start no new load to replace it.
    m_loader->supersede();
    ImagePrintOrder* order = m_printOrder;
    if (!order || order->isBroken()) {
        showBroken();
        return;
    }
    // The picture is the file's alone (turns, zoom and crop are the centring view's): the one
    // shown is kept for the settings that change around it.
    if (m_slotOrder == order && !m_slotPicture.image.isNull()) {
        // Taken after a change of paper, angle or borderless setting: the layout is worked out
        // afresh around the same picture.
        showSlotPicture(m_slotPicture);
        return;
    }
    // Forgotten before loading, so that the old picture cannot be taken for the new order's while
    // the load runs or after it is given up.
    m_slotOrder = nullptr;
    m_slotPicture = {};
    showLoading();
    const QString path = order->sourcePath();
    // The work has two halves: the outer function needs nothing but the copied path, and the
    // function it returns touches the order and the widgets.
    m_loader->load([this, order, path]() -> PreviewPictureLoader::Delivery {
        auto picture = std::make_shared<ImagePrintOrder::SlotPicture>(
            ImagePrintOrder::loadSlotPicture(path, int(kSliderMaximum * kSlotImageFactor)));
        return [this, order, picture] {
            // The slot may have moved to another order meanwhile. The pointers are compared
            // without being followed, so the test holds even if the old order has been deleted.
            if (m_printOrder != order)
                return;
            m_slotOrder = order;
            m_slotPicture = *picture;
            showSlotPicture(m_slotPicture);
        };
    });
}

bool EditablePreviewItemController::isLoading() const
{
    return !m_loader->isIdle();
}

PreviewPictureLoader* EditablePreviewItemController::loader() const
{
    return m_loader;
}

void EditablePreviewItemController::showBroken()
{
    setIsEditing(false);
    m_imageView->setImage({});
    m_pageView->hide();
    const QImage broken = PrintDialogUtility::newBrokenNSImage();
    // Without a placeholder image a null pixmap is still set, which takes away the loading sheet.
    m_layoutView->setPixmap(broken.isNull() ? QPixmap()
                                            : QPixmap::fromImage(broken.scaled(m_layoutView->size() * 0.6,
                                                                               Qt::KeepAspectRatio,
                                                                               Qt::SmoothTransformation)));
    freeImage();
}

void EditablePreviewItemController::showLoading()
{
    // The sheet in its place, greyed, until its picture comes; the page view (and with it the
    // date and the picture's centre) waits.
    m_imageView->setImage({});
    m_pageView->hide();
    freeImage();
    // The same layout that showSlotPicture() uses, so the grey sheet and the finished page cover
    // the same place.
    const QRect page = layOutPage().page;
    m_layoutView->setPixmap(QPixmap::fromImage(PrintDialogUtility::newLoadingImage(page.size())));
}

// With a 300 x 300 label and 600 x 800 paper the scale is min(0.5, 0.375) = 0.375, which gives a
// page of 225 x 300 at x = floor(75 / 2) = 37. `page` is in the label's coordinates but
// `imageable` in the page's, matching the parents of the two widgets.
EditablePreviewItemController::PageLayout EditablePreviewItemController::layOutPage()
{
    PrinterSettingTreeValue* values = settings();
    const PaperInfo* paper = values ? values->paperInfo() : nullptr;
    PageLayout out;
    out.borderless = values && values->enableEdgeToEdgeValue().toBool();
    const QRectF P = paper ? paper->paperArea() : QRectF();
    QRectF I = paper ? paper->imageableArea() : QRectF();
    // Borderless printing widens the imageable area to the paper's edges, side by side. A side
    // that already reaches or passes the edge is left as it is, so the area does not shrink.
    if (out.borderless) {
        if (I.x() > P.x()) {
            const double right = I.right();
            I.setX(P.x());
            I.setRight(right);
        }
        if (I.y() > P.y()) {
            // Here y grows upwards, so the edge that QRectF calls bottom() is the upper one.
            const double top = I.bottom();
            I.setY(P.y());
            I.setBottom(top);
        }
        if (P.right() > I.right())
            I.setWidth(P.right() - I.x());
        if (P.bottom() > I.bottom())
            I.setHeight(P.bottom() - I.y());
    }
    const QSize layout = m_layoutView->size();
    // Without paper the scale is 0, which avoids a division by zero and leaves an empty page in
    // the middle of the label.
    const double k = P.isEmpty() ? 0 : std::min(layout.width() / P.width(), layout.height() / P.height());
    const QSize page(int(std::floor(P.width() * k)), int(std::floor(P.height() * k)));
    out.page = QRect(int(std::floor((layout.width() - page.width()) / 2.0)),
                     int(std::floor((layout.height() - page.height()) / 2.0)), page.width(), page.height());
    out.imageable = topLeftRect(std::floor(I.x() * k), std::floor(I.y() * k), std::floor(I.width() * k),
                                std::floor(I.height() * k), page.height());
    return out;
}

// Needs a current order; updatePreview() and the load's delivery both make sure of one before
// calling.
void EditablePreviewItemController::showSlotPicture(const ImagePrintOrder::SlotPicture& picture)
{
    QSizeF imageSize;
    const QImage image = m_printOrder->adoptSlotPicture(picture, &imageSize);
    if (image.isNull()) {
        m_slotOrder = nullptr;
        // `picture` refers to this very member, so it is empty from here on and must not be read
        // again.
        m_slotPicture = {};
        showBroken();
        return;
    }
    // Read before the view is touched: laying out the view can report a centre back through
    // writeCentre() and overwrite the one stored in the order.
    const QPointF centre = m_printOrder->centerLocation();
    m_layoutView->setPixmap(QPixmap());
    m_pageView->show();
    setColorImage(image);

    const PageLayout layout = layOutPage();
    m_pageView->setGeometry(layout.page);
    m_centeringView->setGeometry(layout.imageable);

    m_dateView->setImageDate(PrintDialogUtility::getDateTimeWithFileFullPath(m_printOrder->sourcePath()));
    // The stamp is sized against the whole page when borderless, otherwise against the imageable
    // area.
    m_dateView->setBaseSize(layout.borderless ? QSizeF(layout.page.size()) : QSizeF(layout.imageable.size()));

    // The colour picture stays as it was and the converted one is just displayed, so turning
    // monochrome off brings the colours back.
    m_imageView->setImage(PrintDialogUtility::convertMonochromeImage(colorImage()));
    m_centeringView->setActualSize(
        displaySize(imageSize, QSizeF(layout.imageable.size()), m_printOrder->angle(), layout.borderless));
    m_centeringView->setAngle(m_printOrder->angle());
    m_centeringView->setScale(m_printOrder->scale());
    m_centeringView->setCenterLocation(centre);
    // Comes after size, angle, scale and centre, so that the picture is placed with the new values
    // together.
    m_centeringView->centering();
    m_dateView->raise();
    m_dateView->update();
}

// Repaints the stamp without reading the file's date again.
void EditablePreviewItemController::updatePreviewDate()
{
    if (m_printOrder && !m_printOrder->isBroken())
        m_dateView->update();
}

void EditablePreviewItemController::updateMonochromeSetting()
{
    if (!colorImage().isNull())
        m_imageView->setImage(PrintDialogUtility::convertMonochromeImage(colorImage()));
}

// Passes the zoom from the slider to the order and on to the view. Without an order the view still
// follows the slider.
void EditablePreviewItemController::scaleSlider()
{
    if (m_printOrder)
        m_printOrder->setScale(sliderValue());
    updateScaleButtonEnabled();
    m_centeringView->setScale(sliderValue());
    m_centeringView->centering();
}

void EditablePreviewItemController::reduceButton()
{
    // This does not emit the slider's signal, hence the direct call that follows.
    setSliderValue(zoomOutStep(sliderValue(), kSliderMinimum));
    scaleSlider();
}

void EditablePreviewItemController::enlargeButton()
{
    setSliderValue(zoomInStep(sliderValue(), kSliderMaximum));
    scaleSlider();
}

void EditablePreviewItemController::updateScaleButtonEnabled()
{
    // At either end of the range the button that could go no further is disabled.
    const double value = sliderValue();
    m_enlargeButton->setEnabled(value < kSliderMaximum);
    m_reduceButton->setEnabled(value > kSliderMinimum);
}

void EditablePreviewItemController::rotateButton()
{
    if (!m_printOrder)
        return;
    m_printOrder->setAngle(rotateRight(m_printOrder->angle()));
    m_printOrder->setCenterLocation(QPointF(0.5, 0.5));
    // The centre is reset in the view as well as in the order. If the view kept its old centre,
    // the re-centring in scaleSlider() would write that back over the order's 0.5, 0.5.
    m_centeringView->setCenterLocation(QPointF(0.5, 0.5));
    setSliderValue(kSliderMinimum);
    scaleSlider();
    // Works out the display size for the new angle, using the kept picture when there is one.
    updatePreview();
}

void EditablePreviewItemController::saveState()
{
    // Just the centre is saved; scale and angle stay in the order.
    m_savedCenterLocation = m_centeringView->centerLocation();
}

void EditablePreviewItemController::loadState()
{
    m_centeringView->setCenterLocation(m_savedCenterLocation);
    // Applies the restored centre, and the report that follows carries it to the order too.
    m_centeringView->centering();
}

// The widgets on which a press keeps edit mode on. The rest of the panel is covered through
// m_editPanelView, because the press test climbs through the parents.
QList<QWidget*> EditablePreviewItemController::panelDispObjects() const
{
    return {m_editPanelView, m_rotateButton, m_reduceButton, m_enlargeButton, m_slider,
            increaseNumCopiesButton(), reduceNumCopiesButton(), numCopiesText(), m_dateView};
}

void EditablePreviewItemController::setIsEditing(bool editing)
{
    m_isEditing = editing;
    m_centeringView->setHandScroll(editing);
    m_centeringView->setToolTip(editing ? QString()
                                        : PrintHelperBundle::localizedString(QStringLiteral("ToolTipPrintSlotImage")));
    // Called directly so that the cursor changes together with the mode.
    centeringViewShouldSetCursor(m_centeringView);
}

void EditablePreviewItemController::writeCentre()
{
    // The comparison leaves the order alone when nothing has moved, as happens when a hand scroll
    // gets here twice.
    if (m_printOrder && m_printOrder->centerLocation() != m_centeringView->centerLocation())
        m_printOrder->setCenterLocation(m_centeringView->centerLocation());
}

void EditablePreviewItemController::centeringViewDidCentering(GXCenteringView* view)
{
    // The stamp covers the visible part of the picture.
    const QRectF target = view->viewportRectOfDocumentRect(m_imageView->frame());
    // mapTo() needs the page view to be an ancestor of the viewport, which the construction order
    // provides.
    const QRect inPage = QRect(view->viewport()->mapTo(m_pageView, target.topLeft().toPoint()), target.size().toSize());
    // All three rectangles are in page coordinates. A picture zoomed to 400 x 400 at (-50, -20)
    // behind a view at (7, 23) of 210 x 262 leaves the stamp exactly the view's rectangle.
    const QRect frame = m_pageView->rect() & view->geometry() & inPage;
    m_dateView->setGeometry(frame);
    writeCentre();
}

void EditablePreviewItemController::centeringViewDidHandScroll(GXCenteringView*)
{
    writeCentre();
    centeringViewDidCentering(m_centeringView);
}

bool EditablePreviewItemController::centeringViewShouldSetCursor(GXCenteringView* view)
{
    view->viewport()->setCursor(m_isEditing ? Qt::OpenHandCursor : Qt::PointingHandCursor);
    return false;
}

void EditablePreviewItemController::previewImageViewDidMouseUp(PreviewImageView*)
{
    // A completed click on the picture turns edit mode on; a press outside the panel or the
    // showing of a broken picture turns it off.
    setIsEditing(true);
}

bool EditablePreviewItemController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_centeringView->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_imageView->mouseDown();
        else if (event->type() == QEvent::MouseButtonRelease
                 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The filter sees the release before the viewport does. Queuing lets the centring view
            // finish its own handling first, so the centre written is the final one and edit mode
            // starts after the click is over. With `this` as context, the call is dropped if the
            // controller is destroyed first.
            QMetaObject::invokeMethod(this, [this] {
                writeCentre();
                m_imageView->mouseUp();
            }, Qt::QueuedConnection);
        }
    }
    // The press and the release are watched but not consumed, so hand scrolling still receives
    // them.
    return PreviewItemController::eventFilter(watched, event);
}
