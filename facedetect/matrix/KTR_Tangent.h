// The hyperbolic tangent of the network layers, looked up in a process-wide table of
// 16,384 entries over −4 … 4 (entry i holds tanh(i/2048 − 4)) and a sentinel tanh(4).
// The table is built on first use and never freed; the library runs on one thread at a
// time, so its build needs no lock.
#pragma once

namespace Rastelle::KTR_NTangent {

inline constexpr int kEntries = 16384;

void ensureBuilt();
bool isBuilt();
// v > 4 gives 1, v < −4 gives −1, and a value that is not a number stays one.
float lookup(float v);

} // namespace Rastelle::KTR_NTangent
