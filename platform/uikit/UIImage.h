#pragma once
// UIImage: an immutable bitmap (CGImage) seen at a scale, in an
// orientation, with a rendering mode. `size` is in points and already has
// the orientation applied: a Left or Right image of 40x20 pixels at scale 2
// is 10x20 points.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"
#include "quartz/CGImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum UIImageOrientation : long {
    UIImageOrientationUp = 0,
    UIImageOrientationDown = 1,           // 180 degrees
    UIImageOrientationLeft = 2,           // 90 degrees counter-clockwise
    UIImageOrientationRight = 3,          // 90 degrees clockwise
    UIImageOrientationUpMirrored = 4,
    UIImageOrientationDownMirrored = 5,
    UIImageOrientationLeftMirrored = 6,
    UIImageOrientationRightMirrored = 7,
};

enum UIImageRenderingMode : long {
    UIImageRenderingModeAutomatic = 0,
    UIImageRenderingModeAlwaysOriginal = 1,
    // Only the alpha counts: drawn as a mask filled with the tint colour.
    UIImageRenderingModeAlwaysTemplate = 2,
};

class UIImage : public objc::Object {
public:
    static objc::Class* staticClass();

    // Null when `image` is null or `scale` is not positive.
    static objc::Ref<UIImage> withCGImage(CGImage* image, double scale = 1,
                                          UIImageOrientation orientation = UIImageOrientationUp);
    // PNG or JPEG bytes; null (with a log line) for anything undecodable.
    static objc::Ref<UIImage> fromData(std::span<const uint8_t> bytes, double scale = 1);
    static objc::Ref<UIImage> fromFile(const std::filesystem::path& file);
    // A PNG in a bundle folder (a host path, already resolved), with the
    // @2x/@3x variant for `screenScale` preferred; cached; null when absent.
    static objc::Ref<UIImage> named(std::string_view name, const std::filesystem::path& bundleFolder, double screenScale);

    CGImage* cgImage() const { return image_.get(); }
    double scale() const { return scale_; }
    CGSize size() const;
    UIImageOrientation orientation() const { return orientation_; }
    UIImageRenderingMode renderingMode() const { return renderingMode_; }
    // The name it was loaded by, empty otherwise.
    const std::string& name() const { return name_; }

    objc::Ref<UIImage> withRenderingMode(UIImageRenderingMode mode) const;

    // The bitmap transformed so that its pixels stand upright (orientation
    // Up); the image itself when it already is.
    objc::Ref<CGImage> uprightBitmap() const;

    UIImage() = default;

private:
    objc::Ref<UIImage> copy() const;

    objc::Ref<CGImage> image_;
    double scale_ = 1;
    UIImageOrientation orientation_ = UIImageOrientationUp;
    UIImageRenderingMode renderingMode_ = UIImageRenderingModeAutomatic;
    std::string name_;
};

class NSData;

// Encoded image data, nil when the image has no bitmap.
objc::Ref<NSData> UIImageJPEGRepresentation(UIImage* image, double quality);
objc::Ref<NSData> UIImagePNGRepresentation(UIImage* image);

namespace uikit {
// Encoded bytes; nothing when the image has no bitmap.
std::optional<std::vector<uint8_t>> jpegRepresentation(const UIImage* image, double quality);
std::optional<std::vector<uint8_t>> pngRepresentation(const UIImage* image);
} // namespace uikit
