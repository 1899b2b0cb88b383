#include "quartz/ImageCodec.h"

#include "objc/Log.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace quartz {

namespace {

void refuse(const char* format, const std::string& why) {
    objc::platformLog(std::string("image decoding: ") + format + " data refused: " + why);
}

bool tooLarge(long width, long height) {
    return width > kMaxDecodedDimension || height > kMaxDecodedDimension || width * height > kMaxDecodedPixels;
}

std::string sizeTooLarge(long width, long height) {
    return std::to_string(width) + "x" + std::to_string(height) + " pixels exceeds the limit of " +
           std::to_string(kMaxDecodedDimension) + " per side and " + std::to_string(kMaxDecodedPixels) + " in all";
}

uint8_t premultiply(uint8_t value, uint8_t alpha) { return static_cast<uint8_t>((value * alpha + 127) / 255); }

// The byte order of the platform format is cairo's native ARGB32, which
// libpng names BGRA on little-endian machines and ARGB on big-endian ones.
constexpr png_uint_32 kPngNativeFormat = CGImage::kLittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

} // namespace

objc::Ref<CGImage> decodeImage(std::span<const uint8_t> bytes) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The lengths are tested before the bytes are read, so short or empty input falls through to
    // the refusal. A matching signature merely selects the decoder, which still validates the
    // rest.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0) return decodePNG(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJPEG(bytes);
    refuse("image", bytes.empty() ? "no bytes" : "neither PNG nor JPEG");
    return nullptr;
}

objc::Ref<CGImage> decodePNG(std::span<const uint8_t> bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        refuse("PNG", png.message);
        png_image_free(&png);
        return nullptr;
    }
    if (tooLarge(png.width, png.height)) {
        refuse("PNG", sizeTooLarge(png.width, png.height));
        png_image_free(&png);
        return nullptr;
    }
    png.format = kPngNativeFormat;
    std::vector<uint8_t> pixels = CGImage::storage(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        refuse("PNG", png.message);
        png_image_free(&png);
        return nullptr;
    }
    int width = static_cast<int>(png.width), height = static_cast<int>(png.height);
    png_image_free(&png);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        uint8_t alpha = pixels[i + CGImage::kAlpha];
        pixels[i + CGImage::kRed] = premultiply(pixels[i + CGImage::kRed], alpha);
        pixels[i + CGImage::kGreen] = premultiply(pixels[i + CGImage::kGreen], alpha);
        pixels[i + CGImage::kBlue] = premultiply(pixels[i + CGImage::kBlue], alpha);
    }
    return CGImage::create(width, height, std::move(pixels), width * 4);
}

std::optional<std::vector<uint8_t>> encodePNG(const CGImage& image, PngCompression compression) {
    int width = image.width(), height = image.height();
    std::vector<uint8_t> straight(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = image.data() + static_cast<size_t>(y) * image.bytesPerRow();
        uint8_t* out = straight.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width * 4; x += 4) {
            uint8_t alpha = in[x + CGImage::kAlpha];
            out[x + CGImage::kAlpha] = alpha;
            out[x + CGImage::kRed] = straightComponent(in[x + CGImage::kRed], alpha);
            out[x + CGImage::kGreen] = straightComponent(in[x + CGImage::kGreen], alpha);
            out[x + CGImage::kBlue] = straightComponent(in[x + CGImage::kBlue], alpha);
        }
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = kPngNativeFormat;
    if (compression == PngCompression::Fast) png.flags |= PNG_IMAGE_FLAG_FAST;
    // Written once into room for the largest file it can be, rather than
    // compressed a first time only to learn the size.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, straight.data(), 0, nullptr)) {
        objc::platformLog(std::string("image encoding: PNG failed: ") + png.message);
        return std::nullopt;
    }
    encoded.resize(size);
    return encoded;
}

namespace {

// libjpeg reports fatal errors through a callback that must not return;
// it jumps back to the decoder's entry, whose frame holds only plain data
// created before the jump point.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool warned;  // the first warning is in `message`
};

// The message is formatted before the jump, because the landing code destroys the libjpeg object
// the text is built from.
void jpegFatal(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are not fatal for libjpeg, which pads a truncated stream with
// grey and skips over corrupt data to the next marker; such an image is
// refused here instead of being shown half made up. Level -1 is a warning,
// higher levels are traces.
void jpegMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level >= 0 || errors->warned) return;
    (*info->err->format_message)(info, errors->message);
    errors->warned = true;
}

// CMYK to RGB without a colour profile: each ink takes its share of the
// light, and black takes from all three. A file with an Adobe marker
// stores its inks inverted (255 is no ink), as the editors that write the
// marker do.
void cmykToPixels(const uint8_t* cmyk, uint8_t* pixels, size_t count, bool inverted) {
    static constexpr int kChannel[3] = {CGImage::kRed, CGImage::kGreen, CGImage::kBlue};
    for (size_t i = 0; i < count; ++i, cmyk += 4, pixels += 4) {
        int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            int light = inverted ? cmyk[c] : 255 - cmyk[c];
            pixels[kChannel[c]] = uint8_t((light * k + 127) / 255);
        }
        pixels[CGImage::kAlpha] = 255;
    }
}

constexpr J_COLOR_SPACE kJpegNativeColorSpace = CGImage::kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr size_t kJpegRowsPerRead = 16;

JpegErrors* installErrors(JpegErrors& errors) {
    std::memset(&errors, 0, sizeof errors);
    // The defaults come first; called later, jpeg_std_error would overwrite the two callbacks
    // installed below.
    jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegFatal;
    errors.base.emit_message = jpegMessage;
    return &errors;
}

} // namespace

objc::Ref<CGImage> decodeJPEG(std::span<const uint8_t> bytes) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    std::vector<uint8_t> inks;  // CMYK samples, for a file that has them
    std::vector<uint8_t> pixels;
    info.err = &installErrors(errors)->base;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        refuse("JPEG", errors.message);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (tooLarge(info.image_width, info.image_height)) {
        std::snprintf(errors.message, sizeof errors.message, "%s",
                      sizeTooLarge(info.image_width, info.image_height).c_str());
        jpeg_destroy_decompress(&info);
        refuse("JPEG", errors.message);
        return nullptr;
    }
    // Colour comes straight in the platform's byte order, the decoder
    // setting the alpha byte opaque. libjpeg turns YCCK into CMYK but
    // neither into RGB, so inks are converted here.
    bool hasInks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    bool inverted = hasInks && info.saw_Adobe_marker;
    info.out_color_space = hasInks ? JCS_CMYK : kJpegNativeColorSpace;
    jpeg_start_decompress(&info);
    const size_t width = info.output_width, height = info.output_height;
    // Every row is written before the image is made.
    std::vector<uint8_t>& target = hasInks ? inks : pixels;
    target = CGImage::storage(width * height * 4);
    while (info.output_scanline < info.output_height && !errors.warned) {
        JSAMPROW rows[kJpegRowsPerRead];
        for (size_t i = 0; i < kJpegRowsPerRead; ++i)
            rows[i] = target.data() + std::min<size_t>(info.output_scanline + i, height - 1) * width * 4;
        jpeg_read_scanlines(&info, rows, kJpegRowsPerRead);
    }
    if (!errors.warned) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.warned) {
        refuse("JPEG", errors.message);
        return nullptr;
    }
    if (hasInks) {
        pixels = CGImage::storage(width * height * 4);
        cmykToPixels(inks.data(), pixels.data(), width * height, inverted);
    }
    return CGImage::create(static_cast<int>(width), static_cast<int>(height), std::move(pixels),
                           static_cast<int>(width) * 4);
}

std::optional<std::vector<uint8_t>> encodeJPEG(const CGImage& image, double quality) {
    jpeg_compress_struct info;
    JpegErrors errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> row(static_cast<size_t>(image.width()) * 3);
    std::vector<uint8_t> encoded;
    info.err = &installErrors(errors)->base;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        objc::platformLog(std::string("image encoding: JPEG failed: ") + errors.message);
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and resets the quality, so jpeg_set_quality has to
    // follow.
    jpeg_set_defaults(&info);
    // NaN would pass through std::clamp unchanged, so it is mapped to 0 first. 0.8 becomes 80 and
    // 1.7 becomes 100; libjpeg raises 0 to 1.
    double clamped = std::isnan(quality) ? 0.0 : std::clamp(quality, 0.0, 1.0);
    jpeg_set_quality(&info, static_cast<int>(std::lround(clamped * 100)), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint8_t* in = image.data() + static_cast<size_t>(info.next_scanline) * image.bytesPerRow();
        for (size_t x = 0; x < static_cast<size_t>(image.width()); ++x) {
            row[x * 3] = in[x * 4 + CGImage::kRed];
            row[x * 3 + 1] = in[x * 4 + CGImage::kGreen];
            row[x * 3 + 2] = in[x * 4 + CGImage::kBlue];
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    // Flushes the stream and stores the final buffer and size, so neither may be read before this
    // call.
    jpeg_finish_compress(&info);
    // The buffer comes from libjpeg's malloc and is not released by jpeg_destroy_compress, hence
    // the copy and the separate free.
    encoded.assign(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return encoded;
}

} // namespace quartz
