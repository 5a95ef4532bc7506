/*
 * Merges several captured frames into one picture and shows it above a strip of the frames.
 * setThumbnails fills the strip with copies and merges all of them; the remix button merges just
 * the selected ones. Both go through remixWithThumbnails, where a modal progress window calls
 * messageWindowDoWork, which leaves the result in m_mixedImage for display. Saving and printing go
 * to the shared controller's export object, and close empties the view before the player returns.
 */
#include "addons/moviecapture/MovieCaptureMixViewController.h"

#include "addons/moviecapture/DQZManager.h"
#include "addons/moviecapture/MovieCaptureControlViewController.h"
#include "addons/moviecapture/MovieCaptureFrameExport.h"
#include "addons/moviecapture/MovieCaptureImageViewController.h"
#include "addons/moviecapture/MovieCaptureScreenThumbnails.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "common/ui/MessageWindowController.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "platform/core/MainThread.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

namespace {

QString text(const char* key)
{
    return MovieCaptureUtility::localizedStringFromBundle(QLatin1String(key));
}

GXHUDButton* captionedButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new GXHUDButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text(caption));
    button->setBordered(true);
    // Without focus on the buttons, a click leaves the keyboard with the strip, which
    // setThumbnails gives the focus to.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(132, 24);
    return button;
}

MovieCaptureViewController* shared()
{
    return MovieCaptureViewController::sharedController();
}

} // namespace

MovieCaptureMixViewController::MovieCaptureMixViewController(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MixView"));
    m_mixModeMenu = new QMenu(this);
    // Each action carries its tag as data, and the triggered handler passes that number to
    // performMenuItem, so a new entry needs only a key and a tag the shared controller knows.
    for (const auto& [key, tag] : {std::pair {"IDS_MENU_DELETE", MovieCaptureViewController::kTagDelete},
                                   std::pair {"IDS_MENU_SAVE", MovieCaptureViewController::kTagSave},
                                   std::pair {"IDS_MENU_PRINT", MovieCaptureViewController::kTagPrint},
                                   std::pair {"IDS_MENU_SELECT_ALL", MovieCaptureViewController::kTagSelectAll}})
        m_mixModeMenu->addAction(text(key))->setData(tag);
    // The entries are validated at every opening, since what applies can change between two uses.
    // The strip and the picture share this menu.
    connect(m_mixModeMenu, &QMenu::aboutToShow, this, [this] { shared()->validateContextMenu(m_mixModeMenu); });
    connect(m_mixModeMenu, &QMenu::triggered, this, [](QAction* action) { shared()->performMenuItem(action->data().toInt()); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_imageViewController = new MovieCaptureImageViewController(this);
    column->addWidget(m_imageViewController, 1);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(12, 6, 12, 6);
    m_remixButton = captionedButton(this, "remixButton", "IDS_ACTION_RECOMPOSITION");
    m_closeButton = captionedButton(this, "closeButton", "IDS_ACTION_CLOSE");
    m_closeButton->setFixedWidth(96);
    actions->addStretch();
    actions->addWidget(m_remixButton);
    actions->addStretch();
    actions->addWidget(m_closeButton);
    column->addLayout(actions);

    // The call fills m_thumbnailViewController through its last argument, so it has to come before
    // the callbacks below are set.
    QWidget* stripHolder = MovieCaptureScreenThumbnails::create(this, m_mixModeMenu, &m_thumbnailViewController);
    // The button asks only for a selection that isn't empty; whether the number of frames is
    // allowed is checked in remix, which can tell the user the limits.
    m_thumbnailViewController->onSelectionChange = [this] {
        m_remixButton->setEnabled(!m_thumbnailViewController->selectedThumbnails().isEmpty());
    };
    // Removing frames can take selected ones away, so the button state is worked out again here as
    // well.
    m_thumbnailViewController->onRemove = [this](const Frames&) {
        m_remixButton->setEnabled(!m_thumbnailViewController->selectedThumbnails().isEmpty());
    };
    column->addWidget(stripHolder);

    GXCenteringView* view = m_imageViewController->centeringView();
    view->setDelegate(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { m_mixModeMenu->popup(view->mapToGlobal(at)); });
    connect(m_remixButton, &QAbstractButton::clicked, this, [this] { remix(); });
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { close(); });
}

MovieCaptureMixViewController::~MovieCaptureMixViewController()
{
    // The centring view is a child widget and is deleted by the QWidget base after this destructor
    // has run, so it must not keep a pointer to this object as its delegate.
    m_imageViewController->centeringView()->setDelegate(nullptr);
}

bool MovieCaptureMixViewController::validateThumbnails(const Frames& frames)
{
    // Both limits are included: exactly kMinimumFrames or exactly kMaximumFrames passes without a
    // message.
    if (frames.size() >= kMinimumFrames && frames.size() <= kMaximumFrames)
        return true;
    MovieCaptureUtility::showAlertDialogWithMessage(MovieCaptureUtility::localizedStringFromBundle(
        QStringLiteral("IDS_MSG_INVALID_SELECT_NUM"), QString::number(kMinimumFrames), QString::number(kMaximumFrames)));
    return false;
}

void MovieCaptureMixViewController::setThumbnails(const Frames& frames)
{
    m_thumbnailViewController->removeAll();
    for (const auto& frame : frames) {
        // The merge works on the frames as the movie gives them, never on corrected ones.
        auto copy = frame->copy();
        // The correction is cleared on the copy, so the caller's frame keeps its own corrected
        // picture and state.
        copy->setCorrectedImagePath(QString());
        copy->setCorrectedState(0);
        m_thumbnailViewController->addThumbnail(copy, false, false);
    }
    // Time order matters beyond the display: createMixedImage takes the last frame as the main
    // shot, and saveAs takes the first one for the date.
    m_thumbnailViewController->sortByTime();
    GXCollectionView* strip = m_thumbnailViewController->collectionView();
    if (strip->count() > 0) {
        strip->layoutManager()->selectAtIndex(0, false, false);
        strip->setFocus();
    }
    strip->arrangeObjects();
    // The first merge uses the whole strip, not the one frame selected above. The count isn't
    // validated here; outside the limits createMixedImage gives a null picture and no message
    // appears.
    remixWithThumbnails(m_thumbnailViewController->thumbnails());
}

MovieCaptureMixViewController::Frames MovieCaptureMixViewController::thumbnails() const
{
    return m_thumbnailViewController->thumbnails();
}

void MovieCaptureMixViewController::remix()
{
    // Selected frames come in strip order, which is time order.
    const Frames frames = m_thumbnailViewController->selectedThumbnails();
    // The check comes before the count is recorded, so a refused selection is neither counted nor
    // merged and the picture shown stays as it is.
    if (!validateThumbnails(frames))
        return;
    shared()->countAndWrite("mcap_Merge_ApplySelection");
    remixWithThumbnails(frames);
}

void MovieCaptureMixViewController::remixWithThumbnails(const Frames& frames)
{
    MessageWindowController progress;
    progress.setParentWindow(window());
    progress.showIndicator(false);
    progress.showCancelButton(false);
    progress.setTitle(QString(), text("IDS_PROGRESS_MSG_PROCESSING"), QString());
    // m_mixedImage is set during this modal call, so the lines that show and fit it have to follow
    // it.
    progress.runModalWithDelegate(this, frames);
    m_imageViewController->setImage(m_mixedImage);
    const double scale = m_imageViewController->fitImage();
    // The bar belongs to the shared controller, so the zoom is reported only if that controller
    // already exists. A fitted scale of 0.25 is shown as 25.
    if (MovieCaptureViewController::isInitializedSharedController()) {
        MovieCaptureControlViewController* bar = shared()->controlViewController();
        bar->showZoomValue(scale * 100);
        bar->setFitState(true);
    }
}

void MovieCaptureMixViewController::messageWindowDoWork(MessageWindowController*, MessageWindowWorkerArgument* args)
{
    const auto* frames = std::any_cast<Frames>(&args->argument());
    // An argument of another type becomes an empty list, which gives a null picture and so clears
    // the one from the last merge.
    const Frames list = frames ? *frames : Frames();
    // The lambda holds `list` by reference, so it has to be finished before this method returns;
    // queuing it for later would leave it with a dead reference.
    platform::MainThread::run([this, &list] { m_mixedImage = createMixedImage(list); });
}

QImage MovieCaptureMixViewController::createMixedImage(const Frames& frames)
{
    QList<QImage> images;
    for (const auto& frame : frames) {
        const QImage image = frame->originalImage();
        if (!image.isNull())
            images.append(image);
    }
    // Frames without an original picture were dropped above, so the number is checked again on
    // what is left: a selection that passed validateThumbnails can still fall below the minimum
    // here.
    if (images.size() < kMinimumFrames || images.size() > kMaximumFrames)
        return {};
    // The latest frame is the main shot.
    return DQZManager::dqzCorrect(images, int(images.size()) - 1, kModeSynthesis);
}

void MovieCaptureMixViewController::saveAs()
{
    const Frames frames = m_thumbnailViewController->thumbnails();
    // The test for an empty strip also guards frames.first() below, which must not be called on an
    // empty list.
    if (m_mixedImage.isNull() || frames.isEmpty())
        return;
    shared()->countAndWrite("mcap_Merge_SaveImage");
    // The earliest frame dates the saved picture.
    shared()->frameExport()->showSaveWindowByImage(m_imageViewController->image(), frames.first());
}

void MovieCaptureMixViewController::print()
{
    const QImage image = m_imageViewController->image();
    if (image.isNull())
        return;
    // The merged picture goes in as a list of one and is printed through the same file route as
    // ordinary frames.
    shared()->frameExport()->showPrintDialogByImage({image});
    shared()->countAndWrite("mcap_Merge_Print");
}

void MovieCaptureMixViewController::close()
{
    m_closeButton->setDown(false);
    // The strip and both copies of the picture are emptied before the player is shown, so the
    // hidden view doesn't hold on to large images; setThumbnails fills it again.
    m_thumbnailViewController->removeAll();
    m_mixedImage = QImage();
    m_imageViewController->setImage(QImage());
    shared()->showPlayerView();
}

void MovieCaptureMixViewController::centeringViewDidCentering(GXCenteringView* view)
{
    // The zoom display is shared, so a hidden view must not write to it. Outside fit mode this
    // callback leaves the value alone as well; in fit mode a resize to scale 0.5 shows 50.
    if (!isVisible() || !view->fit() || !MovieCaptureViewController::isInitializedSharedController())
        return;
    shared()->controlViewController()->showZoomValue(view->scale() * 100);
}

void MovieCaptureMixViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(32, 32, 36));
}
