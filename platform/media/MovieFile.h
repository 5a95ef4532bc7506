// A movie file opened for its pictures: duration, natural size, and the frames one at a time
// or at a given time, each decoded exactly (never the nearest key frame) and turned as the
// file's display matrix says. Over FFmpeg (libavformat, libavcodec, libswscale); only this
// folder of the tree talks to it.
//
// One object is used by one thread at a time (what it decodes ahead for steps back it decodes
// on a thread of its own); different objects are independent. Only local files are opened: the
// name is never taken for a network address or another protocol.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class MovieFile {
public:
    // None when the file is not a movie with a picture track that can be decoded.
    static std::unique_ptr<MovieFile> open(const QString& path, QString* error = nullptr);
    // The same for a file that must be a QuickTime or MPEG-4 movie: it is read by that
    // container's reader only (never by one guessed from the contents, which could take the
    // file for a play list naming other files), without following references to other
    // files, and opening gives up after `timeoutMs` (0: no limit) on a stalled volume.
    static std::unique_ptr<MovieFile> openQuickTime(const QString& path, QString* error = nullptr,
                                                    int timeoutMs = 0);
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
    // Ticks per second of the picture track's time stamps; durationValue() in those ticks.
    qint32 timeScale() const;
    qint64 durationValue() const;
    bool hasAudio() const;
    // The picture or sound track is encrypted (common encryption sample entries).
    bool isProtected() const;

    // Seconds from the movie's start of the current frame; negative before the first frame
    // has been decoded.
    double currentTime() const;
    // Makes current the frame shown at `seconds`: the last one that starts at or before it
    // (the first frame for earlier times). False past the last frame or on a decoding error.
    bool seek(double seconds);
    // Makes the next frame current (the first one after opening); false at the end.
    bool stepForward();
    // Makes the frame before the current one current; false at the first frame.
    bool stepBackward();
    // Keeps the decoded frames around the current one, as many as take `bytes` before it and
    // half of that after it (8 at least), each a copy at the picture's size (setPictureBound),
    // so that steps back, and forward again, take no more than a step forward (a player's frame
    // steps). A seek keeps the last frames on its way; prepareSteps decodes those before them
    // on a thread of its own ahead of need. Off by default.
    static constexpr qint64 kKeptFrameBytes = qint64(160) << 20;
    void keepFramesForSteps(bool keep, qint64 bytes = kKeptFrameBytes);
    // Pictures, and the frames kept for steps, fit inside `bound` (keeping their shape; never
    // larger than the natural size): a player's at the size it shows them. None (an empty
    // size) by default.
    void setPictureBound(const QSize& bound);
    // Work ahead of the steps that may follow, for a caller with nothing else to do: starts
    // decoding the frames before those kept on the fill's thread (and answers at once), and,
    // where steps back let the frames ahead go, decodes one of them again. True while more of
    // that is left for further calls.
    bool prepareSteps();
    // Reading stops (every decoding answers false, or nothing) once `flag` turns true: for a
    // caller on another thread that lets the object go while it decodes. None by default.
    void setInterruptFlag(const std::atomic<bool>* flag);
    // The frames a step back, and a step forward, finds decoded now; the most kept before.
    int framesKeptBefore() const;
    int framesKeptAfter() const;
    int keptFrameLimit() const;
    // The current frame as an RGB picture of the natural size, or within the bound (the first
    // frame when none has been decoded yet); null when there is none.
    QImage currentFrame();
    // seek() then currentFrame().
    QImage frameAtTime(double seconds);

    // The start of every frame in presentation order, in ticks of timeScale() from the start
    // of the movie: the stream's own frame times, which need not be whole multiples of any
    // nominal frame length. Read from the container's packets on the first call (nothing is
    // decoded; the current frame stays current); empty when they carry no times.
    const std::vector<qint64>& frameTimes();
    // The same reading as a task for another thread: it reads the container a second time and
    // holds nothing of this object, which may go on decoding or be gone meanwhile. The task
    // answers what frameTimes() does, or nothing once `cancelled` turns true (it stops at the
    // next packet or read).
    using FrameTimesTask = std::function<std::vector<qint64>(const std::atomic<bool>& cancelled)>;
    FrameTimesTask frameTimesTask() const;

private:
    struct State;
    static std::unique_ptr<MovieFile> openWith(const QString& path, QString* error, bool quickTime, int timeoutMs);
    explicit MovieFile(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace platform
