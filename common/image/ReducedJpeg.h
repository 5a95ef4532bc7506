// Large progressive JPEGs decoded reduced by our own codec. Qt's reader (libjpeg) keeps every
// coefficient of a progressive file whatever size it is asked for: 128 bytes a block, 600 MB
// for 100 megapixels in 4:4:4, where a half, a quarter or an eighth of the sides reads only
// 16, 4 or 1 of each block's 64 coefficients. Our codec keeps only those (and a mask of the
// non-zero ones), 40 or 16 bytes a block. What it would take is reckoned from the header
// first (DecodeProbe, for Decoder::Codec), and held to the image layer's bound as Qt's
// readers are.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace platform {
class DecodeProbe;
}

namespace reducedjpeg {

// The progressive JPEG at `path`, whose header is `probe`, decoded at the smallest of a half,
// a quarter and an eighth of its sides that covers `target`, then scaled to `target` (RGB32
// or grey, as Qt's reader gives them). A null image when our codec is not the picture's
// decoder at that size (DecodeProbe::decoderFor: sequential, a whole store within
// kCodecStoreFrom, a target above half size), when the probe refuses the decode (said in the
// log), or when the codec refuses the file (CMYK, say): the caller then decodes it the usual
// way (where the probe judges it again).
QImage decode(const QString& path, const platform::DecodeProbe& probe, const QSize& target);

} // namespace reducedjpeg
