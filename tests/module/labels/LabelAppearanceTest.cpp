/*
 * Checks how a Time label looks once it has read its settings: text colour, contrasting shadow,
 * font, and the springs that animate shadow and frame. A test stores settings with loadWith or
 * set, makes the label, then lets simulated time pass or sends forceUpdate. The result is read
 * back from the attributed text, the font or the layer, whose animation records tell whether a
 * change was sprung or applied directly.
 */
#include "LabelFixture.h"

#include "quartz/CGColor.h"
#include "uikit/UIColor.h"
#include "uikit/UIFont.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace labeltest {
namespace {

// A null colour becomes four times -1, a value no case expects, so a missing colour fails the
// comparison instead of crashing the test.
std::array<double, 4> rgba(const CGColor* color) { return color ? color->rgba() : std::array<double, 4>{-1, -1, -1, -1}; }
// The cast picks the CGColor overload; a bare nullptr would be ambiguous between the two.
std::array<double, 4> rgba(UIColor* color) { return color ? rgba(color->cgColor().get()) : rgba(static_cast<CGColor*>(nullptr)); }

// Looks only at the first character, and gives null for missing or empty text, where there is no
// index 0 to ask about.
UIColor* foregroundOf(UILabel* label) {
    Ref<NSAttributedString> text = send(label, sdk::attributedText);
    return text && text->length() ? text->attributesAt(0)->getAs<UIColor>(NSForegroundColorAttributeName.c_str()) : nullptr;
}

const uikit::AnimationRecord* springWith(CALayer* layer, const char* key) {
    for (const auto& record : layer->animationRecords())
        if (record.kind == "spring" && std::find(record.keys.begin(), record.keys.end(), key) != record.keys.end()) return &record;
    return nullptr;
}

// The numbers beside the cases are 255 times 0.299 red + 0.587 green + 0.114 blue. For (0.2, 0.2,
// 1) that is 255 * (0.0598 + 0.1174 + 0.114), about 74.3, so even full blue counts as dark. A null
// colour is not light.
TEST_F(LabelTest, LightnessCountsWeightedComponents) {
    loadWith({});
    Ref<UILabel> label = makeLabel(Time, 0);
    struct Case {
        Ref<UIColor> color;
        bool light;
    };
    const Case cases[] = {
        {UIColor::white(0.5, 1), false},      // 127.5
        {UIColor::white(0.51, 1), true},      // 130.05
        {UIColor::white(1, 0), true},         // alpha plays no part
        {UIColor::rgb(1, 0, 0, 1), false},    // 76.2
        {UIColor::rgb(0, 1, 0, 1), true},     // 149.7
        {UIColor::rgb(0.2, 0.2, 1, 1), false},
        {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(send(label, isColorLight, c.color.get()), c.light) << rgba(c.color.get())[0];
}

// Light text gets a black shadow, other text a white one, at alpha 0.5 whatever the text's alpha.
// #7F7F7F weighs 127 and counts as dark, #808080 weighs 128 and counts as light. #3050FF comes to
// 14.4 + 47.0 + 29.1, about 90.4, so its shadow is white.
TEST_F(LabelTest, TheShadowContrastsWithTheText) {
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}, {"kQVLTimeLegibilityShadows0", true}});
    Ref<UILabel> label = makeLabel(Time, 0);
    struct Case {
        const char* text;
        double shadowGrey;
    };
    const Case cases[] = {{"#FFFFFF:1", 0}, {"#000000:1", 1}, {"#7F7F7F:1", 1}, {"#808080:0.4", 0}, {"#3050FF:1", 1}, {"#FFE000:1", 0}};
    for (const Case& c : cases) {
        set({{"kQVLTimeTextColor0", std::string(c.text)}});
        send(label, forceUpdate);
        auto expected = std::array<double, 4>{c.shadowGrey, c.shadowGrey, c.shadowGrey, 0.5};
        EXPECT_EQ(rgba(send(label, shadowColorForLabel).get()), expected) << c.text;
        EXPECT_EQ(rgba(layerOf(label.get())->shadowColor().get()), expected) << c.text;
        EXPECT_FLOAT_EQ(layerOf(label.get())->shadowOpacity(), 0.5f);
    }
}

// The second colour passed becomes the text: FF CC 00 is 1, 204/255 = 0.8 and 0. The first becomes
// the shadow, in place of the black or white that contrast would choose. Reverting restores the
// stored white text and its black shadow without a forceUpdate.
TEST_F(LabelTest, ColorFlowColoursComeFirstUntilReverted) {
    host->boot().colorFlowInstalled = true;
    host->boot().colorFlowLockScreen = true;
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}, {"kQVLTimeTextColor0", std::string("#FFFFFF:1")},
              {"kQVLTimeLegibilityShadows0", true}});
    Ref<UILabel> label = makeLabel(Time, 0);
    host->advance(1);
    host->colorFlowColorize("#336699", "#FFCC00", "#00FF00", true);  // refreshes at once
    EXPECT_EQ(rgba(foregroundOf(label.get())), (std::array<double, 4>{1, 0.8, 0, 1}));
    EXPECT_EQ(rgba(layerOf(label.get())->shadowColor().get()), (std::array<double, 4>{0.2, 0.4, 0.6, 0.5}));

    host->colorFlowRevert();
    EXPECT_EQ(rgba(foregroundOf(label.get())), (std::array<double, 4>{1, 1, 1, 1}));
    EXPECT_EQ(rgba(layerOf(label.get())->shadowColor().get()), (std::array<double, 4>{0, 0, 0, 0.5}));
}

// The point size drops the fraction, 23.9 to 23, but the shadow radius is a twentieth of the
// stored size: 23.9 * 0.05 = 1.195, where the cut size would give 1.15.
TEST_F(LabelTest, FontSizeSetsThePointsAndTheShadowRadius) {
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}, {"kQVLTimeFontSize0", 23.9}, {"kQVLTimeLegibilityShadows0", true},
              {"kQVLAnimationDuration", 0.7}, {"kQVLAnimationDelay", 0.1}, {"kQVLAnimationDamping", 0.6},
              {"kQVLAnimationVelocity", 0.3}});
    Ref<UILabel> label = makeLabel(Time, 0);
    host->advance(0.2);  // the first refresh's animations are still running
    EXPECT_EQ(send(send(label, sdk::font), sdk::pointSize), 23);
    CALayer* layer = layerOf(label.get());
    EXPECT_NEAR(layer->shadowRadius(), 1.195, 1e-6);
    const uikit::AnimationRecord* spring = springWith(layer, "shadowRadius");
    ASSERT_TRUE(spring);
    EXPECT_NEAR(spring->duration, 0.7, 1e-6);
    EXPECT_NEAR(spring->delay, 0.1, 1e-6);
    EXPECT_NEAR(spring->damping, 0.6, 1e-6);
    EXPECT_NEAR(spring->velocity, 0.3, 1e-6);
    EXPECT_EQ(spring->options, 2ul);
}

TEST_F(LabelTest, ShadowsOffAreClearAtOnce) {
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}, {"kQVLTimeLegibilityShadows0", true}});
    Ref<UILabel> label = makeLabel(Time, 0);
    host->advance(1);
    set({{"kQVLTimeLegibilityShadows0", false}});
    host->advance(5);  // every earlier animation has ended
    send(label, forceUpdate);
    CALayer* layer = layerOf(label.get());
    EXPECT_EQ(layer->shadowRadius(), 0);
    EXPECT_EQ(rgba(layer->shadowColor().get())[3], 0);
    // Earlier springs have run out by now, so a record found here would mean that the refresh
    // animated the shadow away instead of clearing it directly.
    EXPECT_FALSE(springWith(layer, "shadowRadius"));
    EXPECT_FALSE(springWith(layer, "shadowColor"));
}

// An unknown or empty family falls back to the thin system font. With the system font switched on,
// the family is ignored and the stored weight applies, 7.0 being cut to 1.0.
TEST_F(LabelTest, FontsByNameThenTheThinSystemFont) {
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}, {"kQVLTimeFontSize0", 30.0}});
    Ref<UILabel> label = makeLabel(Time, 0);
    auto fontName = [&] { return stringText(send(send(label, sdk::font), sdk::fontName).get()); };
    auto systemFontName = [](double weight) {
        return stringText(send(UIFont::systemFont(30, weight), sdk::fontName).get());
    };
    // Without this difference the cases could not tell a font found by name from the thin
    // fallback.
    ASSERT_NE(systemFontName(UIFontWeightThin), stringText(send(UIFont::named("DejaVu Sans", 30), sdk::fontName).get()));
    struct Case {
        simhost::SettingValue family;
        bool useSystemFont;
        double weight;
        std::string expected;
    };
    const Case cases[] = {
        {std::string("DejaVu Sans"), false, 0, stringText(send(UIFont::named("DejaVu Sans", 30), sdk::fontName).get())},
        {std::string("No Such Family"), false, 0, systemFontName(UIFontWeightThin)},
        {std::string(""), false, 0, systemFontName(UIFontWeightThin)},
        {std::string("DejaVu Sans"), true, UIFontWeightBold, systemFontName(UIFontWeightBold)},
        {std::string("DejaVu Sans"), true, 7.0, systemFontName(1.0)},  // clamped to the platform's range
    };
    for (const Case& c : cases) {
        set({{"kQVLTimeFontFamily0", c.family}, {"kQVLTimeUseSystemFont0", c.useSystemFont}, {"kQVLTimeSystemFontWeight0", c.weight}});
        send(label, forceUpdate);
        EXPECT_EQ(fontName(), c.expected) << std::get<std::string>(c.family) << " " << c.useSystemFont;
        EXPECT_EQ(send(send(label, sdk::font), sdk::pointSize), 30);
    }
}

} // namespace
} // namespace labeltest

namespace labeltest {
namespace {

// Another module may replace the spring animation with one that raises.
void throwingSpring(id, SEL, double, double, double, double, unsigned long, std::function<void()>, std::function<void(bool)>) {
    // Leaves without calling either block, so whatever still changes on the label was not applied
    // by the spring.
    throw std::runtime_error("springs are broken");
}

TEST_F(LabelTest, AFailedAnimationIsLoggedAndItsChangesStillApply) {
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}, {"kQVLTimeTextColor0", std::string("#000000:1")},
              {"kQVLTimeLegibilityShadows0", true}, {"kQVLTimeFontSize0", 40.0}, {"kQVLTimeViewAlignmentX0", 0.0},
              {"kQVLTimeViewAlignmentY0", 0.0}});
    const auto& spring = sdk::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion;
    // Class methods live on the metaclass. The parameters of throwingSpring must match the
    // message, because it is called through a cast pointer.
    UIView::staticClass()->metaclass()->replaceMethod(spring.sel(), reinterpret_cast<IMP>(&throwingSpring), spring.signature());
    Ref<UILabel> label = makeLabel(Time, 0, {0, 0});
    auto& log = captureLog();
    send(label, forceUpdate);

    CALayer* layer = layerOf(label.get());
    // 40 * 0.05 = 2, the radius a working spring would have led to.
    EXPECT_NEAR(layer->shadowRadius(), 2, 1e-9);
    EXPECT_EQ(layer->shadowColor()->rgba(), (std::array<double, 4>{1, 1, 1, 0.5}));
    EXPECT_EQ(send(label, sdk::frame).origin, (CGPoint{0, 0}));
    EXPECT_GT(send(label, sdk::frame).size.width, 0);
    std::vector<std::string> errors;
    for (const std::string& line : log)
        if (line.find(" ERROR: ") != std::string::npos) errors.push_back(withLineNumberN(line));
    // One failure must not stop the other step: the frame's error comes first, and the shadow is
    // still attempted after it.
    EXPECT_EQ(errors, (std::vector<std::string>{"-[HVFormatLabel updateFrame] [Line N] HVFormatLabel updateFrame ERROR: springs are broken",
                                                "-[HVFormatLabel updateShadow] [Line N] HVFormatLabel updateShadow ERROR: springs are broken"}));
}

// Zero, negative, tiny and huge sizes must still give the text and a finite frame.
TEST_F(LabelTest, OddFontSizesStillRender) {
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}});
    Ref<UILabel> label = makeLabel(Time, 0);
    for (double size : {0.0, -12.0, 0.4, 2000.0}) {
        set({{"kQVLTimeFontSize0", size}});
        send(label, forceUpdate);
        EXPECT_EQ(textOf(label.get()), "9:41") << size;
        CGRect frame = send(label, sdk::frame);
        EXPECT_TRUE(std::isfinite(frame.origin.x) && std::isfinite(frame.size.height)) << size;
    }
}

} // namespace
} // namespace labeltest
