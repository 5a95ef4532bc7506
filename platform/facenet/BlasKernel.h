// Which of OpenBLAS's kernels the networks' products run on. A multi-architecture OpenBLAS
// picks its kernel from the processor's model, and a release older than the processor does not
// know it and falls back to its generic SSE3 kernel: on an AVX-512 machine that is half the
// speed of the face pass. There the kernel matching the processor's instruction sets is chosen
// instead, and kept only when a small product computed with it agrees with the one the generic
// kernel computed (some older builds compute wrong results on some processors). A kernel named
// by the user (OPENBLAS_CORETYPE) always holds.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace facenet::blas {

struct Processor {
    bool avx2 = false; // with FMA
    bool avx512 = false; // F, CD, BW, DQ and VL, with the system saving their registers
};

Processor thisProcessor();

// The kernel to run in place of the library's own choice `chosen` on `cpu`; empty to keep it:
// when the user named one, when `chosen` already uses AVX, or when the processor has nothing better.
std::string betterKernel(const std::string& chosen, const Processor& cpu, bool userChose);

// Entry points of the loaded library that switching needs; null where it has none (a build for
// one processor only).
struct KernelFunctions {
    void (*sgemm)(int m, int n, int k, const float* a, const float* b, float* c) = nullptr;
    char* (*corename)() = nullptr;
    void (*dynamicInit)() = nullptr;
    void (*dynamicQuit)() = nullptr;
};

// Switches the library to the kernel `name` when it has it and the products of a few awkward
// shapes computed with it agree with those of the kernel running now; otherwise puts the kernel
// running now back and answers false with the reason. No product may run meanwhile. On success
// OPENBLAS_CORETYPE is left naming the kernel, so that the programs this one starts run it too.
bool switchKernel(const KernelFunctions& functions, const std::string& name, std::string* why = nullptr);

// Tests only: spoils the products computed after a switch, to see a disagreeing kernel refused.
void setSwitchedProductFault(std::function<void(std::vector<float>&)> fault);

} // namespace facenet::blas
