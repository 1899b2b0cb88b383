#include "coreimage/Renderer.h"

#include "coreimage/LinearSRGB.h"
#include "coreimage/Simd.h"
#include "objc/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace coreimage {

namespace {

// The largest bitmap a render may produce (a safety bound, far above any
// screen-sized image).
constexpr long long kMaxPixels = 1LL << 26;
// Rows are computed and encoded in spans of this many pixels (whole quads),
// short enough that the row every filter works on stays in the first-level
// cache on its way through the chain.
constexpr int kSpanPixels = 512;

// (byte * alpha + 127) / 255, rounded as the exact quotient would be.
inline uint32_t premultiplied(uint32_t byte, uint32_t alpha) {
    uint32_t x = byte * alpha + 128;
    return (x + (x >> 8)) >> 8;
}
// The native ARGB32 word, which is the byte order CGImage names.
inline uint32_t argbWord(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// One quad of working samples (four pixels, channel by channel) to four
// stored pixels. Only the table look-ups and the assembly of the words are
// done lane by lane, in integers, so that no vector is read back from lanes
// just stored one by one.
inline void encodeQuad(const float* quad, uint8_t* out, const EncodeTables& tables) {
    v4sf a = clampUnit(load(quad + 12));
    v4si a8 = __builtin_convertvector(a * 255.0f + 0.5f, v4si);
    // An alpha that stores as 255 is opaque: no unpremultiplying and no
    // premultiplying. One that stores as 0 gives 0 whatever the colour,
    // through the premultiplying.
    v4si opaque = a8 == 255;
    bool allOpaque = allLanes(opaque);
    alignas(16) float values[12];
    alignas(16) int steps[12];
    const v4sf scale = splat(EncodeTables::kSteps - 0.01f);
    for (int c = 0; c < 3; ++c) {
        v4sf v = clampUnit(load(quad + 4 * c));
        if (!allOpaque) v = opaque ? v : clampUnit(v / a);
        store(values + 4 * c, v);
        v4si step = __builtin_convertvector(v * scale, v4si);
        std::memcpy(steps + 4 * c, &step, sizeof step);
    }
    auto byte = [&](int c, int lane) -> uint32_t { return encodeClamped(values[4 * c + lane], steps[4 * c + lane], tables); };
    uint32_t words[4];
    if (allOpaque) {
        for (int p = 0; p < 4; ++p) words[p] = argbWord(255, byte(0, p), byte(1, p), byte(2, p));
    } else {
        alignas(16) uint32_t alphas[4];
        std::memcpy(alphas, &a8, sizeof alphas);
        for (int p = 0; p < 4; ++p) {
            uint32_t alpha = alphas[p];
            words[p] = argbWord(alpha, premultiplied(byte(0, p), alpha), premultiplied(byte(1, p), alpha),
                                premultiplied(byte(2, p), alpha));
        }
    }
    std::memcpy(out, words, sizeof words);
}

// Working samples back to stored bytes, from a row of quads: unpremultiply,
// encode the curve, premultiply the bytes again.
void encodeRow(const float* quads, int count, uint8_t* out) {
    const EncodeTables& tables = encodeTables();
    int i = 0;
    for (; i + 4 <= count; i += 4) encodeQuad(quads + 4 * i, out + 4 * i, tables);
    if (i == count) return;
    uint8_t bytes[16];
    encodeQuad(quads + 4 * i, bytes, tables);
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
    // Every byte is written below, so the storage need not be cleared first.
    std::vector<uint8_t> bytes = CGImage::storage(static_cast<size_t>(stride) * region.height);
    std::vector<float> line(quadFloats(std::min(region.width, kSpanPixels)));
    for (int r = 0; r < region.height; ++r) {
        // The bitmap's first row is the region's top row.
        uint8_t* out = bytes.data() + static_cast<size_t>(stride) * r;
        for (int x = 0; x < region.width; x += kSpanPixels) {
            int count = std::min(kSpanPixels, region.width - x);
            rows->quadRow(region.maxY() - 1 - r, region.x + x, count, line.data());
            encodeRow(line.data(), count, out + 4 * x);
        }
    }
    return CGImage::create(region.width, region.height, std::move(bytes), stride);
}

} // namespace coreimage
