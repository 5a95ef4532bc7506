#include "addons/moviecapture/MovieCaptureAsset.h"

#include "platform/media/MovieFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

std::shared_ptr<MovieCaptureAsset> MovieCaptureAsset::assetWithPath(const QString& path, QString* error, int timeoutMs)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // QuickTime and MPEG-4 files are read by their own container reader only, with a time
    // limit; other containers are probed.
    std::unique_ptr<platform::MovieFile> file
        = suffix == QLatin1String("mov") || suffix == QLatin1String("mp4") || suffix == QLatin1String("m4v")
              ? platform::MovieFile::openQuickTime(path, error, timeoutMs)
              : platform::MovieFile::open(path, error);
    if (!file)
        return nullptr;
    std::shared_ptr<MovieCaptureAsset> asset(new MovieCaptureAsset());
    asset->m_path = path;
    asset->m_duration = {file->durationValue(), file->timeScale(), MovieTime::kValid, 0};
    asset->m_naturalSize = QSizeF(file->naturalSize());
    asset->m_frameRate = float(file->frameRate());
    const float f = std::floor(asset->m_frameRate * 1000.0f);
    if (f > 0)
        asset->m_nominalStep = MovieTime::makeWithSeconds(1000.0 / double(f), file->timeScale()).value;
    asset->startReadingFrameTimes(file->frameTimesTask());
    asset->m_file = std::move(file);
    return asset;
}

namespace {

std::mutex gHookLock;
std::function<void(const std::atomic<bool>&)> gReadingHook;
std::function<void()> gDecodeHook;

} // namespace

void MovieCaptureAsset::setFrameTimesReadingHookForTesting(std::function<void(const std::atomic<bool>& cancelled)> hook)
{
    std::lock_guard guard(gHookLock);
    gReadingHook = std::move(hook);
}

void MovieCaptureAsset::setDecodeHookForTesting(std::function<void()> hook)
{
    std::lock_guard guard(gHookLock);
    gDecodeHook = std::move(hook);
}

void MovieCaptureAsset::startReadingFrameTimes(platform::MovieFile::FrameTimesTask task)
{
    std::function<void(const std::atomic<bool>&)> hook;
    {
        std::lock_guard guard(gHookLock);
        hook = gReadingHook;
    }
    // The worker holds no reference to the asset: the asset's destructor joins it.
    m_reader = std::thread([this, task = std::move(task), hook = std::move(hook)] {
        if (hook)
            hook(m_closing);
        std::vector<qint64> times = task(m_closing);
        {
            std::lock_guard guard(m_readingLock);
            m_frameTimes = std::move(times);
            m_frameTimesReady.store(true, std::memory_order_release);
        }
        m_readingDone.notify_all();
    });
}

bool MovieCaptureAsset::waitForFrameTimes(int timeoutMs) const
{
    std::unique_lock guard(m_readingLock);
    return m_readingDone.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return frameTimesReady(); });
}

const std::vector<qint64>& MovieCaptureAsset::frameTimes() const
{
    static const std::vector<qint64> kNone;
    return frameTimesReady() ? m_frameTimes : kNone;
}

// Each answer takes the frame times once: the reading may finish between two looks.
qint64 MovieCaptureAsset::frameCountOf(const std::vector<qint64>& times) const
{
    if (!times.empty())
        return qint64(times.size());
    // Nominal frames: those that start before the end.
    return m_nominalStep > 0 && m_duration.value > 0 ? (m_duration.value - 1) / m_nominalStep + 1 : 0;
}

qint64 MovieCaptureAsset::frameCount() const
{
    return frameCountOf(frameTimes());
}

qint64 MovieCaptureAsset::frameIndexAt(qint64 value) const
{
    const std::vector<qint64>& times = frameTimes();
    const qint64 count = frameCountOf(times);
    if (count == 0)
        return -1;
    if (times.empty())
        return std::clamp<qint64>(value / m_nominalStep, 0, count - 1);
    const auto after = std::upper_bound(times.begin(), times.end(), value);
    return after == times.begin() ? 0 : qint64(after - times.begin()) - 1;
}

qint64 MovieCaptureAsset::frameTimeAt(qint64 index) const
{
    const std::vector<qint64>& times = frameTimes();
    if (index < 0 || index >= frameCountOf(times))
        return -1;
    return times.empty() ? index * m_nominalStep : times[size_t(index)];
}

qint64 MovieCaptureAsset::frameStartAt(qint64 value) const
{
    const qint64 index = frameIndexAt(value);
    return index < 0 ? value : frameTimeAt(index);
}

MovieCaptureAsset::~MovieCaptureAsset()
{
    m_closing.store(true);
    if (m_reader.joinable())
        m_reader.join();
}

QImage MovieCaptureAsset::copyImageAtTime(const CMTime& time)
{
    if (time.value < 0 || time.timescale <= 0)
        return {};
    std::function<void()> hook;
    {
        std::lock_guard guard(gHookLock);
        hook = gDecodeHook;
    }
    if (hook)
        hook();
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_file)
        return {};
    const double target = MovieTime::seconds(time);
    // A frame a little ahead of the current one is reached by decoding forward; a seek
    // would go back to the key frame before it and decode everything again.
    const double frame = m_frameRate > 0 ? 1.0 / m_frameRate : 0.04;
    const double eps = frame / 1000.0;
    const double current = m_file->currentTime();
    if (current >= 0 && target >= current - eps && target - current < kDecodeForwardSeconds) {
        bool reached = true;
        while (m_file->currentTime() + eps < target) {
            if (!m_file->stepForward()) {
                reached = false;
                break;
            }
        }
        // Past the target: the frame wanted started before the current one (uneven frame
        // lengths), and only a seek finds it.
        if (reached && m_file->currentTime() <= target + eps)
            return m_file->currentFrame();
    }
    return m_file->frameAtTime(target);
}
