#include "LockScreenFixture.h"

#include "uikit/UIKitMessages.h"

namespace {

using namespace objc;

const Message<Ref<Object>()> callToActionLabel{"callToActionLabel"};
const Message<bool()> wantsTimeInStatusBar{"wantsTimeInStatusBar"};
const Message<bool()> shouldShowLockStatusBarTime{"shouldShowLockStatusBarTime"};
const Message<void(double)> setMaxScrollDistance{"setMaxScrollDistance:"};
const Message<double()> maxScrollDistance{"maxScrollDistance"};
const Message<void(double)> setAccumulatedDragThresholdPercentage{"setAccumulatedDragThresholdPercentage:"};
const Message<double()> accumulatedDragThresholdPercentage{"accumulatedDragThresholdPercentage"};

using DashboardChrome = LockScreenTest;

TEST_F(DashboardChrome, TheCallToActionLabelIsGoneOnlyWithBothSwitchesOn) {
    loadEnabled({{"kQVLCallToActionLabelDisabled", true}});
    Ref<UIView> page = viewOfClass("SBDashBoardMainPageView");
    EXPECT_EQ(send(page, callToActionLabel), nullptr);
    set("kQVLEnabled", false);
    EXPECT_NE(send(page, callToActionLabel), nullptr);
    set("kQVLEnabled", true);
    set("kQVLCallToActionLabelDisabled", false);
    EXPECT_NE(send(page, callToActionLabel), nullptr);
}

// The host shows the time in the status bar off the main page only.
TEST_F(DashboardChrome, StatusBarTimeRule) {
    loadEnabled({});
    struct Case {
        bool enabled, disabled, forced;
        simhost::Page page;
        bool expected;
    };
    const Case cases[] = {
        {true, true, true, simhost::Page::Today, false},   {true, true, false, simhost::Page::Today, false},
        {true, false, true, simhost::Page::Main, true},    {true, false, false, simhost::Page::Main, false},
        {true, false, false, simhost::Page::Today, true},  {false, true, true, simhost::Page::Today, true},
        {false, true, true, simhost::Page::Main, false},
    };
    Ref<Object> dashboard = hostObject("SBDashBoardViewController");
    for (const Case& c : cases) {
        set("kQVLEnabled", c.enabled);
        set("kQVLStatusBarTimeDisabled", c.disabled);
        set("kQVLStatusBarTimeForced", c.forced);
        host->settlePage(c.page);
        SCOPED_TRACE(testing::Message() << c.enabled << c.disabled << c.forced << (c.page == simhost::Page::Main));
        EXPECT_EQ(send(dashboard, wantsTimeInStatusBar), c.expected);
        EXPECT_EQ(send(dashboard, shouldShowLockStatusBarTime), c.expected);
    }
}

TEST_F(DashboardChrome, ScrollSettersReplaceWhateverTheHostAsksWhileEnabled) {
    loadEnabled({{"kQVLScrollSensitivity", 77.25}});
    Ref<Object> settings = hostObject("SBDashBoardScrollModifierSettings");
    for (double asked : {0.0, -5.0, 1e9}) {
        send(settings, setMaxScrollDistance, asked);
        EXPECT_EQ(send(settings, maxScrollDistance), 77.25);
        send(settings, setAccumulatedDragThresholdPercentage, asked);
        EXPECT_EQ(send(settings, accumulatedDragThresholdPercentage), 25.0);
    }
    set("kQVLEnabled", false);
    send(settings, setMaxScrollDistance, 12.0);
    EXPECT_EQ(send(settings, maxScrollDistance), 12.0);
    send(settings, setAccumulatedDragThresholdPercentage, 40.0);
    EXPECT_EQ(send(settings, accumulatedDragThresholdPercentage), 40.0);
}

int postsNamed(const std::vector<simhost::PostedNotification>& posts, const std::string& name) {
    int n = 0;
    for (auto& post : posts) n += post.name == name;
    return n;
}

TEST_F(DashboardChrome, TodayPageIsRecordedAndAnnouncedOnlyOnAChange) {
    loadEnabled({});
    host->notify("Messages", "Ada", "Lunch at one?", std::nullopt);
    takePosted();
    host->settlePage(simhost::Page::Today);
    EXPECT_TRUE(storedFlag("kQVLTodayViewVisible"));
    EXPECT_EQ(foundation::intOf(runtimeValue("kQVLState")), 4);
    host->settlePage(simhost::Page::Today);
    host->settlePage(simhost::Page::Today);
    auto posts = takePosted();
    EXPECT_EQ(postsNamed(posts, "kQVLTodayViewVisibleChanged"), 1);
    EXPECT_EQ(postsNamed(posts, "kQVLStateChanged"), 1);

    // Switched off while on the today page, the flag keeps its value.
    set("kQVLEnabled", false);
    host->settlePage(simhost::Page::Main);
    EXPECT_TRUE(storedFlag("kQVLTodayViewVisible"));
    EXPECT_EQ(postsNamed(takePosted(), "kQVLTodayViewVisibleChanged"), 0);
    set("kQVLEnabled", true);
    host->settlePage(simhost::Page::Main);
    EXPECT_FALSE(storedFlag("kQVLTodayViewVisible"));
    EXPECT_EQ(foundation::intOf(runtimeValue("kQVLState")), 1);
}

} // namespace
