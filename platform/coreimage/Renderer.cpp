#include "coreimage/Renderer.h"

#include "coreimage/LinearSRGB.h"
#include "coreimage/Simd.h"
#include "objc/Log.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace coreimage {

namespace {

// The largest bitmap a render may produce (a safety bound, far above any
// screen-sized image).
constexpr long long kMaxPixels = 1LL << 26;

// Working samples back to stored bytes: unpremultiply, encode the curve,
// premultiply the bytes again. Four pixels at a time, channel by channel;
// only the table look-ups are done lane by lane.
inline void encodeFour(const float* in, uint8_t* out, const EncodeTables& tables) {
    v4sf r = load(in), g = load(in + 4), b = load(in + 8), a = load(in + 12);
    transpose(r, g, b, a);
    a = clampUnit(a);
    v4si a8 = __builtin_convertvector(a * 255.0f + 0.5f, v4si);
    // An alpha that stores as 255 is opaque: no unpremultiplying. One that
    // stores as 0 gives 0 whatever the colour, through the premultiplying.
    v4si opaque = a8 == 255;
    bool allOpaque = allLanes(opaque);
    const v4sf channels[3] = {r, g, b};
    alignas(16) float values[12];
    alignas(16) int steps[12];
    const v4sf scale = splat(EncodeTables::kSteps - 0.01f);
    for (int c = 0; c < 3; ++c) {
        v4sf v = clampUnit(channels[c]);
        if (!allOpaque) v = opaque ? v : clampUnit(v / a);
        store(values + 4 * c, v);
        v4si step = __builtin_convertvector(v * scale, v4si);
        std::memcpy(steps + 4 * c, &step, sizeof step);
    }
    alignas(16) int bytes[12];
    for (int i = 0; i < 12; ++i) bytes[i] = encodeClamped(values[i], steps[i], tables);
    // (byte * alpha + 127) / 255 in integers. The product is exact in a
    // float; half a unit more keeps the whole part of the quotient clear of
    // the rounding of a multiplication by 1/255.
    const v4sf alpha8 = __builtin_convertvector(a8, v4sf);
    auto premultiplied = [&](int c) {
        v4si byte;
        std::memcpy(&byte, bytes + 4 * c, sizeof byte);
        return __builtin_convertvector((__builtin_convertvector(byte, v4sf) * alpha8 + 127.5f) * (1.0f / 255.0f), v4si);
    };
    // The native ARGB32 word, which is the byte order CGImage names.
    v4si words = a8 << 24 | premultiplied(0) << 16 | premultiplied(1) << 8 | premultiplied(2);
    std::memcpy(out, &words, sizeof words);
}

void encodeRow(const float* in, int count, uint8_t* out) {
    const EncodeTables& tables = encodeTables();
    int i = 0;
    for (; i + 4 <= count; i += 4) encodeFour(in + 4 * i, out + 4 * i, tables);
    if (i == count) return;
    float last[16] = {};
    uint8_t bytes[16];
    std::memcpy(last, in + 4 * i, sizeof(float) * 4 * (count - i));
    encodeFour(last, bytes, tables);
    std::memcpy(out + 4 * i, bytes, 4 * (count - i));
}

} // namespace

objc::Ref<CGImage> render(const Recipe& recipe, CGRect rect) {
    if (CGRectIsNull(rect) || isInfinite(rect)) {
        objc::platformLog("CIContext: cannot render an infinite or null rectangle");
        return nullptr;
    }
    PixelRect region = pixelRectContaining(rect);
    if (region.empty()) {
        objc::platformLog("CIContext: cannot render an empty rectangle");
        return nullptr;
    }
    if (static_cast<long long>(region.width) * region.height > kMaxPixels) {
        objc::platformLog("CIContext: the rectangle is too large to render (" + std::to_string(region.width) + " x " +
                          std::to_string(region.height) + " pixels)");
        return nullptr;
    }
    auto rows = recipe.rows(region);
    int stride = region.width * 4;
    std::vector<uint8_t> bytes(static_cast<size_t>(stride) * region.height);
    std::vector<float> line(4 * static_cast<size_t>(region.width));
    for (int r = 0; r < region.height; ++r) {
        // The bitmap's first row is the region's top row.
        rows->row(region.maxY() - 1 - r, region.x, region.width, line.data());
        encodeRow(line.data(), region.width, bytes.data() + static_cast<size_t>(stride) * r);
    }
    return CGImage::create(region.width, region.height, std::move(bytes), stride);
}

} // namespace coreimage
