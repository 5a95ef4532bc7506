/*
 * Shows one frame of the strip large and keeps the strip's selection in step with it. The strip
 * stays the source of order: each move looks up the shown frame's index there, picks a neighbour
 * and passes it to setThumbnail, which updates picture, zoom display and selection together.
 * Button clicks and the arrow keys reported by the centering view end in the same two step
 * methods. Work outside the screen, such as the player, the correction view, saving and printing,
 * goes through the shared controller.
 */
#include "addons/moviecapture/MovieCaptureDetailViewController.h"

#include "addons/moviecapture/MovieCaptureArtwork.h"
#include "addons/moviecapture/MovieCaptureControlViewController.h"
#include "addons/moviecapture/MovieCaptureCorrectViewController.h"
#include "addons/moviecapture/MovieCaptureFrameExport.h"
#include "addons/moviecapture/MovieCaptureImageViewController.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace {

// Builds one of the tall side buttons. The caption key is localized once and serves as both tool
// tip and accessible name, because the button has only a picture. TabFocus means a mouse click
// does not take the keyboard focus, so arrow keys still reach the view that had it.
GXHUDButton* largeButton(QWidget* parent, const char* name, const char* image, const char* toolTip)
{
    auto* button = new GXHUDButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setPartsImage(MovieCaptureArtwork::partsImage(QLatin1String(image)));
    button->setBordered(false);
    button->setToolTip(MovieCaptureUtility::localizedStringFromBundle(QLatin1String(toolTip)));
    button->setAccessibleName(button->toolTip());
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedSize(36, 60);
    return button;
}

MovieCaptureViewController* shared()
{
    return MovieCaptureViewController::sharedController();
}

} // namespace

MovieCaptureDetailViewController::MovieCaptureDetailViewController(MovieCaptureThumbnailViewController* strip,
                                                                   QWidget* parent)
    : QWidget(parent)
    , m_strip(strip)
{
    setObjectName(QStringLiteral("DetailView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    m_previousButton = largeButton(this, "previousButton", "Preview_LargeButton_Back", "TOOLTIP_PREVIOUS_CAPTURED");
    m_nextButton = largeButton(this, "nextButton", "Preview_LargeButton_Forward", "TOOLTIP_NEXT_CAPTURED");
    m_imageViewController = new MovieCaptureImageViewController(this);
    row->addWidget(m_previousButton);
    row->addWidget(m_imageViewController, 1);
    row->addWidget(m_nextButton);
    // The stretch factors here and on the image view give all spare space to the picture; the
    // buttons keep their fixed sizes.
    column->addLayout(row, 1);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    m_correctButton = new GXHUDButton(this);
    m_correctButton->setObjectName(QStringLiteral("correctButton"));
    m_correctButton->setText(MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_ACTION_CORRECT")));
    m_correctButton->setBordered(true);
    m_correctButton->setAccessibleName(m_correctButton->text());
    m_correctButton->setFocusPolicy(Qt::TabFocus);
    m_correctButton->setFixedSize(96, 24);
    actions->addWidget(m_correctButton);
    actions->addStretch();
    column->addLayout(actions);

    GXCenteringView* view = m_imageViewController->centeringView();
    view->setDelegate(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is looked up at the moment of the request, so setContextMenu may be called after
    // construction or again later. Without a menu the request does nothing.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        if (m_contextMenu)
            m_contextMenu->popup(view->mapToGlobal(at));
    });
    connect(m_previousButton, &QAbstractButton::clicked, this, [this] { previousItem(); });
    connect(m_nextButton, &QAbstractButton::clicked, this, [this] { nextItem(); });
    connect(m_correctButton, &QAbstractButton::clicked, this, [this] { correct(); });
}

MovieCaptureDetailViewController::~MovieCaptureDetailViewController()
{
    // The image view is a child widget and is deleted only in the QWidget base destructor, after
    // this class's part has gone. Clearing the delegate first keeps the view from calling back
    // into a half-destroyed object.
    m_imageViewController->centeringView()->setDelegate(nullptr);
}

// Finds the shown frame by pointer identity, not by content. The result is -1 when nothing is
// shown or the frame is no longer in the strip, and callers must check for it.
int MovieCaptureDetailViewController::indexOfThumbnail() const
{
    return m_thumbnail ? int(m_strip->thumbnails().indexOf(m_thumbnail)) : -1;
}

// Picture and zoom come first and the strip's selection last, so a frame that is not in the strip
// is still displayed; only the selection part is skipped. A null pointer clears the picture.
void MovieCaptureDetailViewController::setThumbnail(const std::shared_ptr<MovieCaptureThumbnail>& thumbnail)
{
    m_thumbnail = thumbnail;
    m_imageViewController->setImage(thumbnail ? thumbnail->detailImage() : QImage());
    const double scale = m_imageViewController->fitImage();
    if (MovieCaptureViewController::isInitializedSharedController()) {
        MovieCaptureControlViewController* bar = shared()->controlViewController();
        // The scale is a factor and the bar takes percent: 0.5 is shown as 50.
        bar->showZoomValue(scale * 100);
        bar->setFitState(true);
    }
    const int index = indexOfThumbnail();
    if (index < 0)
        return;
    GXCollectionViewLayoutManager* layout = m_strip->collectionView()->layoutManager();
    layout->selectAtIndex(index, false, false);
    layout->setFocusedIndex(index);
    layout->setBaseItemIndex(index);
}

// Here i is the index before the step. From 1 the screen moves to 0, so i <= 1 is the test for
// having reached the start. The range check is needed although the button gets disabled, because
// the Left key calls this directly.
void MovieCaptureDetailViewController::previousItem()
{
    const int i = indexOfThumbnail();
    const auto frames = m_strip->thumbnails();
    if (i - 1 >= 0 && i - 1 < frames.size())
        setThumbnail(frames.at(i - 1));
    m_nextButton->setEnabled(true);
    if (i <= 1)
        m_previousButton->setEnabled(false);
}

// Mirrors previousItem, again with the index before the step: with 5 frames, a step from 3 shows
// 4, and 3 + 1 >= 4 disables the button. The sizes are signed, so an empty strip gives -1 on the
// right side rather than a huge number.
void MovieCaptureDetailViewController::nextItem()
{
    const int i = indexOfThumbnail();
    const auto frames = m_strip->thumbnails();
    if (i >= 0 && i + 1 < frames.size())
        setThumbnail(frames.at(i + 1));
    m_previousButton->setEnabled(true);
    if (i + 1 >= frames.size() - 1)
        m_nextButton->setEnabled(false);
}

// Removes the shown frame and moves on to the one that slid into its place. The list must be read
// again after the removal, as i now names the following frame: deleting index 2 of 5 shows the
// former index 3.
void MovieCaptureDetailViewController::deleteAt()
{
    const int i = indexOfThumbnail();
    if (i < 0)
        return;
    GXCollectionView* strip = m_strip->collectionView();
    strip->removeObjectAtIndex(i);
    strip->arrangeObjects();
    const auto frames = m_strip->thumbnails();
    if (frames.isEmpty()) {
        // Dropped before leaving, so that saveAs and print have nothing to act on.
        m_thumbnail.reset();
        shared()->doLeftSeesaw();
        return;
    }
    if (i < frames.size()) {
        setThumbnail(frames.at(i));
        if (i + 1 >= frames.size())
            m_nextButton->setEnabled(false);
    } else {
        // The last frame was deleted, so i equals the new size and the one before it is shown.
        // With i == 1 that is index 0, which has no predecessor.
        setThumbnail(frames.at(i - 1));
        if (i == 1)
            m_previousButton->setEnabled(false);
    }
}

// Works on the strip's selection, not on m_thumbnail. The empty test runs first, so the size check
// gets at least one frame, and usage is counted only when the view is really opened.
void MovieCaptureDetailViewController::correct()
{
    const Frames frames = m_strip->selectedThumbnails();
    if (frames.isEmpty() || !MovieCaptureCorrectViewController::validateCorrectSize(frames))
        return;
    shared()->showCorrectView(frames);
    shared()->countAndWrite("mcap_Correct");
}

// Passes just the shown frame, whatever the strip has selected; the same holds for print.
void MovieCaptureDetailViewController::saveAs()
{
    if (m_thumbnail)
        shared()->frameExport()->showSaveWindow({m_thumbnail});
}

void MovieCaptureDetailViewController::print()
{
    if (m_thumbnail)
        shared()->frameExport()->showPrintDialog({m_thumbnail});
}

// While the picture is fitted, its scale can change without the user zooming, so the bar is told
// the new percentage. A hidden screen must not overwrite the value another screen shows there.
void MovieCaptureDetailViewController::centeringViewDidCentering(GXCenteringView* view)
{
    if (!isVisible() || !view->fit() || !MovieCaptureViewController::isInitializedSharedController())
        return;
    shared()->controlViewController()->showZoomValue(view->scale() * 100);
}

void MovieCaptureDetailViewController::centeringViewKeyDown(GXCenteringView*, QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space: shared()->showPlayerView(); break;
    case Qt::Key_Left: previousItem(); break;
    case Qt::Key_Right: nextItem(); break;
    default: break;
    }
}

void MovieCaptureDetailViewController::centeringViewDidDoubleClick(GXCenteringView*, QMouseEvent*)
{
    shared()->showPlayerView();
}

void MovieCaptureDetailViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(32, 32, 36));
}
