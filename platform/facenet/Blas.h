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

} // namespace facenet::blas
