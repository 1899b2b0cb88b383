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

// The largest bitmap a decoder accepts, per side. A declared size beyond it
// is refused before any pixel memory is allocated.
inline constexpr int kMaxDecodedDimension = 8192;

// Sniffs the format from the leading bytes.
objc::Ref<CGImage> decodeImage(std::span<const uint8_t> bytes);
objc::Ref<CGImage> decodePNG(std::span<const uint8_t> bytes);
objc::Ref<CGImage> decodeJPEG(std::span<const uint8_t> bytes);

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
