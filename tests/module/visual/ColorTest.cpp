/*
 * Pins down how colours are parsed from strings and packed integers, and which text colour is
 * chosen for a background. Each test feeds in a value and compares the resulting UIColor, by its
 * components or against UIColor's own dark and light text colours.
 */
#include "visual/ColorFromHex.h"
#include "visual/LegibleColor.h"

#include "uikit/UIGraphicsMessages.h"

#include <gtest/gtest.h>

#include <array>

namespace visual {
namespace {

std::array<double, 4> components(UIColor* color) {
    // Starts at -1 so that components which were never written cannot pass for a black or clear
    // colour. A failed conversion is reported, and the caller still gets the array.
    std::array<double, 4> c{-1, -1, -1, -1};
    EXPECT_TRUE(objc::send(color, sdk::getRedGreenBlueAlpha, &c[0], &c[1], &c[2], &c[3]));
    return c;
}

TEST(ColorFromHex, ParsesTheStringGrammar) {
    const double g = 58 / 255.0;
    struct Case {
        const char* text;
        std::array<double, 4> rgba;
    };
    // The digits are read as one number whose low three bytes are red, green and blue. "#FFF" is
    // 0x000FFF, so red is 0, green 0x0F = 15 and blue 0xFF. A string that is refused gives opaque
    // red; "#80FF0000" gives the same red by being parsed, its low bytes being FF0000.
    const Case cases[] = {
        {"#3A3A3A", {g, g, g, 1}},
        {"3A3A3A", {g, g, g, 1}},
        {"FF0000:0.5", {1, 0, 0, 0.5}},
        {"00FF00:", {0, 1, 0, 0}},                  // an empty alpha is 0
        {"0000FF:0.25:more:pieces", {0, 0, 1, 0.25}},
        {"00FF00: 0.75abc", {0, 1, 0, 0.75}},       // leading blanks, numeric prefix
        {"00FF00:abc", {0, 1, 0, 0}},
        {"FF0000:0x1A", {1, 0, 0, 0}},              // a decimal alpha only: "0x1A" reads 0
        {"FF0000:inf", {1, 0, 0, 0}},
        {"FF0000:nan", {1, 0, 0, 0}},
        {"#", {0, 0, 0, 1}},                        // no digits: the value 0
        {"#FFF", {0, 15 / 255.0, 1, 1}},            // three digits are one number
        {"#80FF0000", {1, 0, 0, 1}},                // the top byte is dropped
        {"#FFFFFFFF", {1, 1, 1, 1}},
        {"#123456789ABC", {1, 1, 1, 1}},            // saturates at 0xFFFFFFFF
        {"##FF00FF", {1, 0, 0, 1}},
        {"#GG0000", {1, 0, 0, 1}},
        {" FF00FF", {1, 0, 0, 1}},
        {"0xFF00FF", {1, 0, 0, 1}},
        {"-12", {1, 0, 0, 1}},
        {"", {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        auto rgba = components(colorFromHexString(NSString::from(c.text)));
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(rgba[i], c.rgba[i], 1e-6) << '"' << c.text << "\" component " << i;
    }
    // A null string takes the same red fallback as a malformed one.
    EXPECT_NEAR(components(colorFromHexString(nullptr))[0], 1, 1e-9);
    // The red fallback keeps the requested alpha.
    auto fallback = components(colorFromHexStringAlpha(NSString::from("xyz"), 0.3));
    EXPECT_NEAR(fallback[0], 1, 1e-9);
    EXPECT_NEAR(fallback[3], 0.3, 1e-9);
}

TEST(ColorFromHex, PackedValuesAndTheAlphabet) {
    // The top byte 0x7F is ignored and the alpha comes from the argument. What remains is red
    // 0x00, green 0xFF and blue 0x80 = 128.
    auto c = components(colorFromHexWithAlpha(0x7F00FF80, 0.125));
    EXPECT_EQ(c[0], double(0.0f));
    EXPECT_EQ(c[1], double(255.0f / 255.0f));
    // The float quotient widened to double is not the same number as 128 / 255.0, so this exact
    // comparison depends on the precision used.
    EXPECT_EQ(c[2], double(128.0f / 255.0f));  // divided in single precision
    EXPECT_EQ(c[3], 0.125);
    EXPECT_EQ(components(colorWithHex(0x102030))[3], 1.0);
    EXPECT_TRUE(isValidHexString(NSString::from("")));
    EXPECT_TRUE(isValidHexString(NSString::from("09afAF")));
    // The "x" is not a hex digit, so a prefixed number is refused, as is a trailing blank.
    EXPECT_FALSE(isValidHexString(NSString::from("0x1")));
    EXPECT_FALSE(isValidHexString(NSString::from("12 ")));
    EXPECT_FALSE(isValidHexString(nullptr));
}

TEST(LegibleColor, PicksDarkTextOnBrightBackgrounds) {
    auto dark = objc::send(UIColor::staticClass(), sdk::darkTextColor);
    auto light = objc::send(UIColor::staticClass(), sdk::lightTextColor);
    struct Case {
        double r, g, b;
        bool dark;
    };
    // The boundary itself belongs to the bright side: equal channels of 128 already get dark text.
    const double grey = 128 / 255.0;  // brightness exactly 128
    // Pure green counts as bright while pure red and pure blue do not, so the channels are
    // weighted. A plain average would rate all three at 255 / 3 = 85.
    for (auto [r, g, b, isDark] : {Case{1, 1, 1, true}, Case{0, 0, 0, false}, Case{0, 1, 0, true}, Case{1, 0, 0, false},
                                   Case{0, 0, 1, false}, Case{grey, grey, grey, true}}) {
        // The alpha is 0 throughout and white still gets dark text, so transparency does not enter
        // into the choice.
        auto background = objc::send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, r, g, b, 0.0);
        EXPECT_TRUE(uikit::colorsEqual(legibleColorForColor(background), isDark ? dark : light)) << r << " " << g << " " << b;
    }
    // Without a background the answer is light text, the same as for black.
    EXPECT_TRUE(uikit::colorsEqual(legibleColorForColor(nullptr), light));
}

} // namespace
} // namespace visual
