#pragma once
// One pixel as a vector of four floats (R, G, B, A), for the per-pixel
// loops. Plain compiler vectors: the same source builds wherever the
// compiler targets, at the width the target has.

#include <cstring>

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
inline v4sf clampUnit(v4sf v) {
    v4sf zero = splat(0), one = splat(1);
    v = v > zero ? v : zero;  // NaN lands on 0
    return v < one ? v : one;
}

} // namespace coreimage
