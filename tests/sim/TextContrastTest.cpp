// The contrast of texts as the pictures show them: the figure from pixels,
// the threshold by size, which labels of a tree count as shown, and the
// module's rules the demo names for a low figure.

#include "sim/DemoLegibility.h"
#include "sim/TextContrast.h"
#include "foundation/Clock.h"
#include "foundation/NSRunLoop.h"
#include "render/Snapshot.h"
#include "uikit/UIColor.h"
#include "uikit/UIFont.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"
#include "uikit/UIView.h"
#include "uikit/UIViewAnimation.h"

#include <gtest/gtest.h>

#include <functional>

using objc::Ref;

namespace {

// A picture of `width` x `height` pixels, each the colour `at` gives.
Ref<CGImage> picture(int width, int height, const std::function<std::array<uint8_t, 3>(int, int)>& at) {
    // Four bytes to a pixel and no padding between rows, so the row length passed to create is
    // width * 4. The cast comes first so that the product is computed in size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            auto [r, g, b] = at(x, y);
            p[CGImage::kRed] = r, p[CGImage::kGreen] = g, p[CGImage::kBlue] = b, p[CGImage::kAlpha] = 255;
        }
    return CGImage::create(width, height, std::move(pixels), width * 4);
}

// Each picture is 4000 pixels whose strokes are whole columns, so the share of ink is exact: x %
// 10 == 0 inks 10 columns, 400 pixels. Black on white is (1 + 0.05) / (0 + 0.05) = 21.
TEST(TextContrast, TheFigureComesFromTheBoxsBackgroundAndItsInk) {
    const CGRect box{{0, 0}, {100, 40}};
    // Black strokes on white, a tenth of the box: the full 21:1.
    EXPECT_NEAR(sim::measuredContrast(*picture(100, 40, [](int x, int) -> std::array<uint8_t, 3> {
                    return x % 10 == 0 ? std::array<uint8_t, 3>{0, 0, 0} : std::array<uint8_t, 3>{255, 255, 255};
                }), box),
                21, 0.01);
    // Grey #777777 on white is just under 4.5:1; light text on a dark box
    // is measured the same way round.
    EXPECT_NEAR(sim::measuredContrast(*picture(100, 40, [](int x, int) -> std::array<uint8_t, 3> {
                    return x % 4 == 0 ? std::array<uint8_t, 3>{0x77, 0x77, 0x77} : std::array<uint8_t, 3>{255, 255, 255};
                }), box),
                4.48, 0.01);
    EXPECT_NEAR(sim::measuredContrast(*picture(100, 40, [](int x, int) -> std::array<uint8_t, 3> {
                    // White has luminance 1 and the dark blue about 0.016, so the figure is near
                    // 16. Here the ink is the lighter colour, so the ratio must not depend on
                    // which of the two is darker.
                    return x % 4 == 0 ? std::array<uint8_t, 3>{255, 255, 255} : std::array<uint8_t, 3>{0x20, 0x20, 0x30};
                }), box),
                sim::contrastRatio(1, sim::relativeLuminance(0x20, 0x20, 0x30)), 0.01);
    // A few stray black pixels (under half a percent) in a box of grey
    // text on white do not make it black text.
    double withStrays = sim::measuredContrast(*picture(100, 40, [](int x, int y) -> std::array<uint8_t, 3> {
        // Ten pixels of 4000 are 0.25 percent. Column 50 is no stroke column (50 % 4 is 2), so the
        // grey ink stays whole. Taking the darkest pixel as the ink would give 21 here instead of
        // 4.48.
        if (x == 50 && y < 10) return {0, 0, 0};
        return x % 4 == 0 ? std::array<uint8_t, 3>{0x77, 0x77, 0x77} : std::array<uint8_t, 3>{255, 255, 255};
    }), box);
    EXPECT_NEAR(withStrays, 4.48, 0.01);
    // Only the box counts: ink outside it is not the text's.
    EXPECT_NEAR(sim::measuredContrast(*picture(100, 40, [](int x, int) -> std::array<uint8_t, 3> {
                    // The black begins exactly at the box's right edge, x = 50, which must be
                    // exclusive: one column too many would bring in 40 black pixels. A box of a
                    // single colour has no ink and measures 1.
                    return x < 50 ? std::array<uint8_t, 3>{255, 255, 255} : std::array<uint8_t, 3>{0, 0, 0};
                }), CGRect{{0, 0}, {50, 40}}),
                1, 0.01);
}

// The size limit is inclusive: 3.5 fails at 17.9 points and passes at 18. The last check keeps the
// 18 points, so 2.9 fails even as large text.
TEST(TextContrast, LargeTextHasTheLowerThreshold) {
    sim::TextContrast text;
    text.ratio = 3.5;
    text.points = 17.9;
    EXPECT_FALSE(text.passes());
    text.points = 18;
    EXPECT_TRUE(text.passes());
    text.ratio = 2.9;
    EXPECT_FALSE(text.passes());
}

// A small black screen for trees of white labels. Every test builds its own tree under root and
// reads it back through a rendered picture.
class TextContrastTree : public ::testing::Test {
protected:
    void SetUp() override {
        // With virtual time the media clock stands still unless the run loop is advanced, so a
        // moment such as now + 0.2 is exact.
        foundation::setClock(std::make_shared<foundation::VirtualClock>(foundation::kDefaultVirtualStartSince1970));
        root = UIView::create(CGRectMake(0, 0, 120, 200));
        root->setBackgroundColor(UIColor::white(0, 1).get());
    }
    // The main run loop outlives the test. Advancing it well past the half-second animation lets
    // work still waiting there run now and not in a later test.
    void TearDown() override { NSRunLoop::main()->advance(100); }

    // The parent keeps the label through addSubview, so callers may drop the returned reference.
    Ref<UILabel> label(UIView* parent, CGRect frame, const char* text, double points = 14) {
        Ref<UILabel> view = UIView::create<UILabel>(frame);
        view->setFont(UIFont::systemFont(points, 0).get());
        view->setTextColor(UIColor::white(1, 1).get());
        view->setText(NSString::from(text).get());
        parent->addSubview(view.get());
        return view;
    }
    // The scale of 2 must be the same for rendering and measuring, or the labels' boxes would fall
    // on the wrong pixels. The moment `at` goes to the measuring alone; the picture shows the tree
    // as it is now. The suffix lets one list check order and motion together.
    std::vector<std::string> measuredTexts(std::optional<double> at = std::nullopt) {
        Ref<CGImage> shown = render::renderLayerTree(root.get(), 2);
        std::vector<std::string> texts;
        for (const sim::TextContrast& text : sim::measureTextContrast(root.get(), *shown, 2, at))
            texts.push_back(text.text + (text.inMotion ? " (moving)" : ""));
        return texts;
    }

    Ref<UIView> root;
};

// Seven labels, of which two can be seen.
TEST_F(TextContrastTree, OnlyTheLabelsThePictureShowsAreMeasured) {
    Ref<UILabel> shown = label(root.get(), CGRectMake(10, 10, 100, 20), "Shown", 20);
    label(root.get(), CGRectMake(10, 40, 100, 20), "Hidden")->setHidden(true);
    label(root.get(), CGRectMake(10, 70, 100, 20), "   ");
    Ref<UIView> faded = UIView::create(CGRectMake(0, 100, 120, 20));
    // The alpha is the parent's; the label inside keeps its own, so ancestors have to be taken
    // into account.
    faded->setAlpha(0);
    root->addSubview(faded.get());
    label(faded.get(), CGRectMake(10, 0, 100, 20), "Faded");
    Ref<UIView> clipping = UIView::create(CGRectMake(0, 130, 120, 20));
    clipping->setClipsToBounds(true);
    root->addSubview(clipping.get());
    // It starts 30 down in a clipping view only 20 high, so no part of it is drawn.
    label(clipping.get(), CGRectMake(10, 30, 100, 20), "Clipped away");
    label(root.get(), CGRectMake(10, 160, 100, 20), "Covered");
    // Added after the label and opaque, it spans 155 to 185 and so hides all of 160 to 180.
    Ref<UIView> cover = UIView::create(CGRectMake(0, 155, 120, 30));
    cover->setBackgroundColor(UIColor::white(0.5, 1).get());
    root->addSubview(cover.get());
    // It begins where the cover ends and runs to x = 160 on a screen 120 wide, which leaves 60 of
    // its 100 points visible.
    label(root.get(), CGRectMake(60, 185, 100, 20), "Half off screen");

    EXPECT_EQ(measuredTexts(), (std::vector<std::string>{"Shown", "Half off screen"}));
    std::vector<sim::TextContrast> texts =
        sim::measureTextContrast(root.get(), *render::renderLayerTree(root.get(), 2), 2, std::nullopt);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_GT(texts[0].ratio, 15);  // white on black, anti-aliased strokes still reach the ink
    // The font's size in points, not the 40 pixels it takes at scale 2.
    EXPECT_EQ(texts[0].points, 20);
    EXPECT_EQ(texts[0].classes.front(), "UILabel");
    EXPECT_EQ(texts[1].frame.size.width, 60);  // cut at the screen's edge
}

// The animation lasts 0.5, so 0.2 falls within it and 0.6 after it. Time itself does not advance
// between the two calls; only the moment asked about differs. "Moving" stays first although its
// new frame lies below "Still", as the list follows the order of the subviews.
TEST_F(TextContrastTree, ALabelMovingAtThatMomentIsListedNotMeasured) {
    Ref<UILabel> moving = label(root.get(), CGRectMake(10, 10, 100, 20), "Moving");
    label(root.get(), CGRectMake(10, 40, 100, 20), "Still");
    objc::send(UIView::staticClass(), sdk::animateWithDurationAnimations, 0.5,
               std::function<void()>([&] { moving->setFrame(CGRectMake(10, 100, 100, 20)); }));
    EXPECT_EQ(measuredTexts(uikit::mediaTime() + 0.2), (std::vector<std::string>{"Moving (moving)", "Still"}));
    EXPECT_EQ(measuredTexts(uikit::mediaTime() + 0.6), (std::vector<std::string>{"Moving", "Still"}));
}

// Cases come in near pairs that differ in one input, to show what decides: ColorFlow's colours for
// the date view, ColorFlow being active for the media titles, an opacity of 0.25 against 1 for the
// keypad. The same header view gets a different reason inside a widget than inside a notification.
TEST(TextContrast, TheDemoNamesTheModulesRuleBehindALowFigure) {
    struct Case {
        // The label's own class first, then the views around it. The long look case has a plain
        // UIView in between, so the deciding ancestor need not be the direct parent.
        std::vector<std::string> classes;
        bool colorFlowActive, colorFlowColours;
        double opacity;
        const char* reasonStart;  // empty: the defaults' fault
    };
    const Case cases[] = {
        {{"HVFormatLabel", "SBFLockScreenDateView"}, true, true, 1, "ColorFlow's colours"},
        {{"HVFormatLabel", "SBFLockScreenDateView"}, true, false, 1, ""},
        {{"UILabel", "MPUNowPlayingTitlesView", "MPULockScreenMediaControlsView"}, true, false, 1, "ColorFlow is active"},
        {{"UILabel", "MPUNowPlayingTitlesView", "MPULockScreenMediaControlsView"}, false, false, 1, ""},
        {{"UILabel", "TPNumberPadButton"}, false, false, 0.25, "the module's keypad styling"},
        {{"UILabel", "TPNumberPadButton"}, false, false, 1, ""},
        {{"UILabel", "NCLookHeaderContentView", "WGWidgetShortLookView"}, false, false, 1, "the module tints the header"},
        {{"UILabel", "NCNotificationContentView", "NCNotificationShortLookView"}, false, false, 1, "the legible colour rule"},
        {{"UILabel", "NCLookHeaderContentView", "UIView", "NCNotificationLongLookView"}, false, false, 1,
         "the legible colour rule"},
        {{"UILabel", "HVBatteryIndicator"}, true, true, 1, ""},
    };
    for (const Case& c : cases) {
        sim::TextContrast text;
        text.classes = c.classes;
        text.opacity = c.opacity;
        sim::Picture picture;
        picture.colorFlowActive = c.colorFlowActive;
        picture.colorFlowColours = c.colorFlowColours;
        std::string reason = sim::moduleRuleBehind(text, picture);
        // With a start position of 0, rfind can match only at the beginning, so this compares the
        // prefix and leaves the rest of the wording free.
        EXPECT_EQ(reason.rfind(c.reasonStart, 0), 0u) << c.classes[1] << ": " << reason;
        // An empty prefix matches any text, so these cases need the exact comparison as well.
        if (!*c.reasonStart) {
            EXPECT_EQ(reason, "") << c.classes[1];
        }
    }
}

} // namespace
