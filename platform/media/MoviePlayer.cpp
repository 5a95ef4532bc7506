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

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "lumeno.media.player")

double secondsOf(const MoviePlayer::Time& time)
{
    return time.timeScale > 0 ? double(time.value) / double(time.timeScale) : 0.0;
}

} // namespace

// What the frame layer's thread answers for the requests it took together: the frame now
// current there, with its time and picture.
struct MoviePlayer::Shown {
    // The requests answered, up to this one (counted from 1).
    quint64 answered = 0;
    quint64 turn = 0;
    double seconds = 0;
    // The position is the end of the movie (its last frame on screen).
    bool atEnd = false;
    // A step forward found no frame after the current one.
    bool pastTheLast = false;
    QImage image;
};

// A mark the frame layer's thread has reached: the position the requests before it led to.
struct MoviePlayer::MarkReached {
    quint64 number = 0;
    double seconds = 0;
    bool atEnd = false;
};

// The thread that owns the frame layer: it takes the seeks and steps in order (a seek makes
// those before it moot), answers each batch with the frame it reached, and between batches
// decodes ahead of the steps that may follow. It stops at once when the player goes: reading
// is interrupted, so a seek under way ends at its next packet.
class MoviePlayer::FrameWorker {
public:
    struct Request {
        // A mark asks for the position the requests before it lead to.
        enum Kind { Seek, Step, Bound, Mark } kind = Seek;
        double seconds = 0;
        int count = 0;
        QSize bound;
        quint64 number = 0;
        quint64 turn = 0;
    };

    FrameWorker(std::unique_ptr<MovieFile> file, double duration, double frameRate,
                std::function<void(const Shown&)> answer,
                std::function<void()> markAnswer)
        : m_file(std::move(file))
        , m_duration(duration)
        , m_frameRate(frameRate)
        , m_answer(std::move(answer))
        , m_markAnswer(std::move(markAnswer))
    {
        m_file->setInterruptFlag(&m_stopping);
        m_thread = std::thread([this] { run(); });
    }

    ~FrameWorker()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // The marks reached since the last call, in order.
    std::vector<MarkReached> takeMarks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_marksReached, {});
    }
    // Waits until mark `number` has been reached; false after `timeoutMs`.
    bool waitForMark(quint64 number, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_answeredChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            return m_stopping || (!m_marksReached.empty() && m_marksReached.back().number >= number)
                   || m_lastMarkTaken >= number;
        }) && !m_stopping;
    }
    void markTaken(quint64 number)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastMarkTaken = std::max(m_lastMarkTaken, number);
    }

    // Waits for the answer to request `number` (or a later one); false after `timeoutMs`.
    bool waitForAnswer(quint64 number, int timeoutMs, Shown* answer)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool answered = m_answeredChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                                         [&] { return m_last.answered >= number || m_stopping; });
        *answer = m_last;
        return answered && m_last.answered >= number;
    }

    void post(const Request& request)
    {

        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(request);
        }
        m_wake.notify_all();
    }

private:
    void run()
    {
        bool moreToPrepare = true;
        for (;;) {
            std::deque<Request> batch;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (!moreToPrepare)
                    m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                batch.swap(m_queue);
                // A mark ends the batch: what follows it waits for the next turn.
                const auto mark = std::find_if(batch.begin(), batch.end(),
                                               [](const Request& r) { return r.kind == Request::Mark; });
                if (mark != batch.end() && mark + 1 != batch.end()) {
                    m_queue.insert(m_queue.begin(), mark + 1, batch.end());
                    batch.erase(mark + 1, batch.end());
                }
            }
            if (batch.empty()) {
                // Nothing asked: a slice of the work ahead of the next steps.
                moreToPrepare = m_file->prepareSteps();
                continue;
            }
            handle(batch);
            if (batch.back().kind == Request::Mark && !m_stopping) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_marksReached.push_back({batch.back().number, std::max(0.0, m_file->currentTime()), m_atEnd});
                }
                m_answeredChanged.notify_all();
                m_markAnswer();
            }
            moreToPrepare = true;
        }
    }

    void handle(const std::deque<Request>& batch)
    {
        size_t from = 0;
        for (size_t i = 0; i < batch.size(); ++i) {
            if (batch[i].kind == Request::Bound)
                m_file->setPictureBound(batch[i].bound);
            else if (batch[i].kind == Request::Seek)
                from = i;
        }
        Shown shown;
        bool moved = false;
        for (size_t i = from; i < batch.size(); ++i) {
            const Request& r = batch[i];
            if (r.kind == Request::Bound || r.kind == Request::Mark)
                continue;
            moved = true;
            shown.answered = r.number;
            shown.turn = r.turn;
            if (r.kind == Request::Seek) {
                // Past the last frame's start the last frame is shown, and the position is the end.
                if (!m_file->seek(r.seconds))
                    m_file->seek(std::max(0.0, m_duration - 1.0 / std::max(1.0, m_frameRate)));
                shown.atEnd = m_duration > 0 && r.seconds >= m_duration;
                shown.pastTheLast = false;
                continue;
            }
            shown.atEnd = false;
            shown.pastTheLast = false;
            for (int k = 0; k < std::abs(r.count); ++k) {
                const double before = m_file->currentTime();
                if (r.count > 0 ? m_file->stepForward() : m_file->stepBackward())
                    continue;
                // Past either end the frame there stays.
                if (r.count > 0) {
                    m_file->seek(std::max(0.0, before));
                    shown.pastTheLast = true;
                }
                break;
            }
        }
        if (!moved || m_stopping)
            return;
        m_atEnd = shown.atEnd;
        shown.seconds = std::max(0.0, m_file->currentTime());
        shown.image = m_file->currentFrame();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_last = shown;
        }
        m_answeredChanged.notify_all();
        m_answer(shown);
    }

    std::unique_ptr<MovieFile> m_file;
    const double m_duration;
    const double m_frameRate;
    std::function<void(const Shown&)> m_answer;
    std::function<void()> m_markAnswer;
    std::vector<MarkReached> m_marksReached;
    // The position is the end of the movie; this thread's own.
    bool m_atEnd = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_answeredChanged;
    std::deque<Request> m_queue;
    Shown m_last;
    quint64 m_lastMarkTaken = 0;
    std::atomic<bool> m_stopping {false};
    std::thread m_thread;
};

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
    const QImage first = file->currentFrame();
    if (first.isNull())
        return fail(QStringLiteral("the first frame cannot be decoded"));
    found.playable = true;
    if (info)
        *info = found;
    return std::unique_ptr<MoviePlayer>(new MoviePlayer(std::move(file), found, first));
}

MoviePlayer::MoviePlayer(std::unique_ptr<MovieFile> file, const Info& info, const QImage& first)
    : m_info(info)
    , m_rotation(file->rotation())
    , m_path(file->path())
    , m_image(first)
{
    // A step back answers as fast as a step forward.
    file->keepFramesForSteps(true);
    // The thread's answers reach this object on the main thread; none once it has gone (the
    // worker goes first, and what it posted goes with this object).
    m_worker = std::make_unique<FrameWorker>(std::move(file), secondsOf(duration()), info.frameRate,
                                             [this](const Shown& shown) {
                                                 QMetaObject::invokeMethod(this, [this, shown] { exactFrameShown(shown); },
                                                                           Qt::QueuedConnection);
                                             },
                                             [this] {
                                                 QMetaObject::invokeMethod(this, [this] { marksReached(); },
                                                                           Qt::QueuedConnection);
                                             });
}

MoviePlayer::~MoviePlayer()
{
    m_worker.reset();
    if (m_player)
        m_player->stop();
}

void MoviePlayer::requestSeek(double seconds)
{
    FrameWorker::Request request;
    request.kind = FrameWorker::Request::Seek;
    request.seconds = seconds;
    const bool wasBusy = isBusy();
    request.number = ++m_requested;
    request.turn = m_turn;
    m_pendingSeek = seconds;
    m_pendingSeekNumber = request.number;
    m_lastSeek = seconds;
    m_lastSeekTurn = m_turn;
    m_worker->post(request);
    if (!wasBusy)
        emit busyChanged(true);
}

void MoviePlayer::requestStep(int count)
{
    FrameWorker::Request request;
    request.kind = FrameWorker::Request::Step;
    request.count = count;
    m_lastSeek = -1;
    const bool wasBusy = isBusy();
    request.number = ++m_requested;
    request.turn = m_turn;
    m_worker->post(request);
    if (!wasBusy)
        emit busyChanged(true);
}

void MoviePlayer::setPictureBound(const QSize& pixels)
{
    FrameWorker::Request request;
    request.kind = FrameWorker::Request::Bound;
    request.bound = pixels;
    m_worker->post(request);
}

bool MoviePlayer::waitForAskedFrame(int timeoutMs)
{
    if (!isBusy())
        return true;
    Shown shown;
    const bool answered = m_worker->waitForAnswer(m_requested, timeoutMs, &shown);
    if (answered)
        exactFrameShown(shown);
    return answered;
}

void MoviePlayer::whenAskedFrameKnown(std::function<void(const Time&)> done)
{
    // Playing, or nothing on its way: the time shown now is the one asked for.
    if (!m_showingExact || !isBusy()) {
        done(currentTime());
        return;
    }
    FrameWorker::Request request;
    request.kind = FrameWorker::Request::Mark;
    request.number = ++m_lastMark;
    m_marks.emplace(request.number, std::move(done));
    m_worker->post(request);
}

void MoviePlayer::marksReached()
{
    for (const MarkReached& reached : m_worker->takeMarks()) {
        m_worker->markTaken(reached.number);
        const auto found = m_marks.find(reached.number);
        if (found == m_marks.end())
            continue;
        std::function<void(const Time&)> done = std::move(found->second);
        m_marks.erase(found);
        // As currentTime() tells a frame layer position.
        done(reached.atEnd ? duration()
                           : Time {qint64(std::llround(reached.seconds * m_info.timeScale)), m_info.timeScale});
    }
}

bool MoviePlayer::waitForAskedFrameTimes(int timeoutMs)
{
    if (m_marks.empty())
        return true;
    const bool reached = m_worker->waitForMark(m_marks.rbegin()->first, timeoutMs);
    marksReached();
    return reached && m_marks.empty();
}

void MoviePlayer::exactFrameShown(const Shown& shown)
{
    // An answer already shown (taken by waitForAskedFrame before it was delivered).
    if (shown.answered <= m_shownAnswer)
        return;
    m_shownAnswer = shown.answered;
    const bool wasBusy = isBusy();
    m_answered = std::max(m_answered, shown.answered);
    if (m_answered >= m_pendingSeekNumber)
        m_pendingSeek = -1;
    showExactFrame(shown);
    // Told after the picture is there, so that whoever waits for the player finds it shown.
    if (wasBusy && !isBusy())
        emit busyChanged(false);
}

void MoviePlayer::showExactFrame(const Shown& shown)
{
    // Playing started since: Qt Multimedia's pictures are shown.
    if (shown.turn != m_turn || !m_showingExact)
        return;
    m_exactSeconds = shown.seconds;
    m_atEnd = shown.atEnd;
    if (m_fallback && m_fallbackPlaying && shown.pastTheLast) {
        m_fallbackTimer->stop();
        m_fallbackPlaying = false;
        m_atEnd = true;
        emit playingChanged(false);
    }
    if (!shown.image.isNull())
        setImage(shown.image);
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
    // The first frame, decoded when the movie was opened.
    if (!m_image.isNull())
        setImage(m_image);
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
    if (!m_showingExact) {
        m_showingExact = true;
        requestSeek(double(position) / 1000.0);
    }
    if (wasPlaying)
        play();
}

void MoviePlayer::fallbackTick()
{
    // A frame still on its way: the next tick asks for the one after it.
    if (!isBusy())
        requestStep(1);
}

void MoviePlayer::videoFrameChanged(const QVideoFrame& frame)
{
    if (m_showingExact || !frame.isValid())
        return;
    QImage image = frame.toImage();
    if (image.isNull())
        return;
    // The frame layer turns the stored picture as the file says; Qt Multimedia may not.
    const int rotation = m_rotation;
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
        // A seek answers at once: its time is shown while its frame is decoded.
        const double end = secondsOf(duration());
        if (m_pendingSeek >= 0)
            return m_pendingSeek >= end && end > 0 ? duration()
                                                   : Time {qint64(std::llround(m_pendingSeek * m_info.timeScale)), m_info.timeScale};
        if (m_atEnd)
            return duration();
        return {qint64(std::llround(m_exactSeconds * m_info.timeScale)), m_info.timeScale};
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
            requestSeek(0);
            m_atEnd = false;
        }
        m_fallbackPlaying = true;
        m_fallbackTimer->start();
        emit playingChanged(true);
        return;
    }
    // Steps and exact seeks move only the frame layer: Qt Multimedia's seek (with GStreamer,
    // an accurate one that it waits for) would hold the window for a third of a second or
    // more at every step. The player is moved to the frame shown when playing starts.
    // What the frame layer answers from now on is for the frames before playing.
    ++m_turn;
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
    // Asked again for where the last seek went, nothing moved since (a slider's press and its
    // release): its frame is the one shown or on its way, and a second seek would decode it
    // again from its key frame.
    if (m_showingExact && m_lastSeek == seconds && m_lastSeekTurn == m_turn)
        return;
    m_showingExact = true;
    requestSeek(seconds);
}

void MoviePlayer::step(int count)
{
    if (!isSetUp() || count == 0)
        return;
    pause();
    if (!m_showingExact && m_player) {
        // Start from the frame the player shows.
        const bool atEnd = m_player->mediaStatus() == QMediaPlayer::EndOfMedia;
        m_showingExact = true;
        requestSeek(atEnd ? secondsOf(duration()) : double(m_player->position()) / 1000.0);
    }
    m_atEnd = false;
    requestStep(count);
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
