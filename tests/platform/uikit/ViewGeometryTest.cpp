/*
 * Checks the arithmetic that ties a view's frame, bounds, centre and transform together, and what
 * builds on it: converting points between views, hit testing, resizing subviews with their parent,
 * and marking views for layout. Most tests change one property by message and read the others
 * back. The steps build on each other, so an expected value often depends on the bounds, centre or
 * transform left by the lines before it.
 */
#include "uikit/UIKitMessages.h"
#include "../objc/FreshClass.h"

#include <gtest/gtest.h>

using objc::Ref;
using objc::send;

namespace {

// Compares with a small tolerance, for results that pass through a scale, a rotation or a division
// by nine and may not come out exact in floating point.
void expectRect(CGRect actual, CGRect expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

} // namespace

TEST(ViewGeometry, FrameBoundsAndCentreStayInStep) {
    Ref<UIView> view = UIView::create(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(send(view, sdk::bounds), CGRectMake(0, 0, 100, 50));
    // The centre is the origin plus half the size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45. Moving
    // it to (0, 0) puts the origin at minus half the size, (-50, -25).
    EXPECT_EQ(send(view, sdk::center), CGPointMake(60, 45));
    send(view, sdk::setCenter, CGPointMake(0, 0));
    EXPECT_EQ(send(view, sdk::frame), CGRectMake(-50, -25, 100, 50));
    // A bounds change grows around the centre.
    send(view, sdk::setBounds, CGRectMake(0, 0, 20, 10));
    EXPECT_EQ(send(view, sdk::frame), CGRectMake(-10, -5, 20, 10));
}

TEST(ViewGeometry, ATransformScalesAroundTheCentreAndFrameIsItsBoundingBox) {
    Ref<UIView> view = UIView::create(CGRectMake(0, 0, 100, 200));
    send(view, sdk::setTransform, CGAffineTransformMakeScale(0.5, 0.5));
    // Bounds and centre are untouched; the frame shrinks around the centre.
    EXPECT_EQ(send(view, sdk::bounds), CGRectMake(0, 0, 100, 200));
    EXPECT_EQ(send(view, sdk::center), CGPointMake(50, 100));
    // Half of 100 by 200 is 50 by 100. Around the centre (50, 100) that box starts at 50 - 25 = 25
    // and 100 - 50 = 50.
    expectRect(send(view, sdk::frame), CGRectMake(25, 50, 50, 100));
    // Setting a frame under the transform sizes the bounds so the scaled
    // box is that frame.
    send(view, sdk::setFrame, CGRectMake(0, 0, 40, 40));
    // The bounds are the requested size divided by the scale, 40 / 0.5 = 80. The centre moves to
    // (20, 20), which the checks after this one rely on.
    expectRect(send(view, sdk::bounds), CGRectMake(0, 0, 80, 80));
    expectRect(send(view, sdk::frame), CGRectMake(0, 0, 40, 40));
    // A quarter turn swaps the frame's sides.
    send(view, sdk::setTransform, CGAffineTransformMakeRotation(M_PI / 2));
    // The rotation replaces the scale rather than adding to it, so the full 80 by 80 bounds show
    // again around (20, 20), starting at 20 - 40 = -20.
    expectRect(send(view, sdk::frame), CGRectMake(-20, -20, 80, 80));
    send(view, sdk::setBounds, CGRectMake(0, 0, 60, 20));
    // Bounds of 60 by 20 turned a quarter cover 20 by 60, which around (20, 20) starts at (20 -
    // 10, 20 - 30).
    expectRect(send(view, sdk::frame), CGRectMake(10, -10, 20, 60));
}

TEST(ViewGeometry, PointsConvertThroughOffsetsScrollingAndTransforms) {
    Ref<UIWindow> window = UIView::create<UIWindow>(CGRectMake(0, 0, 320, 480));
    Ref<UIView> outer = UIView::create(CGRectMake(10, 20, 200, 200));
    Ref<UIView> inner = UIView::create(CGRectMake(5, 5, 50, 50));
    send(window, sdk::addSubview, outer.get());
    send(outer, sdk::addSubview, inner.get());
    // A null view stands for the window. The origins on the way up are added: 1 + 5 + 10 = 16 and
    // 2 + 5 + 20 = 27.
    EXPECT_EQ(send(inner, sdk::convertPointToView, CGPointMake(1, 2), nullptr), CGPointMake(16, 27));
    EXPECT_EQ(send(inner, sdk::convertPointFromView, CGPointMake(16, 27), nullptr), CGPointMake(1, 2));
    EXPECT_EQ(send(outer, sdk::convertRectToView, CGRectMake(0, 0, 10, 10), inner.get()), CGRectMake(-5, -5, 10, 10));
    // Scrolling the outer view moves what it contains the other way.
    send(outer, sdk::setBounds, CGRectMake(0, 100, 200, 200));
    // The bounds origin is subtracted on the way up: y is 0 + 5 - 100 + 20 = -75, while x, not
    // scrolled, is 5 + 10 = 15.
    EXPECT_EQ(send(inner, sdk::convertPointToView, CGPointZero, window.get()), CGPointMake(15, -75));
    send(outer, sdk::setBounds, CGRectMake(0, 0, 200, 200));
    send(outer, sdk::setTransform, CGAffineTransformMakeScale(2, 2));
    // The outer view's centre (110, 120) stays put; its content doubles.
    EXPECT_EQ(send(inner, sdk::convertPointToView, CGPointZero, nullptr), CGPointMake(110 - 200 + 10, 120 - 200 + 10));
    // Hit testing follows the same path and skips hidden views.
    EXPECT_EQ(send(window, sdk::hitTestWithEvent, CGPointMake(10, 20), nullptr), inner);
    // The window point (10, 20) is (50, 50) inside the doubled outer view and (45, 45) inside the
    // inner one, still within its 50 by 50. Once the inner view is hidden, the same point belongs
    // to the outer.
    send(inner, sdk::setHidden, true);
    EXPECT_EQ(send(window, sdk::hitTestWithEvent, CGPointMake(10, 20), nullptr), outer);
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
    // The parent grows by 100 across and 50 down. A single flexible part on an axis takes all of
    // that axis's growth, as when the left margin goes from 10 to 110. The mask must be in place
    // before the parent's frame changes, because that change is what resizes the child.
    for (const Case& c : cases) {
        Ref<UIView> parent = UIView::create(CGRectMake(0, 0, 100, 50));
        Ref<UIView> child = UIView::create(CGRectMake(10, 10, 80, 30));
        send(child, sdk::setAutoresizingMask, c.mask);
        send(parent, sdk::addSubview, child.get());
        send(parent, sdk::setFrame, CGRectMake(0, 0, 200, 100));
        SCOPED_TRACE(c.mask);
        expectRect(send(child, sdk::frame), c.expected);
    }
    // With autoresizesSubviews off nothing moves.
    Ref<UIView> parent = UIView::create(CGRectMake(0, 0, 100, 50));
    Ref<UIView> child = UIView::create(CGRectMake(10, 10, 80, 30));
    send(child, sdk::setAutoresizingMask, static_cast<unsigned long>(UIViewAutoresizingFlexibleWidth));
    send(parent, sdk::addSubview, child.get());
    send(parent, sdk::setAutoresizesSubviews, false);
    send(parent, sdk::setFrame, CGRectMake(0, 0, 200, 100));
    EXPECT_EQ(send(child, sdk::frame), CGRectMake(10, 10, 80, 30));
}

TEST(ViewGeometry, LayoutRunsLayoutSubviewsOnlyWhereNeeded) {
    static int layouts;
    layouts = 0;
    objc::Class* cls = freshClass("TestLayoutCountingView", UIView::staticClass());
    // The override counts calls for both views, as parent and child share this class.
    addMethod(cls, sdk::layoutSubviews, +[](objc::id, objc::SEL) { ++layouts; });
    Ref<UIView> parent = UIView::createOfClass(cls, CGRectMake(0, 0, 10, 10));
    Ref<UIView> child = UIView::createOfClass(cls, CGRectMake(0, 0, 5, 5));
    send(parent, sdk::addSubview, child.get());
    send(parent, sdk::layoutIfNeeded);
    EXPECT_EQ(layouts, 2);  // both start out needing layout
    send(parent, sdk::layoutIfNeeded);
    EXPECT_EQ(layouts, 2);
    send(child, sdk::setNeedsLayout);
    send(parent, sdk::layoutIfNeeded);
    // Only the marked child is laid out again; laying out the parent too would give 4.
    EXPECT_EQ(layouts, 3);
    send(child, sdk::setFrame, CGRectMake(0, 0, 6, 6));  // a new size needs layout
    send(child, sdk::setFrame, CGRectMake(1, 1, 6, 6));  // a move alone does not add any
    send(child, sdk::layoutIfNeeded);
    EXPECT_EQ(layouts, 4);
}
