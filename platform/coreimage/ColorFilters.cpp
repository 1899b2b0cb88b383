#include "coreimage/ColorFilters.h"

#include "coreimage/ChainKernels.h"
#include "coreimage/Simd.h"
#include "coreimage/Sources.h"

#include <algorithm>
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

class ColorDodgeRows final : public RowSource {
public:
    // A constant backdrop (the usual tint) is read once instead of per row,
    // and which of its channels are black is known once.
    ColorDodgeRows(std::unique_ptr<RowSource> source, std::unique_ptr<RowSource> backdrop, const float* constant)
        : source_(std::move(source)), backdrop_(std::move(backdrop)) {
        if (!constant) return;
        std::copy(constant, constant + 4, constant_);
        for (int i = 0; i < 3; ++i) constantKnown_[i] = constant[i] <= 0 ? Backdrop::black : Backdrop::lit;
    }

    void row(int y, int x, int count, float* out) override { blend(y, x, count, out, false); }
    void quadRow(int y, int x, int count, float* out) override {
        // The source's pixels go in place and come out as quads.
        blend(y, x, count, out, true);
    }

private:
    // Blends the row into `out`, as pixels or, with `asQuads` (and room for
    // whole quads), as quads.
    void blend(int y, int x, int count, float* out, bool asQuads) {
        source_->row(y, x, count, out);
        const float* backdrop = nullptr;
        if (backdrop_) {
            scratch_.resize(4 * static_cast<size_t>(count));
            backdrop_->row(y, x, count, scratch_.data());
            backdrop = scratch_.data();
        }
        const Backdrop unknown[3] = {Backdrop::either, Backdrop::either, Backdrop::either};
        chainKernels().dodge(out, backdrop, constant_, backdrop ? unknown : constantKnown_, count, asQuads);
    }

    std::unique_ptr<RowSource> source_, backdrop_;
    float constant_[4] = {};
    Backdrop constantKnown_[3] = {Backdrop::either, Backdrop::either, Backdrop::either};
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
