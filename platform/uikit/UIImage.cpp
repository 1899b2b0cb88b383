/*
 * Makes images from bitmaps, encoded bytes, files or names, and draws and encodes them. An image
 * is a bitmap with a scale, an orientation and a rendering mode; loading decodes the bytes and
 * ends in withCGImage, which checks the scale. Drawing and encoding first ask uprightBitmap for
 * pixels with the orientation applied. Lookups by name share one cache for the whole process,
 * guarded by a lock, so callers may receive the same object.
 */
#include "uikit/UIImage.h"

#include "foundation/DeviceRoot.h"
#include "foundation/LibraryPointers.h"
#include "foundation/NSData.h"
#include "foundation/NSString.h"
#include "objc/Log.h"
#include "quartz/ImageCodec.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

using objc::Ref;

namespace {

// True for the orientations that swap width and height. size() and uprightBitmap() both rely on
// it, which keeps the reported size and the turned bitmap in step.
bool isSideways(UIImageOrientation orientation) {
    return orientation == UIImageOrientationLeft || orientation == UIImageOrientationRight ||
           orientation == UIImageOrientationLeftMirrored || orientation == UIImageOrientationRightMirrored;
}

// Nothing when the file cannot be opened; an empty file gives an empty vector and is left to the
// decoder.
std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "icon@2x.png" is drawn at scale 2.
double scaleFromFileName(const std::filesystem::path& file) {
    // The stem has lost its extension, so the suffix is at its very end. Names without @2x or @3x
    // count as scale 1.
    std::string stem = file.stem().string();
    for (int scale : {2, 3})
        if (stem.ends_with("@" + std::to_string(scale) + "x")) return scale;
    return 1;
}

// An absolute path is one on the device and is mapped to the host; a relative path is used as it
// stands.
std::filesystem::path hostPath(const std::string& path) {
    return path.starts_with("/") ? foundation::resolveDevicePath(path) : std::filesystem::path(path);
}

// The folder of a bundle object (anything answering bundlePath), or of
// the main bundle for nil.
std::filesystem::path bundleFolder(objc::id bundle) {
    // NSBundle is looked up by name at run time. Without that class or a main bundle the folder is
    // empty, and named() then answers nil.
    if (!bundle) {
        objc::Class* bundleClass = objc::objc_getClass("NSBundle");
        bundle = bundleClass ? objc::valueForKey(bundleClass, "mainBundle").get() : nullptr;
        if (!bundle) return {};
    }
    std::string path = stringText(objc::valueForKey(bundle, "bundlePath").get());
    return path.empty() ? std::filesystem::path() : hostPath(path);
}

// Turns "no bytes" into nil, and otherwise moves the bytes into the data object without copying
// them.
Ref<NSData> dataOf(std::optional<std::vector<uint8_t>> bytes) {
    return bytes ? NSData::with(std::move(*bytes)) : nullptr;
}

} // namespace

objc::Class* UIImage::staticClass() {
    static objc::Class* cls = objc::defineClass<UIImage>("UIImage", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::addMethod;
        using objc::id;
        using objc::SEL;
        // Class-side messages go on the metaclass, instance messages on the class itself.
        objc::Class* meta = c->metaclass();
        addMethod(meta, sdk::imageNamed, +[](id, SEL, NSString* name) {
            // The default scale is read at each call, so a change of the screen's scale applies to
            // later lookups.
            return UIImage::named(stringText(name), bundleFolder(nullptr), uikit::defaultImageScale());
        });
        addMethod(meta, sdk::imageNamedInBundle, +[](id, SEL, NSString* name, id bundle) {
            return UIImage::named(stringText(name), bundleFolder(bundle), uikit::defaultImageScale());
        });
        addMethod(meta, sdk::imageNamedInBundleCompatibleWithTraitCollection, +[](id, SEL, NSString* name, id bundle, id) {
            return UIImage::named(stringText(name), bundleFolder(bundle), uikit::defaultImageScale());
        });
        addMethod(meta, sdk::imageWithData, +[](id, SEL, NSData* data) {
            return data ? UIImage::fromData(data->bytes(), 1) : nullptr;
        });
        addMethod(meta, sdk::imageWithDataScale, +[](id, SEL, NSData* data, double scale) {
            return data ? UIImage::fromData(data->bytes(), scale) : nullptr;
        });
        addMethod(meta, sdk::imageWithContentsOfFile, +[](id, SEL, NSString* path) {
            return path ? UIImage::fromFile(hostPath(path->utf8())) : nullptr;
        });
        addMethod(meta, sdk::imageWithCGImage, +[](id, SEL, CGImage* image) { return UIImage::withCGImage(image); });
        addMethod(meta, sdk::imageWithCGImageScaleOrientation, +[](id, SEL, CGImage* image, double scale, long orientation) {
            // Checked before the cast: an unknown value would match no case in uprightBitmap() and
            // leave an all-zero matrix.
            if (orientation < 0 || orientation > 7) orientation = UIImageOrientationUp;
            return UIImage::withCGImage(image, scale, static_cast<UIImageOrientation>(orientation));
        });

        addMethod(c, sdk::CGImage_, +[](id self, SEL) { return Ref<CGImage>(static_cast<UIImage*>(self)->cgImage()); });
        addMethod(c, sdk::size, +[](id self, SEL) { return static_cast<UIImage*>(self)->size(); });
        addMethod(c, sdk::scale, +[](id self, SEL) { return static_cast<UIImage*>(self)->scale(); });
        addMethod(c, sdk::imageOrientation, +[](id self, SEL) { return long(static_cast<UIImage*>(self)->orientation()); });
        addMethod(c, sdk::renderingMode, +[](id self, SEL) { return long(static_cast<UIImage*>(self)->renderingMode()); });
        addMethod(c, sdk::imageWithRenderingMode, +[](id self, SEL, long mode) {
            auto* image = static_cast<UIImage*>(self);
            if (mode < 0 || mode > 2) return Ref<UIImage>(image);
            return image->withRenderingMode(static_cast<UIImageRenderingMode>(mode));
        });
        addMethod(c, sdk::drawInRect, +[](id self, SEL, CGRect rect) {
            // Sent as a message, not called directly, so that an override of the full form also
            // sees plain draws.
            objc::send(self, sdk::drawInRectBlendModeAlpha, rect, kCGBlendModeNormal, 1.0);
        });
        addMethod(c, sdk::drawAtPoint, +[](id self, SEL, CGPoint point) {
            objc::send(self, sdk::drawInRect, CGRect{point, static_cast<UIImage*>(self)->size()});
        });
        addMethod(c, sdk::drawInRectBlendModeAlpha, +[](id self, SEL, CGRect rect, CGBlendMode mode, double alpha) {
            CGContext* context = UIGraphicsGetCurrentContext();
            Ref<CGImage> bitmap = static_cast<UIImage*>(self)->uprightBitmap();
            if (!context || !bitmap) return;
            // Saved and restored around the draw so that blend mode and alpha do not leak into
            // later drawing.
            context->save();
            context->state().blendMode = mode;
            // Multiplied into the context's alpha, not put in its place: 0.5 in a context already
            // at 0.5 draws at 0.25, and 1.5 counts as 1.
            context->state().alpha *= std::clamp(alpha, 0.0, 1.0);
            // Upright in UIKit's y-down space.
            context->drawImage(rect, *bitmap, false);
            context->restore();
        });
        addMethod(c, sdk::description, +[](id self, SEL) {
            auto* image = static_cast<UIImage*>(self);
            char text[160];
            // snprintf cuts the text to the buffer, so a long name shortens the description.
            std::snprintf(text, sizeof text, "<UIImage: %p>%s%s, {%g, %g} @%gx", static_cast<void*>(image),
                          image->name().empty() ? "" : " named ", image->name().c_str(), image->size().width,
                          image->size().height, image->scale());
            return NSString::from(text);
        });
    });
    return cls;
}

Ref<UIImage> UIImage::withCGImage(CGImage* image, double scale, UIImageOrientation orientation) {
    // Written as !(scale > 0) so that NaN is refused along with zero and negatives. size() divides
    // by the scale and depends on this.
    if (!image || !(scale > 0) || !std::isfinite(scale)) return nullptr;
    auto result = objc::make<UIImage>();
    result->image_ = image;
    result->scale_ = scale;
    result->orientation_ = orientation;
    return result;
}

Ref<UIImage> UIImage::fromData(std::span<const uint8_t> bytes, double scale) {
    Ref<CGImage> image = quartz::decodeImage(bytes);
    // Undecodable bytes give nil. A scale of zero, below zero or NaN becomes 1, while an infinite
    // one is still refused by withCGImage.
    return image ? withCGImage(image, scale > 0 ? scale : 1) : nullptr;
}

Ref<UIImage> UIImage::fromFile(const std::filesystem::path& file) {
    auto bytes = readFile(file);
    if (!bytes) return nullptr;
    return fromData(*bytes, scaleFromFileName(file));
}

Ref<UIImage> UIImage::named(std::string_view name, const std::filesystem::path& bundleFolder, double screenScale) {
    if (name.empty() || bundleFolder.empty()) return nullptr;
    std::filesystem::path requested(name);
    std::string extension = requested.has_extension() ? requested.extension().string() : ".png";
    std::string base = (requested.has_extension() ? requested.parent_path() / requested.stem() : requested).string();
    // Rounded and held to 1 to 3, the scales that files can have: 2.6 and 4 both give 3, and 0
    // gives 1.
    int preferred = std::clamp(static_cast<int>(std::lround(screenScale)), 1, 3);

    static std::mutex cacheLock;
    static std::map<std::string, Ref<UIImage>> cache;
    // Folder, name and preferred scale all affect which file is chosen, so all are in the key.
    // "icon" and "icon.png" get separate entries.
    std::string key = (bundleFolder / name).string() + "#" + std::to_string(preferred);
    // Held while the file is read and decoded, so two threads asking for one name decode it once.
    // Only successes are cached: a file added later is found, but one changed after a hit is not
    // read again.
    std::lock_guard guard(cacheLock);
    if (auto hit = cache.find(key); hit != cache.end()) return hit->second;

    // The screen's own scale first, then the sharper variants, then the
    // others; a file without a suffix counts as scale 1.
    std::vector<int> order{preferred};
    // A preferred scale of 2 gives the order 2, 3, 1; a preferred scale of 1 gives 1, 3, 2.
    for (int scale : {3, 2, 1})
        if (scale != preferred) order.push_back(scale);
    for (int scale : order) {
        std::string suffix = scale == 1 ? "" : "@" + std::to_string(scale) + "x";
        std::filesystem::path file = bundleFolder / (base + suffix + extension);
        auto bytes = readFile(file);
        if (!bytes) continue;
        // Uses the file's scale, not the screen's, so the size in points holds: 60 pixels at @3x
        // and 40 at @2x are both 20 points.
        Ref<UIImage> image = fromData(*bytes, scale);
        // A file that does not decode is passed over like an absent one, and the next variant is
        // tried.
        if (!image) continue;
        image->name_ = std::string(name);
        cache.emplace(key, image);
        return image;
    }
    return nullptr;
}

CGSize UIImage::size() const {
    if (!image_) return CGSizeZero;
    CGSize pixels{static_cast<double>(image_->width()), static_cast<double>(image_->height())};
    // Swapped before dividing: 300 by 200 pixels, turned right, at scale 2, is 100 by 150 points.
    if (isSideways(orientation_)) std::swap(pixels.width, pixels.height);
    return {pixels.width / scale_, pixels.height / scale_};
}

Ref<UIImage> UIImage::copy() const {
    auto image = objc::make<UIImage>();
    image->image_ = image_;
    image->scale_ = scale_;
    image->orientation_ = orientation_;
    image->renderingMode_ = renderingMode_;
    image->name_ = name_;
    return image;
}

Ref<UIImage> UIImage::withRenderingMode(UIImageRenderingMode mode) const {
    // Works on a copy because the receiver may be the cached object that other callers of named()
    // hold.
    auto image = copy();
    image->renderingMode_ = mode;
    return image;
}

Ref<CGImage> UIImage::uprightBitmap() const {
    // An upright image needs no redraw, so its own bitmap is returned; without a bitmap the answer
    // is null.
    if (!image_ || orientation_ == UIImageOrientationUp) return image_;
    double w = image_->width(), h = image_->height();
    // Source pixel (x, y) to upright pixel: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
    struct Map { double xx, yx, xy, yy, x0, y0; };
    Map m{};
    // The offsets move the turned picture back into positive coordinates. For Right with w 300 and
    // h 200, x' = 200 - y and y' = x: the top left corner (0, 0) goes to (200, 0), the top right
    // of a 200 by 300 result.
    switch (orientation_) {
    case UIImageOrientationUp: m = {1, 0, 0, 1, 0, 0}; break;
    case UIImageOrientationDown: m = {-1, 0, 0, -1, w, h}; break;
    case UIImageOrientationLeft: m = {0, -1, 1, 0, 0, w}; break;
    case UIImageOrientationRight: m = {0, 1, -1, 0, h, 0}; break;
    case UIImageOrientationUpMirrored: m = {-1, 0, 0, 1, w, 0}; break;
    case UIImageOrientationDownMirrored: m = {1, 0, 0, -1, 0, h}; break;
    case UIImageOrientationLeftMirrored: m = {0, 1, 1, 0, 0, 0}; break;
    case UIImageOrientationRightMirrored: m = {0, -1, -1, 0, h, w}; break;
    }
    int outWidth = static_cast<int>(isSideways(orientation_) ? h : w);
    int outHeight = static_cast<int>(isSideways(orientation_) ? w : h);
    // Scale 1 makes one unit one pixel, and a non-opaque context keeps transparency.
    auto context = CGContext::createImageContext({double(outWidth), double(outHeight)}, 1, false);
    if (!context) return image_;
    cairo_t* cr = context->cairo();
    cairo_matrix_t matrix;
    // Map's fields stand in the argument order of cairo_matrix_init, and the cases above fill them
    // by position, so the order must not change.
    cairo_matrix_init(&matrix, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
    // Multiplies onto the context's present matrix instead of replacing it, so the context's own
    // setup stays in effect.
    cairo_transform(cr, &matrix);
    context->state().interpolation = 1;  // whole pixels move: no resampling
    // The rectangle has the source's width and height, not the output's, since the matrix does the
    // turning.
    context->drawImage(CGRectMake(0, 0, w, h), *image_, false);
    return context->makeImage();
}

// Encodes the upright pixels, so the orientation is baked in. The scale is not passed on: an image
// at scale 2, encoded and loaded again at scale 1, is twice as large in points.
std::optional<std::vector<uint8_t>> uikit::jpegRepresentation(const UIImage* image, double quality) {
    Ref<CGImage> bitmap = image ? image->uprightBitmap() : nullptr;
    if (!bitmap) return std::nullopt;
    return quartz::encodeJPEG(*bitmap, quality);
}

std::optional<std::vector<uint8_t>> uikit::pngRepresentation(const UIImage* image) {
    Ref<CGImage> bitmap = image ? image->uprightBitmap() : nullptr;
    if (!bitmap) return std::nullopt;
    return quartz::encodePNG(*bitmap);
}

// Nil both for an image without a bitmap and when the encoder yields nothing.
Ref<NSData> UIImageJPEGRepresentation(UIImage* image, double quality) {
    return dataOf(uikit::jpegRepresentation(image, quality));
}

Ref<NSData> UIImagePNGRepresentation(UIImage* image) { return dataOf(uikit::pngRepresentation(image)); }
