#pragma once
// The Gaussian blur recipe. Outside its input's extent the input counts as
// transparent (it is not clamped), so edges fade and the extent grows by
// three standard deviations on each side. Blurs applied directly to blurs
// are evaluated as one blur (Gaussians compose: variances add), which is
// where the cost of a chain of blurs goes away.

#include "coreimage/Recipe.h"

namespace coreimage {

class GaussianBlurRecipe final : public Recipe {
public:
    // `sigma` is the standard deviation in pixels; 0 or less leaves the
    // input as it is.
    GaussianBlurRecipe(RecipeRef input, double sigma);

    double sigma() const { return sigma_; }
    const RecipeRef& input() const { return input_; }
    std::unique_ptr<RowSource> rows(const PixelRect& region) const override;

    // How far beyond a pixel the blur looks: three standard deviations.
    static int reach(double sigma);

private:
    RecipeRef input_;
    double sigma_;
};

} // namespace coreimage
