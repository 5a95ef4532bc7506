/*
 * Callers must run ensureBuilt before lookup, which reads the shared table unchecked.
 */
#include "facedetect/matrix/KTR_Tangent.h"

#include <cmath>

namespace Rastelle::KTR_NTangent {

namespace {

float g_table[kEntries + 1];
bool g_built = false;

} // namespace

void ensureBuilt()
{
    if (g_built)
        return;
    for (int i = 0; i < kEntries; ++i)
        g_table[i] = static_cast<float>(std::tanh(static_cast<double>(i) / 2048.0 - 4.0));
    g_table[kEntries] = static_cast<float>(std::tanh(4.0));
    g_built = true;
}

bool isBuilt()
{
    return g_built;
}

float lookup(float v)
{
    if (v > 4.0f)
        return 1.0f;
    if (v < -4.0f)
        return -1.0f;
    if (std::isnan(v))
        return v; // no index can be made of it
    // Adding 8192.5 shifts −4 to entry 0 and rounds: 1.0 gives 10240, and 4.0 gives 16384, the
    // sentinel.
    return g_table[static_cast<int>(v * 2048.0f + 8192.5f)];
}

} // namespace Rastelle::KTR_NTangent
