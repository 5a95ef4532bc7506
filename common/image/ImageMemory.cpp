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

namespace {

// One thread of its own: behind the shared pool's loads a picture would be held on to while
// they run, and the sensing pass bounds the pixels it holds.
QThreadPool& lettingGo()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setObjectName(QStringLiteral("pictures let go"));
        return p;
    }();
    return *pool;
}

} // namespace

void releaseOnWorker(QImage image)
{
    if (image.isNull())
        return;
    lettingGo().start([image = std::move(image)]() mutable { image = QImage(); });
}

} // namespace imagememory
