// OpenBLAS, loaded when the first network is loaded instead of with the program: with the
// Fortran and LAPACK libraries it brings it was a large part of every start's loading and
// relocation, for one matrix product. A network whose BLAS cannot be loaded does not load.
#pragma once

#include <cblas.h>

#include <string>

namespace facenet::blas {

struct Functions {
    decltype(&::cblas_sgemm) cblas_sgemm = nullptr;
    decltype(&::openblas_set_num_threads) openblas_set_num_threads = nullptr;
};

// Loads the library once (its own thread pool set to one thread: it would compete with the
// callers' threads); false, with the reason in `error`, when it or a function is missing
// (and so at every later call; the reason is logged once).
bool load(std::string* error = nullptr);
// The functions; only after load() answered true.
const Functions& functions();
// What choosing the library's kernel needs (BlasKernel.h); only after load() answered true.
struct KernelFunctions;
const KernelFunctions& kernelFunctions();

// cblas_sgemm in row-major order without transposition, for any number of threads at once.
// OpenBLAS takes a work buffer of 128 MB for each call running at the same time (keeping it
// for later calls) and, when it cannot have one, asks again for good: a process under an
// address-space limit would spin. Calls run together only as far as buffers were had or one
// more can be allocated now; the others wait for a running one. Throws std::bad_alloc when
// not even one buffer can be had. Only after load() answered true.
void multiply(int m, int n, int k, const float* a, int lda, const float* b, int ldb, float* c, int ldc);

} // namespace facenet::blas
