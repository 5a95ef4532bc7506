/*
 * Shows a PDF file as a column of page thumbnails beside one large page, with a page bar and a
 * zoom strip. The constructor builds the widgets; setPath and then addPage fill the column. Page
 * changes from the column, the bar's buttons or a typed number become a selection in the column,
 * whose callback renders the page through display. Zooming goes both ways between slider and
 * centering view, with m_isSliderChanging keeping one from answering the other. A page that cannot
 * be rendered sets m_decodeFailed, which holds the failure picture at its own size.
 */
#include "addons/viewer/pdf/DetailViewPDFController.h"

#include "addons/viewer/frame/DetailViewAppearance.h"
#include "addons/viewer/frame/DetailViewBundle.h"
#include "addons/viewer/frame/DetailViewCallback.h"
#include "addons/viewer/frame/DetailViewControlStrip.h"
#include "addons/viewer/frame/DetailViewKeyCodes.h"
#include "addons/viewer/frame/DetailViewKeyCommands.h"
#include "addons/viewer/frame/DetailViewResizeRelay.h"
#include "addons/viewer/frame/DetailViewNotifications.h"
#include "addons/viewer/frame/DetailViewZoomSteps.h"
#include "addons/viewer/pdf/DetailPDFThumbnailViewItemInfo.h"

#include "common/contract/DetailViewSettings.h"
#include "common/contract/PlaceHolderView.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "controls/preview/GXCenteringTargetView.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "pdfutility/reading/VWNWUtility.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace {

QWidget* line(QWidget* parent, const char* name)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    DetailViewAppearance::fillBackground(widget, DetailViewAppearance::kLineColor);
    return widget;
}

GXHUDButton* pageButton(QWidget* parent, const char* name, const char* image, const char* toolTip)
{
    auto* button = new GXHUDButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setPartsImage(DetailViewBundle::partsImage(QLatin1String(image)));
    button->setToolTip(DetailViewBundle::localizedString(QLatin1String(toolTip)));
    // A click must not take the keyboard focus from the page, whose keys are handled in
    // centeringViewKeyDown.
    button->setFocusPolicy(Qt::NoFocus);
    button->setBordered(false);
    // Read last, as the hint may depend on the picture and the border set above.
    button->setFixedSize(button->sizeHint());
    return button;
}

} // namespace

DetailViewPDFController::DetailViewPDFController(const std::shared_ptr<DetailViewSettings>& settings)
    : m_detailViewSettings(settings)
{
    buildViews();
}

DetailViewPDFController::~DetailViewPDFController()
{
    // The delegates are cut first, so that no selection or centering callback reaches a controller
    // that is going away, and the column's work is cancelled before its widget is deleted.
    if (m_pdfCollectionView) {
        m_pdfCollectionView->setDelegate(nullptr);
        m_pdfCollectionView->cancelAndWaitAllOperation();
    }
    if (m_centeringView)
        m_centeringView->setDelegate(nullptr);
    // Deleting the page view takes its child widgets with it, the column and the page bar among
    // them. The strip was made without a parent, so it is deleted on its own.
    delete m_view.data();
    delete m_controlStrip.data();
}

void DetailViewPDFController::buildViews()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("DetailPDFView"));
    DetailViewAppearance::fillBackground(view, DetailViewAppearance::kColumnBackground);
    m_view = view;

    // The thumbnail column: one page per row, a single selection that cannot be emptied.
    m_pdfCollectionView = new GXCollectionView(view);
    m_pdfCollectionView->setObjectName(QStringLiteral("pdfCollectionView"));
    m_pdfCollectionView->setItemPrototype(std::make_unique<GXThumbnailCollectionViewItem>(QSizeF(140, 124)));
    m_pdfCollectionView->setAcceptsItemDrag(false);
    m_pdfCollectionView->setAcceptsMoveItem(false);
    GXCollectionViewLayoutManager* layout = m_pdfCollectionView->layoutManager();
    layout->setAcceptsMultipleSelection(false);
    layout->setAcceptsEmptySelection(false);
    layout->setAcceptsMoveHorizontalNewLine(false);
    layout->setFixedMarginMode(true);
    layout->setLeftMargin(0);
    layout->setTopMargin(0);
    layout->setVerticalMargin(10.0);
    layout->setHorizontalMargin(0);
    // The selection callback is what shows a page, so the delegate has to be set before addPage
    // selects the first one.
    m_pdfCollectionView->setDelegate(this);
    m_pdfCollectionView->setOperationCount(1);
    m_pdfCollectionView->setColorType(1);

    m_verticalSeparator = line(view, "verticalSeparator");
    m_horizontalSeparator = line(view, "horizontalSeparator");
    m_bottomLine = line(view, "bottomLine");

    // The page area.
    m_oDetailPlaceHolderView = new PlaceHolderView(view);
    m_oDetailPlaceHolderView->setObjectName(QStringLiteral("oDetailPlaceHolderView"));
    m_centeringView = new GXCenteringView;
    m_centeringView->setObjectName(QStringLiteral("centeringView"));
    m_imageView = new GXCenteringTargetView(m_centeringView);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_centeringView->setTargetView(m_imageView);
    DetailViewAppearance::prepareCenteringView(m_centeringView, DetailViewAppearance::kViewerBackground);
    m_centeringView->setDelegate(this);
    m_oDetailPlaceHolderView->setDisplayView(m_centeringView);

    // The page bar.
    m_moveFirstButton = pageButton(view, "moveFirstButton", "PDFPreview_Button_MoveHead", "DetailView_00017");
    m_movePreviousButton = pageButton(view, "movePreviousButton", "PDFPreview_Button_MoveBack", "DetailView_00015");
    m_moveNextButton = pageButton(view, "moveNextButton", "PDFPreview_Button_MoveForward", "DetailView_00016");
    m_moveLastButton = pageButton(view, "moveLastButton", "PDFPreview_Button_MoveTail", "DetailView_00018");
    m_pdfPageButtonView = new GXPageBar(view, m_moveFirstButton, m_movePreviousButton, m_moveNextButton, m_moveLastButton);
    m_pdfPageButtonView->setObjectName(QStringLiteral("pdfPageButtonView"));
    m_pdfPageButtonView->totalPageText()->setObjectName(QStringLiteral("oTotalPageText"));
    connect(m_moveFirstButton, &QAbstractButton::clicked, this, &DetailViewPDFController::moveFirstButtonAction);
    connect(m_movePreviousButton, &QAbstractButton::clicked, this, &DetailViewPDFController::movePreviousButtonAction);
    connect(m_moveNextButton, &QAbstractButton::clicked, this, &DetailViewPDFController::moveNextButtonAction);
    connect(m_moveLastButton, &QAbstractButton::clicked, this, &DetailViewPDFController::moveLastButtonAction);
    connect(m_pdfPageButtonView, &GXPageBar::pageEntered, this, &DetailViewPDFController::selectPage);

    m_controlStrip = new DetailViewControlStrip;
    m_controlStrip->setObjectName(QStringLiteral("oPDFViewControlView"));
    connect(m_controlStrip->thumbnailButton(), &QAbstractButton::clicked, this, &DetailViewPDFController::thumbnailMode);
    connect(m_controlStrip->fitButton(), &QAbstractButton::clicked, this, &DetailViewPDFController::fit);
    connect(m_controlStrip->zoomOutButton(), &QAbstractButton::clicked, this, &DetailViewPDFController::zoomOut);
    connect(m_controlStrip->zoomInButton(), &QAbstractButton::clicked, this, &DetailViewPDFController::zoomIn);
    // The slider reports a drag before it takes the value.
    connect(m_controlStrip->zoomSlider(), &QSlider::sliderMoved, this, [this](int value) {
        // sliderDidChange reads the slider's value, which would still be the one before this
        // movement.
        m_controlStrip->zoomSlider()->setValue(value);
        sliderDidChange();
    });

    // Installed last, when the widgets that applyLayout moves exist; the direct call after it
    // makes the first arrangement without waiting for a resize.
    DetailViewResizeRelay::install(view, [this] { applyLayout(); });
    applyLayout();
}

void DetailViewPDFController::applyLayout()
{
    if (!m_view)
        return;
    const int w = m_view->width();
    const int h = m_view->height();
    const bool failed = m_layout == Layout::Failed;
    const bool column = m_layout == Layout::Pages;
    // The column's width includes the separator: the thumbnails take all but its last pixel, the
    // separator takes that pixel, and the page area begins right after it. Without a column the
    // page area begins at 0.
    const int left = column ? kThumbnailColumnWidth : 0;
    // In the failed state the bar is hidden and its height goes to the page area.
    const int bar = failed ? 0 : kPageBarHeight;
    m_oDetailPlaceHolderView->setGeometry(left, 0, w - left, h - bar);
    m_pdfCollectionView->setGeometry(0, 0, kThumbnailColumnWidth - 1, h);
    m_pdfCollectionView->setVisible(column);
    m_verticalSeparator->setGeometry(kThumbnailColumnWidth - 1, 0, 1, h);
    m_verticalSeparator->setVisible(column);
    // The page bar keeps its height and takes the page area's left edge and width.
    m_pdfPageButtonView->setGeometry(left, h - kPageBarHeight, w - left, kPageBarHeight);
    m_pdfPageButtonView->setVisible(!failed);
    m_horizontalSeparator->setGeometry(left, h - kPageBarHeight, w - left, 1);
    m_horizontalSeparator->setVisible(!failed);
    m_bottomLine->setGeometry(0, h - 1, w, 1);
    m_bottomLine->setVisible(!failed);
}

int DetailViewPDFController::addPage()
{
    if (!VWNWUtility::isDRFPDF(m_path))
        return 0;
    const int count = VWNWUtility::pdfPageNum(m_path);
    // A document without pages has nothing to show: the picture viewer's failure image does.
    if (count <= 0)
        return 0;
    GXObjectList pages;
    pages.reserve(std::size_t(count));
    // Page numbers start at 1 while the column's indexes start at 0, so page 1 sits at index 0.
    for (int page = 1; page <= count; ++page)
        pages.push_back(std::make_shared<DetailPDFThumbnailViewItemInfo>(m_path, page, count));
    m_pdfCollectionView->addObjects(pages);
    m_pdfCollectionView->arrangeObjects();
    // Selecting the first row brings up the first page through the selection callback; the
    // controller does not call display here itself.
    m_pdfCollectionView->layoutManager()->selectAtIndex(0, false, false);
    if (QWidget* owner = m_detailViewSettings ? m_detailViewSettings->ownerWindow() : nullptr; owner && owner->isVisible())
        m_centeringView->setFocus();
    return 1;
}

void DetailViewPDFController::display(DetailPDFThumbnailViewItemInfo* item)
{
    if (!item)
        return;
    // The column rests while the large page is rendered. The null test comes before this, so that
    // no early return leaves it paused; a new return further down would have to resume it.
    m_pdfCollectionView->pause();
    m_decodeFailed = false;
    const int count = VWNWUtility::pdfPageNum(item->filePath());
    QImage page = VWNWUtility::newNSImageFromPDF(item->filePath(), item->pdfPageNum());
    if (page.isNull()) {
        m_layout = Layout::Failed;
        applyLayout();
        page = DetailViewBundle::image(QStringLiteral("Detail_Thumbnail_DecodeFailed_N"));
        m_decodeFailed = true;
        // The failure picture is shown unfitted at scale 1; m_decodeFailed then keeps the slider
        // and the fit button from scaling it.
        m_centeringView->setFit(false);
        m_centeringView->setScale(1.0);
        m_imageView->setImage(page);
        m_centeringView->setActualSize(QSizeF(page.size()));
    } else {
        // A single page needs no column. The layout is applied before scaleToFit is read, because
        // it changes the room the page has.
        m_layout = count == 1 ? Layout::OnePage : Layout::Pages;
        applyLayout();
        // A page's size in points is its pixel size here: nothing to normalise.
        m_imageView->setImage(page);
        m_centeringView->setActualSize(QSizeF(page.size()));
        // The slider gets the fitting scale without a centering callback writing over it. The flag
        // is dropped before setFit, so a callback from there may bring the slider in line.
        m_isSliderChanging = true;
        m_controlStrip->zoomSlider()->setValue(DetailViewZoomSteps::sliderValueOfScale(m_centeringView->scaleToFit()));
        m_isSliderChanging = false;
        m_centeringView->setFit(true);
    }
    setFitState();
    m_controlStrip->setZoomButtonState();
    m_pdfCollectionView->resume();
}

void DetailViewPDFController::collectionViewDidSelectionChange(GXCollectionView* view, const GXIndexSet& indexes)
{
    // An emptied selection leaves the last page on view.
    if (indexes.empty())
        return;
    const qint32 index = *indexes.begin();
    auto* item = dynamic_cast<DetailPDFThumbnailViewItemInfo*>(view->objectAtIndex(index).get());
    if (!item)
        return;
    display(item);
    // The bar gets both countings: the index from 0 and the page number from 1.
    m_pdfPageButtonView->showPage(index, view->count(), item->pdfPageNum(), item->pdfTotalPageNum());
}

void DetailViewPDFController::selectPage(qint32 number)
{
    const qint32 count = m_pdfCollectionView->count();
    // std::clamp needs an upper limit that is not below the lower one, so an empty column is left
    // alone. With 12 pages, 5 selects index 4, 0 selects index 0 and 99 selects index 11.
    if (count > 0)
        m_pdfCollectionView->layoutManager()->selectAtIndex(std::clamp(number - 1, 0, count - 1), false, false);
}

void DetailViewPDFController::moveFirstButtonAction()
{
    m_pdfCollectionView->layoutManager()->selectAtIndex(0, false, false);
}

void DetailViewPDFController::movePreviousButtonAction()
{
    m_pdfCollectionView->layoutManager()->moveSelection(GXCollectionViewLayoutManager::Up, false);
}

void DetailViewPDFController::moveNextButtonAction()
{
    m_pdfCollectionView->layoutManager()->moveSelection(GXCollectionViewLayoutManager::Down, false);
}

void DetailViewPDFController::moveLastButtonAction()
{
    m_pdfCollectionView->layoutManager()->selectAtIndex(m_pdfCollectionView->count() - 1, false, false);
}

void DetailViewPDFController::setFitState()
{
    // The state is read back from the centering view, so the strip shows what the view does,
    // whichever path changed it.
    if (m_controlStrip)
        m_controlStrip->setFitState(m_centeringView->fit());
}

void DetailViewPDFController::sliderDidChange()
{
    // While the flag is set, centeringViewDidCentering returns at once; otherwise the scale set
    // below could be written back into the slider during the drag.
    m_isSliderChanging = true;
    m_controlStrip->setZoomButtonState();
    if (!m_decodeFailed) {
        m_centeringView->setFit(false);
        // The slider counts in percent, so 150 gives a scale of 1.5.
        m_centeringView->setScale(m_controlStrip->zoomSlider()->value() / 100.0);
    }
    m_isSliderChanging = false;
    setFitState();
}

void DetailViewPDFController::zoomOut()
{
    GXHUDSlider* slider = m_controlStrip->zoomSlider();
    // The step is worked out from the slider's value, the view's present scale and the slider's
    // limits. setValue raises no sliderMoved unless the slider is held down, so sliderDidChange is
    // called directly.
    slider->setValue(DetailViewZoomSteps::zoomOutValue(slider->value(), m_centeringView->scale(), slider->minimum(),
                                                       slider->maximum()));
    sliderDidChange();
}

void DetailViewPDFController::zoomIn()
{
    GXHUDSlider* slider = m_controlStrip->zoomSlider();
    slider->setValue(DetailViewZoomSteps::zoomInValue(slider->value(), m_centeringView->scale(), slider->minimum(),
                                                      slider->maximum()));
    sliderDidChange();
}

void DetailViewPDFController::fit()
{
    if (m_decodeFailed)
        return;
    // The slider is not moved here; centeringViewDidCentering is where it follows the new scale.
    m_centeringView->setFit(true);
    m_centeringView->setScale(1.0);
    setFitState();
}

void DetailViewPDFController::centeringViewDidCentering(GXCenteringView* view)
{
    // Skipped for changes that came from the slider itself, and while the page view has no parent;
    // until it is placed, display sets the slider from the fitting scale.
    if (m_isSliderChanging || !m_controlStrip || !m_view || !m_view->parentWidget())
        return;
    m_controlStrip->zoomSlider()->setValue(DetailViewZoomSteps::sliderValueOfScale(view->scale()));
    m_controlStrip->setZoomButtonState();
    setFitState();
}

void DetailViewPDFController::centeringViewDidDoubleClick(GXCenteringView*, QMouseEvent*)
{
    closeDetailViewPDF();
}

void DetailViewPDFController::centeringViewKeyDown(GXCenteringView*, QKeyEvent* event)
{
    using namespace DetailViewKeyCodes;
    const int code = keyCode(event);
    // Space closes the view here and does not reach the shared key handling below.
    if (code == kSpace) {
        closeDetailViewPDF();
        return;
    }
    // The arrows step through the caller's files, not through the pages.
    DetailViewKeyCommands::handleKey(m_detailViewSettings.get(), event);
}

void DetailViewPDFController::thumbnailMode()
{
    closeDetailViewPDF();
}

void DetailViewPDFController::closeDetailViewPDF()
{
    // The stop notice goes out before the close, which names the file by its path. The space key,
    // a double click and the thumbnail button all end here.
    DetailViewKeyCommands::post(m_detailViewSettings.get(), DetailViewNotifications::kStopTimer);
    DetailViewCallback::sendClose(m_detailViewSettings.get(), m_path);
}

void DetailViewPDFController::setContextMenu(QMenu* menu)
{
    // Attached to the viewport and not to the centering view itself, so the area that shows the
    // page is what opens the menu.
    DetailViewKeyCommands::attachContextMenu(m_centeringView->viewport(), menu);
}

void DetailViewPDFController::setThumbnailButtonPartsImage(const QVariantMap& dictionary)
{
    // The strip holds the buttons, so the pictures are passed on to it; DetailViewPDF calls this
    // only with a dictionary that is not empty.
    m_controlStrip->setThumbnailButtonPartsImage(dictionary);
}

void DetailViewPDFController::setDetailViewButtonPartsImage(const QVariantMap& dictionary)
{
    m_controlStrip->setDetailViewButtonPartsImage(dictionary);
}
