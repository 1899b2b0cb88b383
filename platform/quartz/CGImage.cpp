/*
 * Builds bitmaps, reads single pixels and cuts out parts. Blank and cropped images both go through
 * create, whose size check lets the later pixel arithmetic stay inside the buffer once the
 * coordinates are in range.
 */
#include "quartz/CGImage.h"

#include <algorithm>
#include <cstring>

objc::Class* CGImage::staticClass() {
    static objc::Class* cls = objc::defineClass<CGImage>("CGImage", objc::Object::staticClass(), [](objc::Class*) {});
    return cls;
}

objc::Ref<CGImage> CGImage::create(int width, int height, std::vector<uint8_t> pixels, int bytesPerRow) {
    if (width <= 0 || height <= 0 || bytesPerRow < width * 4) return nullptr;
    // The last row needs its full stride too: height 3 with 12 bytes per row takes 36 bytes.
    // Widening before the multiplication avoids int overflow.
    if (pixels.size() < static_cast<size_t>(bytesPerRow) * static_cast<size_t>(height)) return nullptr;
    auto image = objc::make<CGImage>();
    image->width_ = width;
    image->height_ = height;
    image->bytesPerRow_ = bytesPerRow;
    image->pixels_ = std::move(pixels);
    return image;
}

objc::Ref<CGImage> CGImage::createBlank(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return create(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0), width * 4);
}

CGImage::Pixel CGImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = pixels_.data() + static_cast<size_t>(y) * bytesPerRow_ + static_cast<size_t>(x) * 4;
    return {p[kRed], p[kGreen], p[kBlue], p[kAlpha]};
}

objc::Ref<CGImage> CGImage::cropped(CGRect rect) const {
    // Rounding out comes before cutting, so a partly covered pixel is kept; the cut then bounds
    // the values, which makes the int casts below exact.
    CGRect cut = CGRectIntersection(CGRectIntegral(rect), CGRectMake(0, 0, width_, height_));
    if (CGRectIsEmpty(cut)) return nullptr;
    int x = static_cast<int>(cut.origin.x), y = static_cast<int>(cut.origin.y);
    int w = static_cast<int>(cut.size.width), h = static_cast<int>(cut.size.height);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    // Copied row by row because source rows may carry padding, while the result is packed at w * 4
    // bytes.
    for (int row = 0; row < h; ++row)
        std::memcpy(out.data() + static_cast<size_t>(row) * w * 4,
                    pixels_.data() + static_cast<size_t>(y + row) * bytesPerRow_ + static_cast<size_t>(x) * 4,
                    static_cast<size_t>(w) * 4);
    return create(w, h, std::move(out), w * 4);
}
