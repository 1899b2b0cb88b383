#include "render/AlphaBlur.h"

#include "quartz/DeviceReach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace render {

namespace {

constexpr int kPasses = 3;

// Odd box widths whose three passes have the variance of the Gaussian
// (the widths w_l and w_l + 2, m of the first).
std::array<int, kPasses> boxWidths(double sigma) {
    // For sigma 2 this is sqrt(17) = 4.12, so lower is 3 and upper 5. Then m = -24 / -16 = 1.5,
    // which rounds to 2, and the widths are 3, 3, 5.
    double ideal = std::sqrt(12 * sigma * sigma / kPasses + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    lower = std::max(lower, 1);
    int upper = lower + 2;
    double m = (12 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses) / (-4.0 * lower - 4);
    int lowerCount = static_cast<int>(std::lround(m));
    std::array<int, kPasses> widths{};
    for (int i = 0; i < kPasses; ++i) widths[i] = i < lowerCount ? lower : upper;
    return widths;
}

// One box pass along a row: out[x] = mean of in[x - r ... x + r].
void boxRow(const uint8_t* in, uint8_t* out, int width, int radius) {
    // A 16-bit fixed-point reciprocal replaces the division. The sum is at most 255 times the box
    // width, so sum * scale stays within 255 * 65536 and fits 32 bits.
    const uint32_t scale = static_cast<uint32_t>((1u << 16) / (2 * radius + 1));
    uint32_t sum = 0;
    // Preloads the samples ahead of x = 0 except the one at radius, which the main loop adds.
    // Samples outside the row add nothing but still count in the divisor, so edges darken.
    for (int x = 0; x < std::min(radius, width); ++x) sum += in[x];
    for (int x = 0; x < width; ++x) {
        if (x + radius < width) sum += in[x + radius];
        if (x - radius - 1 >= 0) sum -= in[x - radius - 1];
        out[x] = static_cast<uint8_t>(std::min<uint32_t>((sum * scale + (1u << 15)) >> 16, 255));
    }
}

// One box pass down the columns, a whole row at a time so the inner loop
// runs along memory.
void boxColumns(const uint8_t* in, uint8_t* out, int width, int height, int stride, int radius,
                std::vector<uint32_t>& sums) {
    const uint32_t scale = static_cast<uint32_t>((1u << 16) / (2 * radius + 1));
    // Holds one running sum per column. The vector is reused between rounds and must be zeroed
    // again.
    sums.assign(static_cast<size_t>(width), 0);
    uint32_t* acc = sums.data();
    for (int y = 0; y < std::min(radius, height); ++y) {
        const uint8_t* row = in + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) acc[x] += row[x];
    }
    for (int y = 0; y < height; ++y) {
        if (y + radius < height) {
            const uint8_t* add = in + static_cast<size_t>(y + radius) * stride;
            for (int x = 0; x < width; ++x) acc[x] += add[x];
        }
        if (y - radius - 1 >= 0) {
            const uint8_t* remove = in + static_cast<size_t>(y - radius - 1) * stride;
            for (int x = 0; x < width; ++x) acc[x] -= remove[x];
        }
        uint8_t* row = out + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(std::min<uint32_t>((acc[x] * scale + (1u << 15)) >> 16, 255));
    }
}

} // namespace

void blurAlpha(uint8_t* plane, int width, int height, int stride, double sigma) {
    if (!plane || width <= 0 || height <= 0 || !(sigma >= 0.25)) return;
    // A blur spread beyond reach is as wide as one spread to it: every box
    // then spans far more than any plane, and its widths stay ints.
    sigma = std::min(sigma, quartz::kDeviceReach / 3);
    std::array<int, kPasses> widths = boxWidths(sigma);
    std::vector<uint8_t> scratch(static_cast<size_t>(stride) * height);
    std::vector<uint32_t> sums;
    for (int w : widths) {
        int radius = (w - 1) / 2;
        if (radius == 0) continue;
        for (int y = 0; y < height; ++y)
            boxRow(plane + static_cast<size_t>(y) * stride, scratch.data() + static_cast<size_t>(y) * stride, width, radius);
        boxColumns(scratch.data(), plane, width, height, stride, radius, sums);
    }
}

} // namespace render
