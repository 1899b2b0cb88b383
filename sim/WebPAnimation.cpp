/*
 * Collects equally sized frames in a libwebp animation encoder and returns the finished file's
 * bytes. The constructor opens the encoder, add converts and appends one frame at a time, and
 * finish closes the timeline and assembles the file. If the encoder could not be opened its handle
 * stays null, and add and finish report failure instead of using it.
 */
#include "sim/WebPAnimation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>

namespace sim {

// Owns the libwebp handle, so it is released on every path.
struct WebPAnimation::Encoder {
    WebPAnimEncoder* handle = nullptr;
    ~Encoder() {
        if (handle) WebPAnimEncoderDelete(handle);
    }
};

namespace {

// Lossy at a quality where the lock screen's text stays crisp, with the
// fast methods: a stretch of the demo is dozens of full-screen frames.
WebPConfig frameConfig() {
    WebPConfig config;
    WebPConfigInit(&config);
    config.quality = 85;
    config.method = 1;
    return config;
}

} // namespace

WebPAnimation::WebPAnimation(int width, int height)
    : encoder_(std::make_unique<Encoder>()), width_(width), height_(height) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) return;
    options.allow_mixed = 1;  // a frame that changed little may be kept lossless
    encoder_->handle = WebPAnimEncoderNew(width, height, &options);
}

// Defined here, where Encoder is complete, as the unique_ptr needs that to delete it.
WebPAnimation::~WebPAnimation() = default;

bool WebPAnimation::add(const CGImage& frame, int startMilliseconds) {
    if (!encoder_->handle || frame.width() != width_ || frame.height() != height_) return false;
    // The platform's pixels are premultiplied; WebP takes straight alpha.
    rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
    uint8_t* out = rgba_.data();
    for (int y = 0; y < height_; ++y) {
        const uint8_t* in = frame.data() + static_cast<size_t>(y) * frame.bytesPerRow();
        for (int x = 0; x < width_; ++x, in += 4, out += 4) {
            int alpha = in[CGImage::kAlpha];
            // Divides the alpha back out, rounding to nearest: 64 at alpha 128 becomes (16320 +
            // 64) / 128 = 128. Alpha 0 would divide by zero, so the value is kept, and the cap
            // holds a colour larger than its alpha to 255.
            auto straight = [alpha](int value) { return alpha == 255 || alpha == 0 ? value : std::min(255, (value * 255 + alpha / 2) / alpha); };
            out[0] = static_cast<uint8_t>(straight(in[CGImage::kRed]));
            out[1] = static_cast<uint8_t>(straight(in[CGImage::kGreen]));
            out[2] = static_cast<uint8_t>(straight(in[CGImage::kBlue]));
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return false;
    // Must be set before the import, which then fills the ARGB buffer rather than converting to
    // YUV.
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    bool added = WebPPictureImportRGBA(&picture, rgba_.data(), width_ * 4);
    WebPConfig config = frameConfig();
    added = added && WebPAnimEncoderAdd(encoder_->handle, &picture, startMilliseconds, &config);
    // The import allocated memory in the picture, so it is freed whether or not the frame was
    // accepted.
    WebPPictureFree(&picture);
    if (added) ++frames_;
    return added;
}

std::optional<std::vector<uint8_t>> WebPAnimation::finish(int endMilliseconds) {
    if (!encoder_->handle || frames_ == 0) return std::nullopt;
    // A null frame only marks the time at which the last frame ends.
    if (!WebPAnimEncoderAdd(encoder_->handle, nullptr, endMilliseconds, nullptr)) return std::nullopt;
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder_->handle, &data)) return std::nullopt;
    // Copied out because libwebp owns the assembled data, which WebPDataClear then frees.
    std::vector<uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return bytes;
}

} // namespace sim
