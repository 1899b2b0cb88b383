#pragma once
// NSString: immutable Unicode text held as UTF-8. Lengths and ranges are in
// UTF-16 code units, as the platform counts them; equality and hash are by
// content.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

class NSString : public objc::Object {
public:
    NSString() = default;
    explicit NSString(std::string text);
    static objc::Class* staticClass();

    // Invalid UTF-8 is repaired with U+FFFD, so every NSString holds valid text.
    static objc::Ref<NSString> from(std::string_view utf8);

    const std::string& utf8() const { return text_; }
    NSUInteger length() const;  // UTF-16 code units
    bool equals(std::string_view other) const { return text_ == other; }

private:
    std::string text_;
};

// The text of an object that is an NSString, or "" for nil or any other
// object.
std::string stringText(const objc::Object* obj);

// A platform string constant (notification names, run-loop modes): its
// NSString is built on first use and lives for the process, so a constant
// can be declared `inline const` (initialised at compile time) and passed
// wherever an NSString* goes.
class NSStringConstant {
public:
    constexpr explicit NSStringConstant(const char* text) : text_(text) {}
    NSString* get() const;
    operator NSString*() const { return get(); }
    const char* c_str() const { return text_; }

private:
    const char* text_;
    mutable std::once_flag once_;
    // Set once under `once_`; read without it once set, since constants are
    // asked for on every message that passes one.
    mutable std::atomic<NSString*> string_{nullptr};
};
