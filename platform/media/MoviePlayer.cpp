#include "platform/media/MoviePlayer.h"

#include "platform/media/MovieFile.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QTransform>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "lumeno.media.player")

double secondsOf(const MoviePlayer::Time& time)
{
    return time.timeScale > 0 ? double(time.value) / double(time.timeScale) : 0.0;
}

} // namespace

std::unique_ptr<MoviePlayer> MoviePlayer::open(const QString& path, Info* info, int timeoutMs)
{
    Info found;
    auto fail = [&](const QString& why) -> std::unique_ptr<MoviePlayer> {
        found.error = why;
        if (info)
            *info = found;
        return nullptr;
    };
    QString error;
    std::unique_ptr<MovieFile> file = MovieFile::openQuickTime(path, &error, timeoutMs);
    if (!file)
        return fail(error);
    found.hasVideo = true;
    found.hasAudio = file->hasAudio();
    found.protectedContent = file->isProtected();
    found.durationValue = file->durationValue();
    found.timeScale = file->timeScale();
    found.naturalSize = file->naturalSize();
    found.frameRate = file->frameRate();
    if (found.protectedContent)
        return fail(QStringLiteral("the movie is protected"));
    // Playable: its first picture decodes.
    if (file->currentFrame().isNull())
        return fail(QStringLiteral("the first frame cannot be decoded"));
    found.playable = true;
    if (info)
        *info = found;
    return std::unique_ptr<MoviePlayer>(new MoviePlayer(std::move(file), found));
}

MoviePlayer::MoviePlayer(std::unique_ptr<MovieFile> file, const Info& info)
    : m_file(std::move(file))
    , m_info(info)
    , m_path(m_file->path())
{
    // A step back answers as fast as a step forward.
    m_file->keepFramesForSteps(true);
}

MoviePlayer::~MoviePlayer()
{
    if (m_player)
        m_player->stop();
}

void MoviePlayer::setUp()
{
    if (isSetUp())
        return;
    m_player = new QMediaPlayer(this);
    m_sink = new QVideoSink(this);
    m_player->setVideoSink(m_sink);
    // A machine without a sound device plays the picture alone.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m_audio = new QAudioOutput(this);
        m_audio->setMuted(m_muted);
        m_audio->setVolume(m_volume);
        m_player->setAudioOutput(m_audio);
    }
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MoviePlayer::videoFrameChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error != QMediaPlayer::NoError) {
            qCWarning(lcPlayer).noquote() << "playback of" << m_path << "failed:" << text;
            playerFailed();
        }
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        // The player stops by itself at the end.
        if (state == QMediaPlayer::StoppedState)
            m_wantsPlay = false;
        emit playingChanged(state == QMediaPlayer::PlayingState);
    });
    m_player->setSource(QUrl::fromLocalFile(m_path));
    m_showingExact = true;
    showFrameLayerFrame();
}

void MoviePlayer::playerFailed()
{
    if (!m_player)
        return;
    const bool wasPlaying = m_wantsPlay;
    m_wantsPlay = false;
    const qint64 position = m_player->position();
    QMediaPlayer* player = m_player;
    m_player = nullptr;
    player->disconnect(this);
    player->deleteLater();
    m_fallback = true;
    m_fallbackTimer = new QTimer(this);
    const double rate = m_info.frameRate > 0 ? m_info.frameRate : 25.0;
    m_fallbackTimer->setInterval(std::max(1, int(std::lround(1000.0 / rate))));
    connect(m_fallbackTimer, &QTimer::timeout, this, &MoviePlayer::fallbackTick);
    if (!m_showingExact)
        m_file->seek(double(position) / 1000.0);
    m_showingExact = true;
    showFrameLayerFrame();
    if (wasPlaying)
        play();
}

void MoviePlayer::fallbackTick()
{
    const double before = m_file->currentTime();
    if (!m_file->stepForward()) {
        m_file->seek(std::max(0.0, before));
        m_fallbackTimer->stop();
        m_fallbackPlaying = false;
        m_atEnd = true;
        emit playingChanged(false);
        return;
    }
    showFrameLayerFrame();
}

void MoviePlayer::showFrameLayerFrame()
{
    const QImage frame = m_file->currentFrame();
    if (!frame.isNull())
        setImage(frame);
}

void MoviePlayer::videoFrameChanged(const QVideoFrame& frame)
{
    if (m_showingExact || !frame.isValid())
        return;
    QImage image = frame.toImage();
    if (image.isNull())
        return;
    // The frame layer turns the stored picture as the file says; Qt Multimedia may not.
    const int rotation = m_file->rotation();
    if (rotation % 180 != 0 && image.size() != m_info.naturalSize && image.size().transposed() == m_info.naturalSize)
        image = image.transformed(QTransform().rotate(rotation));
    else if (rotation == 180 && m_info.naturalSize.width() > 0)
        image = image.transformed(QTransform().rotate(rotation));
    setImage(image);
}

void MoviePlayer::setImage(const QImage& image)
{
    m_image = image;
    emit imageChanged();
    if (!m_ready) {
        m_ready = true;
        emit readyForDisplay();
    }
}

qint64 MoviePlayer::millisecondsOf(const Time& time) const
{
    return qint64(std::llround(secondsOf(time) * 1000.0));
}

MoviePlayer::Time MoviePlayer::currentTime() const
{
    if (!isSetUp())
        return {0, m_info.timeScale};
    if (m_showingExact) {
        if (m_atEnd)
            return duration();
        const double seconds = std::max(0.0, m_file->currentTime());
        return {qint64(std::llround(seconds * m_info.timeScale)), m_info.timeScale};
    }
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        return duration();
    return {m_player->position(), kPlaybackTimeScale};
}

bool MoviePlayer::isPlaying() const
{
    if (m_fallback)
        return m_fallbackPlaying;
    // As asked: the player's own state follows a little later.
    return m_player && m_wantsPlay;
}

bool MoviePlayer::isAtEnd() const
{
    if (!isSetUp())
        return false;
    if (m_showingExact)
        return m_atEnd;
    return m_player->mediaStatus() == QMediaPlayer::EndOfMedia;
}

void MoviePlayer::play()
{
    if (!isSetUp() || isPlaying())
        return;
    if (m_fallback) {
        if (m_atEnd) {
            m_file->seek(0);
            m_atEnd = false;
            showFrameLayerFrame();
        }
        m_fallbackPlaying = true;
        m_fallbackTimer->start();
        emit playingChanged(true);
        return;
    }
    // Steps and exact seeks move only the frame layer: Qt Multimedia's seek (with GStreamer,
    // an accurate one that it waits for) would hold the window for a third of a second or
    // more at every step. The player is moved to the frame shown when playing starts.
    if (m_showingExact) {
        const qint64 ms = millisecondsOf(currentTime());
        if (m_player->position() != ms)
            m_player->setPosition(ms);
        m_showingExact = false;
        m_atEnd = false;
    }
    m_wantsPlay = true;
    m_player->play();
}

void MoviePlayer::pause()
{
    if (m_fallback) {
        if (m_fallbackPlaying) {
            m_fallbackTimer->stop();
            m_fallbackPlaying = false;
            emit playingChanged(false);
        }
        return;
    }
    if (m_player && (m_wantsPlay || m_player->playbackState() == QMediaPlayer::PlayingState)) {
        m_wantsPlay = false;
        m_player->pause();
    }
}

void MoviePlayer::seek(const Time& time)
{
    if (!isSetUp() || time.timeScale <= 0)
        return;
    const double end = secondsOf(duration());
    const double seconds = std::clamp(secondsOf(time), 0.0, std::max(0.0, end));
    if (isPlaying() && !m_fallback) {
        m_player->setPosition(qint64(std::llround(seconds * 1000.0)));
        return;
    }
    if (!m_file->seek(seconds))
        m_file->seek(std::max(0.0, end - 1.0 / std::max(1.0, m_info.frameRate)));
    // The last frame is shown for a seek to the end, and the position is the end.
    m_atEnd = end > 0 && seconds >= end;
    m_showingExact = true;
    showFrameLayerFrame();
}

void MoviePlayer::step(int count)
{
    if (!isSetUp() || count == 0)
        return;
    pause();
    if (!m_showingExact && m_player) {
        // Start from the frame the player shows.
        const bool atEnd = m_player->mediaStatus() == QMediaPlayer::EndOfMedia;
        m_file->seek(atEnd ? secondsOf(duration()) : double(m_player->position()) / 1000.0);
        m_showingExact = true;
    }
    m_atEnd = false;
    for (int i = 0; i < std::abs(count); ++i) {
        const double before = m_file->currentTime();
        if (count > 0 ? m_file->stepForward() : m_file->stepBackward())
            continue;
        // Past either end the frame there stays.
        if (count > 0)
            m_file->seek(std::max(0.0, before));
        break;
    }
    showFrameLayerFrame();
}

void MoviePlayer::setMuted(bool muted)
{
    m_muted = muted;
    if (m_audio)
        m_audio->setMuted(muted);
}

void MoviePlayer::setVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_audio)
        m_audio->setVolume(m_volume);
}

} // namespace platform
