/*
 * Decodes a large progressive JPEG at a fraction of its sides and scales the result to the wanted
 * size. The checks run from cheap to dear: the probe's choice of decoder, the file's length, the
 * count of scans, then the codec's own header values and block store. A failure at any step gives
 * a null image, and the output pixels are allocated only after those checks pass.
 */
#include "common/image/ReducedJpeg.h"

#include "codec/jpeg/jpg.h"
#include "common/image/ImageMemory.h"
#include "platform/core/RegularFile.h"
#include "platform/imageio/DecodeProbe.h"

#include <memory>

namespace reducedjpeg {

namespace {

// Lets every early return after the prolog release the codec's handle.
struct HandleCloser {
    void operator()(jpgHandle* h) const { jpgReadEpilog(h); }
};

} // namespace

QImage decode(const QString& path, const platform::DecodeProbe& probe, const QSize& target)
{
    using platform::DecodeProbe;
    if (probe.decoderFor(target) != DecodeProbe::Decoder::Codec)
        return {};
    const auto file = platform::RegularFile::open(path);
    // The probe judged a file of fileBytes() bytes; at another length its verdict no longer
    // applies.
    if (!file || file->size() < 4 || file->size() != probe.fileBytes())
        return {};
    const QByteArray data = file->readAll();
    // Every scan is counted, though the codec passes over those it needs nothing of.
    if (data.size() != file->size() || !probe.allows(target, DecodeProbe::Decoder::Codec, data))
        return {};
    jpgHandle* opened = nullptr;
    if (jpgReadPrologFromMemory(reinterpret_cast<const uint8_t*>(data.constData()), uint64_t(data.size()), 0, &opened)
        || !opened)
        return {};
    const std::unique_ptr<jpgHandle, HandleCloser> h(opened);
    const QSize stored = probe.size();
    uint32_t process = 0;
    int32_t channels = 0, precision = 0, width = 0, height = 0;
    // The getters return non-zero on failure, so the chain stops before a value that was not
    // filled in is used.
    if (jpgReadGetCodingProcess(h.get(), &process) || process != 0x2000
        || jpgReadGetNumberOfChannels(h.get(), &channels) || (channels != 1 && channels != 3)
        || jpgReadGetSamplePrecision(h.get(), &precision) || precision != 8
        || jpgReadGetImageSize(h.get(), &width, &height) || QSize(width, height) != stored)
        return {};
    // The codec's own count of its store, which the reckoning above must cover.
    if (qint64(h->blocksPerMcu) * h->totalMcus * 128 <= DecodeProbe::kCodecStoreFrom
        || qint64(h->blocksPerMcu) * h->totalMcus > probe.jpegFrame().totalBlocks())
        return {};
    const int level = DecodeProbe::codecLevel(stored, target);
    int32_t w = 0, hh = 0;
    if (jpgReadScaleOutputGetImageSize(h.get(), &w, &hh, level))
        return {};
    QImage out(w, hh, channels == 1 ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
    if (out.isNull())
        return {};
    // The row length is QImage's own, padded to four bytes: three channels at width 5 take 15
    // bytes in a row of 16.
    complibRect rect {w, hh, int32_t(out.bytesPerLine()), 8 * channels, channels, 8, out.bits(),
                      uint32_t(out.sizeInBytes())};
    if (jpgReadProgressiveScaleOutputToRect(h.get(), &rect, level))
        return {};
    if (out.size() != target)
        out = out.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return channels == 1 ? out : out.convertToFormat(QImage::Format_RGB32);
}

} // namespace reducedjpeg
