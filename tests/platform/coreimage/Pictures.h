#pragma once
// Small bitmaps for the Core Image tests, in the platform's byte order
// (B, G, R, A, premultiplied).

#include "quartz/CGImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace pictures {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

// A bitmap whose pixel (x, y), y counted from the top row, is `at(x, y)`
// (given unpremultiplied; stored premultiplied).
inline objc::Ref<CGImage> make(int width, int height, const std::function<Pixel(int, int)>& at) {
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Pixel p = at(x, y);
            uint8_t* q = bytes.data() + 4 * (static_cast<size_t>(y) * width + x);
            auto pm = [&](uint8_t c) { return static_cast<uint8_t>((c * p.a + 127) / 255); };
            q[CGImage::kRed] = pm(p.r), q[CGImage::kGreen] = pm(p.g), q[CGImage::kBlue] = pm(p.b), q[CGImage::kAlpha] = p.a;
        }
    return CGImage::create(width, height, std::move(bytes), width * 4);
}

inline objc::Ref<CGImage> solid(int width, int height, Pixel p) {
    return make(width, height, [p](int, int) { return p; });
}

// The stored (premultiplied) bytes of pixel (x, y), y from the top.
inline Pixel at(const CGImage& image, int x, int y) {
    const uint8_t* q = image.data() + static_cast<size_t>(y) * image.bytesPerRow() + 4 * x;
    return {q[CGImage::kRed], q[CGImage::kGreen], q[CGImage::kBlue], q[CGImage::kAlpha]};
}

} // namespace pictures
