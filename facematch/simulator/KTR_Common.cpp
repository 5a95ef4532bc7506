#include "facematch/simulator/KTR_Common.h"

#include <cmath>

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
  // A double holds every 32-bit value and its correctly rounded root floors to the integer
  // root exactly (checked over all 2^32 values against the digit-by-digit root).
  const uint32_t root = static_cast<uint32_t>(std::sqrt(static_cast<double>(v)));
  // rem = v - root^2
  const uint32_t rem = v - root * root;
  return rem > root ? root + 1 : root;
}
