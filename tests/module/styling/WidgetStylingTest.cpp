/*
 * Checks the styling of the host's widget cards, the buttons and footer below them, and the action
 * buttons behind a swiped notification. Most tests bring the host to the state they need, by
 * showing the Today page, adding a widget or swiping, advance it, and then look the views up by
 * class. The helpers repeat that search on every call, so a view that must be the same one later
 * is kept in a Ref.
 */
#include "StylingFixture.h"

#include "foundation/NSNumber.h"
#include "uikit/UIGestureRecognizer.h"

namespace {

using namespace styling_test;

const Message<void()> configureMaskIfNecessary{"_configureMaskIfNecessary"};
const Message<Ref<Object>()> background{"background"};
const Message<Ref<Object>(id)> initWithWidgetAttributedString{"initWithWidgetAttributedString:"};

class WidgetStyling : public StylingTest {
protected:
    UIView* card(int index) { return viewOfClass("WGWidgetShortLookView", nullptr, index); }
    UIView* footer() { return viewOfClass("WGWidgetListFooterView"); }
    Ref<Object> footerButton(const char* name) { return ivarOf(footer(), name); }

    // The long-press recognisers on a view.
    static std::vector<UILongPressGestureRecognizer*> longPresses(Object* view) {
        // The pointers found are not owned. They stay usable as long as the view keeps its
        // recognisers, so callers hold the view meanwhile.
        std::vector<UILongPressGestureRecognizer*> found;
        Ref<NSArray> all = send(view, sdk::gestureRecognizers);
        // A view without recognisers may have a null array, which is treated as an empty one.
        for (const Ref<Object>& recognizer : all ? all->items() : std::vector<Ref<Object>>{})
            if (auto* press = dynamic_cast<UILongPressGestureRecognizer*>(recognizer.get())) found.push_back(press);
        return found;
    }
    static void longPress(Object* view) {
        // Holds for 1 second, well over the 0.25 the module's recogniser asks for. Every
        // recogniser gets the press, so a second one on the same card would toggle it twice and
        // leave it unchanged.
        for (UILongPressGestureRecognizer* press : longPresses(view)) press->pressAndHold(CGPointMake(10, 10), 1.0);
    }
};

TEST_F(WidgetStyling, ALongPressTogglesOncePerPressHoweverOftenTheCardMoved) {
    host->settlePage(simhost::Page::Today);
    host->addWidget("Up Next");
    host->advance(1);
    Ref<Object> upNext = card(0);
    ASSERT_NE(upNext, nullptr);
    // Fetched before the card is taken out, since it has no superview afterwards. The Ref in
    // upNext keeps the card alive in between.
    Ref<UIView> list = send(upNext, sdk::superview);
    send(upNext, sdk::removeFromSuperview);
    send(list, sdk::addSubview, static_cast<UIView*>(upNext.get()));

    // Read after the card has gone back in, so a recogniser added by the second move would be
    // counted.
    std::vector<UILongPressGestureRecognizer*> presses = longPresses(upNext.get());
    ASSERT_EQ(presses.size(), 1u);  // the module's, in place of the host's own
    EXPECT_EQ(send(presses[0], sdk::minimumPressDuration), 0.25);
    EXPECT_EQ(send(presses[0], sdk::delegate), upNext);

    // The card starts collapsed: the first press opens it and the second closes it again.
    longPress(upNext.get());
    EXPECT_TRUE(send(upNext, isShowingMoreContent));
    longPress(upNext.get());
    EXPECT_FALSE(send(upNext, isShowingMoreContent));

    // Too short a press does not begin.
    presses[0]->pressAndHold(CGPointMake(10, 10), 0.1);
    // 0.1 seconds is under the minimum of 0.25, so the card stays closed as the second press left
    // it.
    EXPECT_FALSE(send(upNext, isShowingMoreContent));
}

TEST_F(WidgetStyling, StyleButtonsHaveOneSizeAndARoundedBackdropBehindEverything) {
    set("kQVLCellBlurCustomColor", "#102030:0.75");
    host->settlePage(simhost::Page::Today);
    host->advance(1);
    Ref<Object> edit = footerButton("_editButton");
    ASSERT_NE(edit, nullptr);
    // The answer does not depend on the size offered: 100 x 20 goes in and 359 x 48 comes out.
    EXPECT_EQ(send(edit, sdk::sizeThatFits, CGSizeMake(100, 20)), CGSizeMake(359, 48));

    // This host's buttons answer no backgroundView: the backdrop is the
    // module's own, at index 0.
    Ref<Object> backdrop = send(edit, background);
    ASSERT_TRUE(isKindOfName(backdrop.get(), "_UIBackdropView"));
    Ref<NSArray> subviews = send(edit, sdk::subviews);
    ASSERT_FALSE(subviews->items().empty());
    // Index 0 is the back of the subview order, so the title and everything else is drawn over the
    // backdrop.
    EXPECT_EQ(subviews->items()[0], backdrop);
    // Button and backdrop have the same radius of 13, and the backdrop clips to it, so its corners
    // do not stick out past the button's.
    EXPECT_EQ(send(send(backdrop, sdk::layer), sdk::cornerRadius), 13);
    EXPECT_TRUE(send(send(backdrop, sdk::layer), sdk::masksToBounds));
    EXPECT_EQ(send(send(edit, sdk::layer), sdk::cornerRadius), 13);
    EXPECT_NEAR(backgroundOf(send(backdrop, colorTintView).get())[3], 0.75, 1e-6);
    // The backdrop's frame is in the button's coordinates, so filling the button means matching
    // its bounds, not its frame.
    EXPECT_EQ(send(backdrop, sdk::frame), send(edit, sdk::bounds));

    // Later passes keep it, and the title fills the button.
    send(edit, configureBackgroundViewIfNecessary);
    send(edit, sdk::setNeedsLayout);
    send(edit, sdk::layoutIfNeeded);
    EXPECT_EQ(send(edit, background), backdrop);
    EXPECT_EQ(send(ivarOf(edit.get(), "_titleLabel"), sdk::frame), send(edit, sdk::bounds));
    // The button keeps its width as a number object, so it is unwrapped before the comparison.
    EXPECT_EQ(foundation::doubleOf(ivarOf(edit.get(), "_dimension").get()), send(edit, sdk::bounds).size.width);

    // A settings change reaches the backdrop's tint.
    set("kQVLCellBlurCustomColor", "#102030:0.25");
    // The same backdrop object is read again without a layout pass, so the new alpha of 0.25 was
    // put on it directly.
    EXPECT_NEAR(backgroundOf(send(backdrop, colorTintView).get())[3], 0.25, 1e-6);
}

// With the module on, the footer reports 56 points, 8 more than the height of a button. In the
// master switch test below it reports 100.
TEST_F(WidgetStyling, TheFooterIsLaidOutAnewAndTheAttributionLeftEmpty) {
    host->settlePage(simhost::Page::Today);
    host->addWidget("Stocks");
    host->advance(1);
    EXPECT_EQ(send(footer(), sdk::sizeThatFits, CGSizeMake(10, 10)), CGSizeMake(359, 56));
    // The frame differs from the size the footer asks for, which shows that the buttons follow its
    // real bounds: the edit button takes the width of 320 and keeps its own height of 48.
    send(footer(), sdk::setFrame, CGRectMake(0, 300, 320, 80));
    send(footer(), sdk::layoutIfNeeded);
    EXPECT_EQ(send(footerButton("_editButton"), sdk::frame), CGRectMake(0, 0, 320, 48));
    // The middle of a 320 x 80 footer, 320 / 2 = 160 and 80 / 2 = 40. The footer's own y of 300
    // does not enter, as centres are in its coordinates.
    EXPECT_EQ(send(footerButton("_newWidgetsButton"), sdk::center), CGPointMake(160, 40));

    Ref<Object> label = viewOfClass("UILabel", viewOfClass("WGWidgetAttributionView", card(0)));
    ASSERT_NE(label, nullptr);
    // The label is still there but empty; with the master switch off it reads like "Reminders ·
    // Widget".
    EXPECT_EQ(stringText(send(label, sdk::text).get()), "");
}

TEST_F(WidgetStyling, ActionButtonsKeepTheirBackdropsWhenOfferedACustomView) {
    set("kQVLCellBlurCustomColor", "#FF0000:0.5");
    host->notify("Messages", "Ada", "Lunch?", std::nullopt);
    // The action buttons are looked up after this swipe and the time that follows it, which bring
    // them into view.
    host->swipe(0);
    host->advance(1);
    Ref<Object> button = viewOfClass("NCNotificationListCellActionButton");
    ASSERT_NE(button, nullptr);
    // The host offered its own custom view when it revealed the button.
    Ref<Object> custom = send(button, customBackgroundView);
    ASSERT_TRUE(isKindOfName(custom.get(), "_UIBackdropView"));
    EXPECT_TRUE(isKindOfName(send(button, backgroundView).get(), "_UIBackdropView"));
    EXPECT_EQ(backgroundOf(send(custom, colorTintView).get()), (Rgba{1, 0, 0, 0.5}));

    Ref<UIView> offered = UIView::create();
    // An offer is turned away as on a banner: the backdrop stays in place and the offered view
    // gets no superview.
    send(button, setCustomBackgroundView, offered.get());
    EXPECT_EQ(send(button, customBackgroundView), custom);
    EXPECT_EQ(send(offered, sdk::superview), nullptr);
}

// The counterpart of the tests above. Sizes, backgrounds, overlays and the attribution go back to
// the host's, while the long press and the backdrops of the action buttons do not depend on the
// switch.
TEST_F(WidgetStyling, TheMasterSwitchLeavesTheHostsWidgetsButNotTheLongPressOrActionBackdrops) {
    set("kQVLEnabled", false);
    host->settlePage(simhost::Page::Today);
    host->addWidget("Reminders");
    host->notify("Mail", "Bob", "The report", std::nullopt);
    host->swipe(0);
    host->advance(1);

    // A footer built while the switch is off (the lock screen's own was
    // styled at load).
    Ref<UIView> freshFooter = UIView::createOfClass(objc_getClass("WGWidgetListFooterView"), CGRectMake(0, 0, 375, 100));
    Ref<Object> edit = ivarOf(freshFooter.get(), "_editButton");
    // The height is set here because the host's radius follows from it: half of 36 is the 18
    // expected below, where the module would give 13.
    send(edit, sdk::setFrame, CGRectMake(0, 0, 200, 36));
    send(edit, sdk::layoutIfNeeded);
    EXPECT_EQ(send(edit, sdk::sizeThatFits, CGSizeMake(100, 20)).height, 36);  // the host's pill
    EXPECT_EQ(send(edit, background), nullptr);
    EXPECT_TRUE(isKindOfName(ivarOf(edit.get(), "_backgroundView").get(), "NCMaterialView"));
    EXPECT_EQ(send(send(edit, sdk::layer), sdk::cornerRadius), 18);
    // This is the lock screen's own footer, built while the module was on. It answers 100 now, so
    // the switch is read when the size is asked for, not when the footer is built.
    EXPECT_EQ(send(footer(), sdk::sizeThatFits, CGSizeMake(10, 10)).height, 100);

    Ref<UIView> reminders = card(0);
    EXPECT_EQ(headerStrip(reminders.get()), (Rgba{1, 1, 1, 0.5}));
    EXPECT_TRUE(isKindOfName(send(reminders, backgroundView).get(), "NCMaterialView"));
    Ref<Object> label = viewOfClass("UILabel", viewOfClass("WGWidgetAttributionView", reminders.get()));
    EXPECT_EQ(stringText(send(label, sdk::text).get()), "Reminders · Widget");
    ASSERT_EQ(longPresses(reminders.get()).size(), 1u);
    EXPECT_EQ(send(longPresses(reminders.get())[0], sdk::minimumPressDuration), 0.25);

    Ref<Object> button = viewOfClass("NCNotificationListCellActionButton");
    EXPECT_TRUE(isKindOfName(send(button, backgroundView).get(), "_UIBackdropView"));
    EXPECT_TRUE(isKindOfName(send(button, customBackgroundView).get(), "_UIBackdropView"));
}

// A card goes through the same colouring as a banner, with the same settings, but does not answer
// activeTint as a banner does.
TEST_F(WidgetStyling, WidgetCardsAreColouredLikeBannersWithoutAnActiveTint) {
    set("kQVLCellHeadersColored", true);
    set("kQVLCellHeadersAlpha", 0.5);
    set("kQVLCellBackgroundColored", true);
    set("kQVLCellBackgroundAlpha", 0.25);
    host->settlePage(simhost::Page::Today);
    host->addWidget("Batteries");
    host->advance(1);
    Ref<Object> batteries = card(0);
    // The host picks the widget's icon, so the expected colour is asked of the card rather than
    // written down here.
    Rgba icon = rgbaOf(send(batteries, dominantColorForIcon));
    // Stops the test if there is no colour, as the values expected below would otherwise be built
    // from -1.
    ASSERT_NE(icon, kNoColor);
    EXPECT_EQ(headerStrip(batteries.get()), (Rgba{icon[0], icon[1], icon[2], 0.5}));
    EXPECT_EQ(bodyOverlay(batteries.get()), (Rgba{icon[0], icon[1], icon[2], 0.25}));
    EXPECT_FALSE(respondsTo(batteries.get(), Message<Ref<Object>()>{"activeTint"}));
    EXPECT_TRUE(isKindOfName(send(batteries, backgroundView).get(), "_UIBackdropView"));
}

} // namespace
