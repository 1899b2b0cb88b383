// The chain's loops built for processors with AVX2 (eight floats a
// vector); the build gives this file -mavx2 and no fused multiply-add.
// Nothing here runs unless ChainKernels.cpp has found AVX2 on the
// processor, and the table below is constant data, so loading the library
// executes none of this file's code.

#if defined(QUORVEL_COREIMAGE_AVX2)

#if !defined(__AVX2__) || defined(__FMA__)
#error "ChainKernelsAvx2.cpp must be built with -mavx2 and -mno-fma"
#endif

#include "coreimage/ChainLoops.h"

// coreimage::avx2, the namespace of everything built here (Simd.h).
namespace coreimage {
inline namespace COREIMAGE_SIMD_TARGET {
extern const ChainKernels kChainKernels;
constinit const ChainKernels kChainKernels = loops::kernelsOf<v8sf>("avx2");
} // namespace COREIMAGE_SIMD_TARGET
} // namespace coreimage

#endif
