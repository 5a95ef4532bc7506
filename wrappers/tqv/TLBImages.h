// The four image kinds that reach the photo-correction engine, each a base that fixes the
// image template's arguments and the class the code uses. They are kept together because
// each is a one-line specialisation; only the working image adds anything (its lookup
// table, set up when it is made, so making one may throw the engine's TLBException).
//
//   TLBImagesRGBA8_0  8-bit sRGB RGBA       a caller's bitmap
//   TLBImageaRGBA8_0  8-bit Adobe RGB RGBA  borrowed view of a source bitmap
//   TLBImageaRAW8_0   8-bit Adobe RGB, 3    borrowed view handed to the engine
//   TLBImagesRAW8_8   16-bit sRGB, 3        working image with its lookup table
#pragma once

#include "wrappers/tqv/TLB3DLUT.h"
#include "wrappers/tqv/TLBImage.h"

#include <cstdint>

class TLBImageObjsRGBA8_0 : public TLBImage<uint8_t, TLB_COLOUR_SRGB, 4, 8, 0, 0, 1, 1> {};
class TLBImagesRGBA8_0 : public TLBImageObjsRGBA8_0 {};

class TLBImageObjaRGBA8_0 : public TLBImage<uint8_t, TLB_COLOUR_ADOBE_RGB, 4, 8, 0, 0, 1, 1> {};
class TLBImageaRGBA8_0 : public TLBImageObjaRGBA8_0 {};

class TLBImageObjaRAW8_0 : public TLBImage<uint8_t, TLB_COLOUR_ADOBE_RGB, 3, 8, 0, 0, 1, 1> {};
class TLBImageaRAW8_0 : public TLBImageObjaRAW8_0 {};

class TLBImageObjsRAW8_8 : public TLBImage<uint16_t, TLB_COLOUR_SRGB, 3, 8, 8, 0, 1, 1> {};
class TLBImagesRAW8_8 : public TLBImageObjsRAW8_8 {
public:
    TLBImagesRAW8_8() { lut.SetUpLUT(); }

    TLB3DexsRGB lut;
};
