// The layout passes visit only marked views: these tests look for marks
// that get lost (a view that needs layout but is never laid out), for
// views laid out twice or out of order, and for passes that break when
// the tree changes under them.

#include "uikit/UIKitMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using objc::Ref;
using objc::send;

namespace {

// Views that log "L<tag>" from layoutSubviews and "U<tag>" from
// updateConstraints, then run what a test gave for their tag.
struct Log {
    std::vector<std::string> entries;
    std::map<long, std::function<void()>> onLayout, onUpdate;
};
Log* current = nullptr;

void record(objc::id self, char what, std::map<long, std::function<void()>>& actions) {
    long tag = send(self, sdk::tag);
    current->entries.push_back(what + std::to_string(tag));
    if (auto it = actions.find(tag); it != actions.end()) it->second();
}

objc::Class* loggingView() {
    static objc::Class* cls = [] {
        objc::Class* c = objc::Class::define("TestLayoutPassView", UIView::staticClass());
        addMethod(c, sdk::layoutSubviews, +[](objc::id self, objc::SEL) { record(self, 'L', current->onLayout); });
        addMethod(c, sdk::updateConstraints, +[](objc::id self, objc::SEL) { record(self, 'U', current->onUpdate); });
        return c;
    }();
    return cls;
}

struct LayoutPass : ::testing::Test {
    LayoutPass() { current = &log; }
    ~LayoutPass() override { current = nullptr; }

    Ref<UIView> view(long tag, UIView* parent = nullptr) {
        Ref<UIView> made = UIView::createOfClass(loggingView(), CGRectMake(0, 0, 10, 10));
        send(made, sdk::setTag, tag);
        if (parent) send(parent, sdk::addSubview, made.get());
        views[tag] = made.get();
        return made;
    }
    // The window's pass, as at the end of a run-loop turn; answers what it
    // logged.
    std::vector<std::string> pass() {
        log.entries.clear();
        send(window, sdk::layoutIfNeeded);
        return log.entries;
    }
    void mark(long tag) { send(views.at(tag), sdk::setNeedsLayout); }

    Log log;
    std::map<long, UIView*> views;
    Ref<UIWindow> window = UIView::create<UIWindow>(CGRectMake(0, 0, 100, 100));
};

using Entries = std::vector<std::string>;

// window: 1 [2 [4, 5], 3]
struct Tree : LayoutPass {
    Tree() {
        Ref<UIView> one = view(1, window.get());
        Ref<UIView> two = view(2, one.get());
        view(4, two.get());
        view(5, two.get());
        view(3, one.get());
        pass();
    }
};

TEST_F(Tree, AMarkDeepInTheTreeReachesThePassAndNothingElseIsLaidOut) {
    EXPECT_EQ(pass(), Entries{});
    mark(5);
    EXPECT_EQ(pass(), Entries{"L5"});
    mark(3);
    mark(4);
    EXPECT_EQ(pass(), (Entries{"L4", "L3"}));  // tree order, not the order marked
    send(views.at(5), sdk::setNeedsUpdateConstraints);
    send(views.at(3), sdk::setNeedsUpdateConstraints);
    send(views.at(2), sdk::setNeedsUpdateConstraints);
    EXPECT_EQ(pass(), (Entries{"U5", "U2", "U3"}));  // bottom-up
    EXPECT_EQ(pass(), Entries{});
}

TEST_F(Tree, ASubtreeBuiltAwayFromTheWindowBringsItsPendingWorkAlong) {
    // Made outside the window: all three still need both passes.
    Ref<UIView> six = view(6);
    view(8, view(7, six.get()).get());
    send(views.at(3), sdk::addSubview, six.get());
    EXPECT_EQ(pass(), (Entries{"U8", "U7", "U6", "L3", "L6", "L7", "L8"}));

    // Laid out on its own, then one deep view marked before it moves in.
    Ref<UIView> nine = view(9);
    view(11, view(10, nine.get()).get());
    send(nine, sdk::layoutIfNeeded);
    mark(11);
    send(views.at(4), sdk::addSubview, nine.get());
    EXPECT_EQ(pass(), (Entries{"L4", "L11"}));
}

// What a view marks while it lays out is laid out in the same pass when the
// pass has yet to come to it, else in the next one.
TEST_F(Tree, MarksMadeDuringAPassAreLaidOutOnceInTreeOrder) {
    struct Case {
        const char* name;
        long marked;
        Entries first, second;
    };
    for (const Case& c : {Case{"a later sibling", 3, {"L2", "L3"}, {}},
                          Case{"its own subview", 5, {"L2", "L5"}, {}},
                          Case{"its superview", 1, {"L2"}, {"L1"}},
                          Case{"itself", 2, {"L2"}, {"L2"}}}) {
        SCOPED_TRACE(c.name);
        bool armed = true;
        log.onLayout[2] = [&] {
            if (std::exchange(armed, false)) mark(c.marked);
        };
        mark(2);
        EXPECT_EQ(pass(), c.first);
        EXPECT_EQ(pass(), c.second);
        EXPECT_EQ(pass(), Entries{});
    }
}

TEST_F(Tree, ConstraintUpdatesMarkedDuringTheirPassKeepBottomUpOrder) {
    // A subview asking for its superview's update gets it in this pass; a
    // superview asking for a subview's gets it in the next.
    log.onUpdate[4] = [&] { send(views.at(2), sdk::setNeedsUpdateConstraints); };
    log.onUpdate[1] = [&] { send(views.at(3), sdk::setNeedsUpdateConstraints); };
    send(views.at(4), sdk::setNeedsUpdateConstraints);
    send(views.at(1), sdk::setNeedsUpdateConstraints);
    EXPECT_EQ(pass(), (Entries{"U4", "U2", "U1"}));
    log.onUpdate.clear();
    EXPECT_EQ(pass(), Entries{"U3"});
}

// The subviews change while the pass walks them: it goes on over them as
// they were when it began, and what it did not reach comes next pass.
TEST_F(LayoutPass, SubviewsChangingUnderThePassLoseNothingAndFreeNothingInUse) {
    struct Case {
        const char* name;
        std::function<void(LayoutPass&)> change;  // run from 2's layoutSubviews
        Entries first, second;
    };
    const std::vector<Case> cases{
        {"the view removes itself, dropping its last owner",
         [](LayoutPass& t) { send(t.views.at(2), sdk::removeFromSuperview); }, {"L1", "L2", "L3", "L4"}, {"L1"}},
        {"the view removes the marked sibling after it",
         [](LayoutPass& t) { send(t.views.at(3), sdk::removeFromSuperview); }, {"L1", "L2", "L3", "L4"}, {"L1"}},
        {"a marked view is added before it",
         [](LayoutPass& t) { send(t.views.at(1), sdk::insertSubviewAtIndex, t.view(9).get(), 0L); }, {"L1", "L2", "L3", "L4"},
         {"U9", "L1", "L9"}},
        {"a marked view is added after it",
         [](LayoutPass& t) { send(t.views.at(1), sdk::addSubview, t.view(9).get()); }, {"L1", "L2", "L3", "L4"},
         {"U9", "L1", "L9"}},
        {"the sibling after it moves in front",
         [](LayoutPass& t) { send(t.views.at(1), sdk::sendSubviewToBack, t.views.at(3)); }, {"L1", "L2", "L3", "L4"}, {"L1"}},
        {"the subviews are swapped",
         [](LayoutPass& t) { send(t.views.at(1), sdk::exchangeSubviewAtIndexWithSubviewAtIndex, 0L, 2L); },
         {"L1", "L2", "L3", "L4"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views.clear();
        // window: 1 [2, 3, 4], only 1 holding them.
        Ref<UIView> one = view(1, window.get());
        for (long tag : {2, 3, 4}) view(tag, one.get());
        send(one, sdk::updateConstraintsIfNeeded);
        bool armed = true;
        log.onLayout[2] = [&] {
            if (std::exchange(armed, false)) c.change(*this);
        };
        EXPECT_EQ(pass(), c.first);
        EXPECT_EQ(pass(), c.second);
        EXPECT_EQ(pass(), Entries{});
        send(one, sdk::removeFromSuperview);
    }
}

TEST_F(LayoutPass, ManySubviewsMarkedAtOnceAreAllLaidOutInOrder) {
    // window: 1 [2 ... 41]; more marked subviews than a view lists by name.
    Ref<UIView> one = view(1, window.get());
    Entries all;
    for (long tag = 2; tag <= 41; ++tag) {
        view(tag, one.get());
        all.push_back("L" + std::to_string(tag));
    }
    pass();
    for (long tag = 41; tag >= 2; --tag) mark(tag);
    EXPECT_EQ(pass(), all);
    mark(41), mark(3), mark(20);
    EXPECT_EQ(pass(), (Entries{"L3", "L20", "L41"}));
    // The first one marks all the others while it lays out: the list of
    // marked subviews overflows in the middle of the pass.
    bool armed = true;
    log.onLayout[2] = [&] {
        if (std::exchange(armed, false))
            for (long tag = 3; tag <= 41; ++tag) mark(tag);
    };
    mark(2);
    EXPECT_EQ(pass(), all);
    EXPECT_EQ(pass(), Entries{});
}

TEST_F(LayoutPass, LayoutIfNeededDuringAPassLaysOutWhatThePassHasYetToReach) {
    // window: 1 [2 [4, 5], 3]. While 4 lays out it asks 1 for its layout:
    // 5 and 3 are laid out within that call, once.
    Ref<UIView> one = view(1, window.get());
    Ref<UIView> two = view(2, one.get());
    view(4, two.get());
    view(5, two.get());
    view(3, one.get());
    log.onLayout[4] = [&] {
        log.entries.push_back("(");
        send(one, sdk::layoutIfNeeded);
        log.entries.push_back(")");
    };
    EXPECT_EQ(pass(), (Entries{"U4", "U5", "U2", "U3", "U1", "L1", "L2", "L4", "(", "L5", "L3", ")"}));
    EXPECT_EQ(pass(), Entries{});
}

} // namespace
