// The image services face matching takes from the shared face-image utilities: the scale
// that brings a picture between two sizes, the picture drawn at a scale as 8-bit RGBA
// (premultiplied, alpha last, rows of exactly 4 x width bytes) and checked buffers. Kept
// here, with the same rules, until the shared utilities offer them.
#pragma once

#include <QImage>
#include <QSizeF>

#include <cstddef>

namespace mnlw {

double calcScaleWithNowSize(QSizeF now, QSizeF minSize, QSizeF maxSize);
// Null for a null bitmap, a scale of 0, an empty result or when memory runs out.
QImage scaledImageWithNormalImage(const QImage& bitmap, double scale);
// A new uninitialised block (freed with std::free) or, without an out pointer, a probe
// that frees it at once; false for 0 bytes or when memory runs out.
bool getBuffer(size_t bytes, void** buffer);

} // namespace mnlw
