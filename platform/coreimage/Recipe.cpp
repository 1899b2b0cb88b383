/*
 * Turns extents in doubles into integer pixel regions and gives row sources their default ways of
 * feeding a consumer. Infinite extents are singled out before any ordinary rectangle arithmetic.
 * Both defaults call the source's own `row` first, then weigh or regroup its pixels, so a subclass
 * has to supply only `row`.
 */
#include "coreimage/Recipe.h"

#include "coreimage/ChainKernels.h"
#include "coreimage/GridGaussian.h"
#include "coreimage/Simd.h"

#include <cmath>
#include <cstring>

namespace coreimage {

namespace {
// Far enough for any image and small enough that sums of two coordinates
// stay inside int.
constexpr double kPlaneLimit = 1 << 28;

// Clamping comes before the cast, since converting a double beyond int's range is undefined.
int clampedFloor(double v) { return static_cast<int>(std::floor(std::clamp(v, -kPlaneLimit, kPlaneLimit))); }
int clampedCeil(double v) { return static_cast<int>(std::ceil(std::clamp(v, -kPlaneLimit, kPlaneLimit))); }

class TransparentRows final : public RowSource {
public:
    void row(int, int, int count, float* out) override { std::memset(out, 0, sizeof(float) * 4 * count); }
};
} // namespace

PixelRect PixelRect::intersect(const PixelRect& other) const {
    int x0 = std::max(x, other.x), y0 = std::max(y, other.y);
    int x1 = std::min(maxX(), other.maxX()), y1 = std::min(maxY(), other.maxY());
    // Rectangles that merely touch also give the all-zero rectangle, so no negative size gets out.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool isInfinite(const CGRect& extent) { return extent.size.width >= 1e300 || extent.size.height >= 1e300; }

CGRect unionExtent(const CGRect& a, const CGRect& b) {
    if (isInfinite(a) || isInfinite(b)) return kInfiniteExtent;
    return CGRectUnion(a, b);
}

CGRect intersectExtent(const CGRect& a, const CGRect& b) {
    if (isInfinite(a)) return b;
    if (isInfinite(b)) return a;
    return CGRectIntersection(a, b);
}

PixelRect pixelRectContaining(const CGRect& rect) {
    if (CGRectIsNull(rect) || isInfinite(rect)) {
        if (CGRectIsNull(rect)) return {};
        int lo = clampedFloor(-kPlaneLimit / 2);
        return {lo, lo, static_cast<int>(kPlaneLimit), static_cast<int>(kPlaneLimit)};
    }
    CGRect r = CGRectStandardize(rect);
    // The edges are rounded outwards, not the size: x = 0.5 with width 2 ends at 2.5, giving x0 =
    // 0, x1 = 3 and width 3.
    int x0 = clampedFloor(r.origin.x), y0 = clampedFloor(r.origin.y);
    int x1 = clampedCeil(r.origin.x + r.size.width), y1 = clampedCeil(r.origin.y + r.size.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void RowSource::reduceRow(int y, int x, int count, const GridGaussian& grid, float* points) {
    line_.resize(4 * static_cast<size_t>(count));
    row(y, x, count, line_.data());
    // floorDiv keeps the phase in 0...step - 1 left of the origin too: x = -3 with step 4 is in
    // cell -1 at phase 1.
    chainKernels().reduceSamples(line_.data(), count, grid.line(x - floorDiv(x, grid.step()) * grid.step()), points);
}

void RowSource::quadRow(int y, int x, int count, float* out) {
    row(y, x, count, out);
    // The loop loads whole quads, so the tail is zeroed first: 5 pixels fill 20 of 32 floats.
    std::fill(out + 4 * static_cast<size_t>(count), out + quadFloats(count), 0.0f);
    for (float* quad = out; quad < out + quadFloats(count); quad += 16) {
        // All sixteen floats are loaded before any store, which lets the transpose run in place.
        v4sf p[4] = {load(quad), load(quad + 4), load(quad + 8), load(quad + 12)};
        transpose(p[0], p[1], p[2], p[3]);
        for (int c = 0; c < 4; ++c) store(quad + 4 * c, p[c]);
    }
}

std::unique_ptr<RowSource> transparentRows() { return std::make_unique<TransparentRows>(); }

} // namespace coreimage
