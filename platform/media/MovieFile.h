// A movie file opened for its pictures: duration, natural size, and the frames one at a time
// or at a given time, each decoded exactly (never the nearest key frame) and turned as the
// file's display matrix says. Over FFmpeg (libavformat, libavcodec, libswscale); only this
// folder of the tree talks to it.
//
// One object is used by one thread at a time; different objects are independent. Only local
// files are opened: the name is never taken for a network address or another protocol.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace platform {

class MovieFile {
public:
    // None when the file is not a movie with a picture track that can be decoded.
    static std::unique_ptr<MovieFile> open(const QString& path, QString* error = nullptr);
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    QString path() const;
    // Seconds; 0 when the file does not tell.
    double duration() const;
    // The size the movie is shown at: pixel aspect and rotation applied.
    QSize naturalSize() const;
    // Clockwise quarter turn applied to every frame: 0, 90, 180 or 270.
    int rotation() const;
    double frameRate() const;
    QString codecName() const;

    // Seconds from the movie's start of the current frame; negative before the first frame
    // has been decoded.
    double currentTime() const;
    // Makes current the frame shown at `seconds`: the last one that starts at or before it
    // (the first frame for earlier times). False past the last frame or on a decoding error.
    bool seek(double seconds);
    // Makes the next frame current (the first one after opening); false at the end.
    bool stepForward();
    // The current frame as an RGB picture of the natural size (the first frame when none has
    // been decoded yet); null when there is none.
    QImage currentFrame();
    // seek() then currentFrame().
    QImage frameAtTime(double seconds);

private:
    struct State;
    explicit MovieFile(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace platform
