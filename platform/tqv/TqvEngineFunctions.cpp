#include "platform/tqv/TqvEngineFunctions.h"

#include <opencv2/core/utility.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace {

// Under an address-space limit (ulimit -v, prlimit --as) OpenCV's pool would start a worker
// for each core, each with its stack, its own malloc arena (64 MB of addresses) and a matrix
// product's buffer (128 MB): past the limit a worker cannot start, and the pool ends the
// process for it. As many workers as fit in the room left at 256 MB each, and at least the
// calling thread alone.
void fitThreadsToAddressSpace()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    long long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const double room = double(limit.rlim_cur) - double(pages) * double(::sysconf(_SC_PAGESIZE));
    constexpr double kPerWorker = double(256 << 20);
    const int fit = room > 2 * kPerWorker ? int(room / kPerWorker) : 1;
    cv::setNumThreads(std::clamp(fit, 1, std::max(1, cv::getNumThreads())));
}

} // namespace

extern "C" __attribute__((visibility("default"))) const tqv::EngineFunctions* lumenoTqvEngineFunctions()
{
    static const tqv::EngineFunctions functions = [] {
        fitThreadsToAddressSpace();
        tqv::EngineFunctions table;
#define LUMENO_TQV_ENGINE_ENTRY(name) table.name = &::name;
        LUMENO_TQV_ENGINE_FUNCTIONS(LUMENO_TQV_ENGINE_ENTRY)
#undef LUMENO_TQV_ENGINE_ENTRY
        table.TLB_SetImageToTLB_sRGBA8 = static_cast<bool (*)(const TLBImageRecordsRGBA8*, TLB*, TLBParam*)>(&::TLB_SetImageToTLB);
        table.TLB_SetImageToTLB_aRAW8 = static_cast<bool (*)(const TLBImageRecordaRAW8*, TLB*, TLBParam*)>(&::TLB_SetImageToTLB);
        table.RVN_New = []() -> RVN* { return new RVN; };
        table.RVN_Delete = [](RVN* layout) { delete layout; };
#define LUMENO_TQV_LAYOUT_ENTRY(name) table.RVN_##name = &RVN::name;
        LUMENO_TQV_LAYOUT_FUNCTIONS(LUMENO_TQV_LAYOUT_ENTRY)
#undef LUMENO_TQV_LAYOUT_ENTRY
        return table;
    }();
    return &functions;
}
