#pragma once
// PNG (libpng) and JPEG (libjpeg) decoding into the platform's pixel format
// and encoding out of it. Outside bytes never crash a decoder: undecodable,
// truncated or oversized data answers null and writes one log line.

#include "objc/Ref.h"
#include "quartz/CGImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quartz {

// The largest bitmap a decoder accepts: 8192 pixels per side and 32
// megapixels (2^25, 128 MB of pixels) in all. A declared size beyond either
// is refused before any pixel memory is allocated.
inline constexpr int kMaxDecodedDimension = 8192;
inline constexpr long kMaxDecodedPixels = 1L << 25;

// Sniffs the format from the leading bytes.
objc::Ref<CGImage> decodeImage(std::span<const uint8_t> bytes);
objc::Ref<CGImage> decodePNG(std::span<const uint8_t> bytes);
// Every warning of libjpeg about the data (a truncated or corrupt stream
// it would pad or patch up) refuses the image. CMYK and YCCK images are
// converted to RGB.
objc::Ref<CGImage> decodeJPEG(std::span<const uint8_t> bytes);

// A stored (premultiplied) component as PNG stores it, divided by the
// alpha, rounded and clamped; 0 where the alpha is 0. Two pixels encode
// alike exactly when their alphas and these three values agree.
inline uint8_t straightComponent(uint8_t value, uint8_t alpha) {
    if (alpha == 0) return 0;
    int straight = (value * 255 + alpha / 2) / alpha;
    return static_cast<uint8_t>(straight < 255 ? straight : 255);
}

// How hard the PNG writer compresses: the smallest file, or about ten
// times faster for a file a few tenths larger (pictures streamed live).
enum class PngCompression { Smallest, Fast };

// Lossless, with alpha.
std::optional<std::vector<uint8_t>> encodePNG(const CGImage& image, PngCompression compression = PngCompression::Smallest);
// quality 0 is the strongest compression, 1 the least; values outside are
// clamped. JPEG has no alpha: pixels are written as they are premultiplied,
// that is composited over black.
std::optional<std::vector<uint8_t>> encodeJPEG(const CGImage& image, double quality);

} // namespace quartz
