#include "facematch/simulator/KTR_Common.h"

int32_t KTR_quantiseSymmetric(int32_t v, int s, int b)
{
  const int32_t r = v + (s > 0 ? int32_t(1) << (s - 1) : 0);
  int32_t code;
  if (s == 20 - b) {
    code = r >> s;
  } else {
    const int32_t top = r >> (s + b - 1);
    if (top == 0 || top == -1)
      code = r >> s;
    else
      code = ((v >> 19) & 1) ? -((1 << (b - 1)) - 1) : ((1 << (b - 1)) - 1);
  }
  code = KTR_signExtend(static_cast<uint32_t>(code), b);
  if (code == -(1 << (b - 1)))
    code = -((1 << (b - 1)) - 1);
  return code;
}

uint32_t KTR_isqrtRound(uint32_t v)
{
  // Digit-by-digit root of a 32-bit value.
  uint32_t rem = v, root = 0, bit = 1u << 30;
  while (bit > rem)
    bit >>= 2;
  while (bit) {
    if (rem >= root + bit) {
      rem -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  // rem = v - root^2
  return rem > root ? root + 1 : root;
}
