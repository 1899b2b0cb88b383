#pragma once
// The per-pixel filters: colour controls and the colour-dodge blend. Each
// transforms the rows of its inputs as they pass, so a chain of them costs
// one sweep over memory together with whatever produces their input.

#include "coreimage/Recipe.h"

#include <array>
#include <cstddef>

namespace coreimage {

// Saturation, brightness and contrast on the unpremultiplied linear colour:
// rgb += brightness; rgb = (rgb - 0.5) * contrast + 0.5; then each channel
// is mixed between its luma (saturation 0) and itself (1), extrapolating
// above 1. Alpha is kept. As in a floating-point working space, nothing is
// clamped here: values beyond 0...1 flow on and are clamped when the result
// is stored.
//
// On premultiplied samples the controls are one linear map of (r, g, b, a)
// (see `map`), so they commute with anything linear, such as averaging and
// blurring: a blur may apply them to its own, smaller, grid instead.
class ColorControlsRecipe final : public Recipe {
public:
    ColorControlsRecipe(RecipeRef input, float saturation, float brightness, float contrast);
    std::unique_ptr<RowSource> rows(const PixelRect& region) const override;

    const RecipeRef& input() const { return input_; }
    // The map as four columns of four floats: the result is the sum of
    // column j times component j of the sample.
    using ColorMap = std::array<float, 16>;
    const ColorMap& map() const { return map_; }

private:
    RecipeRef input_;
    ColorMap map_;
};

// Applies a colour map (columns as in ColorControlsRecipe::map) to pixels.
void applyColorMap(const ColorControlsRecipe::ColorMap& map, float* pixels, size_t count);

// The colour-dodge blend mode of the PDF blend modes, on premultiplied
// samples: `source` dodges `backdrop`, composited source-over.
class ColorDodgeRecipe final : public Recipe {
public:
    ColorDodgeRecipe(RecipeRef source, RecipeRef backdrop);
    std::unique_ptr<RowSource> rows(const PixelRect& region) const override;

private:
    RecipeRef source_, backdrop_;
};

// One premultiplied channel of the blend (sc, sa: source; dc, da: backdrop).
float colorDodge(float sc, float sa, float dc, float da);

} // namespace coreimage
