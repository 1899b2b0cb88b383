/*
 * Splits a moment into calendar fields with ICU, using the time zone name the calendar captured
 * when it was made. A request computes the full set of fields in fieldsOf, then components copies
 * out those whose unit bits are set. The single-unit query goes through the same path, so both
 * give the same answers. The message handlers just forward to these methods.
 */
#include "foundation/NSCalendar.h"

#include "foundation/DeviceLocale.h"
#include "foundation/NSDate.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

// Plain holder for one date's fields, with month counted from 1 and weekday from 1 for Sunday.
struct Fields {
    NSInteger year, month, day, hour, minute, second, weekday;
};

// For 0 seconds in UTC the result is 1970, 1, 1, 0, 0, 0 and weekday 5, a Thursday.
Fields fieldsOf(double since1970, const std::string& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the new time zone, so nothing here deletes it. ICU answers
    // an unknown zone name with a zone that behaves as GMT.
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)),
                                    icu::Locale::getRoot(), status);
    // ICU counts time in milliseconds, hence the factor of 1000.
    calendar.setTime(since1970 * 1000.0, status);
    auto get = [&](UCalendarDateFields field) { return NSInteger(calendar.get(field, status)); };
    // ICU numbers months from 0, so January needs the added 1. The extended year runs on through 0
    // and below instead of restarting for an era.
    Fields fields{get(UCAL_EXTENDED_YEAR), get(UCAL_MONTH) + 1, get(UCAL_DATE),         get(UCAL_HOUR_OF_DAY),
                  get(UCAL_MINUTE),        get(UCAL_SECOND),    get(UCAL_DAY_OF_WEEK)};
    // One check at the end is enough, because ICU calls leave a failed status in place. A failure
    // gives zeros in all fields.
    if (U_FAILURE(status)) return {};
    return fields;
}

} // namespace

// The zone is read once, so an existing calendar keeps its zone if the device's setting changes
// later.
NSCalendar::NSCalendar() : timeZone_(foundation::deviceTimeZone()) {}

objc::Ref<NSCalendar> NSCalendar::current() { return objc::make<NSCalendar>(); }

objc::Ref<NSDateComponents> NSCalendar::components(NSCalendarUnit units, const NSDate* date) const {
    if (!date) return nullptr;
    Fields fields = fieldsOf(date->timeIntervalSince1970(), timeZone_);
    auto components = objc::make<NSDateComponents>();
    // Units are bits that may be combined; a field whose bit is clear keeps
    // NSDateComponentUndefined.
    if (units & NSCalendarUnitYear) components->year = fields.year;
    if (units & NSCalendarUnitMonth) components->month = fields.month;
    if (units & NSCalendarUnitDay) components->day = fields.day;
    if (units & NSCalendarUnitHour) components->hour = fields.hour;
    if (units & NSCalendarUnitMinute) components->minute = fields.minute;
    if (units & NSCalendarUnitSecond) components->second = fields.second;
    if (units & NSCalendarUnitWeekday) components->weekday = fields.weekday;
    return components;
}

NSInteger NSCalendar::component(NSCalendarUnit unit, const NSDate* date) const {
    objc::Ref<NSDateComponents> all = components(unit, date);
    // A null date gives no components, which becomes the undefined value here.
    if (!all) return NSDateComponentUndefined;
    // The switch matches exactly one unit. Year and month combined fit no case and fall through to
    // undefined, even though components accepts that mix.
    switch (unit) {
    case NSCalendarUnitYear: return all->year;
    case NSCalendarUnitMonth: return all->month;
    case NSCalendarUnitDay: return all->day;
    case NSCalendarUnitHour: return all->hour;
    case NSCalendarUnitMinute: return all->minute;
    case NSCalendarUnitSecond: return all->second;
    case NSCalendarUnitWeekday: return all->weekday;
    }
    return NSDateComponentUndefined;
}

objc::Class* NSDateComponents::staticClass() {
    static objc::Class* cls = objc::defineClass<NSDateComponents>("NSDateComponents", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::addMethod(c, sdk::year, +[](id obj, SEL) { return static_cast<NSDateComponents*>(obj)->year; });
        objc::addMethod(c, sdk::month, +[](id obj, SEL) { return static_cast<NSDateComponents*>(obj)->month; });
        objc::addMethod(c, sdk::day, +[](id obj, SEL) { return static_cast<NSDateComponents*>(obj)->day; });
        objc::addMethod(c, sdk::hour, +[](id obj, SEL) { return static_cast<NSDateComponents*>(obj)->hour; });
        objc::addMethod(c, sdk::minute, +[](id obj, SEL) { return static_cast<NSDateComponents*>(obj)->minute; });
        objc::addMethod(c, sdk::second, +[](id obj, SEL) { return static_cast<NSDateComponents*>(obj)->second; });
        objc::addMethod(c, sdk::weekday, +[](id obj, SEL) { return static_cast<NSDateComponents*>(obj)->weekday; });
    });
    return cls;
}

objc::Class* NSCalendar::staticClass() {
    static objc::Class* cls = objc::defineClass<NSCalendar>("NSCalendar", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::addMethod(c->metaclass(), sdk::currentCalendar, +[](id, SEL) { return NSCalendar::current(); });
        objc::addMethod(c, sdk::componentsFromDate, +[](id obj, SEL, NSCalendarUnit units, NSDate* date) {
            return static_cast<NSCalendar*>(obj)->components(units, date);
        });
        objc::addMethod(c, sdk::componentFromDate, +[](id obj, SEL, NSCalendarUnit unit, NSDate* date) {
            return static_cast<NSCalendar*>(obj)->component(unit, date);
        });
    });
    return cls;
}
