#include "coreimage/Renderer.h"

#include "coreimage/ChainKernels.h"
#include "objc/Log.h"

#include <algorithm>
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
    const ChainKernels& kernels = chainKernels();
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
            kernels.encode(line.data(), count, out + 4 * x);
        }
    }
    return CGImage::create(region.width, region.height, std::move(bytes), stride);
}

} // namespace coreimage
