/*
 * Checks how colours are built, converted, compared and read back through messages. Components go
 * in as doubles and come out through pointer arguments, with a boolean that tells whether the
 * conversion was possible. The expectations also cover what is left alone: a refused conversion,
 * or a message to a null colour, must not write to its outputs.
 */
#include "uikit/UIColor.h"
#include "uikit/UIGraphicsMessages.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using objc::send;

std::array<double, 4> rgbaOf(UIColor* color) {
    // The -1 start values lie outside the component range, so an output that was not written shows
    // up in the caller's comparison.
    std::array<double, 4> c{-1, -1, -1, -1};
    EXPECT_TRUE(send(color, sdk::getRedGreenBlueAlpha, &c[0], &c[1], &c[2], &c[3]));
    return c;
}

TEST(GraphicsColor, GreyColoursConvertToRgbButRgbColoursGiveNoWhite) {
    auto grey = send(UIColor::staticClass(), sdk::colorWithWhiteAlpha, 0.5, 0.8);
    // The white value is copied into red, green and blue, so exact comparison works without a
    // tolerance.
    EXPECT_EQ(rgbaOf(grey), (std::array<double, 4>{0.5, 0.5, 0.5, 0.8}));
    double white = -1, alpha = -1;
    EXPECT_TRUE(send(grey, sdk::getWhiteAlpha, &white, &alpha));
    EXPECT_EQ(white, 0.5);
    EXPECT_EQ(alpha, 0.8);

    auto red = send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, 1.0, 0.0, 0.0, 1.0);
    white = alpha = -1;
    EXPECT_FALSE(send(red, sdk::getWhiteAlpha, &white, &alpha));
    EXPECT_EQ(white, -1);  // outputs untouched
    EXPECT_EQ(alpha, -1);
}

TEST(GraphicsColor, HueSaturationBrightnessIsStandardHsv) {
    // Hue is a fraction of a full turn. For {0.2, 0.4, 0.6} the maximum is blue at 0.6 and the
    // chroma is 0.6 - 0.2 = 0.4, so saturation is 0.4 / 0.6 = 2/3 and hue is (4 + (0.2 - 0.4) /
    // 0.4) / 6 = 3.5 / 6 = 7/12.
    const struct {
        std::array<double, 3> rgb;
        std::array<double, 3> hsb;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 1}},
        {{0, 0, 1}, {2.0 / 3, 1, 1}},
        {{1, 0, 1}, {5.0 / 6, 1, 1}},           // hue wraps through the red sector
        {{0.2, 0.4, 0.6}, {7.0 / 12, 2.0 / 3, 0.6}},
        {{0.5, 0.5, 0.5}, {0, 0, 0.5}},         // no chroma: hue 0
        {{0, 0, 0}, {0, 0, 0}},                 // black: saturation 0
    };
    for (const auto& c : cases) {
        auto color = UIColor::rgb(c.rgb[0], c.rgb[1], c.rgb[2], 0.25);
        double h, s, b, a;
        ASSERT_TRUE(send(color, sdk::getHueSaturationBrightnessAlpha, &h, &s, &b, &a));
        EXPECT_NEAR(h, c.hsb[0], 1e-12) << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2];
        EXPECT_NEAR(s, c.hsb[1], 1e-12);
        EXPECT_NEAR(b, c.hsb[2], 1e-12);
        // Alpha takes no part in the conversion, so it is compared exactly while the computed
        // components get a tolerance.
        EXPECT_EQ(a, 0.25);
    }
    // Runs the fourth row of the table backwards, so the two directions must agree with each
    // other.
    auto back = send(UIColor::staticClass(), sdk::colorWithHueSaturationBrightnessAlpha, 7.0 / 12, 2.0 / 3, 0.6, 1.0);
    auto rgba = rgbaOf(back);
    EXPECT_NEAR(rgba[0], 0.2, 1e-12);
    EXPECT_NEAR(rgba[1], 0.4, 1e-12);
    EXPECT_NEAR(rgba[2], 0.6, 1e-12);
}

TEST(GraphicsColor, FixedColoursAlphaReplacementAndClamping) {
    objc::Class* cls = UIColor::staticClass();
    // The message is held by reference because the table only points at the sdk's own message
    // objects; its selector then names the row in a failure.
    const struct {
        const objc::Message<objc::Ref<UIColor>()>& message;
        double white, alpha;
    } greys[] = {{sdk::clearColor, 0, 0},         {sdk::blackColor, 0, 1},     {sdk::whiteColor, 1, 1},
                 {sdk::lightGrayColor, 2.0 / 3, 1}, {sdk::grayColor, 0.5, 1},   {sdk::darkTextColor, 0, 1},
                 {sdk::lightTextColor, 1, 0.6}};
    for (const auto& g : greys) {
        auto color = send(cls, g.message);
        EXPECT_TRUE(color->isGrey()) << objc::sel_getName(g.message.sel());
        // For a grey colour red() answers the white value, so one component is enough here.
        EXPECT_EQ(color->red(), g.white) << objc::sel_getName(g.message.sel());
        EXPECT_EQ(color->alpha(), g.alpha) << objc::sel_getName(g.message.sel());
    }
    auto half = send(UIColor::rgb(0.1, 0.2, 0.3, 0.5), sdk::colorWithAlphaComponent, 0.2);
    EXPECT_EQ(rgbaOf(half), (std::array<double, 4>{0.1, 0.2, 0.3, 0.2}));  // replaced, not multiplied
    // Components are clamped one by one: 1.5 becomes 1, -0.2 becomes 0, 0.5 stays, and an alpha of
    // 2 becomes 1.
    EXPECT_EQ(rgbaOf(UIColor::rgb(1.5, -0.2, 0.5, 2)), (std::array<double, 4>{1, 0, 0.5, 1}));

    EXPECT_TRUE(send(UIColor::rgb(0.1, 0.2, 0.3, 1), sdk::isEqual, UIColor::rgb(0.1, 0.2, 0.3, 1).get()));
    // Grey white and RGB white have the same components when converted, yet are not equal, because
    // the kind of colour counts too.
    EXPECT_FALSE(send(UIColor::white(1, 1), sdk::isEqual, UIColor::rgb(1, 1, 1, 1).get()));
    UIColor* none = nullptr;
    double r = 7;
    // A message to null answers false and runs no method, so r keeps its 7 even though it is
    // passed for all four outputs.
    EXPECT_FALSE(send(none, sdk::getRedGreenBlueAlpha, &r, &r, &r, &r));
    EXPECT_EQ(r, 7);
}

} // namespace
