/*
 * Wraps Core Image recipes in runtime objects and exposes them to message sends. The free
 * functions adapt selectors to the C++ members, and every factory here ends in withRecipe, which
 * sets the recipe. Nothing in these functions computes pixels; they only build recipe nodes.
 */
#include "coreimage/CIImage.h"

#include "coreimage/CIColor.h"
#include "coreimage/CoreImageMessages.h"
#include "coreimage/Crop.h"
#include "coreimage/Sources.h"

namespace {

objc::Ref<CIImage> imageWithCGImage(objc::id, objc::SEL, CGImage* bitmap) { return CIImage::withCGImage(bitmap); }
objc::Ref<CIImage> imageWithColor(objc::id, objc::SEL, CIColor* color) { return CIImage::withColor(color); }
CGRect extentImp(objc::id self, objc::SEL) { return static_cast<CIImage*>(self)->extent(); }
objc::Ref<CIImage> croppingImp(objc::id self, objc::SEL, CGRect rect) { return static_cast<CIImage*>(self)->croppedTo(rect); }

} // namespace

// The local static defines the class once, on the first call. Factories go on the metaclass
// because they are sent to the class itself, the others on the class for its instances.
objc::Class* CIImage::staticClass() {
    static objc::Class* cls = objc::defineClass<CIImage>("CIImage", objc::Object::staticClass(), [](objc::Class* c) {
        objc::addMethod(c->metaclass(), sdk::ciImageWithCGImage, &imageWithCGImage);
        objc::addMethod(c->metaclass(), sdk::ciImageWithColor, &imageWithColor);
        objc::addMethod(c, sdk::extent, &extentImp);
        objc::addMethod(c, sdk::imageByCroppingToRect, &croppingImp);
    });
    return cls;
}

objc::Ref<CIImage> CIImage::withRecipe(coreimage::RecipeRef recipe) {
    if (!recipe) return nullptr;
    auto image = objc::make<CIImage>();
    image->recipe_ = std::move(recipe);
    return image;
}

objc::Ref<CIImage> CIImage::withCGImage(CGImage* bitmap) {
    if (!bitmap) return nullptr;
    return withRecipe(std::make_shared<coreimage::BitmapRecipe>(objc::Ref<CGImage>(bitmap)));
}

objc::Ref<CIImage> CIImage::withColor(const CIColor* color) {
    if (!color) return nullptr;
    // Only the four components go into the recipe, not the colour object.
    return withRecipe(std::make_shared<coreimage::ConstantColorRecipe>(color->red(), color->green(), color->blue(), color->alpha()));
}

// This image stays as it is: the new recipe wraps the current one, so successive crops nest.
objc::Ref<CIImage> CIImage::croppedTo(CGRect rect) const {
    return withRecipe(std::make_shared<coreimage::CropRecipe>(recipe_, rect));
}
