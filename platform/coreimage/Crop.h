#pragma once
// A recipe cut to a rectangle: transparent outside it.

#include "coreimage/Recipe.h"

namespace coreimage {

class CropRecipe final : public Recipe {
public:
    CropRecipe(RecipeRef input, CGRect rect);
    std::unique_ptr<RowSource> rows(const PixelRect& region) const override;

private:
    RecipeRef input_;
    PixelRect pixels_;  // the pixels whose area the rectangle covers
};

} // namespace coreimage
