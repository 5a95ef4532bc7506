// Pixel conversions between the 8-bit bitmaps and the engine's 16-bit working image, and
// the Adobe RGB to sRGB conversion of one colour. The destination is first given Create
// with the source's size: an image of its own gets that size, a borrowed one keeps its
// buffer and the result lands there. Only the area both images cover is written.
//
//   sRGB RGBA -> working:  value = byte x 256 (the fourth byte is ignored)
//   working -> sRGB RGBA:  byte = 0 below 128, 255 above 65407, else (value + 128) >> 8;
//                          the fourth byte of each destination pixel is left as it was
//   Adobe RGBA -> working: each colour through aRGBtosRGBCalc, value = trunc(v x 256 + 0.5)
//                          held to 0..65280
//
// Failures throw TLBException (kind 3 for a missing image or buffer, or those of Create).
#pragma once

#include "wrappers/tqv/TLBImages.h"

void TLB_CopyTo(const TLBImagesRGBA8_0* source, TLBImagesRAW8_8* destination);
void TLB_CopyTo(const TLBImagesRAW8_8* source, TLBImagesRGBA8_0* destination);
void TLB_CopyTo(const TLBImageaRGBA8_0* source, TLBImagesRAW8_8* destination);

// One Adobe RGB colour (0..255 a channel) as sRGB (0..255, not held to the range).
void aRGBtosRGBCalc(double R, double G, double B, double* r, double* g, double* b);
