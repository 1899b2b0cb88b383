#include "coreimage/ColorFilters.h"

#include "coreimage/Simd.h"
#include "coreimage/Sources.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace coreimage {

namespace {

// Rec. 709 luma weights, which are the weights of linear sRGB.
constexpr float kLuma[3] = {0.2125f, 0.7154f, 0.0721f};

class ColorControlsRows final : public RowSource {
public:
    ColorControlsRows(std::unique_ptr<RowSource> input, const ColorControlsRecipe::ColorMap& map)
        : input_(std::move(input)), map_(map) {}

    void row(int y, int x, int count, float* out) override {
        input_->row(y, x, count, out);
        applyColorMap(map_, out, count);
    }

private:
    std::unique_ptr<RowSource> input_;
    const ColorControlsRecipe::ColorMap& map_;
};

// On an unpremultiplied colour u the controls give S (k u + o), where k is
// the contrast, o = (brightness - 0.5) k + 0.5 and S mixes each channel with
// the luma by the saturation. The luma weights sum to 1, so S o = o, and on
// a premultiplied sample c = a u the result is k S c + o a: one matrix over
// (r, g, b, a), no division, the same for every pixel.
ColorControlsRecipe::ColorMap controlsMap(float saturation, float brightness, float contrast) {
    float k = contrast, o = (brightness - 0.5f) * contrast + 0.5f, s = saturation;
    ColorControlsRecipe::ColorMap map{};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) map[4 * j + i] = k * ((i == j ? s : 0.0f) + (1 - s) * kLuma[j]);
    map[12] = map[13] = map[14] = o;
    map[15] = 1;
    return map;
}

// Four pixels of premultiplied samples, channel by channel.
struct Quad {
    v4sf c[4];  // R, G, B, A of four pixels

    static Quad at(const float* pixels) {
        Quad q{{load(pixels), load(pixels + 4), load(pixels + 8), load(pixels + 12)}};
        transpose(q.c[0], q.c[1], q.c[2], q.c[3]);
        return q;
    }
    static Quad splatting(const float* sample) { return {{splat(sample[0]), splat(sample[1]), splat(sample[2]), splat(sample[3])}}; }
    void storeTo(float* pixels) const {
        v4sf p[4] = {c[0], c[1], c[2], c[3]};
        transpose(p[0], p[1], p[2], p[3]);
        for (int i = 0; i < 4; ++i) store(pixels + 4 * i, p[i]);
    }
};

// The blend of four pixels: each branch computed for every lane and the
// right one selected per lane; alpha is source-over.
Quad colorDodgeFour(const Quad& source, const Quad& backdrop) {
    const v4sf one = splat(1);
    v4sf sa = source.c[3], da = backdrop.c[3];
    v4sf sourceLeft = one - da, backdropLeft = one - sa, both = sa * da;
    Quad out;
    for (int i = 0; i < 3; ++i) {
        v4sf sc = source.c[i], dc = backdrop.c[i];
        v4sf delta = sa - sc;
        v4sf keep = sc * sourceLeft + dc * backdropLeft;
        v4sf ratio = dc * sa / delta;
        v4sf partial = minOr(ratio, da) * sa + keep;
        v4sf full = both + keep;
        out.c[i] = dc <= 0 ? sc * sourceLeft : (delta <= 0 ? full : partial);
    }
    out.c[3] = sa + da * backdropLeft;
    return out;
}

class ColorDodgeRows final : public RowSource {
public:
    // A constant backdrop (the usual tint) is read once instead of per row.
    ColorDodgeRows(std::unique_ptr<RowSource> source, std::unique_ptr<RowSource> backdrop, const float* constant)
        : source_(std::move(source)), backdrop_(std::move(backdrop)) {
        if (constant) constant_ = Quad::splatting(constant);
    }

    void row(int y, int x, int count, float* out) override {
        source_->row(y, x, count, out);
        const float* backdrop = nullptr;
        if (backdrop_) {
            scratch_.resize(4 * static_cast<size_t>(count));
            backdrop_->row(y, x, count, scratch_.data());
            backdrop = scratch_.data();
        }
        auto blend = [&](float* pixels, const float* under) {
            colorDodgeFour(Quad::at(pixels), under ? Quad::at(under) : constant_).storeTo(pixels);
        };
        int i = 0;
        for (; i + 4 <= count; i += 4) blend(out + 4 * i, backdrop ? backdrop + 4 * i : nullptr);
        if (i == count) return;
        // The last few pixels, padded to a whole quad.
        float last[16] = {}, under[16] = {};
        size_t rest = sizeof(float) * 4 * (count - i);
        std::memcpy(last, out + 4 * i, rest);
        if (backdrop) std::memcpy(under, backdrop + 4 * i, rest);
        blend(last, backdrop ? under : nullptr);
        std::memcpy(out + 4 * i, last, rest);
    }

private:
    std::unique_ptr<RowSource> source_, backdrop_;
    Quad constant_{};
    std::vector<float> scratch_;
};

} // namespace

float colorDodge(float sc, float sa, float dc, float da) {
    if (dc <= 0) return sc * (1 - da);
    float delta = sa - sc;
    // A source channel at (or, by rounding, above) its alpha is a full dodge.
    if (delta <= 0) return sa * da + sc * (1 - da) + dc * (1 - sa);
    return std::min(da, dc * sa / delta) * sa + sc * (1 - da) + dc * (1 - sa);
}

void applyColorMap(const ColorControlsRecipe::ColorMap& map, float* pixels, size_t count) {
    const v4sf cr = load(&map[0]), cg = load(&map[4]), cb = load(&map[8]), ca = load(&map[12]);
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        v4sf p = load(pixels);
        store(pixels, cr * p[0] + cg * p[1] + cb * p[2] + ca * p[3]);
    }
}

ColorControlsRecipe::ColorControlsRecipe(RecipeRef input, float saturation, float brightness, float contrast)
    : Recipe(input->extent()), input_(std::move(input)), map_(controlsMap(saturation, brightness, contrast)) {}

std::unique_ptr<RowSource> ColorControlsRecipe::rows(const PixelRect& region) const {
    return std::make_unique<ColorControlsRows>(input_->rows(region), map_);
}

ColorDodgeRecipe::ColorDodgeRecipe(RecipeRef source, RecipeRef backdrop)
    : Recipe(unionExtent(source->extent(), backdrop->extent())), source_(std::move(source)), backdrop_(std::move(backdrop)) {}

std::unique_ptr<RowSource> ColorDodgeRecipe::rows(const PixelRect& region) const {
    if (auto* constant = dynamic_cast<const ConstantColorRecipe*>(backdrop_.get()))
        return std::make_unique<ColorDodgeRows>(source_->rows(region), nullptr, constant->sample().data());
    return std::make_unique<ColorDodgeRows>(source_->rows(region), backdrop_->rows(region), nullptr);
}

} // namespace coreimage
