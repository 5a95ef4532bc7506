// Capturing frames of the open movie into the strip: single capture at the play position,
// and automatic capture of a series between the range knobs (all frames, a number of
// pictures, an interval in seconds or in frames), optionally replacing each frame by the
// sharpest of its neighbours. An automatic run loops on the progress window's worker thread
// and hands every frame to the main thread, which captures it and changes the strip.
#pragma once

#include "common/ui/MessageWindowWorkerArgument.h"
#include "platform/media/MovieTime.h"

#include <QList>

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

    MovieCaptureFrameCapture(MovieCapturePlayerViewController* player, MovieCaptureThumbnailViewController* strip);

    // By the remote control's mode (Return, Enter, the capture buttons).
    void capture();
    void singleCapture();
    void autoCapture();
    // False (with the limit message) when `count` more frames would pass the strip's limit.
    bool validateDoCapture(qint64 count);
    // Checks the custom field; after a correction the field shows the corrected value and
    // the answer is false.
    bool validateAutoCaptureUsingAVFoundation();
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
    bool bestFrameOn() const;

    MovieCapturePlayerViewController* m_player;
    MovieCaptureThumbnailViewController* m_strip;
};
