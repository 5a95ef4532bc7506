// Shared pieces of the simulated device: the stream word that passes between blocks,
// the symmetric rounding rules, the rounded square root, the packed 6-bit code words,
// little-endian access and the check that stops a run on a broken invariant.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

// A broken invariant of the device programs. The runner turns it into a status code
// instead of stopping the caller's process.
struct KTR_InternalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline void KTR_check(bool condition, const char* diagnostic)
{
  if (!condition)
    throw KTR_InternalError(diagnostic);
}

struct KTR_StreamWord {
  uint64_t data = 0;
  int valid = 0;
  int end = 0;
  int start = 0;
};

inline uint32_t KTR_get32(const uint8_t* p)
{
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t KTR_getS32(const uint8_t* p) { return static_cast<int32_t>(KTR_get32(p)); }
inline uint16_t KTR_get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void KTR_put32(uint8_t* p, uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint64_t KTR_get64(const uint8_t* p) { return uint64_t(KTR_get32(p)) | uint64_t(KTR_get32(p + 4)) << 32; }
inline void KTR_put64(uint8_t* p, uint64_t v)
{
  KTR_put32(p, static_cast<uint32_t>(v));
  KTR_put32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Sign-extends the low `bits` bits of v.
inline int32_t KTR_signExtend(uint32_t v, int bits)
{
  const uint32_t m = 1u << (bits - 1);
  v &= (bits == 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
  return static_cast<int32_t>((v ^ m) - m);
}

// Powers of two whose exponent the device takes modulo 32.
inline uint32_t KTR_pow2mod(int e) { return 1u << (static_cast<unsigned>(e) & 31u); }
inline int32_t KTR_sar(int32_t v, int s) { return v >> (static_cast<unsigned>(s) & 31u); }

// The b-bit symmetric code of accumulator v with shift s (6, 8 and 16 bits); never -2^(b-1).
int32_t KTR_quantiseSymmetric(int32_t v, int s, int b);

// Rounded integer square root: floor(sqrt(v)), plus one when v - r^2 > r.
uint32_t KTR_isqrtRound(uint32_t v);

// Code j (0..9) of a packed word of ten 6-bit codes (bits 6j.. for j < 5, 6j+2.. above).
inline int KTR_codeShift(int j) { return j < 5 ? 6 * j : 6 * j + 2; }
inline int32_t KTR_getCode(uint64_t word, int j) { return KTR_signExtend(uint32_t(word >> KTR_codeShift(j)) & 63u, 6); }
inline uint64_t KTR_putCode(uint64_t word, int j, int32_t code)
{
  return word | (uint64_t(uint32_t(code) & 63u) << KTR_codeShift(j));
}

// Writes a block's state into a byte record, or reads it back from one: the remembered
// runs of the device keep the state before a run as their key and the state after it.
struct KTR_StateIO {
  std::vector<uint8_t>* out = nullptr;
  const uint8_t* in = nullptr;
  void io(void* p, size_t n)
  {
    if (out) {
      const auto* b = static_cast<const uint8_t*>(p);
      out->insert(out->end(), b, b + n);
    } else {
      std::memcpy(p, in, n);
      in += n;
    }
  }
  template <typename T> void value(T& v) { io(&v, sizeof v); }
  template <typename T> void vector(std::vector<T>& v)
  {
    size_t n = v.size();
    value(n);
    if (!out)
      v.resize(n);
    io(v.data(), n * sizeof(T));
  }
};
