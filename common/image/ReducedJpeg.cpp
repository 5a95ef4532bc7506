#include "common/image/ReducedJpeg.h"

#include "codec/jpeg/jpg.h"
#include "common/image/ImageMemory.h"
#include "platform/core/RegularFile.h"
#include "platform/imageio/DecodeProbe.h"

#include <memory>

namespace reducedjpeg {

namespace {

struct HandleCloser {
    void operator()(jpgHandle* h) const { jpgReadEpilog(h); }
};

// The deepest reduction (an eighth is level 0) whose picture still covers the target.
int levelFor(const QSize& stored, const QSize& target)
{
    int level = 2;
    while (level > 0 && (stored.width() >> (4 - level)) >= target.width() && (stored.height() >> (4 - level)) >= target.height())
        --level;
    return level;
}

// What a block of the codec's store takes at a level: its kept coefficients and their mask.
qint64 recordBytes(int level)
{
    return level == 2 ? 40 : 16;
}

// The codec opens no progressive frame whose whole store would pass a gigabyte, nor one of
// more than four blocks for each bit of its data.
bool codecOpens(const platform::DecodeProbe& probe)
{
    const qint64 blocks = probe.jpegFrame().totalBlocks();
    return blocks * 128 <= (qint64(1) << 30) && blocks <= (probe.fileBytes() * 8 + 1024) * 4;
}

} // namespace

qint64 bytesFor(const platform::DecodeProbe& probe, const QSize& target)
{
    const QSize stored = probe.size();
    const platform::DecodeProbe::JpegFrame& frame = probe.jpegFrame();
    // No smaller than half the sides, or not large enough to matter (4:4:4 takes 6 bytes a
    // pixel): not decoded here.
    if (probe.damaged() || probe.format() != "jpeg" || !frame.progressive || frame.arithmetic || !stored.isValid()
        || target.isEmpty() || target.width() > stored.width() / 2 || target.height() > stored.height() / 2
        || qint64(stored.width()) * stored.height() * 6 <= kWholeStoreLimit
        || frame.totalBlocks() * 128 <= kWholeStoreLimit || !codecOpens(probe))
        return -1;
    const int level = levelFor(stored, target);
    const int shift = 3 - level;
    const qint64 reducedPixels = qint64(std::max(1, stored.width() >> shift)) * std::max(1, stored.height() >> shift);
    const qint64 channels = frame.components.size() == 1 ? 1 : 3;
    // The file read in, the store, the reduced picture, the scaled one and its conversion.
    return probe.fileBytes() + frame.totalBlocks() * recordBytes(level) + reducedPixels * channels
        + qint64(target.width()) * target.height() * 8;
}

QImage decode(const QString& path, const platform::DecodeProbe& probe, const QSize& target)
{
    const qint64 reckoned = bytesFor(probe, target);
    if (reckoned < 0)
        return {};
    const auto file = platform::RegularFile::open(path);
    if (!file || file->size() < 4)
        return {};
    // A decode past the bound, or of more blocks than a decode may go through, is left to the
    // image layer, which refuses it too.
    if (!platform::DecodeProbe::withinBound(reckoned) || file->size() != probe.fileBytes()
        || probe.jpegFrame().totalBlocks() > platform::DecodeProbe::kMostJpegBlocks)
        return {};
    const QByteArray data = file->readAll();
    // Every scan is counted, though the codec passes over those it needs nothing of.
    if (data.size() != file->size() || !probe.allowsScans(platform::DecodeProbe::countJpegScans(data)))
        return {};
    jpgHandle* opened = nullptr;
    if (jpgReadPrologFromMemory(reinterpret_cast<const uint8_t*>(data.constData()), uint64_t(data.size()), 0, &opened)
        || !opened)
        return {};
    const std::unique_ptr<jpgHandle, HandleCloser> h(opened);
    const QSize stored = probe.size();
    uint32_t process = 0;
    int32_t channels = 0, precision = 0, width = 0, height = 0;
    if (jpgReadGetCodingProcess(h.get(), &process) || process != 0x2000
        || jpgReadGetNumberOfChannels(h.get(), &channels) || (channels != 1 && channels != 3)
        || jpgReadGetSamplePrecision(h.get(), &precision) || precision != 8
        || jpgReadGetImageSize(h.get(), &width, &height) || QSize(width, height) != stored)
        return {};
    // The codec's own count of its store, which the reckoning above must cover.
    if (qint64(h->blocksPerMcu) * h->totalMcus * 128 <= kWholeStoreLimit
        || qint64(h->blocksPerMcu) * h->totalMcus > probe.jpegFrame().totalBlocks())
        return {};
    const int level = levelFor(stored, target);
    int32_t w = 0, hh = 0;
    if (jpgReadScaleOutputGetImageSize(h.get(), &w, &hh, level))
        return {};
    QImage out(w, hh, channels == 1 ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
    if (out.isNull())
        return {};
    complibRect rect {w, hh, int32_t(out.bytesPerLine()), 8 * channels, channels, 8, out.bits(),
                      uint32_t(out.sizeInBytes())};
    if (jpgReadProgressiveScaleOutputToRect(h.get(), &rect, level))
        return {};
    if (out.size() != target)
        out = out.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return channels == 1 ? out : out.convertToFormat(QImage::Format_RGB32);
}

} // namespace reducedjpeg
