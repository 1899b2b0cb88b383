// The settings tool, run as a separate process on the same device root,
// reaches a host that is running there: the preferences provider's
// callback runs with the new value already visible.

#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"

#include "foundation/NSRunLoop.h"
#include "foundation/NSString.h"
#include "objc/Runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using namespace objc;

const Message<Ref<Object>(NSString*, NSString*, NSString*, std::function<void()>)> initProvider{
    "initWithTweakID:defaultsPath:postNotification:notificationCallback:"};
const Message<double(NSString*)> doubleForKey{"doubleForKey:"};

TEST(PrefsTool, ASettingWrittenByAnotherProcessReachesTheRunningHost) {
    sim::root::TemporaryRoot root;
    sim::root::layOutDevice(root.path(), {});
    simhost::Host host(root.path());
    host.load(false);

    int callbacks = 0;
    double seen = 0;
    Ref<Object> provider;
    provider = send(send(objc_getClass("HVPreferencesProvider"), objc::msg::alloc), initProvider,
                    NSString::from("com.halvane.quorvel"),
                    NSString::from("/Library/PreferenceBundles/quorvel.bundle/defaults.plist"),
                    NSString::from("com.halvane.quorvel.prefschanged"), [&] {
                        ++callbacks;
                        seen = send(provider, doubleForKey, NSString::from("kQVLDimDelay"));
                    });

    std::string command = std::string(QUORVEL_SIM) + " prefs set kQVLDimDelay 42 --root '" + root.path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The notification crosses processes on a background thread and is
    // delivered on the main run loop.
    for (int i = 0; i < 200 && callbacks == 0; ++i) {
        NSRunLoop::main()->advance(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(seen, 42);
}

} // namespace
