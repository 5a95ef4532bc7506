/*
 * Keeps two image panes in step. setThumbnail() fills and fits both, setScale() and doFit() change
 * both, and scroll bar movements reach viewBoundsDidChange(), which copies the clip origin to the
 * other pane. m_isZooming holds that copying off while both panes are being changed. The left pane
 * leads: it alone has this view as its delegate, and the zoom shown in the control bar comes from
 * it.
 */
#include "addons/moviecapture/MovieCaptureCompareView.h"

#include "addons/moviecapture/MovieCaptureControlViewController.h"
#include "addons/moviecapture/MovieCaptureImageViewController.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStackedLayout>

namespace {

// Asks whether the shared controller exists before fetching it, so callers must be ready for null.
MovieCaptureControlViewController* controlBar()
{
    return MovieCaptureViewController::isInitializedSharedController()
               ? MovieCaptureViewController::sharedController()->controlViewController()
               : nullptr;
}

QLabel* caption(const char* key, QWidget* parent)
{
    auto* label = new QLabel(MovieCaptureUtility::localizedStringFromBundle(QLatin1String(key)), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #d8d8dc;"));
    return label;
}

} // namespace

MovieCaptureCompareView::MovieCaptureCompareView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("compareView"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 10, 0);
    grid->setHorizontalSpacing(0);
    m_beforeText = caption("IDS_COMPARE_BEFORE", this);
    m_afterText = caption("IDS_COMPARE_AFTER", this);
    m_before = new MovieCaptureImageViewController(this);
    m_before->setObjectName(QStringLiteral("beforeImageView"));
    // This pane and the placeholder box are created without a parent; adding them to m_afterStack
    // makes them children of afterHolder.
    m_after = new MovieCaptureImageViewController;
    m_after->setObjectName(QStringLiteral("afterImageView"));
    m_notCorrectBox = new QFrame;
    m_notCorrectBox->setObjectName(QStringLiteral("notCorrectBox"));
    m_notCorrectBox->setStyleSheet(QStringLiteral("#notCorrectBox { border: 1px solid #55555a; margin: 10px 0 0 10px; }"));
    auto* boxLayout = new QVBoxLayout(m_notCorrectBox);
    m_notCorrectText = caption("IDS_COMPARE_NOT_CORRECTED", m_notCorrectBox);
    boxLayout->addWidget(m_notCorrectText);
    auto* afterHolder = new QWidget(this);
    m_afterStack = new QStackedLayout(afterHolder);
    m_afterStack->addWidget(m_after);
    m_afterStack->addWidget(m_notCorrectBox);
    grid->addWidget(m_beforeText, 0, 0);
    grid->addWidget(m_afterText, 0, 1);
    grid->addWidget(m_before, 1, 0);
    grid->addWidget(afterHolder, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    // Read by their captions: both panes show a captured frame.
    m_before->centeringView()->setAccessibleName(m_beforeText->text());
    m_after->centeringView()->setAccessibleName(m_afterText->text());
    m_before->centeringView()->setDelegate(this);
    for (MovieCaptureImageViewController* pane : {m_before, m_after}) {
        GXCenteringView* view = pane->centeringView();
        view->setMargin(0);
        view->setFit(true);
        // Hand scrolling, the wheel and the scroll bars all move the bars' values.
        for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, [this, view] { viewBoundsDidChange(view); });
    }
    // No frame has been set yet, so the box is in front.
    m_afterStack->setCurrentWidget(m_notCorrectBox);
}

// The panes are children, deleted by the QWidget base after this body has run, when this object
// can no longer serve as a delegate.
MovieCaptureCompareView::~MovieCaptureCompareView()
{
    m_before->centeringView()->setDelegate(nullptr);
}

// The stack's current page is the only record of which state is shown, so there is no flag to keep
// in step with it.
bool MovieCaptureCompareView::showsPlaceholder() const
{
    return m_afterStack->currentWidget() == m_notCorrectBox;
}

void MovieCaptureCompareView::setThumbnail(const std::shared_ptr<MovieCaptureThumbnail>& thumbnail)
{
    m_thumbnail = thumbnail;
    const QImage original = thumbnail ? thumbnail->originalImage() : QImage();
    const QImage corrected = thumbnail ? thumbnail->correctedImage() : QImage();
    GXCenteringView* left = m_before->centeringView();
    GXCenteringView* right = m_after->centeringView();
    // The calls below can move the scroll bars of both panes; without the flag a half-updated pane
    // would push its origin onto the other.
    m_isZooming = true;
    m_before->setImage(original);
    left->setFit(true);
    left->setCenterLocation(QPointF(0.5, 0.5));
    left->centering();
    // A null thumbnail gives a null corrected image too, so it also ends on the box. The cast
    // gives both branches of the conditional a common type.
    m_afterStack->setCurrentWidget(corrected.isNull() ? static_cast<QWidget*>(m_notCorrectBox) : m_after);
    m_after->setImage(corrected);
    m_after->setCorrectedImage(corrected);
    // The corrected picture (twice as large after double resolution) is shown at the size of
    // the frame, so that both panes show the same detail at the same place.
    right->setActualSize(original.isNull() ? QSizeF() : QSizeF(original.size()));
    // Follows setActualSize(), so that a 3840 × 2160 correction of a 1920 × 1080 frame is fitted
    // as 1920 × 1080, like the left pane.
    right->setFit(true);
    right->setCenterLocation(QPointF(0.5, 0.5));
    right->centering();
    m_isZooming = false;
}

// Leaves fit mode, then scales. Scroll reports are dropped meanwhile, so the two origins may drift
// apart, and one copy at the end lines them up again.
void MovieCaptureCompareView::setScale(double scale)
{
    m_isZooming = true;
    for (MovieCaptureImageViewController* pane : {m_before, m_after}) {
        pane->centeringView()->setFit(false);
        pane->centeringView()->setScale(scale);
    }
    // Has to be cleared before the call below, which would otherwise return at once.
    m_isZooming = false;
    // Both panes keep the left one's place.
    viewBoundsDidChange(m_before->centeringView());
}

void MovieCaptureCompareView::doFit()
{
    m_isZooming = true;
    for (MovieCaptureImageViewController* pane : {m_before, m_after})
        pane->centeringView()->setFit(true);
    m_isZooming = false;
    // Refreshes the bar's buttons only; the percentage arrives through
    // centeringViewDidCentering().
    if (MovieCaptureControlViewController* bar = controlBar()) {
        bar->setEnabledZoomInOutButton();
        bar->setFitState(true);
    }
}

void MovieCaptureCompareView::centeringViewDidCentering(GXCenteringView* view)
{
    if (view != m_before->centeringView() || !isVisible() || !view->fit())
        return;
    if (MovieCaptureControlViewController* bar = controlBar())
        bar->showZoomValue(view->scale() * 100);
}

void MovieCaptureCompareView::viewBoundsDidChange(GXCenteringView* from)
{
    if (m_isZooming || m_isScrolling || showsPlaceholder())
        return;
    // Setting the other pane's origin moves its scroll bars, which calls this method again before
    // setClipOrigin() returns; the flag ends that inner call instead of letting the panes answer
    // each other.
    m_isScrolling = true;
    GXCenteringView* to = from == m_before->centeringView() ? m_after->centeringView() : m_before->centeringView();
    to->setClipOrigin(from->clipOrigin());
    m_isScrolling = false;
}
