#pragma once
// A bitmap image: immutable pixels shared by reference.
//
// Pixel format (the one format of the whole platform): 32 bits per pixel,
// premultiplied alpha, stored as cairo's ARGB32 in native byte order, which
// on little-endian machines is the byte sequence B, G, R, A. Rows run from
// the top; `bytesPerRow` may exceed width * 4. Colour values are sRGB.

#include "objc/Runtime.h"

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

    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerRow() const { return bytesPerRow_; }
    const uint8_t* data() const { return pixels_.data(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Byte offsets of the channels inside one pixel.
    static constexpr int kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3;

    CGImage() = default;

private:
    int width_ = 0;
    int height_ = 0;
    int bytesPerRow_ = 0;
    std::vector<uint8_t> pixels_;
};

using CGImageRef = CGImage*;
