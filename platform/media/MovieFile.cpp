#include "platform/media/MovieFile.h"

#include "platform/core/RegularFile.h"
#include "platform/media/FFmpegLibraries.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTransform>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

namespace platform {

namespace {

const ffmpeg::Functions& ff()
{
    return ffmpeg::functions();
}

Q_LOGGING_CATEGORY(lcFfmpeg, "lumeno.media.ffmpeg")

// FFmpeg's messages join the program's own log, where the program decides what is shown,
// instead of going to stderr of the whole process by themselves.
void forwardLog(void* context, int level, const char* format, va_list arguments)
{
    if (level > ff().av_log_get_level())
        return;
    thread_local int printPrefix = 1;
    char line[1024];
    ff().av_log_format_line2(context, level, format, arguments, line, int(sizeof line), &printPrefix);
    const QByteArray text = QByteArray(line).trimmed();
    if (!text.isEmpty())
        qCWarning(lcFfmpeg, "%s", text.constData());
}

void quietLibrariesOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Only errors: FFmpeg's informational chatter is of no use to anyone here.
        if (ff().av_log_get_level() > AV_LOG_ERROR)
            ff().av_log_set_level(AV_LOG_ERROR);
        ff().av_log_set_callback(forwardLog);
    });
}

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff().av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// Opens the container as this layer reads movies: through the file protocol only and, for a
// QuickTime or MPEG-4 movie, by that reader alone without following references to other
// files. On failure the context is freed and null.
int openContainer(AVFormatContext** format, const QString& path, bool quickTime, const AVIOInterruptCB& interrupt)
{
    *format = ff().avformat_alloc_context();
    if (!*format)
        return AVERROR(ENOMEM);
    (*format)->interrupt_callback = interrupt;
    AVDictionary* options = nullptr;
    ff().av_dict_set(&options, "protocol_whitelist", "file", 0);
    const AVInputFormat* container = nullptr;
    if (quickTime) {
        container = ff().av_find_input_format("mov");
        ff().av_dict_set(&options, "enable_drefs", "0", 0);
        ff().av_dict_set(&options, "use_absolute_path", "0", 0);
    }
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int result = ff().avformat_open_input(format, url.constData(), container, &options);
    ff().av_dict_free(&options);
    return result;
}

// Frame threads decode several frames at once, which pays for the heavy codecs of camera
// movies at every size. MPEG-4 Part 2 (DivX, Xvid) below HD decodes a frame in a fraction of
// a millisecond: there the threads' hand-offs cost more than they give, and packed B-frames
// serialise them besides (measured twice as slow as one thread); it has no slice threads,
// so it decodes on one.
bool wantsFrameThreads(AVCodecID codec, int width, int height)
{
    const bool light = codec == AV_CODEC_ID_MPEG4 || codec == AV_CODEC_ID_MSMPEG4V3 || codec == AV_CODEC_ID_MSMPEG4V2
                       || codec == AV_CODEC_ID_H263;
    return !light || qint64(width) * height >= qint64(1280) * 720;
}

// A picture for libswscale to write into. Its colour converters write whole blocks of 16
// pixels (64 bytes; 128 bytes leaves room for wider ones), so a row that ends inside a block
// is written past its end: each row is padded to a whole number of blocks, and the buffer
// ends with a spare block. The padding is cleared, so that nothing reads undefined bytes.
// `spareRows` more rows are written past the picture's last, and not shown.
QImage paddedImage(int width, int height, int spareRows = 0)
{
    constexpr size_t block = 128;
    const size_t stride = (size_t(width) * 4 + block - 1) / block * block;
    const size_t rows = size_t(height) + size_t(std::max(0, spareRows));
    if (width <= 0 || height <= 0 || stride > size_t(std::numeric_limits<int>::max())
        || rows > (size_t(std::numeric_limits<qsizetype>::max()) - block) / stride)
        return {};
    const size_t bytes = stride * rows + block;
    auto* data = static_cast<uchar*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64));
    if (!data)
        return {};
    const size_t used = size_t(width) * 4;
    if (used < stride) {
        for (int row = 0; row < height; ++row)
            std::memset(data + size_t(row) * stride + used, 0, stride - used);
    }
    std::memset(data + stride * size_t(height), 0, stride * (rows - size_t(height)) + block);
    QImage image(data, width, height, qsizetype(stride), QImage::Format_RGB32, [](void* p) { std::free(p); }, data);
    if (image.isNull())
        std::free(data);
    return image;
}

// What a reading of the frame times needs of an opened movie, copied so that the reading can
// run on another thread while the movie decodes, or after it has gone.
struct FrameTimesSource {
    QString path;
    bool quickTime = false;
    int stream = -1;
    int64_t startPts = 0;
    AVRational timeBase {1, 1};
    int timeoutMs = 0;
    // A packet marked as discarded that is shown all the same (State::keptPastEditPts).
    int64_t keptPts = AV_NOPTS_VALUE;
};

// Whether a packet of the picture track is one of the frames shown: not one the container marks
// as discarded (before an edit's start, past its end), unless it is the frame an edit list cut
// short by its rounding that is kept.
bool isShown(const AVPacket* packet, int64_t keptPts)
{
    return !(packet->flags & AV_PKT_FLAG_DISCARD) || (keptPts != AV_NOPTS_VALUE && packet->pts == keptPts);
}

// Ends a reading at its time limit or when its caller cancels it.
struct ReadingStop {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    const std::atomic<bool>* cancelled = nullptr;

    bool stopped() const
    {
        return (cancelled && cancelled->load(std::memory_order_relaxed)) || std::chrono::steady_clock::now() > deadline;
    }
    static int interrupted(void* opaque) { return static_cast<const ReadingStop*>(opaque)->stopped() ? 1 : 0; }
};

// The frame times from a second reading of the container, so that the decoder's place is
// kept; bounded by the open's time limit. Empty when the packets carry no times or the
// reading was stopped.
std::vector<qint64> readFrameTimes(const FrameTimesSource& source, const std::atomic<bool>* cancelled)
{
    ReadingStop stop;
    stop.cancelled = cancelled;
    if (source.timeoutMs > 0)
        stop.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(source.timeoutMs);
    std::vector<qint64> times;
    AVFormatContext* scan = nullptr;
    AVPacket* scanned = ff().av_packet_alloc();
    // The same reader numbers the streams of the same file the same way.
    if (scanned && openContainer(&scan, source.path, source.quickTime, {&ReadingStop::interrupted, &stop}) >= 0
        && unsigned(source.stream) < scan->nb_streams) {
        for (unsigned i = 0; i < scan->nb_streams; ++i)
            scan->streams[i]->discard = int(i) == source.stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        bool timed = true;
        bool cut = false;
        for (;;) {
            if (stop.stopped()) {
                cut = true;
                break;
            }
            if (const int result = ff().av_read_frame(scan, scanned); result < 0) {
                cut = result == AVERROR_EXIT;
                break;
            }
            if (scanned->stream_index == source.stream && isShown(scanned, source.keptPts)) {
                // Without presentation times (an AVI of packed B-frames) the decoder's own
                // guesses differ from the packets' order: no list is better than a wrong one.
                timed = timed && scanned->pts != AV_NOPTS_VALUE;
                if (timed && scanned->pts >= source.startPts)
                    times.push_back(qint64(scanned->pts - source.startPts) * source.timeBase.num);
            }
            ff().av_packet_unref(scanned);
        }
        // A reading cut short leaves no list rather than part of one.
        if (!timed || cut) {
            times.clear();
        } else {
            std::sort(times.begin(), times.end());
            times.erase(std::unique(times.begin(), times.end()), times.end());
        }
    }
    ff().av_packet_free(&scanned);
    ff().avformat_close_input(&scan);
    return times;
}

// Marks a frame's picture as a copy made for keeping (HeldFrame), not the decoder's.
const char kKeptMark = 0;

// A decoded frame kept for steps: a copy of its own of the decoder's picture.
struct HeldFrame {
    AVFrame* frame = nullptr;
    double time = 0;
};

void release(std::deque<HeldFrame>& frames)
{
    for (HeldFrame& held : frames)
        ff().av_frame_free(&held.frame);
    frames.clear();
}

} // namespace

struct MovieFile::State {
    // The frames just before a given one, decoded on a thread of its own from a reading of the
    // movie of its own, so that steps back find them ready (keepFramesForSteps).
    struct BackFill {
        std::thread thread;
        std::mutex mutex;
        std::condition_variable doneChanged;
        bool done = true;
        // The frames are those before this time (seconds), oldest first.
        double before = -1;
        std::deque<HeldFrame> frames;
        // Ends the fill under way (at its next packet); set for good when the movie goes.
        std::atomic<bool> cancelled {false};
        // Opened by the first fill, on its thread.
        std::unique_ptr<MovieFile> reader;

        ~BackFill()
        {
            cancelled = true;
            if (thread.joinable())
                thread.join();
            release(frames);
        }
    };

    QString path;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* current = nullptr;
    AVFrame* pending = nullptr;  // decoded past a seek target, not yet current
    SwsContext* scaler = nullptr;
    int stream = -1;
    AVRational timeBase {1, 1};
    int64_t startPts = 0;
    int rotation = 0;
    QSize storedDisplaySize;  // pixel aspect applied, not yet turned
    bool hasCurrent = false;
    bool hasPending = false;
    bool draining = false;
    bool ended = false;
    double currentTime = -1;
    bool encrypted = false;
    bool quickTime = false;
    int timeoutMs = 0;
    // The end of the last frame where it lies past the told length (findPictureEnd), in ticks
    // from the start; -1 otherwise.
    int64_t pictureEndTicks = -1;
    // The presentation time of the last frame where the edit list ends inside the frame before
    // it, which the container then marks as discarded (findPictureEnd); none otherwise.
    int64_t keptPastEditPts = AV_NOPTS_VALUE;
    bool frameTimesRead = false;
    std::vector<qint64> frameTimes;
    // Opening gives up at its deadline (none: no limit).
    ReadingStop opening;
    // Frames kept for steps (keepFramesForSteps): those just before the current one, oldest
    // first, and those just after it that steps back went past, nearest first (a pending
    // frame follows them). At most heldLimit behind and half as many ahead.
    bool keepsFrames = false;
    size_t heldLimit = 0;
    qint64 keptBytes = 0;
    std::deque<HeldFrame> behind;
    std::deque<HeldFrame> ahead;
    // Frames ahead were let go: the decoder no longer follows them, and the frame after them
    // (starting at resumeTime) is found by a seek.
    bool resumeBySeek = false;
    double resumeTime = 0;
    // The decoder has been taken back to the key frame before resumeTime (refillAhead): the
    // frames it decodes from there go on after those kept ahead.
    bool resuming = false;
    std::unique_ptr<BackFill> backFill;
    // The pictures given and the frames kept for steps fit inside this (empty: the natural
    // size): a player's frames at the size it shows them, so that a 4K movie's steps keep as
    // many frames as a small one's.
    QSize bound;
    SwsContext* shrinker = nullptr;

    ~State()
    {
        backFill.reset();
        release(behind);
        release(ahead);
        ff().sws_freeContext(scaler);
        ff().sws_freeContext(shrinker);
        ff().av_frame_free(&current);
        ff().av_frame_free(&pending);
        ff().av_packet_free(&packet);
        ff().avcodec_free_context(&codec);
        ff().avformat_close_input(&format);
    }

    double secondsOf(const AVFrame* frame) const
    {
        int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            pts = frame->pts;
        if (pts == AV_NOPTS_VALUE)
            return currentTime < 0 ? 0.0 : currentTime + frameDuration();
        return double(pts - startPts) * av_q2d(timeBase);
    }

    double frameDuration() const
    {
        const AVRational rate = format->streams[stream]->avg_frame_rate;
        return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25.0;
    }

    // The next decoded frame into `out`; false at the end or on an error.
    bool decodeInto(AVFrame* out)
    {
        if (ended)
            return false;
        for (;;) {
            int result = ff().avcodec_receive_frame(codec, out);
            if (result == 0)
                return true;
            if (result != AVERROR(EAGAIN)) {
                ended = true;
                return false;
            }
            if (draining) {
                ended = true;
                return false;
            }
            result = ff().av_read_frame(format, packet);
            if (result < 0) {
                ff().avcodec_send_packet(codec, nullptr);
                draining = true;
                continue;
            }
            if (packet->stream_index == stream) {
                // The decoder drops the frame of a packet marked as discarded.
                if (keptPastEditPts != AV_NOPTS_VALUE && packet->pts == keptPastEditPts)
                    packet->flags &= ~AV_PKT_FLAG_DISCARD;
                ff().avcodec_send_packet(codec, packet);
            }
            ff().av_packet_unref(packet);
        }
    }

    // The size pictures are given at, before the turn: the natural size, or within the bound.
    QSize pictureSize() const
    {
        const QSize natural = storedDisplaySize;
        if (bound.isEmpty())
            return natural;
        const QSize box = rotation % 180 ? bound.transposed() : bound;
        if (natural.width() <= box.width() && natural.height() <= box.height())
            return natural;
        return natural.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(2, 2));
    }

    // The size of a frame kept for steps: the picture's size, never larger than decoded.
    QSize keptFrameSize() const
    {
        const AVCodecParameters* p = format->streams[stream]->codecpar;
        const QSize picture = pictureSize();
        return qint64(picture.width()) * picture.height() < qint64(p->width) * p->height ? picture
                                                                                      : QSize(p->width, p->height);
    }
    bool shrinksKeptFrames() const
    {
        const AVCodecParameters* p = format->streams[stream]->codecpar;
        return keptFrameSize() != QSize(p->width, p->height);
    }
    qint64 keptFrameBytes() const
    {
        const AVCodecParameters* p = format->streams[stream]->codecpar;
        const QSize size = keptFrameSize();
        const int bytes = shrinksKeptFrames() ? ff().av_image_get_buffer_size(AV_PIX_FMT_YUV420P, size.width(), size.height(), 1)
                                              : ff().av_image_get_buffer_size(AVPixelFormat(p->format), p->width, p->height, 1);
        return bytes > 0 ? bytes : std::max<qint64>(1, qint64(size.width()) * size.height() * 3);
    }

    // libswscale turns 4:2:0 into RGB of the same size by its fast converter only for an even
    // number of rows; an odd number (a picture bound of 443 rows) goes through the general
    // scaler, thirty times slower. So a kept 4:2:0 frame of odd height has a row more, the
    // last one repeated, and is converted with it (toImage), that row left unshown.
    static bool hasSpareRow(const AVFrame* frame)
    {
        return frame->opaque == static_cast<const void*>(&kKeptMark) && frame->format == AV_PIX_FMT_YUV420P
               && (frame->height & 1);
    }
    bool allocateKept(AVFrame* frame)
    {
        const int rows = frame->height;
        if (frame->format == AV_PIX_FMT_YUV420P)
            frame->height = rows + (rows & 1);
        const bool made = ff().av_frame_get_buffer(frame, 0) >= 0;
        frame->height = rows;
        return made;
    }
    static void repeatLastRow(AVFrame* frame)
    {
        // The chroma rows of 4:2:0 already cover the spare one.
        if (hasSpareRow(frame) && frame->data[0])
            std::memcpy(frame->data[0] + qsizetype(frame->linesize[0]) * frame->height,
                        frame->data[0] + qsizetype(frame->linesize[0]) * (frame->height - 1), size_t(frame->width));
    }

    // A frame to keep: a copy of `frame` of its own, so that the decoder's pictures are given
    // back at once (holding dozens of them made it write each new frame into memory long out
    // of the cache); larger than the picture is shown, a copy at that size in 4:2:0, so that a
    // 4K movie's frames take no more than a small one's. `frame` is emptied; none (null) when
    // no copy can be made.
    HeldFrame hold(AVFrame* frame, double time)
    {
        HeldFrame held {ff().av_frame_alloc(), time};
        const QSize size = keptFrameSize();
        if (held.frame && frame->opaque == static_cast<const void*>(&kKeptMark) && QSize(frame->width, frame->height) == size) {
            // Kept before (stepped over and kept again): already a copy of its own.
            ff().av_frame_move_ref(held.frame, frame);
        } else if (held.frame && shrinksKeptFrames()) {
            held.frame->format = AV_PIX_FMT_YUV420P;
            held.frame->opaque = const_cast<char*>(&kKeptMark);
            held.frame->width = size.width();
            held.frame->height = size.height();
            // The colours are read as the decoded frame's: its matrix (told, or guessed from its
            // own height) and range.
            const int space = frame->colorspace;
            held.frame->colorspace = space == AVCOL_SPC_UNSPECIFIED || space == AVCOL_SPC_RGB
                                         ? (frame->height >= 720 ? AVCOL_SPC_BT709 : AVCOL_SPC_BT470BG)
                                         : frame->colorspace;
            held.frame->color_range = frame->color_range == AVCOL_RANGE_JPEG ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
            shrinker = ff().sws_getCachedContext(shrinker, frame->width, frame->height, AVPixelFormat(frame->format),
                                                 size.width(), size.height(), AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                                 nullptr, nullptr);
            bool made = shrinker && allocateKept(held.frame);
            if (made) {
                const int full = held.frame->color_range == AVCOL_RANGE_JPEG;
                const int* same = ff().sws_getCoefficients(SWS_CS_DEFAULT);
                ff().sws_setColorspaceDetails(shrinker, same, full, same, full, 0, 1 << 16, 1 << 16);
                made = ff().sws_scale(shrinker, frame->data, frame->linesize, 0, frame->height, held.frame->data,
                                      held.frame->linesize) > 0;
                repeatLastRow(held.frame);
            }
            if (!made)
                ff().av_frame_free(&held.frame);
        } else if (held.frame) {
            held.frame->format = frame->format;
            held.frame->opaque = const_cast<char*>(&kKeptMark);
            held.frame->width = frame->width;
            held.frame->height = frame->height;
            held.frame->colorspace = frame->colorspace;
            held.frame->color_range = frame->color_range;
            held.frame->sample_aspect_ratio = frame->sample_aspect_ratio;
            if (!allocateKept(held.frame) || ff().av_frame_copy(held.frame, frame) < 0)
                ff().av_frame_free(&held.frame);
            else
                repeatLastRow(held.frame);
        }
        ff().av_frame_unref(frame);
        return held;
    }

    // Where frames are kept at a smaller size, the current one becomes its kept copy before it
    // is shown: shrinking it in 4:2:0 and turning that into RGB of the same size takes a sixth
    // of the time the general scaler takes for both at once, and it is kept as it is shown.
    void shrinkCurrent()
    {
        if (!keepsFrames || !hasCurrent || !shrinksKeptFrames() || current->opaque == static_cast<const void*>(&kKeptMark))
            return;
        HeldFrame held = hold(current, currentTime);
        if (held.frame) {
            ff().av_frame_move_ref(current, held.frame);
            ff().av_frame_free(&held.frame);
        } else {
            hasCurrent = false;
        }
    }

    // The current frame moves to the frames kept behind it (the oldest go past the limit, or
    // past `limit` when that is lower); `current` is left empty.
    void keepCurrentBehind(size_t limit = std::numeric_limits<size_t>::max())
    {
        if (!keepsFrames || !hasCurrent)
            return;
        HeldFrame held = hold(current, currentTime);
        if (!held.frame)
            return;
        behind.push_back(held);
        while (behind.size() > std::min(heldLimit, limit)) {
            ff().av_frame_free(&behind.front().frame);
            behind.pop_front();
        }
    }

    void forgetKeptFrames()
    {
        release(behind);
        release(ahead);
        resumeBySeek = false;
        resuming = false;
    }

    bool next()
    {
        if (ahead.empty() && resumeBySeek) {
            // What lies beyond was let go while stepping back: the decoder finds it again from
            // its key frame, the frames before it kept as they are.
            while (ahead.empty() && refillAhead(true)) {
            }
        }
        if (!ahead.empty()) {
            keepCurrentBehind();
            ff().av_frame_unref(current);
            ff().av_frame_move_ref(current, ahead.front().frame);
            currentTime = ahead.front().time;
            ff().av_frame_free(&ahead.front().frame);
            ahead.pop_front();
            hasCurrent = true;
            return true;
        }
        if (resumeBySeek) {
            // It could not be found that way: by a seek.
            const double resume = resumeTime;
            resumeBySeek = false;
            return seekTo(resume);
        }
        keepCurrentBehind();
        if (hasPending) {
            std::swap(current, pending);
            ff().av_frame_unref(pending);
            hasPending = false;
        } else {
            ff().av_frame_unref(current);
            if (!decodeInto(current)) {
                hasCurrent = false;
                return false;
            }
        }
        currentTime = secondsOf(current);
        hasCurrent = true;
        return true;
    }

    // An exact seek keeps the last frames on its way for the steps back that follow it: as many
    // as a held key passes (kHeldKeyRate steps a second) while the fill's thread decodes those
    // before them, reckoned from the seek's own pace of decoding, with half again to spare; 8 at
    // least, and within the limit. (A light movie keeps few, and its seek copies little; a 4K
    // one, whose frames before take long, many.)
    static constexpr size_t kKeptOnSeek = 0;
    static constexpr size_t kKeptOnSeekAtLeast = 8;
    static constexpr double kHeldKeyRate = 30.0;

    size_t aheadLimit() const { return std::max<size_t>(1, heldLimit / 2); }

    // Takes the decoder back to the key frame at or before `seconds` and decodes its first
    // frame into `pending`; the frames kept are left as they are. Demuxers land at or before
    // the key frame asked for, but some only roughly: it steps further back until the first
    // frame decoded lies at or before `seconds`.
    bool decodeFromKeyFrameBefore(double seconds)
    {
        const double eps = frameDuration() / 1000.0;
        for (double back : {0.0, 1.0, 4.0, 16.0, -1.0}) {
            const double from = back < 0 ? 0.0 : std::max(0.0, seconds - back);
            const int64_t ts = startPts + int64_t(std::floor(from / av_q2d(timeBase)));
            if (ff().av_seek_frame(format, stream, ts, AVSEEK_FLAG_BACKWARD) < 0
                && (back >= 0 || ff().avformat_seek_file(format, stream, INT64_MIN, startPts, startPts, 0) < 0))
                continue;
            ff().avcodec_flush_buffers(codec);
            draining = ended = hasPending = false;
            ff().av_frame_unref(pending);
            if (!decodeInto(pending))
                continue;
            if (secondsOf(pending) > seconds + eps && from > 0.0)
                continue;  // landed too late; go further back
            hasPending = true;
            return true;
        }
        return false;
    }

    // Frames on the way to the target are kept for steps back, at most `keptOnTheWay` of them
    // (only those that can be among the last are copied).
    bool seekTo(double seconds, size_t keptOnTheWay = std::numeric_limits<size_t>::max())
    {
        const double eps = frameDuration() / 1000.0;
        forgetKeptFrames();
        hasCurrent = false;
        currentTime = -1;
        ff().av_frame_unref(current);
        if (!decodeFromKeyFrameBefore(seconds))
            return false;
        std::swap(current, pending);
        hasPending = false;
        currentTime = secondsOf(current);
        hasCurrent = true;
        // A frame that starts at the target is the one shown there: no need to decode the
        // next one to learn where this one ends.
        if (std::abs(currentTime - seconds) <= eps)
            return true;
        const bool byPace = keptOnTheWay == kKeptOnSeek;
        size_t kept = std::min(heldLimit, byPace ? kKeptOnSeekAtLeast : keptOnTheWay);
        const double keyFrame = currentTime;
        const auto began = std::chrono::steady_clock::now();
        int decoded = 0;
        for (;;) {
            ff().av_frame_unref(pending);
            if (!decodeInto(pending)) {
                // The last frame is current; it is shown until its own end.
                double end = currentTime + frameDuration();
                if (pictureEndTicks > 0)
                    end = std::max(end, double(pictureEndTicks) * av_q2d(timeBase));
                return seconds < end + eps;
            }
            const double t = secondsOf(pending);
            if (t > seconds + eps) {
                hasPending = true;
                return true;
            }
            if (byPace && ++decoded % 4 == 0) {
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                if (elapsed > 0) {
                    const double rate = decoded / elapsed;
                    const double distance = (seconds - keyFrame) / frameDuration();
                    const double need = 1.5 * kHeldKeyRate * distance / (rate + kHeldKeyRate);
                    kept = std::clamp<size_t>(size_t(std::ceil(need)), std::min(heldLimit, kKeptOnSeekAtLeast), heldLimit);
                }
            }
            // The frames on the way to the target are the ones a step back shows.
            if (currentTime >= seconds - (double(kept) + 2.0) * frameDuration())
                keepCurrentBehind(kept);
            std::swap(current, pending);
            currentTime = t;
            if (std::abs(t - seconds) <= eps)
                return true;
        }
    }

    // Finds again the frames after those kept ahead that were let go (resumeBySeek): the
    // decoder goes back to the key frame before them and decodes on, the frames from
    // resumeTime on joining those ahead up to their limit; from there the decoder follows them
    // again. One frame's work when `oneFrame`, else all of it; false when nothing (more) is
    // to be done this way.
    bool refillAhead(bool oneFrame)
    {
        const double eps = frameDuration() / 1000.0;
        while (keepsFrames && resumeBySeek && hasCurrent) {
            if (!resuming) {
                if (!decodeFromKeyFrameBefore(resumeTime))
                    return false;  // left to a seek
                resuming = true;
            } else {
                ff().av_frame_unref(pending);
                hasPending = decodeInto(pending);
            }
            if (!hasPending) {
                // Past the last frame: those kept ahead are all there are.
                resumeBySeek = resuming = false;
                return false;
            }
            hasPending = false;
            const double t = secondsOf(pending);
            if (t > resumeTime - eps) {
                HeldFrame held = hold(pending, t);
                if (!held.frame) {
                    resuming = false;
                    return false;
                }
                ahead.push_back(held);
                resumeTime = t + eps;
                if (ahead.size() >= aheadLimit()) {
                    resumeBySeek = resuming = false;
                    return false;
                }
            } else {
                ff().av_frame_unref(pending);
            }
            if (oneFrame)
                return true;
        }
        return false;
    }

    bool previous()
    {
        if (!hasCurrent || currentTime <= 0)
            return false;
        if (keepsFrames) {
            takeBackFill(false);
            if (behind.empty())
                takeBackFill(true);
            if (!behind.empty()) {
                HeldFrame passed = hold(current, currentTime);
                if (passed.frame) {
                    ahead.push_front(passed);
                    ff().av_frame_move_ref(current, behind.back().frame);
                    currentTime = behind.back().time;
                    ff().av_frame_free(&behind.back().frame);
                    behind.pop_back();
                    // Beyond half the limit the farthest frames ahead go, and with them the
                    // decoder's place after them.
                    while (ahead.size() > aheadLimit()) {
                        resumeTime = ahead.back().time;
                        resumeBySeek = true;
                        resuming = false;
                        ff().av_frame_free(&ahead.back().frame);
                        ahead.pop_back();
                    }
                    if (resumeBySeek && hasPending) {
                        ff().av_frame_unref(pending);
                        hasPending = false;
                    }
                    return true;
                }
            }
        }
        // Within a thousandth of a frame counts as at the target: aim two thousandths before
        // the current frame's start, which lands on the frame before it.
        const double target = currentTime - frameDuration() / 500.0;
        if (target < 0)
            return seekTo(0);
        return seekTo(target);
    }

    // Decodes the frame after the current one ahead of a step forward, where the decoder
    // follows the current frame.
    void decodeNextAhead()
    {
        if (!keepsFrames || !hasCurrent || hasPending || !ahead.empty() || resumeBySeek || ended)
            return;
        ff().av_frame_unref(pending);
        hasPending = decodeInto(pending);
    }

    // The time that the frames kept behind start at: the frames before it are the next to fill.
    double keptStart() const { return behind.empty() ? currentTime : behind.front().time; }

    // Starts filling the frames before the kept ones on the fill's thread, when fewer than
    // three quarters of the limit are kept, none is filling and the movie does not start there.
    // A fill that was told to stop is waited for (its next packet).
    void startBackFill()
    {
        if (!keepsFrames || !hasCurrent)
            return;
        // A fill that has finished gives its frames first; only then is the next one started.
        takeBackFill(false);
        const double before = keptStart();
        if (before <= frameDuration() / 1000.0 || behind.size() * 4 >= heldLimit * 3)
            return;
        if (!backFill)
            backFill = std::make_unique<BackFill>();
        BackFill* fill = backFill.get();
        {
            std::unique_lock<std::mutex> lock(fill->mutex);
            // A fill that was told to stop (a seek went elsewhere) ends at its next packet.
            if (!fill->done && fill->cancelled)
                fill->doneChanged.wait(lock, [fill] { return fill->done; });
            if (!fill->done)
                return;
            fill->cancelled = false;
            release(fill->frames);
            fill->done = false;
            fill->before = before;
        }
        // Its thread has ended (done), or never ran.
        if (fill->thread.joinable())
            fill->thread.join();
        const size_t count = heldLimit - behind.size();
        const QString file = path;
        const bool asQuickTime = quickTime;
        const int limit = timeoutMs;
        const QSize keptBound = bound;
        fill->thread = std::thread([fill, before, count, file, asQuickTime, limit, keptBound] {
            std::deque<HeldFrame> frames;
            if (!fill->reader && !fill->cancelled)
                fill->reader = MovieFile::openWith(file, nullptr, asQuickTime, limit);
            if (fill->reader && !fill->cancelled) {
                State& reader = *fill->reader->m_state;
                reader.opening.cancelled = &fill->cancelled;
                reader.keepsFrames = true;
                reader.heldLimit = count;
                reader.bound = keptBound;
                // The frame just before `before`, and the frames that lead up to it.
                if (reader.seekTo(before - reader.frameDuration() / 500.0) && reader.currentTime < before) {
                    reader.keepCurrentBehind();
                    frames.swap(reader.behind);
                }
                reader.forgetKeptFrames();
                reader.hasCurrent = false;
            }
            std::lock_guard<std::mutex> lock(fill->mutex);
            fill->frames.swap(frames);
            release(frames);
            fill->done = true;
            fill->doneChanged.notify_all();
        });
    }

    // Tells a fill under way to stop: what it decodes is no longer wanted.
    void stopBackFill()
    {
        if (backFill) {
            std::lock_guard<std::mutex> lock(backFill->mutex);
            if (!backFill->done)
                backFill->cancelled = true;
        }
    }

    // The frames a finished fill adds in front of the kept ones.
    size_t backFillReady() const
    {
        if (!backFill)
            return 0;
        std::lock_guard<std::mutex> lock(backFill->mutex);
        const bool wanted = std::abs(backFill->before - keptStart()) <= frameDuration() / 1000.0;
        if (!backFill->done || !wanted)
            return 0;
        return std::min(backFill->frames.size(), heldLimit - std::min(heldLimit, behind.size()));
    }

    // Puts the frames of a finished fill in front of the kept ones when they are the ones
    // just before them; `wait` waits for a fill that is still decoding them.
    void takeBackFill(bool wait)
    {
        BackFill* fill = backFill.get();
        if (!fill)
            return;
        const double eps = frameDuration() / 1000.0;
        std::deque<HeldFrame> frames;
        {
            std::unique_lock<std::mutex> lock(fill->mutex);
            const bool wanted = std::abs(fill->before - keptStart()) <= eps;
            if (!fill->done && !(wait && wanted))
                return;
            fill->doneChanged.wait(lock, [fill] { return fill->done; });
            if (!wanted || fill->frames.empty()) {
                release(fill->frames);
                fill->before = -1;
                return;
            }
            frames.swap(fill->frames);
            fill->before = -1;
        }
        if (fill->thread.joinable())
            fill->thread.join();
        while (!frames.empty() && behind.size() < heldLimit) {
            behind.push_front(frames.back());
            frames.pop_back();
        }
        release(frames);
    }

    // The length the file tells, in ticks from the start: the stream's duration, else the
    // container's; -1 when neither tells.
    int64_t toldDurationTicks() const
    {
        const AVStream* s = format->streams[stream];
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
            return s->duration;
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            return int64_t(std::llround(double(format->duration) / AV_TIME_BASE / av_q2d(timeBase)));
        return -1;
    }

    // Where some muxers cut a variable-rate movie's edit list to the samples' decode times,
    // the told length ends before the last frame starts, and that frame would lie outside
    // the movie. The last few packets tell (read from a few frames before the end, so
    // nothing but them is read): the picture then ends one frame spacing after the last
    // start. Where the container marks the frames past the edit's end as discarded, the edit
    // was cut short by its rounding when it ends inside the last shown frame's spacing and
    // the next frame follows at that spacing: that one frame is the movie's too. An edit
    // that ends where a frame starts (an editor's trim) leaves the frames after it out.
    // Leaves the reading at the start of the movie.
    void findPictureEnd()
    {
        const int64_t told = toldDurationTicks();
        const double frameTicks = frameDuration() / av_q2d(timeBase);
        if (told <= 0 || !(frameTicks > 0))
            return;
        const int64_t from = startPts + std::max<int64_t>(0, told - int64_t(std::ceil(16 * frameTicks)));
        if (ff().av_seek_frame(format, stream, from, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) >= 0) {
            int64_t last = AV_NOPTS_VALUE, before = AV_NOPTS_VALUE, firstCut = AV_NOPTS_VALUE;
            for (int n = 0; n < 4096 && ff().av_read_frame(format, packet) >= 0; ++n) {
                if (packet->stream_index == stream && packet->pts != AV_NOPTS_VALUE) {
                    if (packet->flags & AV_PKT_FLAG_DISCARD) {
                        if (packet->pts - startPts >= told && (firstCut == AV_NOPTS_VALUE || packet->pts < firstCut))
                            firstCut = packet->pts;
                    } else if (last == AV_NOPTS_VALUE || packet->pts > last) {
                        before = last;
                        last = packet->pts;
                    } else if (packet->pts < last && (before == AV_NOPTS_VALUE || packet->pts > before)) {
                        before = packet->pts;
                    }
                }
                ff().av_packet_unref(packet);
            }
            const auto spacingBefore = [&](int64_t at, int64_t previous) {
                return previous != AV_NOPTS_VALUE ? at - previous : int64_t(std::llround(frameTicks));
            };
            if (last != AV_NOPTS_VALUE && last - startPts >= told) {
                pictureEndTicks = last - startPts + std::max<int64_t>(1, spacingBefore(last, before));
            } else if (last != AV_NOPTS_VALUE && firstCut != AV_NOPTS_VALUE) {
                const int64_t spacing = std::max<int64_t>(1, spacingBefore(last, before));
                // The time bases of the movie and of the track round an edit by a tick or so.
                const int64_t slack = std::max<int64_t>(1, spacing / 10);
                const bool lastFrameCut = told - (last - startPts) < spacing - slack;
                const bool nextFollows = std::llabs(firstCut - last - spacing) <= slack;
                if (lastFrameCut && nextFollows) {
                    keptPastEditPts = firstCut;
                    pictureEndTicks = firstCut - startPts + spacing;
                }
            }
        }
        ff().avformat_seek_file(format, -1, INT64_MIN, format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time,
                                INT64_MAX, 0);
    }

    // Common encryption leaves its marks on the packets (and, with key systems, on the
    // streams); the first packets tell.
    bool findEncryption()
    {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            if (ff().av_stream_get_side_data(format->streams[i], AV_PKT_DATA_ENCRYPTION_INIT_INFO, nullptr))
                return true;
        }
        bool found = false;
        for (int n = 0; n < 16 && !found && ff().av_read_frame(format, packet) >= 0; ++n) {
            found = ff().av_packet_get_side_data(packet, AV_PKT_DATA_ENCRYPTION_INFO, nullptr) != nullptr;
            ff().av_packet_unref(packet);
        }
        ff().avformat_seek_file(format, -1, INT64_MIN, format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time,
                           INT64_MAX, 0);
        return found;
    }

    QImage toImage(const AVFrame* frame)
    {
        const QSize size = pictureSize();
        const int width = size.width();
        const int height = size.height();
        if (width <= 0 || height <= 0 || frame->width <= 0 || frame->height <= 0)
            return {};
        // A kept frame of the picture's size converts with its spare row (hasSpareRow).
        const int spare = hasSpareRow(frame) && frame->width == width && frame->height == height ? 1 : 0;
        scaler = ff().sws_getCachedContext(scaler, frame->width, frame->height + spare, AVPixelFormat(frame->format),
                                           width, height + spare, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!scaler)
            return {};
        int space = frame->colorspace;
        if (space == AVCOL_SPC_UNSPECIFIED || space == AVCOL_SPC_RGB)
            space = frame->height >= 720 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
        const int* coefficients = ff().sws_getCoefficients(space);
        ff().sws_setColorspaceDetails(scaler, coefficients, frame->color_range == AVCOL_RANGE_JPEG, coefficients, 1, 0,
                                 1 << 16, 1 << 16);
        QImage image = paddedImage(width, height, spare);
        if (image.isNull())
            return {};
        uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        if (ff().sws_scale(scaler, frame->data, frame->linesize, 0, frame->height + spare, planes, strides) <= 0)
            return {};
        if (rotation != 0)
            image = image.transformed(QTransform().rotate(rotation));
        return image;
    }
};

MovieFile::MovieFile(std::unique_ptr<State> state) : m_state(std::move(state)) {}

MovieFile::~MovieFile() = default;

std::unique_ptr<MovieFile> MovieFile::open(const QString& path, QString* error)
{
    return openWith(path, error, false, 0);
}

std::unique_ptr<MovieFile> MovieFile::openQuickTime(const QString& path, QString* error, int timeoutMs)
{
    return openWith(path, error, true, timeoutMs);
}

QString MovieFile::librariesProblem()
{
    QString problem;
    return ffmpeg::load(&problem) ? QString() : problem;
}

std::unique_ptr<MovieFile> MovieFile::openWith(const QString& path, QString* error, bool quickTime, int timeoutMs)
{
    auto fail = [error](const QString& why) -> std::unique_ptr<MovieFile> {
        if (error)
            *error = why;
        return nullptr;
    };
    // Every other call reaches FFmpeg through an object opened here.
    QString problem;
    if (!ffmpeg::load(&problem))
        return fail(problem);
    quietLibrariesOnce();
    if (path.isEmpty() || !QFile::exists(path))
        return fail(QStringLiteral("no such file"));
    // FFmpeg's file reader would wait at a FIFO for a writer.
    if (!RegularFile::is(path))
        return fail(QStringLiteral("not a regular file"));

    auto state = std::make_unique<State>();
    state->path = path;
    state->quickTime = quickTime;
    state->timeoutMs = timeoutMs;
    if (timeoutMs > 0)
        state->opening.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int result = openContainer(&state->format, path, quickTime, {&ReadingStop::interrupted, &state->opening});
    if (result < 0)
        return fail(result == AVERROR_EXIT ? QStringLiteral("opening took too long") : errorText(result));
    if ((result = ff().avformat_find_stream_info(state->format, nullptr)) < 0)
        return fail(result == AVERROR_EXIT ? QStringLiteral("opening took too long") : errorText(result));
    const AVCodec* decoder = nullptr;
    state->stream = ff().av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (state->stream < 0 || !decoder)
        return fail(QStringLiteral("no picture track that can be decoded"));
    AVStream* stream = state->format->streams[state->stream];
    state->timeBase = stream->time_base;
    state->startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

    state->codec = ff().avcodec_alloc_context3(decoder);
    if (!state->codec || ff().avcodec_parameters_to_context(state->codec, stream->codecpar) < 0)
        return fail(QStringLiteral("decoder setup failed"));
    state->codec->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (!wantsFrameThreads(stream->codecpar->codec_id, stream->codecpar->width, stream->codecpar->height))
        state->codec->thread_type = FF_THREAD_SLICE;
    if ((result = ff().avcodec_open2(state->codec, decoder, nullptr)) < 0)
        return fail(errorText(result));
    state->packet = ff().av_packet_alloc();
    state->current = ff().av_frame_alloc();
    state->pending = ff().av_frame_alloc();
    if (!state->packet || !state->current || !state->pending)
        return fail(QStringLiteral("out of memory"));

    if (const uint8_t* matrix = ff().av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        // The matrix turns counter-clockwise; frames are shown turned the other way round.
        const double degrees = -ff().av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
        if (std::isfinite(degrees)) {
            int quarter = int(std::lround(degrees / 90.0)) % 4;
            if (quarter < 0)
                quarter += 4;
            state->rotation = quarter * 90;
        }
    }
    const int width = stream->codecpar->width;
    const int height = stream->codecpar->height;
    if (width <= 0 || height <= 0)
        return fail(QStringLiteral("the picture track has no size"));
    AVRational aspect = ff().av_guess_sample_aspect_ratio(state->format, stream, nullptr);
    double scale = aspect.num > 0 && aspect.den > 0 ? av_q2d(aspect) : 1.0;
    if (!(scale > 0.01 && scale < 100))
        scale = 1.0;
    state->storedDisplaySize = QSize(std::max(1, int(std::lround(width * scale))), height);
    state->findPictureEnd();
    state->encrypted = state->findEncryption();
    if (state->opening.stopped())
        return fail(QStringLiteral("opening took too long"));
    // The limit is for opening; frames are read while the user waits for them.
    state->opening.deadline = std::chrono::steady_clock::time_point::max();
    return std::unique_ptr<MovieFile>(new MovieFile(std::move(state)));
}

QString MovieFile::path() const
{
    return m_state->path;
}

double MovieFile::duration() const
{
    const AVFormatContext* format = m_state->format;
    const AVStream* stream = format->streams[m_state->stream];
    if (m_state->pictureEndTicks > 0)
        return double(m_state->pictureEndTicks) * av_q2d(stream->time_base);
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return double(stream->duration) * av_q2d(stream->time_base);
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return double(format->duration) / AV_TIME_BASE;
    return 0.0;
}

QSize MovieFile::naturalSize() const
{
    const QSize size = m_state->storedDisplaySize;
    return m_state->rotation % 180 ? size.transposed() : size;
}

int MovieFile::rotation() const
{
    return m_state->rotation;
}

double MovieFile::frameRate() const
{
    const AVRational rate = m_state->format->streams[m_state->stream]->avg_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
}

QString MovieFile::codecName() const
{
    return QString::fromLatin1(m_state->codec->codec->name);
}

qint32 MovieFile::timeScale() const
{
    const AVRational base = m_state->timeBase;
    // A tick of num/den seconds: den ticks of 1/den each (num > 1 only in odd files).
    return base.den > 0 ? base.den : 1;
}

qint64 MovieFile::durationValue() const
{
    const AVStream* stream = m_state->format->streams[m_state->stream];
    const AVRational base = m_state->timeBase;
    if (m_state->pictureEndTicks > 0 && base.num > 0)
        return m_state->pictureEndTicks * base.num;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0 && base.num > 0)
        return stream->duration * base.num;
    return qint64(std::llround(duration() * timeScale()));
}

bool MovieFile::hasAudio() const
{
    return ff().av_find_best_stream(m_state->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
}

bool MovieFile::isProtected() const
{
    return m_state->encrypted;
}

double MovieFile::currentTime() const
{
    return m_state->hasCurrent ? m_state->currentTime : -1.0;
}

bool MovieFile::seek(double seconds)
{
    if (!std::isfinite(seconds))
        return false;
    // What a fill under way decodes is for another place: it stops, and leaves the core to
    // this seek. The next fill is the caller's to start (prepareSteps), once no seek follows.
    m_state->stopBackFill();
    return m_state->seekTo(std::max(0.0, seconds), State::kKeptOnSeek);
}

bool MovieFile::stepForward()
{
    return m_state->next();
}

bool MovieFile::stepBackward()
{
    const bool stepped = m_state->previous();
    m_state->startBackFill();
    return stepped;
}

void MovieFile::keepFramesForSteps(bool keep, qint64 bytes)
{
    State& s = *m_state;
    s.backFill.reset();
    // Frames ahead that are let go are found again by a seek.
    const bool resume = s.resumeBySeek || !s.ahead.empty();
    const double resumeTime = s.ahead.empty() ? s.resumeTime : s.ahead.front().time;
    s.forgetKeptFrames();
    if (resume) {
        s.resumeBySeek = true;
        s.resumeTime = resumeTime;
        ff().av_frame_unref(s.pending);
        s.hasPending = false;
    }
    s.keepsFrames = keep;
    s.keptBytes = bytes;
    if (keep)
        s.heldLimit = size_t(std::clamp<qint64>(bytes / s.keptFrameBytes(), 8, 240));
}

void MovieFile::setPictureBound(const QSize& bound)
{
    State& s = *m_state;
    const QSize wanted = bound.isValid() ? bound.expandedTo(QSize(2, 2)) : QSize();
    if (wanted == s.bound)
        return;
    s.bound = wanted;
    if (!s.keepsFrames)
        return;
    // More (or fewer) frames of the new size within the same bytes; those kept at the old size
    // are shown at the new one until they go.
    s.heldLimit = size_t(std::clamp<qint64>(s.keptBytes / s.keptFrameBytes(), 8, 240));
    while (s.behind.size() > s.heldLimit) {
        ff().av_frame_free(&s.behind.front().frame);
        s.behind.pop_front();
    }
    while (s.ahead.size() > s.aheadLimit()) {
        s.resumeTime = s.ahead.back().time;
        s.resumeBySeek = true;
        s.resuming = false;
        ff().av_frame_free(&s.ahead.back().frame);
        s.ahead.pop_back();
    }
    if (s.resumeBySeek && s.hasPending) {
        ff().av_frame_unref(s.pending);
        s.hasPending = false;
    }
}

bool MovieFile::prepareSteps()
{
    State& s = *m_state;
    if (!s.keepsFrames)
        return false;
    s.startBackFill();
    if (s.refillAhead(true))
        return true;
    s.decodeNextAhead();
    return false;
}

void MovieFile::setInterruptFlag(const std::atomic<bool>* flag)
{
    m_state->opening.cancelled = flag;
}

int MovieFile::framesKeptBefore() const
{
    return int(m_state->behind.size() + m_state->backFillReady());
}

int MovieFile::framesKeptAfter() const
{
    return int(m_state->ahead.size());
}

int MovieFile::keptFrameLimit() const
{
    return m_state->keepsFrames ? int(m_state->heldLimit) : 0;
}

QImage MovieFile::currentFrame()
{
    if (!m_state->hasCurrent && !m_state->next())
        return {};
    m_state->shrinkCurrent();
    return m_state->toImage(m_state->current);
}

QImage MovieFile::frameAtTime(double seconds)
{
    if (!seek(seconds))
        return {};
    return currentFrame();
}

const std::vector<qint64>& MovieFile::frameTimes()
{
    if (!m_state->frameTimesRead) {
        m_state->frameTimes = frameTimesTask()(std::atomic<bool>(false));
        m_state->frameTimesRead = true;
    }
    return m_state->frameTimes;
}

MovieFile::FrameTimesTask MovieFile::frameTimesTask() const
{
    const State& s = *m_state;
    const FrameTimesSource source {s.path, s.quickTime, s.stream, s.startPts, s.timeBase, s.timeoutMs, s.keptPastEditPts};
    return [source](const std::atomic<bool>& cancelled) { return readFrameTimes(source, &cancelled); };
}

} // namespace platform
