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
// Frame requests may come from any thread; they are served one at a time. The frame times
// are fixed when the movie opens and read without a lock.
#pragma once

#include "addons/moviecapture/MovieCaptureTime.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace platform {
class MovieFile;
}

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

private:
    MovieCaptureAsset() = default;

    QString m_path;
    CMTime m_duration;
    QSizeF m_naturalSize;
    float m_frameRate = 0;
    qint64 m_nominalStep = 0;
    std::vector<qint64> m_frameTimes;
    std::mutex m_lock;
    std::unique_ptr<platform::MovieFile> m_file;
};
