#pragma once
// CIImage: an immutable image recipe (see Recipe.h). Making one costs
// nothing; a CIContext computes its pixels.

#include "coreimage/Recipe.h"
#include "objc/Runtime.h"
#include "quartz/CGImage.h"

class CIColor;

class CIImage final : public objc::Object {
public:
    static objc::Class* staticClass();

    // Null for a null recipe.
    static objc::Ref<CIImage> withRecipe(coreimage::RecipeRef recipe);
    // A bitmap's pixels, extent (0, 0, pixel width, pixel height); null for
    // a null bitmap.
    static objc::Ref<CIImage> withCGImage(CGImage* bitmap);
    // A colour everywhere: infinite extent; null for a null colour.
    static objc::Ref<CIImage> withColor(const CIColor* color);

    const coreimage::RecipeRef& recipe() const { return recipe_; }
    CGRect extent() const { return recipe_ ? recipe_->extent() : CGRectZero; }
    objc::Ref<CIImage> croppedTo(CGRect rect) const;

    CIImage() = default;

private:
    coreimage::RecipeRef recipe_;
};
