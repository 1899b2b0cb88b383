/*
 * Fills the decode and encode tables from srgbToLinear, so both directions follow the same curve;
 * each table is built on first use and shared by later calls.
 */
#include "coreimage/LinearSRGB.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace coreimage {

float srgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float linearToSrgb(float l) {
    return l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
}

const float* decodeTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = srgbToLinear(i / 255.0f);
        return t;
    }();
    return table.data();
}

float decodeByte(uint8_t byte) { return decodeTable()[byte]; }

const EncodeTables& encodeTables() {
    static const EncodeTables tables = [] {
        EncodeTables t{};
        // Byte b covers the linear values whose encoding rounds to b; byte
        // b + 1 starts at upper[b].
        std::array<float, 256> upper{};
        // upper[0] is 0.5 / 255 / 12.92, about 0.000152, which lies inside step 0, so 0.0002
        // passes split[0] and encodes to 1.
        for (int b = 0; b < 255; ++b) upper[b] = srgbToLinear((b + 0.5f) / 255.0f);
        // Stops the scan below at 255 and keeps the encoder's comparison from adding 1 to 255,
        // which would wrap to 0.
        upper[255] = std::numeric_limits<float>::infinity();
        int b = 0;
        for (int i = 0; i < EncodeTables::kSteps; ++i) {
            float start = static_cast<float>(i) / (EncodeTables::kSteps - 0.01f);
            while (start >= upper[b]) ++b;
            t.coarse[i] = static_cast<uint8_t>(b);
            t.split[i] = upper[b];
        }
        return t;
    }();
    return tables;
}

} // namespace coreimage
