#pragma once
// Vectors of floats for the per-pixel loops: four (one pixel, R, G, B, A,
// or one channel of four pixels) wherever the compiler targets, and eight
// (two such groups side by side) in code built for AVX2. Plain compiler
// vectors: the same source builds at either width; only the lane-wise
// minimum and maximum name the x86 instructions where there are some.
//
// A file built for AVX2 (ChainKernelsAvx2.cpp) includes this too, so
// everything defined here lives in a namespace named after the instruction
// set it is compiled for: the linker must never take an inline function
// built for AVX2 in place of the baseline's, which any processor can run.

#include <cstring>

#if defined(__AVX__)
#include <immintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

#if defined(__AVX2__)
#define COREIMAGE_SIMD_TARGET avx2
#else
#define COREIMAGE_SIMD_TARGET baseline
#endif

namespace coreimage {

typedef float v4sf __attribute__((vector_size(16)));
typedef int v4si __attribute__((vector_size(16)));
typedef float v8sf __attribute__((vector_size(32)));
typedef int v8si __attribute__((vector_size(32)));

inline namespace COREIMAGE_SIMD_TARGET {

// Floats in a vector of type V.
template <class V>
inline constexpr int kLanes = sizeof(V) / sizeof(float);

template <class V = v4sf>
inline V load(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
inline void store(float* p, V v) {
    std::memcpy(p, &v, sizeof v);
}
template <class V = v4sf>
inline V splat(float f) {
    V v;
    for (int i = 0; i < kLanes<V>; ++i) v[i] = f;
    return v;
}

// Four pixels to four channels of four pixels (R of each, G of each, ...),
// and back, as the same exchange undoes itself: per-pixel filters then
// work on whole channels without picking lanes apart. The eight-float form
// does the same in each half: its halves are two independent groups.
inline void transpose(v4sf& a, v4sf& b, v4sf& c, v4sf& d) {
    v4sf ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    v4sf cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5), cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}
// Whether every lane of a comparison's result is true.
inline bool allLanes(v4si mask) {
    mask &= __builtin_shufflevector(mask, mask, 2, 3, 0, 1);
    mask &= __builtin_shufflevector(mask, mask, 1, 0, 3, 2);
    return mask[0] != 0;
}
// a > b ? a : b and a < b ? a : b, lane by lane: with a NaN in `a` they
// answer `b`. The compiler keeps the NaN rule by selecting through masks;
// the processor's own instructions follow the same rule in one step.
inline v4sf maxOr(v4sf a, v4sf b) {
#if defined(__SSE__)
    return _mm_max_ps(a, b);
#else
    return a > b ? a : b;
#endif
}
inline v4sf minOr(v4sf a, v4sf b) {
#if defined(__SSE__)
    return _mm_min_ps(a, b);
#else
    return a < b ? a : b;
#endif
}

#if defined(__AVX__)
inline void transpose(v8sf& a, v8sf& b, v8sf& c, v8sf& d) {
    v8sf ab0 = __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13);
    v8sf ab1 = __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
    v8sf cd0 = __builtin_shufflevector(c, d, 0, 8, 1, 9, 4, 12, 5, 13);
    v8sf cd1 = __builtin_shufflevector(c, d, 2, 10, 3, 11, 6, 14, 7, 15);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 8, 9, 4, 5, 12, 13);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 10, 11, 6, 7, 14, 15);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 8, 9, 4, 5, 12, 13);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 10, 11, 6, 7, 14, 15);
}
inline v8sf maxOr(v8sf a, v8sf b) { return _mm256_max_ps(a, b); }
inline v8sf minOr(v8sf a, v8sf b) { return _mm256_min_ps(a, b); }
#endif

template <class V>
inline V clampUnit(V v) {  // NaN lands on 0
    return minOr(maxOr(v, splat<V>(0)), splat<V>(1));
}

// Groups of four floats in a vector of type V, and the group of four that
// fills a vector when repeated.
template <class V>
inline constexpr int kGroups = kLanes<V> / 4;
template <class V>
inline V repeated(v4sf group) {
    if constexpr (kGroups<V> == 1)
        return group;
    else
        return __builtin_shufflevector(group, group, 0, 1, 2, 3, 0, 1, 2, 3);
}

} // namespace COREIMAGE_SIMD_TARGET
} // namespace coreimage
