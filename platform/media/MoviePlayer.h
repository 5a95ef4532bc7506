// Plays one QuickTime or MPEG-4 movie for a viewer: picture and sound through Qt Multimedia,
// and, through the frame layer (MovieFile), the exact frames that a frame step, an exact
// seek or a paused position shows. Times are counted in ticks of the picture track
// (timeScale() per second) while a frame layer position is shown, and in milliseconds
// (kPlaybackTimeScale) while Qt Multimedia plays; callers convert between the two.
//
// Opening is synchronous, bounded in time and checked before anything plays: only a file
// that the frame layer opened as a movie with a decodable picture track reaches Qt
// Multimedia. The player itself is made afterwards (setUp), so the caller decides when the
// asynchronous part starts. Without a sound device the movie plays without sound; mute is
// kept all the same. Should Qt Multimedia fail to play the file, the frame layer plays the
// picture alone at the movie's frame rate.
//
// The frame layer decodes on a thread of its own: a step or an exact seek answers at once,
// and the picture, with its time, follows when its frame is decoded (imageChanged). Between
// requests that thread decodes ahead of the steps that may follow, either way, so that a
// held key's steps find their frames ready.
//
// Main thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QTimer;
class QVideoFrame;
class QVideoSink;

namespace platform {

class MovieFile;

class MoviePlayer : public QObject {
    Q_OBJECT
public:
    // What the caller learns when opening: the four keys of a movie asset.
    struct Info {
        bool playable = false;
        bool protectedContent = false;
        bool hasVideo = false;
        bool hasAudio = false;
        qint64 durationValue = 0;
        qint32 timeScale = 1;
        QSize naturalSize;
        double frameRate = 0;
        QString error;
    };
    // A time: `value` ticks of 1 / `timeScale` seconds.
    struct Time {
        qint64 value = 0;
        qint32 timeScale = 0;
    };
    static constexpr qint32 kPlaybackTimeScale = 1000;
    static constexpr int kOpenTimeoutMs = 10000;

    // None when the file cannot be opened as a movie; `info` tells what was found either way.
    static std::unique_ptr<MoviePlayer> open(const QString& path, Info* info, int timeoutMs = kOpenTimeoutMs);
    ~MoviePlayer() override;

    Info info() const { return m_info; }
    // Makes the player and loads the movie into it; shows the first frame at once.
    void setUp();
    bool isSetUp() const { return m_player != nullptr || m_fallback; }
    bool hasSoundDevice() const { return m_audio != nullptr; }
    bool usesFrameLayerPlayback() const { return m_fallback; }

    // The picture to show now (null until setUp).
    QImage currentImage() const { return m_image; }
    Time currentTime() const;
    Time duration() const { return {m_info.durationValue, m_info.timeScale}; }
    bool isPlaying() const;
    // The playback ran to the end of the movie and stopped there.
    bool isAtEnd() const;
    void play();
    void pause();
    // An exact seek: the frame shown at `time`, paused. Clamped to the movie. Only the frame
    // layer moves: Qt Multimedia follows when play() starts. Answers at once; the picture and
    // currentTime() follow.
    void seek(const Time& time);
    // One frame forward (`count` > 0) or back; pauses. Only the frame layer moves, as above.
    void step(int count);
    // A seek or a step is being done: the picture shown is not yet the one asked for.
    bool isBusy() const { return m_requested > m_answered; }
    // Waits on this thread for the frame that the seeks and steps asked so far lead to, and
    // shows it: for an action that takes the frame asked for (a capture) rather than the one
    // on screen. False when it has not come within `timeoutMs`.
    bool waitForAskedFrame(int timeoutMs);
    // Tells `done`, on this thread, the time of the frame that the seeks and steps asked so
    // far lead to, without waiting: at once when it is known, else once the frame layer has
    // reached it. Steps and seeks asked afterwards do not change the answer. Nothing is told
    // after the player has gone.
    void whenAskedFrameKnown(std::function<void(const Time&)> done);
    // Waits on this thread until the frame layer has reached what those callers wait for, and
    // tells them; for leaving the screen. False when not all were told within `timeoutMs`.
    bool waitForAskedFrameTimes(int timeoutMs);
    // The pictures of exact frames, and the frames kept for steps, fit inside `pixels` (the
    // size they are shown at); none by default.
    void setPictureBound(const QSize& pixels);
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    float volume() const { return m_volume; }
    void setVolume(float volume);

signals:
    void imageChanged();
    // The first picture is there.
    void readyForDisplay();
    // Playing started or stopped.
    void playingChanged(bool playing);
    // isBusy() turned true (a seek or a step asked) or false (its frame is shown).
    void busyChanged(bool busy);

private:
    class FrameWorker;
    struct Shown;
    struct MarkReached;
    MoviePlayer(std::unique_ptr<MovieFile> file, const Info& info, const QImage& first);
    void exactFrameShown(const Shown& shown);
    void showExactFrame(const Shown& shown);
    void marksReached();
    void requestSeek(double seconds);
    void requestStep(int count);
    void videoFrameChanged(const QVideoFrame& frame);
    void playerFailed();
    void fallbackTick();
    void setImage(const QImage& image);
    qint64 millisecondsOf(const Time& time) const;

    std::unique_ptr<FrameWorker> m_worker;
    Info m_info;
    int m_rotation = 0;
    QString m_path;
    QMediaPlayer* m_player = nullptr;
    QVideoSink* m_sink = nullptr;
    QAudioOutput* m_audio = nullptr;
    QTimer* m_fallbackTimer = nullptr;
    QImage m_image;
    bool m_ready = false;
    // The frame layer's frame is on screen (after a step, an exact seek, or before playing).
    bool m_showingExact = true;
    // The time of the frame layer's frame on screen, in seconds.
    double m_exactSeconds = 0;
    // Seeks and steps handed to the frame layer's thread, and those it has answered; the seek
    // not yet answered, if any (seconds; negative for none).
    quint64 m_requested = 0;
    quint64 m_answered = 0;
    quint64 m_shownAnswer = 0;
    double m_pendingSeek = -1;
    quint64 m_pendingSeekNumber = 0;
    // Counts play() calls: what the thread answers for an earlier turn is not shown.
    quint64 m_turn = 0;
    // Where the last request, a seek, went (seconds; negative after a step), and in which turn.
    double m_lastSeek = -1;
    quint64 m_lastSeekTurn = 0;
    // The callers of whenAskedFrameKnown waiting for the frame layer, by mark.
    std::map<quint64, std::function<void(const Time&)>> m_marks;
    quint64 m_lastMark = 0;
    bool m_fallback = false;
    bool m_fallbackPlaying = false;
    // Playing as asked by play() and pause() (and ended by the player at the end).
    bool m_wantsPlay = false;
    // The frame layer's position is the end of the movie (its last frame on screen).
    bool m_atEnd = false;
    bool m_muted = false;
    float m_volume = 1.0f;
};

} // namespace platform
