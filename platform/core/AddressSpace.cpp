#include "platform/core/AddressSpace.h"

#include <QFile>
#include <QThreadPool>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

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

void AddressSpace::fitThreadPool(qint64 perThread)
{
    const std::optional<qint64> left = room();
    if (!left || perThread <= 0)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const qint64 fit = std::max<qint64>(1, *left / 2 / perThread);
    pool->setMaxThreadCount(int(std::min<qint64>(fit, pool->maxThreadCount())));
}

} // namespace platform
