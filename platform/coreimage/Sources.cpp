/*
 * Feeds pixels into a filter chain from its two ends without inputs, a bitmap and a single colour.
 * Each recipe hands out a row source that fills spans of linear, premultiplied four-float samples
 * on request. A bitmap source clips the span to the bitmap, then either decodes the bytes through
 * lookup tables or passes them straight to a reduction kernel. The row sources ignore the region
 * they are made for.
 */
#include "coreimage/Sources.h"

#include "coreimage/ChainKernels.h"
#include "coreimage/ChainLoops.h"
#include "coreimage/GridGaussian.h"
#include "coreimage/LinearSRGB.h"
#include "coreimage/Simd.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace coreimage {

namespace {

// The linear value of each byte, placed in its channel's lane (see
// DecodeTables).
const float* laneTables() {
    // Built once, on first use. The three tables lie 1024 floats apart, so byte 200 of the second
    // has its value at 1024 + 800 + 1 = 1825. Only the first sets lane 3, so one entry from each
    // table adds up to an alpha of 1, not 3.
    static const std::array<float, 3 * 256 * 4> tables = [] {
        std::array<float, 3 * 256 * 4> t{};
        const float* linear = decodeTable();
        for (int b = 0; b < 256; ++b) {
            t[4 * b] = linear[b];
            t[4 * b + 3] = 1;
            t[1024 + 4 * b + 1] = linear[b];
            t[2048 + 4 * b + 2] = linear[b];
        }
        return t;
    }();
    return tables.data();
}

// Bitmap bytes go to the kernels unconverted, so both layouts must agree.
static_assert(ByteOrder::kRed == CGImage::kRed && ByteOrder::kGreen == CGImage::kGreen && ByteOrder::kBlue == CGImage::kBlue &&
              ByteOrder::kAlpha == CGImage::kAlpha);

class BitmapRows final : public RowSource {
public:
    explicit BitmapRows(const CGImage& bitmap) : bitmap_(bitmap), decode_{decodeTable(), laneTables()} {}

    void row(int y, int x, int count, float* out) override {
        Span span = inside(y, x, count);
        std::fill(out, out + 4 * (span.first - x), 0.0f);
        std::fill(out + 4 * (span.last - x), out + 4 * count, 0.0f);
        const uint8_t* in = span.pixels;
        for (float* p = out + 4 * (span.first - x); p < out + 4 * (span.last - x); p += 4, in += 4)
            store(p, loops::sampleBytes(in, decode_));
    }

    // Pixels outside the bitmap add nothing.
    void reduceRow(int y, int x, int count, const GridGaussian& grid, float* points) override {
        Span span = inside(y, x, count);
        if (span.first == span.last) return;
        // points starts at the cell holding x, not the first pixel inside the bitmap. With step 4,
        // x = -8 and first = 0, the cells are 0 and -2, so output begins 8 floats in.
        int step = grid.step(), cell = floorDiv(span.first, step);
        chainKernels().reduceBytes(span.pixels, span.last - span.first, grid.line(span.first - cell * step), decode_,
                                   points + 4 * (cell - floorDiv(x, step)));
    }

private:
    // The columns [first, last) of a span that lie inside the bitmap (none
    // on a row outside it) and the bytes of the first.
    struct Span {
        int first, last;
        const uint8_t* pixels;
    };
    Span inside(int y, int x, int count) const {
        if (y < 0 || y >= bitmap_.height()) return {x, x, nullptr};
        int first = std::clamp(x, 0, bitmap_.width()), last = std::clamp(x + count, first, bitmap_.width());
        // A span that ends left of the bitmap is clamped to column 0, past its own end. For x =
        // -10 and count 4, row would clear 10 pixels instead of 4.
        if (first >= x + count) return {x, x, nullptr};
        // The bitmap stores its top row first; y grows upwards.
        return {first, last, bitmap_.data() + static_cast<size_t>(bitmap_.height() - 1 - y) * bitmap_.bytesPerRow() + 4 * first};
    }

    // Not owned: the recipe's reference keeps the bitmap alive while rows are read.
    const CGImage& bitmap_;
    const DecodeTables decode_;
};

class ConstantRows final : public RowSource {
public:
    explicit ConstantRows(std::array<float, 4> sample) : sample_(sample) {}
    void row(int, int, int count, float* out) override {
        for (int i = 0; i < count; ++i) std::memcpy(out + 4 * i, sample_.data(), sizeof(sample_));
    }

private:
    std::array<float, 4> sample_;
};

float unit(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

} // namespace

// The base reads the size before bitmap_ takes over the reference; the bitmap must not be null.
BitmapRecipe::BitmapRecipe(objc::Ref<CGImage> bitmap)
    : Recipe(CGRectMake(0, 0, bitmap->width(), bitmap->height())), bitmap_(std::move(bitmap)) {}

std::unique_ptr<RowSource> BitmapRecipe::rows(const PixelRect&) const { return std::make_unique<BitmapRows>(*bitmap_); }

ConstantColorRecipe::ConstantColorRecipe(double red, double green, double blue, double alpha)
    : Recipe(kInfiniteExtent) {
    // Colour is multiplied by alpha after linearising: white at alpha 0.5 gives 0.5 in all four
    // lanes.
    float a = unit(alpha);
    sample_ = {srgbToLinear(unit(red)) * a, srgbToLinear(unit(green)) * a, srgbToLinear(unit(blue)) * a, a};
}

std::unique_ptr<RowSource> ConstantColorRecipe::rows(const PixelRect&) const { return std::make_unique<ConstantRows>(sample_); }

} // namespace coreimage
