// A progressive JPEG read at an eighth of its size needs only each block's DC coefficient:
// libjpeg's 1 x 1 inverse transform reads nothing else. Yet it decodes every scan, and the AC
// scans are most of the file (a 4-megapixel photograph: 650 of 745 KB, 80 ms of 90). This makes
// the same file without them, for Qt's reader to decode in their place.
#pragma once

#include <QByteArray>

namespace platform {

// The file's bytes with the AC scans the decoder does not read at an eighth left out (those of
// chroma halved both ways stay: it is drawn through a 2 x 2 transform) and, at the end, one
// empty AC scan for each component whose scans were left out: with it the decoder takes the AC coefficients as known zeros, as they are at an
// eighth, and does not smooth the blocks as it does for a file whose AC scans are still to
// come. The picture decoded at an eighth is the one the whole file gives.
//
// Empty when `data` is not a whole 8-bit Huffman-coded progressive JPEG whose AC scans bring
// every coefficient to its last bit (the decoder smooths those that lack bits), or when it is
// damaged: the caller decodes the file itself.
QByteArray jpegEighthStream(const QByteArray& data);

// Whether Qt's reader decodes an image of `size` asked for at `scaled` at an eighth: it picks
// the smallest of its eighths that is not smaller than the size asked for on either side.
bool jpegReadsAtEighth(int width, int height, int scaledWidth, int scaledHeight);

} // namespace platform
