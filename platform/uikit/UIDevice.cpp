/*
 * Holds the battery values of one shared device object and announces their changes. The host
 * writes through setBattery, which stores the values in atomics whether or not monitoring is on;
 * the switch only gates what the public getters return and whether notifications are posted. The
 * system version and model are fixed strings.
 */
#include "uikit/UIDevice.h"

#include "foundation/NSNotificationCenter.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>

namespace {
objc::Ref<UIDevice> currentDeviceImp(objc::id, objc::SEL) { return objc::Ref<UIDevice>(UIDevice::currentDevice()); }
objc::Ref<NSString> systemVersionImp(objc::id, objc::SEL) { return NSString::from("9.3.3"); }
objc::Ref<NSString> modelImp(objc::id, objc::SEL) { return NSString::from("iPhone"); }
} // namespace

objc::Class* UIDevice::staticClass() {
    static objc::Class* cls = objc::defineClass<UIDevice>("UIDevice", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::implementation;
        addMethod(c->metaclass(), sdk::currentDevice, &currentDeviceImp);
        addMethod(c, sdk::batteryLevel, implementation<&UIDevice::batteryLevel>);
        addMethod(c, sdk::batteryState, implementation<&UIDevice::batteryState>);
        addMethod(c, sdk::isBatteryMonitoringEnabled, implementation<&UIDevice::isBatteryMonitoringEnabled>);
        addMethod(c, sdk::setBatteryMonitoringEnabled, implementation<&UIDevice::setBatteryMonitoringEnabled>);
        addMethod(c, sdk::systemVersion, &systemVersionImp);
        addMethod(c, sdk::model, &modelImp);
    });
    return cls;
}

// Created on the first call and never released, so the raw pointer stays valid for the rest of the
// process.
UIDevice* UIDevice::currentDevice() {
    static UIDevice* device = objc::makeForProcessLifetime<UIDevice>();
    return device;
}

float UIDevice::batteryLevel() const { return isBatteryMonitoringEnabled() ? trueBatteryLevel() : -1.0f; }

long UIDevice::batteryState() const {
    return isBatteryMonitoringEnabled() ? state_.load(std::memory_order_acquire) : UIDeviceBatteryStateUnknown;
}

void UIDevice::setBattery(float level, long state) {
    // Any negative level is stored as -1 and anything above 1 as 1, so -5 and -1 count as the same
    // unknown level and don't register as a change.
    float newLevel = level < 0 ? -1.0f : std::min(level, 1.0f);
    // exchange returns the old value, so storing and change detection are one atomic step. Both
    // values are stored before either notification goes out, so an observer of the first can
    // already read the new level.
    bool levelChanged = level_.exchange(newLevel, std::memory_order_acq_rel) != newLevel;
    bool stateChanged = state_.exchange(state, std::memory_order_acq_rel) != state;
    if (!isBatteryMonitoringEnabled()) return;
    // The platform posts on the default centre with the device as the
    // object, state first when both change.
    auto* center = NSNotificationCenter::defaultCenter();
    if (stateChanged) center->post(UIDeviceBatteryStateDidChangeNotification, this, nullptr);
    if (levelChanged) center->post(UIDeviceBatteryLevelDidChangeNotification, this, nullptr);
}
