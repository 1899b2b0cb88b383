#pragma once
// An animated WebP picture built frame by frame, through Debian's libwebp
// animation encoder: each frame a picture of the screen with the moment it
// starts at, the file's bytes at the end.

#include "quartz/CGImage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sim {

class WebPAnimation {
public:
    // Every frame must be `width` x `height` pixels.
    WebPAnimation(int width, int height);
    ~WebPAnimation();
    WebPAnimation(const WebPAnimation&) = delete;
    WebPAnimation& operator=(const WebPAnimation&) = delete;

    // Adds a frame shown from `startMilliseconds` (later than the frame
    // before) until the next one starts; false when the encoder refused it
    // (another size, a start out of order).
    bool add(const CGImage& frame, int startMilliseconds);
    // The file: the frames, the last one shown until `endMilliseconds`;
    // nothing when no frame was added or the encoder failed.
    std::optional<std::vector<uint8_t>> finish(int endMilliseconds);

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    int width_, height_;
    int frames_ = 0;
    std::vector<uint8_t> rgba_;  // one frame, unpremultiplied, reused
};

} // namespace sim
