/*
 * Defines a runtime class with one shared instance, whose methods draw images, join strings and
 * list font files. The drawing methods hand a callback to a common helper, which opens an image
 * context, runs the callback and takes the finished picture. None of the methods keeps anything in
 * the instance between calls; their results depend on the arguments and, for the images, on the
 * screen's scale.
 */
#include "visual/HalvaneUtils.h"

#include "foundation/DeviceRoot.h"
#include "render/RenderMessages.h"
#include "uikit/UIBezierPath.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"
#include "visual/VisualMessages.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

objc::Ref<HalvaneUtils> sharedInstanceImp(objc::id, objc::SEL) { return HalvaneUtils::sharedInstance(); }

// Begins an image context of `size` points at the screen's scale
// (non-opaque unless asked), runs `draw` in it and answers its image.
template <class Draw>
objc::Ref<UIImage> drawnImage(CGSize size, Draw&& draw, bool opaque = false) {
    // The callback may draw through the context it receives or through calls that use the current
    // one implicitly. It must close any image context it opens itself, since the picture is taken
    // from whichever is current afterwards.
    UIGraphicsBeginImageContextWithOptions(size, opaque, 0.0);
    draw(UIGraphicsGetCurrentContext());
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// Lowercase and with the dot, to match what path::extension returns; "Title.TTF" is therefore not
// listed. The two collection types are listed here, though customFontWithURL refuses them.
constexpr std::array<std::string_view, 4> kFontExtensions = {".ttf", ".otf", ".ttc", ".otc"};

} // namespace

objc::Class* HalvaneUtils::staticClass() {
    namespace m = visual::messages;
    static objc::Class* cls = objc::defineClass<HalvaneUtils>("HalvaneUtils", objc::Object::staticClass(), [](objc::Class* c) {
        // Goes on the metaclass because it is sent to the class itself; the methods after it go on
        // instances.
        objc::addMethod(c->metaclass(), m::sharedInstance, &sharedInstanceImp);
        objc::addMethod(c, m::tintImageWithColor, objc::implementation<&HalvaneUtils::tintImage>);
        objc::addMethod(c, m::imageWithImageScaledToSize, objc::implementation<&HalvaneUtils::imageWithImage>);
        objc::addMethod(c, m::circleWithSize, objc::implementation<&HalvaneUtils::circleWithSize>);
        objc::addMethod(c, m::imageWithView, objc::implementation<&HalvaneUtils::imageWithView>);
        objc::addMethod(c, m::multilineStringFromArray, objc::implementation<&HalvaneUtils::multilineStringFromArray>);
        objc::addMethod(c, m::customFontsInDirectory, objc::implementation<&HalvaneUtils::customFontsInDirectory>);
    });
    return cls;
}

objc::Ref<HalvaneUtils> HalvaneUtils::sharedInstance() {
    // Built on the first call, and staticClass inside the initializer makes sure the class is
    // defined before it is allocated. Leaking the reference lets the instance outlive the
    // initializer.
    static HalvaneUtils* shared = [] {
        auto instance = objc::allocInit(staticClass());
        instance->makeImmortal();
        return static_cast<HalvaneUtils*>(instance.leak());
    }();
    return shared;
}

objc::Ref<UIImage> HalvaneUtils::tintImage(UIImage* image, UIColor* color) const {
    if (!image) return nullptr;
    CGSize size = objc::send(image, sdk::size);
    // Zeros mean fully transparent, which is what remains if the colour fills in nothing.
    double r = 0, g = 0, b = 0, a = 0;
    objc::send(color, sdk::getRedGreenBlueAlpha, &r, &g, &b, &a);
    auto bitmap = image->uprightBitmap();
    // Only the image's alpha counts, as when it is shown as a template.
    return drawnImage(size, [&](CGContext* context) {
        if (context && bitmap) context->fillImageMask(CGRectMake(0, 0, size.width, size.height), *bitmap, {r, g, b, a});
    });
}

objc::Ref<UIImage> HalvaneUtils::imageWithImage(UIImage* image, CGSize size) const {
    // Stretches without keeping the aspect ratio: a 100 by 50 image asked for at 40 by 40 is
    // squashed sideways.
    return drawnImage(size, [&](CGContext*) { objc::send(image, sdk::drawInRect, CGRectMake(0, 0, size.width, size.height)); });
}

objc::Ref<UIImage> HalvaneUtils::circleWithSize(CGSize size) const {
    return drawnImage(size, [&](CGContext*) {
        // The fill colour belongs to the current context and has to be set before the path is
        // filled. A size that is not square gives an ellipse, and the corners stay transparent.
        objc::send(objc::send(UIColor::staticClass(), sdk::whiteColor), sdk::setFill);
        objc::send(objc::send(UIBezierPath::staticClass(), sdk::bezierPathWithOvalInRect, CGRectMake(0, 0, size.width, size.height)),
                   sdk::fill);
    });
}

objc::Ref<UIImage> HalvaneUtils::imageWithView(UIView* view) const {
    CGRect bounds = objc::send(view, sdk::bounds);
    auto layer = objc::send(view, sdk::layer);
    // An opaque view promises to cover its bounds, so its picture has no
    // alpha to keep.
    bool opaque = objc::send(view, sdk::isOpaque);
    return drawnImage(
        bounds.size, [&](CGContext* context) { objc::send(layer, sdk::renderInContext, context); }, opaque);
}

objc::Ref<NSString> HalvaneUtils::multilineStringFromArray(NSArray* strings) const {
    // More than five strings give an empty string, not the first five. Two strings "a" and "b"
    // give "a", a line break and "b", with none at the end.
    NSUInteger count = objc::send(strings, sdk::count);
    if (count < 1 || count > 5) return NSString::from("");
    return objc::send(strings, sdk::componentsJoinedByString, NSString::from("\n").get());
}

// Walks by path and leaves the process's working directory where it is,
// since the host's own relative paths would move with it (departs: see
// docs/DEPARTURES.md).
objc::Ref<NSArray> HalvaneUtils::customFontsInDirectory(NSString* directory) const {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    fs::path root = foundation::resolveDevicePath(stringText(directory));
    std::error_code error;
    // Errors are reported through the code and not thrown. A directory that cannot be opened gives
    // an empty list, and an error midway ends the walk but keeps the files found so far.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end; !error && it != end;
         it.increment(error)) {
        // Kept apart from the walk's own error code, so that one unreadable entry is skipped
        // without ending the loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string extension = it->path().extension().string();
        if (std::find(kFontExtensions.begin(), kFontExtensions.end(), extension) == kFontExtensions.end()) continue;
        // Subfolders stay in the result: under a root "Fonts", the file "Fonts/a/B.ttf" is listed
        // as "a/B.ttf".
        found.push_back(it->path().lexically_relative(root).string());
    }
    // Directory iteration has no specified order; sorting gives the same list each time, in byte
    // order, so "Z.ttf" comes before "a.ttf".
    std::sort(found.begin(), found.end());
    std::vector<objc::Ref<objc::Object>> items;
    for (const auto& path : found) items.push_back(NSString::from(path));
    return NSArray::with(std::move(items));
}
