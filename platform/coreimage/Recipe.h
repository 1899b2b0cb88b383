#pragma once
// Image recipes: the graph behind CIImage. A recipe says how to compute
// pixels, not the pixels themselves; nothing is computed until a context
// renders a rectangle of it. Each recipe has an extent (possibly infinite)
// outside which it is transparent, and hands out a row source for exactly
// the pixel region a consumer asks for, so every node computes only what
// is needed downstream.
//
// Coordinates are Core Image's: pixels, origin at the bottom-left, y up. A
// bitmap source of w x h pixels has the extent (0, 0, w, h), its top row at
// y = h - 1.
//
// Samples are linear-light sRGB, premultiplied, one float per channel,
// stored R, G, B, A per pixel (see docs/coreimage.md).

#include "quartz/CGGeometry.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace coreimage {

class GridGaussian;

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    int maxX() const { return x + width; }
    int maxY() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool containsRow(int row) const { return row >= y && row < maxY(); }
    PixelRect intersect(const PixelRect& other) const;
    PixelRect outset(int by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
    bool operator==(const PixelRect&) const = default;
};

// The infinite extent of generators (CGRectInfinite's value).
inline constexpr double kInfiniteSpan = std::numeric_limits<double>::max();
inline constexpr CGRect kInfiniteExtent{{-kInfiniteSpan / 2, -kInfiniteSpan / 2}, {kInfiniteSpan, kInfiniteSpan}};
bool isInfinite(const CGRect& extent);
// Union and intersection that keep the infinite extent exact.
CGRect unionExtent(const CGRect& a, const CGRect& b);
CGRect intersectExtent(const CGRect& a, const CGRect& b);
// The smallest pixel rectangle holding `rect`, clamped to a range that
// integer pixel arithmetic cannot overflow (an infinite extent becomes the
// whole addressable plane).
PixelRect pixelRectContaining(const CGRect& rect);

// Rows of one region, four floats per pixel. `row` may be called for any
// row of the region, in any order, for any span of columns inside it.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual void row(int y, int x, int count, float* out) = 0;

    // Adds the pixels of a span of row y, each through its weights, to the
    // points of a blur's grid it is tied to (GridGaussian.h,
    // ChainKernels::reduceSamples); points[0] is grid point
    // floor(x / step) - 1. A source
    // that can weigh its pixels without handing out a row first overrides
    // it.
    virtual void reduceRow(int y, int x, int count, const GridGaussian& grid, float* points);

    // The same pixels as `row`, grouped in fours channel by channel: quad k
    // holds the red of pixels 4k to 4k + 3, then their green, blue and
    // alpha. `out` has room for whole quads (see quadFloats); lanes past
    // `count` hold no meaning. A per-pixel filter that works on quads
    // anyway overrides it, so the renderer does not transpose them back
    // and forth.
    virtual void quadRow(int y, int x, int count, float* out);

private:
    std::vector<float> line_;
};

// Floats of a quad row of `count` pixels.
inline size_t quadFloats(int count) { return 16 * static_cast<size_t>((count + 3) / 4); }

// floor(a / b) and ceil(a / b) for a positive b.
inline int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int ceilDiv(int a, int b) { return -floorDiv(-a, b); }

class Recipe {
public:
    explicit Recipe(CGRect extent) : extent_(extent) {}
    virtual ~Recipe() = default;

    const CGRect& extent() const { return extent_; }
    // A source of the pixels of `region` (which must not be empty);
    // pixels outside the extent are transparent.
    virtual std::unique_ptr<RowSource> rows(const PixelRect& region) const = 0;

private:
    CGRect extent_;
};

using RecipeRef = std::shared_ptr<const Recipe>;

// A row source that answers transparent pixels everywhere.
std::unique_ptr<RowSource> transparentRows();

} // namespace coreimage
