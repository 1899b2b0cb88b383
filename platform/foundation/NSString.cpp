/*
 * Holds text as UTF-8 but measures and cuts it in UTF-16 units. NSString::from repairs malformed
 * input on the way in, while results built from text already held go through newString, which
 * skips that check. Equality, hashing and prefix tests work on the bytes directly; case changes
 * and substrings convert to an ICU string and back. stringText turns nil or a non-string object
 * into empty text, and the numeric messages share the prefix parsers at the top.
 */
#include "foundation/NSString.h"

#include "foundation/Files.h"
#include "foundation/NSArray.h"
#include "foundation/StringSearch.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

bool isValidUtf8(std::string_view text) {
    auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) return false;
    }
    return true;
}

icu::UnicodeString unicode(const std::string& text) { return icu::UnicodeString::fromUTF8(text); }

std::string utf8Of(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

objc::Ref<NSString> newString(std::string text) { return objc::make<NSString>(std::move(text)); }

NSString* self(objc::id obj) { return static_cast<NSString*>(obj); }

// The platform's numeric readings of text: leading white space, an optional
// sign, then as many digits as form a number; anything else reads as 0.
//
// A decimal number only, with an optional fraction and exponent: the C
// library would also read hexadecimal floats ("0x1A" as 26) and "inf" or
// "nan", which the platform reads as 0. Only the decimal prefix reaches
// strtod, so overflow still reads as +-HUGE_VAL.
size_t decimalPrefixLength(std::string_view text) {
    // For two spaces followed by "-3.5e2px" the result is 8: the spaces, the sign, one whole
    // digit, the point, one fraction digit, the e and one exponent digit.
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t whole = digits();
    size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    // One digit on either side of the point is enough, so "5." and ".5" are numbers and a lone "."
    // or "-" is not.
    if (whole + fraction == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t mantissaEnd = i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) i = mantissaEnd;  // "1e" is the number 1 and a letter
    }
    return i;
}

double leadingDouble(const std::string& text) {
    size_t length = decimalPrefixLength(text);
    if (length == 0) return 0;
    return std::strtod(text.substr(0, length).c_str(), nullptr);
}

// strtoll skips white space, stops at the first non-digit and saturates on overflow, so "42px"
// gives 42 and "3.9" gives 3.
long long leadingInteger(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    long long value = std::strtoll(start, &end, 10);
    return end == start ? 0 : value;
}

// YES for a leading "Y", "y", "T", "t" or a non-zero digit, after white
// space, a sign and leading zeros.
bool leadingBool(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    // Text of zeros only ends here as false. Otherwise the first character after the zeros
    // decides: "-007" stops at the 7 and is true, "0.5" stops at the point and is false.
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::string pathOf(objc::id obj) { return stringText(obj); }

NSRange wholeRange(NSString* s) { return {0, s->length()}; }

} // namespace

NSString::NSString(std::string text) : text_(std::move(text)) {}

// Valid text is copied as it is. Otherwise ICU decodes it, putting U+FFFD in place of malformed
// sequences, and the result is encoded again, so text_ is valid UTF-8 either way. length relies on
// that.
objc::Ref<NSString> NSString::from(std::string_view utf8) {
    if (isValidUtf8(utf8)) return newString(std::string(utf8));
    return newString(utf8Of(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())))));
}

// Counts UTF-16 units without converting. Continuation bytes, 10xxxxxx in binary, are skipped, and
// a lead byte of 0xF0 or more starts a character beyond U+FFFF, which takes a surrogate pair. The
// bytes C3 A9 count as 1, and F0 9F 98 80 count as 2.
NSUInteger NSString::length() const {
    NSUInteger units = 0;
    for (unsigned char byte : text_) {
        if ((byte & 0xC0) == 0x80) continue;
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The dynamic_cast gives null both for nil and for an object of another class, so the messages
// below can pass their arguments here without checking them first.
std::string stringText(const objc::Object* obj) {
    auto* string = dynamic_cast<const NSString*>(obj);
    return string ? string->utf8() : std::string();
}

// The first load is the fast path once the string exists. Threads that find null meet in
// call_once, where one builds the string and the others wait. The release store pairs with the
// acquire loads, so a thread that sees the pointer also sees the finished, immortal object.
NSString* NSStringConstant::get() const {
    if (NSString* built = string_.load(std::memory_order_acquire)) return built;
    std::call_once(once_, [this] {
        NSString* built = NSString::from(text_).leak();
        built->makeImmortal();
        string_.store(built, std::memory_order_release);
    });
    return string_.load(std::memory_order_acquire);
}

objc::Class* NSString::staticClass() {
    static objc::Class* cls = objc::defineClass<NSString>("NSString", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::Ref;
        using objc::id;
        using objc::SEL;
        objc::Class* meta = c->metaclass();
        objc::addMethod(meta, sdk::stringWithUTF8String, +[](id, SEL, const char* text) -> Ref<NSString> {
            // Null text answers nil, since a string_view must not be built from a null pointer.
            return text ? NSString::from(text) : nullptr;
        });
        objc::addMethod(meta, sdk::stringWithString, +[](id, SEL, NSString* other) -> Ref<NSString> {
            return newString(stringText(other));
        });
        objc::addMethod(c, sdk::description, +[](id obj, SEL) { return Ref<NSString>(self(obj)); });
        objc::addMethod(c, sdk::copy, +[](id obj, SEL) { return Ref<objc::Object>(obj); });
        objc::addMethod(c, sdk::isEqual, +[](id obj, SEL, id other) {
            auto* string = dynamic_cast<NSString*>(other);
            return string && string->utf8() == self(obj)->utf8();
        });
        // Hashes the same bytes isEqual compares, so equal strings hash alike. No Unicode
        // normalisation takes place: a composed "é" and an e with a combining accent are different
        // strings.
        objc::addMethod(c, sdk::hash, +[](id obj, SEL) -> NSUInteger { return std::hash<std::string>{}(self(obj)->utf8()); });
        objc::addMethod(c, sdk::length, objc::implementation<&NSString::length>);
        objc::addMethod(c, sdk::UTF8String, +[](id obj, SEL) { return self(obj)->utf8().c_str(); });
        objc::addMethod(c, sdk::isEqualToString, +[](id obj, SEL, NSString* other) {
            return other && other->utf8() == self(obj)->utf8();
        });
        objc::addMethod(c, sdk::hasPrefix, +[](id obj, SEL, NSString* other) {
            // starts_with would accept an empty prefix, so the explicit test makes nil and empty
            // both answer false. hasSuffix follows the same rule.
            return other && !other->utf8().empty() && self(obj)->utf8().starts_with(other->utf8());
        });
        objc::addMethod(c, sdk::hasSuffix, +[](id obj, SEL, NSString* other) {
            return other && !other->utf8().empty() && self(obj)->utf8().ends_with(other->utf8());
        });
        objc::addMethod(c, sdk::containsString, +[](id obj, SEL, NSString* other) {
            return foundation::findString(self(obj)->utf8(), stringText(other), 0).location != NSUInteger(NSNotFound);
        });
        objc::addMethod(c, sdk::localizedCaseInsensitiveContainsString, +[](id obj, SEL, NSString* other) {
            return foundation::findString(self(obj)->utf8(), stringText(other), NSCaseInsensitiveSearch).location !=
                   NSUInteger(NSNotFound);
        });
        objc::addMethod(c, sdk::rangeOfString, +[](id obj, SEL, NSString* other) {
            return foundation::findString(self(obj)->utf8(), stringText(other), 0);
        });
        objc::addMethod(c, sdk::rangeOfStringOptions, +[](id obj, SEL, NSString* other, NSStringCompareOptions options) {
            return foundation::findString(self(obj)->utf8(), stringText(other), options);
        });
        objc::addMethod(c, sdk::stringByReplacingOccurrencesOfStringWithString,
                        +[](id obj, SEL, NSString* target, NSString* replacement) {
                            return newString(foundation::replaceOccurrences(self(obj)->utf8(), stringText(target),
                                                                       stringText(replacement), 0,
                                                                       wholeRange(self(obj))));
                        });
        objc::addMethod(c, sdk::stringByReplacingOccurrencesOfStringWithStringOptionsRange,
                        +[](id obj, SEL, NSString* target, NSString* replacement, NSStringCompareOptions options,
                            NSRange range) {
                            return newString(foundation::replaceOccurrences(self(obj)->utf8(), stringText(target),
                                                                       stringText(replacement), options, range));
                        });
        objc::addMethod(c, sdk::stringByAppendingString, +[](id obj, SEL, NSString* other) {
            return newString(self(obj)->utf8() + stringText(other));
        });
        objc::addMethod(c, sdk::substringWithRange, +[](id obj, SEL, NSRange range) {
            icu::UnicodeString text = unicode(self(obj)->utf8());
            // The second test catches location + length wrapping round to a small number, which
            // would pass the first. Units are UTF-16, so a range that cuts a surrogate pair leaves
            // half a character, which becomes U+FFFD in the UTF-8 result.
            if (NSMaxRange(range) > NSUInteger(text.length()) || NSMaxRange(range) < range.location)
                objc::fatal("-[NSString substringWithRange:]: range beyond the end of the string");
            return newString(utf8Of(text.tempSubString(int32_t(range.location), int32_t(range.length))));
        });
        objc::addMethod(c, sdk::lowercaseString, +[](id obj, SEL) { return newString(utf8Of(unicode(self(obj)->utf8()).toLower())); });
        objc::addMethod(c, sdk::uppercaseString, +[](id obj, SEL) { return newString(utf8Of(unicode(self(obj)->utf8()).toUpper())); });
        objc::addMethod(c, sdk::componentsSeparatedByString, +[](id obj, SEL, NSString* separator) -> Ref<NSArray> {
            auto parts = NSMutableArray::make();
            const std::string& text = self(obj)->utf8();
            std::string sep = stringText(separator);
            // find would match an empty separator at start without moving it on, and the loop
            // would never end, so the receiver becomes the only part instead.
            if (sep.empty()) {
                parts->add(self(obj));
                return parts;
            }
            size_t start = 0;
            // Each pass takes the text up to the next separator, and the line after the loop adds
            // the rest. "a,b," split at "," gives "a", "b" and an empty last part; adjacent
            // separators give an empty part between them.
            for (size_t found; (found = text.find(sep, start)) != std::string::npos; start = found + sep.size())
                parts->add(newString(text.substr(start, found - start)));
            parts->add(newString(text.substr(start)));
            return parts;
        });

        // Numeric readings of the text.
        objc::addMethod(c, sdk::boolValue, +[](id obj, SEL) { return leadingBool(self(obj)->utf8()); });
        objc::addMethod(c, sdk::intValue, +[](id obj, SEL) { return clampToInt(leadingInteger(self(obj)->utf8())); });
        objc::addMethod(c, sdk::integerValue, +[](id obj, SEL) -> NSInteger { return leadingInteger(self(obj)->utf8()); });
        objc::addMethod(c, sdk::longLongValue, +[](id obj, SEL) { return leadingInteger(self(obj)->utf8()); });
        objc::addMethod(c, sdk::floatValue, +[](id obj, SEL) { return float(leadingDouble(self(obj)->utf8())); });
        objc::addMethod(c, sdk::doubleValue, +[](id obj, SEL) { return leadingDouble(self(obj)->utf8()); });

        // Path helpers over '/'-separated device paths.
        objc::addMethod(c, sdk::lastPathComponent, +[](id obj, SEL) {
            std::filesystem::path path(pathOf(obj));
            // A path such as "/a/b/" has no filename for std::filesystem, so the slash is cut and
            // "b" is found. Root stays "/". For an empty path size() - 1 wraps to the largest
            // size_t, and substr still gives empty text.
            if (path.has_filename()) return newString(path.filename().string());
            std::string text = path.string();
            return newString(text == "/" ? text : std::filesystem::path(text.substr(0, text.size() - 1)).filename().string());
        });
        objc::addMethod(c, sdk::pathExtension, +[](id obj, SEL) {
            std::string extension = std::filesystem::path(pathOf(obj)).extension().string();
            // extension() keeps the dot, so "photo.tar.gz" gives ".gz" and then "gz". A name such
            // as ".profile" counts as having no extension and gives empty text.
            return newString(extension.empty() ? extension : extension.substr(1));
        });
        objc::addMethod(c, sdk::stringByDeletingPathExtension, +[](id obj, SEL) {
            return newString(std::filesystem::path(pathOf(obj)).replace_extension().string());
        });
        objc::addMethod(c, sdk::stringByDeletingLastPathComponent, +[](id obj, SEL) {
            std::string text = pathOf(obj);
            while (text.size() > 1 && text.back() == '/') text.pop_back();
            // Trailing slashes are gone by now, so "/a/b/" gives "/a", "/a" gives "/" and "a"
            // gives empty text. The loop above keeps the last character, so root stays "/".
            size_t slash = text.rfind('/');
            if (slash == std::string::npos) return newString("");
            return newString(slash == 0 ? "/" : text.substr(0, slash));
        });
        objc::addMethod(c, sdk::stringByAppendingPathComponent, +[](id obj, SEL, NSString* component) {
            std::string text = pathOf(obj);
            std::string tail = stringText(component);
            if (text.empty()) return newString(tail);
            if (tail.empty()) return newString(text);
            if (text.back() != '/') text += '/';
            // Drops one leading slash from the component, so "/a/" and "/b" join as "/a/b".
            return newString(text + (tail.front() == '/' ? tail.substr(1) : tail));
        });
        objc::addMethod(c, sdk::writeToFileAtomically, +[](id obj, SEL, NSString* path, bool) {
            return foundation::writeDeviceFile(stringText(path), self(obj)->utf8());
        });
    });
    return cls;
}
