/*
 * Expands a format string by walking it once and pairing each conversion with the next captured
 * argument. formatArguments splits a conversion into flags and letter, convert checks the letter
 * against the kind held in the variant, and printed hands a rebuilt spec to snprintf. The caller's
 * own spec never reaches snprintf, so the type it reads matches the value passed.
 */
#include "foundation/Format.h"

#include "foundation/Describe.h"

#include <cctype>
#include <cstdio>

namespace foundation {

namespace {

// Runs snprintf twice: first to measure, then to fill. The size leaves out the terminating zero,
// so the buffer gets one extra byte that is trimmed afterwards. 42 with "%5lld" measures 5, uses 6
// bytes and returns 5 characters.
std::string printed(const std::string& spec, auto value) {
    int size = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (size < 0) return "(invalid)";
    std::string out(size_t(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(size_t(size));
    return out;
}

// Flags, width and precision arrive in one string without length modifiers; this adds the modifier
// that fits the stored type. 3.14159 with flags "05.1" and 'f' becomes "%05.1f" and prints
// "003.1". A letter or kind with no match falls through to "(invalid)".
std::string convert(char conversion, const std::string& flags, const FormatArgument::Value& value) {
    const std::string spec = "%" + flags;
    switch (conversion) {
    case '@':
        // Objects and text skip snprintf, so flags and width have no effect on "%@".
        if (auto* obj = std::get_if<objc::Object*>(&value)) return describe(*obj);
        if (auto* text = std::get_if<std::string>(&value)) return *text;
        break;
    case 'd':
    case 'i':
        if (auto* v = std::get_if<long long>(&value)) return printed(spec + "lld", *v);
        if (auto* v = std::get_if<unsigned long long>(&value)) return printed(spec + "lld", static_cast<long long>(*v));
        break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (auto* v = std::get_if<unsigned long long>(&value)) return printed(spec + "ll" + conversion, *v);
        if (auto* v = std::get_if<long long>(&value))
            return printed(spec + "ll" + conversion, static_cast<unsigned long long>(*v));
        break;
    case 'c':
        // C passes a "%c" argument as int, hence the narrowing from the stored 64-bit value.
        if (auto* v = std::get_if<long long>(&value)) return printed(spec + "c", static_cast<int>(*v));
        if (auto* v = std::get_if<unsigned long long>(&value)) return printed(spec + "c", static_cast<int>(*v));
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (auto* v = std::get_if<double>(&value)) return printed(spec + conversion, *v);
        if (auto* v = std::get_if<long long>(&value)) return printed(spec + conversion, static_cast<double>(*v));
        if (auto* v = std::get_if<unsigned long long>(&value)) return printed(spec + conversion, static_cast<double>(*v));
        break;
    case 's':
        if (auto* text = std::get_if<std::string>(&value)) return printed(spec + "s", text->c_str());
        break;
    }
    return "(invalid)";
}

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\''; }
bool isLengthModifier(char c) { return c == 'h' || c == 'l' || c == 'L' || c == 'q' || c == 'z' || c == 'j' || c == 't'; }

} // namespace

std::string formatArguments(std::string_view format, const std::vector<FormatArgument>& arguments) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        // "%%" is tested before any parsing because it uses up no argument.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t at = i + 1;
        std::string flags;
        while (at < format.size() && isFlag(format[at])) flags += format[at++];
        while (at < format.size() && (std::isdigit(static_cast<unsigned char>(format[at])) || format[at] == '.'))
            flags += format[at++];
        while (at < format.size() && isLengthModifier(format[at])) ++at;
        // The string ended inside a conversion, so the tail is copied as written: "100%" stays
        // "100%".
        if (at >= format.size()) {
            out += format.substr(i);
            break;
        }
        char conversion = format[at];
        // The counter moves on even when the result is "(invalid)", so one bad argument does not
        // shift the pairing of those after it.
        out += next < arguments.size() ? convert(conversion, flags, arguments[next].value()) : "(invalid)";
        ++next;
        i = at;
    }
    return out;
}

} // namespace foundation
