/*
 * Turns capture requests into strip thumbnails, with decoding kept off the main thread. A single
 * capture enters a pending queue, gets its frame time from the player, goes to the Decoder thread
 * and returns through a queued call that adds it to the strip. An automatic run first flushes that
 * queue, then loops on the progress window's worker and sends each finished picture to the main
 * thread. The pending queue and the strip belong to the main thread; the Decoder's state is the
 * part shared under a mutex. Both paths decode through the static captureFrame, which touches no
 * member.
 */
#include "addons/moviecapture/MovieCaptureFrameCapture.h"

#include "addons/moviecapture/DQZManager.h"
#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRegistrationPause.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "common/ui/MessageWindowController.h"
#include "controls/hud/GXHUDButton.h"
#include "platform/core/MainThread.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

// The thread that decodes single captures, one after another in the order they were handed
// over. It shares only its state with its owner: when the owner goes during a decode (a read
// that does not return), the thread is left to finish it and tells no one.
class MovieCaptureFrameCapture::Decoder {
public:
    // The shared pointer keeps the movie alive while its job waits or runs, even if the player has
    // let go of it.
    struct Job {
        std::uint64_t id = 0;
        std::shared_ptr<MovieCaptureAsset> asset;
        CMTime time;
    };
    // Reported for failed decodes too, with `captured` empty, so that the owner can remove the
    // matching pending entry.
    struct Done {
        std::uint64_t id = 0;
        std::shared_ptr<MovieCaptureAsset> asset;
        std::optional<Captured> captured;
    };

    // `decoded` runs on the decoding thread after each job, while its owner is there.
    explicit Decoder(std::function<void()> decoded)
        : m_state(std::make_shared<State>())
    {
        m_state->decoded = std::move(decoded);
    }
    // Never waits for a decode in progress. Whether one is running is read under the same lock
    // that sets `stopping`, so the answer cannot change in between: an idle thread wakes, sees the
    // flag and is joined quickly, while a busy one is detached. The detached thread holds its own
    // reference to the state, which therefore outlives this object.
    ~Decoder()
    {
        bool working = false;
        {
            std::lock_guard guard(m_state->mutex);
            m_state->stopping = true;
            m_state->jobs.clear();
            m_state->decoded = nullptr;
            working = m_state->working;
        }
        m_state->changed.notify_all();
        // Without a post there has been no thread to end.
        if (!m_thread.joinable())
            return;
        if (working)
            m_thread.detach();
        else
            m_thread.join();
    }

    // Starts the thread on the first job only. The notification may come before the thread exists;
    // nothing is lost, since the thread tests the queue before it sleeps. m_thread itself is not
    // guarded, so calls must come from the owner's thread.
    void post(Job job)
    {
        {
            std::lock_guard guard(m_state->mutex);
            m_state->jobs.push_back(std::move(job));
        }
        m_state->changed.notify_all();
        if (!m_thread.joinable())
            m_thread = std::thread([state = m_state] { run(*state); });
    }
    // What is done so far, in order.
    std::deque<Done> take()
    {
        // Moves the results out and leaves an empty queue, so each result is delivered once,
        // whoever asks first.
        std::lock_guard guard(m_state->mutex);
        return std::exchange(m_state->done, {});
    }
    // Waits until every job handed over is done; false when `deadline` came first.
    bool waitUntilIdle(std::chrono::steady_clock::time_point deadline)
    {
        // An empty queue is not enough: a job leaves the queue before its decoding starts, and
        // `working` covers that stretch.
        std::unique_lock guard(m_state->mutex);
        return m_state->changed.wait_until(guard, deadline,
                                           [this] { return m_state->jobs.empty() && !m_state->working; });
    }

private:
    // One condition variable serves both directions, new jobs for the worker and idleness for
    // waitUntilIdle. That is why the notifications use notify_all: waking a single waiter could
    // pick the wrong one.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Job> jobs;
        std::deque<Done> done;
        bool working = false;
        bool stopping = false;
        std::function<void()> decoded;
    };

    static void run(State& state)
    {
        for (;;) {
            Job job;
            {
                std::unique_lock guard(state.mutex);
                state.changed.wait(guard, [&] { return state.stopping || !state.jobs.empty(); });
                // Tested before the queue is touched, so a stop wins over waiting jobs.
                if (state.stopping)
                    return;
                job = std::move(state.jobs.front());
                state.jobs.pop_front();
                state.working = true;
            }
            // Decoded without the lock, so that post and take do not block for the length of a
            // decode. Single captures take the frame asked for, with the best-frame choice off.
            Done done {job.id, job.asset, captureFrame(job.asset.get(), job.time, false, 0, nullptr)};
            {
                std::lock_guard guard(state.mutex);
                // Cleared under the same lock that stores the result. Whoever sees the decoder
                // idle therefore finds the last result in take().
                state.working = false;
                if (!state.stopping) {
                    state.done.push_back(std::move(done));
                    // Called with the mutex held, so the destructor cannot clear the function in
                    // the middle of a call. In return the callback must not call post or take,
                    // which would lock the same mutex again; it should only queue a message.
                    if (state.decoded)
                        state.decoded();
                }
            }
            state.changed.notify_all();
        }
    }

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

MovieCaptureFrameCapture::MovieCaptureFrameCapture(MovieCapturePlayerViewController* player,
                                                   MovieCaptureThumbnailViewController* strip)
    : m_player(player)
    , m_strip(strip)
{
    m_decoder = std::make_unique<Decoder>([this] {
        // Queued to the receiver's thread, so the strip is changed there and not on the decoding
        // thread. Qt discards calls still queued when the receiver is destroyed.
        QMetaObject::invokeMethod(&m_receiver, [this] { takeDecoded(); }, Qt::QueuedConnection);
    });
}

// The decoder first: it stops telling the receiver before the receiver goes.
MovieCaptureFrameCapture::~MovieCaptureFrameCapture()
{
    m_decoder.reset();
}

bool MovieCaptureFrameCapture::bestFrameOn() const
{
    return m_player->remoconWindow()->bestFrameButton()->isChecked();
}

void MovieCaptureFrameCapture::capture()
{
    if (m_player->remoconWindow()->captureMode() == 1)
        autoCapture();
    else
        singleCapture();
}

// Pending captures count as if they were in the strip already. With 148 in the strip and 1
// pending, one more makes 150 and passes; two more make 151 and are refused with the message.
bool MovieCaptureFrameCapture::validateDoCapture(qint64 count)
{
    if (count + m_strip->count() + pendingCaptures() <= kMaxThumbnails)
        return true;
    MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_LIMIT_CAPTURE"));
    return false;
}

void MovieCaptureFrameCapture::singleCapture()
{
    if (!m_player->asset() || !validateDoCapture(1))
        return;
    const std::uint64_t id = ++m_lastCapture;
    // Queued before the player is asked for the time, so that timeKnown finds the entry even if
    // the answer comes at once. The asset is stored now and ties the capture to the movie open at
    // the press.
    m_captures.push_back({id, m_player->asset(), std::nullopt, false});
    m_player->updateBusyPointer();
    // The frame the steps asked for, even if it is not on the screen yet.
    m_player->whenAskedFrameKnown([this, id](const CMTime& time) { timeKnown(id, time); });
}

// An answer can come too late: the capture may have been dropped, or finishCaptures may have given
// it a time already. Both cases are ignored, so a time is set only once.
void MovieCaptureFrameCapture::timeKnown(std::uint64_t id, const CMTime& time)
{
    const auto found = std::find_if(m_captures.begin(), m_captures.end(), [id](const Pending& p) { return p.id == id; });
    if (found == m_captures.end() || found->time)
        return;
    found->time = time;
    decodeKnown();
}

void MovieCaptureFrameCapture::decodeKnown()
{
    for (Pending& capture : m_captures) {
        // Stops instead of skipping, which keeps the strip in press order. If A has no time yet
        // and B has, B waits; once A's time arrives, A and B are posted in that order.
        if (!capture.time)
            return;
        if (capture.decoding)
            continue;
        capture.decoding = true;
        m_decoder->post({capture.id, capture.asset, *capture.time});
    }
}

// Also called directly by finishCaptures, so a queued call may find nothing left to take and then
// adds nothing. A failed decode removes its pending entry without adding a thumbnail.
void MovieCaptureFrameCapture::takeDecoded()
{
    for (Decoder::Done& done : m_decoder->take()) {
        const auto found = std::find_if(m_captures.begin(), m_captures.end(),
                                        [&](const Pending& p) { return p.id == done.id; });
        // Dropped meanwhile (the screen was left without it).
        if (found == m_captures.end())
            continue;
        m_captures.erase(found);
        if (done.captured)
            addCaptured(done.asset, *done.captured);
        if (count)
            count("mcap_SingleCapture");
    }
    m_player->updateBusyPointer();
}

// Blocks the calling thread until the pending captures are settled. The order matters: every
// capture needs a time before decodeKnown can post it, and only posted jobs are covered by
// waitUntilIdle.
bool MovieCaptureFrameCapture::finishCaptures(int timeoutMs)
{
    if (m_captures.empty())
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Fixed before the player is waited for, so time spent there shortens what is left for
    // decoding.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Captures still waiting for their frame's time are told it, or take the time shown.
    m_player->waitForAskedFrameTimes();
    if (std::any_of(m_captures.begin(), m_captures.end(), [](const Pending& p) { return !p.time; })) {
        m_player->waitForAskedFrame();
        const CMTime now = m_player->currentTime();
        for (Pending& capture : m_captures) {
            if (!capture.time)
                capture.time = now;
        }
    }
    decodeKnown();
    const bool done = m_decoder->waitUntilIdle(deadline);
    // Collected by hand, because the queued calls cannot run while this thread is waiting.
    takeDecoded();
    QApplication::restoreOverrideCursor();
    if (m_captures.empty())
        return done;
    // Frames whose reading did not end in time (a stalled volume): told, not kept waiting for.
    qWarning("movie capture: %d captured frames were not read in time and are left out", int(m_captures.size()));
    // A decode still running is not interrupted. Its result will match no entry in takeDecoded and
    // be passed over there.
    m_captures.clear();
    m_player->updateBusyPointer();
    MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_CAPTURE_NOT_FINISHED"));
    return false;
}

// Checks the custom field against the unit chosen in the popup; the all-frames mode has no field
// to check. Each case only fills in a message and a replacement text, and the alert and the
// correction follow once at the end.
bool MovieCaptureFrameCapture::validateAutoCaptureUsingAVFoundation()
{
    MovieCaptureRemoconWindow* remote = m_player->remoconWindow();
    if (remote->captureFrameMode() == 0)
        return true;
    const qint64 step = m_player->frameStep();
    const qint32 timescale = m_player->duration().timescale;
    const qint64 span = remote->captureEndTime() - remote->captureStartTime();
    QLineEdit* field = remote->customFrameText();
    bool ok = false;
    double x = field->text().trimmed().toDouble(&ok);
    // Text that is no number, or an infinite one, counts as 0 and so falls under the lower limits
    // below.
    if (!ok || !std::isfinite(x))
        x = 0;
    QString message;
    QString corrected;
    switch (remote->customFramePopupButton()->currentIndex()) {
    case 0:
        if (x < 1) {
            message = QStringLiteral("IDS_MSG_INVALID_CAPTURENUM");
            corrected = QStringLiteral("1");
        } else if (x > kMaxThumbnails) {
            message = QStringLiteral("IDS_MSG_INVALID_CAPTURENUM");
            corrected = QString::number(kMaxThumbnails);
        }
        break;
    case 1: {
        // Both limits are in seconds. With timescale 600, a span of 3000 and a step of 20, the
        // longest interval is 5.000 and the shortest 0.0333, which is corrected to 0.034. The
        // short test comes second, so it wins when the range is shorter than one frame.
        const double longest = timescale > 0 ? double(span) / timescale : 0.0;
        const double shortest = timescale > 0 ? double(step) / timescale : 0.0;
        if (x > longest) {
            message = QStringLiteral("IDS_MSG_INVALID_TIME_LONG");
            corrected = QString::number(longest, 'f', 3);
        }
        if (x < shortest) {
            // Rounded up to the field's three decimals, so that the value is at least a frame.
            message = QStringLiteral("IDS_MSG_INVALID_TIME_SHORT");
            corrected = QString::number(std::ceil(shortest * 1000.0) / 1000.0, 'f', 3);
        }
        break;
    }
    case 2: {
        const qint64 most = std::max<qint64>(remote->captureFrameSpan(), 0);
        if (x > double(most)) {
            message = QStringLiteral("IDS_MSG_INVALID_FRAME_NUM");
            corrected = QString::number(most);
        }
        if (x < 1) {
            message = QStringLiteral("IDS_MSG_INVALID_FRAME_MIN");
            corrected = QStringLiteral("1");
        }
        break;
    }
    default: break;
    }
    if (message.isEmpty())
        return true;
    MovieCaptureUtility::showAlertDialog(message);
    field->setText(corrected);
    remote->updateAutoCaptureFrameCount();
    return false;
}

// The steps depend on their order: the field is validated first, then pending singles are flushed,
// and only then is the count read and held against the limit. The run goes ahead even if some
// singles were dropped by the flush.
void MovieCaptureFrameCapture::autoCapture()
{
    if (!m_player->asset() || !validateAutoCaptureUsingAVFoundation())
        return;
    // Single captures asked for before come first in the strip.
    finishCaptures();
    MovieCaptureRemoconWindow* remote = m_player->remoconWindow();
    const qint64 n = remote->countOfAutoCapture();
    if (n <= 0 || !validateDoCapture(n))
        return;
    // The worker gets its range by value, in time units or, with offsetInFrames, with the offset
    // as a number of frames.
    CaptureInfo info;
    info.startTimeValue = remote->captureStartTime();
    info.captureCount = n;
    info.offset = remote->captureFrameOffset();
    info.offsetInFrames = remote->countsFrames();
    MessageWindowController progress;
    progress.setParentWindow(m_player->view() ? m_player->view()->window() : nullptr);
    progress.showIndicator(true);
    progress.setIndicatorMinValue(0);
    progress.setIndicatorMaxValue(double(n));
    progress.runModalWithDelegate(this, info);
    if (!count)
        return;
    count("mcap_AutoFrameCapture");
    if (bestFrameOn())
        count("mcap_AutoFrameCapture_AssistOn");
    if (remote->captureFrameMode() == 0) {
        count("mcap_AutoFrameCapture_AllFrames");
    } else {
        static const char* const byUnit[] = {"mcap_AutoFrameCapture_Frames", "mcap_AutoFrameCapture_SecInt",
                                             "mcap_AutoFrameCapture_FrameInt"};
        // The table follows the popup's order: pictures, seconds, frames. Any other index, such as
        // -1 for no choice, is not counted.
        const int unit = remote->customFramePopupButton()->currentIndex();
        if (unit >= 0 && unit < 3)
            count(byUnit[unit]);
    }
    if (writeCounters)
        writeCounters();
}

// Keeps the search within the gap to the next capture, with 5 as the upper limit. An offset of 10
// with a step of 2 gives 10 / 2 - 1 = 4, and an offset of 100 is cut from 49 to 5. In a run
// counted in frames the step is 1, so an offset of 3 gives 2. A lone capture has no neighbouring
// capture to respect and gets 5.
int MovieCaptureFrameCapture::neighbourCount(bool bestFrame, qint64 captureCount, qint64 offset, qint64 step)
{
    if (!bestFrame || captureCount < 2)
        return 5;
    // A movie without a frame step has no neighbours to look at.
    if (step <= 0)
        return -1;
    return int(std::min<qint64>(offset / step - 1, 5));
}

// Falls back to the nominal time whenever there are no candidates, nothing decodes or no valid
// index is chosen, so the caller always gets a usable value.
qint64 MovieCaptureFrameCapture::bestFrameTimeValue(MovieCaptureAsset* asset, const CMTime& time, int count,
                                                    const QList<qint64>& capturedList)
{
    const QList<qint64> times =
        MovieCaptureUtility::frontAndRearFrameTimesUsingAVAset(asset, time, count, &capturedList);
    if (times.isEmpty())
        return time.value;
    QList<qint64> kept;
    const QList<QImage> images = MovieCaptureUtility::imagesOfTimesUsingAVAsset(asset, times, &kept);
    if (images.isEmpty())
        return time.value;
    // `kept` runs parallel to `images`, so an index into one is valid for the other. With kept
    // times 100, 120 and 140 and a nominal time inside the frame starting at 120, main is 1; a
    // choice of 2 returns 140. If the nominal frame did not decode, the first picture takes its
    // role.
    const qsizetype main = kept.indexOf(asset->frameStartAt(time.value));
    const int best = DQZManager::dqzBestFrame(images, main < 0 ? 0 : int(main));
    if (best < 0 || best >= kept.size())
        return time.value;
    return kept.at(best);
}

std::optional<MovieCaptureFrameCapture::Captured> MovieCaptureFrameCapture::captureFrame(MovieCaptureAsset* asset,
                                                                                         const CMTime& time, bool bestFrame,
                                                                                         int count,
                                                                                         const QList<qint64>* capturedList)
{
    if (!asset)
        return std::nullopt;
    CMTime chosen = time;
    if (bestFrame)
        chosen.value = bestFrameTimeValue(asset, time, count, capturedList ? *capturedList : QList<qint64>());
    // A still carries the time its frame starts, so that its name and date say that frame.
    chosen.value = asset->frameStartAt(chosen.value);
    const QImage image = MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset, chosen);
    if (image.isNull())
        return std::nullopt;
    // The longer side becomes 144 and the other follows the proportions: 1920 x 1080 gives 144 x
    // 81.
    const QImage small = image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (small.isNull())
        return std::nullopt;
    return Captured {chosen, small};
}

void MovieCaptureFrameCapture::addCaptured(const std::shared_ptr<MovieCaptureAsset>& asset, const Captured& captured)
{
    auto thumbnail = std::make_shared<MovieCaptureThumbnail>();
    thumbnail->setCaptureImage(captured.image);
    thumbnail->setCurrentTime(captured.time);
    thumbnail->setAsset(asset);
    m_strip->addThumbnail(thumbnail, true, true);
}

// Decodes and adds in one go on the calling thread, so it blocks for the whole decode. The
// returned value is the start of the frame taken, which can differ from the time asked for.
std::optional<qint64> MovieCaptureFrameCapture::doCaptureUsingAVAsset(const std::shared_ptr<MovieCaptureAsset>& asset,
                                                                      const CMTime& time, int count,
                                                                      const QList<qint64>* capturedList)
{
    const bool bestFrame = m_player->remoconWindow()->captureMode() == 1 && bestFrameOn();
    const std::optional<Captured> captured = captureFrame(asset.get(), time, bestFrame, count, capturedList);
    if (!captured)
        return std::nullopt;
    addCaptured(asset, *captured);
    return captured->time.value;
}

// Runs on the progress window's worker thread. Player and remote are read once in a block on the
// main thread, and later only finished pictures go back there. An argument of another type makes
// any_cast return null and ends the run before it starts.
void MovieCaptureFrameCapture::messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args)
{
    const auto* info = std::any_cast<CaptureInfo>(&args->argument());
    if (!info)
        return;
    // Held by scope, so it lasts for the whole run and ends on the early returns as well.
    const MovieCaptureRegistrationPause pause;
    std::shared_ptr<MovieCaptureAsset> asset;
    CMTime templ;
    bool bestFrame = false;
    bool choose = false;
    qint64 step = 0;
    // The remote does not change during the run: its window waits behind the progress window.
    platform::MainThread::run([&] {
        // The copied shared pointer keeps the movie alive for the rest of the run.
        asset = m_player->asset();
        templ = m_player->duration();
        bestFrame = bestFrameOn();
        choose = bestFrame && m_player->remoconWindow()->captureMode() == 1;
        step = m_player->frameStep();
    });
    // A run in frames steps through the movie's own frames, never by a nominal frame length.
    const int neighbours = neighbourCount(bestFrame, info->captureCount, info->offset, info->offsetInFrames ? 1 : step);
    if (!asset)
        return;
    // Frame runs count from the frame that contains the start time. With first frame 10 and offset
    // 3 the run takes frames 10, 13 and 16.
    const qint64 firstFrame = asset->frameIndexAt(info->startTimeValue);
    QList<qint64> captured;
    for (qint64 i = 0; i < info->captureCount; ++i) {
        // Checked between frames, so a cancel lets the current frame finish, and the pictures
        // already added stay in the strip.
        if (args->canceled())
            break;
        controller->setTitle(QString(),
                             MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_PROGRESS_MSG_PROCESSING2"),
                                                                            QString::number(i + 1),
                                                                            QString::number(info->captureCount)),
                             QString());
        // In time units the positions are multiples from the start: start 600 and offset 300 give
        // 600, 900, 1200. Either way a negative result is not decoded.
        const qint64 t = info->offsetInFrames ? asset->frameTimeAt(firstFrame + i * info->offset)
                                              : info->startTimeValue + i * info->offset;
        const CMTime time {t, templ.timescale, templ.flags, templ.epoch};
        // Decoded here; only the strip changes on the main thread.
        std::optional<Captured> taken;
        if (t >= 0)
            taken = captureFrame(asset.get(), time, choose, neighbours, &captured);
        if (taken)
            platform::MainThread::run([&] { addCaptured(asset, *taken); });
        captured.append(taken ? taken->time.value : 0);
        // Moves on for frames that could not be taken too, so a full run reaches the maximum set
        // in autoCapture.
        controller->incrementIndicator();
    }
}
