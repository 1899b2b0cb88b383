/*
 * Drives UIView's block animations by message and checks three things: the model values, which
 * change during the call, the AnimationRecord list kept on the layer, and the moment and argument
 * of the completion. Time moves only when a test advances the main run loop, so the delays are
 * exact and no test waits in real time. The fixture supplies a view for each test, and clears its
 * layer's animations afterwards.
 */
#include "foundation/Clock.h"
#include "foundation/NSRunLoop.h"
#include "uikit/UIKitMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using objc::Ref;
using objc::send;

namespace {

// Every test runs on the virtual clock and leaves nothing on the run loop.
class Animation : public ::testing::Test {
protected:
    void SetUp() override {
        // A new clock for each test makes start times count from zero: the spring test advances 2
        // seconds and expects a startTime of exactly 2.0.
        foundation::setClock(std::make_shared<foundation::VirtualClock>(foundation::kDefaultVirtualStartSince1970));
        view = UIView::create(CGRectMake(0, 0, 100, 100));
    }
    void TearDown() override {
        // Removal comes first because a repeating animation would not end however far time moved.
        // The advance then runs what is still scheduled within 100 virtual seconds.
        send(send(view, sdk::layer), sdk::removeAllAnimations);
        advance(100);
    }
    void advance(double seconds) { NSRunLoop::main()->advance(seconds); }
    // Returns a reference to the layer's own list, so each call shows its present state, and a
    // reference to an element must not be used after the animation ends.
    const std::vector<uikit::AnimationRecord>& records() { return view->layer()->animationRecords(); }
    // The optional has three states: empty while the completion has not run, then the value it was
    // given. It is captured by reference, so a test must see its completion run before returning;
    // TearDown runs after the test's locals are gone.
    std::function<void(bool)> recordInto(std::optional<bool>& finished) {
        return [&finished](bool value) { finished = value; };
    }

    Ref<UIView> view;
    // The animate and transition messages are class methods, so they are sent to this class and
    // not to the view.
    objc::Class* viewClass = UIView::staticClass();
};

} // namespace

TEST_F(Animation, ASpringSetsTheModelAtOnceAndCompletesOnVirtualTime) {
    advance(2);  // the record keeps the start time of the call
    std::optional<bool> finished;
    // The numbers are duration 0.4, delay 0.1, damping 0.7 and initial velocity 0.5, in that
    // order.
    send(viewClass, sdk::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion, 0.4,
         0.1, 0.7, 0.5, static_cast<unsigned long>(UIViewAnimationOptionAllowUserInteraction), [&] {
             send(view, sdk::setFrame, CGRectMake(10, 20, 50, 60));
             send(view, sdk::setAlpha, 0.5);
         },
         recordInto(finished));
    EXPECT_EQ(send(view, sdk::frame), CGRectMake(10, 20, 50, 60));
    EXPECT_EQ(send(view, sdk::alpha), 0.5);
    ASSERT_EQ(records().size(), 1u);
    const auto& record = records()[0];
    EXPECT_EQ(record.kind, "spring");
    EXPECT_EQ(record.duration, 0.4);
    EXPECT_EQ(record.delay, 0.1);
    EXPECT_EQ(record.damping, 0.7);
    EXPECT_EQ(record.velocity, 0.5);
    EXPECT_EQ(record.options, UIViewAnimationOptionAllowUserInteraction);
    // Keys follow the order in which the block called the setters, and fromValues holds what each
    // property was before the block ran.
    EXPECT_EQ(record.keys, (std::vector<std::string>{"frame", "alpha"}));
    EXPECT_EQ(std::get<CGRect>(record.fromValues.at("frame")), CGRectMake(0, 0, 100, 100));
    EXPECT_EQ(std::get<double>(record.fromValues.at("alpha")), 1.0);
    EXPECT_EQ(record.startTime, 2.0);

    // The end is at delay plus duration, 0.1 + 0.4 = 0.5 seconds after the call. At 0.45 the
    // completion must still be waiting; at 0.55 it has run and the record is gone.
    advance(0.45);
    EXPECT_FALSE(finished.has_value());
    advance(0.1);
    EXPECT_EQ(finished, true);
    EXPECT_TRUE(records().empty());
}

TEST_F(Animation, RemovingAnimationsCompletesAtOnceUnfinished) {
    std::optional<bool> finished;
    send(viewClass, sdk::animateWithDurationAnimationsCompletion, 1.0, [&] { send(view, sdk::setCenter, CGPointMake(0, 0)); },
         recordInto(finished));
    ASSERT_EQ(records().size(), 1u);
    send(send(view, sdk::layer), sdk::removeAllAnimations);
    EXPECT_EQ(finished, false);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(send(view, sdk::center), CGPointMake(0, 0));  // the model stays
    // Emptying the optional makes a second completion call visible, since any call would fill it
    // again.
    finished.reset();
    advance(2);
    EXPECT_FALSE(finished.has_value());  // no second call when the time passes
}

TEST_F(Animation, RepeatingAnimationsStayUntilRemoved) {
    std::optional<bool> finished;
    send(viewClass, sdk::animateWithDurationDelayOptionsAnimationsCompletion, 1.0, 0.0,
         static_cast<unsigned long>(UIViewAnimationOptionRepeat | UIViewAnimationOptionAutoreverse),
         [&] { send(view, sdk::setTransform, CGAffineTransformMakeScale(0.5, 0.5)); }, recordInto(finished));
    // Sixty seconds is many times the one-second duration, yet the record stays and the completion
    // has not run. Only the removal below ends it, with false.
    advance(60);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_TRUE(records()[0].repeats());
    EXPECT_FALSE(finished.has_value());
    send(send(view, sdk::layer), sdk::removeAllAnimations);
    EXPECT_EQ(finished, false);
}

TEST_F(Animation, AutoreverseAloneEndsAfterGoingThereAndBack) {
    std::optional<bool> finished;
    send(viewClass, sdk::animateWithDurationDelayOptionsAnimationsCompletion, 1.0, 0.0,
         static_cast<unsigned long>(UIViewAnimationOptionAutoreverse), [&] { send(view, sdk::setAlpha, 0.0); },
         recordInto(finished));
    // One second there and one back make 2 seconds: still running at 1.5, finished at 2.1.
    advance(1.5);
    EXPECT_FALSE(finished.has_value());
    advance(0.6);
    EXPECT_EQ(finished, true);
}

TEST_F(Animation, ZeroDurationAppliesWithoutRecordsAndCompletesOnTheRunLoop) {
    std::optional<bool> finished;
    send(viewClass, sdk::animateWithDurationAnimationsCompletion, 0.0, [&] { send(view, sdk::setAlpha, 0.2); },
         recordInto(finished));
    EXPECT_FLOAT_EQ(send(view, sdk::alpha), 0.2);  // kept as the layer's float opacity
    EXPECT_TRUE(records().empty());
    EXPECT_FALSE(finished.has_value());  // never inside the call
    // Advancing by zero runs what is already due without moving the clock.
    advance(0);
    EXPECT_EQ(finished, true);
}

TEST_F(Animation, ATransitionRecordsOnTheContainerWhatTheBlockChanged) {
    Ref<UILabel> label = UIView::create<UILabel>(CGRectMake(0, 0, 50, 20));
    send(view, sdk::addSubview, label.get());
    std::optional<bool> finished;
    send(viewClass, sdk::transitionWithViewDurationOptionsAnimationsCompletion, view.get(), 0.15,
         static_cast<unsigned long>(UIViewAnimationOptionTransitionCrossDissolve), [&] {
             send(view, sdk::setAlpha, 0.5);
             send(label, sdk::setFrame, CGRectMake(0, 0, 60, 20));
         },
         recordInto(finished));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].kind, "transition");
    EXPECT_EQ(records()[0].options, UIViewAnimationOptionTransitionCrossDissolve);
    // The container's single record starts with the "transition" key, then lists the view's alpha
    // and the label's frame, although the frame belongs to a subview.
    EXPECT_EQ(records()[0].keys, (std::vector<std::string>{"transition", "alpha", "frame"}));
    EXPECT_EQ(records()[0].fromValues.count("alpha"), 1u);
    EXPECT_TRUE(label->layer()->animationRecords().empty());  // part of the container's change
    advance(0.2);
    EXPECT_EQ(finished, true);
}

TEST_F(Animation, ANewAnimationOfTheSameKeyStopsTheOlderOne) {
    std::optional<bool> first, second;
    send(viewClass, sdk::animateWithDurationAnimationsCompletion, 1.0, [&] { send(view, sdk::setAlpha, 0.5); },
         recordInto(first));
    send(viewClass, sdk::animateWithDurationAnimationsCompletion, 1.0, [&] { send(view, sdk::setAlpha, 0.0); },
         recordInto(second));
    // The first completion has already run with false by the time the second call returns, with no
    // time advanced.
    EXPECT_EQ(first, false);
    ASSERT_EQ(records().size(), 1u);
    // The new record starts from 0.5, the model value the first block set, and not from the
    // original 1.0.
    EXPECT_EQ(std::get<double>(records()[0].fromValues.at("alpha")), 0.5);
    advance(1.1);
    EXPECT_EQ(second, true);
}

TEST_F(Animation, ACallNeverThrowsAndUnanimatedChangesLeaveNoRecord) {
    std::optional<bool> finished;
    // The block throws after setting alpha, so the change made before the exception stays and the
    // completion still arrives with true once 0.3 seconds have passed.
    EXPECT_NO_THROW(send(viewClass, sdk::animateWithDurationAnimationsCompletion, 0.3, [&] {
        send(view, sdk::setAlpha, 0.3);
        throw std::runtime_error("boom");
    }, recordInto(finished)));
    EXPECT_FLOAT_EQ(send(view, sdk::alpha), 0.3);
    advance(0.4);
    EXPECT_EQ(finished, true);

    // The inner performWithoutAnimation switches recording off for its own block, even though an
    // animation block surrounds it.
    send(viewClass, sdk::animateWithDurationAnimations, 0.3, [&] {
        send(viewClass, sdk::performWithoutAnimation, [&] { send(view, sdk::setAlpha, 1.0); });
    });
    EXPECT_TRUE(records().empty());
    EXPECT_NO_THROW(send(viewClass, sdk::animateWithDurationAnimationsCompletion, 0.1, [] {},
                         [](bool) { throw std::runtime_error("completion"); }));
    // The completion above throws too; neither the call nor the run loop may let that exception
    // out.
    EXPECT_NO_THROW(advance(0.2));
}

TEST_F(Animation, LayerPropertiesChangedInABlockAreRecordedOnThatLayer) {
    Ref<CALayer> layer = send(view, sdk::layer);
    // The completion is an empty std::function, and the animation is still running when the test
    // ends, so TearDown's removal has to finish it with nothing to call.
    send(viewClass, sdk::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion, 0.5,
         0.0, 1.0, 0.0, 2ul, [&] {
             send(layer, sdk::setShadowRadius, 0.9);
             send(layer, sdk::setLayerShadowColor, CGColor::createRGB(1, 0, 0, 1).get());
         },
         std::function<void(bool)>{});
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].keys, (std::vector<std::string>{"shadowRadius", "shadowColor"}));
    // 3.0 is the layer's shadow radius before the block, which nothing in the test had set.
    EXPECT_EQ(std::get<double>(records()[0].fromValues.at("shadowRadius")), 3.0);
}
