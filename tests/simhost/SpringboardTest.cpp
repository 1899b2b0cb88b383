/*
 * Sends a booted host the events a lock screen meets, such as notifications, page changes, screen
 * off and on, key presses, widgets and power changes, and reads the outcome from views, messages
 * and ivars. The fixture boots a new host for each test and lays it out once; after that a test
 * calls layout() itself where it needs views or frames that a pass brings up to date. Managers
 * reached through shared() are asked for again rather than kept. One test replaces a method of the
 * clock's class, and that replacement stays for the rest of the process, so it has to pass its
 * calls on. The icon test needs no host.
 */
#include "SpringboardFixture.h"

#include "foundation/NSString.h"
#include "simhost/springboard/LookViews.h"
#include "simhost/springboard/MaterialViews.h"
#include "simhost/springboard/NotificationList.h"
#include "simhost/springboard/Passcode.h"
#include "simhost/springboard/SBDashBoardViews.h"
#include "simhost/springboard/SBFLockScreenDateView.h"
#include "simhost/springboard/ScreenAndIdle.h"
#include "simhost/springboard/SpringboardSupport.h"
#include "simhost/springboard/Widgets.h"
#include "substrate/Hook.h"
#include "uikit/UIImage.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"

namespace sb = springboard::msg;
using objc::Ref;
using objc::send;

TEST_F(SpringboardHost, DashboardKeepsThePagesBehindTheThirdSubviewsBackground) {
    SBDashBoardView* view = dashboard()->dashBoardView();
    // The size checks are fatal because the lines after them index into these lists.
    ASSERT_GE(view->subviews().size(), 3u);
    const auto& container = view->subviews()[2]->subviews();
    ASSERT_GE(container.size(), 2u);
    EXPECT_EQ(container[0]->isa()->name(), "SBDashBoardBackgroundView");
    // The cast also checks the class: anything but a paged scroll view in second place gives null.
    // The background has to come first so that it lies behind the pages.
    auto* pages = dynamic_cast<SBPagedScrollView*>(container[1].get());
    ASSERT_NE(pages, nullptr);
    // The order fixes the page numbers: Today is 0 and Main is 1, the same numbers the page
    // control shows when a page settles.
    ASSERT_EQ(pages->pageViews().size(), 2u);
    EXPECT_EQ(pages->pageViews()[0]->isa()->name(), "SBDashBoardTodayPageView");
    EXPECT_EQ(pages->pageViews()[1]->isa()->name(), "SBDashBoardMainPageView");
    EXPECT_NE(find(pages->pageViews()[0].get(), "WATodayPadView"), nullptr);
    // The background asked its style for its amounts and applied them.
    EXPECT_GT(ivar<double>(container[0].get(), "_darkenValue"), 0);
    EXPECT_TRUE(send(SBLockScreenManager::shared(), sb::isLockScreenVisible));
    // Presenting asked for a vibrant clock with legibility settings of its own.
    EXPECT_TRUE(ivar<bool>(view, "_dateViewIsVibrant"));
    EXPECT_NE(send(send(dashboard()->dateView(), sb::legibilitySettings), sb::primaryColor), nullptr);
}

TEST_F(SpringboardHost, NotificationsComeAndGoWithTheListsContentFlag) {
    auto* list = dashboard()->notificationListViewController();
    Ref<objc::Object> scrollView = send(list, sb::notificationListScrollView);
    // The flag and the scroll view's alpha go together: false with 0 while the list is empty, true
    // with 1 once it has cells.
    EXPECT_FALSE(send(list, sb::hasContent));
    EXPECT_EQ(send(scrollView, sdk::alpha), 0.0);

    // The first text becomes the look's title, the second the primary label and the third the
    // secondary label, as the checks on cell 0 show.
    host().notify("Messages", "Anna", "Lunch at noon?", std::nullopt);
    host().notify("Mail", "Invoice", "Your invoice is ready", std::nullopt);
    layout();
    EXPECT_TRUE(send(list, sb::hasContent));
    EXPECT_EQ(send(scrollView, sdk::alpha), 1.0);
    ASSERT_EQ(list->listViewController()->cells().size(), 2u);

    // The cell's short look was configured by its own passes when laid out.
    auto* look = list->listViewController()->cells()[0]->shortLookView();
    EXPECT_EQ(stringText(send(look, sb::title).get()), "Messages");
    EXPECT_NE(send(look, sb::backgroundView), nullptr);
    EXPECT_NE(objc::object_getIvarObject(look, "_headerOverlayView"), nullptr);
    EXPECT_NE(objc::object_getIvarObject(look, "_mainOverlayView"), nullptr);
    Ref<objc::Object> content = send(look, sb::notificationContentView);
    EXPECT_EQ(stringText(send(send(content, sb::primaryLabel), sdk::text).get()), "Anna");
    EXPECT_EQ(stringText(send(send(content, sb::secondaryLabel), sdk::text).get()), "Lunch at noon?");
    // The list sits where its controller suggested, and the answers are kept.
    CGRect suggested = ivar<CGRect>(list, "_suggestedListViewFrame");
    // The frame was suggested by the list's controller. The dashboard's side keeps it in an ivar,
    // and the scroll view must have exactly that frame.
    EXPECT_EQ(send(scrollView, sdk::frame), suggested);
    EXPECT_EQ(ivar<long>(list, "_presentationPriority"), send(list, sb::presentationPriority));

    // No layout pass follows: clearing has to reset the flag, the alpha and the cells at once.
    host().clearNotifications();
    EXPECT_FALSE(send(list, sb::hasContent));
    EXPECT_EQ(send(scrollView, sdk::alpha), 0.0);
    EXPECT_TRUE(list->listViewController()->cells().empty());
}

TEST_F(SpringboardHost, ExpandAndSwipeBuildTheirViewsAndIgnoreUnknownIndices) {
    host().notify("Messages", "Anna", "Lunch at noon?", std::nullopt);
    // There is one notification, at index 0. An index past the end and a negative one must both be
    // ignored and build no view.
    host().expand(3);
    host().swipe(-1);
    layout();
    EXPECT_EQ(find(host().window(), "NCNotificationLongLookView"), nullptr);
    EXPECT_EQ(find(host().window(), "NCNotificationListCellActionButton"), nullptr);

    // Both act on the same notification, so the long look and the action buttons exist side by
    // side.
    host().expand(0);
    host().swipe(0);
    layout();
    UIView* longLook = find(host().window(), "NCNotificationLongLookView");
    ASSERT_NE(longLook, nullptr);
    for (const char* name : {"_headerClippingView", "_headerContentView", "_notificationContentView"})
        EXPECT_NE(objc::object_getIvarObject(longLook, name), nullptr) << name;
    // The message sits right below its title, not centred in the tall body.
    objc::Object* body = objc::object_getIvarObject(longLook, "_notificationContentView");
    CGRect title = send(objc::object_getIvarObject(body, "_primaryLabel"), sdk::frame);
    CGRect message = send(objc::object_getIvarObject(body, "_secondaryLabel"), sdk::frame);
    EXPECT_EQ(message.origin.y, CGRectGetMaxY(title));
    EXPECT_GT(message.size.height, 0);
    // Less than two title heights means the label fits its text. A label stretched over the whole
    // body would centre its text vertically and leave a gap below the title.
    EXPECT_LT(message.size.height, 2 * title.size.height);
    // Index 1 asks for the second button, so a swipe has to build at least two.
    UIView* button = find(host().window(), "NCNotificationListCellActionButton", 1);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(send(button, sb::backgroundView), nullptr);
    // The host offers each action a custom background above the standard one.
    Ref<objc::Object> custom = send(button, sb::customBackgroundView);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(button->subviews()[1], custom);

    // It is shown over a blur of the lock screen, which goes with it.
    const auto& shown = host().window()->subviews();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back().get(), longLook);
    EXPECT_EQ(shown[shown.size() - 2]->isa()->name(), "_UIBackdropView");
    EXPECT_EQ(send(shown[shown.size() - 2], sdk::frame), UIScreen::mainScreen()->bounds());

    // Collapsing has to take both views out of the window without waiting for a layout pass.
    host().collapse();
    EXPECT_EQ(find(host().window(), "NCNotificationLongLookView"), nullptr);
    for (const auto& view : host().window()->subviews()) EXPECT_NE(view->isa()->name(), "_UIBackdropView");
}

TEST_F(SpringboardHost, ABannersTextAreaExistsBeforeItsIconAndACardHasNone) {
    // Created with null settings and never given an icon or a text, so the content view must come
    // from the initialiser or on first request.
    Ref<objc::Object> banner =
        send(send(NCNotificationShortLookView::staticClass(), objc::msg::alloc), sb::initWithMaterialSettings, nullptr);
    Ref<objc::Object> content = send(banner, sb::notificationContentView);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->isa()->name(), "NCNotificationContentView");
    // The card must lack the method altogether; answering it with null would not do, since
    // respondsTo looks at the class and not at the reply.
    EXPECT_FALSE(objc::respondsTo(WGWidgetShortLookView::create(WGWidgetInfo::create("Weather").get(), "Weather").get(),
                                  sb::notificationContentView));

    // A backdrop fills the view it joins and follows its size.
    Ref<UIView> holder = UIView::create(CGRectMake(0, 0, 80, 40));
    // The backdrop is created without a frame, and no layout pass is asked for. It has to take 80
    // by 40 on joining the holder and 120 by 50 when the holder's frame is set.
    Ref<UIView> backdrop = UIView::create<_UIBackdropView>();
    send(holder, sdk::addSubview, backdrop.get());
    EXPECT_EQ(send(backdrop, sdk::frame), CGRectMake(0, 0, 80, 40));
    send(holder, sdk::setFrame, CGRectMake(0, 0, 120, 50));
    EXPECT_EQ(send(backdrop, sdk::frame), CGRectMake(0, 0, 120, 50));
}

TEST_F(SpringboardHost, SettlingOnTheTodayPageUpdatesThePageControlAndTheClock) {
    SBDashBoardViewController* controller = dashboard();
    SBFLockScreenDateView* dateView = controller->dateView();
    // After boot the main page is the settled one: the clock is fully opaque and its subtitle is
    // showing.
    EXPECT_EQ(send(dateView, sb::contentAlpha), 1.0);
    EXPECT_FALSE(send(dateView, sb::isSubtitleHidden));

    host().settlePage(simhost::Page::Today);
    // Settling on Today has to reach four places: the page control, the clock's subtitle, the pad
    // view and the status bar's time. Going back to Main undoes the first three, as checked below.
    EXPECT_EQ(send(controller, sb::lastSettledPageIndex), send(controller, sb::indexOfTodayPage));
    EXPECT_EQ(ivar<long>(dashboard()->dashBoardView()->pageControl(), "_currentPage"), 0);
    EXPECT_TRUE(send(dateView, sb::isSubtitleHidden));
    EXPECT_FALSE(send(controller->todayPageView()->padView(), sdk::isHidden));
    EXPECT_TRUE(ivar<bool>(controller, "_statusBarWantsTime"));

    host().settlePage(simhost::Page::Main);
    EXPECT_EQ(send(controller, sb::lastSettledPageIndex), 1);
    EXPECT_EQ(ivar<long>(dashboard()->dashBoardView()->pageControl(), "_currentPage"), 1);
    EXPECT_FALSE(send(dateView, sb::isSubtitleHidden));
    EXPECT_TRUE(send(controller->todayPageView()->padView(), sdk::isHidden));
}

namespace {
// Kept outside the test because the replacement is a plain function and cannot capture anything.
int contentAlphaCalls = 0;
// Filled by MSHookMessageEx with the implementation it replaces.
substrate::Slot<void(double, bool)> hostSetContentAlpha;
void countingSetContentAlpha(objc::id self, objc::SEL cmd, double alpha, bool subtitleVisible) {
    ++contentAlphaCalls;
    // The host's own implementation still has to run: the replacement outlives this test, and
    // without this call the clock would ignore each later change of its presentation.
    hostSetContentAlpha(self, cmd, alpha, subtitleVisible);
}
} // namespace

TEST_F(SpringboardHost, TheClocksPresentationGoesThroughItsMessage) {
    // A replacement installed now sees every later presentation.
    static bool hooked = substrate::MSHookMessageEx(SBFLockScreenDateView::staticClass(),
                                                    sb::setContentAlphaWithSubtitleVisible, &countingSetContentAlpha,
                                                    &hostSetContentAlpha);
    ASSERT_TRUE(hooked);
    // The replacement also counts calls made outside this test, so the count starts anew here.
    contentAlphaCalls = 0;
    host().settlePage(simhost::Page::Today);
    host().notify("Messages", "Anna", "Hi", std::nullopt);
    // Only a lower bound: the two events may present the clock more than once. What matters is
    // that the call goes through the message, where a replacement can see it.
    EXPECT_GE(contentAlphaCalls, 1);
    EXPECT_EQ(send(dashboard()->dateView(), sb::contentAlpha), 1.0);
}

TEST_F(SpringboardHost, ScreenOffAndOnTellTheLockScreenAndRestartTheIdleTimer) {
    SBManualIdleTimer* firstTimer = SBLockScreenManager::shared()->idleTimer();
    ASSERT_NE(firstTimer, nullptr);
    EXPECT_GT(send(firstTimer, sb::interval), 0.0);
    // Holds the first timer so that its memory cannot be reused. Otherwise a new timer could get
    // the same address, and the pointer comparison after screenOn() would fail although the timer
    // was replaced.
    Ref<SBManualIdleTimer> keep(firstTimer);

    host().screenOff();
    EXPECT_TRUE(send(dashboard(), sb::isInScreenOffMode));
    EXPECT_FALSE(send(SBBacklightController::shared(), sb::screenIsOn));

    host().screenOn();
    EXPECT_FALSE(send(dashboard(), sb::isInScreenOffMode));
    EXPECT_TRUE(send(SBBacklightController::shared(), sb::screenIsOn));
    // Turning the screen on gives the manager a new timer object instead of restarting the old
    // one.
    EXPECT_NE(SBLockScreenManager::shared()->idleTimer(), firstTimer);

    // A notification in the dark asks the screen controller for the display.
    host().screenOff();
    host().notify("Messages", "Anna", "Are you up?", std::nullopt);
    // The count is an absolute one, so it relies on no wake request having been made before; the
    // first screen off and on above must not add to it.
    EXPECT_EQ(ivar<long>(SBNCScreenController::shared(), "_wakeRequests"), 1);
    EXPECT_TRUE(send(SBBacklightController::shared(), sb::screenIsOn));
    // With the display already on nobody is asked.
    host().notify("Messages", "Anna", "Hello?", std::nullopt);
    EXPECT_EQ(ivar<long>(SBNCScreenController::shared(), "_wakeRequests"), 1);
}

TEST_F(SpringboardHost, KeypadShowsRingButtonsThatLightWhilePressed) {
    host().showPasscode();
    layout();
    UIView* keypad = find(host().window(), "SBUIPasscodeLockViewSimpleFixedDigitKeypad");
    ASSERT_NE(keypad, nullptr);
    EXPECT_NE(send(keypad, sdk::backgroundColor), nullptr);
    UIView* five = nullptr;
    // Asks for button 0, 1, 2 and so on until find() gives null. The choice goes by _digit, so the
    // order of the buttons in the keypad does not matter.
    for (int i = 0; UIView* button = find(keypad, "TPNumberPadButton", i); ++i)
        if (ivar<int>(button, "_digit") == 5) five = button;
    ASSERT_NE(five, nullptr);
    EXPECT_TRUE(ivar<bool>(five, "_blursBackground"));
    EXPECT_TRUE(ivar<bool>(five, "_usesOverlayBlendingForContents"));
    EXPECT_GT(send(find(five, "TPRevealingRingView"), sb::defaultRingStrokeWidth), 0.0);

    UIView* field = find(keypad, "SBUISimpleFixedDigitPasscodeEntryField");
    // Pressing only lights the button. The digit counts on release, so the field stays at 0
    // entered digits here and goes to 1 below.
    host().pressDigit(5);
    EXPECT_TRUE(send(five, sdk::isHighlighted));
    EXPECT_EQ(ivar<long>(field, "_enteredDigits"), 0);
    host().releaseDigit(5);
    EXPECT_FALSE(send(five, sdk::isHighlighted));
    EXPECT_EQ(ivar<long>(field, "_enteredDigits"), 1);
    // A release without a press enters nothing.
    host().releaseDigit(5);
    EXPECT_EQ(ivar<long>(field, "_enteredDigits"), 1);
}

TEST_F(SpringboardHost, LongPressTogglesAWidgetsExtraContent) {
    host().addWidget("Weather");
    host().addWidget("Calendar");
    layout();
    // The second card, for the widget added last. The same pointer is used to the end, so toggling
    // and layout must keep the card and not build another.
    UIView* card = find(host().window(), "WGWidgetShortLookView", 1);
    ASSERT_NE(card, nullptr);
    // Measured before the press, as the reference for the taller card.
    double compact = send(card, sdk::frame).size.height;

    host().longPressWidget(1);
    layout();
    EXPECT_TRUE(send(card, sb::isShowingMoreContent));
    EXPECT_GT(send(card, sdk::frame).size.height, compact);
    // The press must reach the widget at its index alone; the first card stays compact.
    EXPECT_FALSE(send(find(host().window(), "WGWidgetShortLookView", 0), sb::isShowingMoreContent));

    host().longPressWidget(1);
    // There are two widgets, so index 7 names none. It must neither fail nor switch a card back
    // on.
    host().longPressWidget(7);
    EXPECT_FALSE(send(card, sb::isShowingMoreContent));

    // The footer's buttons were configured by their own passes.
    UIView* footer = find(host().window(), "WGWidgetListFooterView");
    ASSERT_NE(footer, nullptr);
    EXPECT_NE(objc::object_getIvarObject(footer, "_editButton"), nullptr);
    EXPECT_NE(objc::object_getIvarObject(objc::object_getIvarObject(footer, "_newWidgetsButton"), "_backgroundView"),
              nullptr);
}

namespace {

// The rows a card shows: the visible labels of its content, lead and line
// joined.
std::vector<std::string> shownRows(UIView* card) {
    std::vector<std::string> rows;
    // The cast gives null both for an unset ivar and for an object that is no view; the card then
    // counts as showing no rows.
    auto* content = dynamic_cast<UIView*>(objc::object_getIvarObject(card, "_contentView").get());
    if (!content) return rows;
    const auto& labels = content->subviews();
    // Labels come in pairs, the lead and then its line. Comparing i + 1 with the size skips an odd
    // label at the end and also works for an empty list, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < labels.size(); i += 2) {
        auto* lead = dynamic_cast<UILabel*>(labels[i].get());
        auto* line = dynamic_cast<UILabel*>(labels[i + 1].get());
        // A row counts only if both labels are visible. Rows without room are hidden rather than
        // removed, which is why the labels' number alone would not do.
        if (lead && line && !lead->isHidden() && !line->isHidden())
            rows.push_back(lead->text()->utf8() + " " + line->text()->utf8());
    }
    return rows;
}

} // namespace

TEST_F(SpringboardHost, AWidgetCardShowsRowsOfItsOwnAsItsHeightAllows) {
    host().addWidget("Up Next");
    host().addWidget("Stocks");
    layout();
    UIView* card = find(host().window(), "WGWidgetShortLookView", 0);
    ASSERT_NE(card, nullptr);
    // The compact height has room for two rows; after the long press the same card shows five.
    EXPECT_EQ(shownRows(card), (std::vector<std::string>{"10:00 Standup, room 4", "12:30 Lunch with Ada"}));
    host().longPressWidget(0);
    layout();
    EXPECT_EQ(shownRows(card).size(), 5u);
    // A widget the host has no content for says so.
    EXPECT_EQ(shownRows(find(host().window(), "WGWidgetShortLookView", 1)), (std::vector<std::string>{" Nothing new"}));
}

TEST(ApplicationIcon, AGlyphOnTheColourLeavesTheCornersToTheColour) {
    CGImage* mail = springboard::applicationIcon("Mail")->cgImage();
    ASSERT_NE(mail, nullptr);
    // 40 pixels at scale 2 make an icon of 20 points.
    EXPECT_EQ(mail->width(), 40);
    // The point (3, 3) the banners sample, at scale 2, is the icon's colour;
    // the letter lies in the middle, in white.
    CGImage::Pixel colour = mail->pixel(6, 6);
    EXPECT_EQ(mail->pixel(0, 0), colour);
    // Two opposite corners must match the sampled pixel exactly, so neither the glyph nor a
    // rounded edge may reach them.
    EXPECT_EQ(mail->pixel(39, 39), colour);
    bool white = false;
    // Searches the middle 20 by 20 pixels and stops at the first fully opaque white one. A single
    // pixel is enough, as the glyph's blended edges would not match exactly.
    for (int y = 10; y < 30 && !white; ++y)
        for (int x = 10; x < 30 && !white; ++x) white = mail->pixel(x, y) == CGImage::Pixel{255, 255, 255, 255};
    EXPECT_TRUE(white) << "no glyph";
    // Another name, another colour; the same name, the same icon.
    EXPECT_NE(springboard::applicationIcon("Maps")->cgImage()->pixel(6, 6), colour);
    // Compares the objects and not their pixels: asking twice has to give one shared image.
    EXPECT_EQ(springboard::applicationIcon("Mail").get(), springboard::applicationIcon("Mail").get());
}

TEST_F(SpringboardHost, PowerChangesShowAndHideTheChargingView) {
    host().setBattery(0.5, simhost::BatteryState::Charging);
    EXPECT_FALSE(send(dashboard()->dashBoardView()->chargingView(), sdk::isHidden));
    // A full battery is still on power, so the view stays. The last step keeps the level at 0.6
    // and changes only the state, which alone has to hide it.
    host().setBattery(0.6, simhost::BatteryState::Full);
    EXPECT_FALSE(send(dashboard()->dashBoardView()->chargingView(), sdk::isHidden));
    host().setBattery(0.6, simhost::BatteryState::Unplugged);
    EXPECT_TRUE(send(dashboard()->dashBoardView()->chargingView(), sdk::isHidden));
}

TEST_F(SpringboardHost, DashboardConfiguresItsScrollSettingsWhenBuilt) {
    // Read right after boot, with no event sent, so the values must have been set while the
    // dashboard was built. The checks ask for positive values and leave the exact amounts open.
    auto* settings = dashboard()->scrollModifierSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_GT(send(settings, sb::maxScrollDistance), 0.0);
    EXPECT_TRUE(send(settings, sb::cancelScrollingIfTooMuchDrag));
    EXPECT_GT(send(settings, sb::accumulatedDragThresholdPercentage), 0.0);
}
