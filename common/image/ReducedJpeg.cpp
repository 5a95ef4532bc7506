#include "common/image/ReducedJpeg.h"

#include "codec/jpeg/jpg.h"
#include "common/image/ImageMemory.h"
#include "platform/core/RegularFile.h"

#include <memory>

namespace reducedjpeg {

namespace {

struct HandleCloser {
    void operator()(jpgHandle* h) const { jpgReadEpilog(h); }
};

} // namespace

QImage decode(const QString& path, const QSize& stored, const QSize& target)
{
    // No smaller than half the sides, or not large enough to matter (4:4:4 takes 6 bytes a
    // pixel): nothing to do here, and the file is not read.
    if (!stored.isValid() || target.isEmpty() || target.width() > stored.width() / 2
        || target.height() > stored.height() / 2 || qint64(stored.width()) * stored.height() * 6 <= kWholeStoreLimit)
        return {};
    const auto file = platform::RegularFile::open(path);
    if (!file || file->size() < 4 || file->size() > imagememory::kMaxBufferBytes)
        return {};
    const QByteArray data = file->readAll();
    if (data.size() != file->size())
        return {};
    jpgHandle* opened = nullptr;
    if (jpgReadPrologFromMemory(reinterpret_cast<const uint8_t*>(data.constData()), uint64_t(data.size()), 0, &opened)
        || !opened)
        return {};
    const std::unique_ptr<jpgHandle, HandleCloser> h(opened);
    uint32_t process = 0;
    int32_t channels = 0, precision = 0, width = 0, height = 0;
    if (jpgReadGetCodingProcess(h.get(), &process) || process != 0x2000
        || jpgReadGetNumberOfChannels(h.get(), &channels) || (channels != 1 && channels != 3)
        || jpgReadGetSamplePrecision(h.get(), &precision) || precision != 8
        || jpgReadGetImageSize(h.get(), &width, &height) || QSize(width, height) != stored)
        return {};
    if (qint64(h->blocksPerMcu) * h->totalMcus * 128 <= kWholeStoreLimit)
        return {};
    // The deepest reduction (an eighth is level 0) whose picture still covers the target.
    int level = 2;
    while (level > 0 && (width >> (4 - level)) >= target.width() && (height >> (4 - level)) >= target.height())
        --level;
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
