/*
 * Checks drawing into bitmaps by looking at the resulting bytes. Most tests create a context over
 * memory owned by the test or over an image of its own, draw into it with the C functions, and
 * compare the pixels. Bitmap contexts have y pointing up while their memory starts with the top
 * row, and several expected values depend on that difference. The remaining tests cover refused
 * layouts, a matrix that cannot be inverted, and null arguments.
 */
#include "quartz/CGContext.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

// 2 x 2: red, green on the top row; blue, white below; all opaque.
objc::Ref<CGImage> quadrants() {
    std::vector<uint8_t> bytes(16);
    const std::array<std::array<uint8_t, 3>, 4> colors{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
    // Pixel i starts at byte i * 4, so blue, at i = 2, starts at byte 8, the beginning of the
    // second row. The channel offsets come from CGImage's constants, so this helper does not
    // depend on the order of the channels in memory.
    for (int i = 0; i < 4; ++i) {
        bytes[i * 4 + CGImage::kRed] = colors[i][0];
        bytes[i * 4 + CGImage::kGreen] = colors[i][1];
        bytes[i * 4 + CGImage::kBlue] = colors[i][2];
        bytes[i * 4 + CGImage::kAlpha] = 255;
    }
    // The last argument is the row length: two pixels of four bytes make 8.
    return CGImage::create(2, 2, std::move(bytes), 8);
}

TEST(BitmapContext, DrawsUprightIntoTheCallersRgbaBytesWithTheTopRowFirst) {
    std::array<uint8_t, 16> memory{};
    auto space = CGColorSpaceCreateDeviceRGB();
    // The arguments after the memory are width, height, bits per component and bytes per row. The
    // context draws straight into the test's array, so the array has to outlive the drawing.
    auto context = CGBitmapContextCreate(memory.data(), 2, 2, 8, 8, space, kCGImageAlphaPremultipliedLast);
    ASSERT_TRUE(context);
    CGContextSetBlendMode(context, kCGBlendModeCopy);
    CGContextDrawImage(context, CGRectMake(0, 0, 2, 2), quadrants());
    // Read as pixels, this is red, green, blue, white: the image's own order, neither flipped nor
    // with its channels swapped.
    const std::array<uint8_t, 16> expected{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(memory, expected);
}

TEST(BitmapContext, OnePixelSampleOfATranslatedImage) {
    // Sampling one image pixel the way a colour picker does: a 1 x 1 bitmap,
    // the image moved so that the wanted pixel lands on it.
    std::array<uint8_t, 4> pixel{};
    // One pixel of four bytes is the whole bitmap, so whatever the image puts outside it is cut
    // off.
    auto context = CGBitmapContextCreate(pixel.data(), 1, 1, 8, 4, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedLast);
    ASSERT_TRUE(context);
    // y is up, so the image's top row is its upper half: moving it by
    // (-1, -1) puts its top right pixel (green) on the bitmap.
    CGContextTranslateCTM(context, -1, -1);
    // After the move the image covers -1 to 1 on both axes, and the bitmap shows only 0 to 1. That
    // is the right half and, with y up, the upper half of the image.
    CGContextDrawImage(context, CGRectMake(0, 0, 2, 2), quadrants());
    EXPECT_EQ(pixel, (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST(BitmapContext, AlphaOnlyBitmapWithUnalignedRows) {
    // A row is three bytes, one per pixel with no padding. This is not a multiple of four, the row
    // alignment cairo asks for, so the result also shows that the caller's own row length is kept.
    std::vector<uint8_t> alpha(3 * 2, 0);
    auto context = CGBitmapContextCreate(alpha.data(), 3, 2, 8, 3, nullptr, kCGImageAlphaOnly);
    ASSERT_TRUE(context);
    CGContextFillRect(context, CGRectMake(1, 1, 1, 1));  // y up: the top row's middle pixel
    // The top row comes first in memory, so its middle pixel is byte 1. No fill colour was set, so
    // the 255 also shows that the default fill is opaque.
    EXPECT_EQ(alpha, (std::vector<uint8_t>{0, 255, 0, 0, 0, 0}));
}

// Covers 16 bits per component, an alpha-only bitmap given a colour space, a width of zero, and a
// row length that is too small: four pixels of four bytes need 16 bytes and only 8 are offered.
// Callers must test the result before drawing.
TEST(BitmapContext, UnsupportedLayoutsAnswerNull) {
    auto space = CGColorSpaceCreateDeviceRGB();
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 16, 0, space, kCGImageAlphaPremultipliedLast));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 8, 0, space, kCGImageAlphaOnly));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 0, 4, 8, 0, space, kCGImageAlphaPremultipliedLast));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 4, 4, 8, 8, space, kCGImageAlphaPremultipliedLast));  // rows too short
}

// A scale of zero gives a matrix with no inverse. Cairo treats such a matrix as an error and then
// ignores further drawing on that cairo context, so the second fill matters as much as the first:
// it shows that the context still works after the restore.
TEST(BitmapContext, TransformThatScalesToNothingDrawsNothingUntilRestored) {
    auto context = CGContext::createImageContext({4, 4}, 1, false);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextSaveGState(context);
    CGContextScaleCTM(context, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 4, 4));
    // The restore brings back the matrix from before the zero scale. The red fill was set before
    // the save, so it is still in force for the last fill.
    CGContextRestoreGState(context);
    EXPECT_EQ(context->makeImage()->pixel(1, 1).alpha, 0);
    CGContextFillRect(context, CGRectMake(0, 0, 4, 4));
    EXPECT_EQ(context->makeImage()->pixel(1, 1), (CGImage::Pixel{255, 0, 0, 255}));
}

// Drawing code hands the C functions whatever context it has, null when
// there is none to draw into: each is a no-op then, and one that answers
// gives the empty answer.
TEST(BitmapContext, EveryCFunctionToleratesANullContext) {
    auto path = CGPathCreateMutable();
    auto image = quadrants();
    const CGRect rect = CGRectMake(0, 0, 2, 2);
    // One entry per function that returns nothing. The wrappers give functions with different
    // parameters a single call shape, and std::function is needed because some of them capture
    // path, rect or image by reference.
    const std::vector<std::pair<const char*, std::function<void(CGContext*)>>> calls{
        {"SaveGState", [](CGContext* c) { CGContextSaveGState(c); }},
        {"RestoreGState", [](CGContext* c) { CGContextRestoreGState(c); }},
        {"SetRGBFillColor", [](CGContext* c) { CGContextSetRGBFillColor(c, 1, 0, 0, 1); }},
        {"SetRGBStrokeColor", [](CGContext* c) { CGContextSetRGBStrokeColor(c, 1, 0, 0, 1); }},
        {"SetGrayFillColor", [](CGContext* c) { CGContextSetGrayFillColor(c, 0.5, 1); }},
        {"SetFillColorWithColor", [](CGContext* c) { CGContextSetFillColorWithColor(c, nullptr); }},
        {"SetStrokeColorWithColor", [](CGContext* c) { CGContextSetStrokeColorWithColor(c, nullptr); }},
        {"SetAlpha", [](CGContext* c) { CGContextSetAlpha(c, 0.5); }},
        {"SetBlendMode", [](CGContext* c) { CGContextSetBlendMode(c, kCGBlendModeCopy); }},
        {"SetLineWidth", [](CGContext* c) { CGContextSetLineWidth(c, 2); }},
        {"SetLineJoin", [](CGContext* c) { CGContextSetLineJoin(c, kCGLineJoinRound); }},
        {"SetLineCap", [](CGContext* c) { CGContextSetLineCap(c, kCGLineCapRound); }},
        {"SetShouldAntialias", [](CGContext* c) { CGContextSetShouldAntialias(c, false); }},
        {"SetInterpolationQuality", [](CGContext* c) { CGContextSetInterpolationQuality(c, 1); }},
        {"TranslateCTM", [](CGContext* c) { CGContextTranslateCTM(c, 1, 1); }},
        {"ScaleCTM", [](CGContext* c) { CGContextScaleCTM(c, 2, 2); }},
        {"RotateCTM", [](CGContext* c) { CGContextRotateCTM(c, 1); }},
        {"ConcatCTM", [](CGContext* c) { CGContextConcatCTM(c, CGAffineTransformMakeScale(2, 2)); }},
        {"BeginPath", [](CGContext* c) { CGContextBeginPath(c); }},
        {"AddPath", [&](CGContext* c) { CGContextAddPath(c, path); }},
        {"AddRect", [&](CGContext* c) { CGContextAddRect(c, rect); }},
        {"AddEllipseInRect", [&](CGContext* c) { CGContextAddEllipseInRect(c, rect); }},
        {"MoveToPoint", [](CGContext* c) { CGContextMoveToPoint(c, 1, 1); }},
        {"AddLineToPoint", [](CGContext* c) { CGContextAddLineToPoint(c, 2, 2); }},
        {"ClosePath", [](CGContext* c) { CGContextClosePath(c); }},
        {"FillPath", [](CGContext* c) { CGContextFillPath(c); }},
        {"EOFillPath", [](CGContext* c) { CGContextEOFillPath(c); }},
        {"StrokePath", [](CGContext* c) { CGContextStrokePath(c); }},
        {"Clip", [](CGContext* c) { CGContextClip(c); }},
        {"EOClip", [](CGContext* c) { CGContextEOClip(c); }},
        {"FillRect", [&](CGContext* c) { CGContextFillRect(c, rect); }},
        {"StrokeRect", [&](CGContext* c) { CGContextStrokeRect(c, rect); }},
        {"FillEllipseInRect", [&](CGContext* c) { CGContextFillEllipseInRect(c, rect); }},
        {"ClearRect", [&](CGContext* c) { CGContextClearRect(c, rect); }},
        {"ClipToRect", [&](CGContext* c) { CGContextClipToRect(c, rect); }},
        {"DrawImage", [&](CGContext* c) { CGContextDrawImage(c, rect, image); }},
        {"BeginTransparencyLayer", [](CGContext* c) { CGContextBeginTransparencyLayer(c); }},
        {"EndTransparencyLayer", [](CGContext* c) { CGContextEndTransparencyLayer(c); }},
    };
    // Nothing is compared in this loop: a call passes by returning. Functions with a result are
    // checked separately below it.
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        call(nullptr);
    }
    // The identity matrix is the empty answer here because it leaves coordinates unchanged, while
    // a matrix of zeros would collapse them.
    EXPECT_EQ(CGContextGetCTM(nullptr), CGAffineTransformIdentity);
    EXPECT_EQ(CGBitmapContextCreateImage(nullptr), nullptr);
    EXPECT_EQ(CGBitmapContextGetData(nullptr), nullptr);
    EXPECT_EQ(CGBitmapContextGetWidth(nullptr), 0u);
    EXPECT_EQ(CGBitmapContextGetHeight(nullptr), 0u);
}

// A null path or image given to a real context draws nothing; a null
// colour is the clear colour.
TEST(BitmapContext, NullPathImageOrColourDrawsNothing) {
    std::array<uint8_t, 16> memory{};
    // The bytes start at 7 and not 0, so that clearing the bitmap by mistake would show up just as
    // drawing would.
    memory.fill(7);
    const std::array<uint8_t, 16> untouched = memory;
    auto space = CGColorSpaceCreateDeviceRGB();
    auto context = CGBitmapContextCreate(memory.data(), 2, 2, 8, 8, space, kCGImageAlphaPremultipliedLast);
    ASSERT_TRUE(context);
    CGContextDrawImage(context, CGRectMake(0, 0, 2, 2), nullptr);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextBeginPath(context);
    CGContextAddPath(context, nullptr);
    // Red is set before the fill, so the unchanged bytes show that the null path added no shape to
    // the current path.
    CGContextFillPath(context);
    EXPECT_EQ(memory, untouched);
    // The null colour must replace the red set above; if it were ignored, the next fill would turn
    // the bitmap red. The result also relies on the normal blend mode, since copy mode would write
    // the clear colour over the sevens.
    CGContextSetFillColorWithColor(context, nullptr);
    CGContextFillRect(context, CGRectMake(0, 0, 2, 2));  // source-over a clear colour
    EXPECT_EQ(memory, untouched);
}

} // namespace
