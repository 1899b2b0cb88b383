#include "quartz/CGContext.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// 2 x 2: red, green on the top row; blue, white below; all opaque.
objc::Ref<CGImage> quadrants() {
    std::vector<uint8_t> bytes(16);
    const std::array<std::array<uint8_t, 3>, 4> colors{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
    for (int i = 0; i < 4; ++i) {
        bytes[i * 4 + CGImage::kRed] = colors[i][0];
        bytes[i * 4 + CGImage::kGreen] = colors[i][1];
        bytes[i * 4 + CGImage::kBlue] = colors[i][2];
        bytes[i * 4 + CGImage::kAlpha] = 255;
    }
    return CGImage::create(2, 2, std::move(bytes), 8);
}

TEST(BitmapContext, DrawsUprightIntoTheCallersRgbaBytesWithTheTopRowFirst) {
    std::array<uint8_t, 16> memory{};
    auto space = CGColorSpaceCreateDeviceRGB();
    auto context = CGBitmapContextCreate(memory.data(), 2, 2, 8, 8, space, kCGImageAlphaPremultipliedLast);
    ASSERT_TRUE(context);
    CGContextSetBlendMode(context, kCGBlendModeCopy);
    CGContextDrawImage(context, CGRectMake(0, 0, 2, 2), quadrants());
    const std::array<uint8_t, 16> expected{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(memory, expected);
}

TEST(BitmapContext, OnePixelSampleOfATranslatedImage) {
    // Sampling one image pixel the way a colour picker does: a 1 x 1 bitmap,
    // the image moved so that the wanted pixel lands on it.
    std::array<uint8_t, 4> pixel{};
    auto context = CGBitmapContextCreate(pixel.data(), 1, 1, 8, 4, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedLast);
    ASSERT_TRUE(context);
    // y is up, so the image's top row is its upper half: moving it by
    // (-1, -1) puts its top right pixel (green) on the bitmap.
    CGContextTranslateCTM(context, -1, -1);
    CGContextDrawImage(context, CGRectMake(0, 0, 2, 2), quadrants());
    EXPECT_EQ(pixel, (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST(BitmapContext, AlphaOnlyBitmapWithUnalignedRows) {
    std::vector<uint8_t> alpha(3 * 2, 0);
    auto context = CGBitmapContextCreate(alpha.data(), 3, 2, 8, 3, nullptr, kCGImageAlphaOnly);
    ASSERT_TRUE(context);
    CGContextFillRect(context, CGRectMake(1, 1, 1, 1));  // y up: the top row's middle pixel
    EXPECT_EQ(alpha, (std::vector<uint8_t>{0, 255, 0, 0, 0, 0}));
}

TEST(BitmapContext, UnsupportedLayoutsAnswerNull) {
    auto space = CGColorSpaceCreateDeviceRGB();
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 16, 0, space, kCGImageAlphaPremultipliedLast));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 8, 0, space, kCGImageAlphaOnly));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 0, 4, 8, 0, space, kCGImageAlphaPremultipliedLast));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 8, 8, space, kCGImageAlphaPremultipliedLast));  // rows too short
}

TEST(BitmapContext, TransformThatScalesToNothingDrawsNothingUntilRestored) {
    auto context = CGContext::createImageContext({4, 4}, 1, false);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextSaveGState(context);
    CGContextScaleCTM(context, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 4, 4));
    CGContextRestoreGState(context);
    EXPECT_EQ(context->makeImage()->pixel(1, 1).alpha, 0);
    CGContextFillRect(context, CGRectMake(0, 0, 4, 4));
    EXPECT_EQ(context->makeImage()->pixel(1, 1), (CGImage::Pixel{255, 0, 0, 255}));
}

} // namespace
