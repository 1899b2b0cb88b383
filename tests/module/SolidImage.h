#pragma once
// A bitmap of one opaque colour, for tests that hand the module an icon or
// an artwork.

#include "quartz/CGImage.h"
#include "uikit/UIImage.h"

#include <cstdint>
#include <vector>

namespace module_test {

// `width` x `height` pixels of one straight colour (0 to 255 per channel)
// at `scale`.
inline objc::Ref<UIImage> solidImage(int width, int height, uint8_t red, uint8_t green, uint8_t blue, double scale = 1) {
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i + CGImage::kRed] = red;
        bytes[i + CGImage::kGreen] = green;
        bytes[i + CGImage::kBlue] = blue;
        bytes[i + CGImage::kAlpha] = 255;
    }
    return UIImage::withCGImage(CGImage::create(width, height, std::move(bytes), width * 4).get(), scale);
}

} // namespace module_test
