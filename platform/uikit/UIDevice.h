#pragma once
// UIDevice: the current device's battery as the platform reports it. The
// host sets the true level and state; readers see them only while battery
// monitoring is on (level -1 and state Unknown otherwise), and the two
// change notifications are posted on the default centre only then, on the
// thread that set the new values (the power system's, not necessarily the
// main thread), so every value is atomic.

#include "foundation/NSString.h"
#include "objc/Runtime.h"

#include <atomic>

enum UIDeviceBatteryState : long {
    UIDeviceBatteryStateUnknown = 0,
    UIDeviceBatteryStateUnplugged = 1,
    UIDeviceBatteryStateCharging = 2,
    UIDeviceBatteryStateFull = 3,
};

inline constexpr NSStringConstant UIDeviceBatteryLevelDidChangeNotification{"UIDeviceBatteryLevelDidChangeNotification"};
inline constexpr NSStringConstant UIDeviceBatteryStateDidChangeNotification{"UIDeviceBatteryStateDidChangeNotification"};

class UIDevice : public objc::Object {
public:
    static objc::Class* staticClass();

    static UIDevice* currentDevice();

    bool isBatteryMonitoringEnabled() const { return monitoring_.load(std::memory_order_acquire); }
    void setBatteryMonitoringEnabled(bool on) { monitoring_.store(on, std::memory_order_release); }
    // 0...1, or -1 when unknown or while monitoring is off.
    float batteryLevel() const;
    long batteryState() const;

    // The host: the battery's true level (negative means unknown) and state.
    // The host reads the true level whatever the monitoring switch says, as
    // the home-screen process learns it from the power system directly.
    void setBattery(float level, long state);
    float trueBatteryLevel() const { return level_.load(std::memory_order_acquire); }

    UIDevice() = default;

private:
    std::atomic<bool> monitoring_{false};
    std::atomic<float> level_{-1};
    std::atomic<long> state_{UIDeviceBatteryStateUnknown};
};
