/*
 * Turns colour text into channel values and, from those, into a UIColor. parseSettingsColor takes
 * the six hex digits in pairs through hexByte and an optional alpha through decimal;
 * colorFromSettingsString builds on its result. A failure in either helper empties the whole
 * result, so a half-read colour never gets out.
 */
#include "simhost/libraries/SettingsColor.h"

#include "uikit/UIColor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace simhost::libraries {

namespace {

// Needs at least two characters, as it reads two without checking the length. The end test rejects
// a pair such as "1g", where from_chars succeeds after one digit.
std::optional<int> hexByte(std::string_view two) {
    int value = 0;
    auto [end, error] = std::from_chars(two.data(), two.data() + 2, value, 16);
    if (error != std::errc() || end != two.data() + 2) return std::nullopt;
    return value;
}

std::optional<double> decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses trailing text such as "0.5x", and also "inf" and "nan", which from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::optional<SettingsColor> parseSettingsColor(std::string_view text) {
    if (!text.starts_with('#')) return std::nullopt;
    text.remove_prefix(1);
    std::string_view hex = text.substr(0, std::min<size_t>(text.find(':'), text.size()));
    if (hex.size() != 6) return std::nullopt;
    SettingsColor color;
    double* channels[] = {&color.red, &color.green, &color.blue};
    for (int i = 0; i < 3; ++i) {
        // from_chars accepts a sign; the notation does not.
        if (hex[i * 2] == '-' || hex[i * 2] == '+') return std::nullopt;
        auto byte = hexByte(hex.substr(i * 2, 2));
        if (!byte) return std::nullopt;
        *channels[i] = *byte / 255.0;
    }
    // A colon with nothing after it also gets here, and decimal refuses the empty text.
    if (hex.size() < text.size()) {
        auto alpha = decimal(text.substr(hex.size() + 1));
        if (!alpha) return std::nullopt;
        color.alpha = std::clamp(*alpha, 0.0, 1.0);
    }
    return color;
}

objc::Ref<UIColor> colorFromSettingsString(std::string_view text) {
    auto color = parseSettingsColor(text);
    if (!color) return nullptr;
    return UIColor::rgb(color->red, color->green, color->blue, color->alpha);
}

} // namespace simhost::libraries
