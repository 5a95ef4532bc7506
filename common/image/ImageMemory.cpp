#include "common/image/ImageMemory.h"

#include <QImage>
#include <QThreadPool>

#include <cstdlib>
#include <utility>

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

void releaseOnWorker(QImage image)
{
    if (image.isNull())
        return;
    QThreadPool::globalInstance()->start([image = std::move(image)]() mutable { image = QImage(); });
}

} // namespace imagememory
