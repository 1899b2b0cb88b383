#pragma once
// An animated WebP file read back through libwebp's demuxing decoder: the
// canvas size and every frame as full RGBA pixels with its start time.

#include <webp/demux.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace testing_webp {

struct Frame {
    std::vector<uint8_t> rgba;
    int startMilliseconds = 0;
};

struct Animation {
    int width = 0, height = 0;
    std::vector<Frame> frames;
};

// Nothing when the file is no WebP the decoder accepts.
inline std::optional<Animation> readAnimation(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return std::nullopt;
    WebPAnimInfo info;
    Animation animation;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        animation.width = static_cast<int>(info.canvas_width);
        animation.height = static_cast<int>(info.canvas_height);
        // Each frame's time is when it ends; the one before's end is its start.
        int start = 0;
        uint8_t* pixels = nullptr;
        int end = 0;
        while (WebPAnimDecoderHasMoreFrames(decoder) && WebPAnimDecoderGetNext(decoder, &pixels, &end)) {
            animation.frames.push_back({{pixels, pixels + size_t(animation.width) * animation.height * 4}, start});
            start = end;
        }
    }
    WebPAnimDecoderDelete(decoder);
    return animation;
}

} // namespace testing_webp
