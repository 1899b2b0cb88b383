/*
 * Checks how views are ordered, owned and told about changes as they are added, moved and removed,
 * along with what they look up through their parents: the next responder and the tint colour.
 * Views carry numeric tags, so an order of subviews can be compared as a plain list of numbers.
 * For callbacks, a runtime subclass writes lines to a journal that the fixture owns and publishes
 * through a global pointer, and the test compares the whole sequence.
 */
#include "uikit/UIKitMessages.h"
#include "../objc/FreshClass.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using objc::Ref;
using objc::send;

namespace {

// Points at the running fixture's lines and is null between tests. The callbacks below write
// through it unchecked, so views of the journal class may only be moved while a ViewHierarchy test
// runs.
std::vector<std::string>* journal = nullptr;

// A view is named by its tag and null by "nil". A view that was given no tag, such as the window
// in the callback test, shows up as "0".
std::string nameOf(objc::id view) { return view ? std::to_string(send(view, sdk::tag)) : "nil"; }

// A runtime subclass whose hierarchy callbacks write to the journal, as a
// host class overriding them would.
objc::Class* journalViewClass() {
    // The class is defined on the first call and reused, so its name is registered once however
    // many tests ask for it.
    static objc::Class* cls = [] {
        objc::Class* c = objc::Class::define("TestJournalView", UIView::staticClass());
        addMethod(c, sdk::willMoveToSuperview, +[](objc::id self, objc::SEL, UIView* to) {
            journal->push_back(nameOf(self) + " willMoveToSuperview " + nameOf(to));
        });
        addMethod(c, sdk::didMoveToSuperview, +[](objc::id self, objc::SEL) { journal->push_back(nameOf(self) + " didMoveToSuperview"); });
        addMethod(c, sdk::willMoveToWindow, +[](objc::id self, objc::SEL, UIWindow* to) {
            journal->push_back(nameOf(self) + " willMoveToWindow " + (to ? "window" : "nil"));
        });
        addMethod(c, sdk::didMoveToWindow, +[](objc::id self, objc::SEL) { journal->push_back(nameOf(self) + " didMoveToWindow"); });
        addMethod(c, sdk::didAddSubview, +[](objc::id self, objc::SEL, UIView* sub) {
            journal->push_back(nameOf(self) + " didAddSubview " + nameOf(sub));
        });
        addMethod(c, sdk::willRemoveSubview, +[](objc::id self, objc::SEL, UIView* sub) {
            journal->push_back(nameOf(self) + " willRemoveSubview " + nameOf(sub));
        });
        return c;
    }();
    return cls;
}

Ref<UIView> tagged(long tag, objc::Class* cls = UIView::staticClass()) {
    Ref<UIView> view = UIView::createOfClass(cls);
    send(view, sdk::setTag, tag);
    return view;
}

// Lists the tags in the order the parent keeps its subviews, back to front.
std::vector<long> tags(UIView* view) {
    std::vector<long> out;
    for (const auto& sub : view->subviews()) out.push_back(sub->tag());
    return out;
}

class ViewHierarchy : public ::testing::Test {
protected:
    // A test's local views are destroyed when its body ends, which is before TearDown, so
    // callbacks set off by their destruction still find a journal.
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> lines;
};

} // namespace

// Every way of placing a view among four siblings tagged 1 to 4: a view
// from outside (5), one of the siblings moved, and a neighbour that is no
// subview (9).
TEST_F(ViewHierarchy, InsertionAndReorderingKeepThePlatformOrder) {
    enum class Op { AtIndex, Below, Above, ToFront, ToBack, Exchange };
    // One placement and the order expected after it. When a sibling is moved, the index counts
    // positions with that sibling already taken out: moving 1 to index 2 in 1, 2, 3, 4 leaves 2,
    // 3, 4 and then gives 2, 3, 1, 4.
    struct Case {
        const char* what;
        Op op;
        long view;   // the tag of the view placed; for Exchange the first index
        long other;  // the neighbour's tag, or the index
        std::vector<long> order;
    } cases[] = {
        {"a new view at the start", Op::AtIndex, 5, 0, {5, 1, 2, 3, 4}},
        {"a new view past the end appends", Op::AtIndex, 5, 99, {1, 2, 3, 4, 5}},
        {"a negative index is the start", Op::AtIndex, 5, -1, {5, 1, 2, 3, 4}},
        {"a sibling moved to an index", Op::AtIndex, 1, 2, {2, 3, 1, 4}},
        {"a new view above", Op::Above, 5, 2, {1, 2, 5, 3, 4}},
        {"above, from below its new neighbour", Op::Above, 1, 3, {2, 3, 1, 4}},
        {"above, from right below it", Op::Above, 2, 3, {1, 3, 2, 4}},
        {"above, from above its new neighbour", Op::Above, 4, 1, {1, 4, 2, 3}},
        {"above where it already is", Op::Above, 3, 2, {1, 2, 3, 4}},
        {"above a view that is no subview appends", Op::Above, 1, 9, {2, 3, 4, 1}},
        {"a new view below", Op::Below, 5, 3, {1, 2, 5, 3, 4}},
        {"below, from below its new neighbour", Op::Below, 1, 3, {2, 1, 3, 4}},
        {"below where it already is", Op::Below, 1, 2, {1, 2, 3, 4}},
        {"below, from above its new neighbour", Op::Below, 4, 1, {4, 1, 2, 3}},
        {"below, from right above it", Op::Below, 3, 2, {1, 3, 2, 4}},
        {"below a view that is no subview appends", Op::Below, 5, 9, {1, 2, 3, 4, 5}},
        {"brought to the front", Op::ToFront, 2, 0, {1, 3, 4, 2}},
        {"sent to the back", Op::ToBack, 3, 0, {3, 1, 2, 4}},
        {"only a subview is brought to the front", Op::ToFront, 5, 0, {1, 2, 3, 4}},
        {"only a subview is sent to the back", Op::ToBack, 5, 0, {1, 2, 3, 4}},
        {"two indices exchanged", Op::Exchange, 0, 3, {4, 2, 3, 1}},
        {"an index out of range exchanges nothing", Op::Exchange, 1, 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Ref<UIView> parent = tagged(0);
        std::map<long, Ref<UIView>> views;
        // All six views exist in each case, but only 1 to 4 are added. That leaves 5 as the
        // newcomer and 9 as the neighbour that is no subview. The map keeps them alive whatever
        // the operation does.
        for (long tag : {1, 2, 3, 4, 5, 9}) views[tag] = tagged(tag);
        for (long tag : {1, 2, 3, 4}) send(parent, sdk::addSubview, views[tag].get());
        // These look the view up only when called, since the fields are not tags in every case. An
        // index such as 99, or the 0 of an exchange, has no entry in the map, and at() would
        // throw.
        auto view = [&] { return views.at(c.view).get(); };
        auto other = [&] { return views.at(c.other).get(); };
        switch (c.op) {
        case Op::AtIndex: send(parent, sdk::insertSubviewAtIndex, view(), c.other); break;
        case Op::Below: send(parent, sdk::insertSubviewBelowSubview, view(), other()); break;
        case Op::Above: send(parent, sdk::insertSubviewAboveSubview, view(), other()); break;
        case Op::ToFront: send(parent, sdk::bringSubviewToFront, view()); break;
        case Op::ToBack: send(parent, sdk::sendSubviewToBack, view()); break;
        case Op::Exchange: send(parent, sdk::exchangeSubviewAtIndexWithSubviewAtIndex, c.view, c.other); break;
        }
        EXPECT_EQ(tags(parent), c.order) << c.what;
        // A move must leave the parent link intact as well as the order, so each remaining subview
        // is asked for its superview.
        for (const auto& sub : parent->subviews()) EXPECT_EQ(sub->superview(), parent) << c.what;
    }
}

TEST_F(ViewHierarchy, RemovedViewsLeaveTheTreeAndNoViewJoinsItsOwnDescendant) {
    Ref<UIView> parent = tagged(0);
    Ref<UIView> a = tagged(1), c = tagged(3);
    send(parent, sdk::addSubview, a.get());
    send(parent, sdk::addSubview, c.get());
    // The test still holds a reference, so the removed view stays alive and can be asked for its
    // superview below.
    send(a, sdk::removeFromSuperview);
    EXPECT_EQ(tags(parent), (std::vector<long>{3}));
    EXPECT_EQ(send(a, sdk::superview), nullptr);
    EXPECT_EQ(send(parent, sdk::viewWithTag, 3L), c);
    EXPECT_EQ(send(parent, sdk::viewWithTag, 1L), nullptr);
    // c is already inside parent, so this would close a loop. The message must change nothing:
    // parent stays without a superview and c without subviews.
    send(c, sdk::addSubview, parent.get());
    EXPECT_EQ(send(parent, sdk::superview), nullptr);
    EXPECT_EQ(tags(c), (std::vector<long>{}));
}

TEST_F(ViewHierarchy, ParentHoldsChildrenStronglyAndChildrenHoldTheParentWeakly) {
    // Watches the child without owning it, so it tells when the last strong reference has gone.
    objc::Weak<UIView> child;
    Ref<UIView> survivor = tagged(2);
    {
        Ref<UIView> parent = tagged(0);
        {
            // The inner block drops the test's own reference at its end, leaving the parent as the
            // child's sole owner.
            Ref<UIView> made = tagged(1);
            send(parent, sdk::addSubview, made.get());
            child = made;
        }
        EXPECT_FALSE(child.expired());
        send(parent, sdk::addSubview, survivor.get());
    }
    // The parent went with the outer block and took the child with it. The survivor has an owner
    // here, so it lives on and must report no superview rather than a parent that is gone.
    EXPECT_TRUE(child.expired());
    EXPECT_EQ(send(survivor, sdk::superview), nullptr);
}

TEST_F(ViewHierarchy, MoveCallbacksGoThroughTheRuntimeInThePlatformsOrder) {
    // The window is a plain UIWindow, not of the journal class, so its own didAddSubview leaves no
    // line in the lists below.
    Ref<UIWindow> window = UIView::create<UIWindow>(CGRectMake(0, 0, 100, 100));
    Ref<UIView> parent = tagged(1, journalViewClass());
    Ref<UIView> child = tagged(2, journalViewClass());
    send(parent, sdk::addSubview, child.get());
    // The parent is in no window yet, so the child gets no window callbacks here.
    EXPECT_EQ(lines, (std::vector<std::string>{"2 willMoveToSuperview 1", "2 didMoveToSuperview", "1 didAddSubview 2"}));

    lines.clear();
    send(window, sdk::addSubview, parent.get());
    // Both views hear that they will move to the window, the parent first, before either hears
    // that it did. The parent's didMoveToSuperview closes the sequence, after the window callbacks
    // of the whole subtree.
    EXPECT_EQ(lines, (std::vector<std::string>{"1 willMoveToSuperview 0", "1 willMoveToWindow window", "2 willMoveToWindow window",
                                              "1 didMoveToWindow", "2 didMoveToWindow", "1 didMoveToSuperview"}));
    EXPECT_EQ(send(child, sdk::window), window);

    lines.clear();
    send(child, sdk::removeFromSuperview);
    // The child hears both "will" messages before its old parent gets willRemoveSubview, and
    // afterwards the window callback again comes ahead of the superview one.
    EXPECT_EQ(lines, (std::vector<std::string>{"2 willMoveToSuperview nil", "2 willMoveToWindow nil", "1 willRemoveSubview 2",
                                              "2 didMoveToWindow", "2 didMoveToSuperview"}));
    EXPECT_EQ(send(child, sdk::window), nullptr);
}

TEST_F(ViewHierarchy, NextResponderIsTheOwningControllerElseTheSuperview) {
    Ref<UIView> root = tagged(0);
    Ref<UIView> plain = tagged(1);
    auto controller = objc::static_ref_cast<UIViewController>(objc::allocInit(UIViewController::staticClass()));
    // Asking for the view makes the controller load it, and that ties the two together for the
    // responder chain: owned leads to controller, controller to root, and root, having no
    // superview, to null.
    Ref<UIView> owned = send(controller, sdk::view);
    send(root, sdk::addSubview, plain.get());
    send(root, sdk::addSubview, owned.get());
    EXPECT_EQ(send(plain, sdk::nextResponder), root);
    EXPECT_EQ(send(owned, sdk::nextResponder), controller);
    EXPECT_EQ(send(controller, sdk::nextResponder), root);
    EXPECT_EQ(send(root, sdk::nextResponder), nullptr);
}

TEST_F(ViewHierarchy, TintColourIsInheritedUntilAViewSetsItsOwn) {
    Ref<UIView> root = tagged(0), middle = tagged(1), leaf = tagged(2);
    send(root, sdk::addSubview, middle.get());
    send(middle, sdk::addSubview, leaf.get());
    Ref<UIColor> systemTint = send(leaf, sdk::tintColor);
    ASSERT_TRUE(systemTint);
    EXPECT_NEAR(systemTint->blue(), 1.0, 1e-9);
    Ref<UIColor> red = UIColor::rgb(1, 0, 0, 1);
    send(root, sdk::setTintColor, red.get());
    // The middle view has no tint of its own yet, so the leaf's lookup passes through it to the
    // root. Once the middle is set to green, the search stops there and the root stays red.
    EXPECT_EQ(send(leaf, sdk::tintColor), red);
    Ref<UIColor> green = UIColor::rgb(0, 1, 0, 1);
    send(middle, sdk::setTintColor, green.get());
    EXPECT_EQ(send(leaf, sdk::tintColor), green);
    EXPECT_EQ(send(root, sdk::tintColor), red);
}

TEST_F(ViewHierarchy, AReplacedSetterSeesTheCallsPlatformCodeMakes) {
    // sizeToFit sets the frame through the message, so a replacement of
    // setFrame: on a subclass sees it.
    static int framesSeen;
    framesSeen = 0;
    // Static so that the capture-free lambda below can name it. The super call needs the class
    // that defines the replacement, as its lookup has to start above that class.
    static objc::Class* cls;
    cls = freshClass("TestFrameCountingView", UIView::staticClass());
    addMethod(cls, sdk::setFrame, +[](objc::id self, objc::SEL, CGRect rect) {
        ++framesSeen;
        // Passing the rectangle on is what stores the frame; counting alone would leave the view
        // without the size checked at the end.
        objc::sendSuper(self, cls, sdk::setFrame, rect);
    });
    // A fixed answer, whatever size is offered, so the result of sizeToFit is known in advance: 30
    // by 20 at the unchanged origin (5, 5).
    addMethod(cls, sdk::sizeThatFits, +[](objc::id, objc::SEL, CGSize) { return CGSize{30, 20}; });
    Ref<UIView> view = UIView::createOfClass(cls, CGRectMake(5, 5, 1, 1));
    EXPECT_EQ(framesSeen, 1);  // initWithFrame:
    send(view, sdk::sizeToFit);
    EXPECT_EQ(framesSeen, 2);
    EXPECT_EQ(send(view, sdk::frame), CGRectMake(5, 5, 30, 20));
}
