#pragma once
// printf-style formatting with the platform's "%@" for objects, type-safe:
// every argument is captured with its kind, so a conversion never reads a
// value of another type. "%@" prints an object's description ("(null)" for
// nil); the integer, floating point, character and "%s" conversions take
// their flags, width and precision as printf does, and length modifiers
// are accepted and ignored. A conversion without a matching argument, or
// with an argument of a kind it cannot print, writes "(invalid)".

#include "objc/Log.h"
#include "objc/Ref.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace foundation {

class FormatArgument {
public:
    using Value = std::variant<long long, unsigned long long, double, std::string, objc::Object*>;

    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    FormatArgument(T value) : value_(static_cast<long long>(value)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_signed_v<T>, int> = 0>
    FormatArgument(T value) : value_(static_cast<unsigned long long>(value)) {}
    FormatArgument(double value) : value_(value) {}
    FormatArgument(const char* text) : value_(std::string(text ? text : "(null)")) {}
    FormatArgument(std::string_view text) : value_(std::string(text)) {}
    FormatArgument(const std::string& text) : value_(text) {}
    template <class T, std::enable_if_t<std::is_base_of_v<objc::Object, T>, int> = 0>
    FormatArgument(T* obj) : value_(static_cast<objc::Object*>(obj)) {}
    template <class T>
    FormatArgument(const objc::Ref<T>& obj) : value_(static_cast<objc::Object*>(obj.get())) {}
    FormatArgument(std::nullptr_t) : value_(static_cast<objc::Object*>(nullptr)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

std::string formatArguments(std::string_view format, const std::vector<FormatArgument>& arguments);

template <class... A>
std::string format(std::string_view fmt, const A&... args) {
    return formatArguments(fmt, {FormatArgument(args)...});
}

// The system log: one formatted line to the platform's diagnostic sink.
// The module's lines take the form ("%s [Line %d] ...", function, line, ...).
template <class... A>
void NSLog(std::string_view fmt, const A&... args) {
    objc::platformLog(format(fmt, args...));
}

} // namespace foundation
