#pragma once
// NSDateFormatter over one ICU SimpleDateFormat, made once with the
// device's locale and time zone; setting the pattern only re-applies it.
// A nil or empty pattern formats to the empty string; a pattern ICU cannot
// format (an unknown pattern letter) formats to nil. A fixed-form text (a
// log's or a file's date) is read with a fixed locale ("en_US_POSIX"), a
// given zone and leniency off, as on the platform.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class NSDate;

class NSDateFormatter : public objc::Object {
public:
    NSDateFormatter();
    ~NSDateFormatter() override;
    static objc::Class* staticClass();

    void setDateFormat(const std::string& pattern);
    const std::string& dateFormat() const { return pattern_; }
    // Nothing when the pattern cannot be formatted.
    std::optional<std::string> format(const NSDate& date) const;

    void setLocale(const std::string& identifier);
    // An unknown zone name is GMT, as the platform's zones fall back.
    void setTimeZone(const std::string& name);
    // Lenient (the default) accepts out-of-range fields and rolls them over.
    void setLenient(bool lenient);
    // The date the whole text gives; nil when any of it does not parse.
    objc::Ref<NSDate> date(std::string_view text) const;

private:
    struct Engine;  // the ICU formatter
    std::string pattern_;
    std::unique_ptr<Engine> engine_;
};
