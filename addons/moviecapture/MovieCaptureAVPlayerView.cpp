/*
 * Opens a movie, drives its player and paints the current picture. assetWithPath checks and opens
 * the file at once, then queues setUpAVPlayerLayer, which makes the player usable on a later turn
 * of the event loop. Until then m_hasPlayer is false and play, seek and step calls do nothing.
 * Picture changes from the player ask for a repaint, and drawContent tells the player which pixel
 * size it needs.
 */
#include "addons/moviecapture/MovieCaptureAVPlayerView.h"

#include "addons/moviecapture/MovieCaptureAsset.h"

#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include <cmath>

MovieCaptureAVPlayerView::MovieCaptureAVPlayerView(QObject* parent)
    : GXCenteringTargetView(parent)
{
    setObjectName(QStringLiteral("oAVPlayerView"));
}

MovieCaptureAVPlayerView::~MovieCaptureAVPlayerView()
{
    // Cuts the player's signals while the view is still whole, so that none of the connected
    // lambdas runs during destruction.
    resetAVPlayerLayer();
}

bool MovieCaptureAVPlayerView::assetWithPath(const QString& path)
{
    // The previous movie is closed before the new one is tried, so a failed open leaves the view
    // empty rather than showing the old movie.
    resetAVPlayerLayer();
    m_asset.reset();
    // Both opens are bounded in time, so a stalled volume never freezes the window for long.
    platform::MoviePlayer::Info info;
    std::unique_ptr<platform::MoviePlayer> player = platform::MoviePlayer::open(path, &info);
    if (!player || !info.playable || info.protectedContent || !info.hasVideo)
        return false;
    std::shared_ptr<MovieCaptureAsset> asset = MovieCaptureAsset::assetWithPath(path);
    if (!asset)
        return false;
    m_player = std::move(player);
    m_info = info;
    m_asset = asset;
    connect(m_player.get(), &platform::MoviePlayer::imageChanged, this, [this] {
        setNeedsDisplay();
        if (onPictureChanged)
            onPictureChanged();
    });
    setUpRequireProperty();
    // The queued call runs after this method has returned; the guarded pointer is null if the view
    // is gone by then.
    QPointer<MovieCaptureAVPlayerView> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->setUpAVPlayerLayer();
    }, Qt::QueuedConnection);
    return true;
}

void MovieCaptureAVPlayerView::setUpRequireProperty()
{
    // The duration in the picture track's time scale: every frame time is a whole number of
    // its ticks.
    m_duration = m_asset ? m_asset->duration() : CMTime {};
    m_sampleDuration = {0, m_duration.timescale, m_duration.flags, m_duration.epoch};
    if (!m_asset || !m_asset->hasVideoTrack())
        return;
    m_naturalSize = m_asset->naturalSize();
    // The rate is kept to three decimals as a whole number: 25 frames a second gives 25000, so a
    // frame lasts 1000 / 25000 = 0.04 s, or 24 ticks at a time scale of 600. A rate of zero skips
    // the division and leaves the frame length at zero.
    const float f = std::floor(m_asset->nominalFrameRate() * 1000.0f);
    if (f > 0)
        m_sampleDuration = MovieTime::makeWithSeconds(1000.0 / double(f), m_duration.timescale);
}

void MovieCaptureAVPlayerView::setUpAVPlayerLayer()
{
    // Opening two movies in quick succession queues two calls; the second one finds the player
    // already set up and stops here.
    if (!m_player || m_hasPlayer)
        return;
    // Connected before setUp() so that a signal sent during it is not missed. The check for a
    // current picture below covers a player that already has one.
    connect(m_player.get(), &platform::MoviePlayer::readyForDisplay, this, [this] {
        m_readyForDisplay = true;
        setNeedsDisplay();
    });
    m_player->setUp();
    m_hasPlayer = true;
    setCurrentTime({0, m_duration.timescale, m_duration.flags, m_duration.epoch});
    if (!m_player->currentImage().isNull()) {
        m_readyForDisplay = true;
        setNeedsDisplay();
    }
}

void MovieCaptureAVPlayerView::resetAVPlayerLayer()
{
    if (m_player) {
        m_player->pause();
        m_player->disconnect(this);
    }
    m_player.reset();
    // An empty bound makes the next drawContent send the size to the new player, even when the
    // view has not changed size. The asset is left alone here.
    m_pictureBound = {};
    m_hasPlayer = false;
    m_readyForDisplay = false;
}

CMTime MovieCaptureAVPlayerView::currentTime() const
{
    // Before setup the answer is time zero with no flags set, so it does not carry the valid flag
    // that a real position gets below.
    if (!m_player || !m_hasPlayer)
        return {0, m_duration.timescale, 0, 0};
    const platform::MoviePlayer::Time time = m_player->currentTime();
    return {time.value, time.timeScale, MovieTime::kValid, 0};
}

void MovieCaptureAVPlayerView::setCurrentTime(const CMTime& time)
{
    if (m_player && m_hasPlayer)
        m_player->seek({time.value, time.timescale});
}

bool MovieCaptureAVPlayerView::isPlaying() const
{
    return m_player && m_hasPlayer && m_player->isPlaying();
}

bool MovieCaptureAVPlayerView::isMuted() const
{
    // Mute and volume need only an open player, so they are passed on even before setup, unlike
    // the transport calls.
    return m_player && m_player->isMuted();
}

void MovieCaptureAVPlayerView::setMuted(bool muted)
{
    if (m_player)
        m_player->setMuted(muted);
}

float MovieCaptureAVPlayerView::volume() const
{
    return m_player ? m_player->volume() : 0.0f;
}

void MovieCaptureAVPlayerView::setVolume(float volume)
{
    if (m_player)
        m_player->setVolume(volume);
}

bool MovieCaptureAVPlayerView::isEndOfPlayTime() const
{
    if (!m_player || !m_hasPlayer)
        return false;
    if (m_player->isAtEnd())
        return true;
    // Both times must be in one scale before their values compare: 10 s held as 10000 at scale
    // 1000 becomes 6000 at 600, which reaches a duration of 6000.
    return MovieTime::convertScale(currentTime(), m_duration.timescale).value >= m_duration.value;
}

void MovieCaptureAVPlayerView::play()
{
    if (!m_player || !m_hasPlayer)
        return;
    if (isEndOfPlayTime()) {
        pause();
        gotoBeginning();
    }
    m_player->play();
}

void MovieCaptureAVPlayerView::pause()
{
    if (m_player && m_hasPlayer)
        m_player->pause();
}

void MovieCaptureAVPlayerView::gotoBeginning()
{
    setCurrentTime({0, m_duration.timescale, m_duration.flags, m_duration.epoch});
}

void MovieCaptureAVPlayerView::stepBackward()
{
    if (m_player && m_hasPlayer)
        m_player->step(-1);
}

void MovieCaptureAVPlayerView::stepForward()
{
    if (m_player && m_hasPlayer)
        m_player->step(1);
}

void MovieCaptureAVPlayerView::drawContent(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, Qt::black);
    if (m_player) {
        // The frames are decoded, and kept for steps, at the size they are shown.
        const QSize pixels = (rect.size() * painter->device()->devicePixelRatioF()).toSize();
        // This runs on every paint, so the player is told only of a real change. A 640 x 360 area
        // on a display with ratio 2 asks for 1280 x 720.
        if (pixels != m_pictureBound) {
            m_pictureBound = pixels;
            m_player->setPictureBound(pixels);
        }
    }
    if (m_player && m_readyForDisplay) {
        const QImage picture = m_player->currentImage();
        if (!picture.isNull()) {
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(rect, picture);
            painter->restore();
        }
    }
    if (m_drawMark) {
        // Half-transparent yellow, 10 points in from the lower left corner.
        painter->save();
        painter->setOpacity(0.5);
        // Y grows downwards: in an area 360 high starting at 0, the square covers 334 to 350.
        painter->fillRect(QRectF(rect.left() + 10, rect.bottom() - 10 - 16, 16, 16), QColor(255, 255, 0));
        painter->restore();
    }
}
