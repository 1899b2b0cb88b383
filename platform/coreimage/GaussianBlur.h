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
    // `sigma` is the standard deviation in pixels; 0 or less (or NaN)
    // leaves the input as it is. One beyond kLargestSigma is logged and
    // taken as kLargestSigma: a Gaussian that wide spreads any screen-sized
    // image to nearly nothing anyway, and its grid and reach stay bounded.
    GaussianBlurRecipe(RecipeRef input, double sigma);
    static constexpr double kLargestSigma = 4096;

    double sigma() const { return sigma_; }
    const RecipeRef& input() const { return input_; }
    std::unique_ptr<RowSource> rows(const PixelRect& region) const override;

    // How far beyond a pixel the blur looks: three standard deviations.
    static int reach(double sigma);

private:
    struct Usable {};
    GaussianBlurRecipe(RecipeRef input, double sigma, Usable);

    RecipeRef input_;
    double sigma_;
};

} // namespace coreimage
