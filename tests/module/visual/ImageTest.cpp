#include "Pictures.h"

#include "visual/BlurredFrame.h"
#include "visual/DominantColor.h"
#include "visual/Resample.h"
#include "visual/Trim.h"

#include "coreimage/CIContext.h"
#include "coreimage/CIFilter.h"
#include "coreimage/CIImage.h"
#include "coreimage/CoreImageMessages.h"
#include "foundation/NSNumber.h"
#include "objc/Log.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"
#include "visual/SingletonCIContext.h"
#include "visual/VisualMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace visual {
namespace {

using pictures::Pixel;

// The scale is pixels per point: a bitmap 1200 pixels wide at scale 2 is 600 points wide.
objc::Ref<UIImage> imageOf(objc::Ref<CGImage> bitmap, double scale = 1) { return UIImage::withCGImage(bitmap.get(), scale); }

std::array<double, 4> components(UIColor* color) {
    std::array<double, 4> c{-1, -1, -1, -1};
    EXPECT_TRUE(objc::send(color, sdk::getRedGreenBlueAlpha, &c[0], &c[1], &c[2], &c[3]));
    return c;
}

objc::Ref<UIColor> rgba(double r, double g, double b, double a) {
    return objc::send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, r, g, b, a);
}

TEST(SingletonCIContext, IsOneContextForTheProcess) {
    auto first = objc::send(SingletonCIContext::staticClass(), messages::context);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, objc::send(SingletonCIContext::staticClass(), messages::context));
}

TEST(BlurredFrame, KeepsThePixelSizeAndTintsByColourDodge) {
    auto image = imageOf(pictures::make(60, 40, [](int x, int y) { return Pixel{static_cast<uint8_t>(x * 4), 90, static_cast<uint8_t>(y * 6), 255}; }), 2);
    auto clear = blurredImageWithTint(image, rgba(0.8, 0.1, 0.3, 0), 2, 1, 0, 1);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->cgImage()->width(), 60);
    EXPECT_EQ(clear->cgImage()->height(), 40);
    EXPECT_EQ(clear->scale(), 1.0);

    // A clear tint leaves the blurred picture: the three blurs alone.
    auto source = objc::send(CIImage::staticClass(), sdk::ciImageWithCGImage, image->cgImage());
    objc::Ref<CIImage> blurred = source;
    for (int i = 0; i < 3; ++i) {
        auto blur = objc::send(CIFilter::staticClass(), sdk::filterWithName, NSString::from("CIGaussianBlur").get());
        objc::send(blur, sdk::setValueForKey, static_cast<objc::id>(blurred.get()), kCIInputImageKey.get());
        objc::send(blur, sdk::setValueForKey, static_cast<objc::id>(NSNumber::withDouble(2).get()), kCIInputRadiusKey.get());
        blurred = objc::send(blur, sdk::outputImage);
    }
    auto context = objc::send(SingletonCIContext::staticClass(), messages::context);
    auto expected = objc::send(context, sdk::createCGImageFromRect, blurred.get(), CGRectMake(0, 0, 60, 40));
    EXPECT_EQ(clear->cgImage()->pixels(), expected->pixels());
    // The edges fade; the middle stays opaque.
    EXPECT_LT(pictures::at(*clear->cgImage(), 0, 0).a, 200);
    EXPECT_EQ(pictures::at(*clear->cgImage(), 30, 20).a, 255);

    auto opaque = blurredImageWithTint(image, rgba(0.8, 0.1, 0.3, 1), 4, 1.4, 0.1, 1.2);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(pictures::at(*opaque->cgImage(), x, y).a, 255) << x << "," << y;

    EXPECT_EQ(blurredImageWithTint(nullptr, rgba(0, 0, 0, 1), 4, 1, 0, 1), nullptr);
}

TEST(BlurredFrame, ScalesToAHeightAtScaleOne) {
    auto wide = imageOf(pictures::solid(1200, 600, {10, 20, 30, 255}), 2);  // 600 x 300 points
    // Going from 300 to 150 points halves the width as well, from 600 to 300.
    auto scaled = imageScaledToHeight(wide, 150);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), CGSizeMake(300, 150));
    EXPECT_EQ(scaled->scale(), 1.0);
    auto stretched = imageScaledToSize(wide, CGSizeMake(20, 10));
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->size(), CGSizeMake(20, 10));
}

// What drawing the bitmap stretched into a clear context of `size` gives.
objc::Ref<CGImage> drawn(CGImage* bitmap, CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, false, 1.0);
    objc::send(imageOf(bitmap), sdk::drawInRect, CGRectMake(0, 0, size.width, size.height));
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result ? result->cgImage() : nullptr;
}

// Resampling stands in for drawing: the same size and, within rounding, the
// same pixels, for every filter drawing picks (bilinear up and a little
// down, a footprint average further down) and for sides that end inside a
// pixel. The picture is noisy, with edges and see-through parts, so a tap
// in the wrong place or a weight off shows.
TEST(Resample, MatchesDrawingTheBitmapStretched) {
    auto picture = pictures::make(97, 61, [](int x, int y) {
        uint8_t noise = static_cast<uint8_t>((x * 73 + y * 151 + x * y * 7) % 256);
        return Pixel{noise, static_cast<uint8_t>(x * 255 / 96), static_cast<uint8_t>(y < 30 ? 20 : 230),
                     static_cast<uint8_t>(x % 13 == 0 ? 90 : 255)};
    });
    struct Case {
        CGSize size;
        int maxError;  // drawing's bilinear filter rounds its weights to 1/128
    };
    for (const Case& c : {Case{{97, 61}, 0}, Case{{250, 157.3}, 3}, Case{{85, 53}, 3}, Case{{40, 25.15}, 1},
                          Case{{13.5, 9}, 1}, Case{{97, 30.5}, 1}, Case{{48.5, 30.5}, 1}}) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height);
        auto expected = drawn(picture.get(), c.size);
        auto actual = resampled(picture.get(), c.size);
        ASSERT_TRUE(expected && actual);
        ASSERT_EQ(actual->width(), expected->width());
        ASSERT_EQ(actual->height(), expected->height());
        int worst = 0;
        long total = 0;
        for (size_t i = 0; i < actual->pixels().size(); ++i) {
            int error = std::abs(actual->pixels()[i] - expected->pixels()[i]);
            worst = std::max(worst, error);
            total += error;
        }
        EXPECT_LE(worst, c.maxError);
        EXPECT_LT(static_cast<double>(total) / actual->pixels().size(), 0.5);
    }
    // Against the exact bilinear value, where drawing rounds its weights to
    // 1/128: inside the picture, the rounded exact value.
    auto enlarged = resampled(picture.get(), CGSizeMake(250, 157));
    double worst = 0;
    for (int y = 0; y < 157; ++y)
        for (int x = 0; x < 250; ++x) {
            double sx = std::clamp((x + 0.5) * 97 / 250 - 0.5, 0.0, 96.0), sy = std::clamp((y + 0.5) * 61 / 157 - 0.5, 0.0, 60.0);
            int x0 = std::min(static_cast<int>(sx), 95), y0 = std::min(static_cast<int>(sy), 59);
            double fx = sx - x0, fy = sy - y0;
            for (int c = 0; c < 4; ++c) {
                auto value = [&](int px, int py) { return double(picture->data()[py * picture->bytesPerRow() + px * 4 + c]); };
                double exact = (1 - fy) * ((1 - fx) * value(x0, y0) + fx * value(x0 + 1, y0)) +
                               fy * ((1 - fx) * value(x0, y0 + 1) + fx * value(x0 + 1, y0 + 1));
                worst = std::max(worst, std::abs(enlarged->data()[y * enlarged->bytesPerRow() + x * 4 + c] - exact));
            }
        }
    EXPECT_LE(worst, 0.501);

    EXPECT_EQ(resampled(picture.get(), CGSizeMake(97, 61)), picture) << "its own size shares the bitmap";
}

// A size with no picture answers nothing, with the module's diagnostic line.
TEST(Resample, RefusesASizeWithNoPictureWithALogLine) {
    auto picture = pictures::make(4, 4, [](int, int) { return Pixel{10, 20, 30, 255}; });
    std::vector<std::string> lines;
    objc::LogSink previous = objc::setLogSink([&](const std::string& line) { lines.push_back(line); });
    const std::pair<CGSize, const char*> cases[] = {
        {CGSizeMake(0, 10), "0x10"}, {CGSizeMake(NAN, 10), "nanx10"}, {CGSizeMake(10, 40000), "10x40000"}, {CGSizeMake(2.5, -1), "2.5x-1"}};
    for (const auto& [size, shown] : cases) {
        lines.clear();
        EXPECT_EQ(resampled(picture.get(), size), nullptr) << shown;
        ASSERT_EQ(lines.size(), 1u) << shown;
        EXPECT_EQ(lines[0].rfind("visual::resampled [Line ", 0), 0u) << lines[0];
        EXPECT_TRUE(lines[0].ends_with(std::string("] invalid size ") + shown + "; no image")) << lines[0];
    }
    objc::setLogSink(previous);
}

// Halving both sides averages each 2 x 2 block, rounded half up; rows may
// be longer than their pixels, and the width need not be a multiple of the
// four pixels handled at once.
TEST(Resample, HalvingAveragesEachBlockExactly) {
    const int width = 2 * 11, height = 2 * 5, bytesPerRow = width * 4 + 12;
    std::vector<uint8_t> bytes(static_cast<size_t>(bytesPerRow) * height, 0xEE);
    // Noise, so that sums of every remainder modulo 4 occur and a rounding
    // that is not half up shows; alphas at and near the top.
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 4; ++x)
            bytes[static_cast<size_t>(y) * bytesPerRow + x] = static_cast<uint8_t>(x % 4 == 3 ? 254 + random() % 2 : random() % 256);
    auto picture = CGImage::create(width, height, bytes, bytesPerRow);
    auto halved = resampled(picture.get(), CGSizeMake(width / 2, height / 2));
    ASSERT_TRUE(halved);
    ASSERT_EQ(halved->width(), 11);
    ASSERT_EQ(halved->height(), 5);
    int remainders[4] = {};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 11 * 4; ++x) {
            auto at = [&](int dx, int dy) { return bytes[static_cast<size_t>(2 * y + dy) * bytesPerRow + 8 * (x / 4) + 4 * dx + x % 4]; };
            int sum = at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1);
            ++remainders[sum % 4];
            ASSERT_EQ(halved->data()[y * halved->bytesPerRow() + x], static_cast<int>(std::floor(sum / 4.0 + 0.5)))
                << "byte " << x << " of row " << y;
        }
    for (int count : remainders) EXPECT_GT(count, 0);
    // And what drawing gives, within its rounding.
    auto expected = drawn(picture.get(), CGSizeMake(11, 5));
    ASSERT_TRUE(expected);
    for (size_t i = 0; i < expected->pixels().size(); ++i)
        ASSERT_LE(std::abs(expected->pixels()[i] - halved->pixels()[i]), 1) << "byte " << i;
}

TEST(DominantColor, AveragesEveryPixelAndRefusesEmptyImages) {
    auto halves = imageOf(pictures::make(10, 4, [](int x, int) { return x < 5 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255}; }));
    auto mean = components(dominantColor(halves));
    EXPECT_NEAR(mean[0], 0.5, 1e-6);
    EXPECT_NEAR(mean[1], 0.0, 1e-6);
    EXPECT_NEAR(mean[2], 0.5, 1e-6);
    EXPECT_EQ(mean[3], 1.0);
    // Channels by meaning, whatever order the bitmap stores them in.
    auto reddish = imageOf(pictures::solid(3, 5, {200, 40, 10, 255}));
    auto channels = components(dominantColor(reddish));
    EXPECT_NEAR(channels[0], 200 / 255.0, 1e-6);
    EXPECT_NEAR(channels[1], 40 / 255.0, 1e-6);
    EXPECT_NEAR(channels[2], 10 / 255.0, 1e-6);
    EXPECT_EQ(dominantColor(nullptr), nullptr);
    EXPECT_EQ(dominantColor(objc::make<UIImage>()), nullptr);  // no bitmap: no division by zero
}

TEST(DominantColor, SamplesPixelsUnderAKeyAndStaysInsideTheImage) {
    auto red = imageOf(pictures::solid(8, 8, {255, 0, 0, 255}));
    auto blue = imageOf(pictures::solid(8, 8, {0, 0, 255, 255}));
    // The cache lives as long as the process: keys no earlier run used.
    static int run = 0;
    std::string suffix = "." + std::to_string(++run);
    auto key = NSString::from("com.example.mail" + suffix);
    auto first = components(colorAtPixel(red, {3, 3}, key));
    EXPECT_EQ(first, (std::array<double, 4>{1, 0, 0, 1}));
    // The key alone identifies the entry.
    EXPECT_EQ(components(colorAtPixel(blue, {5, 6}, key)), first);

    // Outside the image: nil, and nothing is stored under the key.
    auto fresh = NSString::from("com.example.outside" + suffix);
    EXPECT_EQ(colorAtPixel(blue, {8, 2}, fresh), nullptr);
    EXPECT_EQ(colorAtPixel(blue, {-0.5, 2}, fresh), nullptr);
    EXPECT_EQ(components(colorAtPixel(blue, {2, 2}, fresh)), (std::array<double, 4>{0, 0, 1, 1}));
    // Above the top row the square holds nothing.
    EXPECT_EQ(components(colorAtPixel(blue, {2, 0.5}, nullptr)), (std::array<double, 4>{0, 0, 0, 0}));
    // Without a key nothing is cached.
    EXPECT_EQ(components(colorAtPixel(red, {2, 2}, nullptr))[0], 1);
    EXPECT_EQ(components(colorAtPixel(blue, {2, 2}, nullptr))[2], 1);

    auto corner = imageOf(pictures::make(3, 2, [](int x, int y) { return x == 2 && y == 1 ? Pixel{0, 255, 0, 255} : Pixel{}; }));
    EXPECT_EQ(components(pixelColorAt(corner, 2, 1)), (std::array<double, 4>{0, 1, 0, 1}));
    EXPECT_EQ(components(pixelColorAt(red, 7, 7)), (std::array<double, 4>{1, 0, 0, 1}));
    for (auto [x, y] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{-1, 0}, std::pair{0, -1}}) EXPECT_EQ(pixelColorAt(corner, x, y), nullptr);
}

// A w x h bitmap whose content (alpha `alpha`) fills the rectangle
// [x0, x1) x [y0, y1), transparent elsewhere.
objc::Ref<UIImage> framed(int w, int h, int x0, int y0, int x1, int y1, uint8_t alpha = 255, uint8_t margin = 0) {
    // Red, green and blue are the same inside and outside the rectangle, so alpha alone tells
    // content from margin.
    return imageOf(pictures::make(w, h, [=](int x, int y) {
        bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        return Pixel{200, 100, 50, inside ? alpha : margin};
    }));
}

TEST(Trim, RemovesMarginsOnlyWhenAllFourAreEmpty) {
    // The content covers columns 1 to 4 and rows 1 to 3 of a 6 x 5 bitmap. That leaves one empty
    // line on each side and a trimmed size of 4 x 3.
    auto bordered = framed(6, 5, 1, 1, 5, 4);
    EXPECT_EQ(transparencyInsetsRequiringFullOpacity(bordered, false), UIEdgeInsetsMake(1, 1, 1, 1));
    auto trimmed = imageByTrimmingTransparentPixels(bordered);
    ASSERT_NE(trimmed, bordered);
    EXPECT_EQ(trimmed->cgImage()->width(), 4);
    EXPECT_EQ(trimmed->cgImage()->height(), 3);
    EXPECT_EQ(pictures::at(*trimmed->cgImage(), 0, 0).a, 255);

    auto touchingTop = framed(6, 5, 1, 0, 4, 3);
    // The insets read top, left, bottom, right: 0, 1, 5 - 3 = 2 and 6 - 4 = 2. The zero at the top
    // is enough to get the very same image object back, without a partial trim.
    EXPECT_EQ(transparencyInsetsRequiringFullOpacity(touchingTop, false), UIEdgeInsetsMake(0, 1, 2, 2));
    EXPECT_EQ(imageByTrimmingTransparentPixels(touchingTop), touchingTop);
    // A single column has no empty line at left or right, so the rows above and below stay too.
    auto thin = framed(1, 5, 0, 1, 1, 3);
    EXPECT_EQ(imageByTrimmingTransparentPixels(thin), thin);
    // With no content at all the insets are zero, not the full size, so the image is returned as
    // it is and never shrinks to nothing.
    auto empty = framed(4, 4, 0, 0, 0, 0);
    EXPECT_EQ(transparencyInsetsRequiringFullOpacity(empty, false), UIEdgeInsetsZero);
    EXPECT_EQ(imageByTrimmingTransparentPixels(empty), empty);

    // Alpha 254 is margin when full opacity is required.
    auto nearlyOpaque = framed(6, 6, 2, 2, 4, 4, 255, 254);
    // Without the flag alpha 254 counts as content and reaches each edge. With it only the middle
    // square counts, which leaves 6 - 2 - 2 = 2 pixels a side.
    EXPECT_EQ(transparencyInsetsRequiringFullOpacity(nearlyOpaque, false), UIEdgeInsetsZero);
    EXPECT_EQ(transparencyInsetsRequiringFullOpacity(nearlyOpaque, true), UIEdgeInsetsMake(2, 2, 2, 2));
    auto core = imageByTrimmingTransparentPixelsRequiringFullOpacity(nearlyOpaque, true);
    EXPECT_EQ(core->cgImage()->width(), 2);
}

} // namespace
} // namespace visual
