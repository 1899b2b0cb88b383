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
// premultiply the bytes again.
void encodeRow(const float* in, int count, uint8_t* out) {
    const EncodeTables& tables = encodeTables();
    const v4sf steps = splat(EncodeTables::kSteps - 0.01f);
    for (int i = 0; i < count; ++i, in += 4, out += 4) {
        v4sf p = clampUnit(load(in));
        unsigned a8 = static_cast<unsigned>(p[3] * 255.0f + 0.5f);
        if (a8 == 0) {
            std::memset(out, 0, 4);
            continue;
        }
        // An alpha that stores as 255 is opaque: no unpremultiplying.
        v4sf colour = a8 == 255 ? p : clampUnit(p / splat(p[3]));
        v4si step = __builtin_convertvector(colour * steps, v4si);
        uint8_t r = encodeClamped(colour[0], step[0], tables);
        uint8_t g = encodeClamped(colour[1], step[1], tables);
        uint8_t b = encodeClamped(colour[2], step[2], tables);
        if (a8 != 255) {
            r = static_cast<uint8_t>((r * a8 + 127) / 255);
            g = static_cast<uint8_t>((g * a8 + 127) / 255);
            b = static_cast<uint8_t>((b * a8 + 127) / 255);
        }
        out[CGImage::kRed] = r, out[CGImage::kGreen] = g, out[CGImage::kBlue] = b;
        out[CGImage::kAlpha] = static_cast<uint8_t>(a8);
    }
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
