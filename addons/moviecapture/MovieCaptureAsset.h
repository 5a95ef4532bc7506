// An opened movie as the movie capture add-on reads it: its duration in the picture track's
// time scale, natural size and nominal frame rate, and exact frames at a time. Frames come
// from the movie layer (platform/media), which decodes the frame shown at a time, never the
// nearest key frame. The decoder is kept between requests, so neighbouring frames are cheap.
//
// Frame requests may come from any thread; they are served one at a time.
#pragma once

#include "addons/moviecapture/MovieCaptureTime.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>
#include <mutex>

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

    // The frame shown at `time`; null when it cannot be decoded.
    QImage copyImageAtTime(const CMTime& time);

private:
    MovieCaptureAsset() = default;

    QString m_path;
    CMTime m_duration;
    QSizeF m_naturalSize;
    float m_frameRate = 0;
    std::mutex m_lock;
    std::unique_ptr<platform::MovieFile> m_file;
};
