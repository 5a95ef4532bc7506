// The movie of the player screen: opened synchronously with a time limit (its picture track,
// protection and duration known before it answers), the player made afterwards on the main
// thread, the picture shown once the player has one. A pure display inside the player view's
// centering view: playback is driven by the player controller. Play at the end starts again
// from the beginning.
#pragma once

#include "controls/preview/GXCenteringTargetView.h"

#include "platform/media/MoviePlayer.h"
#include "platform/media/MovieTime.h"

#include <QSize>
#include <QSizeF>

#include <functional>

#include <memory>

class MovieCaptureAsset;

class MovieCaptureAVPlayerView : public GXCenteringTargetView {
    Q_OBJECT
public:
    explicit MovieCaptureAVPlayerView(QObject* parent = nullptr);
    ~MovieCaptureAVPlayerView() override;

    // True for a playable, unprotected movie with a picture track.
    bool assetWithPath(const QString& path);
    void setUpRequireProperty();
    void setUpAVPlayerLayer();
    void resetAVPlayerLayer();
    bool hasPlayer() const { return m_hasPlayer; }
    bool isReadyForDisplay() const { return m_readyForDisplay; }
    // The size in pixels the pictures are decoded and kept at: the size they are painted at.
    QSize pictureBound() const { return m_pictureBound; }

    // The frame source of the open movie, for exact frames.
    std::shared_ptr<MovieCaptureAsset> asset() const { return m_asset; }
    platform::MoviePlayer* player() const { return m_player.get(); }
    QSizeF naturalSize() const { return m_naturalSize; }
    CMTime duration() const { return m_duration; }
    CMTime sampleDuration() const { return m_sampleDuration; }
    bool drawMark() const { return m_drawMark; }
    void setDrawMark(bool draw) { m_drawMark = draw; }

    CMTime currentTime() const;
    void setCurrentTime(const CMTime& time);
    bool isPlaying() const;
    bool isMuted() const;
    void setMuted(bool muted);
    float volume() const;
    void setVolume(float volume);
    bool isEndOfPlayTime() const;
    void play();
    void pause();
    void gotoBeginning();
    void stepBackward();
    void stepForward();

    void drawContent(QPainter* painter, const QRectF& rect) override;

    // Called when the player shows another picture: an exact frame that a step or a seek asked
    // for arrives after the call that asked for it.
    std::function<void()> onPictureChanged;

private:
    std::unique_ptr<platform::MoviePlayer> m_player;
    std::shared_ptr<MovieCaptureAsset> m_asset;
    platform::MoviePlayer::Info m_info;
    QSizeF m_naturalSize;
    CMTime m_duration;
    CMTime m_sampleDuration;
    bool m_drawMark = false;
    bool m_hasPlayer = false;
    bool m_readyForDisplay = false;
    QSize m_pictureBound;
};
