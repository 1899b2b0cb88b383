/*
 * Converts between dates and text with an ICU formatter held in the engine. The pattern is also
 * kept as a string, because changing the locale builds a new ICU formatter that must be given it
 * again. The constructor may leave the engine without a formatter, so the methods test for one
 * before using it. Setters alter the shared engine, and later calls to format and date follow the
 * new settings.
 */
#include "foundation/NSDateFormatter.h"

#include "foundation/DeviceLocale.h"
#include "foundation/NSDate.h"
#include "foundation/NSString.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>

// Defined here so that the ICU type stays within this source file. The pointer inside is null when
// ICU could not make a formatter.
struct NSDateFormatter::Engine {
    std::unique_ptr<icu::SimpleDateFormat> formatter;
};

NSDateFormatter::NSDateFormatter() : engine_(std::make_unique<Engine>()) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::createCanonical(foundation::deviceLocale().c_str());
    auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), locale, status);
    if (U_FAILURE(status)) {
        objc::platformLog(std::string("NSDateFormatter: ICU cannot make a formatter: ") + u_errorName(status));
        // Leaves the engine in place but empty; the setters then have no formatter to change and
        // parsing returns null.
        return;
    }
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(foundation::deviceTimeZone())));
    engine_->formatter = std::move(formatter);
}

// Defaulted here, where Engine is complete, because its unique_ptr needs the full type to delete
// it.
NSDateFormatter::~NSDateFormatter() = default;

void NSDateFormatter::setLocale(const std::string& identifier) {
    if (!engine_->formatter) return;
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_),
                                                             icu::Locale::createCanonical(identifier.c_str()), status);
    if (U_FAILURE(status)) {
        objc::platformLog("NSDateFormatter: ICU cannot make a formatter for the locale " + identifier + ": " +
                          u_errorName(status));
        return;
    }
    // A new formatter starts with default settings, so the zone and leniency are carried over from
    // the old one. This must happen before the old one is replaced below. A failure above returns
    // early and keeps the old locale working.
    formatter->setTimeZone(engine_->formatter->getTimeZone());
    formatter->setLenient(engine_->formatter->isLenient());
    engine_->formatter = std::move(formatter);
}

void NSDateFormatter::setTimeZone(const std::string& name) {
    // The formatter owns the zone it adopts. ICU treats an unknown name as GMT instead of failing.
    if (engine_->formatter)
        engine_->formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
}

void NSDateFormatter::setLenient(bool lenient) {
    if (engine_->formatter) engine_->formatter->setLenient(lenient);
}

objc::Ref<NSDate> NSDateFormatter::date(std::string_view text) const {
    if (!engine_->formatter || pattern_.empty()) return nullptr;
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    icu::ParsePosition position(0);
    UDate date = engine_->formatter->parse(input, position);
    // The whole text must match. With the pattern "yyyy", "2026x" stops at index 4 of 5 and gives
    // null, although ICU parsed the year.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return nullptr;
    // ICU's milliseconds become seconds, so 1500 gives 1.5.
    return NSDate::withTimeIntervalSince1970(date / 1000.0);
}

void NSDateFormatter::setDateFormat(const std::string& pattern) {
    // Parsing the same pattern again would give the same formatter.
    if (pattern == pattern_) return;
    // Stored even when there is no ICU formatter, so the string still records what was set.
    pattern_ = pattern;
    if (engine_->formatter) engine_->formatter->applyPattern(icu::UnicodeString::fromUTF8(pattern));
}

std::optional<std::string> NSDateFormatter::format(const NSDate& date) const {
    // An empty pattern is a valid request for empty text, so it is answered before the missing
    // formatter is reported as a failure.
    if (pattern_.empty()) return std::string();
    if (!engine_->formatter) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    // The platform rounds to the millisecond.
    engine_->formatter->format(std::round(date.timeIntervalSince1970() * 1000.0), text, nullptr, status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    text.toUTF8String(out);
    return out;
}

objc::Class* NSDateFormatter::staticClass() {
    static objc::Class* cls = objc::defineClass<NSDateFormatter>("NSDateFormatter", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::Ref;
        using objc::SEL;
        objc::addMethod(c, sdk::setDateFormat, +[](id obj, SEL, NSString* pattern) {
            static_cast<NSDateFormatter*>(obj)->setDateFormat(stringText(pattern));
        });
        objc::addMethod(c, sdk::dateFormat, +[](id obj, SEL) {
            return NSString::from(static_cast<NSDateFormatter*>(obj)->dateFormat());
        });
        objc::addMethod(c, sdk::stringFromDate, +[](id obj, SEL, NSDate* date) -> Ref<NSString> {
            if (!date) return nullptr;
            auto text = static_cast<NSDateFormatter*>(obj)->format(*date);
            // A failed format becomes nil, which stays distinct from the empty string an empty
            // pattern gives.
            return text ? NSString::from(*text) : nullptr;
        });
    });
    return cls;
}
