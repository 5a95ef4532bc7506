// Large progressive JPEGs decoded reduced by our own codec. Qt's reader (libjpeg) keeps every
// coefficient of a progressive file whatever size it is asked for: 128 bytes a block, 600 MB
// for 100 megapixels in 4:4:4, where a half, a quarter or an eighth of the sides reads only
// 16, 4 or 1 of each block's 64 coefficients. Our codec keeps only those (and a mask of the
// non-zero ones), 40 or 16 bytes a block.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace reducedjpeg {

// Whole coefficient stores above this size are left to the codec; smaller files go through
// Qt's reader as before, with its pixels.
inline constexpr qint64 kWholeStoreLimit = qint64(256) << 20;

// The progressive JPEG at `path`, of `stored` pixels, decoded at the smallest of a half, a
// quarter and an eighth of its sides that covers `target`, then scaled to `target` (RGB32 or
// grey, as Qt's reader gives them). A null image when the file is not such a JPEG (sequential,
// a whole store within the limit, a target above half size, CMYK), or the codec refuses it:
// the caller then decodes it the usual way.
QImage decode(const QString& path, const QSize& stored, const QSize& target);

} // namespace reducedjpeg
