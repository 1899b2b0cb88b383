#include "LockScreenFixture.h"

#include <cmath>
#include <limits>

namespace {

using namespace objc;

const Message<Ref<Object>(double)> initWithInterval{"initWithInterval:"};
const Message<double()> interval{"interval"};
const Message<void(bool)> setInScreenOffMode{"setInScreenOffMode:"};
const Message<void(long)> turnOnScreenFullyWithBacklightSource{"turnOnScreenFullyWithBacklightSource:"};

class ScreenAndIdle : public LockScreenTest {
protected:
    double newTimerInterval(double asked) {
        Ref<Object> timer = send(send(objc_getClass("SBManualIdleTimer"), objc::msg::alloc), initWithInterval, asked);
        return send(timer, interval);
    }
};

TEST_F(ScreenAndIdle, IdleTimersGetTheDimDelayOfAtLeastThreeSeconds) {
    loadEnabled({});
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> cases[] = {{10, 10}, {1.5, 3}, {3, 3},  {2.999, 3}, {3.25, 3.25},
                                               {0, 3},   {-4, 3},  {inf, 3}, {-inf, 3},  {NAN, 3}};
    for (auto [delay, expected] : cases) {
        set("kQVLDimDelay", delay);
        EXPECT_EQ(newTimerInterval(8), expected) << "delay " << delay;
    }
    set("kQVLEnabled", false);
    EXPECT_EQ(newTimerInterval(8), 8);
    EXPECT_EQ(newTimerInterval(0.5), 0.5);
}

TEST_F(ScreenAndIdle, EveryScreenOffModeCallRecordsOffUntilTheNextFullDisplayOn) {
    loadEnabled({});
    set("kQVLEnabled", false);  // the records do not depend on it
    Ref<Object> lockScreen = hostObject("SBDashBoardViewController");
    Ref<Object> backlight = hostObject("SBBacklightController");
    takePosted();
    send(lockScreen, setInScreenOffMode, false);
    EXPECT_TRUE(storedFlag("kQVLScreenOff"));
    send(backlight, turnOnScreenFullyWithBacklightSource, 1L);  // the display is already on
    EXPECT_FALSE(storedFlag("kQVLScreenOff"));
    auto posts = takePosted();
    ASSERT_EQ(posts.size(), 2u);
    for (size_t i = 0; i < posts.size(); ++i) {
        EXPECT_EQ(posts[i].name, "kQVLScreenOffChanged");
        ASSERT_NE(userInfoOf(posts[i]), nullptr);
        EXPECT_EQ(foundation::boolOf(userInfoOf(posts[i])->get("kQVLScreenOff")), i == 0);
    }
}

} // namespace
