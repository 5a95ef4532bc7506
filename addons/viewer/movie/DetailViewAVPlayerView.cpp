/*
 * Wraps a platform MoviePlayer as a target view, with times carried as CMTime. assetWithPath opens
 * the file and stores duration and size at once, then queues setUpAVPlayerLayer, which prepares
 * the player and sets m_hasPlayer. Until that flag is set, seeking, playing, pausing and stepping
 * do nothing and currentTime answers 0. resetAVPlayerLayer releases the player and clears the flag
 * again.
 */
#include "addons/viewer/movie/DetailViewAVPlayerView.h"

#include <QMetaObject>
#include <QPainter>
#include <QPointer>

DetailViewAVPlayerView::DetailViewAVPlayerView(QObject* parent)
    : DetailViewMovieTargetView(parent)
{
    setObjectName(QStringLiteral("oAVPlayerView"));
}

DetailViewAVPlayerView::~DetailViewAVPlayerView()
{
    resetAVPlayerLayer();
}

bool DetailViewAVPlayerView::assetWithPath(const QString& path)
{
    // Opening is synchronous and bounded in time; a sound-only, protected or undecodable
    // movie is refused here.
    if (!openPlayer(path))
        return false;
    setUpRequireProperty();
    QPointer<DetailViewAVPlayerView> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->setUpAVPlayerLayer();
    }, Qt::QueuedConnection);
    return true;
}

void DetailViewAVPlayerView::setUpRequireProperty()
{
    m_duration = {m_info.durationValue, m_info.timeScale, 1, 0};
    if (m_info.hasVideo)
        m_naturalSize = QSizeF(m_info.naturalSize);
}

void DetailViewAVPlayerView::setUpAVPlayerLayer()
{
    // The queued call may arrive after resetAVPlayerLayer has released the player, or when the
    // player is already set up; it does nothing then.
    platform::MoviePlayer* movie = player();
    if (!movie || m_hasPlayer)
        return;
    // Connected before setUp, so that a picture reported during setUp is not missed.
    connect(movie, &platform::MoviePlayer::readyForDisplay, this, [this] {
        m_playerLayerVisible = true;
        setNeedsDisplay();
    });
    movie->setUp();
    // The flag has to be set before the seek below, as setCurrentTime ignores requests while it is
    // false.
    m_hasPlayer = true;
    setCurrentTime({0, m_duration.timescale, m_duration.flags, m_duration.epoch});
}

void DetailViewAVPlayerView::resetAVPlayerLayer()
{
    if (platform::MoviePlayer* movie = player())
        movie->pause();
    releasePlayer();
    m_hasPlayer = false;
    m_playerLayerVisible = false;
}

CMTime DetailViewAVPlayerView::currentTime() const
{
    const platform::MoviePlayer* movie = player();
    // Without a prepared player the answer is 0 with flags 0, where a time read from the player
    // carries flags 1.
    if (!movie || !m_hasPlayer)
        return {0, m_duration.timescale, 0, 0};
    const platform::MoviePlayer::Time time = movie->currentTime();
    return {time.value, time.timeScale, 1, 0};
}

void DetailViewAVPlayerView::setCurrentTime(const CMTime& time)
{
    if (platform::MoviePlayer* movie = player(); movie && m_hasPlayer)
        movie->seek({time.value, time.timescale});
}

bool DetailViewAVPlayerView::isPlaying() const
{
    return player() && m_hasPlayer && player()->isPlaying();
}

bool DetailViewAVPlayerView::isEndOfPlayTime() const
{
    // Raw values can be compared only at one timescale: with a duration of 3000 at 600 per second,
    // a current time of 5000 at 1000 per second becomes 3000 and counts as the end.
    const CMTime current = MovieTime::convertScale(currentTime(), m_duration.timescale);
    return current.value >= m_duration.value;
}

bool DetailViewAVPlayerView::isMuted() const
{
    return player() && player()->isMuted();
}

void DetailViewAVPlayerView::setMuted(bool muted)
{
    if (platform::MoviePlayer* movie = player())
        movie->setMuted(muted);
}

void DetailViewAVPlayerView::play()
{
    platform::MoviePlayer* movie = player();
    if (!movie || !m_hasPlayer)
        return;
    if (isEndOfPlayTime()) {
        pause();
        gotoBeginning();
    }
    movie->play();
}

void DetailViewAVPlayerView::pause()
{
    if (platform::MoviePlayer* movie = player(); movie && m_hasPlayer)
        movie->pause();
}

void DetailViewAVPlayerView::gotoBeginning()
{
    setCurrentTime({0, m_duration.timescale, m_duration.flags, m_duration.epoch});
}

void DetailViewAVPlayerView::stepBackward()
{
    if (platform::MoviePlayer* movie = player(); movie && m_hasPlayer)
        movie->step(-1);
}

void DetailViewAVPlayerView::stepForward()
{
    if (platform::MoviePlayer* movie = player(); movie && m_hasPlayer)
        movie->step(1);
}

float DetailViewAVPlayerView::volume() const
{
    return player() ? player()->volume() : 0.0f;
}

void DetailViewAVPlayerView::setVolume(float volume)
{
    if (platform::MoviePlayer* movie = player())
        movie->setVolume(volume);
}

void DetailViewAVPlayerView::drawOverlay(QPainter* painter, const QRectF& rect)
{
    if (!m_drawMark)
        return;
    // A yellow square 10 points in from the lower left corner.
    painter->save();
    painter->setOpacity(0.5);
    // For an 800 by 600 rect at the origin the square spans 10 to 26 across and 574 to 590 down,
    // as y grows downwards.
    painter->fillRect(QRectF(rect.left() + 10, rect.bottom() - 10 - 16, 16, 16), QColor::fromRgbF(1, 1, 0, 1));
    painter->restore();
}
