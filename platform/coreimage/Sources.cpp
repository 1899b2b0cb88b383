#include "coreimage/Sources.h"

#include "coreimage/LinearSRGB.h"

#include <algorithm>
#include <cstring>

namespace coreimage {

namespace {

class BitmapRows final : public RowSource {
public:
    explicit BitmapRows(const BitmapRecipe& recipe) : recipe_(recipe), decode_(decodeTable()) {}

    void row(int y, int x, int count, float* out) override {
        recipe_.readUnpremultiplied(y, x, count, decode_, out);
        for (int i = 0; i < count; ++i, out += 4) {
            float a = out[3];
            out[0] *= a, out[1] *= a, out[2] *= a;
        }
    }

private:
    const BitmapRecipe& recipe_;
    const float* decode_;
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

std::unique_ptr<RowSource> BitmapRecipe::rows(const PixelRect&) const { return std::make_unique<BitmapRows>(*this); }

void BitmapRecipe::readUnpremultiplied(int y, int x, int count, const float* table, float* out) const {
    const CGImage& bitmap = *bitmap_;
    int first = std::max(x, 0), last = std::min(x + count, bitmap.width());
    if (y < 0 || y >= bitmap.height() || first >= last) {
        std::fill(out, out + 4 * count, 0.0f);
        return;
    }
    std::fill(out, out + 4 * (first - x), 0.0f);
    std::fill(out + 4 * (last - x), out + 4 * count, 0.0f);
    // The bitmap stores its top row first; y grows upwards.
    const uint8_t* in = bitmap.data() + static_cast<size_t>(bitmap.height() - 1 - y) * bitmap.bytesPerRow() + 4 * first;
    float* dst = out + 4 * (first - x);
    for (int i = first; i < last; ++i, in += 4, dst += 4) {
        unsigned a = in[CGImage::kAlpha];
        if (a == 255) {
            dst[0] = table[in[CGImage::kRed]];
            dst[1] = table[in[CGImage::kGreen]];
            dst[2] = table[in[CGImage::kBlue]];
            dst[3] = 1.0f;
        } else {
            // Stored bytes are premultiplied; the curve applies to the colour
            // itself.
            auto channel = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
            dst[0] = table[channel(in[CGImage::kRed])];
            dst[1] = table[channel(in[CGImage::kGreen])];
            dst[2] = table[channel(in[CGImage::kBlue])];
            dst[3] = a / 255.0f;
        }
    }
}

ConstantColorRecipe::ConstantColorRecipe(double red, double green, double blue, double alpha)
    : Recipe(kInfiniteExtent) {
    float a = unit(alpha);
    sample_ = {srgbToLinear(unit(red)) * a, srgbToLinear(unit(green)) * a, srgbToLinear(unit(blue)) * a, a};
}

std::unique_ptr<RowSource> ConstantColorRecipe::rows(const PixelRect&) const { return std::make_unique<ConstantRows>(sample_); }

} // namespace coreimage
