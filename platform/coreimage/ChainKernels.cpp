/*
 * Chooses between the two kernel tables at run time and keeps the choice in one atomic pointer,
 * which chainKernels reads and useBaselineKernels replaces.
 */
#include "coreimage/ChainKernels.h"

#include "coreimage/ChainLoops.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace coreimage {

#if defined(QUORVEL_COREIMAGE_AVX2)
namespace avx2 {
extern const ChainKernels kChainKernels;  // ChainKernelsAvx2.cpp
}
#endif

namespace {

constinit const ChainKernels kBaseline = loops::kernelsOf<v4sf>("baseline");

const ChainKernels& fastest() {
    const ChainKernels* wide = avx2Kernels();
    return wide ? *wide : kBaseline;
}

std::atomic<const ChainKernels*>& current() {
    static std::atomic<const ChainKernels*> kernels = [] {
        // Read once, on first use; unset or any value but "baseline" takes the fastest.
        const char* forced = std::getenv("QUORVEL_COREIMAGE_SIMD");
        return forced && std::string_view(forced) == "baseline" ? &kBaseline : &fastest();
    }();
    return kernels;
}

} // namespace

const ChainKernels& baselineKernels() { return kBaseline; }

const ChainKernels* avx2Kernels() {
#if defined(QUORVEL_COREIMAGE_AVX2)
    // Must precede the support query, which may otherwise run before the processor data is filled
    // in.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return &avx2::kChainKernels;
#endif
    return nullptr;
}

const ChainKernels& chainKernels() { return *current().load(std::memory_order_relaxed); }

// Passing false picks the fastest even where the environment forced the baseline. Relaxed order
// suffices, as both tables are constant data.
void useBaselineKernels(bool baseline) { current().store(baseline ? &kBaseline : &fastest(), std::memory_order_relaxed); }

} // namespace coreimage
