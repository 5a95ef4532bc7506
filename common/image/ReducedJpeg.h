// Large progressive JPEGs decoded reduced by our own codec. Qt's reader (libjpeg) keeps every
// coefficient of a progressive file whatever size it is asked for: 128 bytes a block, 600 MB
// for 100 megapixels in 4:4:4, where a half, a quarter or an eighth of the sides reads only
// 16, 4 or 1 of each block's 64 coefficients. Our codec keeps only those (and a mask of the
// non-zero ones), 40 or 16 bytes a block. What it would take is reckoned from the header
// first, and held to the image layer's bound as Qt's readers are.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace platform {
class DecodeProbe;
}

namespace reducedjpeg {

// Whole coefficient stores above this size are left to the codec; smaller files go through
// Qt's reader as before, with its pixels.
inline constexpr qint64 kWholeStoreLimit = qint64(256) << 20;

// What the codec takes to decode the JPEG of `probe` reduced to `target` (the file read in,
// the kept coefficients, the pictures); -1 when it would not be decoded here (sequential, a
// whole store within the limit, a target above half size).
qint64 bytesFor(const platform::DecodeProbe& probe, const QSize& target);

// The progressive JPEG at `path`, whose header is `probe`, decoded at the smallest of a half,
// a quarter and an eighth of its sides that covers `target`, then scaled to `target` (RGB32
// or grey, as Qt's reader gives them). A null image when the file is not such a JPEG
// (sequential, a whole store within the limit, a target above half size, CMYK), its decode
// here would pass the bound, or the codec refuses it: the caller then decodes it the usual
// way (where the bound is held again).
QImage decode(const QString& path, const platform::DecodeProbe& probe, const QSize& target);

} // namespace reducedjpeg
