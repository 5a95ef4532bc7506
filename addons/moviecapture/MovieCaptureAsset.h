// An opened movie as the movie capture add-on reads it: its duration in the picture track's
// time scale, natural size and nominal frame rate, the start time of every frame, and exact
// frames at a time. Frames come from the movie layer (platform/media), which decodes the
// frame shown at a time, never the nearest key frame. The decoder is kept between requests,
// so neighbouring frames are cheap.
//
// Frame times are the stream's own: at 29.97 frames a second in ticks of 1/600 s a frame
// lasts 20 or 21 ticks, so walking by a nominal frame length would drift onto the frame
// before. A movie that lists no frame times counts in multiples of the nominal length.
//
// Reading the frame times takes a pass over the whole file (a third of a second for a large
// movie, longer on a slow volume), so it runs on a worker of its own once the movie is open;
// until it is done frames count in nominal lengths, as in a movie that lists no times.
// Closing the movie stops the reading.
//
// Frame requests may come from any thread; they are served one at a time. The frame times
// are written once by the worker and read without a lock after frameTimesReady().
#pragma once

#include "platform/media/MovieFile.h"
#include "platform/media/MovieTime.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class MovieCaptureAsset {
public:
    // Opening gives up after this long on a stalled volume.
    static constexpr int kOpenTimeoutMs = 10000;
    // How far ahead of the current frame a request is decoded forward instead of sought.
    static constexpr double kDecodeForwardSeconds = 1.0;

    // None when the file is no movie with a decodable picture track.
    static std::shared_ptr<MovieCaptureAsset> assetWithPath(const QString& path, QString* error = nullptr,
                                                            int timeoutMs = kOpenTimeoutMs);
    ~MovieCaptureAsset();

    QString path() const { return m_path; }
    CMTime duration() const { return m_duration; }
    QSizeF naturalSize() const { return m_naturalSize; }
    float nominalFrameRate() const { return m_frameRate; }
    bool hasVideoTrack() const { return !m_naturalSize.isEmpty(); }
    // One frame at the nominal frame rate, 1000 / floor(rate × 1000) s in the duration's time
    // scale; 0 without a usable rate.
    qint64 nominalFrameStep() const { return m_nominalStep; }

    // The movie's own frame times are in use (or the movie lists none): the reading is over.
    bool frameTimesReady() const { return m_frameTimesReady.load(std::memory_order_acquire); }
    // Waits up to `timeoutMs` for frameTimesReady(); for workers and tests, never the window.
    bool waitForFrameTimes(int timeoutMs) const;
    // Runs on the reading worker before the reading, with the flag that closing sets; for tests.
    static void setFrameTimesReadingHookForTesting(std::function<void(const std::atomic<bool>& cancelled)> hook);

    qint64 frameCount() const;
    // The frame shown at `value`: the last one starting at or before it (the first frame for
    // earlier times); -1 for a movie without frames.
    qint64 frameIndexAt(qint64 value) const;
    // When frame `index` starts; -1 outside the movie.
    qint64 frameTimeAt(qint64 index) const;
    // The start of the frame shown at `value`; `value` itself for a movie without frames.
    qint64 frameStartAt(qint64 value) const;

    // The frame shown at `time`; null when it cannot be decoded.
    QImage copyImageAtTime(const CMTime& time);
    // Runs before each frame is decoded, on the thread that asks for it; for tests (a decode
    // held as long as a large movie's takes).
    static void setDecodeHookForTesting(std::function<void()> hook);

private:
    MovieCaptureAsset() = default;
    // The movie's frame times; empty until m_frameTimesReady, and for a movie without times.
    const std::vector<qint64>& frameTimes() const;
    qint64 frameCountOf(const std::vector<qint64>& times) const;
    void startReadingFrameTimes(platform::MovieFile::FrameTimesTask task);

    QString m_path;
    CMTime m_duration;
    QSizeF m_naturalSize;
    float m_frameRate = 0;
    qint64 m_nominalStep = 0;
    std::vector<qint64> m_frameTimes;
    std::mutex m_lock;
    std::unique_ptr<platform::MovieFile> m_file;
    std::atomic<bool> m_frameTimesReady {false};
    std::atomic<bool> m_closing {false};
    mutable std::mutex m_readingLock;
    mutable std::condition_variable m_readingDone;
    // Joined by the destructor, before the members it writes go.
    std::thread m_reader;
};
