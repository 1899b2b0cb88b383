/*
 * Represents a moment as one double and derives the date messages from it by addition and
 * subtraction. Messages relative to now read the process clock on each call, so their answers
 * change as it advances. Adding an interval makes a new date and leaves the receiver alone, which
 * is why copy can hand back the same object.
 */
#include "foundation/NSDate.h"

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/NSString.h"

#include <unicode/smpdtfmt.h>

namespace {

NSDate* self(objc::id obj) { return static_cast<NSDate*>(obj); }

// "2026-12-18 09:41:00 +0000", as the platform describes dates.
std::string describeDate(double since1970) {
    UErrorCode status = U_ZERO_ERROR;
    // The fixed locale keeps the text independent of the device's language and region.
    icu::SimpleDateFormat formatter(icu::UnicodeString("yyyy-MM-dd HH:mm:ss Z"), icu::Locale("en_US_POSIX"), status);
    // Without a formatter the description falls back to the raw seconds with three decimals.
    if (U_FAILURE(status)) return foundation::format("%.3f", since1970);
    // The formatter takes ownership of the zone. UTC is what makes Z print +0000, so 0 seconds
    // reads "1970-01-01 00:00:00 +0000".
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    icu::UnicodeString text;
    formatter.format(since1970 * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

objc::Ref<NSDate> NSDate::now() { return withTimeIntervalSince1970(foundation::currentSecondsSince1970()); }

objc::Class* NSDate::staticClass() {
    static objc::Class* cls = objc::defineClass<NSDate>("NSDate", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::Class* meta = c->metaclass();
        objc::addMethod(meta, sdk::date, +[](id, SEL) { return NSDate::now(); });
        objc::addMethod(meta, sdk::dateWithTimeIntervalSince1970, +[](id, SEL, NSTimeInterval seconds) {
            return NSDate::withTimeIntervalSince1970(seconds);
        });
        objc::addMethod(meta, sdk::dateWithTimeIntervalSinceNow, +[](id, SEL, NSTimeInterval seconds) {
            // A negative interval gives a moment in the past.
            return NSDate::withTimeIntervalSince1970(foundation::currentSecondsSince1970() + seconds);
        });
        objc::addMethod(c, sdk::dateByAddingTimeInterval, +[](id obj, SEL, NSTimeInterval seconds) {
            return NSDate::withTimeIntervalSince1970(self(obj)->timeIntervalSince1970() + seconds);
        });
        objc::addMethod(c, sdk::timeIntervalSince1970, objc::implementation<&NSDate::timeIntervalSince1970>);
        objc::addMethod(c, sdk::timeIntervalSinceReferenceDate, objc::implementation<&NSDate::timeIntervalSinceReferenceDate>);
        // Positive for a future date and negative for a past one: a date 5 seconds ahead gives
        // about 5.
        objc::addMethod(c, sdk::timeIntervalSinceNow, +[](id obj, SEL) {
            return self(obj)->timeIntervalSince1970() - foundation::currentSecondsSince1970();
        });
        objc::addMethod(c, sdk::timeIntervalSinceDate, +[](id obj, SEL, NSDate* other) {
            // A nil date counts as 1970, so the result is then the receiver's own seconds since
            // 1970.
            return self(obj)->timeIntervalSince1970() - (other ? other->timeIntervalSince1970() : 0.0);
        });
        objc::addMethod(c, sdk::isEqual, +[](id obj, SEL, id other) {
            auto* date = dynamic_cast<NSDate*>(other);
            // The doubles are compared exactly, so dates a fraction of a millisecond apart are
            // different.
            return date && date->timeIntervalSince1970() == self(obj)->timeIntervalSince1970();
        });
        objc::addMethod(c, sdk::hash, +[](id obj, SEL) -> NSUInteger {
            // Hashes the same double that isEqual: compares, so equal dates hash alike.
            return std::hash<double>{}(self(obj)->timeIntervalSince1970());
        });
        objc::addMethod(c, sdk::copy, +[](id obj, SEL) { return objc::Ref<objc::Object>(obj); });
        objc::addMethod(c, sdk::description, +[](id obj, SEL) {
            return NSString::from(describeDate(self(obj)->timeIntervalSince1970()));
        });
    });
    return cls;
}
