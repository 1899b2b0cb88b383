/*
 * Checks date formatting, calendar parts and descriptions against one fixed moment, so no result
 * depends on the real clock. Locale and time zone are process-wide device settings that formatters
 * and calendars pick up when they are made. A test that changes them therefore has to put them
 * back for the tests that follow.
 */
#include "foundation/Foundation.h"

#include <gtest/gtest.h>

namespace {

using objc::Ref;
using objc::send;

// Friday 2026-12-18 09:41:07 UTC.
const double kMoment = foundation::kDefaultVirtualStartSince1970 + 7;

// A null pattern is sent on as nil, and a nil result becomes a visible marker, so that a refused
// pattern cannot be mistaken for an empty string.
std::string formatted(NSDateFormatter* formatter, const char* pattern, double since1970 = kMoment) {
    send(formatter, msg::setDateFormat, pattern ? NSString::from(pattern).get() : nullptr);
    Ref<NSString> text = send(formatter, msg::stringFromDate, NSDate::withTimeIntervalSince1970(since1970).get());
    return text ? text->utf8() : "<nil>";
}

TEST(Dates, PatternsFormatWithTheDeviceLocaleAndZone) {
    Ref<NSDateFormatter> formatter = objc::dynamic_ref_cast<NSDateFormatter>(objc::allocInit(NSDateFormatter::staticClass()));
    ASSERT_TRUE(formatter);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"h:mm", "9:41"},
        {"EEEE", "Friday"},
        {"h:mm*EEEE", "9:41*Friday"},              // "*" is not a letter and passes through
        {"h:mm '-temp'", "9:41 -temp"},            // tokens survive as quoted literals
        {"h:mm'-TEMP' '-loc'", "9:41-TEMP -loc"},
        {"'o''clock' HH:mm:ss", "o'clock 09:41:07"},
        {"MMMM d, yyyy", "December 18, 2026"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern ? c.pattern : "(nil)");
        EXPECT_EQ(formatted(formatter, c.pattern), c.expected);
    }
    // An unknown pattern letter gives nil, not a crash.
    EXPECT_EQ(formatted(formatter, "h:mm '-temp' ü"), "9:41 -temp ü");
    // One unknown letter spoils the whole pattern: the valid h:mm part is not returned on its own.
    EXPECT_EQ(formatted(formatter, "h:mm I"), "<nil>");
    EXPECT_EQ(send(formatter, msg::stringFromDate, nullptr), nullptr);
}

TEST(Dates, FormattersAndCalendarsFollowTheDeviceSettingsWhenMade) {
    // The settings must be in place before the two objects are made. They are reset before
    // anything is formatted, so German output shows that the objects kept what they saw at
    // creation.
    foundation::setDeviceTimeZone("Europe/Berlin");
    foundation::setDeviceLocale("de_DE");
    auto german = objc::make<NSDateFormatter>();
    auto calendar = NSCalendar::current();
    foundation::setDeviceTimeZone("UTC");
    foundation::setDeviceLocale("en_US");
    // Berlin is one hour ahead of UTC in December, so 09:41 becomes 10:41.
    EXPECT_EQ(formatted(german, "EEEE HH:mm"), "Freitag 10:41");
    EXPECT_EQ(calendar->component(NSCalendarUnitHour, NSDate::withTimeIntervalSince1970(kMoment)), 10);
    Ref<NSDateComponents> parts = calendar->components(NSCalendarUnitSecond | NSCalendarUnitWeekday,
                                                       NSDate::withTimeIntervalSince1970(kMoment));
    EXPECT_EQ(parts->second, 7);
    // Counting from Sunday as 1 makes Friday 6.
    EXPECT_EQ(parts->weekday, 6);  // Sunday is 1
    // Only second and weekday were requested, so the hour keeps the undefined marker rather than
    // 0, which would read as midnight.
    EXPECT_EQ(parts->hour, NSDateComponentUndefined);
}

TEST(Dates, DescriptionsUseUtc) {
    EXPECT_EQ(stringText(send(NSDate::withTimeIntervalSince1970(kMoment), msg::description)), "2026-12-18 09:41:07 +0000");
}

} // namespace
