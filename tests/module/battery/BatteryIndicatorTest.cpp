/*
 * Drives a battery gauge view inside a simulated lock-screen host and checks its label, fill,
 * colours, outline, bolt and threading. A test typically puts the device, the power mode or a
 * setting into a state, creates a gauge or sends it a message, lets settle() run the queued
 * refreshes, layout and transitions, and then reads the result. Much of that reading goes through
 * the gauge's instance variables by name, so renaming one there breaks the helpers here. Settings
 * and battery state belong to the host and are shared by the gauges of a test, so what one step
 * writes stays in force for the next.
 */
#include "../ModuleHostFixture.h"

#include "foundation/NSProcessInfo.h"
#include "foundation/NSRunLoop.h"
#include "objc/KeyValue.h"
#include "render/Snapshot.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using namespace objc;

const Message<void()> reload{"reload"};
const Message<void()> batteryStateDidChange{"batteryStateDidChange"};
const Message<void()> lpmDidChange{"lpmDidChange"};
const Message<void(float)> setLevel{"setLevel:"};
const Message<bool()> isCharging{"isCharging"};
const Message<void(bool)> setLpmMode{"setLpmMode:"};
const Message<void(bool)> setMaskTip{"setMaskTip:"};
const Message<float()> maskRadius{"maskRadius"};
const Message<void(float)> setMaskRadius{"setMaskRadius:"};
const Message<float()> radius{"radius"};
const Message<Ref<UIColor>()> textColor{"textColor"};
const Message<Ref<UIColor>()> fillColor{"fillColor"};
const Message<Ref<UIColor>()> maskColor{"maskColor"};
const Message<Ref<UIColor>()> boltColor{"boltColor"};
const Message<Ref<UIColor>()> strokeColor{"strokeColor"};
const Message<void(UIColor*)> setMaskColor{"setMaskColor:"};
const Message<void(UIColor*)> setFillColor{"setFillColor:"};
const Message<void(UIColor*)> setFillColorLPM{"setFillColorLPM:"};
const Message<void(UIColor*)> setLabelColor{"setLabelColor:"};
const Message<void(UIColor*)> setLabelColorLPM{"setLabelColorLPM:"};
const Message<void()> teardown{"teardown"};

// Two to the power of -23, the gap between 1 and the next float. A fill height no greater than
// this counts as empty.
constexpr float kEpsilon = 1.1920928955078125e-07f;

// Compared in 8-bit steps, as the settings write colours.
struct RGBA {
    double r, g, b, a;
    // Rounding to steps lets a component such as 0.5 match a stored byte: 0.5 x 255 is 127.5,
    // which rounds to 128, the same step as 128/255. Alpha is compared in the same way.
    friend bool operator==(const RGBA& x, const RGBA& y) {
        auto step = [](double v) { return std::lround(v * 255); };
        return step(x.r) == step(y.r) && step(x.g) == step(y.g) && step(x.b) == step(y.b) && step(x.a) == step(y.a);
    }
    // Used for the text of a failed expectation: the colours print on the 0 to 255 scale, alpha on
    // its own 0 to 1 scale.
    friend std::ostream& operator<<(std::ostream& out, const RGBA& c) {
        return out << "(" << c.r * 255 << ", " << c.g * 255 << ", " << c.b * 255 << ", " << c.a << ")";
    }
};
// Takes 0xRRGGBB with alpha apart: 0xFFCC00 gives 255/255, 204/255 and 0, that is (1, 0.8, 0).
RGBA hex(int rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}
// A null colour comes back as -1 in each component, which rounds to step -255 and so cannot equal
// an expected colour; the test then fails with a printed value instead of crashing.
RGBA rgbaOf(UIColor* color) {
    RGBA c{-1, -1, -1, -1};
    if (color) color->getRGBA(c.r, c.g, c.b, c.a);
    return c;
}

// A gauge created inside the lock-screen host, the battery monitored at
// half charge and unplugged, with colours of its own in the settings.
class BatteryGauge : public ModuleHostTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before load(), and load() has to come before
        // makeGauge(), which looks the gauge class up by name.
        ModuleHostTest::SetUp();
        load();
        set({{"kQVLBatteryLabelColor", std::string("#102030")},
             {"kQVLBatteryBackgroundColor", std::string("#0000FF")},
             {"kQVLBatteryFillColorNormal", std::string("#FF0000")},
             {"kQVLBatteryFillColorLow", std::string("#FFCC00")},
             {"kQVLBatteryCornerRadius", 0.25},
             {"kQVLBatteryTipEnabled", 1.0}});
        // UIKit reports a level of -1 and an unknown state while monitoring is off, so it is
        // switched on before the half charge is set.
        send(UIDevice::currentDevice(), sdk::setBatteryMonitoringEnabled, true);
        host->setBattery(0.5, simhost::BatteryState::Unplugged);
        host->advance(0);
    }

    // Returns a gauge that is already settled. It starts from the settings and battery state in
    // force at the call, so tests that need others write them first.
    Ref<UIView> makeGauge(CGRect frame) {
        Ref<UIView> gauge = UIView::createOfClass(objc_getClass("HVBatteryIndicator"), frame);
        settle(gauge);
        return gauge;
    }
    // Runs the layout pass, the main-queue refreshes and their transitions.
    void settle(UIView* gauge) {
        // Refreshes already queued run first, so that the layout pass sees the constraint
        // constants they change. The half second afterwards outlasts the 0.15 second fill
        // transition; the bolt's repeating pulse goes on.
        host->advance(0);
        send(gauge, sdk::layoutIfNeeded);
        host->advance(0.5);
    }

    // Gives null when the variable is empty or holds something other than a view, which is how the
    // teardown test sees that a subview was let go.
    static Ref<UIView> part(UIView* gauge, const char* ivar) {
        return dynamic_ref_cast<UIView>(object_getIvarObject(gauge, ivar));
    }
    // The height the fill is heading for, in points: the constraint's constant holds the new value
    // while the transition towards it is still running.
    static double fillHeight(UIView* gauge) {
        return send(object_getIvarObject(gauge, "_fillHeightConstraint"), sdk::constant);
    }
    // A missing text reads as "(nil)", so it can be told from an empty one.
    static std::string labelText(UIView* gauge) {
        Ref<NSString> text = send(part(gauge, "_valueLabel"), sdk::text);
        return text ? text->utf8() : "(nil)";
    }
    // Compared by identity to detect a redraw. Holding the returned reference keeps the old image
    // alive, so a new one cannot turn up at the same address and pass for it.
    static Ref<Object> maskContents(UIView* gauge) {
        return send(send(send(gauge, sdk::layer), sdk::mask), sdk::contents);
    }
    static CGRect pathBounds(UIView* gauge, const char* ivar) {
        return send(object_getIvarObject(gauge, ivar), sdk::bounds);
    }
};

TEST_F(BatteryGauge, BuildsFourConstrainedSubviewsUnderABatteryShapedMask) {
    Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));
    const char* order[] = {"_chargingView", "_fillView", "_valueLabel", "_boltView"};
    ASSERT_EQ(gauge->subviews().size(), 4u);
    // UIKit draws subviews in array order, so this order also puts the bolt above the label, the
    // label above the fill and the fill above the background.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gauge->subviews()[i], part(gauge, order[i])) << order[i];
        // A view that still translated its autoresizing mask would add constraints of its own,
        // which could conflict with the gauge's.
        EXPECT_FALSE(gauge->subviews()[i]->translatesAutoresizingMaskIntoConstraints()) << order[i];
    }
    EXPECT_EQ(gauge->constraints().size(), 16u);
    EXPECT_TRUE(send(gauge->layer(), sdk::mask));

    // Background over everything, fill from the bottom to half the height,
    // the percentage along the bottom quarter, the bolt from the top edge
    // to 80 % of the height at its resting scale.
    EXPECT_EQ(send(part(gauge, "_chargingView"), sdk::frame), CGRectMake(0, 0, 40, 80));
    EXPECT_EQ(send(part(gauge, "_fillView"), sdk::frame), CGRectMake(0, 40, 40, 40));
    EXPECT_EQ(send(part(gauge, "_valueLabel"), sdk::frame), CGRectMake(0, 60, 40, 20));
    Ref<UIView> bolt = part(gauge, "_boltView");
    // Bounds and centre are read in place of the frame because the resting scale is not the
    // identity: the frame would come out as 28 x 44.8, not 40 x 64.
    EXPECT_EQ(send(bolt, sdk::bounds).size, CGSizeMake(40, 64));
    EXPECT_EQ(send(bolt, sdk::center), CGPointMake(20, 32));
    EXPECT_EQ(send(bolt, sdk::transform), CGAffineTransformMakeScale(0.7, 0.7));
    EXPECT_TRUE(send(bolt, sdk::isHidden));

    Ref<UIFont> font = send(part(gauge, "_valueLabel"), sdk::font);
    EXPECT_DOUBLE_EQ(send(font, sdk::pointSize), 20);

    // A second constraint update replaces the set rather than adding to it.
    send(gauge, sdk::setNeedsUpdateConstraints);
    // setNeedsUpdateConstraints just marks the view; the update itself happens in the layout pass
    // that settle() runs.
    settle(gauge);
    EXPECT_EQ(gauge->constraints().size(), 16u);
    EXPECT_EQ(send(part(gauge, "_fillView"), sdk::frame), CGRectMake(0, 40, 40, 40));
}

// The text truncates while the fill keeps the fraction. 0.53f is stored as about 0.52999997, so a
// hundred times it falls just short of 53 and shows 52, whereas 0.07f lies slightly above 0.07 and
// shows 7. Negative levels give "--%" and no fill; levels above 1 are held at full.
TEST_F(BatteryGauge, LevelGivesATruncatedPercentageAndANonNegativeFill) {
    struct Case {
        float level;
        const char* text;
        double fill;  // of a gauge 80 points high
    } cases[] = {
        {1.0f, "100%", 80},  {0.0f, "0%", 0},      {0.999f, "99%", 80 * 0.999f},
        {0.53f, "52%", 80 * 0.53f}, {0.5f, "50%", 40}, {0.07f, "7%", 80 * 0.07f},
        // What the device reports when it cannot tell, and levels past either end.
        {-1.0f, "--%", 0},   {1.5f, "100%", 80},   {-0.2f, "--%", 0},
    };
    Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));
    for (const Case& c : cases) {
        // One gauge goes through the cases in turn, so each level must also replace what the
        // previous one left, such as "--%" followed by 100%.
        send(gauge, setLevel, c.level);
        settle(gauge);
        EXPECT_EQ(labelText(gauge), c.text) << c.level;
        EXPECT_NEAR(fillHeight(gauge), c.fill, 1e-4) << c.level;
        // Checks the frame after layout as well as the constant, since a negative level must not
        // reach the view as a negative height.
        EXPECT_GE(send(part(gauge, "_fillView"), sdk::frame).size.height, 0) << c.level;
    }
}

TEST_F(BatteryGauge, ColoursComeFromOverridesFirstThenSettings) {
    Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));
    auto colours = [&] {
        return std::vector<RGBA>{rgbaOf(send(gauge, textColor)), rgbaOf(send(gauge, fillColor)),
                                 rgbaOf(send(gauge, maskColor))};
    };
    EXPECT_EQ(colours(), (std::vector<RGBA>{hex(0x102030), hex(0xFF0000), hex(0x0000FF)}));
    // Low power swaps the text and fill colours but not the mask colour. The fill comes from the
    // low-fill setting written in SetUp; the text colour 0x3A3A3A is in none of the settings
    // written there.
    send(gauge, setLpmMode, true);
    EXPECT_EQ(colours(), (std::vector<RGBA>{hex(0x3A3A3A), hex(0xFFCC00), hex(0x0000FF)}));

    // Both sets of overrides are given while low power is on. The low-power pair must win now, and
    // the normal pair must appear once the mode is switched off below, without being set again.
    send(gauge, setLabelColor, UIColor::rgb(0, 1, 0, 1).get());
    send(gauge, setLabelColorLPM, UIColor::rgb(0, 0.5, 0, 1).get());
    send(gauge, setFillColor, UIColor::rgb(1, 0, 1, 1).get());
    send(gauge, setFillColorLPM, UIColor::rgb(0.5, 0, 0.5, 1).get());
    send(gauge, setMaskColor, UIColor::rgb(0, 0, 0, 0.5).get());
    EXPECT_EQ(colours(), (std::vector<RGBA>{{0, 0.5, 0, 1}, {0.5, 0, 0.5, 1}, {0, 0, 0, 0.5}}));
    send(gauge, setLpmMode, false);
    EXPECT_EQ(colours(), (std::vector<RGBA>{{0, 1, 0, 1}, {1, 0, 1, 1}, {0, 0, 0, 0.5}}));

    // Settings are read afresh; the bolt and outline follow the text.
    send(gauge, setLabelColor, nullptr);
    host->setSetting("kQVLBatteryLabelColor", std::string("#ABCDEF"));
    host->advance(0);
    EXPECT_EQ(rgbaOf(send(gauge, textColor)), hex(0xABCDEF));
    EXPECT_EQ(rgbaOf(send(gauge, boltColor)), hex(0xABCDEF));
    EXPECT_EQ(rgbaOf(send(gauge, strokeColor)), hex(0xABCDEF));
}

TEST_F(BatteryGauge, LowPowerRecoloursTheFillAtOnceAndTheLabelAtItsNextRefresh) {
    Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));
    auto fillShown = [&] { return rgbaOf(send(part(gauge, "_fillView"), sdk::backgroundColor)); };
    auto labelShown = [&] { return rgbaOf(send(part(gauge, "_valueLabel"), sdk::textColor)); };
    EXPECT_EQ(fillShown(), hex(0xFF0000));
    EXPECT_EQ(labelShown(), hex(0x102030));

    NSProcessInfo::processInfo()->setLowPowerModeEnabled(true);
    send(gauge, lpmDidChange);
    settle(gauge);
    EXPECT_EQ(fillShown(), hex(0xFFCC00));
    // lpmDidChange leaves the label in its old colour although textColor already depends on the
    // mode; the level change that follows is what applies it.
    EXPECT_EQ(labelShown(), hex(0x102030));

    send(gauge, setLevel, 0.4f);
    settle(gauge);
    EXPECT_EQ(labelShown(), hex(0x3A3A3A));
}

TEST_F(BatteryGauge, DeviceHandlersCalledOnAnotherThreadChangeTheViewsOnTheMainThread) {
    Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));
    NSProcessInfo::processInfo()->setLowPowerModeEnabled(true);
    host->setBattery(0.25, simhost::BatteryState::Charging);
    // Joining the thread proves that both messages have returned before the check below. The gauge
    // still reports not charging because the handlers leave their work to the main thread, which
    // has not turned since.
    std::thread([&] {
        send(gauge, lpmDidChange);
        send(gauge, reload);
    }).join();
    EXPECT_FALSE(send(gauge, isCharging));  // nothing has happened yet off the main thread
    settle(gauge);
    EXPECT_TRUE(send(gauge, isCharging));
    EXPECT_EQ(labelText(gauge), "25%");
    // A quarter of 80 points.
    EXPECT_DOUBLE_EQ(fillHeight(gauge), 20);
    EXPECT_EQ(rgbaOf(send(part(gauge, "_fillView"), sdk::backgroundColor)), hex(0xFFCC00));
}

// The platform posts battery and power changes from threads of its own
// while the main loop keeps turning. Every view change still happens on
// the main thread (ThreadSanitizer watches this test in CI), and the date
// view's gauge ends showing the last state.
TEST_F(BatteryGauge, ChangesPostedFromOtherThreadsWhileTheMainLoopTurnsEndInTheLastState) {
    // Gives the host time to put up its own gauge, since this test uses the one in the date view
    // and not one from makeGauge().
    host->advance(0.5);
    UIView* gauge = viewOfClass("HVBatteryIndicator");
    ASSERT_NE(gauge, nullptr);
    // Counts the threads still posting. The main loop turns until it reaches zero, so refreshes
    // run in between the posts; joining the threads first would block the loop for that whole
    // time.
    std::atomic<int> posting{2};
    std::thread battery([&] {
        for (int i = 1; i <= 300; ++i)
            UIDevice::currentDevice()->setBattery(float(i % 100) / 100, i % 2 ? UIDeviceBatteryStateCharging : UIDeviceBatteryStateUnplugged);
        --posting;
    });
    std::thread power([&] {
        // The last pass has i = 300, which is even, so low power ends on and the low fill colour
        // is expected below.
        for (int i = 0; i <= 300; ++i) NSProcessInfo::processInfo()->setLowPowerModeEnabled(i % 2 == 0);
        --posting;  // ends on
    });
    while (posting > 0) NSRunLoop::main()->runDue();
    battery.join();
    power.join();
    // The battery loop ends at i = 300, level 0 and unplugged. This post comes after both joins,
    // so 75% and charging is certain to be the last state.
    std::thread([] { UIDevice::currentDevice()->setBattery(0.75f, UIDeviceBatteryStateCharging); }).join();
    settle(gauge);
    EXPECT_TRUE(send(gauge, isCharging));
    EXPECT_EQ(labelText(gauge), "75%");
    EXPECT_EQ(rgbaOf(send(part(gauge, "_fillView"), sdk::backgroundColor)), hex(0xFFCC00));
}

// The tip is centred and the body reaches the bottom edge. At 40 x 80 the tip spans x 13 to 27 and
// y 0 to 3, the gap runs to 5, and the body's 75 points end at 80. At 30 x 60 the body starts at
// 3, right where the tip ends. Without a tip the body is the whole rectangle and the tip path has
// zero bounds.
TEST_F(BatteryGauge, SilhouetteHasATipAGapAndABody) {
    struct Case {
        CGSize size;
        bool tip;
        CGRect body, tipFrame;
    } cases[] = {
        {{40, 80}, true, {0, 5, 40, 75}, {13, 0, 14, 3}},
        {{100, 200}, true, {0, 11, 100, 189}, {32, 0, 36, 9}},
        {{30, 60}, true, {0, 3, 30, 57}, {10, 0, 10, 3}},
        // Below about 8.83 points the gap term is -1: the body takes the
        // whole height under the tip.
        {{20, 8}, true, {0, 0, 20, 8}, {6, 0, 8, 0}},
        {{40, 80}, false, {0, 0, 40, 80}, {}},
    };
    for (const Case& c : cases) {
        // Written before the gauge is created, so each case gets a fresh gauge built under its own
        // tip setting.
        host->setSetting("kQVLBatteryTipEnabled", c.tip ? 1.0 : 0.0);
        Ref<UIView> gauge = makeGauge(CGRect{{0, 0}, c.size});
        EXPECT_EQ(pathBounds(gauge, "_bodyPath"), c.body) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(pathBounds(gauge, "_tipPath"), c.tipFrame) << c.size.width << "x" << c.size.height;
    }
    // The gauge's own switch draws the tip whatever the setting says.
    Ref<UIView> forced = makeGauge(CGRectMake(0, 0, 40, 80));
    // The last case above left the tip setting at 0, so a tip here can come from the switch alone.
    // The path is read without settle(): the switch rebuilds it at once.
    send(forced, setMaskTip, true);
    EXPECT_EQ(pathBounds(forced, "_tipPath"), CGRectMake(13, 0, 14, 3));
}

TEST_F(BatteryGauge, PixelsShowOnlyInsideTheSilhouette) {
    Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));  // radius 0.25 x 20 = 5
    Ref<CGImage> picture = render::renderLayerTree(gauge, 2);
    ASSERT_TRUE(picture);
    // Takes points and looks up pixels in a picture drawn at scale 2, so (20, 1.5) reads pixel
    // (40, 3).
    auto at = [&](double x, double y) { return picture->pixel(int(x * 2), int(y * 2)); };
    CGImage::Pixel clear{0, 0, 0, 0}, background{0, 0, 255, 255}, fill{255, 0, 0, 255};
    EXPECT_EQ(at(20, 20), background) << "body above the fill";
    // Below the fill's top at 40 and above the label, which starts at 60, so no glyph can colour
    // the sample.
    EXPECT_EQ(at(5, 45), fill) << "body, filled half";
    EXPECT_EQ(at(20, 1.5), background) << "tip";
    EXPECT_EQ(at(20, 4), clear) << "gap under the tip";
    EXPECT_EQ(at(5, 1.5), clear) << "beside the tip";
    EXPECT_EQ(at(35, 1.5), clear) << "beside the tip";
    // The body starts at y = 5 with radius 5, so the corner's centre is (5, 10). This point is
    // about 6.4 points from it, beyond the arc.
    EXPECT_EQ(at(0.5, 5.5), clear) << "outside the rounded corner";
    EXPECT_EQ(at(0.5, 15), background) << "left edge below the corner";
}

TEST_F(BatteryGauge, CornerRadiusFromTheSettingOrTheGaugesOwnValue) {
    host->setSetting("kQVLBatteryCornerRadius", 0.5);
    Ref<UIView> tall = makeGauge(CGRectMake(0, 0, 40, 80));
    // The setting is a fraction of half the shorter side: 0.5 x 20 gives 10 here, and 0.5 x 25
    // gives 12.5 for the wide gauge, where the height is the shorter side.
    EXPECT_FLOAT_EQ(send(tall, radius), 10);
    Ref<UIView> wide = makeGauge(CGRectMake(0, 0, 100, 50));
    EXPECT_FLOAT_EQ(send(wide, radius), 12.5);

    Ref<UIView> narrow = makeGauge(CGRectMake(0, 0, 30, 60));
    send(narrow, setMaskRadius, 0.75f);
    EXPECT_FLOAT_EQ(send(narrow, maskRadius), 7.5);
    EXPECT_FLOAT_EQ(send(narrow, radius), 7.5);
}

TEST_F(BatteryGauge, EmptySizeHidesTheGaugeAndTheNextSizeShowsAndRefitsIt) {
    Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));
    send(gauge, sdk::setFrame, CGRectMake(0, 0, 0, 80));
    settle(gauge);
    EXPECT_TRUE(send(gauge, sdk::isHidden));
    // No settle() before the check: an empty size has to hide the gauge within the call itself.
    // Either side being zero is enough.
    send(gauge, sdk::setFrame, CGRectMake(0, 0, 40, 0));
    EXPECT_TRUE(send(gauge, sdk::isHidden));

    send(gauge, sdk::setFrame, CGRectMake(10, 10, 40, 60));
    settle(gauge);
    EXPECT_FALSE(send(gauge, sdk::isHidden));
    // The mask lives in the gauge's own coordinates, so the new origin (10, 10) must not appear in
    // it.
    EXPECT_EQ(send(send(gauge->layer(), sdk::mask), sdk::frame), CGRectMake(0, 0, 40, 60));
    EXPECT_DOUBLE_EQ(fillHeight(gauge), 30);
    EXPECT_EQ(send(part(gauge, "_valueLabel"), sdk::frame), CGRectMake(0, 45, 40, 15));

    // The same round trip through setBounds, since a size can arrive by either setter.
    send(gauge, sdk::setBounds, CGRectMake(0, 0, 0, 0));
    EXPECT_TRUE(send(gauge, sdk::isHidden));
    send(gauge, sdk::setBounds, CGRectMake(0, 0, 40, 80));
    settle(gauge);
    EXPECT_FALSE(send(gauge, sdk::isHidden));
    EXPECT_DOUBLE_EQ(fillHeight(gauge), 40);
}

TEST_F(BatteryGauge, MaskImageIsRedrawnOnlyWhereItsSizeIsSettled) {
    struct Case {
        const char* what;
        std::function<void(UIView*)> act;
        bool redraws;
    } cases[] = {
        {"one frame change, however large",
         [](UIView* g) { send(g, sdk::setFrame, CGRectMake(0, 0, 100, 200)); }, false},
        {"a level change", [](UIView* g) { send(g, setLevel, 0.9f); }, false},
        // The second transition ends the first before it is over.
        {"a frame change overtaken by one 40 points away",
         [](UIView* g) {
             // With no settle() between the two calls, the second frame arrives while the first
             // transition is still running. The distance that counts is between these two frames,
             // 80 to 120, and not from the original 60.
             send(g, sdk::setFrame, CGRectMake(0, 0, 40, 80));
             send(g, sdk::setFrame, CGRectMake(0, 0, 40, 120));
         },
         true},
        {"a frame change overtaken by one 20 points away",
         [](UIView* g) {
             send(g, sdk::setFrame, CGRectMake(0, 0, 40, 80));
             send(g, sdk::setFrame, CGRectMake(0, 0, 60, 100));
         },
         false},
        {"a bounds change to the same size", [](UIView* g) { send(g, sdk::setBounds, CGRectMake(0, 0, 30, 60)); }, true},
        {"the tip switch", [](UIView* g) { send(g, setMaskTip, true); }, true},
        {"the radius", [](UIView* g) { send(g, setMaskRadius, 0.5f); }, true},
    };
    for (const Case& c : cases) {
        Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 30, 60));
        Ref<Object> before = maskContents(gauge);
        // Without an image to start from, the comparison below would report a first drawing as a
        // redraw.
        ASSERT_TRUE(before);
        c.act(gauge);
        settle(gauge);
        EXPECT_EQ(maskContents(gauge) != before, c.redraws) << c.what;
        // Whether redrawn or stretched, the mask layer covers the bounds.
        EXPECT_EQ(send(send(gauge->layer(), sdk::mask), sdk::frame), send(gauge, sdk::bounds)) << c.what;
    }
}

TEST_F(BatteryGauge, AnEmptyFillStaysStillAndAFullOneAnimatesDownToEmpty) {
    host->setBattery(0, simhost::BatteryState::Unplugged);
    Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));
    Ref<UIView> fillView = part(gauge, "_fillView");
    ASSERT_LE(fillHeight(gauge), kEpsilon);
    send(gauge, setLevel, 0.0f);
    // Time does not move on here, so a transition, had one been started, would still be on record.
    host->advance(0);
    EXPECT_TRUE(fillView->layer()->animationRecords().empty());

    send(gauge, setLevel, 0.75f);
    settle(gauge);
    EXPECT_DOUBLE_EQ(fillHeight(gauge), 60);
    send(gauge, setLevel, 0.0f);
    host->advance(0);
    // Read before the 0.15 seconds have passed, while the transition is still attached. The
    // constraint already holds its final 0 at this point.
    const auto& records = fillView->layer()->animationRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, "transition");
    EXPECT_DOUBLE_EQ(records[0].duration, 0.15);
    EXPECT_EQ(records[0].options, UIViewAnimationOptionCurveLinear);
    EXPECT_DOUBLE_EQ(fillHeight(gauge), 0);
}

// Every state but Unplugged counts as external power, including Full and Unknown.
TEST_F(BatteryGauge, BoltShowsAndPulsesWhileOnExternalPower) {
    struct Case {
        simhost::BatteryState state;
        bool charging;
    } cases[] = {
        {simhost::BatteryState::Charging, true},
        {simhost::BatteryState::Full, true},
        {simhost::BatteryState::Unknown, true},
        {simhost::BatteryState::Unplugged, false},
    };
    for (const Case& c : cases) {
        host->setBattery(1.0, c.state);
        Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));
        EXPECT_EQ(send(gauge, isCharging), c.charging);
        EXPECT_EQ(send(part(gauge, "_boltView"), sdk::isHidden), !c.charging);
    }

    host->setBattery(0.6, simhost::BatteryState::Charging);
    Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));
    Ref<UIView> bolt = part(gauge, "_boltView");
    ASSERT_FALSE(bolt->layer()->animationRecords().empty());
    const uikit::AnimationRecord& pulse = bolt->layer()->animationRecords().back();
    EXPECT_DOUBLE_EQ(pulse.duration, 1.0);
    EXPECT_EQ(pulse.options, UIViewAnimationOptionRepeat | UIViewAnimationOptionAutoreverse);
    // The transform already holds the pulse's far end, 0.5. With autoreverse the bolt swings
    // between that and its resting scale of 0.7, one second each way.
    EXPECT_EQ(send(bolt, sdk::transform), CGAffineTransformMakeScale(0.5, 0.5));

    // Unplugging hides the bolt but leaves its pulse attached to it.
    host->setBattery(0.6, simhost::BatteryState::Unplugged);
    send(gauge, batteryStateDidChange);
    settle(gauge);
    EXPECT_TRUE(send(bolt, sdk::isHidden));
    EXPECT_FALSE(bolt->layer()->animationRecords().empty());
    EXPECT_TRUE(gauge->layer()->animationRecords().empty());
}

TEST_F(BatteryGauge, TeardownLetsGoOfTheSubviewsAndLaterCallsDoNothingHarmful) {
    Ref<UIView> gauge = makeGauge(CGRectMake(0, 0, 40, 80));
    // After this the four subview variables are null, and the calls below run the constraint,
    // resize and refresh paths in that state.
    send(gauge, teardown);
    for (const char* name : {"_chargingView", "_fillView", "_valueLabel", "_boltView"})
        EXPECT_FALSE(part(gauge, name)) << name;
    send(gauge, sdk::setNeedsUpdateConstraints);
    send(gauge, sdk::setFrame, CGRectMake(0, 0, 50, 100));
    send(gauge, reload);
    // Needed for the test to mean anything: reload leaves work for the main queue, and that work
    // must also cope with the missing subviews.
    settle(gauge);
    // The update requested after teardown neither removes the existing constraints nor adds a
    // second set.
    EXPECT_EQ(gauge->constraints().size(), 16u);
}

} // namespace
