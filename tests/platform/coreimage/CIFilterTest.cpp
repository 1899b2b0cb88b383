/*
 * Drives the Core Image filter classes through message sends, the way an app would: filters are
 * made by name, given inputs by key, and asked for an output image that a context turns into a
 * bitmap. The tests go from single filters and their defaults, through missing or unusable inputs,
 * to a blur dodged over a constant colour and rendered. Refusals are checked twice, by the null
 * result and by the number of log lines captured meanwhile.
 */
#include "Pictures.h"

#include "coreimage/CIColor.h"
#include "coreimage/CIContext.h"
#include "coreimage/CIFilter.h"
#include "coreimage/CIImage.h"
#include "coreimage/CoreImageMessages.h"
#include "foundation/NSNumber.h"
#include "objc/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using objc::send;
using pictures::Pixel;

objc::Ref<CIFilter> filter(const char* name) { return send(CIFilter::staticClass(), sdk::filterWithName, NSString::from(name).get()); }
void set(CIFilter* f, objc::Object* value, NSString* key) { send(f, sdk::setValueForKey, value, key); }
objc::Ref<CIImage> output(CIFilter* f) { return send(f, sdk::outputImage); }

// Collects log lines for as long as it lives, then puts the earlier sink back. The sink holds
// `this`, so `lines` is declared first: it exists before the sink is installed and outlives the
// restore in the destructor.
struct CapturedLog {
    std::vector<std::string> lines;
    objc::LogSink previous = objc::setLogSink([this](const std::string& line) { lines.push_back(line); });
    ~CapturedLog() { objc::setLogSink(previous); }
};

TEST(CIFilter, KnowsItsFourFiltersAndTheirDefaults) {
    for (const char* name : {"CIColorControls", "CIGaussianBlur", "CIConstantColorGenerator", "CIColorDodgeBlendMode"})
        EXPECT_NE(filter(name), nullptr) << name;
    // Capture starts after the known names, so the single line counted below belongs to the
    // unknown filter alone.
    CapturedLog log;
    EXPECT_EQ(filter("CIPixellate"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);

    auto blur = filter("CIGaussianBlur");
    EXPECT_EQ(foundation::doubleOf(send(blur, sdk::valueForKey, kCIInputRadiusKey.get())), 10.0);
    auto controls = filter("CIColorControls");
    EXPECT_EQ(foundation::doubleOf(send(controls, sdk::valueForKey, kCIInputSaturationKey.get())), 1.0);
    EXPECT_EQ(foundation::doubleOf(send(controls, sdk::valueForKey, kCIInputContrastKey.get())), 1.0);
    EXPECT_EQ(foundation::doubleOf(send(controls, sdk::valueForKey, kCIInputBrightnessKey.get())), 0.0);
}

TEST(CIFilter, MissingOrWrongInputsGiveNoImageAndUnknownKeysAreIgnored) {
    CapturedLog log;
    auto blur = filter("CIGaussianBlur");
    EXPECT_EQ(output(blur), nullptr);
    set(blur, NSNumber::withInt(3), kCIInputImageKey);
    EXPECT_EQ(output(blur), nullptr);
    set(blur, NSNumber::withInt(3), kCIInputColorKey);
    EXPECT_EQ(send(blur, sdk::valueForKey, kCIInputColorKey.get()), nullptr);
    // A total for the whole sequence since the blur was made, so a message gained or lost at any
    // of these steps shows here.
    EXPECT_EQ(log.lines.size(), 3u);

    auto image = send(CIImage::staticClass(), sdk::ciImageWithCGImage, pictures::solid(4, 4, {1, 2, 3, 255}).get());
    set(blur, image, kCIInputImageKey);
    EXPECT_NE(send(blur, sdk::valueForKey, kCIOutputImageKey.get()), nullptr);
    EXPECT_EQ(send(CIImage::staticClass(), sdk::ciImageWithCGImage, static_cast<CGImage*>(nullptr)), nullptr);
}

TEST(CIContext, RendersTheModuleChainAtTheInputsSize) {
    // The factors keep the ramps within a byte: at most 29 * 8 = 232 and 19 * 12 = 228.
    auto bitmap = pictures::make(30, 20, [](int x, int y) { return Pixel{static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 12), 128, 255}; });
    auto source = send(CIImage::staticClass(), sdk::ciImageWithCGImage, bitmap.get());
    EXPECT_EQ(send(source, sdk::extent), CGRectMake(0, 0, 30, 20));
    auto blur = filter("CIGaussianBlur");
    set(blur, source, kCIInputImageKey);
    set(blur, NSNumber::withDouble(2), kCIInputRadiusKey);
    auto blurred = output(blur);
    // Three deviations of 2 add 6 pixels on each side: 30 + 12 = 42 wide and 20 + 12 = 32 high,
    // from -6.
    EXPECT_EQ(send(blurred, sdk::extent), CGRectMake(-6, -6, 42, 32));

    auto generator = filter("CIConstantColorGenerator");
    set(generator, send(CIColor::staticClass(), sdk::ciColorWithRedGreenBlueAlpha, 0.2, 0.4, 0.6, 1.0), kCIInputColorKey);
    auto dodge = filter("CIColorDodgeBlendMode");
    set(dodge, blurred, kCIInputImageKey);
    set(dodge, output(generator), kCIInputBackgroundImageKey);

    auto context = send(CIContext::staticClass(), sdk::contextWithOptions, static_cast<NSDictionary*>(nullptr));
    auto out = send(context, sdk::createCGImageFromRect, output(dodge).get(), send(source, sdk::extent));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width(), 30);
    EXPECT_EQ(out->height(), 20);
    // The blur fades towards the corners, but the backdrop's alpha is 1, so the composite stays
    // opaque: sa + 1 * (1 - sa) = 1.
    for (int y : {0, 10, 19})
        for (int x : {0, 15, 29}) EXPECT_EQ(pictures::at(*out, x, y).a, 255) << x << "," << y;

    // Cropping is the same rectangle from the other end.
    auto cropped = send(output(dodge), sdk::imageByCroppingToRect, CGRectMake(0, 0, 30, 20));
    EXPECT_EQ(send(cropped, sdk::extent), CGRectMake(0, 0, 30, 20));
    EXPECT_EQ(send(context, sdk::createCGImageFromRect, cropped.get(), CGRectMake(0, 0, 30, 20))->pixels(), out->pixels());

    CapturedLog log;
    EXPECT_EQ(send(context, sdk::createCGImageFromRect, static_cast<CIImage*>(nullptr), CGRectMake(0, 0, 1, 1)), nullptr);
    // A constant colour has no edges, so its own extent is no size for a bitmap; a caller has to
    // crop it or pass a finite rectangle.
    EXPECT_EQ(send(context, sdk::createCGImageFromRect, output(generator).get(), send(output(generator), sdk::extent)), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
}

} // namespace
