/*
 * Turns the settings catalogue into the JSON the page builds its controls from, and turns a value
 * the page sends into one to write or a sentence saying why it is refused. describe() and check()
 * read the same catalogue entries, so the type and range offered are the ones enforced. No state
 * is kept here: the catalogue is reached through functions of root, and the user's values come in
 * as an argument.
 */
#include "sim/serve/SettingsPane.h"

#include "foundation/NSDictionary.h"
#include "sim/Dump.h"
#include "sim/SettingText.h"
#include "text/Font.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace sim::serve {

namespace {

// The page offers floats and doubles alike.
const char* paneTypeName(root::SettingType type) {
    switch (type) {
    case root::SettingType::Bool: return "bool";
    case root::SettingType::Int: return "int";
    case root::SettingType::Float:
    case root::SettingType::Double: return "number";
    case root::SettingType::String: return "string";
    case root::SettingType::Color: return "colour";
    }
    // Reached only by a value that no case names; the page then gets a text type.
    return "string";
}

const char* meaningName(root::Meaning meaning) {
    switch (meaning) {
    case root::Meaning::Fraction: return "fraction";
    case root::Meaning::Format: return "format";
    case root::Meaning::FontFamily: return "font";
    case root::Meaning::Plain: break;
    }
    return "plain";
}

Json defaultJson(const root::DefaultValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            // A colour is sent as its text, while the other kinds convert to JSON directly.
            if constexpr (std::is_same_v<T, root::Colour>) return Json(v.text);
            else return Json(v);
        },
        value);
}

Json choicesJson(const std::vector<root::Choice>& choices) {
    if (choices.empty()) return Json();
    Json list = Json::array();
    for (const root::Choice& choice : choices) {
        Json entry = Json::object();
        entry.set("value", std::visit([](const auto& v) { return Json(v); }, choice.value));
        entry.set("label", choice.label);
        list.push(std::move(entry));
    }
    return list;
}

Json settingJson(const root::DefaultSetting& setting) {
    Json entry = Json::object();
    entry.set("key", setting.key);
    entry.set("type", paneTypeName(setting.type));
    entry.set("meaning", meaningName(setting.meaning));
    // A missing state, unit or range is sent as null rather than left out, so every entry has the
    // same keys.
    entry.set("state", setting.state ? Json(*setting.state) : Json());
    entry.set("default", defaultJson(setting.value));
    entry.set("description", setting.description);
    const char* unit = root::unitText(setting.unit);
    entry.set("unit", unit ? Json(unit) : Json());
    entry.set("min", setting.range ? Json(setting.range->min) : Json());
    entry.set("max", setting.range ? Json(setting.range->max) : Json());
    entry.set("choices", choicesJson(setting.choices));
    return entry;
}

// `wanted` completes a sentence that starts with the key: for a key `size`, "a string" gives "size
// takes a string".
CheckedValue refused(const root::DefaultSetting& setting, const std::string& wanted) {
    return {std::nullopt, setting.key + " takes " + wanted};
}

// "from 1 to 300 points", as the page says it too.
std::string rangeText(const root::DefaultSetting& setting) {
    // The range is read without a test, so callers must have made sure the setting has one, as
    // check() does.
    std::string text = "from " + Json(setting.range->min).write(false) + " to " + Json(setting.range->max).write(false);
    if (const char* unit = root::unitText(setting.unit)) text += std::string(" (") + unit + ")";
    return text;
}

} // namespace

const root::DefaultSetting* SettingsPane::find(const std::string& key) const { return root::findSetting(key); }

Json SettingsPane::describe() const {
    struct Group {
        std::string name;
        bool perState = false;
        Json settings = Json::array();
    };
    std::vector<Group> groups;
    std::map<std::string, size_t> groupIndex;  // a pane keeps the place of its first setting
    for (const root::DefaultSetting& setting : root::defaultSettings()) {
        // groups.size() is the index a new group is about to get; for a name already there,
        // emplace changes nothing and `found` gives the earlier index. Settings of panes A, B, A
        // so land in groups 0, 1 and 0.
        auto [found, added] = groupIndex.emplace(setting.group, groups.size());
        if (added) groups.push_back({setting.group});
        // Taken after the push_back, which may move the groups and would leave an earlier
        // reference dangling.
        Group& group = groups[found->second];
        // One setting with a state is enough to mark the whole group, wherever it comes in the
        // order.
        group.perState = group.perState || setting.state.has_value();
        group.settings.push(settingJson(setting));
    }
    Json list = Json::array();
    for (Group& group : groups) {
        Json entry = Json::object();
        entry.set("name", group.name);
        entry.set("perState", group.perState);
        entry.set("settings", std::move(group.settings));
        list.push(std::move(entry));
    }
    Json fonts = Json::array();
    for (const std::string& family : text::installedFontFamilies()) fonts.push(family);
    Json document = Json::object();
    document.set("groups", std::move(list));
    document.set("fonts", std::move(fonts));
    return document;
}

// Fills one half of the result: a value with an empty problem, or no value and the reason. The
// type is tested before the value is read as that type, and the range comes last, once the number
// is known to be finite.
CheckedValue SettingsPane::check(const root::DefaultSetting& setting, const Json& value) {
    switch (setting.type) {
    case root::SettingType::Bool:
        if (!value.isBool()) return refused(setting, "true or false");
        return {value.asBool(), {}};
    case root::SettingType::Int:
    case root::SettingType::Float:
    case root::SettingType::Double: {
        bool whole = setting.type == root::SettingType::Int;
        constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
        // NAN stands for anything that is not a number, so the isfinite test below refuses wrong
        // types along with infinities.
        double number = value.isNumber() ? value.asNumber() : NAN;
        if (!std::isfinite(number) ||
            (whole && (number != std::trunc(number) || number < low || number > high)))
            return refused(setting, whole ? "a whole number that 32 bits hold" : "a finite number");
        // Both ends belong to the range: with 1 to 300, 1 and 300 pass and 300.5 is refused.
        if (setting.range && !(number >= setting.range->min && number <= setting.range->max))
            return refused(setting, std::string(whole ? "a whole number " : "a number ") + rangeText(setting));
        // Passed on as a double for all three numeric types; for an integer setting it is whole
        // and fits 32 bits by now.
        return {number, {}};
    }
    case root::SettingType::Color:
        if (!value.isString() || !isColourText(value.asString()))
            return refused(setting, "a colour \"#RRGGBB\" or \"#RRGGBB:ALPHA\" (ALPHA from 0 to 1)");
        return {value.asString(), {}};
    // Leaves the switch for the string checks below, which the other types never reach because
    // their cases return.
    case root::SettingType::String: break;
    }
    if (!value.isString()) return refused(setting, "a string");
    // The settings file is XML: a NUL would end the text, and other
    // control characters or bytes that are not UTF-8 make the file
    // ill-formed for every other reader.
    if (auto problem = unstorableTextProblem(value.asString()))
        return refused(setting, "UTF-8 text without control characters other than tab and line feed; this one " + *problem);
    return {value.asString(), {}};
}

Json SettingsPane::userValues(const NSDictionary* user) const {
    Json values = Json::object();
    // A null `user` counts as no values set and gives an empty object, not null.
    if (!user) return values;
    for (const auto& [key, value] : user->entries())
        if (find(key)) values.set(key, dumpValue(value.get()));
    return values;
}

} // namespace sim::serve
