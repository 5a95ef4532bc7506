// Capturing frames of the open movie into the strip: single capture at the play position,
// and automatic capture of a series between the range knobs (all frames, a number of
// pictures, an interval in seconds or in frames), optionally replacing each frame by the
// sharpest of its neighbours. An automatic run loops on the progress window's worker thread
// and hands every frame to the main thread, which changes the strip.
//
// Frames are decoded off the main thread: a full-size frame of a large movie takes seconds
// to decode from its key frame. A single capture takes the time of the frame asked for when
// it is pressed and returns at once; a thread of its own decodes the frame, and the strip
// gets it in the order the captures were asked for. The keys and buttons keep working
// meanwhile, under a busy pointer: each press is one capture.
#pragma once

#include "common/ui/MessageWindowWorkerArgument.h"
#include "platform/media/MovieTime.h"

#include <QImage>
#include <QList>
#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class MovieCaptureAsset;
class MovieCapturePlayerViewController;
class MovieCaptureThumbnailViewController;

class MovieCaptureFrameCapture : public IMessageWindowDelegate {
public:
    static constexpr int kMaxThumbnails = 150;
    static constexpr int kThumbnailSide = 144;

    // What an automatic run is told.
    struct CaptureInfo {
        qint64 startTimeValue = 0;
        qint64 captureCount = 0;
        // Time units, or frames of the movie when `offsetInFrames`.
        qint64 offset = 0;
        bool offsetInFrames = false;
    };

    // How long leaving the screen waits for the captures asked for.
    static constexpr int kFinishTimeoutMs = 10000;

    MovieCaptureFrameCapture(MovieCapturePlayerViewController* player, MovieCaptureThumbnailViewController* strip);
    ~MovieCaptureFrameCapture() override;

    // By the remote control's mode (Return, Enter, the capture buttons).
    void capture();
    void singleCapture();
    void autoCapture();
    // False (with the limit message) when `count` more frames would pass the strip's limit,
    // counting the captures not in the strip yet.
    bool validateDoCapture(qint64 count);
    // Single captures asked for and not in the strip yet.
    bool isCapturing() const { return !m_captures.empty(); }
    qsizetype pendingCaptures() const { return qsizetype(m_captures.size()); }
    // Puts the single captures asked for into the strip now (before the screen is left or a
    // run starts), waiting at most `timeoutMs`; false when some were not done by then, which
    // are dropped.
    bool finishCaptures(int timeoutMs = kFinishTimeoutMs);
    // Checks the custom field; after a correction the field shows the corrected value and
    // the answer is false.
    bool validateAutoCaptureUsingAVFoundation();
    // One frame as the strip shows it: the time of the frame taken (where it starts) and its
    // picture scaled to kThumbnailSide. Works on any thread; none when it cannot be decoded.
    struct Captured {
        CMTime time;
        QImage image;
    };
    static std::optional<Captured> captureFrame(MovieCaptureAsset* asset, const CMTime& time, bool bestFrame, int count,
                                                const QList<qint64>* capturedList);
    // Appends it to the strip, selected and focused.
    void addCaptured(const std::shared_ptr<MovieCaptureAsset>& asset, const Captured& captured);
    // Captures one frame; the time value of the frame taken, none when nothing was added.
    std::optional<qint64> doCaptureUsingAVAsset(const std::shared_ptr<MovieCaptureAsset>& asset, const CMTime& time,
                                                int count, const QList<qint64>* capturedList);
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;

    // How many neighbours on each side the best-frame choice may look at in a run.
    static int neighbourCount(bool bestFrame, qint64 captureCount, qint64 offset, qint64 step);
    // The time value the best-frame choice keeps for nominal time `time`: only frames that
    // decoded are candidates, so a broken neighbour never shifts the choice.
    static qint64 bestFrameTimeValue(MovieCaptureAsset* asset, const CMTime& time, int count,
                                     const QList<qint64>& capturedList);

    // Counts usage; may be left empty.
    std::function<void(const char*)> count;
    std::function<void()> writeCounters;

private:
    class Decoder;
    // A single capture between its press and the strip.
    struct Pending {
        std::uint64_t id = 0;
        std::shared_ptr<MovieCaptureAsset> asset;
        std::optional<CMTime> time;
        bool decoding = false;
    };
    bool bestFrameOn() const;
    void timeKnown(std::uint64_t id, const CMTime& time);
    // Hands the captures whose time is known to the decoder, in the order they were asked for.
    void decodeKnown();
    // Puts what the decoder has done into the strip.
    void takeDecoded();

    MovieCapturePlayerViewController* m_player;
    MovieCaptureThumbnailViewController* m_strip;
    std::deque<Pending> m_captures;
    std::uint64_t m_lastCapture = 0;
    // The decoder's answers reach the main thread through this object; none once it has gone.
    QObject m_receiver;
    std::unique_ptr<Decoder> m_decoder;
};
