/*
 * Joins one movie view, the remote-control window and the control strip. The constructor chooses
 * between the AVFoundation view and the older one, and the playback methods try the first before
 * falling back to the second. The caller sets the path, calls addMovie and shows the remote once
 * that answers 1. Remote buttons and slider drags act on the movie view, while a repeating timer
 * reads play time, playing state and mute state back into the remote. Closing leaves as a
 * notification and a callback, stepping to another file as a notification.
 */
#include "addons/viewer/movie/DetailViewMovieController.h"

#include "addons/viewer/frame/DetailViewAppearance.h"
#include "addons/viewer/frame/DetailViewCallback.h"
#include "addons/viewer/frame/DetailViewControlStrip.h"
#include "addons/viewer/frame/DetailViewKeyCodes.h"
#include "addons/viewer/frame/DetailViewKeyCommands.h"
#include "addons/viewer/frame/DetailViewNotifications.h"
#include "addons/viewer/movie/DetailViewAVPlayerView.h"
#include "addons/viewer/movie/DetailViewMovieRemoconWindow.h"
#include "addons/viewer/movie/DetailViewMovieSlider.h"
#include "addons/viewer/movie/DetailViewMovieUtility.h"
#include "addons/viewer/movie/DetailViewMovieView.h"

#include "common/contract/DetailViewSettings.h"
#include "common/util/MovieUtility.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/preview/GXCenteringView.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QTimer>

#include <cmath>

DetailViewMovieController::DetailViewMovieController(const std::shared_ptr<DetailViewSettings>& settings)
    : m_detailViewSettings(settings)
    , m_ownerWindow(settings ? settings->ownerWindow() : nullptr)
{
    auto* centering = new GXCenteringView;
    centering->setObjectName(QStringLiteral("oMovieCenteringView"));
    DetailViewAppearance::prepareCenteringView(centering, Qt::black);
    m_centeringView = centering;
    // Just one of m_avPlayerView and m_movieView is made, and the choice holds for the
    // controller's life. The view gets the centering view as its parent, not the controller, which
    // is why the destructor does not delete it.
    if (MovieUtility::isAvailableAVFoundation()) {
        m_avPlayerView = new DetailViewAVPlayerView(centering);
        m_avPlayerView->setDetailViewMovieController(this);
        centering->setTargetView(m_avPlayerView);
    } else {
        m_movieView = new DetailViewMovieView(centering);
        m_movieView->setDetailViewMovieController(this);
        centering->setTargetView(m_movieView);
    }
    centering->setFit(true);
    centering->setScale(1.0);
    centering->setHandScroll(false);
    centering->setDelegate(this);

    m_controlStrip = new DetailViewControlStrip;
    m_controlStrip->setObjectName(QStringLiteral("oMovieViewControlView"));
    m_controlStrip->disableZoom();
    connect(m_controlStrip->thumbnailButton(), &QAbstractButton::clicked, this, &DetailViewMovieController::thumbnailMode);

    m_remoconWindow = new DetailViewMovieRemoconWindow(m_ownerWindow);
    m_remoconWindow->setDetailViewMovieController(this);
    connect(m_remoconWindow->oPlayButton(), &QAbstractButton::clicked, this, &DetailViewMovieController::play);
    connect(m_remoconWindow->oPauseButton(), &QAbstractButton::clicked, this, &DetailViewMovieController::pause);
    connect(m_remoconWindow->oStopButton(), &QAbstractButton::clicked, this, &DetailViewMovieController::stop);
    connect(m_remoconWindow->oStepBackwardButton(), &QAbstractButton::clicked, this,
            &DetailViewMovieController::stepBackward);
    connect(m_remoconWindow->oStepForwardButton(), &QAbstractButton::clicked, this,
            &DetailViewMovieController::stepForward);
    // The button shown while muted turns the sound on, the other mutes.
    connect(m_remoconWindow->oMuteOnButton(), &QAbstractButton::clicked, this, &DetailViewMovieController::muteOff);
    connect(m_remoconWindow->oMuteOffButton(), &QAbstractButton::clicked, this, &DetailViewMovieController::muteOn);
    m_remoconWindow->movieSliderCell()->setDelegate(this);

    // Qt's timers keep firing in modal loops, menus and drags.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("movieRefreshTimer"));
    m_timer->setInterval(kRefreshIntervalMs);
    // The timer starts before a movie is added, so both updates have to cope with a view that has
    // no player yet; the AVFoundation view then reports time 0 and not playing.
    connect(m_timer, &QTimer::timeout, this, [this] {
        updatePlayTime();
        updateButtons();
    });
    m_timer->start();

    if (m_ownerWindow) {
        m_ownerWindow->installEventFilter(this);
        // The starting state is stored so that the first WindowStateChange is compared with the
        // real one: a window already minimized here does not count as newly minimized.
        m_ownerMinimized = m_ownerWindow->isMinimized();
        if (m_ownerWindow->isVisible())
            centering->setFocus();
    }
}

DetailViewMovieController::~DetailViewMovieController()
{
    // The timer, the event filter and the delegates are cut before anything is deleted, so that
    // none of them can call back into a half-destroyed controller.
    invalidateTimer();
    if (m_ownerWindow)
        m_ownerWindow->removeEventFilter(this);
    if (m_centeringView)
        m_centeringView->setDelegate(nullptr);
    if (m_remoconWindow) {
        m_remoconWindow->movieSliderCell()->setDelegate(nullptr);
        m_remoconWindow->setDetailViewMovieController(nullptr);
        delete m_remoconWindow.data();
    }
    delete m_centeringView.data();
    delete m_controlStrip.data();
}

QWidget* DetailViewMovieController::view() const
{
    return m_centeringView;
}

// Needs setPath first. Answers 0 when the path is not a supported movie or the view refuses it. A
// 1 from the AVFoundation view does not yet mean that its player is ready, as that view prepares
// it in a queued call.
int DetailViewMovieController::addMovie()
{
    if (!MovieUtility::isSupportedMovie(m_path))
        return 0;
    if (m_avPlayerView) {
        m_avPlayerView->setDrawMark(MovieUtility::isAVFoundationDrawMark());
        if (!m_avPlayerView->assetWithPath(m_path))
            return 0;
        // The picture size is known as soon as assetWithPath returns, so the centering view need
        // not wait for the player.
        m_centeringView->setActualSize(m_avPlayerView->naturalSizeF());
        return 1;
    }
    if (!m_movieView || !m_movieView->setMovieWithFile(m_path))
        return 0;
    m_centeringView->setActualSize(QSizeF(m_movieView->naturalSize()));
    return 1;
}

void DetailViewMovieController::showRemocon()
{
    if (m_remoconWindow)
        m_remoconWindow->makeKeyAndOrderFront();
}

void DetailViewMovieController::closeRemocon()
{
    if (m_remoconWindow)
        m_remoconWindow->orderOut();
}

void DetailViewMovieController::setRemoconPosition()
{
    if (m_remoconWindow)
        m_remoconWindow->setRemoconPosition(m_detailViewSettings.get());
}

// Stops further ticks, but an update that updatePlayTime has already queued can still run once
// afterwards.
void DetailViewMovieController::invalidateTimer()
{
    if (m_timer)
        m_timer->stop();
}

void DetailViewMovieController::updatePlayTime()
{
    if (!m_remoconWindow)
        return;
    if (m_avPlayerView) {
        // After the current event, as the player's own work is.
        QPointer<DetailViewMovieController> self(this);
        // The controller, the remote or the view may be gone when the queued call runs, so each is
        // checked again inside it. In this branch the remote is not yet up to date when
        // updatePlayTime returns.
        QMetaObject::invokeMethod(this, [self] {
            if (!self || !self->m_remoconWindow || !self->m_avPlayerView)
                return;
            const CMTime duration = self->m_avPlayerView->duration();
            CMTime current = self->m_avPlayerView->currentTime();
            // The slider value is worked out from the two raw values, which needs one timescale:
            // 1500 at 1000 per second and 900 at 600 per second are both 1.5 seconds.
            if (current.timescale != duration.timescale)
                current = MovieTime::convertScale(current, duration.timescale);
            self->m_remoconWindow->movieSliderCell()->setDoubleValue(DetailViewMovieUtility::sliderValueOf(current.value, duration.value));
            self->m_remoconWindow->playTimeText()->setText(DetailViewMovieUtility::labelForCurrentTime(current));
            self->m_remoconWindow->oMovieSlider()->update();
        }, Qt::QueuedConnection);
        return;
    }
    const platform::MoviePlayer* movie = m_movieView ? m_movieView->movie() : nullptr;
    const QTTime current = DetailViewMovieUtility::currentTimeOf(movie);
    const QTTime duration = DetailViewMovieUtility::durationOf(movie);
    m_remoconWindow->movieSliderCell()->setDoubleValue(DetailViewMovieUtility::sliderValueOf(current.timeValue, duration.timeValue));
    m_remoconWindow->playTimeText()->setText(DetailViewMovieUtility::labelForCurrent(current));
    m_remoconWindow->oMovieSlider()->update();
}

// Reflects the player and not the remote's buttons, so it is false during a drag that has paused
// the movie.
bool DetailViewMovieController::isPlaying() const
{
    if (m_avPlayerView)
        return m_avPlayerView->isPlaying();
    return DetailViewMovieUtility::isPlaying(m_movieView ? m_movieView->movie() : nullptr);
}

bool DetailViewMovieController::isAtEnd() const
{
    if (m_avPlayerView)
        return m_avPlayerView->isEndOfPlayTime();
    return DetailViewMovieUtility::isEndOfMovie(m_movieView ? m_movieView->movie() : nullptr);
}

void DetailViewMovieController::updateButtons()
{
    if (!m_remoconWindow)
        return;
    // While a drag holds a movie that was playing, the remote keeps its playing look; without this
    // check the next tick would show it as paused.
    if (!m_playerSliderTrackingWithPlayMovie)
        m_remoconWindow->setPlaying(isPlaying());
    // An older view without a movie counts as not muted.
    const bool muted = m_avPlayerView ? m_avPlayerView->isMuted()
                                      : (m_movieView && m_movieView->movie() && m_movieView->movie()->isMuted());
    m_remoconWindow->setMuted(muted);
}

void DetailViewMovieController::play()
{
    if (m_avPlayerView)
        m_avPlayerView->play();
    else if (m_movieView)
        m_movieView->play();
}

void DetailViewMovieController::pause()
{
    if (m_avPlayerView)
        m_avPlayerView->pause();
    else if (m_movieView)
        m_movieView->pause();
}

void DetailViewMovieController::stop()
{
    // In the AVFoundation view gotoBeginning only sets the time, so without the pause a playing
    // movie would carry on from the start.
    pause();
    if (m_avPlayerView)
        m_avPlayerView->gotoBeginning();
    else if (m_movieView)
        m_movieView->gotoBeginning();
}

void DetailViewMovieController::stepBackward()
{
    if (m_avPlayerView)
        m_avPlayerView->stepBackward();
    else if (m_movieView)
        m_movieView->stepBackward();
}

void DetailViewMovieController::stepForward()
{
    if (m_avPlayerView)
        m_avPlayerView->stepForward();
    else if (m_movieView)
        m_movieView->stepForward();
}

void DetailViewMovieController::muteOn()
{
    if (m_avPlayerView)
        m_avPlayerView->setMuted(true);
    else if (m_movieView && m_movieView->movie())
        m_movieView->movie()->setMuted(true);
}

void DetailViewMovieController::muteOff()
{
    if (m_avPlayerView)
        m_avPlayerView->setMuted(false);
    else if (m_movieView && m_movieView->movie())
        m_movieView->movie()->setMuted(false);
}

void DetailViewMovieController::thumbnailMode()
{
    closeDetailViewMovie();
}

// Space, a double click and the thumbnail button all end here. The stop notification is posted
// before the close callback is sent.
void DetailViewMovieController::closeDetailViewMovie()
{
    DetailViewKeyCommands::post(m_detailViewSettings.get(), DetailViewNotifications::kStopTimer);
    DetailViewCallback::sendClose(m_detailViewSettings.get(), m_path);
}

// Here percent means 0 to 100 of the movie's length, and fractions of a time unit are cut off: 25
// percent of 1801 units is 450.25 and becomes 450.
void DetailViewMovieController::setMoviePositionAt(double percent)
{
    if (m_avPlayerView) {
        const CMTime duration = m_avPlayerView->duration();
        CMTime current = m_avPlayerView->currentTime();
        // Only the value of the current time is replaced below; its timescale, flags and epoch
        // stay, hence the conversion. 25 percent of 30000 units at 600 per second is 7500, or 12.5
        // seconds, but at a timescale of 1000 it would be read as 7.5 seconds.
        if (current.timescale != duration.timescale)
            current = MovieTime::convertScale(current, duration.timescale);
        current.value = qint64(std::trunc(percent * double(duration.value) / 100.0));
        setMoviePositionByCMTime(current);
        return;
    }
    setMoviePositionByQTTime(DetailViewMovieUtility::timeOfValue(m_movieView ? m_movieView->movie() : nullptr, percent));
}

void DetailViewMovieController::setMoviePositionByCMTime(const CMTime& time)
{
    if (m_avPlayerView)
        m_avPlayerView->setCurrentTime(time);
}

void DetailViewMovieController::setMoviePositionByQTTime(const QTTime& time)
{
    if (m_movieView)
        m_movieView->setCurrentTime(time);
}

void DetailViewMovieController::knobWillTrack(DetailViewMovieSliderCell* cell, qint32 knob, const QPointF&)
{
    // Remembers that the movie was playing, so that knobDidTrack can start it again. A movie that
    // was already paused stays paused after the drag.
    if (isPlaying()) {
        m_playerSliderTrackingWithPlayMovie = true;
        pause();
    }
    // Knob 1 alone is tied to the play position; dragging another knob pauses a playing movie but
    // does not seek.
    if (knob == 1)
        setMoviePositionAt(cell->doubleValue());
}

void DetailViewMovieController::knobTracking(DetailViewMovieSliderCell* cell, qint32 knob, const QPointF&)
{
    if (knob == 1)
        setMoviePositionAt(cell->doubleValue());
    if (m_remoconWindow) {
        // The value goes into the remote's cell under the index of the dragged knob, so the other
        // knobs keep theirs at this step.
        m_remoconWindow->movieSliderCell()->setDoubleValueAt(knob, cell->doubleValueAt(knob));
        m_remoconWindow->oMovieSlider()->update();
    }
    // Lets the time label follow the drag without waiting for the next timer tick.
    updatePlayTime();
}

void DetailViewMovieController::knobDidTrack(DetailViewMovieSliderCell* cell, qint32 knob, const QPointF& point)
{
    // The final position is applied first, as isAtEnd has to judge the place where the knob was
    // dropped.
    knobTracking(cell, knob, point);
    if (!m_playerSliderTrackingWithPlayMovie)
        return;
    // Dropped at the end, the movie stays paused; play would start the AVFoundation view again
    // from the beginning.
    if (!isAtEnd())
        play();
    // From here on updateButtons shows the player's real state again.
    m_playerSliderTrackingWithPlayMovie = false;
}

void DetailViewMovieController::centeringViewKeyDown(GXCenteringView*, QKeyEvent* event)
{
    using namespace DetailViewKeyCodes;
    const int code = keyCode(event);
    // Space is tested before Shift, so it closes the viewer with or without modifiers, while Shift
    // blocks the arrows.
    if (code == kSpace) {
        closeDetailViewMovie();
        return;
    }
    if (modifierFlags(event) & kShiftFlag)
        return;
    if (code == kRightArrow)
        DetailViewKeyCommands::post(m_detailViewSettings.get(), DetailViewNotifications::kNext);
    else if (code == kLeftArrow)
        DetailViewKeyCommands::post(m_detailViewSettings.get(), DetailViewNotifications::kPrevious);
}

void DetailViewMovieController::centeringViewDidDoubleClick(GXCenteringView*, QMouseEvent*)
{
    closeDetailViewMovie();
}

void DetailViewMovieController::setContextMenu(QMenu* menu)
{
    // Given the viewport, attachContextMenu finds the scroll area around it and connects there,
    // while the menu still opens at viewport positions.
    if (m_centeringView)
        DetailViewKeyCommands::attachContextMenu(m_centeringView->viewport(), menu);
    if (m_avPlayerView)
        m_avPlayerView->setContextMenu(menu);
    if (m_movieView)
        m_movieView->setContextMenu(menu);
}

void DetailViewMovieController::setThumbnailButtonPartsImage(const QVariantMap& dictionary)
{
    m_controlStrip->setThumbnailButtonPartsImage(dictionary);
}

void DetailViewMovieController::setDetailViewButtonPartsImage(const QVariantMap& dictionary)
{
    m_controlStrip->setDetailViewButtonPartsImage(dictionary);
}

void DetailViewMovieController::focusMovieView()
{
    if (m_centeringView)
        m_centeringView->setFocus();
}

void DetailViewMovieController::didMiniaturize()
{
    if (m_remoconWindow)
        m_remoconWindow->orderOut();
}

// Calls orderFront, where showRemocon calls makeKeyAndOrderFront for the first showing.
void DetailViewMovieController::didDeminiaturize()
{
    if (m_remoconWindow)
        m_remoconWindow->orderFront();
}

bool DetailViewMovieController::eventFilter(QObject* watched, QEvent* event)
{
    // WindowStateChange also comes for maximizing and full screen, so the stored state picks out
    // the real changes: from normal to maximized both flags are false and the remote is left
    // alone.
    if (watched == m_ownerWindow && event->type() == QEvent::WindowStateChange) {
        const bool minimized = m_ownerWindow->isMinimized();
        if (minimized && !m_ownerMinimized)
            didMiniaturize();
        else if (!minimized && m_ownerMinimized)
            didDeminiaturize();
        m_ownerMinimized = minimized;
    }
    // The event is only observed here; the base filter answers false, so the owner window still
    // gets it.
    return QObject::eventFilter(watched, event);
}
