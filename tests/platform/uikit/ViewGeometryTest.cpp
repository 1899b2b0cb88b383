#include "uikit/UIKitMessages.h"
#include "../objc/FreshClass.h"

#include <gtest/gtest.h>

using objc::Ref;
using objc::send;

namespace {

void expectRect(CGRect actual, CGRect expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

} // namespace

TEST(ViewGeometry, FrameBoundsAndCentreStayInStep) {
    Ref<UIView> view = UIView::create(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(send(view, msg::bounds), CGRectMake(0, 0, 100, 50));
    EXPECT_EQ(send(view, msg::center), CGPointMake(60, 45));
    send(view, msg::setCenter, CGPointMake(0, 0));
    EXPECT_EQ(send(view, msg::frame), CGRectMake(-50, -25, 100, 50));
    // A bounds change grows around the centre.
    send(view, msg::setBounds, CGRectMake(0, 0, 20, 10));
    EXPECT_EQ(send(view, msg::frame), CGRectMake(-10, -5, 20, 10));
}

TEST(ViewGeometry, ATransformScalesAroundTheCentreAndFrameIsItsBoundingBox) {
    Ref<UIView> view = UIView::create(CGRectMake(0, 0, 100, 200));
    send(view, msg::setTransform, CGAffineTransformMakeScale(0.5, 0.5));
    // Bounds and centre are untouched; the frame shrinks around the centre.
    EXPECT_EQ(send(view, msg::bounds), CGRectMake(0, 0, 100, 200));
    EXPECT_EQ(send(view, msg::center), CGPointMake(50, 100));
    expectRect(send(view, msg::frame), CGRectMake(25, 50, 50, 100));
    // Setting a frame under the transform sizes the bounds so the scaled
    // box is that frame.
    send(view, msg::setFrame, CGRectMake(0, 0, 40, 40));
    expectRect(send(view, msg::bounds), CGRectMake(0, 0, 80, 80));
    expectRect(send(view, msg::frame), CGRectMake(0, 0, 40, 40));
    // A quarter turn swaps the frame's sides.
    send(view, msg::setTransform, CGAffineTransformMakeRotation(M_PI / 2));
    expectRect(send(view, msg::frame), CGRectMake(-20, -20, 80, 80));
    send(view, msg::setBounds, CGRectMake(0, 0, 60, 20));
    expectRect(send(view, msg::frame), CGRectMake(10, -10, 20, 60));
}

TEST(ViewGeometry, PointsConvertThroughOffsetsScrollingAndTransforms) {
    Ref<UIWindow> window = UIView::create<UIWindow>(CGRectMake(0, 0, 320, 480));
    Ref<UIView> outer = UIView::create(CGRectMake(10, 20, 200, 200));
    Ref<UIView> inner = UIView::create(CGRectMake(5, 5, 50, 50));
    send(window, msg::addSubview, outer.get());
    send(outer, msg::addSubview, inner.get());
    EXPECT_EQ(send(inner, msg::convertPointToView, CGPointMake(1, 2), nullptr), CGPointMake(16, 27));
    EXPECT_EQ(send(inner, msg::convertPointFromView, CGPointMake(16, 27), nullptr), CGPointMake(1, 2));
    EXPECT_EQ(send(outer, msg::convertRectToView, CGRectMake(0, 0, 10, 10), inner.get()), CGRectMake(-5, -5, 10, 10));
    // Scrolling the outer view moves what it contains the other way.
    send(outer, msg::setBounds, CGRectMake(0, 100, 200, 200));
    EXPECT_EQ(send(inner, msg::convertPointToView, CGPointZero, window.get()), CGPointMake(15, -75));
    send(outer, msg::setBounds, CGRectMake(0, 0, 200, 200));
    send(outer, msg::setTransform, CGAffineTransformMakeScale(2, 2));
    // The outer view's centre (110, 120) stays put; its content doubles.
    EXPECT_EQ(send(inner, msg::convertPointToView, CGPointZero, nullptr), CGPointMake(110 - 200 + 10, 120 - 200 + 10));
    // Hit testing follows the same path and skips hidden views.
    EXPECT_EQ(send(window, msg::hitTestWithEvent, CGPointMake(10, 20), nullptr), inner);
    send(inner, msg::setHidden, true);
    EXPECT_EQ(send(window, msg::hitTestWithEvent, CGPointMake(10, 20), nullptr), outer);
}

TEST(ViewGeometry, AutoresizingSharesAGrowthAmongTheFlexibleParts) {
    struct Case {
        unsigned long mask;
        CGRect expected;
    } cases[] = {
        {UIViewAutoresizingNone, CGRectMake(10, 10, 80, 30)},
        {UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight, CGRectMake(10, 10, 180, 80)},
        {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin, CGRectMake(110, 60, 80, 30)},
        // Left margin 10 and width 80 split the 100 points 1:8.
        {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleWidth, CGRectMake(10 + 100.0 / 9, 10, 80 + 800.0 / 9, 30)},
    };
    for (const Case& c : cases) {
        Ref<UIView> parent = UIView::create(CGRectMake(0, 0, 100, 50));
        Ref<UIView> child = UIView::create(CGRectMake(10, 10, 80, 30));
        send(child, msg::setAutoresizingMask, c.mask);
        send(parent, msg::addSubview, child.get());
        send(parent, msg::setFrame, CGRectMake(0, 0, 200, 100));
        SCOPED_TRACE(c.mask);
        expectRect(send(child, msg::frame), c.expected);
    }
    // With autoresizesSubviews off nothing moves.
    Ref<UIView> parent = UIView::create(CGRectMake(0, 0, 100, 50));
    Ref<UIView> child = UIView::create(CGRectMake(10, 10, 80, 30));
    send(child, msg::setAutoresizingMask, static_cast<unsigned long>(UIViewAutoresizingFlexibleWidth));
    send(parent, msg::addSubview, child.get());
    send(parent, msg::setAutoresizesSubviews, false);
    send(parent, msg::setFrame, CGRectMake(0, 0, 200, 100));
    EXPECT_EQ(send(child, msg::frame), CGRectMake(10, 10, 80, 30));
}

TEST(ViewGeometry, LayoutRunsLayoutSubviewsOnlyWhereNeeded) {
    static int layouts;
    layouts = 0;
    objc::Class* cls = freshClass("TestLayoutCountingView", UIView::staticClass());
    addMethod(cls, msg::layoutSubviews, +[](objc::id, objc::SEL) { ++layouts; });
    Ref<UIView> parent = UIView::createOfClass(cls, CGRectMake(0, 0, 10, 10));
    Ref<UIView> child = UIView::createOfClass(cls, CGRectMake(0, 0, 5, 5));
    send(parent, msg::addSubview, child.get());
    send(parent, msg::layoutIfNeeded);
    EXPECT_EQ(layouts, 2);  // both start out needing layout
    send(parent, msg::layoutIfNeeded);
    EXPECT_EQ(layouts, 2);
    send(child, msg::setNeedsLayout);
    send(parent, msg::layoutIfNeeded);
    EXPECT_EQ(layouts, 3);
    send(child, msg::setFrame, CGRectMake(0, 0, 6, 6));  // a new size needs layout
    send(child, msg::setFrame, CGRectMake(1, 1, 6, 6));  // a move alone does not add any
    send(child, msg::layoutIfNeeded);
    EXPECT_EQ(layouts, 4);
}
