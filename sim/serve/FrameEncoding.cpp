/*
 * Turns a drawn frame into the bytes of one of the candidate formats. encodeFrame chooses by
 * format: PNG and JPEG go to the quartz codecs, while lossless WebP is encoded here through
 * libwebp. formatInfo gives the media type that has to accompany those bytes.
 */
#include "sim/serve/FrameEncoding.h"

#include "objc/Runtime.h"
#include "quartz/ImageCodec.h"

#include <webp/encode.h>

#include <cstring>
#include <string>

namespace sim::serve {

namespace {

// Lossless at the encoder's fastest effort: its preset 0.
std::optional<std::vector<uint8_t>> encodeWebpLossless(const CGImage& image) {
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 0) || !WebPPictureInit(&picture)) return std::nullopt;
    // Must be set before WebPPictureAlloc, which then allocates the ARGB words the copy below
    // fills, not YUV planes.
    picture.use_argb = 1;
    picture.width = image.width();
    picture.height = image.height();
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    // The encoder's ARGB words are the bitmap's own: native-endian 32-bit
    // ARGB, row by row.
    bool allocated = WebPPictureAlloc(&picture);
    // The rows are copied one at a time because the strides may differ: argb_stride counts 32-bit
    // words, bytesPerRow bytes. A row 100 pixels wide copies 400 bytes.
    if (allocated)
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(picture.argb + static_cast<size_t>(y) * picture.argb_stride,
                        image.data() + static_cast<size_t>(y) * image.bytesPerRow(), static_cast<size_t>(image.width()) * 4);
    bool done = allocated && WebPEncode(&config, &picture);
    std::optional<std::vector<uint8_t>> bytes;
    if (done) bytes.emplace(writer.mem, writer.mem + writer.size);
    else objc::platformLog("preview frame: WebP encoding failed (error " + std::to_string(picture.error_code) + ")");
    // Both are released on success and failure alike, after `bytes` has its own copy of the
    // output.
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return bytes;
}

} // namespace

const FrameFormatInfo& formatInfo(FrameFormat format) {
    for (const FrameFormatInfo& info : kFrameFormats)
        if (info.format == format) return info;
    // Reached only by a value without an entry in the table, which then passes for PNG.
    return kFrameFormats.front();
}

std::optional<std::vector<uint8_t>> encodeFrame(const CGImage& image, FrameFormat format) {
    switch (format) {
    case FrameFormat::Png: return quartz::encodePNG(image, quartz::PngCompression::Fast);
    case FrameFormat::Jpeg: return quartz::encodeJPEG(image, 0.9);
    case FrameFormat::WebpLossless: return encodeWebpLossless(image);
    }
    return std::nullopt;
}

} // namespace sim::serve
