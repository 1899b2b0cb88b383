#pragma once
// NSDateFormatter over one ICU SimpleDateFormat, made once with the
// device's locale and time zone; setting the pattern only re-applies it.
// A nil or empty pattern formats to the empty string; a pattern ICU cannot
// format (an unknown pattern letter) formats to nil.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <memory>
#include <optional>
#include <string>

class NSDateFormatter : public objc::Object {
public:
    NSDateFormatter();
    ~NSDateFormatter() override;
    static objc::Class* staticClass();

    void setDateFormat(const std::string& pattern);
    const std::string& dateFormat() const { return pattern_; }
    // Nothing when the pattern cannot be formatted.
    std::optional<std::string> format(const NSDate& date) const;

private:
    struct Engine;  // the ICU formatter
    std::string pattern_;
    std::unique_ptr<Engine> engine_;
};
