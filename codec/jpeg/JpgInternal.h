// Helpers shared by the decoder's stages; not part of the codec's interface.
#pragma once

#include "codec/jpeg/jpg.h"

void jpgFillSlow(jpgHandle* h);

// Tops the entropy accumulator up to at least 49 bits. The common case (plain data
// bytes in the input buffer) stays inline.
inline void jpgFill(jpgHandle* h)
{
    if (h->dBitCount > 48)
        return;
    complibBitstream& b = h->bs;
    while (h->dBitCount <= 48 && !h->markerHeld && b.bufPos < b.bufValid) {
        uint32_t c = b.buffer[b.bufPos];
        if (c == 0xFF)
            break;
        ++b.bufPos;
        h->dBits |= uint64_t(c) << (56 - h->dBitCount);
        h->dBitCount += 8;
    }
    if (h->dBitCount <= 48)
        jpgFillSlow(h);
}

constexpr uint32_t JPG_STAMP = 0x4A504547u;

// Geometry and buffers of the frame, set up by the header parser.
uint32_t jpgSetupFrameBuffers(jpgHandle* h);
// The coefficient store of a progressive image, made (zeroed) at its first decoding call.
uint32_t jpgSetupCoefficientStore(jpgHandle* h);
// Walks the frame components' blocks in MCU order with the given routine.
uint32_t jpgDecodeMcuBlocks(jpgHandle* h, void (*idct)(int16_t*));
uint32_t jpgReconstructProgressiveMcu(jpgHandle* h, void (*idct)(int16_t*));
