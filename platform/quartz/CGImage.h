#pragma once
// A bitmap image: immutable pixels shared by reference.
//
// Pixel format (the one format of the whole platform): 32 bits per pixel,
// premultiplied alpha, stored as cairo's ARGB32 in native byte order, which
// on little-endian machines is the byte sequence B, G, R, A. Rows run from
// the top; `bytesPerRow` may exceed width * 4. Colour values are sRGB.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"
#include "quartz/StretchCache.h"

#include <bit>
#include <cstdint>
#include <vector>

class CGImage final : public objc::Object {
public:
    static objc::Class* staticClass();

    // A copy of the given pixels; null for zero or negative sizes or a
    // buffer too short for them.
    static objc::Ref<CGImage> create(int width, int height, std::vector<uint8_t> pixels, int bytesPerRow);
    // Transparent black pixels.
    static objc::Ref<CGImage> createBlank(int width, int height);
    // Room for `size` bytes of pixels that the caller overwrites in full
    // before handing them to `create`: its bytes are undefined. A large
    // one is, where it can be, the storage of a bitmap that went away, so
    // that a picture made again and again (each new artwork, each render)
    // does not pay for fresh pages and their zero-fill every time.
    static std::vector<uint8_t> storage(size_t size);

    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerRow() const { return bytesPerRow_; }
    const uint8_t* data() const { return pixels_.data(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Byte offsets of the channels inside one pixel.
    static constexpr bool kLittleEndian = std::endian::native == std::endian::little;
    static constexpr int kBlue = kLittleEndian ? 0 : 3, kGreen = kLittleEndian ? 1 : 2;
    static constexpr int kRed = kLittleEndian ? 2 : 1, kAlpha = kLittleEndian ? 3 : 0;

    // One stored pixel, still premultiplied.
    struct Pixel {
        uint8_t red = 0, green = 0, blue = 0, alpha = 0;
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };
    // Transparent black outside the bitmap.
    Pixel pixel(int x, int y) const;

    // The pixels inside `rect` (in pixels, rounded out to whole pixels and
    // cut to the bitmap); null when nothing is left.
    objc::Ref<CGImage> cropped(CGRect rect) const;

    // How the bitmap was last drawn stretched (for CGContext's drawing).
    quartz::StretchCache& stretchCache() const { return stretchCache_; }

    CGImage() = default;
    ~CGImage() override;

private:
    int width_ = 0;
    int height_ = 0;
    int bytesPerRow_ = 0;
    std::vector<uint8_t> pixels_;
    mutable quartz::StretchCache stretchCache_;  // derived from the pixels, which never change
};

using CGImageRef = CGImage*;

inline int CGImageGetWidth(const CGImage* image) { return image ? image->width() : 0; }
inline int CGImageGetHeight(const CGImage* image) { return image ? image->height() : 0; }
inline int CGImageGetBytesPerRow(const CGImage* image) { return image ? image->bytesPerRow() : 0; }
inline int CGImageGetBitsPerPixel(const CGImage* image) { return image ? 32 : 0; }
inline int CGImageGetBitsPerComponent(const CGImage* image) { return image ? 8 : 0; }
// CGImageCreateWithImageInRect.
inline objc::Ref<CGImage> CGImageCreateWithImageInRect(const CGImage* image, CGRect rect) {
    return image ? image->cropped(rect) : nullptr;
}
