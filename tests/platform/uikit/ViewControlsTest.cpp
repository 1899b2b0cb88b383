/*
 * Exercises controls, a gesture recogniser, a view controller and an image view through runtime
 * messages. Target stands on the receiving end: it is registered as a runtime class, so controls
 * and the recogniser can reach it by selector, and it notes what arrives for the test to compare.
 * The remaining tests read state back from the object itself, count calls to overridden methods,
 * or draw into a bitmap and look at a pixel.
 */
#include "foundation/NSString.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIKitMessages.h"
#include "../objc/FreshClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using objc::Ref;
using objc::send;

namespace {

// A target that notes which action forms it received and from whom.
class Target : public objc::Object {
public:
    // The static local registers the class on the first call and hands back the same one
    // afterwards. The lambdas capture nothing, so the unary plus can turn them into plain function
    // pointers, and each reaches its object by casting self to Target.
    static objc::Class* staticClass() {
        static objc::Class* cls = objc::defineClass<Target>("TestActionTarget", objc::Object::staticClass(), [](objc::Class* c) {
            addMethod(c, objc::Message<void(objc::id)>{"tapped:"}, +[](objc::id self, objc::SEL, objc::id sender) {
                static_cast<Target*>(self)->calls.push_back({"tapped:", sender});
            });
            addMethod(c, objc::Message<void()>{"poke"}, +[](objc::id self, objc::SEL) {
                static_cast<Target*>(self)->calls.push_back({"poke", nullptr});
            });
            addMethod(c, objc::Message<void(objc::id, objc::id)>{"tapped:forEvent:"}, +[](objc::id self, objc::SEL, objc::id sender, objc::id) {
                static_cast<Target*>(self)->calls.push_back({"tapped:forEvent:", sender});
            });
            addMethod(c, objc::Message<void(objc::id)>{"handleLongPress:"}, +[](objc::id self, objc::SEL, objc::id sender) {
                auto* recognizer = static_cast<UIGestureRecognizer*>(sender);
                // The state is read while the action runs, because the recogniser is back at
                // Possible once the press is over and a later read could not tell Began from
                // Ended.
                static_cast<Target*>(self)->states.push_back(send(recognizer, sdk::gestureState));
            });
            addMethod(c, sdk::gestureRecognizerShouldBegin, +[](objc::id self, objc::SEL, UIGestureRecognizer*) {
                // The answer is looked up at the time of the call, so a test can change allowBegin
                // between two presses.
                return static_cast<Target*>(self)->allowBegin;
            });
        });
        return cls;
    }
    // One received action. The sender is a bare pointer used for comparison, and it is null for
    // "poke", whose form takes no arguments.
    struct Call {
        std::string action;
        objc::id sender;
    };
    std::vector<Call> calls;
    std::vector<long> states;
    bool allowBegin = true;
};

} // namespace

TEST(ViewControls, ControlsSendEachActionFormToTheirTargets) {
    Ref<UIButton> button = send(UIButton::staticClass(), sdk::buttonWithType, long(UIButtonTypeCustom));
    ASSERT_TRUE(button);
    Ref<Target> target = objc::make<Target>();
    send(button, sdk::addTargetActionForControlEvents, target.get(), objc::sel_registerName("tapped:"),
         static_cast<unsigned long>(UIControlEventTouchUpInside));
    // The two event bits are combined, so this single registration answers both touch-up and
    // value-changed. A touch-up therefore yields "tapped:" and then "poke", in the order they were
    // added.
    send(button, sdk::addTargetActionForControlEvents, target.get(), objc::sel_registerName("poke"),
         static_cast<unsigned long>(UIControlEventTouchUpInside | UIControlEventValueChanged));
    send(button, sdk::addTargetActionForControlEvents, target.get(), objc::sel_registerName("tapped:forEvent:"),
         static_cast<unsigned long>(UIControlEventValueChanged));
    send(button, sdk::sendActionsForControlEvents, static_cast<unsigned long>(UIControlEventTouchUpInside));
    // ASSERT rather than EXPECT: a wrong count ends the test here, before the indexing below could
    // read past the end of the vector.
    ASSERT_EQ(target->calls.size(), 2u);
    EXPECT_EQ(target->calls[0].action, "tapped:");
    EXPECT_EQ(target->calls[0].sender, button.get());
    EXPECT_EQ(target->calls[1].action, "poke");
    target->calls.clear();
    // Removing for all events takes "poke" off both events it was added for. The value-changed
    // send that follows would otherwise log two calls, not one.
    send(button, sdk::removeTargetActionForControlEvents, target.get(), objc::sel_registerName("poke"),
         static_cast<unsigned long>(UIControlEventAllEvents));
    send(button, sdk::sendActionsForControlEvents, static_cast<unsigned long>(UIControlEventValueChanged));
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0].action, "tapped:forEvent:");
}

TEST(ViewControls, ButtonsAndSlidersFallBackToTheNormalState) {
    Ref<UIButton> button = UIView::create<UIButton>();
    Ref<UIImage> normal = UIImage::withCGImage(CGImage::createBlank(2, 2));
    Ref<UIImage> selected = UIImage::withCGImage(CGImage::createBlank(4, 4));
    send(button, sdk::setImageForState, normal.get(), static_cast<unsigned long>(UIControlStateNormal));
    send(button, sdk::setImageForState, selected.get(), static_cast<unsigned long>(UIControlStateSelected));
    EXPECT_EQ(send(button, sdk::currentImage), normal);
    send(button, sdk::setSelected, true);
    EXPECT_EQ(send(button, sdk::currentImage), selected);
    // Highlighted was given no image of its own, so the normal one is returned, even though the
    // button is selected at this moment and its current image is the selected one.
    EXPECT_EQ(send(button, sdk::imageForState, static_cast<unsigned long>(UIControlStateHighlighted)), normal);

    Ref<UISlider> slider = UIView::create<UISlider>();
    EXPECT_EQ(send(slider, sdk::currentThumbImage), nullptr);
    send(slider, sdk::setThumbImageForState, normal.get(), static_cast<unsigned long>(UIControlStateNormal));
    EXPECT_EQ(send(slider, sdk::currentThumbImage), normal);
    send(slider, sdk::setValue, 3.0f);
    EXPECT_EQ(send(slider, sdk::value), 1.0f);  // clamped to the default range 0...1
    // The maximum has to go up before 3 is set again, or the value would be clamped to 1 once
    // more. With the range at 0 to 10 the 3 is kept, and raising the minimum to 5 then lifts the
    // stored value to 5 without another setValue.
    send(slider, sdk::setMaximumValue, 10.0f);
    send(slider, sdk::setValue, 3.0f);
    send(slider, sdk::setMinimumValue, 5.0f);
    EXPECT_EQ(send(slider, sdk::value), 5.0f);
    Ref<UIColor> tint = UIColor::rgb(1, 0, 0, 1);
    send(slider, sdk::setThumbTintColor, tint.get());
    send(slider, sdk::setMinimumTrackTintColor, tint.get());
    EXPECT_EQ(send(slider, sdk::thumbTintColor), tint);
    EXPECT_EQ(send(slider, sdk::minimumTrackTintColor), tint);
    // The maximum track was given no tint, so setting the thumb and the minimum track must leave
    // it null.
    EXPECT_EQ(send(slider, sdk::maximumTrackTintColor), nullptr);
}

TEST(ViewControls, ALongPressFiresOnlyWhenHeldLongEnoughAndTheDelegateAgrees) {
    Ref<UIView> widget = UIView::create(CGRectMake(0, 0, 100, 100));
    Ref<Target> target = objc::make<Target>();
    // The init message answers a general object, so the result is cast before use. Both made and
    // recognizer now own it, which is why both are cleared near the end of this test.
    Ref<objc::Object> made = send(objc::allocInit(UILongPressGestureRecognizer::staticClass()), sdk::initWithTargetAction,
                                  target.get(), objc::sel_registerName("handleLongPress:"));
    auto recognizer = objc::dynamic_ref_cast<UILongPressGestureRecognizer>(made);
    ASSERT_TRUE(recognizer);
    send(recognizer, sdk::setDelegate, target.get());
    send(recognizer, sdk::setMinimumPressDuration, 0.8);
    EXPECT_FALSE(recognizer->pressAndHold({10, 10}, 1.0));  // not on a view yet
    send(widget, sdk::addGestureRecognizer, recognizer.get());
    EXPECT_EQ(send(recognizer, sdk::view), widget);

    EXPECT_FALSE(recognizer->pressAndHold({10, 10}, 0.5));
    EXPECT_TRUE(target->states.empty());
    // A hold of exactly the minimum duration counts: 0.5 falls short of 0.8, while 0.8 itself
    // fires. The one call delivers both Began and Ended to the target.
    EXPECT_TRUE(recognizer->pressAndHold({10, 10}, 0.8));
    EXPECT_EQ(target->states, (std::vector<long>{UIGestureRecognizerStateBegan, UIGestureRecognizerStateEnded}));
    EXPECT_EQ(send(recognizer, sdk::gestureState), long(UIGestureRecognizerStatePossible));
    EXPECT_EQ(send(recognizer, sdk::locationInView, widget.get()), CGPointMake(10, 10));

    target->states.clear();
    // From here the delegate refuses, so even a hold of 2.0 seconds, well over the minimum, must
    // send nothing.
    target->allowBegin = false;
    EXPECT_FALSE(recognizer->pressAndHold({10, 10}, 2.0));
    EXPECT_TRUE(target->states.empty());
    // The view holds its recognisers; the recogniser holds its target weakly.
    objc::Weak<UILongPressGestureRecognizer> weak = recognizer;
    recognizer = nullptr;
    made = nullptr;
    EXPECT_FALSE(weak.expired());
    // lock() gives a temporary strong reference that keeps the recogniser alive until this
    // statement ends. The view was the last lasting owner, so the weak reference has expired by
    // the next line.
    send(widget, sdk::removeGestureRecognizer, weak.lock().get());
    EXPECT_TRUE(weak.expired());
}

TEST(ViewControls, AViewControllerLoadsItsViewOnceOnFirstRequest) {
    // The counters and cls are static because the method lambdas may not capture, and static
    // variables can be named without a capture. They are reset by assignment, since an initialiser
    // would run just once if the test is repeated in one process.
    static int loads, didLoads;
    loads = didLoads = 0;
    static objc::Class* cls;
    cls = freshClass("TestLoadingController", UIViewController::staticClass());
    addMethod(cls, sdk::loadView, +[](objc::id self, objc::SEL) {
        ++loads;
        EXPECT_EQ(send(self, sdk::isViewLoaded), false);
        // The temporary Ref is gone at the end of this statement, so the view lives on only
        // through the controller.
        send(self, sdk::setView, UIView::create(CGRectMake(0, 0, 10, 10)).get());
    });
    addMethod(cls, sdk::viewDidLoad, +[](objc::id self, objc::SEL) {
        ++didLoads;
        objc::sendSuper(self, cls, sdk::viewDidLoad);
    });
    Ref<objc::Object> controller = objc::allocInit(cls);
    EXPECT_FALSE(send(controller, sdk::isViewLoaded));
    // This first request runs loadView and then viewDidLoad. The second one must return the same
    // view and leave both counters at 1.
    Ref<UIView> view = send(controller, sdk::view);
    EXPECT_EQ(send(controller, sdk::view), view);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(didLoads, 1);
    EXPECT_EQ(send(view, sdk::frame), CGRectMake(0, 0, 10, 10));

    // The root controller's view fills its window.
    Ref<UIWindow> window = UIView::create<UIWindow>(CGRectMake(0, 0, 320, 480));
    auto plain = objc::static_ref_cast<UIViewController>(objc::allocInit(UIViewController::staticClass()));
    send(window, sdk::setRootViewController, plain.get());
    EXPECT_EQ(send(send(plain, sdk::view), sdk::superview), window);
    EXPECT_EQ(send(send(plain, sdk::view), sdk::frame), CGRectMake(0, 0, 320, 480));
}

TEST(ViewControls, ImageViewsLayOutByContentModeAndTintTemplates) {
    struct Case {
        long mode;
        CGRect expected;
    } cases[] = {
        {UIViewContentModeScaleToFill, CGRectMake(0, 0, 100, 50)},
        {UIViewContentModeScaleAspectFit, CGRectMake(43.75, 0, 12.5, 50)},
        {UIViewContentModeScaleAspectFill, CGRectMake(0, -175, 100, 400)},
        {UIViewContentModeCenter, CGRectMake(45, 5, 10, 40)},
        {UIViewContentModeBottomRight, CGRectMake(90, 10, 10, 40)},
    };
    // The content is 10 by 40 in a box of 100 by 50, so the two scales are 10 and 1.25. Fit takes
    // the smaller: 12.5 by 50, with x at (100 - 12.5) / 2 = 43.75. Fill takes the larger: 100 by
    // 400, with y at (50 - 400) / 2 = -175. The last two modes keep the size and only move it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(uikit::rectForContentMode({10, 40}, CGRectMake(0, 0, 100, 50), c.mode), c.expected);
    }

    // An opaque black template image draws in the view's tint colour.
    std::vector<uint8_t> black(4 * 4 * 4, 0);
    for (size_t i = CGImage::kAlpha; i < black.size(); i += 4) black[i] = 255;
    Ref<UIImage> image = UIImage::withCGImage(CGImage::create(4, 4, black, 16))->withRenderingMode(UIImageRenderingModeAlwaysTemplate);
    Ref<UIImageView> view = send(objc::allocInit(UIImageView::staticClass()), sdk::initWithImage, image.get());
    EXPECT_EQ(send(view, sdk::frame), CGRectMake(0, 0, 4, 4));
    send(view, sdk::setTintColor, UIColor::rgb(1, 0, 0, 1).get());
    // Scale 1 makes one point one pixel, so the bitmap is 4 by 4. Drawing has to happen between
    // this call and the matching end, and the image must be fetched before the context is closed.
    UIGraphicsBeginImageContextWithOptions({4, 4}, false, 1);
    send(view, sdk::drawRect, send(view, sdk::bounds));
    Ref<UIImage> drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(drawn);
    // One row down and 4 bytes along is pixel (1, 1), since a pixel takes 4 bytes.
    const uint8_t* pixel = drawn->cgImage()->data() + drawn->cgImage()->bytesPerRow() + 4;
    EXPECT_EQ(pixel[CGImage::kRed], 255);
    EXPECT_EQ(pixel[CGImage::kGreen], 0);
    EXPECT_EQ(pixel[CGImage::kAlpha], 255);
}
