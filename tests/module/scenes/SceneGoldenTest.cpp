// Golden pictures of scenes the module draws on the lock screen, each cut
// to the part that shows one feature: the time label with its shadow, the
// battery gauge with its tip while charging, a banner whose header takes
// its icon's colour, the blurred background's fading edge. Each test also
// draws the scene with its feature switched off and checks that the golden
// tells the difference, so a golden that has stopped seeing its feature
// fails too. One scene needs no golden: the clock behind the passcode
// keypad, which its backdrop blurs.

#include "../ModuleHostFixture.h"
#include "../../platform/render/GoldenImage.h"

#include "foundation/NSArray.h"
#include "quartz/ImageCodec.h"
#include "render/Snapshot.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIView.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using namespace objc;

constexpr double kScale = 2;
const Message<unsigned long()> kLabelType{"labelType"};
constexpr long kTimeLabel = 1;

// The scene with its feature off must not match; a run that rewrites the
// goldens skips the check, which would overwrite them.
::testing::AssertionResult differsFrom(const CGImage* picture, const std::string& name,
                                       golden::Tolerance tolerance = {}) {
    if (golden::rewriting()) return ::testing::AssertionSuccess();
    if (golden::matches(picture, name, tolerance)) return ::testing::AssertionFailure() << "still matches " << name;
    return ::testing::AssertionSuccess();
}

// What a view adds to a picture (the green channel of the picture with it
// less that of the picture without it): how much in all, and its steepest
// step between neighbouring pixels.
struct Added {
    long total = 0;
    int steepestStep = 0;
};
Added addedBetween(const CGImage& with, const CGImage& without) {
    auto added = [&](int x, int y) { return int(with.pixel(x, y).green) - int(without.pixel(x, y).green); };
    Added result;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            result.total += added(x, y);
            int right = x + 1 < with.width() ? std::abs(added(x + 1, y) - added(x, y)) : 0;
            int below = y + 1 < with.height() ? std::abs(added(x, y + 1) - added(x, y)) : 0;
            result.steepestStep = std::max({result.steepestStep, right, below});
        }
    return result;
}

class SceneGolden : public ModuleHostTest {
protected:
    void boot(double width, double height) {
        host->boot().screenWidth = width;
        host->boot().screenHeight = height;
        host->boot().screenScale = kScale;
        load();
        host->advance(1);
    }

    // The module's first label of the type given, depth first.
    UIView* label(long labelType) {
        for (UIView* view : views_by_class::viewsBelow(host->window()))
            if (view->isa()->name() == std::string_view("HVFormatLabel") && static_cast<long>(send(view, kLabelType)) == labelType)
                return view;
        return nullptr;
    }

    // The lock screen drawn at the scene's scale, cut to a rectangle of
    // screen points.
    Ref<CGImage> picture(CGRect area) {
        host->advance(1);
        uikit::layoutAllWindows();
        Ref<CGImage> whole = render::renderLayerTree(host->window(), kScale);
        if (!whole) return nullptr;
        return whole->cropped(CGRectMake(std::floor(area.origin.x * kScale), std::floor(area.origin.y * kScale),
                                         std::ceil(area.size.width * kScale), std::ceil(area.size.height * kScale)));
    }

    // A view's place on the screen, grown by `margin` points on each side.
    CGRect around(UIView* view, double margin) {
        EXPECT_TRUE(view);
        if (!view) return CGRectMake(0, 0, 1, 1);
        CGRect frame = send(view, sdk::convertRectToView, send(view, sdk::bounds), static_cast<UIView*>(nullptr));
        return CGRectMake(frame.origin.x - margin, frame.origin.y - margin, frame.size.width + 2 * margin,
                          frame.size.height + 2 * margin);
    }
};

// On a light wallpaper, where the label's dark shadow shows.
TEST_F(SceneGolden, TheTimeLabelWithItsShadow) {
    std::filesystem::path wallpaper = sim::root::underRoot(root.path(), sim::root::kWallpaperPath);
    std::filesystem::create_directories(wallpaper.parent_path());
    std::vector<uint8_t> light(375 * 667 * 4, 0xd8);
    auto png = quartz::encodePNG(*CGImage::create(375, 667, std::move(light), 375 * 4));
    ASSERT_TRUE(png);
    std::ofstream(wallpaper, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
    boot(375, 667);
    CGRect area = around(label(kTimeLabel), 8);
    EXPECT_TRUE(golden::matches(picture(area).get(), "time-label-shadow"));

    // Labels read their settings when the state changes: through state 1
    // and back.
    host->setSetting("kQVLTimeLegibilityShadows0", false);
    host->notify("Mail", "Bob", "The report is ready.", std::nullopt);
    host->advance(1);
    host->clearNotifications();
    EXPECT_TRUE(differsFrom(picture(area).get(), "time-label-shadow"));
}

// 40 x 80 points on a 400 x 800 screen, 40 % and charging: the bolt and
// the tip on top.
TEST_F(SceneGolden, TheBatteryGaugeWithItsTipWhileCharging) {
    host->boot().batteryLevel = 0.4;
    host->boot().batteryState = simhost::BatteryState::Charging;
    boot(400, 800);
    host->setSetting("kQVLBatteryWidth0", 0.1);
    host->setSetting("kQVLBatteryHeight0", 0.1);
    host->advance(1);
    Ref<UIView> gauge = viewOfClass("HVBatteryIndicator");
    ASSERT_TRUE(gauge);
    CGRect frame = send(gauge, sdk::bounds);
    EXPECT_NEAR(frame.size.width, 40, 1e-3);  // the settings are read as floats
    EXPECT_NEAR(frame.size.height, 80, 1e-3);
    CGRect area = around(gauge.get(), 2);
    // The tip is a small part of the picture: count fewer differing pixels.
    golden::Tolerance tolerance{12, 0.002};
    EXPECT_TRUE(golden::matches(picture(area).get(), "battery-gauge-charging", tolerance));

    // The tip is drawn when the gauge is made: make it again without.
    host->setSetting("kQVLBatteryTipEnabled", 0.0);
    host->setSetting("kQVLDateViewBatteryEnabled0", false);
    host->setSetting("kQVLDateViewBatteryEnabled0", true);
    EXPECT_TRUE(differsFrom(picture(area).get(), "battery-gauge-charging", tolerance));
    host->setSetting("kQVLBatteryTipEnabled", 1.0);
    host->setSetting("kQVLDateViewBatteryEnabled0", false);
    host->setSetting("kQVLDateViewBatteryEnabled0", true);
    EXPECT_TRUE(golden::matches(picture(area).get(), "battery-gauge-charging", tolerance));
    host->setBattery(0.4, simhost::BatteryState::Unplugged);
    EXPECT_TRUE(differsFrom(picture(area).get(), "battery-gauge-charging", tolerance));
}

TEST_F(SceneGolden, ABannerWithItsHeaderInTheIconsColour) {
    boot(375, 667);
    host->notify("Maps", "Turn left", "In 200 m onto Harbour Road.", std::nullopt);
    host->advance(1);
    CGRect area = around(viewOfClass("NCNotificationShortLookView"), 0);
    EXPECT_TRUE(golden::matches(picture(area).get(), "banner-coloured-header"));

    host->setSetting("kQVLCellHeadersColored", false);
    EXPECT_TRUE(differsFrom(picture(area).get(), "banner-coloured-header"));
}

// Media alone: the background rests where its pan is heading, its right
// edge on the screen's, where the blur fades it towards the wallpaper. The
// strip right of the battery gauge and the controls shows only that edge.
TEST_F(SceneGolden, TheBlurredBackgroundsFadingEdge) {
    boot(375, 667);
    host->play("Evening Light", "The Harbour Lines",
               sim::root::underRoot(root.path(), sim::root::kSamplesPath) / "artwork-dusk.png");
    host->advance(2);
    CGRect strip = CGRectMake(375 - 24, 0, 24, 667);
    EXPECT_TRUE(golden::matches(picture(strip).get(), "artwork-edge-fade"));

    // An opaque tint leaves the background opaque to its edges.
    host->setSetting("kQVLArtworkBlurUseDominantColor", false);
    host->setSetting("kQVLArtworkBlurTintColor", std::string("#000000:1"));
    host->play("Morning Tide", "The Harbour Lines",
               sim::root::underRoot(root.path(), sim::root::kSamplesPath) / "artwork-sea.png");
    host->advance(2);
    EXPECT_TRUE(differsFrom(picture(strip).get(), "artwork-edge-fade"));
}

// The keypad's own parts are drawn over the clock in both pictures, so
// what the clock adds is what shows through the keypad's backdrop: a glow
// without edges (the keypad's glyphs' soft edges over it leave small
// steps), where without the keypad the clock's glyphs have sharp ones.
TEST_F(SceneGolden, TheClockBehindThePasscodeKeypadIsBlurred) {
    boot(375, 667);
    host->setSetting("kQVLPasscodeEnabled", true);
    Ref<UIView> clock = label(kTimeLabel);
    CGRect area = around(clock.get(), 0);
    auto addedByClock = [&] {
        Ref<CGImage> with = picture(area);
        send(clock, sdk::setHidden, true);
        Ref<CGImage> without = picture(area);
        send(clock, sdk::setHidden, false);
        return addedBetween(*with, *without);
    };
    Added sharp = addedByClock();
    ASSERT_GT(sharp.steepestStep, 100);
    host->showPasscode();
    Added behindKeypad = addedByClock();
    EXPECT_LT(behindKeypad.steepestStep, sharp.steepestStep / 8);
    // Blurred and darkened, not hidden.
    EXPECT_GT(behindKeypad.total, sharp.total / 10);
}

} // namespace
