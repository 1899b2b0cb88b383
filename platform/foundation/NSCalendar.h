#pragma once
// NSCalendar (Gregorian, in the device's time zone) and NSDateComponents.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <string>

// A component that was not asked for.
inline constexpr NSInteger NSDateComponentUndefined = NSNotFound;

class NSDateComponents : public objc::Object {
public:
    NSDateComponents() = default;
    static objc::Class* staticClass();

    NSInteger year = NSDateComponentUndefined;
    NSInteger month = NSDateComponentUndefined;
    NSInteger day = NSDateComponentUndefined;
    NSInteger hour = NSDateComponentUndefined;
    NSInteger minute = NSDateComponentUndefined;
    NSInteger second = NSDateComponentUndefined;
    NSInteger weekday = NSDateComponentUndefined;  // 1 is Sunday
};

class NSCalendar : public objc::Object {
public:
    NSCalendar();
    static objc::Class* staticClass();
    // A calendar in the device's time zone as it is now.
    static objc::Ref<NSCalendar> current();

    objc::Ref<NSDateComponents> components(NSCalendarUnit units, const NSDate* date) const;
    // One component; NSDateComponentUndefined for a unit it does not know.
    NSInteger component(NSCalendarUnit unit, const NSDate* date) const;

private:
    std::string timeZone_;
};
