#pragma once
// How the live preview encodes the frames it streams. A frame is looked at
// once and replaced a moment later, so it is encoded for speed: the
// formats below are the candidates, measured side by side by bench/serve,
// and kFrameFormat the one the preview sends. Snapshots of a scenario stay
// PNG (sim/Session.cpp).

#include "quartz/CGImage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sim::serve {

enum class FrameFormat { Png, Jpeg, WebpLossless };

struct FrameFormatInfo {
    FrameFormat format;
    std::string_view name;       // as the bench's rows show it
    std::string_view mediaType;  // of the data URL a frame travels in
};

inline constexpr std::array<FrameFormatInfo, 3> kFrameFormats{{
    {FrameFormat::Png, "PNG, fast compression", "image/png"},
    {FrameFormat::Jpeg, "JPEG, quality 90", "image/jpeg"},
    {FrameFormat::WebpLossless, "WebP lossless, fastest", "image/webp"},
}};

inline constexpr FrameFormat kFrameFormat = FrameFormat::Jpeg;

const FrameFormatInfo& formatInfo(FrameFormat format);

// The frame's bytes, or nothing (with the library's log line) when the
// encoder failed. The frames are opaque (the window fills the screen), so
// premultiplied pixels are written as they are.
std::optional<std::vector<uint8_t>> encodeFrame(const CGImage& image, FrameFormat format = kFrameFormat);

} // namespace sim::serve
