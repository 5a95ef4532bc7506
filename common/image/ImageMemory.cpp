#include "common/image/ImageMemory.h"

#include <cstdlib>

namespace imagememory {

bool probe(qint64 bytes)
{
    if (bytes <= 0 || bytes > kMaxBufferBytes)
        return false;
    void* block = std::malloc(size_t(bytes));
    if (!block)
        return false;
    std::free(block);
    return true;
}

} // namespace imagememory
