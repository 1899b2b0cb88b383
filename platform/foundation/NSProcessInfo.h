#pragma once
// NSProcessInfo: facts about the running process, with the low-power-mode
// flag that the host (or the simulator) sets. Changing the flag posts
// NSProcessInfoPowerStateDidChangeNotification, with the process-info
// object as its object, on the thread that changed it; the system posts it
// from a background queue, so observers must expect any thread.

#include "foundation/FoundationMessages.h"
#include "foundation/NSString.h"
#include "objc/Runtime.h"

#include <atomic>

inline const NSStringConstant NSProcessInfoPowerStateDidChangeNotification{"NSProcessInfoPowerStateDidChangeNotification"};

class NSProcessInfo : public objc::Object {
public:
    NSProcessInfo() = default;
    static objc::Class* staticClass();
    static NSProcessInfo* processInfo();

    bool isLowPowerModeEnabled() const { return lowPower_.load(std::memory_order_acquire); }
    // Posts the change notification when the value changes.
    void setLowPowerModeEnabled(bool enabled);

private:
    std::atomic<bool> lowPower_{false};
};
