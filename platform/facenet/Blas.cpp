#include "platform/facenet/Blas.h"

#include "platform/core/LoadedLibraries.h"
#include "platform/facenet/BlasKernel.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>


Q_LOGGING_CATEGORY(lcFacenet, "lumeno.facenet")

namespace facenet::blas {

namespace {

decltype(&::cblas_sgemm) g_sgemm = nullptr;
KernelFunctions g_kernel;

void plainProduct(int m, int n, int k, const float* a, const float* b, float* c)
{
    g_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, n, k, 1.f, a, k, b, n, 0.f, c, n);
}

// Replaces the library's generic fallback by the kernel this processor can run.
void chooseKernel()
{
    const char* running = g_kernel.corename ? g_kernel.corename() : nullptr;
    if (!running)
        return;
    const std::string chosen(running);
    const std::string better = betterKernel(chosen, thisProcessor(), !qEnvironmentVariableIsEmpty("OPENBLAS_CORETYPE"));
    if (better.empty())
        return;
    std::string why;
    if (switchKernel(g_kernel, better, &why))
        qCInfo(lcFacenet, "OpenBLAS chose its %s kernel on this processor: running %s instead", chosen.c_str(),
               better.c_str());
    else
        qCWarning(lcFacenet, "OpenBLAS keeps its %s kernel: %s could not be used (%s)", chosen.c_str(), better.c_str(),
                  why.c_str());
}

QString fill(Functions& functions)
{
    // Tests point the loader at a library that is not there: a bare name only, so no
    // folder of the caller's choosing.
    QByteArray name = qgetenv("LUMENO_BLAS_LIBRARY");
    if (name.isEmpty() || name.contains('/'))
        name = "libopenblas.so.0";
    static platform::LoadedLibraries library({name.constData()}, QStringLiteral("the BLAS library (OpenBLAS)"));
    library.resolve(functions.cblas_sgemm, "cblas_sgemm");
    library.resolve(functions.openblas_set_num_threads, "openblas_set_num_threads");
    if (!library.isComplete()) {
        qCWarning(lcFacenet, "%s; the face networks cannot run", qPrintable(library.problem()));
        return library.problem();
    }
    functions.openblas_set_num_threads(1);
    // The pthread build starts a thread per core as it loads, and each spins for about a
    // tenth of a second before it sleeps: with one thread in use they only take cores from
    // the window. Stopping them is safe: one-thread calls never use them.
    using Shutdown = int (*)();
    if (const auto shutdown = reinterpret_cast<Shutdown>(library.find("blas_thread_shutdown_")))
        shutdown();
    g_sgemm = functions.cblas_sgemm;
    g_kernel.sgemm = &plainProduct;
    g_kernel.corename = reinterpret_cast<char* (*)()>(library.find("openblas_get_corename"));
    g_kernel.dynamicInit = reinterpret_cast<void (*)()>(library.find("gotoblas_dynamic_init"));
    g_kernel.dynamicQuit = reinterpret_cast<void (*)()>(library.find("gotoblas_dynamic_quit"));
    chooseKernel();
    return QString();
}

const platform::LoadedFunctions<Functions>& loaded()
{
    static const platform::LoadedFunctions<Functions> state(&fill);
    return state;
}

} // namespace

namespace {

// OpenBLAS's buffer (BUFFER_SIZE of its x86-64 builds) with its page of alignment, and some
// room besides.
constexpr size_t kCallBuffer = (size_t(128) << 20) + (size_t(64) << 10);

struct Gate {
    std::mutex lock;
    std::condition_variable freed;
    int running = 0;
    int buffers = 0; // calls that ran together so far: OpenBLAS holds a buffer for each
};

Gate& gate()
{
    static Gate g;
    return g;
}

} // namespace

void multiply(int m, int n, int k, const float* a, int lda, const float* b, int ldb, float* c, int ldc)
{
    Gate& g = gate();
    {
        std::unique_lock hold(g.lock);
        for (;;) {
            if (g.running < g.buffers)
                break;
            // One more call at once needs one more buffer: only when it can be had now.
            if (void* probe = std::malloc(kCallBuffer)) {
                std::free(probe);
                ++g.buffers;
                break;
            }
            if (g.running == 0)
                throw std::bad_alloc();
            g.freed.wait(hold, [&g] { return g.running < g.buffers; });
        }
        ++g.running;
    }
    functions().cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, n, k, 1.f, a, lda, b, ldb, 0.f, c, ldc);
    {
        std::lock_guard hold(g.lock);
        --g.running;
    }
    g.freed.notify_one();
}

bool load(std::string* error)
{
    QString why;
    const bool loadedNow = loaded().load(&why);
    if (!loadedNow && error)
        *error = why.toStdString();
    return loadedNow;
}

const Functions& functions()
{
    return loaded().functions();
}

const KernelFunctions& kernelFunctions()
{
    return g_kernel;
}

} // namespace facenet::blas
