// The movie view of the newer movie framework's branch: the movie opens synchronously (its
// keys playable, protection, tracks and duration are known before it answers), the player is
// made afterwards on the main thread, and the picture shows once the player has one ready.
// Times are CMTime values; play at the end starts again from the beginning.
#pragma once

#include "addons/viewer/movie/DetailViewMovieTargetView.h"

#include "platform/media/MovieTime.h"

#include <QSizeF>

class DetailViewAVPlayerView : public DetailViewMovieTargetView {
    Q_OBJECT
public:
    explicit DetailViewAVPlayerView(QObject* parent = nullptr);
    ~DetailViewAVPlayerView() override;

    // True when the file is a playable, unprotected movie with a picture track.
    bool assetWithPath(const QString& path);
    void setUpRequireProperty();
    void setUpAVPlayerLayer();
    void resetAVPlayerLayer();
    // True once the player is made (after the open has returned).
    bool hasPlayer() const { return m_hasPlayer; }
    bool isPlayerLayerVisible() const { return m_playerLayerVisible; }

    CMTime currentTime() const;
    void setCurrentTime(const CMTime& time);
    bool isPlaying() const;
    bool isEndOfPlayTime() const;
    bool isMuted() const;
    void setMuted(bool muted);
    void play();
    void pause();
    void gotoBeginning();
    void stepBackward();
    void stepForward();
    float volume() const;
    void setVolume(float volume);

    QSizeF naturalSizeF() const { return m_naturalSize; }
    CMTime duration() const { return m_duration; }
    bool drawMark() const { return m_drawMark; }
    void setDrawMark(bool draw) { m_drawMark = draw; }

protected:
    bool isPictureShown() const override { return m_playerLayerVisible; }
    void drawOverlay(QPainter* painter, const QRectF& rect) override;

private:
    QSizeF m_naturalSize;
    CMTime m_duration;
    bool m_drawMark = false;
    bool m_hasPlayer = false;
    bool m_playerLayerVisible = false;
};
