/*
 * Drives one movie from two windows, the player view and the remote. Buttons, sliders and keys
 * send requests to MovieCaptureAVPlayerView, and a repeating timer reads position, play state and
 * readiness back into both windows. Slider positions are percentages of the duration; knob 1 is
 * the play position, knobs 2 and 3 the start and end of the capture range, and a change in one
 * slider is copied to the other. The frames selected in the strip are what the save, print,
 * layout, correct and mix actions hand to the shared MovieCaptureViewController.
 */
#include "addons/moviecapture/MovieCapturePlayerViewController.h"

#include "addons/moviecapture/MovieCaptureAVPlayerView.h"
#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCaptureFrameCapture.h"
#include "addons/moviecapture/MovieCaptureFrameDrag.h"
#include "addons/moviecapture/MovieCaptureCorrectViewController.h"
#include "addons/moviecapture/MovieCaptureFrameExport.h"
#include "addons/moviecapture/MovieCaptureMixViewController.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureViewController.h"
#include "addons/moviecapture/MovieCapturePlayerView.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSeesawSwitch.h"
#include "addons/moviecapture/MovieCaptureSlider.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "common/ui/GXTooltipWindowController.h"
#include "common/util/MovieUtility.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXCollectionViewLayoutManager.h"
#include "controls/hud/GXActionButton.h"

#include <QLabel>
#include <QPointer>
#include <QKeyEvent>
#include <QTimer>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

// Builds both windows first, then the strip, then the capture and drag helpers that take a pointer
// to the strip's controller; the timer starts last, when everything its tick touches exists.
MovieCapturePlayerViewController::MovieCapturePlayerViewController(QObject* parent)
    : QObject(parent)
    , m_tooltip(std::make_unique<GXTooltipWindowController>())
{
    m_playerView = new MovieCapturePlayerView;
    m_remoconWindow = new MovieCaptureRemoconWindow;
    m_tooltip->setStretch(0);
    // Both cells report to this one object, which is why the knob handlers are passed the cell and
    // look up its counterpart with otherCell.
    m_playerView->movieSliderCell()->setDelegate(this);
    m_remoconWindow->movieSliderCell()->setDelegate(this);
    m_remoconWindow->setController(this);
    m_remoconWindow->changeCurrentFrameFormatter();
    m_remoconWindow->setKeptClearViews({m_playerView->movieCenteringView(), m_playerView->thumbnailPlaceHolderView()});
    QList<MovieCaptureRemoconWindow::ClearArea> clear;
    for (QWidget* button : std::initializer_list<QWidget*> {m_playerView->layoutPrintButton(), m_playerView->mendraButton(),
                                                             m_playerView->mixButton(), m_playerView->sortButton(),
                                                             m_playerView->saveAsButton(), m_playerView->printButton(),
                                                             m_playerView->movieSlider(), m_playerView->playTimeText()})
        clear.append(MovieCaptureRemoconWindow::ClearArea {button, {}});
    m_remoconWindow->setAlwaysClearAreas(clear);
    // The movie and its slider in the main window take the remote's keys.
    for (QWidget* view : std::initializer_list<QWidget*> {m_playerView->movieCenteringView(), m_playerView->movieSlider()})
        view->installEventFilter(this);

    // F6 in the main window goes to the remote (and F6 there comes back), as between panes.
    auto* toRemote = new QShortcut(QKeySequence(Qt::Key_F6), m_playerView, nullptr, nullptr, Qt::WindowShortcut);
    connect(toRemote, &QShortcut::activated, this, [this] {
        // While the remote is hidden the key does nothing here; it does not bring the remote up.
        if (!m_remoconWindow->isVisible())
            return;
        m_remoconWindow->raise();
        m_remoconWindow->activateWindow();
    });

    MovieCaptureRemoconWindow* remote = m_remoconWindow;
    connect(remote->playButton(), &QAbstractButton::clicked, this, [this] { play(); });
    connect(remote->pauseButton(), &QAbstractButton::clicked, this, [this] { pause(); });
    connect(remote->stopButton(), &QAbstractButton::clicked, this, [this] { stop(); });
    connect(remote->stepForwardButton(), &QAbstractButton::clicked, this, [this] { stepForward(); });
    connect(remote->stepBackwardButton(), &QAbstractButton::clicked, this, [this] { stepBackward(); });
    // The mute-on button shows while the sound is off: pressing it turns the sound on.
    connect(remote->muteOnButton(), &QAbstractButton::clicked, this, [this] { muteOff(); });
    connect(remote->muteOffButton(), &QAbstractButton::clicked, this, [this] { muteOn(); });
    connect(remote->captureStartPosButton(), &QAbstractButton::clicked, this, [this] { captureStartPos(); });
    connect(remote->captureEndPosButton(), &QAbstractButton::clicked, this, [this] { captureEndPos(); });

    // The strip of captured frames under the movie.
    m_thumbnailViewController = std::make_unique<MovieCaptureThumbnailViewController>(m_playerView->thumbnailPlaceHolderView());
    auto* stripLayout = new QVBoxLayout(m_playerView->thumbnailPlaceHolderView());
    stripLayout->setContentsMargins(5, 0, 5, 0);
    stripLayout->addWidget(m_thumbnailViewController->collectionView());
    // The strip calls back on a change of count and on a change of selection, since sorting
    // depends on the first and the other buttons on the second.
    m_thumbnailViewController->onItemCountChange = [this] { updateStripButtons(); };
    // Where the first captured frame is (or will be) shown.
    GXCollectionView* grid = m_thumbnailViewController->collectionView();
    // The area is worked out by a function when it is asked for, because scrolling and layout move
    // the first cell. An empty strip has no frame at index 0, so a cell-sized rectangle at the
    // document's origin stands for the place where it will appear.
    clear.append(MovieCaptureRemoconWindow::ClearArea {grid->viewport(), [grid] {
                      GXCollectionViewLayoutManager* layout = grid->layoutManager();
                      QRectF cell = layout->frameOfIndex(0);
                      if (cell.isEmpty())
                          cell = QRectF(QPointF(0, 0), layout->displayItemSize() + layout->displayMarginSize());
                      return QRect(grid->viewportPointFromDocument(cell.topLeft()).toPoint(), cell.size().toSize());
                  }});
    // Passes the whole list again: the buttons from before plus the strip's first cell.
    m_remoconWindow->setAlwaysClearAreas(clear);
    m_thumbnailViewController->onSelectionChange = [this] { updateStripButtons(); };
    m_frameCapture = std::make_unique<MovieCaptureFrameCapture>(this, m_thumbnailViewController.get());
    // Counting is skipped while there is no shared controller, so a capture does not depend on
    // one.
    m_frameCapture->count = [](const char* counter) {
        if (MovieCaptureViewController::isInitializedSharedController())
            MovieCaptureViewController::sharedController()->countAndWrite(counter);
    };
    // Both functions look up the shared controller when they are called during a drag, not now,
    // while this object is still being built.
    m_frameDrag = std::make_unique<MovieCaptureFrameDrag>(
        [](const MovieCaptureFrameDrag::Frames& frames, const QString& folder) {
            return MovieCaptureViewController::sharedController()->frameExport()->doSave(frames, folder);
        },
        [] { MovieCaptureViewController::sharedController()->countAndWrite("mcap_DragDropSaveImage"); });
    m_thumbnailViewController->setDragHandler(m_frameDrag.get());
    connect(remote->singleCaptureButton(), &QAbstractButton::clicked, this, [this] { m_frameCapture->singleCapture(); });
    connect(remote->autoCaptureButton(), &QAbstractButton::clicked, this, [this] { m_frameCapture->autoCapture(); });
    connect(m_playerView->saveAsButton(), &QAbstractButton::clicked, this, [this] { saveAs(); });
    connect(m_playerView->printButton(), &QAbstractButton::clicked, this, [this] { print(); });
    connect(m_playerView->sortButton(), &QAbstractButton::clicked, this, [this] { sort(); });
    connect(m_playerView->layoutPrintButton(), &QAbstractButton::clicked, this, [this] { layoutPrint(); });
    connect(m_playerView->mendraButton(), &QAbstractButton::clicked, this, [this] { correct(); });
    connect(m_playerView->mixButton(), &QAbstractButton::clicked, this, [this] { mix(); });
    // Sets the buttons for the empty strip now, as the callbacks only come with the first change.
    updateStripButtons();

    // A Qt timer keeps firing in modal loops and during drags, so the display keeps moving.
    m_timer = new QTimer(this);
    m_timer->setInterval(kRefreshIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] { timer(); });
    m_timer->start();
    remote->setCaptureMode(0);
}

// The views were made without a parent, so they are deleted here. The timer stops first because
// its tick uses both windows, and the remote goes before the player view, whose widgets it was
// given to keep clear of.
MovieCapturePlayerViewController::~MovieCapturePlayerViewController()
{
    invalidateTimer();
    m_tooltip.reset();
    // The strip lets go of its grid before the grid goes with the view.
    m_thumbnailViewController.reset();
    delete m_remoconWindow;
    delete m_playerView;
}

QWidget* MovieCapturePlayerViewController::view() const
{
    return m_playerView;
}

// Returns false for an unsupported type or a file that does not load, in both cases before
// m_movieFilePath changes, so the path names the last movie that loaded.
bool MovieCapturePlayerViewController::setMovieForPath(const QString& path)
{
    if (!MovieUtility::isSupportedMovie(path))
        return false;
    MovieCaptureAVPlayerView* movie = m_playerView->avPlayerView();
    // Set before the asset is loaded, unlike the wiring below, which needs the loaded movie's
    // player.
    movie->setDrawMark(MovieUtility::isAVFoundationDrawMark());
    if (!movie->assetWithPath(path))
        return false;
    m_movieFilePath = path;
    // A step's or a seek's frame arrives after the call: its time is shown with it.
    movie->onPictureChanged = [this] { updatePlayTime(); };
    // Whether steps or seeks are still on their way, for whoever looks at the picture from outside.
    QWidget* shown = m_playerView->movieCenteringView();
    // The property takes the present state first, as busyChanged reports only later changes.
    shown->setProperty("busy", movie->player()->isBusy());
    connect(movie->player(), &platform::MoviePlayer::busyChanged, shown, [shown](bool busy) { shown->setProperty("busy", busy); });
    // The centring view fits the movie from its natural size, which is known only after loading.
    m_playerView->movieCenteringView()->setActualSize(movie->naturalSize());
    updateCaptureButtons();
    return true;
}

// Blocks the caller until the frame asked for is there or kAskedFrameTimeoutMs is over; without a
// player it returns at once. whenAskedFrameKnown is the way that does not block.
void MovieCapturePlayerViewController::waitForAskedFrame()
{
    if (platform::MoviePlayer* movie = m_playerView->avPlayerView()->player())
        movie->waitForAskedFrame(kAskedFrameTimeoutMs);
}

// Calls done exactly once while this object lives, with a time in the duration's scale. Without a
// player that happens before the function returns, so a caller must be ready for done to run
// inside the call.
void MovieCapturePlayerViewController::whenAskedFrameKnown(std::function<void(const CMTime&)> done)
{
    platform::MoviePlayer* movie = m_playerView->avPlayerView()->player();
    if (!movie) {
        done(currentTime());
        return;
    }
    // Told once: by the movie layer, or by the time limit, whichever comes first.
    auto told = std::make_shared<bool>(false);
    // Shared because two callbacks need the same function, and either may be the one to run it.
    auto shared = std::make_shared<std::function<void(const CMTime&)>>(std::move(done));
    QPointer<MovieCapturePlayerViewController> self(this);
    auto* limit = new QTimer(this);
    limit->setSingleShot(true);
    // The time limit falls back on the position the player reports at that moment. The exchange
    // returns the old flag and sets it in one go, so the later of the two callbacks finds true and
    // leaves.
    connect(limit, &QTimer::timeout, this, [this, told, shared, limit] {
        limit->deleteLater();
        if (std::exchange(*told, true))
            return;
        (*shared)(currentTime());
    });
    limit->start(kAskedFrameTimeoutMs);
    // The player may answer after this object is gone, so self is tested before anything else. The
    // limit timer is a child of this object and would be gone too; it may also be deleted once the
    // limit has passed, and the told flag keeps it from being touched then.
    movie->whenAskedFrameKnown([self, told, shared, limit](const platform::MoviePlayer::Time& time) {
        if (!self || std::exchange(*told, true))
            return;
        limit->stop();
        limit->deleteLater();
        CMTime current {time.value, time.timeScale, MovieTime::kValid, 0};
        // Brought to the duration's scale as in currentTime(), so that callers can compare the
        // value with the duration's directly.
        const CMTime span = self->duration();
        if (current.timescale != span.timescale)
            current = MovieTime::convertScale(current, span.timescale);
        (*shared)(current);
    });
}

void MovieCapturePlayerViewController::waitForAskedFrameTimes()
{
    if (platform::MoviePlayer* movie = m_playerView->avPlayerView()->player())
        movie->waitForAskedFrameTimes(kAskedFrameTimeoutMs);
}

CMTime MovieCapturePlayerViewController::duration() const
{
    return m_playerView->avPlayerView()->duration();
}

// The temporary shared pointer lives until the call has returned, so the plain pointer stays valid
// for its length.
qint64 MovieCapturePlayerViewController::frameStep() const
{
    return MovieCaptureUtility::sampleCountPerScaleAtAVAset(asset().get());
}

std::shared_ptr<MovieCaptureAsset> MovieCapturePlayerViewController::asset() const
{
    return m_playerView->avPlayerView()->asset();
}

// The position in the duration's time scale, which the percentages rely on: they divide one value
// by the other without looking at scales. For example, value 30 at scale 30 becomes 600 at scale
// 600, one second in both.
CMTime MovieCapturePlayerViewController::currentTime() const
{
    const CMTime span = duration();
    CMTime current = m_playerView->avPlayerView()->currentTime();
    if (current.timescale != span.timescale)
        current = MovieTime::convertScale(current, span.timescale);
    return current;
}

// Starts from the current time only to take over its scale and flags, then replaces the value. The
// fraction is cut off: 33.337 percent of a duration of 6000 is 2000.22, which gives 2000.
CMTime MovieCapturePlayerViewController::timeAtValue(double percent) const
{
    CMTime time = currentTime();
    time.value = qint64(std::trunc(double(duration().value) * percent / 100.0));
    return time;
}

// Cuts off the fraction as timeAtValue does, so a seek and a tooltip for the same percentage
// agree.
void MovieCapturePlayerViewController::setMoviePositionAt(double percent)
{
    CMTime time = currentTime();
    time.value = qint64(std::trunc(percent * double(duration().value) / 100.0));
    setMoviePositionByCMTime(time);
}

void MovieCapturePlayerViewController::setMoviePositionByCMTime(const CMTime& time)
{
    m_playerView->avPlayerView()->setCurrentTime(time);
}

void MovieCapturePlayerViewController::play()
{
    m_playerView->avPlayerView()->play();
    updateButtons();
}

void MovieCapturePlayerViewController::pause()
{
    m_playerView->avPlayerView()->pause();
    updateButtons();
}

// Pauses before going back to the start, then shows the new position at once instead of at the
// next tick.
void MovieCapturePlayerViewController::stop()
{
    pause();
    m_playerView->avPlayerView()->gotoBeginning();
    updatePlayTime();
}

// The picture may arrive after the call; onPictureChanged then runs updatePlayTime again with its
// time.
void MovieCapturePlayerViewController::stepForward()
{
    m_playerView->avPlayerView()->stepForward();
    updatePlayTime();
    updateButtons();
}

void MovieCapturePlayerViewController::stepBackward()
{
    m_playerView->avPlayerView()->stepBackward();
    updatePlayTime();
    updateButtons();
}

void MovieCapturePlayerViewController::muteOn()
{
    m_playerView->avPlayerView()->setMuted(true);
    updateButtons();
}

void MovieCapturePlayerViewController::muteOff()
{
    m_playerView->avPlayerView()->setMuted(false);
    updateButtons();
}

// Makes the present play position the start of the range. Knob 2 is written in both cells because
// each slider draws from its own; the count of frames comes last, when both hold the new start.
void MovieCapturePlayerViewController::captureStartPos()
{
    const double value = m_remoconWindow->movieSliderCell()->doubleValue();
    m_remoconWindow->movieSliderCell()->setDoubleValueAt(2, value);
    m_playerView->movieSliderCell()->setDoubleValueAt(2, value);
    m_remoconWindow->movieSlider()->update();
    m_playerView->movieSlider()->update();
    m_remoconWindow->updateAutoCaptureFrameCount();
}

// The same for knob 3, the end of the range.
void MovieCapturePlayerViewController::captureEndPos()
{
    const double value = m_remoconWindow->movieSliderCell()->doubleValue();
    m_remoconWindow->movieSliderCell()->setDoubleValueAt(3, value);
    m_playerView->movieSliderCell()->setDoubleValueAt(3, value);
    m_remoconWindow->movieSlider()->update();
    m_playerView->movieSlider()->update();
    m_remoconWindow->updateAutoCaptureFrameCount();
}

// Any knob value other than 0 means mode 1, in which the main window's slider shows a range too;
// the count is worked out after both windows have switched.
void MovieCapturePlayerViewController::seesawSwitchDidTrack(MovieCaptureSeesawSwitch* sender)
{
    const int mode = sender->knobValue() != 0 ? 1 : 0;
    m_remoconWindow->setCaptureMode(mode);
    m_playerView->movieSliderCell()->setRanged(mode == 1);
    m_playerView->movieSlider()->update();
    m_remoconWindow->updateAutoCaptureFrameCount();
}

// The regular tick. It brings in what changes without a call from here, such as the running
// position, a movie that stops by itself, or frame times becoming ready.
void MovieCapturePlayerViewController::timer()
{
    updatePlayTime();
    updateButtons();
    updateCaptureButtons();
}

void MovieCapturePlayerViewController::invalidateTimer()
{
    if (m_timer)
        m_timer->stop();
}

bool MovieCapturePlayerViewController::isTimerActive() const
{
    return m_timer && m_timer->isActive();
}

// Writes position and time to both windows. The position is a percentage of the duration: value
// 1500 of 6000 gives 25.0.
void MovieCapturePlayerViewController::updatePlayTime()
{
    const CMTime span = duration();
    const CMTime current = currentTime();
    // Without a movie the position stays at the start.
    const double position = span.value > 0 ? double(current.value) * 100.0 / double(span.value) : 0.0;
    const QString label = MovieCaptureUtility::labelForCurrentTime(current);
    // Called at every step, picture and tick: what already shows this is not painted again.
    if (m_remoconWindow->movieSliderCell()->doubleValue() == position && m_playerView->movieSliderCell()->doubleValue() == position
        && m_remoconWindow->playTimeText()->text() == label && m_playerView->playTimeText()->text() == label)
        return;
    m_remoconWindow->movieSliderCell()->setDoubleValue(position);
    m_playerView->movieSliderCell()->setDoubleValue(position);
    m_remoconWindow->playTimeText()->setText(label);
    m_playerView->playTimeText()->setText(label);
    m_remoconWindow->movieSlider()->update();
    m_playerView->movieSlider()->update();
}

// While a drag holds a playing movie, the play state is left alone, so the remote does not switch
// its buttons for the short pause.
void MovieCapturePlayerViewController::updateButtons()
{
    const MovieCaptureAVPlayerView* movie = m_playerView->avPlayerView();
    if (!m_playerSliderTrackingWithPlayMovie)
        m_remoconWindow->setPlaying(movie->isPlaying());
    m_remoconWindow->setMuted(movie->isMuted());
}

// There are three cases: without a movie capture is off and the pointer is normal; with a movie
// whose frame times are missing capture is off and the pointer is busy; with the times there
// capture is on.
void MovieCapturePlayerViewController::updateCaptureButtons()
{
    const std::shared_ptr<MovieCaptureAsset> movie = asset();
    const bool waiting = movie && !movie->frameTimesReady();
    const bool ready = movie && !waiting;
    // Asks for the state relative to the remote, so a remote that is disabled as a whole does not
    // count as a change of the button. Only a real change goes further, which keeps the frame
    // count from being worked out at each tick.
    if (m_remoconWindow->singleCaptureButton()->isEnabledTo(m_remoconWindow) != ready) {
        m_remoconWindow->singleCaptureButton()->setEnabled(ready);
        m_remoconWindow->autoCaptureButton()->setEnabled(ready);
        // The run's count, now in the movie's own frames.
        m_remoconWindow->updateAutoCaptureFrameCount();
    }
    if (waiting == m_waitingForFrameTimes)
        return;
    // Stored before the call, since updateBusyPointer reads it.
    m_waitingForFrameTimes = waiting;
    updateBusyPointer();
}

// Two reasons share one pointer, waiting for frame times and a running capture. They are combined
// here so that the end of one does not clear the pointer while the other lasts.
void MovieCapturePlayerViewController::updateBusyPointer()
{
    const bool busy = m_waitingForFrameTimes || (m_frameCapture && m_frameCapture->isCapturing());
    if (busy == m_busyPointer)
        return;
    // Remembered so that the cursor is set or removed only when the combined state changes.
    m_busyPointer = busy;
    for (QWidget* view : {static_cast<QWidget*>(m_remoconWindow), static_cast<QWidget*>(m_playerView)}) {
        if (busy)
            view->setCursor(Qt::BusyCursor);
        else
            view->unsetCursor();
    }
}

void MovieCapturePlayerViewController::initLiaisonButton(IDiraVudeInterface* host)
{
    m_playerView->initLiaisonButton(host);
}

// Any cell other than the remote's is taken for the player view's, so there are just these two to
// pass.
MovieCaptureSliderCell* MovieCapturePlayerViewController::otherCell(MovieCaptureSliderCell* cell) const
{
    return cell == m_remoconWindow->movieSliderCell() ? m_playerView->movieSliderCell() : m_remoconWindow->movieSliderCell();
}

// Places the tip for a range knob. The text is set before the height is read, so the position is
// worked out with the tip's new content in place.
void MovieCapturePlayerViewController::moveTooltip(MovieCaptureSliderCell* cell, int knob)
{
    m_tooltip->setTooltip(getTooltipText(cell, knob));
    MovieCaptureSlider* slider = cell == m_remoconWindow->movieSliderCell() ? m_remoconWindow->movieSlider()
                                                                             : m_playerView->movieSlider();
    const QRectF frame = cell->knobFrameAt(knob);
    const QWidget* tip = m_tooltip->window();
    // Above the slider, beside the knob (top-left corner of the tip window).
    const QPoint local(int(frame.x() + frame.width()), -(tip ? tip->height() : 0) - 20);
    m_tooltip->showTooltip(slider->mapToGlobal(local));
}

// A drag holds a playing movie and remembers that in the flag, so knobDidTrack can start it again.
// It pauses the movie view directly, as pause() is the user's command and would update the buttons
// as well.
void MovieCapturePlayerViewController::knobWillTrack(MovieCaptureSliderCell* cell, int knob, const QPointF&)
{
    MovieCaptureAVPlayerView* movie = m_playerView->avPlayerView();
    if (movie->isPlaying()) {
        m_playerSliderTrackingWithPlayMovie = true;
        movie->pause();
    }
    if (knob == 1)
        setMoviePositionAt(cell->doubleValue());
    else if (knob == 2 || knob == 3)
        moveTooltip(cell, knob);
}

// Knob 1 seeks at each move, while knobs 2 and 3 leave the picture alone and change only the tip
// and the frame count.
void MovieCapturePlayerViewController::knobTracking(MovieCaptureSliderCell* cell, int knob, const QPointF&)
{
    if (knob == 1) {
        setMoviePositionAt(cell->doubleValue());
    } else if (knob == 2 || knob == 3) {
        moveTooltip(cell, knob);
        m_remoconWindow->updateAutoCaptureFrameCount();
    }
    MovieCaptureSliderCell* other = otherCell(cell);
    // The dragged cell already holds the new value; its counterpart gets it here, so both sliders
    // move together.
    other->setDoubleValueAt(knob, cell->doubleValueAt(knob));
    m_remoconWindow->movieSlider()->update();
    m_playerView->movieSlider()->update();
}

// Handles the release as one more move, so the final position is applied, then hides the tip.
void MovieCapturePlayerViewController::knobDidTrack(MovieCaptureSliderCell* cell, int knob, const QPointF& point)
{
    knobTracking(cell, knob, point);
    if (QWidget* tip = m_tooltip->window())
        tip->hide();
    if (m_playerSliderTrackingWithPlayMovie) {
        MovieCaptureAVPlayerView* movie = m_playerView->avPlayerView();
        // A movie dragged to its end stays paused there, even if it was playing before.
        if (!movie->isEndOfPlayTime())
            movie->play();
    }
    // Cleared after the movie is playing again; from then on updateButtons passes the real state
    // to the remote.
    m_playerSliderTrackingWithPlayMovie = false;
    updatePlayTime();
}

// Gives the text with the knob's time for the range knobs; for other knobs, the play position
// included, it is empty.
QString MovieCapturePlayerViewController::getTooltipText(MovieCaptureSliderCell* cell, int knob)
{
    if (knob == 3)
        return MovieCaptureUtility::localizedStringFromBundle(
            QStringLiteral("IDS_MAIN_TOOLTIP_DRAG_ENDPOS"), MovieCaptureUtility::labelForCurrentTime(timeAtValue(cell->endValue())));
    if (knob == 2)
        return MovieCaptureUtility::localizedStringFromBundle(
            QStringLiteral("IDS_MAIN_TOOLTIP_DRAG_STARTPOS"), MovieCaptureUtility::labelForCurrentTime(timeAtValue(cell->startValue())));
    return {};
}

void MovieCapturePlayerViewController::capture()
{
    // Return captures too: it waits for the frame times as the buttons do.
    if (const std::shared_ptr<MovieCaptureAsset> movie = asset(); movie && !movie->frameTimesReady())
        return;
    m_frameCapture->capture();
}

// Sorting needs only a frame in the strip, the other actions a selection. This also runs from the
// constructor, so the info view is updated only if the shared controller exists.
void MovieCapturePlayerViewController::updateStripButtons()
{
    const bool any = m_thumbnailViewController->count() > 0;
    const bool selection = !m_thumbnailViewController->selectedThumbnails().isEmpty();
    m_playerView->sortButton()->setEnabled(any);
    m_playerView->layoutPrintButton()->setEnabled(selection);
    m_playerView->mendraButton()->setEnabled(selection);
    m_playerView->mixButton()->setEnabled(selection);
    m_playerView->saveAsButton()->setEnabled(selection);
    m_playerView->printButton()->setEnabled(selection);
    if (MovieCaptureViewController::isInitializedSharedController())
        MovieCaptureViewController::sharedController()->updateInfoView();
}

// The selection is tested before the remote is hidden, so the message for an empty one leaves the
// remote in place.
void MovieCapturePlayerViewController::saveAs()
{
    const auto frames = m_thumbnailViewController->selectedThumbnails();
    if (frames.isEmpty()) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_IMAGE_NOT_SELECTED"));
        return;
    }
    MovieCaptureViewController* shared = MovieCaptureViewController::sharedController();
    // Hidden for the length of the save call and shown again after it returns; an early return
    // added between the two would leave the remote hidden.
    shared->showRemocon(false);
    shared->frameExport()->showSaveWindow(frames);
    shared->showRemocon(true);
}

// Hides the remote before testing the selection, so here the message appears without it as well.
// Both branches run on to the last line, which brings it back; only a print request is counted.
void MovieCapturePlayerViewController::print()
{
    MovieCaptureViewController* shared = MovieCaptureViewController::sharedController();
    shared->showRemocon(false);
    const auto frames = m_thumbnailViewController->selectedThumbnails();
    if (frames.isEmpty()) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_IMAGE_NOT_SELECTED"));
    } else {
        shared->frameExport()->showPrintDialog(frames);
        shared->countAndWrite("mcap_Print");
    }
    shared->showRemocon(true);
}

void MovieCapturePlayerViewController::sort()
{
    m_thumbnailViewController->sortByTime();
    if (MovieCaptureViewController::isInitializedSharedController())
        MovieCaptureViewController::sharedController()->countAndWrite("mcap_SortTime");
}

// Has no test of its own for an empty selection; updateStripButtons keeps the button disabled in
// that case.
void MovieCapturePlayerViewController::layoutPrint()
{
    MovieCaptureViewController* shared = MovieCaptureViewController::sharedController();
    shared->countAndWrite("mcap_LayoutPrint");
    shared->frameExport()->showLayoutPrint(m_thumbnailViewController->selectedThumbnails());
}

void MovieCapturePlayerViewController::correct()
{
    // Lifts the button before anything opens, so it does not stay drawn as pressed behind a
    // message or the next screen.
    m_playerView->mendraButton()->setDown(false);
    const auto frames = m_thumbnailViewController->selectedThumbnails();
    // An empty selection ends here without reaching the size check; counting comes only after both
    // tests are passed.
    if (frames.isEmpty() || !MovieCaptureCorrectViewController::validateCorrectSize(frames))
        return;
    MovieCaptureViewController* shared = MovieCaptureViewController::sharedController();
    shared->showCorrectView(frames);
    shared->countAndWrite("mcap_Correct");
}

// An empty selection needs no test of its own: validateThumbnails takes 5 to 30 frames and shows
// the message itself, so 4 or 31 frames end here.
void MovieCapturePlayerViewController::mix()
{
    m_playerView->mixButton()->setDown(false);
    const auto frames = m_thumbnailViewController->selectedThumbnails();
    if (!MovieCaptureMixViewController::validateThumbnails(frames))
        return;
    MovieCaptureViewController* shared = MovieCaptureViewController::sharedController();
    // Shown before the mix screen, because opening that screen merges all the frames at once.
    shared->showMergeFrameMessageWindow();
    shared->showMixView(frames);
    shared->countAndWrite("mcap_Merge");
}

// Offers key presses on the movie and the main slider to the remote first. True stops the event
// there; a key the remote does not take goes on to the widget as usual.
bool MovieCapturePlayerViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_remoconWindow->takeMovieKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}
