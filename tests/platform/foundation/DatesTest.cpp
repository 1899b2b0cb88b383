/*
 * Checks how dates are formatted and read back under a given locale and time zone, and how a
 * calendar splits a date into components. The device's zone and locale are process-wide settings
 * that a formatter or calendar takes up when it is made. The tests that change them put UTC and
 * en_US back before their checks. A fixed moment, kMoment, gives the formatting checks texts that
 * can be written out in advance.
 */
#include "foundation/Foundation.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using objc::Ref;
using objc::send;

// Friday 2026-12-18 09:41:07 UTC.
const double kMoment = foundation::kDefaultVirtualStartSince1970 + 7;

// A null pattern is sent as nil, and a nil result comes back as "<nil>", so a test can tell no
// text at all from the empty text that an empty or nil pattern gives.
std::string formatted(NSDateFormatter* formatter, const char* pattern, double since1970 = kMoment) {
    send(formatter, sdk::setDateFormat, pattern ? NSString::from(pattern).get() : nullptr);
    Ref<NSString> text = send(formatter, sdk::stringFromDate, NSDate::withTimeIntervalSince1970(since1970).get());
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
    // One unknown letter voids the whole result: the valid h:mm before it is not returned either.
    EXPECT_EQ(formatted(formatter, "h:mm I"), "<nil>");
    EXPECT_EQ(send(formatter, sdk::stringFromDate, nullptr), nullptr);
}

TEST(Dates, FormattersAndCalendarsFollowTheDeviceSettingsWhenMade) {
    foundation::setDeviceTimeZone("Europe/Berlin");
    foundation::setDeviceLocale("de_DE");
    // Made while the device is set to Berlin and German. The device goes back to UTC and en_US
    // before the checks, so a formatter that looked the settings up at use would give "Friday
    // 09:41" instead of "Freitag 10:41".
    auto german = objc::make<NSDateFormatter>();
    auto calendar = NSCalendar::current();
    foundation::setDeviceTimeZone("UTC");
    foundation::setDeviceLocale("en_US");
    EXPECT_EQ(formatted(german, "EEEE HH:mm"), "Freitag 10:41");
    EXPECT_EQ(calendar->component(NSCalendarUnitHour, NSDate::withTimeIntervalSince1970(kMoment)), 10);
    Ref<NSDateComponents> parts = calendar->components(NSCalendarUnitSecond | NSCalendarUnitWeekday,
                                                       NSDate::withTimeIntervalSince1970(kMoment));
    EXPECT_EQ(parts->second, 7);
    EXPECT_EQ(parts->weekday, 6);  // Sunday is 1
    // Only the units asked for are filled in, and the hour was not among them.
    EXPECT_EQ(parts->hour, NSDateComponentUndefined);
}

// A fixed-form text read strictly in a given zone: the whole text, every
// field in range, the zone's offset of that day.
TEST(Dates, AFixedFormTextIsReadInItsZoneOrNotAtAll) {
    struct Case {
        const char* text;
        const char* zone;
        std::optional<double> since1970;
    };
    // The text is local time, so the zone's offset is subtracted: 09:41 in UTC is 1797586860, and
    // the same text in Berlin, one hour ahead in winter, is 1797586860 - 3600 = 1797583260. An
    // empty optional marks a text that must give no date.
    const Case cases[] = {
        {"2026-12-18 09:41:00", "UTC", 1797586860},
        {"2026-12-18 09:41:00", "Europe/Berlin", 1797583260},     // winter: one hour ahead
        {"2026-07-01 12:00:00", "Europe/Berlin", 1782900000},     // summer: two
        {"2026-07-01 12:00:00", "America/New_York", 1782921600},  // four behind
        {"2024-02-29 23:59:59", "Asia/Kolkata", 1709231399},      // a leap day, half-hour offset
        {"2026-12-18 09:41:00", "Mars/Olympus", 1797586860},      // an unknown zone is GMT
        {"2026-02-30 10:00:00", "UTC", std::nullopt},             // no such day
        {"2026-12-18 24:00:00", "UTC", std::nullopt},
        {"2026-12-18 09:41:00 and more", "UTC", std::nullopt},
        {"2026-12-18 09:41", "UTC", std::nullopt},
        {"", "UTC", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
        auto parser = objc::make<NSDateFormatter>();
        parser->setLocale("en_US_POSIX");
        parser->setTimeZone(c.zone);
        parser->setLenient(false);
        parser->setDateFormat("yyyy-MM-dd HH:mm:ss");
        Ref<NSDate> date = parser->date(c.text);
        // Ends the test on a disagreement, so a date found below has an expected value to
        // dereference.
        ASSERT_EQ(date != nullptr, c.since1970.has_value());
        if (date) {
            // Whole seconds of this size are exact in a double, so plain equality works.
            EXPECT_EQ(date->timeIntervalSince1970(), *c.since1970);
        }
    }
}

// The locale set later keeps the pattern and zone: a German formatter made
// in Berlin reads English month names once told to.
TEST(Dates, ANewLocaleKeepsThePatternAndZone) {
    foundation::setDeviceTimeZone("Europe/Berlin");
    foundation::setDeviceLocale("de_DE");
    auto formatter = objc::make<NSDateFormatter>();
    foundation::setDeviceTimeZone("UTC");
    foundation::setDeviceLocale("en_US");
    formatter->setDateFormat("MMMM d HH:mm");
    EXPECT_EQ(formatter->format(*NSDate::withTimeIntervalSince1970(kMoment)), "Dezember 18 10:41");
    formatter->setLocale("en_US_POSIX");
    EXPECT_EQ(formatter->format(*NSDate::withTimeIntervalSince1970(kMoment)), "December 18 10:41");
    // The pattern has no year, so the date read is not compared with kMoment; formatting it again
    // checks the month, day and time.
    Ref<NSDate> date = formatter->date("December 18 10:41");
    ASSERT_TRUE(date);
    EXPECT_EQ(formatter->format(*date), "December 18 10:41");
}

TEST(Dates, DescriptionsUseUtc) {
    EXPECT_EQ(stringText(send(NSDate::withTimeIntervalSince1970(kMoment), sdk::description)), "2026-12-18 09:41:07 +0000");
}

} // namespace
