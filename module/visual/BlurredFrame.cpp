/*
 * Builds tinted, blurred backdrops by chaining Core Image filters, and rescales images by two
 * routes. In the chain each filter's output image is only a description that feeds the next
 * filter; the pixels are computed when the shared context renders the last one. Scaling to a
 * height resamples the bitmap directly, while scaling to a size draws into a temporary image
 * context. The category functions at the end expose the same free functions as messages on an
 * image.
 */
#include "visual/BlurredFrame.h"

#include "coreimage/CIColor.h"
#include "coreimage/CIContext.h"
#include "coreimage/CIFilter.h"
#include "coreimage/CIImage.h"
#include "coreimage/CoreImageMessages.h"
#include "foundation/NSNumber.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"
#include "visual/Category.h"
#include "visual/Resample.h"
#include "visual/SingletonCIContext.h"
#include "visual/VisualMessages.h"

namespace visual {

namespace {

objc::Ref<CIFilter> filterNamed(const char* name) {
    return objc::send(CIFilter::staticClass(), sdk::filterWithName, NSString::from(name).get());
}

void setNumber(CIFilter* filter, NSString* key, double value) {
    objc::send(filter, sdk::setValueForKey, NSNumber::withDouble(value).get(), key);
}

objc::Ref<CIImage> output(CIFilter* filter) {
    return objc::dynamic_ref_cast<CIImage>(objc::send(filter, sdk::valueForKey, kCIOutputImageKey.get()));
}

objc::Ref<CIImage> blurred(CIImage* input, double radius) {
    auto blur = filterNamed("CIGaussianBlur");
    objc::send(blur, sdk::setValueForKey, static_cast<objc::id>(input), kCIInputImageKey.get());
    setNumber(blur, kCIInputRadiusKey, radius);
    return output(blur);
}

// Draws the image stretched over `size` points into a new non-opaque image
// context of `scale` (0: the screen's).
objc::Ref<UIImage> redrawn(UIImage* image, CGSize size, double scale) {
    // Image contexts form a stack: drawing goes to the top one, so the result has to be taken
    // before the end call pops it, and each begin needs its end.
    UIGraphicsBeginImageContextWithOptions(size, false, scale);
    objc::send(image, sdk::drawInRect, CGRectMake(0, 0, size.width, size.height));
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result;
}

} // namespace

objc::Ref<UIImage> blurredImageWithTint(UIImage* image, UIColor* tint, double radius, double saturation,
                                        double brightness, double contrast) {
    auto context = objc::send(SingletonCIContext::staticClass(), visual::messages::context);
    // The bitmap itself, whatever the image's point scale.
    auto bitmap = objc::send(image, sdk::CGImage_);
    auto source = objc::send(CIImage::staticClass(), sdk::ciImageWithCGImage, bitmap.get());
    // The source also supplies the render rectangle further down, so without it there is nothing
    // to continue with.
    if (!source) return nullptr;

    // The generated colour is unbounded. It covers a picture of any size, but it also means the
    // blend has no finite extent of its own to render.
    auto generator = filterNamed("CIConstantColorGenerator");
    auto tintColor = objc::send(CIColor::staticClass(), sdk::ciColorWithCGColor, objc::send(tint, sdk::CGColor_).get());
    objc::send(generator, sdk::setValueForKey, static_cast<objc::id>(tintColor.get()), kCIInputColorKey.get());
    auto tintImage = output(generator);

    auto controls = filterNamed("CIColorControls");
    objc::send(controls, sdk::setValueForKey, static_cast<objc::id>(source.get()), kCIInputImageKey.get());
    setNumber(controls, kCIInputSaturationKey, saturation);
    setNumber(controls, kCIInputBrightnessKey, brightness);
    setNumber(controls, kCIInputContrastKey, contrast);

    // Each pass blurs the previous pass's output, so the variances add up: three passes of radius
    // 10 spread the picture about as far as one of radius 17.3, which is 10 times the square root
    // of 3.
    auto once = blurred(output(controls), radius);
    auto twice = blurred(once, radius);
    auto thrice = blurred(twice, radius);

    // The blend is not symmetric: the background, here the tint, is brightened according to the
    // input, here the blurred picture. Swapping the two keys gives a different image.
    auto dodge = filterNamed("CIColorDodgeBlendMode");
    objc::send(dodge, sdk::setValueForKey, static_cast<objc::id>(thrice.get()), kCIInputImageKey.get());
    objc::send(dodge, sdk::setValueForKey, static_cast<objc::id>(tintImage.get()), kCIInputBackgroundImageKey.get());

    // Taken from the source and not from the blend, because blurring widens the extent and the
    // tint has no end. This keeps the pixel size of the input.
    CGRect extent = objc::send(source, sdk::extent);
    auto rendered = objc::send(context, sdk::createCGImageFromRect, output(dodge).get(), extent);
    return objc::send(UIImage::staticClass(), sdk::imageWithCGImageScaleOrientation, rendered.get(), 1.0,
                      static_cast<long>(UIImageOrientationUp));
}

objc::Ref<UIImage> imageScaledToHeight(UIImage* image, float height) {
    if (!image) return nullptr;
    CGSize size = objc::send(image, sdk::size);
    // A 300 by 200 image scaled to height 100 gets the factor 0.5 and becomes 150 by 100. The new
    // height is multiplied out again, so it can differ from the requested one by a rounding step.
    float factor = height / static_cast<float>(size.height);
    float newWidth = static_cast<float>(size.width * factor);
    float newHeight = static_cast<float>(size.height) * factor;
    // At scale 1 points are pixels: the bitmap is resampled in place of
    // being drawn into a context, with the filters drawing would use
    // (departs: see docs/DEPARTURES.md).
    objc::Ref<CGImage> bitmap = resampled(image->uprightBitmap().get(), CGSizeMake(newWidth, newHeight));
    return bitmap ? UIImage::withCGImage(bitmap.get(), 1.0) : nullptr;
}

// Width and height are stretched independently, so the aspect ratio is kept only if the caller's
// size has it.
objc::Ref<UIImage> imageScaledToSize(UIImage* image, CGSize size) { return redrawn(image, size, 0.0); }

void addBlurredFrameCategory() {
    namespace m = messages;
    using objc::id, objc::SEL;
    objc::Class* imageClass = UIImage::staticClass();
    addCategoryMethod(imageClass, m::blurredImageWithTint,
                      +[](id self, SEL, UIColor* tint, double radius, double saturation, double brightness, double contrast) {
                          return blurredImageWithTint(static_cast<UIImage*>(self), tint, radius, saturation, brightness, contrast);
                      });
    addCategoryMethod(imageClass, m::imageScaledToHeight,
                      +[](id self, SEL, float height) { return imageScaledToHeight(static_cast<UIImage*>(self), height); });
    addCategoryMethod(imageClass, m::imageScaledToSize,
                      +[](id self, SEL, CGSize size) { return imageScaledToSize(static_cast<UIImage*>(self), size); });
}

} // namespace visual
