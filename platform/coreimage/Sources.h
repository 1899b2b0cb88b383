#pragma once
// The two leaf recipes: a bitmap and a constant colour.

#include "coreimage/Recipe.h"
#include "objc/Ref.h"
#include "quartz/CGImage.h"

#include <array>

namespace coreimage {

// A bitmap's pixels, extent (0, 0, width, height), top row at the top.
class BitmapRecipe final : public Recipe {
public:
    explicit BitmapRecipe(objc::Ref<CGImage> bitmap);
    std::unique_ptr<RowSource> rows(const PixelRect& region) const override;

private:
    objc::Ref<CGImage> bitmap_;
};

// One colour everywhere: infinite extent.
class ConstantColorRecipe final : public Recipe {
public:
    // sRGB components, unpremultiplied (as a colour object holds them).
    ConstantColorRecipe(double red, double green, double blue, double alpha);
    // The working-space sample: linear, premultiplied.
    const std::array<float, 4>& sample() const { return sample_; }
    std::unique_ptr<RowSource> rows(const PixelRect& region) const override;

private:
    std::array<float, 4> sample_;
};

} // namespace coreimage
