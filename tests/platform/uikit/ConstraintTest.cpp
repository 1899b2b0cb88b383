/*
 * Adds layout constraints to small view trees, runs layoutIfNeeded and compares the resulting
 * frames with ones worked out by hand. Gauge creates its constraints in an updateConstraints
 * override that the first layout pass triggers; after that, the tests change constants, the size
 * or the update flag and lay out again. The other tests add constraints directly to a parent or an
 * item, and cover single placements, siblings, intrinsic sizes and constraints that must have no
 * effect.
 */
#include "foundation/NSArray.h"
#include "uikit/UIKitMessages.h"

#include <gtest/gtest.h>

using objc::Ref;
using objc::send;

namespace {

// Builds first.attribute = second.attribute * multiplier + constant. A fixed size passes a null
// second item with NSLayoutAttributeNotAnAttribute, leaving just the constant. The result takes no
// part in layout until it is added to a view.
Ref<NSLayoutConstraint> constrain(UIView* first, long firstAttribute, UIView* second, long secondAttribute,
                                  double multiplier = 1, double constant = 0) {
    return send(NSLayoutConstraint::staticClass(), sdk::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant,
                first, firstAttribute, long(NSLayoutRelationEqual), second, secondAttribute, multiplier, constant);
}

// Compares with a tolerance because products such as 0.7 * 64 are not exact in binary floating
// point.
void expectRect(CGRect actual, CGRect expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

// A gauge laid out the way the battery indicator lays out its four
// subviews: built in its updateConstraints override, after super's.
class Gauge : public UIView {
public:
    // Registers the class once, on the first call. Layout reaches buildConstraints through the
    // runtime method added here, not through a C++ virtual call, so without addMethod the override
    // would not run.
    static objc::Class* staticClass() {
        static objc::Class* cls = objc::defineClass<Gauge>("TestGaugeView", UIView::staticClass(), [](objc::Class* c) {
            addMethod(c, sdk::updateConstraints, objc::implementation<&Gauge::buildConstraints>);
        });
        return cls;
    }

    // The counter goes up before the size check, so it tells how often the override ran even when
    // no constraints were made. Each run with a size adds a new set and leaves the earlier ones in
    // place.
    void buildConstraints() {
        objc::sendSuper(this, staticClass(), sdk::updateConstraints);
        ++updates;
        CGRect b = bounds();
        if (b.size.width <= 0 || b.size.height <= 0) return;
        // The two height constraints are kept in members so that a caller can change their
        // constants later without rebuilding. A rebuild points the members at new constraints
        // whose constants are 0 again.
        fillHeight = constrain(fill, NSLayoutAttributeHeight, nullptr, NSLayoutAttributeNotAnAttribute, 1, 0);
        labelHeight = constrain(label, NSLayoutAttributeHeight, nullptr, NSLayoutAttributeNotAnAttribute, 1, 0);
        // Four rows for each of the four subviews: both horizontal edges, and either bottom with
        // height or bottom with top, which is enough to fix a whole rectangle.
        std::vector<Ref<objc::Object>> all{
            fillHeight,
            constrain(fill, NSLayoutAttributeLeading, this, NSLayoutAttributeLeading),
            constrain(fill, NSLayoutAttributeTrailing, this, NSLayoutAttributeTrailing),
            constrain(fill, NSLayoutAttributeBottom, this, NSLayoutAttributeBottom),
            labelHeight,
            constrain(label, NSLayoutAttributeLeading, this, NSLayoutAttributeLeading),
            constrain(label, NSLayoutAttributeTrailing, this, NSLayoutAttributeTrailing),
            constrain(label, NSLayoutAttributeBottom, this, NSLayoutAttributeBottom),
            constrain(charging, NSLayoutAttributeLeading, this, NSLayoutAttributeLeading),
            constrain(charging, NSLayoutAttributeTrailing, this, NSLayoutAttributeTrailing),
            constrain(charging, NSLayoutAttributeBottom, this, NSLayoutAttributeBottom),
            constrain(charging, NSLayoutAttributeTop, this, NSLayoutAttributeTop),
            constrain(bolt, NSLayoutAttributeLeading, this, NSLayoutAttributeLeading),
            constrain(bolt, NSLayoutAttributeTrailing, this, NSLayoutAttributeTrailing),
            constrain(bolt, NSLayoutAttributeBottom, this, NSLayoutAttributeBottom, 0.8),
            constrain(bolt, NSLayoutAttributeTop, this, NSLayoutAttributeTop, 1.1),
        };
        send(this, sdk::addConstraints, NSArray::with(all).get());
    }

    // These must be set before the first layout pass, since buildConstraints uses all four views;
    // makeGauge does so.
    Ref<UIView> charging, fill, label, bolt;
    Ref<NSLayoutConstraint> fillHeight, labelHeight;
    int updates = 0;
};

// Sets up the subviews but makes no constraints; those wait for the first layout pass. The scale
// on the bolt changes its frame but not its bounds or centre, which is why the tests check them
// separately.
Ref<Gauge> makeGauge(CGRect frame) {
    Ref<Gauge> gauge = UIView::create<Gauge>(frame);
    gauge->charging = UIView::create(CGRectMake(0, 0, frame.size.width, frame.size.height));
    gauge->fill = UIView::create();
    gauge->label = UIView::create<UILabel>();
    gauge->bolt = UIView::create<UIImageView>();
    send(gauge->bolt, sdk::setTransform, CGAffineTransformMakeScale(0.7, 0.7));
    long index = 0;
    for (UIView* sub : {gauge->charging.get(), gauge->fill.get(), gauge->label.get(), gauge->bolt.get()}) {
        // Constraints place a view only when this flag is off; a view that keeps it on holds its
        // frame, as the sibling test shows.
        send(sub, sdk::setTranslatesAutoresizingMaskIntoConstraints, false);
        send(gauge, sdk::insertSubviewAtIndex, sub, index++);
    }
    return gauge;
}

} // namespace

TEST(Constraint, TheBatteryGaugesSixteenConstraintsSolveToItsFrames) {
    Ref<Gauge> gauge = makeGauge(CGRectMake(100, 100, 40, 80));
    send(gauge, sdk::layoutIfNeeded);
    // The first pass has built the constraints with both heights at 0. The constants set below
    // take effect at the next layout, without another run of updateConstraints.
    ASSERT_EQ(gauge->updates, 1);
    EXPECT_EQ(gauge->constraints().size(), 16u);
    send(gauge->fillHeight, sdk::setConstant, 40.0);
    send(gauge->labelHeight, sdk::setConstant, 80 * 0.25);
    send(gauge, sdk::layoutIfNeeded);

    // Bottom edges sit at 80, so a fill 40 high starts at 80 - 40 = 40, and a label 80 * 0.25 = 20
    // high starts at 60.
    expectRect(send(gauge->fill, sdk::frame), CGRectMake(0, 40, 40, 40));
    expectRect(send(gauge->label, sdk::frame), CGRectMake(0, 60, 40, 20));
    expectRect(send(gauge->charging, sdk::frame), CGRectMake(0, 0, 40, 80));
    // Top is 1.1 x 0 = 0 and bottom 0.8 x 80 = 64: bounds 40 x 64, and the
    // 0.7 scale shrinks the drawn frame around its centre.
    expectRect(send(gauge->bolt, sdk::bounds), CGRectMake(0, 0, 40, 64));
    EXPECT_EQ(send(gauge->bolt, sdk::center), CGPointMake(20, 32));
    // Width is 0.7 * 40 = 28, so the left edge is 20 - 14 = 6; height is 0.7 * 64 = 44.8, so the
    // top is 32 - 22.4 = 9.6.
    expectRect(send(gauge->bolt, sdk::frame), CGRectMake(6, 32 - 0.7 * 32, 28, 0.7 * 64));

    // A new size re-solves against the new bounds; constants stay.
    send(gauge, sdk::setFrame, CGRectMake(0, 0, 100, 200));
    send(gauge, sdk::layoutIfNeeded);
    // The fill keeps its constant of 40 and moves to 200 - 40 = 160, while the bolt's bottom
    // scales to 0.8 * 200 = 160.
    expectRect(send(gauge->fill, sdk::frame), CGRectMake(0, 160, 100, 40));
    expectRect(send(gauge->bolt, sdk::bounds), CGRectMake(0, 0, 100, 160));
    EXPECT_EQ(gauge->updates, 1);  // constraints are not rebuilt by a resize

    // Setting the flag makes the next layout run the override again. The old fill height of 40 is
    // still on the gauge beside the new one of 0.
    send(gauge, sdk::setNeedsUpdateConstraints);
    send(gauge, sdk::layoutIfNeeded);
    EXPECT_EQ(gauge->updates, 2);
    // The newer height constraint (constant 0) wins over the older one.
    expectRect(send(gauge->fill, sdk::frame), CGRectMake(0, 200, 100, 0));
}

TEST(Constraint, AGaugeWithNoSizeAddsNoConstraints) {
    Ref<Gauge> gauge = makeGauge(CGRectZero);
    send(gauge, sdk::layoutIfNeeded);
    // The override did run; it returned at the size check before making any constraint.
    EXPECT_EQ(gauge->updates, 1);
    EXPECT_TRUE(gauge->constraints().empty());
}

TEST(Constraint, SingleViewPlacements) {
    struct Case {
        const char* name;
        // A second attribute of NSLayoutAttributeNotAnAttribute makes the loop pass a null second
        // item, so the constant alone gives the size.
        std::vector<std::tuple<long, long, double, double>> rows;  // first attr, second attr, multiplier, constant
        CGRect expected;
    };
    const long none = NSLayoutAttributeNotAnAttribute;
    // Expected frames are in the parent's own 200 x 100 space. Bottom 0.25 * 100 = 25 less top 2 *
    // 0 + 5 = 5 gives height 20. Trailing 200 - 10 = 190 less width 100 gives x 90. Leading 10 and
    // centre 100 give a half width of 90, so 180. The lone right edge gives 200 - 7 = 193.
    Case cases[] = {
        {"centred with a fixed size",
         {{NSLayoutAttributeCenterX, NSLayoutAttributeCenterX, 1, 0}, {NSLayoutAttributeCenterY, NSLayoutAttributeCenterY, 1, 0},
          {NSLayoutAttributeWidth, none, 1, 20}, {NSLayoutAttributeHeight, none, 1, 10}},
         CGRectMake(90, 45, 20, 10)},
        {"a multiplier on Bottom is proportional, on Top it does nothing",
         {{NSLayoutAttributeLeft, NSLayoutAttributeLeft, 1, 0}, {NSLayoutAttributeRight, NSLayoutAttributeRight, 1, 0},
          {NSLayoutAttributeTop, NSLayoutAttributeTop, 2, 5}, {NSLayoutAttributeBottom, NSLayoutAttributeBottom, 0.25, 0}},
         CGRectMake(0, 5, 200, 20)},
        {"half the width from the trailing edge with an inset",
         {{NSLayoutAttributeWidth, NSLayoutAttributeWidth, 0.5, 0}, {NSLayoutAttributeTrailing, NSLayoutAttributeTrailing, 1, -10},
          {NSLayoutAttributeTop, NSLayoutAttributeTop, 1, 0}, {NSLayoutAttributeHeight, NSLayoutAttributeHeight, 1, -50}},
         CGRectMake(90, 0, 100, 50)},
        {"a leading edge and centre give the width",
         {{NSLayoutAttributeLeading, NSLayoutAttributeLeading, 1, 10}, {NSLayoutAttributeCenterX, NSLayoutAttributeCenterX, 1, 0},
          {NSLayoutAttributeBottom, NSLayoutAttributeBottom, 1, 0}, {NSLayoutAttributeHeight, none, 1, 30}},
         CGRectMake(10, 70, 180, 30)},
        {"an edge alone keeps the current size",
         {{NSLayoutAttributeRight, NSLayoutAttributeRight, 1, 0}},
         CGRectMake(193, 3, 7, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The origin of 50, 50 must not show in the results, because a child's frame is relative
        // to its parent's bounds.
        Ref<UIView> parent = UIView::create(CGRectMake(50, 50, 200, 100));
        // The last case relies on this starting frame: it fixes only the right edge, so y 3 and
        // size 7 x 9 carry over.
        Ref<UIView> child = UIView::create(CGRectMake(3, 3, 7, 9));
        send(child, sdk::setTranslatesAutoresizingMaskIntoConstraints, false);
        send(parent, sdk::addSubview, child.get());
        for (auto [first, second, multiplier, constant] : c.rows)
            send(parent, sdk::addConstraint, constrain(child, first, second == none ? nullptr : parent.get(), second, multiplier, constant).get());
        send(parent, sdk::layoutIfNeeded);
        expectRect(send(child, sdk::frame), c.expected);
    }
}

TEST(Constraint, SiblingsIntrinsicSizesAndWhatIsLeftAlone) {
    Ref<UIView> parent = UIView::create(CGRectMake(0, 0, 300, 100));
    Ref<UIView> left = UIView::create(CGRectMake(0, 0, 1, 1));
    Ref<UIImageView> right = UIView::create<UIImageView>(CGRectMake(0, 0, 1, 1));
    Ref<UIImage> image = UIImage::withCGImage(CGImage::createBlank(40, 20), 2);
    send(right, sdk::setImage, image.get());
    Ref<UIView> translating = UIView::create(CGRectMake(7, 7, 7, 7));
    for (UIView* v : std::initializer_list<UIView*>{left.get(), right.get(), translating.get()}) send(parent, sdk::addSubview, v);
    send(left, sdk::setTranslatesAutoresizingMaskIntoConstraints, false);
    send(right, sdk::setTranslatesAutoresizingMaskIntoConstraints, false);
    // Added out of order: the sibling's own placement comes later.
    send(parent, sdk::addConstraint, constrain(right, NSLayoutAttributeLeading, left, NSLayoutAttributeTrailing, 1, 8).get());
    send(parent, sdk::addConstraint, constrain(right, NSLayoutAttributeTop, left, NSLayoutAttributeTop).get());
    send(parent, sdk::addConstraint, constrain(left, NSLayoutAttributeLeading, parent, NSLayoutAttributeLeading, 1, 10).get());
    send(parent, sdk::addConstraint, constrain(left, NSLayoutAttributeTop, parent, NSLayoutAttributeTop, 1, 5).get());
    // The size constraints are held by the item itself, while the position ones are on the parent;
    // one layout of the parent has to use both.
    send(left, sdk::addConstraint, constrain(left, NSLayoutAttributeWidth, nullptr, NSLayoutAttributeNotAnAttribute, 1, 50).get());
    send(left, sdk::addConstraint, constrain(left, NSLayoutAttributeHeight, nullptr, NSLayoutAttributeNotAnAttribute, 1, 30).get());
    // This view still translates its autoresizing mask, so the width of 99 must not change its
    // frame.
    send(parent, sdk::addConstraint, constrain(translating, NSLayoutAttributeWidth, nullptr, NSLayoutAttributeNotAnAttribute, 1, 99).get());
    // A width of at most 5 contradicts the fixed 50. The frame below still comes out 50 wide, so
    // the inequality has no effect on the solution.
    auto inequality = send(NSLayoutConstraint::staticClass(),
                           sdk::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant, left.get(),
                           long(NSLayoutAttributeWidth), long(NSLayoutRelationLessThanOrEqual), nullptr,
                           long(NSLayoutAttributeNotAnAttribute), 1.0, 5.0);
    send(parent, sdk::addConstraint, inequality.get());
    send(parent, sdk::layoutIfNeeded);
    // The right view follows from this one: its leading edge is 10 + 50 + 8 = 68 and its top is
    // the same 5.
    expectRect(send(left, sdk::frame), CGRectMake(10, 5, 50, 30));
    // The image view's size is its image's, 20 x 10 points.
    expectRect(send(right, sdk::frame), CGRectMake(68, 5, 20, 10));
    expectRect(send(translating, sdk::frame), CGRectMake(7, 7, 7, 7));

    // Removing and deactivating take constraints out of the solution.
    Ref<NSLayoutConstraint> width = left->constraints()[0];
    // The first constraint on the left view is its width, added before its height. The local Ref
    // keeps the object alive while no view owns it, so it can be activated again.
    send(width, sdk::setActive, false);
    EXPECT_EQ(width->owner(), nullptr);
    send(width, sdk::setActive, true);
    EXPECT_EQ(width->owner(), left);  // no second item: it lives on the item
}
