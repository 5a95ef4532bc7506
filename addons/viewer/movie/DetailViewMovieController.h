// The movie viewer's views and actions: the movie centred and fitted in a centring view (the
// movie view of the framework branch in use), a control strip whose zoom controls stay off,
// and the floating remote control with its transport buttons and position slider. Every
// 0.11 s it brings the slider, the time label and the play and mute buttons up to date;
// Space or a double-click closes the viewer, the arrow keys step through the caller's files.
#pragma once

#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "addons/viewer/movie/DetailViewMovieRemoconWindow.h"
#include "addons/viewer/frame/DetailViewControlStrip.h"
#include "addons/viewer/movie/IDetailViewMovieSliderCellDelegate.h"

#include "controls/preview/IGXCenteringViewDelegate.h"
#include "platform/media/MovieTime.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class DetailViewAVPlayerView;
class DetailViewMovieView;
class DetailViewSettings;
class QMenu;
class QTimer;
class QWidget;

class DetailViewMovieController : public QObject,
                                  public IGXCenteringViewDelegate,
                                  public IDetailViewMovieSliderCellDelegate {
    Q_OBJECT
public:
    static constexpr int kRefreshIntervalMs = 110;

    explicit DetailViewMovieController(const std::shared_ptr<DetailViewSettings>& settings);
    ~DetailViewMovieController() override;

    QWidget* view() const;
    DetailViewControlStrip* oMovieViewControlView() const { return m_controlStrip; }
    DetailViewAVPlayerView* oAVPlayerView() const { return m_avPlayerView; }
    DetailViewMovieView* oMovieView() const { return m_movieView; }
    GXCenteringView* oMovieCenteringView() const { return m_centeringView; }
    DetailViewMovieRemoconWindow* oRemoconWindow() const { return m_remoconWindow; }
    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    QVariantMap additionalInformation() const { return m_additionalInformation; }
    void setAdditionalInformation(const QVariantMap& information) { m_additionalInformation = information; }
    std::shared_ptr<DetailViewSettings> detailViewSettings() const { return m_detailViewSettings; }

    // 1 when the movie opened, 0 when the file is no movie that plays.
    int addMovie();
    void showRemocon();
    void closeRemocon();
    void setRemoconPosition();
    void updatePlayTime();
    void updateButtons();
    void invalidateTimer();

    void play();
    void pause();
    void stop();
    void stepBackward();
    void stepForward();
    void muteOn();
    void muteOff();
    void thumbnailMode();
    void closeDetailViewMovie();
    // Seeks to `percent` of the duration.
    void setMoviePositionAt(double percent);
    void setMoviePositionByCMTime(const CMTime& time);
    void setMoviePositionByQTTime(const QTTime& time);
    void setContextMenu(QMenu* menu);
    void setThumbnailButtonPartsImage(const QVariantMap& dictionary);
    void setDetailViewButtonPartsImage(const QVariantMap& dictionary);
    // The keyboard back to the movie.
    void focusMovieView();

    // The position slider.
    void knobWillTrack(DetailViewMovieSliderCell* cell, qint32 knob, const QPointF& point) override;
    void knobTracking(DetailViewMovieSliderCell* cell, qint32 knob, const QPointF& point) override;
    void knobDidTrack(DetailViewMovieSliderCell* cell, qint32 knob, const QPointF& point) override;
    // The centring view.
    void centeringViewKeyDown(GXCenteringView* view, QKeyEvent* event) override;
    void centeringViewDidDoubleClick(GXCenteringView* view, QMouseEvent* event) override;
    bool centeringViewDidWheelUp(GXCenteringView*, QWheelEvent*) override { return true; }
    bool centeringViewDidWheelDown(GXCenteringView*, QWheelEvent*) override { return true; }

private:
    bool isPlaying() const;
    bool isAtEnd() const;
    void didMiniaturize();
    void didDeminiaturize();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::shared_ptr<DetailViewSettings> m_detailViewSettings;
    QPointer<GXCenteringView> m_centeringView;
    DetailViewAVPlayerView* m_avPlayerView = nullptr;
    DetailViewMovieView* m_movieView = nullptr;
    QPointer<DetailViewControlStrip> m_controlStrip;
    QPointer<DetailViewMovieRemoconWindow> m_remoconWindow;
    QPointer<QWidget> m_ownerWindow;
    QTimer* m_timer = nullptr;
    QString m_path;
    QVariantMap m_additionalInformation;
    bool m_playerSliderTrackingWithPlayMovie = false;
    bool m_ownerMinimized = false;
};
