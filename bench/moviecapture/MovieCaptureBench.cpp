// Exact frames of the movie capture add-on on a 1080p H.264 movie, each beside FFmpeg's own
// libraries decoding the same frames to RGB in the same run:
//  1. Frame step: the frames one after another, as a capture of all frames asks for them.
//     Targets: ours <= 1.5 x the reference, and at most 50 ms a frame.
//  2. Random seek: frames at spread times, each found from its key frame. Target: <= 1.5 x.
//
//   lumeno-moviecapture-bench [--steps N] [--seeks N] [--movie FILE]
// Without --movie, ffmpeg makes a 10 s 1920 x 1080 H.264 movie (2 s between key frames).
#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Spread over the movie and out of order, so that no seek finds its frame just decoded.
std::vector<int> seekFrames(int frames, int count)
{
    std::vector<int> result;
    for (int i = 0; i < count; ++i)
        result.push_back(int(double(frames) * (0.05 + 0.9 * double((i * 7) % count) / double(count))));
    return result;
}

struct Reference {
    AVFormatContext* format = nullptr;
    AVCodecContext* context = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int index = -1;
    AVRational base {1, 1};
    QImage picture;

    bool open(const QString& path)
    {
        if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0
            || avformat_find_stream_info(format, nullptr) < 0)
            return false;
        index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index < 0)
            return false;
        const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
        context = avcodec_alloc_context3(codec);
        base = format->streams[index]->time_base;
        if (!context)
            return false;
        // The movie layer's settings: up to 4 decoding threads, bicubic BT.709 to RGB32.
        context->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
        return avcodec_parameters_to_context(context, format->streams[index]->codecpar) >= 0
            && avcodec_open2(context, codec, nullptr) >= 0;
    }
    ~Reference()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
        avformat_close_input(&format);
    }
    // The next frame converted to RGB, as any player of frames would.
    bool next()
    {
        for (;;) {
            if (avcodec_receive_frame(context, frame) >= 0) {
                convert();
                return true;
            }
            if (av_read_frame(format, packet) < 0)
                return false;
            if (packet->stream_index == index)
                avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
    }
    void convert()
    {
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                      frame->height, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr);
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(scaler, coefficients, 0, coefficients, 1, 0, 1 << 16, 1 << 16);
        // A new picture for each frame, as a caller keeping the frames would need.
        picture = QImage(frame->width, frame->height, QImage::Format_RGB32);
        uint8_t* planes[1] = {picture.bits()};
        const int strides[1] = {int(picture.bytesPerLine())};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    }
    bool seek(double seconds)
    {
        const int64_t target = int64_t(seconds * base.den / base.num);
        av_seek_frame(format, index, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(context);
        for (;;) {
            if (avcodec_receive_frame(context, frame) >= 0) {
                if (frame->best_effort_timestamp >= target) {
                    convert();
                    return true;
                }
                continue;
            }
            if (av_read_frame(format, packet) < 0)
                return false;
            if (packet->stream_index == index)
                avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
    }
};

void report(const char* what, double ours, double reference, double limitMs)
{
    const double ratio = reference > 0 ? ours / reference : 0;
    const bool met = ratio > 0 && ratio <= 1.5 && (limitMs <= 0 || ours <= limitMs);
    std::printf("%-12s ours %8.2f ms  ffmpeg %8.2f ms  ratio %.2f  %s\n", what, ours, reference, ratio,
                met ? "target met" : "target NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int steps = 100;
    int seeks = 30;
    QString movie;
    QStringList args = app.arguments().mid(1);
    while (args.size() >= 2) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--steps"))
            steps = std::max(2, value.toInt());
        else if (option == QLatin1String("--seeks"))
            seeks = std::max(1, value.toInt());
        else if (option == QLatin1String("--movie"))
            movie = value;
    }
    if (movie.isEmpty()) {
        const QString folder = platform::TemporaryFolder::createFolder(QStringLiteral("moviecapture-bench"));
        movie = QDir(folder).filePath(QStringLiteral("hd.mp4"));
        QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                          {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc2=size=1920x1080:rate=25:duration=10"), QStringLiteral("-c:v"),
                           QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                           QStringLiteral("-g"), QStringLiteral("50"), movie});
    }
    auto asset = MovieCaptureAsset::assetWithPath(movie);
    Reference reference;
    if (!asset || !reference.open(movie)) {
        std::fprintf(stderr, "lumeno-moviecapture-bench: %s cannot be opened\n", qPrintable(movie));
        return 1;
    }
    const qint64 step = MovieCaptureUtility::sampleCountPerScaleAtAVAset(asset.get());
    const CMTime duration = asset->duration();
    const int frames = step > 0 ? int(duration.value / step) : 0;
    steps = std::min(steps, frames);
    if (steps < 2) {
        std::fprintf(stderr, "lumeno-moviecapture-bench: %s has too few frames\n", qPrintable(movie));
        return 1;
    }

    // Frame step: frames 0 .. steps - 1 in order.
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int k = 0; k < steps; ++k) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), {k * step, duration.timescale, 1, 0});
        ours.push_back(timer.nsecsElapsed() / 1e6);
        if (image.isNull()) {
            std::fprintf(stderr, "lumeno-moviecapture-bench: frame %d did not decode\n", k);
            return 1;
        }
    }
    for (int k = 0; k < steps; ++k) {
        QElapsedTimer timer;
        timer.start();
        if (!reference.next())
            return 1;
        theirs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("%s: %lldx%lld, %d frames, medians:\n", qPrintable(QDir(movie).dirName()),
                qlonglong(asset->naturalSize().width()), qlonglong(asset->naturalSize().height()), frames);
    report("frame step", median(ours), median(theirs), 50);

    ours.clear();
    theirs.clear();
    for (int n : seekFrames(frames, seeks)) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), {n * step, duration.timescale, 1, 0});
        ours.push_back(timer.nsecsElapsed() / 1e6);
        if (image.isNull())
            return 1;
        timer.restart();
        if (!reference.seek(double(n * step) / duration.timescale))
            return 1;
        theirs.push_back(timer.nsecsElapsed() / 1e6);
    }
    report("random seek", median(ours), median(theirs), 0);
    return 0;
}
