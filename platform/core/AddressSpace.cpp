#include "platform/core/AddressSpace.h"

#include <QFile>
#include <QSemaphore>
#include <QThreadPool>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace platform {

std::optional<qint64> AddressSpace::room()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 pages = statm.readLine().split(' ').value(0).toLongLong();
    return qint64(limit.rlim_cur) - pages * qint64(::sysconf(_SC_PAGESIZE));
}

void AddressSpace::askForNoLibraryPools()
{
    if (qEnvironmentVariableIsEmpty("OPENBLAS_NUM_THREADS"))
        qputenv("OPENBLAS_NUM_THREADS", "1");
}

void AddressSpace::boundMallocArenas()
{
    if (!qEnvironmentVariableIsEmpty("MALLOC_ARENA_MAX") || qgetenv("GLIBC_TUNABLES").contains("glibc.malloc.arena_max"))
        return;
    ::mallopt(M_ARENA_MAX, kMallocArenas);
}

void AddressSpace::fitThreadPool(qint64 perThread)
{
    const std::optional<qint64> left = room();
    if (!left || perThread <= 0)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const qint64 fit = std::max<qint64>(1, *left / 2 / perThread);
    const int wanted = int(std::min<qint64>(fit, pool->maxThreadCount()));
    pool->setMaxThreadCount(wanted);
    // The threads are started now, while there is room, and kept for good: a thread the pool
    // starts later, when the room has gone to pictures, may not start, and the task given to
    // it would be lost (a conversion then waits for it for good). Each task holds its thread
    // until all have one, or until no more start.
    pool->setExpiryTimeout(-1);
    const auto started = std::make_shared<QSemaphore>();
    const auto proceed = std::make_shared<QSemaphore>();
    for (int i = 0; i < wanted; ++i)
        pool->start([started, proceed] {
            started->release();
            proceed->acquire();
        });
    int have = 0;
    while (have < wanted && started->tryAcquire(1, 2000))
        ++have;
    pool->setMaxThreadCount(std::max(1, have));
    proceed->release(wanted);
}

} // namespace platform
