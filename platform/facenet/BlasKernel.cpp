#include "platform/facenet/BlasKernel.h"

#include <QByteArray>
#include <QtGlobal>

#include <cmath>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace facenet::blas {

namespace {

// Kernels that already use AVX or better: the library's choice there is no fallback.
constexpr const char* kAvxKernels[] = {"Sandybridge", "Haswell", "Zen", "SkylakeX", "Cooperlake", "SapphireRapids",
                                       "Bulldozer", "Piledriver", "Steamroller", "Excavator"};

std::mutex& faultLock()
{
    static std::mutex m;
    return m;
}

std::function<void(std::vector<float>&)>& fault()
{
    static std::function<void(std::vector<float>&)> f;
    return f;
}

struct Shape {
    int m, n, k;
};

// Edges off every block size the kernels unroll by, a single row and a single column.
constexpr Shape kShapes[] = {{37, 29, 53}, {64, 64, 64}, {1, 130, 17}, {131, 1, 33}, {17, 45, 300}};

// The products of kShapes over fixed values in [-1, 1], one after another.
std::vector<float> products(const KernelFunctions& f)
{
    std::vector<float> out;
    unsigned state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return float(int((state >> 8) & 0xffff) - 0x8000) / float(0x8000);
    };
    for (const Shape& s : kShapes) {
        std::vector<float> a(size_t(s.m) * size_t(s.k)), b(size_t(s.k) * size_t(s.n)), c(size_t(s.m) * size_t(s.n), NAN);
        for (float& v : a)
            v = next();
        for (float& v : b)
            v = next();
        f.sgemm(s.m, s.n, s.k, a.data(), b.data(), c.data());
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

bool agree(const std::vector<float>& before, const std::vector<float>& after)
{
    if (before.size() != after.size())
        return false;
    // Each entry sums at most 300 terms of magnitude one: single precision drifts by far less.
    for (size_t i = 0; i < before.size(); ++i) {
        if (!std::isfinite(after[i]) || std::fabs(after[i] - before[i]) > 1e-3f)
            return false;
    }
    return true;
}

std::string runningKernel(const KernelFunctions& f)
{
    const char* name = f.corename ? f.corename() : nullptr;
    return name ? std::string(name) : std::string();
}

void reinitialise(const KernelFunctions& f, const QByteArray* coreType)
{
    if (coreType)
        qputenv("OPENBLAS_CORETYPE", *coreType);
    else
        qunsetenv("OPENBLAS_CORETYPE");
    f.dynamicQuit();
    f.dynamicInit();
}

} // namespace

Processor thisProcessor()
{
    Processor p;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    p.avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    p.avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512cd")
        && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
#endif
    return p;
}

std::string betterKernel(const std::string& chosen, const Processor& cpu, bool userChose)
{
    if (userChose || chosen.empty())
        return {};
    for (const char* avx : kAvxKernels) {
        if (::strcasecmp(chosen.c_str(), avx) == 0)
            return {};
    }
    if (cpu.avx512)
        return "SkylakeX";
    if (cpu.avx2)
        return "Haswell";
    return {};
}

bool switchKernel(const KernelFunctions& f, const std::string& name, std::string* why)
{
    const auto fail = [why](const std::string& text) {
        if (why)
            *why = text;
        return false;
    };
    if (!f.sgemm || !f.corename || !f.dynamicInit || !f.dynamicQuit)
        return fail("this OpenBLAS is built for one processor only");
    const std::string before = runningKernel(f);
    if (::strcasecmp(before.c_str(), name.c_str()) == 0)
        return true;
    const QByteArray kept = qgetenv("OPENBLAS_CORETYPE");
    const bool wasSet = qEnvironmentVariableIsSet("OPENBLAS_CORETYPE");
    const std::vector<float> reference = products(f);

    const QByteArray wanted = QByteArray::fromStdString(name);
    reinitialise(f, &wanted);
    std::string problem;
    const std::string now = runningKernel(f);
    if (::strcasecmp(now.c_str(), name.c_str()) != 0) {
        problem = "this OpenBLAS has no kernel " + name;
    } else {
        std::vector<float> result = products(f);
        {
            std::lock_guard hold(faultLock());
            if (fault())
                fault()(result);
        }
        if (!agree(reference, result))
            problem = "its products disagree with those of " + before;
    }
    if (problem.empty())
        return true;
    reinitialise(f, wasSet ? &kept : nullptr);
    return fail(problem);
}

void setSwitchedProductFault(std::function<void(std::vector<float>&)> f)
{
    std::lock_guard hold(faultLock());
    fault() = std::move(f);
}

} // namespace facenet::blas
