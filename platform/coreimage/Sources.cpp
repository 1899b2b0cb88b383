#include "coreimage/Sources.h"

#include "coreimage/GridGaussian.h"
#include "coreimage/LinearSRGB.h"
#include "coreimage/Simd.h"

#include <algorithm>
#include <cstring>

namespace coreimage {

namespace {

// The linear value of each byte, placed in its channel's lane (the red
// table also holds the alpha of an opaque pixel), so that an opaque pixel is
// three vector loads and two additions, with no shuffling of lanes.
struct LaneTables {
    v4sf red[256], green[256], blue[256];
};

const LaneTables& laneTables() {
    static const LaneTables tables = [] {
        LaneTables t;
        const float* linear = decodeTable();
        for (int b = 0; b < 256; ++b) {
            t.red[b] = v4sf{linear[b], 0, 0, 1};
            t.green[b] = v4sf{0, linear[b], 0, 0};
            t.blue[b] = v4sf{0, 0, linear[b], 0};
        }
        return t;
    }();
    return tables;
}

class BitmapRows final : public RowSource {
public:
    explicit BitmapRows(const CGImage& bitmap) : bitmap_(bitmap), decode_(decodeTable()), lanes_(laneTables()) {}

    void row(int y, int x, int count, float* out) override {
        Span span = inside(y, x, count);
        std::fill(out, out + 4 * (span.first - x), 0.0f);
        std::fill(out + 4 * (span.last - x), out + 4 * count, 0.0f);
        const uint8_t* in = span.pixels;
        for (float* p = out + 4 * (span.first - x); p < out + 4 * (span.last - x); p += 4, in += 4) store(p, sample(in));
    }

    // Pixels outside the bitmap add nothing.
    void reduceRow(int y, int x, int count, const GridGaussian& grid, float* points) override {
        Span span = inside(y, x, count);
        if (span.first == span.last) return;
        int step = grid.step();
        reduceLine(grid, span.first, span.last - span.first, points + 4 * (floorDiv(span.first, step) - floorDiv(x, step)),
                   [this, span](int i) { return sample(span.pixels + 4 * static_cast<ptrdiff_t>(i - span.first)); });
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
        if (first >= x + count) return {x, x, nullptr};
        // The bitmap stores its top row first; y grows upwards.
        return {first, last, bitmap_.data() + static_cast<size_t>(bitmap_.height() - 1 - y) * bitmap_.bytesPerRow() + 4 * first};
    }

    // The working-space sample of stored bytes. They are premultiplied; the
    // curve applies to the colour itself, which is premultiplied again.
    v4sf sample(const uint8_t* in) const {
        const float* table = decode_;
        unsigned a = in[CGImage::kAlpha];
        if (a == 255)
            return lanes_.red[in[CGImage::kRed]] + (lanes_.green[in[CGImage::kGreen]] + lanes_.blue[in[CGImage::kBlue]]);
        auto channel = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
        float alpha = a / 255.0f;
        return v4sf{table[channel(in[CGImage::kRed])] * alpha, table[channel(in[CGImage::kGreen])] * alpha,
                    table[channel(in[CGImage::kBlue])] * alpha, alpha};
    }

    const CGImage& bitmap_;
    const float* decode_;
    const LaneTables& lanes_;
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

BitmapRecipe::BitmapRecipe(objc::Ref<CGImage> bitmap)
    : Recipe(CGRectMake(0, 0, bitmap->width(), bitmap->height())), bitmap_(std::move(bitmap)) {}

std::unique_ptr<RowSource> BitmapRecipe::rows(const PixelRect&) const { return std::make_unique<BitmapRows>(*bitmap_); }

ConstantColorRecipe::ConstantColorRecipe(double red, double green, double blue, double alpha)
    : Recipe(kInfiniteExtent) {
    float a = unit(alpha);
    sample_ = {srgbToLinear(unit(red)) * a, srgbToLinear(unit(green)) * a, srgbToLinear(unit(blue)) * a, a};
}

std::unique_ptr<RowSource> ConstantColorRecipe::rows(const PixelRect&) const { return std::make_unique<ConstantRows>(sample_); }

} // namespace coreimage
