#pragma once
// One pixel as a vector of four floats (R, G, B, A), for the per-pixel
// loops. Plain compiler vectors: the same source builds wherever the
// compiler targets, at the width the target has; only the lane-wise
// minimum and maximum name the x86 instructions where there are some.

#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace coreimage {

typedef float v4sf __attribute__((vector_size(16)));
typedef int v4si __attribute__((vector_size(16)));

inline v4sf load(const float* p) {
    v4sf v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(float* p, v4sf v) { std::memcpy(p, &v, sizeof v); }
inline v4sf splat(float f) { return v4sf{f, f, f, f}; }
// Four pixels to four channels of four pixels (R of each, G of each, ...),
// and back, as the same exchange undoes itself: per-pixel filters then
// work on whole channels without picking lanes apart.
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
inline v4sf clampUnit(v4sf v) { return minOr(maxOr(v, splat(0)), splat(1)); }  // NaN lands on 0

} // namespace coreimage
