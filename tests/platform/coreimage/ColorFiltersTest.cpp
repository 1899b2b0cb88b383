/*
 * Tests the pixel arithmetic and the recipes directly, without filter objects or keys. Recipes are
 * wrapped around one another, and render turns a rectangle of the outermost one into a bitmap
 * whose stored bytes are compared. Samples are worked on in linear light and encoded to sRGB bytes
 * at the end, so many checks ask for exact bytes after a full round trip.
 */
#include "Pictures.h"

#include "coreimage/ColorFilters.h"
#include "coreimage/LinearSRGB.h"
#include "coreimage/Renderer.h"
#include "coreimage/Sources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace coreimage {
namespace {

using pictures::Pixel;

TEST(LinearSRGB, EncodingRoundsCorrectlyAndInvertsDecoding) {
    for (int b = 0; b < 256; ++b) EXPECT_EQ(encodeLinear(decodeByte(static_cast<uint8_t>(b))), b);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 200000; ++i) {
        // Odd turns cover the whole range. Even turns stay below 0.01, where the sRGB curve is
        // steep: that hundredth of the range holds about 25 of the 255 byte steps.
        float v = i % 2 ? unit(random) : unit(random) * 0.01f;
        int exact = static_cast<int>(std::lround(linearToSrgb(v) * 255.0f));
        // Ties between two bytes may fall either way by a float's width.
        if (std::fabs(linearToSrgb(v) * 255.0f - std::floor(linearToSrgb(v) * 255.0f) - 0.5f) < 1e-4f) continue;
        ASSERT_EQ(encodeLinear(v), exact) << v;
    }
    // Values out of range clamp to the nearest end. NaN needs a defined answer too, since
    // converting it to an integer is undefined in C++.
    EXPECT_EQ(encodeLinear(-1), 0);
    EXPECT_EQ(encodeLinear(2), 255);
    EXPECT_EQ(encodeLinear(std::nanf("")), 0);
}

RecipeRef bitmap(objc::Ref<CGImage> image) { return std::make_shared<BitmapRecipe>(std::move(image)); }

// Bitmaps have their corner at the origin, so this rectangle maps input pixels to output pixels
// one to one.
objc::Ref<CGImage> renderAll(const RecipeRef& recipe, const CGImage& like) {
    return render(*recipe, CGRectMake(0, 0, like.width(), like.height()));
}

// Every alpha and a spread of colours, in rows whose length is no multiple
// of the four pixels the encoder takes at once: stored bytes come back.
TEST(Renderer, GivesEveryStoredPixelBack) {
    // 259 is 64 * 4 + 3, which leaves three pixels at the end of a row. Columns 0 to 255 run
    // through the alphas and the last three repeat 255.
    auto image = pictures::make(259, 7, [](int x, int y) {
        return Pixel{static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(255 - x), static_cast<uint8_t>(y * 40),
                     static_cast<uint8_t>(std::min(x, 255))};
    });
    auto back = renderAll(bitmap(image), *image);
    ASSERT_TRUE(back);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 259; ++x) ASSERT_EQ(pictures::at(*back, x, y), pictures::at(*image, x, y)) << x << "," << y;
}

TEST(ColorControls, NeutralSettingsGiveTheBytesBackAndEachControlActs) {
    // The last row has alpha 128, so the neutral case also covers premultiplied, partly
    // transparent pixels.
    auto image = pictures::make(16, 4, [](int x, int y) {
        return Pixel{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(255 - x * 16), static_cast<uint8_t>(y * 80),
                     static_cast<uint8_t>(y == 3 ? 128 : 255)};
    });
    // The numbers are saturation, brightness and contrast in that order, and 1, 0, 1 is neutral.
    // Swapping the last two would turn this into the whitening case below.
    auto same = renderAll(std::make_shared<ColorControlsRecipe>(bitmap(image), 1, 0, 1), *image);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->pixels(), image->pixels());

    auto colour = pictures::solid(1, 1, {200, 40, 90, 255});
    auto grey = renderAll(std::make_shared<ColorControlsRecipe>(bitmap(colour), 0, 0, 1), *colour);
    Pixel g = pictures::at(*grey, 0, 0);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);

    // Brightness 1 whitens, contrast 0 leaves mid-grey (0.5 linear), and a
    // transparent pixel stays transparent whatever the controls.
    auto bright = renderAll(std::make_shared<ColorControlsRecipe>(bitmap(colour), 1, 1, 1), *colour);
    EXPECT_EQ(pictures::at(*bright, 0, 0), (Pixel{255, 255, 255, 255}));
    auto flat = renderAll(std::make_shared<ColorControlsRecipe>(bitmap(colour), 1, 0, 0), *colour);
    // Half in linear light encodes to about 188, not 128, so the expected byte comes from the
    // encoder.
    uint8_t mid = encodeLinear(0.5f);
    EXPECT_EQ(pictures::at(*flat, 0, 0), (Pixel{mid, mid, mid, 255}));
    auto clear = pictures::solid(1, 1, {0, 0, 0, 0});
    // Brightness 0.5 would lift the colour above zero if it were added without regard to alpha,
    // which premultiplied storage does not allow.
    auto stillClear = renderAll(std::make_shared<ColorControlsRecipe>(bitmap(clear), 2, 0.5f, 3), *clear);
    EXPECT_EQ(pictures::at(*stillClear, 0, 0), (Pixel{0, 0, 0, 0}));
}

TEST(ColorDodge, FollowsTheBlendModeOnOpaqueAndTransparentSamples) {
    struct Case {
        // With 0.3 behind, a source of 0.5 gives 0.3 / 0.5 = 0.6, while 0.8 gives 0.3 / 0.2 = 1.5
        // and is capped at 1.
        float source, backdrop, expected;
    };
    // Opaque: 0 where the backdrop is 0, 1 where the source is 1, else
    // min(1, backdrop / (1 - source)).
    for (auto [s, d, e] : {Case{0, 0.3f, 0.3f}, Case{1, 0.3f, 1}, Case{0.5f, 0.3f, 0.6f}, Case{0.8f, 0.3f, 1}, Case{0.7f, 0, 0}})
        EXPECT_NEAR(colorDodge(s, 1, d, 1), e, 1e-6) << s << " over " << d;
    // A transparent backdrop leaves the source as it is.
    EXPECT_NEAR(colorDodge(0.4f, 0.5f, 0, 0), 0.4f, 1e-6);
    // A transparent source leaves the backdrop.
    EXPECT_NEAR(colorDodge(0, 0, 0.25f, 0.5f), 0.25f, 1e-6);

    auto image = pictures::solid(2, 2, {120, 30, 200, 255});
    // The tint is the backdrop here. At alpha 0 its colour must not leak into the result, whatever
    // its components.
    RecipeRef clearTint = std::make_shared<ConstantColorRecipe>(0.9, 0.2, 0.4, 0);
    auto unchanged = renderAll(std::make_shared<ColorDodgeRecipe>(bitmap(image), clearTint), *image);
    EXPECT_EQ(unchanged->pixels(), image->pixels());
    RecipeRef opaqueTint = std::make_shared<ConstantColorRecipe>(0.9, 0.2, 0.4, 1);
    auto halfImage = pictures::solid(2, 2, {120, 30, 200, 100});
    auto opaque = renderAll(std::make_shared<ColorDodgeRecipe>(bitmap(halfImage), opaqueTint), *halfImage);
    // Alphas combine as a + b - a * b, so an opaque backdrop gives 1 whatever the image's own
    // alpha of 100.
    EXPECT_EQ(pictures::at(*opaque, 1, 1).a, 255);
}

TEST(Sources, BitmapsSitAtTheOriginWithYUpAndColoursAreEverywhere) {
    // Top row red, bottom row blue.
    auto image = pictures::make(3, 2, [](int, int y) { return y == 0 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255}; });
    RecipeRef source = bitmap(image);
    EXPECT_EQ(source->extent(), CGRectMake(0, 0, 3, 2));
    // With y pointing up, y = 1 is the upper of the two rows, hence red.
    auto top = render(*source, CGRectMake(0, 1, 3, 1));
    ASSERT_TRUE(top);
    EXPECT_EQ(pictures::at(*top, 2, 0), (Pixel{255, 0, 0, 255}));
    // Outside the extent: transparent.
    auto beyond = render(*source, CGRectMake(2, 1, 2, 2));
    // The rectangle covers x 2 to 3 and y 1 to 2, and output row 0 is its top, y = 2. Pixel (1, 0)
    // is therefore outside the bitmap, and (0, 1) is its top right pixel.
    EXPECT_EQ(pictures::at(*beyond, 1, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pictures::at(*beyond, 0, 1), (Pixel{255, 0, 0, 255}));

    ConstantColorRecipe colour(1, 0.5, 0, 1);
    EXPECT_TRUE(isInfinite(colour.extent()));
    auto patch = render(colour, CGRectMake(-1e6, 5e5, 2, 2));
    ASSERT_TRUE(patch);
    // Components are taken as sRGB values: 0.5 * 255 = 127.5 rounds to 128, where a linear 0.5
    // would give about 188.
    EXPECT_EQ(pictures::at(*patch, 1, 1), (Pixel{255, 128, 0, 255}));
    // Both an infinite and an empty rectangle give null rather than a bitmap.
    EXPECT_EQ(render(colour, colour.extent()), nullptr);
    EXPECT_EQ(render(colour, CGRectMake(0, 0, 0, 5)), nullptr);
}

} // namespace
} // namespace coreimage
