#include "sim/serve/FrameEncoding.h"

#include "quartz/ImageCodec.h"

#include <webp/decode.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace sim::serve {
namespace {

// An opaque picture whose every pixel differs from its neighbours in each
// channel, so a swapped channel or a shifted row shows.
objc::Ref<CGImage> pattern(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[CGImage::kRed] = static_cast<uint8_t>(200 + x % 50);
            p[CGImage::kGreen] = static_cast<uint8_t>(40 + 3 * y);
            p[CGImage::kBlue] = static_cast<uint8_t>(10 + x);
            p[CGImage::kAlpha] = 255;
        }
    return CGImage::create(width, height, std::move(pixels), width * 4);
}

objc::Ref<CGImage> decodeWebp(const std::vector<uint8_t>& bytes) {
    int width = 0, height = 0;
    uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
    if (!rgba) return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size() / 4; ++i) {
        pixels[i * 4 + CGImage::kRed] = rgba[i * 4];
        pixels[i * 4 + CGImage::kGreen] = rgba[i * 4 + 1];
        pixels[i * 4 + CGImage::kBlue] = rgba[i * 4 + 2];
        pixels[i * 4 + CGImage::kAlpha] = rgba[i * 4 + 3];
    }
    WebPFree(rgba);
    return CGImage::create(width, height, std::move(pixels), width * 4);
}

// Each format's bytes are what its media type says, and decode to the
// picture: exactly for the lossless ones, closely for JPEG. The bitmap's
// rows are wider than its pixels, as the compositor's may be.
TEST(FrameEncoding, EachFormatDecodesToThePictureItWasGiven) {
    objc::Ref<CGImage> tight = pattern(40, 24);
    std::vector<uint8_t> padded(static_cast<size_t>(48) * 4 * 24);
    for (int y = 0; y < 24; ++y) std::memcpy(&padded[static_cast<size_t>(y) * 48 * 4], tight->data() + y * 40 * 4, 40 * 4);
    objc::Ref<CGImage> image = CGImage::create(40, 24, std::move(padded), 48 * 4);
    const struct {
        FrameFormat format;
        std::string_view magic;  // the first bytes, or bytes 8 to 11 for WebP
        int tolerance;
    } cases[] = {{FrameFormat::Png, "\x89PNG", 0}, {FrameFormat::Jpeg, "\xFF\xD8\xFF", 12}, {FrameFormat::WebpLossless, "WEBP", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(formatInfo(c.format).name));
        std::optional<std::vector<uint8_t>> bytes = encodeFrame(*image, c.format);
        ASSERT_TRUE(bytes);
        size_t at = c.format == FrameFormat::WebpLossless ? 8 : 0;
        ASSERT_GE(bytes->size(), at + c.magic.size());
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(bytes->data()) + at, c.magic.size()), c.magic);
        objc::Ref<CGImage> back = c.format == FrameFormat::WebpLossless ? decodeWebp(*bytes) : quartz::decodeImage(*bytes);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->width(), 40);
        ASSERT_EQ(back->height(), 24);
        int worst = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x) {
                CGImage::Pixel want = tight->pixel(x, y), got = back->pixel(x, y);
                worst = std::max({worst, std::abs(want.red - got.red), std::abs(want.green - got.green),
                                  std::abs(want.blue - got.blue), std::abs(want.alpha - got.alpha)});
            }
        EXPECT_LE(worst, c.tolerance);
    }
}

} // namespace
} // namespace sim::serve
