// The blink classifier text as the library stores it: 16,374 bytes, each combined by
// exclusive-or with one fixed byte. This is packaging, not protection. The block is
// generated at build time from blink/data/BlinkClassifier.txt by
// tools/facedetect/facedetect_blink_block.
#pragma once

#include <cstddef>

namespace Rastelle::KTR_NBlinkEvaluator {

inline constexpr std::size_t kClassifierBlockSize = 16374;
inline constexpr unsigned char kClassifierBlockKey = 0x5A;

extern const unsigned char kClassifierBlock[kClassifierBlockSize];

} // namespace Rastelle::KTR_NBlinkEvaluator
