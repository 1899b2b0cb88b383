#pragma once
// The sRGB transfer curve between stored bytes and the linear working
// space. Decoding is a table of the 256 byte values. Encoding looks the
// byte up in a table of 4096 equal steps of linear light; no step spans
// more than two bytes, so one comparison with the exact boundary between
// them, kept beside the step, settles it: the byte is the correctly
// rounded one, from two independent look-ups in tables small enough to
// stay in the first-level cache.

#include "coreimage/Simd.h"

#include <cstdint>

namespace coreimage {

float srgbToLinear(float encoded);
float linearToSrgb(float linear);

// Linear value of a stored (unpremultiplied) byte.
float decodeByte(uint8_t byte);
const float* decodeTable();

struct EncodeTables {
    static constexpr int kSteps = 4096;
    uint8_t coarse[kSteps];  // the byte at the start of each step
    float split[kSteps];     // where the byte after it starts
};
const EncodeTables& encodeTables();

// Inline, so in the namespace of the instruction set they are built for
// (Simd.h): the chain's AVX2 build uses them too.
inline namespace COREIMAGE_SIMD_TARGET {

// The byte of a linear value already clamped to [0, 1].
inline uint8_t encodeClamped(float v, int step, const EncodeTables& t) {
    return static_cast<uint8_t>(t.coarse[step] + (v >= t.split[step]));
}
inline int encodeStep(float clamped) { return static_cast<int>(clamped * (EncodeTables::kSteps - 0.01f)); }

// The byte of a linear value, clamped to [0, 1] first (NaN gives 0).
inline uint8_t encodeLinear(float v, const EncodeTables& t = encodeTables()) {
    float c = v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
    return encodeClamped(c, encodeStep(c), t);
}

} // namespace COREIMAGE_SIMD_TARGET

} // namespace coreimage
