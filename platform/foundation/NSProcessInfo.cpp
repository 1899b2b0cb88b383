/*
 * Serves process facts from the C library and the media clock through one shared object. The
 * low-power flag is the only state it holds. The setter stores the flag first and then posts the
 * notification, so an observer that reads the flag back finds the change already made.
 */
#include "foundation/NSProcessInfo.h"

#include "foundation/Clock.h"
#include "foundation/NSNotificationCenter.h"

#include <unistd.h>

#include <cstdlib>

NSProcessInfo* NSProcessInfo::processInfo() {
    static NSProcessInfo* shared = objc::makeForProcessLifetime<NSProcessInfo>();
    return shared;
}

void NSProcessInfo::setLowPowerModeEnabled(bool enabled) {
    // The exchange stores and fetches in one atomic step, so if two threads turn the mode on
    // together, only one sees the old false and posts.
    if (lowPower_.exchange(enabled, std::memory_order_acq_rel) == enabled) return;
    NSNotificationCenter::defaultCenter()->post(NSProcessInfoPowerStateDidChangeNotification, this);
}

objc::Class* NSProcessInfo::staticClass() {
    static objc::Class* cls = objc::defineClass<NSProcessInfo>("NSProcessInfo", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::addMethod(c->metaclass(), sdk::processInfo, +[](id, SEL) {
            return objc::Ref<NSProcessInfo>(NSProcessInfo::processInfo());
        });
        objc::addMethod(c, sdk::isLowPowerModeEnabled, objc::implementation<&NSProcessInfo::isLowPowerModeEnabled>);
        objc::addMethod(c, sdk::processName, +[](id, SEL) { return NSString::from(program_invocation_short_name); });
        objc::addMethod(c, sdk::processIdentifier, +[](id, SEL) { return int(::getpid()); });
        objc::addMethod(c, sdk::systemUptime, +[](id, SEL) { return foundation::currentMediaTime(); });
    });
    return cls;
}
