/*
 * Turns a typed word into a boolean, number or string, and tests texts for colour form and for
 * characters the settings file cannot hold. Both number parsers rest on std::from_chars, which
 * ignores the locale, and count a word only when it is used up to its last character. The storage
 * tests are separate from the parsing, so a caller has to ask for them itself.
 */
#include "sim/SettingText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace sim {

namespace {
bool parseNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12px" stops before its end and fails; "inf" and "nan" do parse, so isfinite is what keeps
    // them strings.
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(value);
}
} // namespace

bool isNumberOutOfRange(std::string_view text) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range, from_chars still moves ptr past the whole number, so "1e400" is told from
    // "1e400x", which stays text.
    return ec == std::errc::result_out_of_range && ptr == text.data() + text.size();
}

simhost::SettingValue settingValueFromText(const std::string& text, bool quoted) {
    if (!quoted) {
        if (text == "true") return true;
        if (text == "false") return false;
        double number = 0;
        if (parseNumber(text, number)) return number;
        if (isNumberOutOfRange(text))
            throw NumberRangeError(text + " is beyond the range of a number");
    }
    return text;
}

bool isColourText(const std::string& text) {
    if (text.size() < 7 || text[0] != '#') return false;
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    if (text.size() == 7) return true;
    double alpha = 0;
    // At least eight characters are certain here, so substr(8) cannot throw. "#FF8800:0.5" passes;
    // "#FF8800:" leaves an empty alpha, which parseNumber refuses.
    return text[7] == ':' && parseNumber(std::string_view(text).substr(8), alpha) && alpha >= 0 && alpha <= 1;
}

std::optional<std::string> unstorableTextProblem(std::string_view text) {
    if (text.size() > size_t(INT32_MAX)) return "is too long";
    int32_t length = int32_t(text.size());
    // U8_NEXT itself moves `at` past each character, so `start` keeps the offset for the message.
    for (int32_t at = 0; at < length;) {
        int32_t start = at;
        UChar32 c = 0;
        // ICU's decoder, strict: an overlong form, a surrogate or a
        // sequence cut short comes back negative.
        U8_NEXT(text.data(), at, length, c);
        char where[64];
        if (c < 0) {
            std::snprintf(where, sizeof where, "byte 0x%02X at %d", unsigned(uint8_t(text[size_t(start)])), start);
            return std::string("is not UTF-8 text (") + where + ")";
        }
        bool control = u_charType(c) == U_CONTROL_CHAR && c != '\t' && c != '\n';
        // Both noncharacters are well-formed UTF-8 and not of the control category, so neither
        // test above catches them.
        if (control || c == 0xFFFE || c == 0xFFFF) {
            std::snprintf(where, sizeof where, "U+%04X at byte %d", unsigned(c), start);
            return std::string(control ? "holds a control character (" : "holds a noncharacter (") + where + ")";
        }
    }
    return std::nullopt;
}

std::optional<std::string> unstorableSettingProblem(std::string_view key, std::string_view value) {
    if (auto problem = unstorableTextProblem(key)) return "KEY " + *problem;
    if (auto problem = unstorableTextProblem(value)) return "VALUE " + *problem;
    return std::nullopt;
}

} // namespace sim
