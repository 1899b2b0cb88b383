// The host's lifecycles and the moments it calls: unlocking and locking
// again, media views that come and go with the controls, and the messages
// the host sends at those moments, seen through replacements installed the
// way a library installs them.
#include "SpringboardFixture.h"

#include "foundation/Clock.h"
#include "foundation/DarwinNotifyCenter.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSProcessInfo.h"
#include "foundation/NSRunLoop.h"
#include "dispatch/Dispatch.h"
#include "simhost/media/ArtworkViews.h"
#include "simhost/media/MediaMessages.h"
#include "simhost/media/NowPlayingObjects.h"
#include "simhost/media/TransportControls.h"
#include "simhost/springboard/MaterialViews.h"
#include "simhost/springboard/SBDashBoardViews.h"
#include "simhost/springboard/SBFLockScreenDateView.h"
#include "substrate/Hook.h"
#include "uikit/UIDevice.h"
#include "uikit/UIKitMessages.h"

#include <thread>

namespace sb = springboard::msg;
namespace mm = media::msg;
using objc::Ref;
using objc::send;
using objc::Weak;

namespace {

// What the replacements below saw, in order.
std::vector<std::string> calls;

substrate::Slot<void(UIImage*)> hostSetArtworkImage;
void recordSetArtworkImage(objc::id self, objc::SEL cmd, UIImage* image) {
    calls.push_back(image ? "setArtworkImage:image" : "setArtworkImage:nil");
    hostSetArtworkImage(self, cmd, image);
}

substrate::Slot<void(NSDictionary*)> hostSetNowPlayingInfo;
void recordSetNowPlayingInfo(objc::id self, objc::SEL cmd, NSDictionary* info) {
    calls.push_back(info ? "setNowPlayingInfo:info" : "setNowPlayingInfo:nil");
    hostSetNowPlayingInfo(self, cmd, info);
}

substrate::Slot<void()> hostArtworkDealloc;
void recordArtworkDealloc(objc::id self, objc::SEL cmd) {
    calls.push_back("artwork dealloc");
    hostArtworkDealloc(self, cmd);
}

substrate::Slot<void()> hostDateViewDealloc;
void recordDateViewDealloc(objc::id self, objc::SEL cmd) {
    calls.push_back("date view dealloc");
    hostDateViewDealloc(self, cmd);
}

substrate::Slot<void()> hostDateViewDidMove;
void recordDateViewDidMove(objc::id self, objc::SEL cmd) {
    calls.push_back("date view didMoveToSuperview");
    hostDateViewDidMove(self, cmd);
}

substrate::Slot<void(CGRect)> hostDateViewSetFrame;
void recordDateViewSetFrame(objc::id self, objc::SEL cmd, CGRect frame) {
    calls.push_back("date view setFrame:");
    hostDateViewSetFrame(self, cmd, frame);
}

substrate::Slot<void(double, bool)> hostSetContentAlpha;
void recordSetContentAlpha(objc::id self, objc::SEL cmd, double alpha, bool subtitleVisible) {
    calls.push_back("setContentAlpha:" + std::to_string(static_cast<int>(alpha)));
    hostSetContentAlpha(self, cmd, alpha, subtitleVisible);
}

substrate::Slot<void(NSArray*)> hostSetAvailableTransportControls;
void recordSetAvailableTransportControls(objc::id self, objc::SEL cmd, NSArray* controls) {
    calls.push_back("setAvailableTransportControls:");
    hostSetAvailableTransportControls(self, cmd, controls);
}

bool installRecorders() {
    using substrate::MSHookMessageEx;
    return MSHookMessageEx(MPUNowPlayingArtworkView::staticClass(), mm::setArtworkImage, &recordSetArtworkImage,
                           &hostSetArtworkImage) &&
           MSHookMessageEx(SBMediaController::staticClass(), mm::setNowPlayingInfo, &recordSetNowPlayingInfo,
                           &hostSetNowPlayingInfo) &&
           MSHookMessageEx(MPUNowPlayingArtworkView::staticClass(), objc::msg::dealloc, &recordArtworkDealloc,
                           &hostArtworkDealloc) &&
           MSHookMessageEx(SBFLockScreenDateView::staticClass(), objc::msg::dealloc, &recordDateViewDealloc,
                           &hostDateViewDealloc) &&
           MSHookMessageEx(SBFLockScreenDateView::staticClass(), sdk::didMoveToSuperview, &recordDateViewDidMove,
                           &hostDateViewDidMove) &&
           MSHookMessageEx(SBFLockScreenDateView::staticClass(), sdk::setFrame, &recordDateViewSetFrame,
                           &hostDateViewSetFrame) &&
           MSHookMessageEx(SBFLockScreenDateView::staticClass(), sb::setContentAlphaWithSubtitleVisible,
                           &recordSetContentAlpha, &hostSetContentAlpha) &&
           MSHookMessageEx(MPUTransportControlsView::staticClass(), mm::setAvailableTransportControls,
                           &recordSetAvailableTransportControls, &hostSetAvailableTransportControls);
}

class LifecycleTest : public SpringboardHost {
protected:
    void SetUp() override {
        SpringboardHost::SetUp();
        static bool installed = installRecorders();
        ASSERT_TRUE(installed);
        calls.clear();
    }

    static size_t count(const std::string& call) { return std::count(calls.begin(), calls.end(), call); }

    // Every view below the window and every controller the host lists.
    std::vector<Weak<objc::Object>> lockScreenObjects() {
        std::vector<Weak<objc::Object>> all;
        std::function<void(UIView*)> walk = [&](UIView* view) {
            for (const Ref<UIView>& child : view->subviews()) {
                all.emplace_back(static_cast<objc::Object*>(child.get()));
                walk(child.get());
            }
        };
        walk(host().window());
        for (const Ref<objc::Object>& controller : host().controllers()) all.emplace_back(controller.get());
        return all;
    }

    UIView* artwork() { return find(host().window(), "MPUNowPlayingArtworkView"); }
    UIView* controls() { return find(host().window(), "MPULockScreenMediaControlsView"); }
};

TEST_F(LifecycleTest, UnlockReleasesEveryViewAndControllerOfTheLockScreen) {
    host().notify("Messages", "Anna", "Hi", std::nullopt);
    host().notify("Mail", "Ben", "Report", std::nullopt);
    host().swipe(0);
    host().expand(1);
    host().play("Song", "Artist", std::nullopt);
    host().addWidget("Weather");
    host().showPasscode();
    host().advance(1);
    std::vector<Weak<objc::Object>> old = lockScreenObjects();
    ASSERT_GT(old.size(), 50u);

    host().unlock();
    for (size_t i = 0; i < old.size(); ++i) {
        Ref<objc::Object> alive = old[i].lock();
        EXPECT_FALSE(alive) << "still alive: " << alive->isa()->name();
    }
    EXPECT_EQ(count("date view dealloc"), 1u);
    EXPECT_EQ(count("artwork dealloc"), 1u);
    EXPECT_TRUE(host().window()->subviews().empty());
    EXPECT_FALSE(send(SBLockScreenManager::shared(), sb::isLockScreenVisible));
    EXPECT_FALSE(send(SBLockScreenManager::shared(), sb::lockScreenViewController));
    EXPECT_TRUE(host().controllers().empty());
    // Unlocked, the lock screen's events reach nothing.
    host().notify("Messages", "Anna", "Still there?", std::nullopt);
    host().showPasscode();
    EXPECT_TRUE(host().window()->subviews().empty());
}

// A lock screen that goes takes its scheduled work with it: the date
// view's minute tick does not stay behind on the run loop, however often
// the device unlocks and locks within a minute.
TEST_F(LifecycleTest, UnlockAndLockLeaveNoWorkOfOldLockScreensBehind) {
    host().advance(1);
    size_t waiting = NSRunLoop::main()->pendingCount();
    for (int i = 0; i < 5; ++i) {
        host().unlock();
        host().lock();
    }
    EXPECT_EQ(NSRunLoop::main()->pendingCount(), waiting);
}

TEST_F(LifecycleTest, LockBuildsANewLockScreenThatKeepsWidgetsAndMedia) {
    host().addWidget("Weather");
    host().notify("Messages", "Anna", "Hi", std::nullopt);
    Weak<SBDashBoardViewController> first = dashboard();
    host().unlock();
    host().play("Song", "Artist", std::nullopt);  // plays on while unlocked
    EXPECT_EQ(artwork(), nullptr);

    calls.clear();
    host().lock();
    layout();
    EXPECT_TRUE(first.expired());
    ASSERT_NE(dashboard(), nullptr);
    EXPECT_TRUE(send(SBLockScreenManager::shared(), sb::isLockScreenVisible));
    EXPECT_EQ(count("date view didMoveToSuperview"), 1u);
    // The user's widgets come back; the notifications seen before do not.
    EXPECT_NE(find(host().window(), "WGWidgetShortLookView"), nullptr);
    EXPECT_EQ(find(host().window(), "NCNotificationShortLookView"), nullptr);
    // What plays shows at once, in the playing state.
    ASSERT_NE(controls(), nullptr);
    EXPECT_TRUE(send(artwork(), mm::isActivated));
    Ref<objc::Object> metadata = send(controls(), mm::nowPlayingMetadata);
    EXPECT_EQ(stringText(send(metadata, mm::title).get()), "Song");
    for (const Ref<objc::Object>& controller : host().controllers()) {
        if (controller->isa()->name() == "SBDashBoardMainPageContentViewController") {
            EXPECT_EQ(ivar<long>(controller.get(), "_nowPlayingState"), 2);
        }
    }
}

TEST_F(LifecycleTest, MediaViewsExistOnlyWhileTheControlsShow) {
    EXPECT_EQ(artwork(), nullptr);
    // Counted, not written down: a calendar peer an earlier test of the
    // process loaded joins every lock screen with a controller of its own.
    size_t withoutMedia = host().controllers().size();
    host().play("Song", "Artist", std::nullopt);
    layout();
    ASSERT_NE(artwork(), nullptr);
    EXPECT_EQ(host().controllers().size(), withoutMedia + 1);  // the now-playing controller
    Weak<objc::Object> artworkView(static_cast<objc::Object*>(artwork()));
    Weak<objc::Object> controlsView(static_cast<objc::Object*>(controls()));
    // The container covers the page from its origin; the square sits inside it.
    UIView* container = find(host().window(), "SBDashBoardMediaArtworkView");
    EXPECT_EQ(send(container, sdk::frame), CGRectMake(0, 0, 375, 667));
    CGRect square = send(artwork(), sdk::frame);
    EXPECT_EQ(square, SBDashBoardMediaArtworkView::artworkSquare(CGSizeMake(375, 667)));
    EXPECT_EQ(square.size.width, square.size.height);
    EXPECT_GT(send(controls(), sdk::frame).origin.y, CGRectGetMaxY(square));

    calls.clear();
    host().stop();
    // The artwork goes before the information; then the views are released
    // and the clock is presented without the controls.
    EXPECT_EQ(calls, (std::vector<std::string>{"setArtworkImage:nil", "setNowPlayingInfo:nil", "artwork dealloc",
                                               "setContentAlpha:1"}));
    EXPECT_TRUE(artworkView.expired());
    EXPECT_TRUE(controlsView.expired());
    EXPECT_EQ(host().controllers().size(), withoutMedia);  // no now-playing controller among them
    EXPECT_FALSE(send(SBMediaController::sharedInstance(), mm::nowPlayingInfo));
}

TEST_F(LifecycleTest, AnotherApplicationIsOfferedItsTransportControlsAgain) {
    host().play("One", "Artist", std::nullopt);
    EXPECT_EQ(count("setAvailableTransportControls:"), 1u);  // the new row's own
    host().play("Two", "Artist", std::nullopt);
    EXPECT_EQ(count("setAvailableTransportControls:"), 1u);  // same application
    host().play("Three", "Host", std::nullopt, "Podcasts");
    EXPECT_EQ(count("setAvailableTransportControls:"), 2u);
    // After a stop the next item gets a new row, whoever plays it.
    host().stop();
    host().play("Four", "Artist", std::nullopt, "Podcasts");
    EXPECT_EQ(count("setAvailableTransportControls:"), 3u);
}

TEST_F(LifecycleTest, KeypadFadesTheMediaAndGivesTheClockBackWhenDismissed) {
    host().play("Song", "Artist", std::nullopt);
    host().showPasscode();
    host().advance(1);
    EXPECT_EQ(send(controls(), sdk::alpha), 0.0);
    EXPECT_EQ(send(artwork(), sdk::alpha), 0.0);
    EXPECT_EQ(send(dashboard()->dateView(), sb::contentAlpha), 0.0);

    host().dismissPasscode();
    host().advance(1);
    EXPECT_EQ(find(host().window(), "SBUIPasscodeLockViewSimpleFixedDigitKeypad"), nullptr);
    EXPECT_EQ(send(controls(), sdk::alpha), 1.0);
    EXPECT_EQ(send(artwork(), sdk::alpha), 1.0);
    EXPECT_EQ(send(dashboard()->dateView(), sb::contentAlpha), 1.0);

    // Controls that appear under the keypad start faded.
    host().stop();
    host().showPasscode();
    host().play("Song", "Artist", std::nullopt);
    EXPECT_EQ(send(controls(), sdk::alpha), 0.0);
}

// The keypad's backdrop lies right under it, over the whole dashboard, and
// nothing keeps it once the keypad is dismissed or the device unlocks.
TEST_F(LifecycleTest, TheKeypadsBackdropComesAndGoesWithTheKeypad) {
    // The widget footer's buttons have backdrops of their own.
    auto backdrops = [] { return _UIBackdropView::staticClass()->liveInstancesOfKind(); };
    const size_t others = backdrops();
    for (int round = 0; round < 2; ++round) {
        host().showPasscode();
        layout();
        UIView* keypad = find(host().window(), "SBUIPasscodeLockViewSimpleFixedDigitKeypad");
        ASSERT_NE(keypad, nullptr);
        std::vector<Ref<UIView>> siblings = send(keypad, sdk::superview)->subviews();
        ASSERT_EQ(siblings.back().get(), keypad);
        UIView* below = siblings[siblings.size() - 2].get();
        EXPECT_EQ(below->isa(), _UIBackdropView::staticClass());
        EXPECT_EQ(send(below, sdk::frame), send(dashboard()->dashBoardView(), sdk::bounds));
        EXPECT_EQ(backdrops(), others + 1);
        Weak<objc::Object> backdrop(static_cast<objc::Object*>(below));
        siblings.clear();

        if (round == 0) {
            host().dismissPasscode();
        } else {
            host().unlock();
            host().lock();
        }
        EXPECT_FALSE(backdrop.lock());
        EXPECT_EQ(backdrops(), others);
    }
}

TEST_F(LifecycleTest, TheClockIsPresentedForListChangesAndPlacedForEachPage) {
    host().notify("Messages", "Anna", "Hi", std::nullopt);
    host().notify("Messages", "Anna", "Again", std::nullopt);
    host().clearNotifications();
    host().clearNotifications();  // nothing left to clear: nothing presented
    EXPECT_EQ(calls, (std::vector<std::string>{"setContentAlpha:1", "setContentAlpha:1", "setContentAlpha:1"}));

    // The list's presentation lays the main page out again, which frames
    // the clock; let that pass finish before the page settles.
    host().advance(0.1);
    calls.clear();
    host().settlePage(simhost::Page::Today);
    EXPECT_EQ(calls, (std::vector<std::string>{"date view setFrame:", "setContentAlpha:1"}));
}

TEST_F(LifecycleTest, LowPowerIsPostedFromAnotherThreadAndMainQueueWorkRunsBeforeTheCall) {
    std::thread::id poster;
    bool hopped = false;
    Ref<objc::Object> observer = NSNotificationCenter::defaultCenter()->addObserver(
        NSProcessInfoPowerStateDidChangeNotification, nullptr, nullptr, [&](NSNotification*) {
            poster = std::this_thread::get_id();
            dispatch_async(dispatch_get_main_queue(), [&] { hopped = true; });
        });
    host().setLowPowerMode(true);
    NSNotificationCenter::defaultCenter()->removeObserver(observer.get());
    EXPECT_NE(poster, std::thread::id());
    EXPECT_NE(poster, std::this_thread::get_id());
    EXPECT_TRUE(hopped);
    EXPECT_TRUE(NSProcessInfo::processInfo()->isLowPowerModeEnabled());
}

TEST_F(LifecycleTest, ASettingIsDeliveredBeforeTheCallReturns) {
    int deliveries = 0;
    auto token = foundation::DarwinNotifyCenter::shared().addObserver("com.halvane.quorvel.prefschanged",
                                                                     [&](const std::string&) { ++deliveries; });
    double before = foundation::currentMediaTime();
    host().setSetting("kQVLEnabled", false);
    EXPECT_EQ(deliveries, 1);
    host().unsetSetting("kQVLEnabled");
    EXPECT_EQ(deliveries, 2);
    EXPECT_EQ(foundation::currentMediaTime(), before);  // no virtual time passed
    foundation::DarwinNotifyCenter::shared().removeObserver(token);
}

// Device state given before the boot is the state the boot starts in.
TEST(HostBoot, BatteryAndLowPowerBeforeLoadAreTheBootState) {
    sim::root::TemporaryRoot root;
    std::filesystem::create_directories(root.path() / "Library/MobileSubstrate/DynamicLibraries");
    {
        simhost::Host host(root.path());
        host.setBattery(0.15, simhost::BatteryState::Charging);
        host.setLowPowerMode(true);
        host.load(false);
        EXPECT_FLOAT_EQ(UIDevice::currentDevice()->trueBatteryLevel(), 0.15f);
        EXPECT_TRUE(NSProcessInfo::processInfo()->isLowPowerModeEnabled());
        // Booted on the charger, charging on is no change of power source.
        host.setBattery(0.2, simhost::BatteryState::Charging);
        EXPECT_FALSE(objc::object_getIvar<bool>(host.controllers().front().get(), "_chargingViewVisible").value_or(true));
        host.setLowPowerMode(false);
    }
}

} // namespace
