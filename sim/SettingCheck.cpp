/*
 * Holds a setting's key and value against the catalogue and words each mismatch as a warning,
 * leaving the caller to act on it. settingWarnings looks the key up first, because the entry found
 * supplies the type the value is then tested against. settingValueOf turns a property-list object
 * into the same value form, so it can go through the same test. No state is kept between calls.
 */
#include "sim/SettingCheck.h"

#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "sim/NearestName.h"
#include "sim/SettingText.h"
#include "sim/root/Defaults.h"

#include <cmath>
#include <sstream>

namespace sim {

namespace {

using root::SettingType;

std::string unknownKey(const std::string& key) {
    std::vector<std::string> names;
    for (const root::DefaultSetting& setting : root::defaultSettings()) names.push_back(setting.key);
    std::string warning = key + " is not a setting of the catalogue";
    if (std::optional<std::string> nearest = nearestName(key, names)) warning += "; did you mean " + *nearest + "?";
    return warning;
}

// The value as the warning names it: `true`, `1.5`, `the text "big"`.
std::string described(const simhost::SettingValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const double* number = std::get_if<double>(&value)) {
        std::ostringstream text;
        // 17 significant digits tell any two doubles apart; the default six would print 2.0000001
        // as 2, and the warning would seem to refuse a whole number.
        text.precision(17);
        text << *number;
        return text.str();
    }
    // std::get throws on any other alternative, so a further kind of value needs its own branch
    // above.
    return "the text \"" + std::get<std::string>(value) + "\"";
}

// What the key takes, when the value is not of it. Booleans and numbers
// are both numbers to the module's readers, so either fits the other.
std::optional<std::string> unfit(SettingType type, const simhost::SettingValue& value) {
    bool text = std::holds_alternative<std::string>(value);
    switch (type) {
    case SettingType::Bool:
        if (text) return "true or false";
        break;
    case SettingType::Int:
        if (text) return "a whole number";
        // 3.0 equals its truncation and passes, 2.5 truncates to 2 and does not; a boolean gives a
        // null pointer here and passes.
        if (const double* number = std::get_if<double>(&value); number && *number != std::trunc(*number))
            return "a whole number";
        break;
    case SettingType::Float:
    case SettingType::Double:
        if (text) return "a number";
        break;
    case SettingType::String:
        if (!text) return "text (write it in quotes)";
        break;
    case SettingType::Color:
        // The text test comes first, since std::get would throw on a boolean or a number.
        if (!text || !isColourText(std::get<std::string>(value))) return "a colour \"#RRGGBB\" or \"#RRGGBB:ALPHA\"";
        break;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> settingWarnings(const std::string& key, const simhost::SettingValue* value) {
    const root::DefaultSetting* setting = root::findSetting(key);
    if (!setting) return {unknownKey(key)};
    if (!value) return {};
    if (std::optional<std::string> takes = unfit(setting->type, *value))
        return {key + " takes " + *takes + ", not " + described(*value)};
    return {};
}

std::optional<simhost::SettingValue> settingValueOf(objc::Object* value) {
    if (auto* number = dynamic_cast<NSNumber*>(value)) {
        // Asked before the number is taken, or a stored true would become 1 and be named so in a
        // warning.
        if (number->kind() == NSNumber::Kind::Bool) return simhost::SettingValue(number->boolValue());
        return simhost::SettingValue(number->doubleValue());
    }
    if (auto* text = dynamic_cast<NSString*>(value)) return simhost::SettingValue(text->utf8());
    return std::nullopt;
}

} // namespace sim
