// The player screen: opens the movie, plays it, and keeps three things in step, the movie's
// position, the player view's slider and the remote control's slider. A 0.11 s timer
// refreshes the positions, play times and button states; knob drags on either slider move
// the movie and the same knob of the other slider.
//
// One position only: a step, an exact seek or a paused position shows the movie layer's
// exact frame; play goes on from that frame's time.
#pragma once

#include "addons/moviecapture/IMovieCaptureSliderCellDelegate.h"

#include "platform/media/MovieTime.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class GXTooltipWindowController;
class IDiraVudeInterface;
class MovieCaptureAsset;
class MovieCaptureFrameCapture;
class MovieCaptureFrameDrag;
class MovieCaptureThumbnailViewController;
class MovieCapturePlayerView;
class MovieCaptureRemoconWindow;
class MovieCaptureSeesawSwitch;
class QTimer;
class QWidget;

class MovieCapturePlayerViewController : public QObject, public IMovieCaptureSliderCellDelegate {
    Q_OBJECT
public:
    // The single-precision 0.11 s of the refresh.
    static constexpr int kRefreshIntervalMs = 110;
    // The longest a capture waits for the frame that the steps before it asked for.
    static constexpr int kAskedFrameTimeoutMs = 5000;

    explicit MovieCapturePlayerViewController(QObject* parent = nullptr);
    ~MovieCapturePlayerViewController() override;

    bool setMovieForPath(const QString& path);
    void setMoviePositionAt(double percent);
    void setMoviePositionByCMTime(const CMTime& time);
    void play();
    void pause();
    // Pause, then back to the beginning.
    void stop();
    void stepForward();
    void stepBackward();
    void muteOn();
    void muteOff();
    void captureStartPos();
    void captureEndPos();
    void seesawSwitchDidTrack(MovieCaptureSeesawSwitch* sender);
    void timer();
    void invalidateTimer();
    bool isTimerActive() const;
    void updatePlayTime();
    void updateButtons();
    // Capture takes the movie's own frame times: its buttons wait, under a busy pointer, until
    // the movie's reading of them is over (a moment after opening).
    void updateCaptureButtons();
    // The busy pointer over the remote and the screen: while the frame times are read, and
    // while captures are being made (the keys and buttons go on working meanwhile).
    void updateBusyPointer();
    void initLiaisonButton(IDiraVudeInterface* host);

    // Captured frames: the strip, capture, and the actions of the player screen's buttons.
    MovieCaptureThumbnailViewController* thumbnailViewController() const { return m_thumbnailViewController.get(); }
    MovieCaptureFrameCapture* frameCapture() const { return m_frameCapture.get(); }
    MovieCaptureFrameDrag* frameDrag() const { return m_frameDrag.get(); }
    void capture();
    void saveAs();
    void print();
    void sort();
    void layoutPrint();
    // The correct and merge buttons: the chosen frames go to the correct or the mix screen
    // when the correction library can take them.
    void correct();
    void mix();
    // The buttons that depend on the strip's count and selection.
    void updateStripButtons();

    void knobWillTrack(MovieCaptureSliderCell* cell, int knob, const QPointF& point) override;
    void knobTracking(MovieCaptureSliderCell* cell, int knob, const QPointF& point) override;
    void knobDidTrack(MovieCaptureSliderCell* cell, int knob, const QPointF& point) override;
    QString getTooltipText(MovieCaptureSliderCell* cell, int knob) override;

    // The open movie's duration and frame step, in the duration's time scale.
    CMTime duration() const;
    // Shows the frame that the steps and seeks asked so far lead to, waiting for it (at most
    // kAskedFrameTimeoutMs): a capture takes that frame, not an earlier one still on screen.
    void waitForAskedFrame();
    // Tells `done` the time of that frame (in the duration's time scale) without waiting for
    // it: at once when it is known, else when the movie layer has reached it, or, should it
    // not within kAskedFrameTimeoutMs, the time shown then. Never after this controller goes.
    void whenAskedFrameKnown(std::function<void(const CMTime&)> done);
    // Waits (at most kAskedFrameTimeoutMs) until those told later have been told.
    void waitForAskedFrameTimes();
    qint64 frameStep() const;
    CMTime currentTime() const;
    // The time at a knob value in percent.
    CMTime timeAtValue(double percent) const;
    std::shared_ptr<MovieCaptureAsset> asset() const;
    QString movieFilePath() const { return m_movieFilePath; }
    MovieCapturePlayerView* playerView() const { return m_playerView; }
    MovieCaptureRemoconWindow* remoconWindow() const { return m_remoconWindow; }
    // The view the screen shows (owned here until the screen's placeholder takes it).
    QWidget* view() const;
    bool playerSliderTrackingWithPlayMovie() const { return m_playerSliderTrackingWithPlayMovie; }
    GXTooltipWindowController* tooltip() const { return m_tooltip.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveTooltip(MovieCaptureSliderCell* cell, int knob);
    MovieCaptureSliderCell* otherCell(MovieCaptureSliderCell* cell) const;

    QString m_movieFilePath;
    MovieCapturePlayerView* m_playerView = nullptr;
    MovieCaptureRemoconWindow* m_remoconWindow = nullptr;
    std::unique_ptr<GXTooltipWindowController> m_tooltip;
    QTimer* m_timer = nullptr;
    bool m_playerSliderTrackingWithPlayMovie = false;
    bool m_waitingForFrameTimes = false;
    bool m_busyPointer = false;
    std::unique_ptr<MovieCaptureThumbnailViewController> m_thumbnailViewController;
    std::unique_ptr<MovieCaptureFrameCapture> m_frameCapture;
    std::unique_ptr<MovieCaptureFrameDrag> m_frameDrag;
};
