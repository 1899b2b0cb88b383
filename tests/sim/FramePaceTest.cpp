/*
 * Checks how long framePace lets the next frame wait, given a view tree, a scale and the current
 * time. Each test starts linear animations, advances the main run loop where time has to pass, and
 * then reads the pace. The wait is the time the picture needs to change by one step, held between
 * the full frame rate and kSlowestFrameSeconds, and cut short by an animation's beginning or end.
 * The tests work on views made by the fixture, so animations have to be removed before the next
 * measurement.
 */
#include "sim/serve/FramePace.h"

#include "foundation/Clock.h"
#include "foundation/NSRunLoop.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIView.h"
#include "uikit/UIViewAnimation.h"

#include <gtest/gtest.h>

using objc::Ref;
using objc::send;

namespace sim::serve {
namespace {

class FramePaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any view or animation exists, so that their times come from this clock. It
        // moves when the run loop is advanced, which keeps the expected waits independent of the
        // machine's speed.
        foundation::setClock(std::make_shared<foundation::VirtualClock>(foundation::kDefaultVirtualStartSince1970));
        root = UIView::create(CGRectMake(0, 0, 375, 667));
        view = UIView::create(CGRectMake(0, 0, 100, 100));
        send(root, sdk::addSubview, view.get());
    }
    void TearDown() override {
        view->layer()->removeAllAnimations();
        // The main run loop outlives the test, so work still due on it runs out here; 1000 s is
        // longer than the longest animation above it, 600 s.
        NSRunLoop::main()->advance(1000);
    }
    void animate(double duration, double delay, std::function<void()> change, unsigned long options = 0) {
        // A linear curve keeps the speed constant, so distance over duration gives the pace at
        // whatever moment it is read.
        send(UIView::staticClass(), sdk::animateWithDurationDelayOptionsAnimationsCompletion, duration, delay,
             options | UIViewAnimationOptionCurveLinear, std::move(change), nullptr);
    }
    FramePace paceNow(double scale = 2) { return framePace(root, scale, foundation::currentMediaTime()); }

    Ref<UIView> root, view;
};

TEST_F(FramePaceTest, NothingAnimatingHasNoPace) {
    EXPECT_FALSE(paceNow().animating);
    animate(0.5, 0, [&] { send(view, sdk::setAlpha, 0.5); });
    NSRunLoop::main()->advance(0.6);
    EXPECT_FALSE(paceNow().animating) << "an ended animation still counts";
}

// The time one pixel of movement (or one 255th of a fade) takes, between
// the fastest frame and the slowest.
TEST_F(FramePaceTest, FramesComeAsOftenAsThePictureMovesAPixel) {
    // At scale 2, 300 points in 1 s is 600 pixels a second, so the frame rate is the limit; 10
    // points in 600 s is one pixel in 30 s, so the slowest frame is.
    const struct {
        const char* what;
        double duration, distance, scale, seconds;
    } cases[] = {
        {"a pan of 300 points in 40 s at scale 2: 15 pixels a second", 40, 300, 2, 1 / 15.0},
        {"the same pan at scale 3", 40, 300, 3, 1 / 22.5},
        {"the same pan at scale 1", 40, 300, 1, 1 / 7.5},
        {"a move faster than the frame rate", 1, 300, 2, 1 / kFramesPerSecond},
        {"a drift of 10 points in 600 s", 600, 10, 2, kSlowestFrameSeconds},
    };
    for (const auto& c : cases) {
        animate(c.duration, 0, [&] { send(view, sdk::setFrame, CGRectMake(c.distance, 0, 100, 100)); });
        FramePace pace = paceNow(c.scale);
        EXPECT_TRUE(pace.animating) << c.what;
        EXPECT_NEAR(pace.seconds, c.seconds, c.seconds * 0.02) << c.what;
        view->layer()->removeAllAnimations();
        // Put back outside an animation, so the next case again travels its whole distance from 0.
        send(view, sdk::setFrame, CGRectMake(0, 0, 100, 100));
    }
}

TEST_F(FramePaceTest, AFadeIsPacedByItsStepsOfOpacity) {
    // 1 to 0.2 in 8 s: 0.1 a second, 25.5 steps of 255.
    animate(8, 0, [&] { send(view, sdk::setAlpha, 0.2); });
    EXPECT_NEAR(paceNow().seconds, 1 / 25.5, 0.001);
}

TEST_F(FramePaceTest, AFrameIsNotPutOffPastABeginningOrAnEnd) {
    // Waiting out a delay of 0.2 s: nothing moves yet, but it starts then.
    animate(600, 0.2, [&] { send(view, sdk::setFrame, CGRectMake(10, 0, 100, 100)); });
    EXPECT_NEAR(paceNow().seconds, 0.2, 1e-6);
    view->layer()->removeAllAnimations();
    // A slow drift that ends in 0.1 s is drawn at its end.
    animate(10.1, 0, [&] { send(view, sdk::setFrame, CGRectMake(0, 1, 100, 100)); });
    NSRunLoop::main()->advance(10);
    // The view goes back from x 10 to 0, about 2 pixels a second at scale 2. A pixel would take
    // half a second, but only 0.1 s of the 10.1 is left.
    EXPECT_NEAR(paceNow().seconds, 0.1, 1e-6);
}

TEST_F(FramePaceTest, TheFastestLayerSetsThePace) {
    Ref<UIView> other = UIView::create(CGRectMake(0, 200, 50, 50));
    send(view, sdk::addSubview, other.get());
    animate(40, 0, [&] {
        send(view, sdk::setFrame, CGRectMake(300, 0, 100, 100));
        send(other, sdk::setFrame, CGRectMake(0, 260, 50, 50));  // 60 points: 3 pixels a second
    });
    EXPECT_NEAR(paceNow().seconds, 1 / 15.0, 0.002);
    // TearDown removes the animations of view's own layer, not those of this one.
    other->layer()->removeAllAnimations();
}

} // namespace
} // namespace sim::serve
