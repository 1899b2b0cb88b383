#include "sim/SettingText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace sim {

namespace {
bool parseNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(value);
}
} // namespace

bool isNumberOutOfRange(std::string_view text) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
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
    return text[7] == ':' && parseNumber(std::string_view(text).substr(8), alpha) && alpha >= 0 && alpha <= 1;
}

} // namespace sim
