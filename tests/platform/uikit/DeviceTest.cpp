/*
 * Exercises the device's battery readings and the main screen's geometry, mixing message sends
 * with direct C++ calls. The tests play the host: they push values in through setBattery and
 * configure, then read them back by message. Both objects are shared by the whole process, so the
 * battery test ends with monitoring off and the screen test puts back the bounds and scale it
 * found.
 */
#include "foundation/NSNotification.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIKitMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using objc::Ref;
using objc::send;

TEST(Device, BatteryReadsUnknownAndStaysSilentWhileMonitoringIsOff) {
    Ref<UIDevice> device = send(UIDevice::staticClass(), sdk::currentDevice);
    ASSERT_TRUE(device);
    EXPECT_EQ(device.get(), UIDevice::currentDevice());
    std::vector<std::string> posted;
    auto* center = NSNotificationCenter::defaultCenter();
    // Only the device is given to filter on, so one block records the name of any notification it
    // posts, in posting order. The block captures the local vector by reference, so the observer
    // has to be removed before the test returns.
    auto token = center->addObserver(nullptr, device.get(), nullptr,
                                     [&](NSNotification* note) { posted.push_back(note->name()->utf8()); });

    send(device, sdk::setBatteryMonitoringEnabled, false);
    EXPECT_FALSE(send(device, sdk::isBatteryMonitoringEnabled));
    // The values are kept although the getters hide them: once monitoring is on, 0.5 and charging
    // are read back without a second setBattery.
    device->setBattery(0.5f, UIDeviceBatteryStateCharging);
    EXPECT_EQ(send(device, sdk::batteryLevel), -1.0f);
    EXPECT_EQ(send(device, sdk::batteryState), long(UIDeviceBatteryStateUnknown));
    EXPECT_TRUE(posted.empty());

    send(device, sdk::setBatteryMonitoringEnabled, true);
    EXPECT_EQ(send(device, sdk::batteryLevel), 0.5f);
    EXPECT_EQ(send(device, sdk::batteryState), long(UIDeviceBatteryStateCharging));
    // Both values change here, and the expected list fixes the order: state first, then level.
    device->setBattery(0.75f, UIDeviceBatteryStateFull);
    EXPECT_EQ(posted, (std::vector<std::string>{"UIDeviceBatteryStateDidChangeNotification",
                                                "UIDeviceBatteryLevelDidChangeNotification"}));
    posted.clear();
    device->setBattery(0.75f, UIDeviceBatteryStateFull);  // no change, no news
    // A negative level reads back as -1, not as -3. The two notifications counted below come from
    // this call alone.
    device->setBattery(-3.0f, UIDeviceBatteryStateUnknown);
    EXPECT_EQ(send(device, sdk::batteryLevel), -1.0f);
    EXPECT_EQ(posted.size(), 2u);

    center->removeObserver(token);
    send(device, sdk::setBatteryMonitoringEnabled, false);
}

TEST(Device, TheHostSetsTheMainScreenAndImageContextsFollowItsScale) {
    Ref<UIScreen> screen = send(UIScreen::staticClass(), sdk::mainScreen);
    ASSERT_TRUE(screen);
    CGRect oldBounds = screen->bounds();
    double oldScale = screen->scale();
    screen->configure(CGRectMake(0, 0, 414, 736), 3);
    EXPECT_EQ(send(screen, sdk::bounds), CGRectMake(0, 0, 414, 736));
    EXPECT_EQ(send(screen, sdk::screenScale), 3.0);
    EXPECT_EQ(uikit::defaultImageScale(), 3.0);
    screen->configure(CGRectMake(0, 0, 1, 1), 0);  // a bad scale keeps the old one
    EXPECT_EQ(send(screen, sdk::screenScale), 3.0);
    screen->configure(oldBounds, oldScale);
}
