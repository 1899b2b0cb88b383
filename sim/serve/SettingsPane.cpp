#include "sim/serve/SettingsPane.h"

#include "foundation/NSDictionary.h"
#include "sim/Dump.h"
#include "sim/SettingText.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace sim::serve {

namespace {

const char* typeName(const root::DefaultValue& value) {
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return "bool";
            else if constexpr (std::is_same_v<T, int>) return "int";
            else if constexpr (std::is_same_v<T, double>) return "number";
            else if constexpr (std::is_same_v<T, std::string>) return "string";
            else return "colour";
        },
        value);
}

const char* meaningName(root::Meaning meaning) {
    switch (meaning) {
    case root::Meaning::Fraction: return "fraction";
    case root::Meaning::Format: return "format";
    case root::Meaning::Plain: break;
    }
    return "plain";
}

Json defaultJson(const root::DefaultValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, root::Colour>) return Json(v.text);
            else return Json(v);
        },
        value);
}

CheckedValue refused(const root::DefaultSetting& setting, const std::string& wanted) {
    return {std::nullopt, setting.key + " takes " + wanted};
}

} // namespace

SettingsPane::SettingsPane() : settings_(root::defaultSettings()) {
    for (size_t i = 0; i < settings_.size(); ++i) byKey_.emplace(settings_[i].key, i);
}

const root::DefaultSetting* SettingsPane::find(const std::string& key) const {
    auto found = byKey_.find(key);
    return found == byKey_.end() ? nullptr : &settings_[found->second];
}

Json SettingsPane::describe() const {
    struct Group {
        std::string name;
        bool perState = false;
        Json settings = Json::array();
    };
    std::vector<Group> groups;
    std::map<std::string, size_t> groupIndex;  // a pane keeps the place of its first setting
    for (const root::DefaultSetting& setting : settings_) {
        auto [found, added] = groupIndex.emplace(setting.group, groups.size());
        if (added) groups.push_back({setting.group});
        Group& group = groups[found->second];
        Json entry = Json::object();
        entry.set("key", setting.key);
        entry.set("type", typeName(setting.value));
        entry.set("meaning", meaningName(setting.meaning));
        entry.set("state", setting.state ? Json(*setting.state) : Json());
        entry.set("default", defaultJson(setting.value));
        group.perState = group.perState || setting.state.has_value();
        group.settings.push(std::move(entry));
    }
    Json list = Json::array();
    for (Group& group : groups) {
        Json entry = Json::object();
        entry.set("name", group.name);
        entry.set("perState", group.perState);
        entry.set("settings", std::move(group.settings));
        list.push(std::move(entry));
    }
    Json document = Json::object();
    document.set("groups", std::move(list));
    return document;
}

CheckedValue SettingsPane::check(const root::DefaultSetting& setting, const Json& value) {
    const root::DefaultValue& kind = setting.value;
    if (std::holds_alternative<bool>(kind)) {
        if (!value.isBool()) return refused(setting, "true or false");
        return {value.asBool(), {}};
    }
    if (std::holds_alternative<int>(kind)) {
        constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
        if (!value.isNumber() || !std::isfinite(value.asNumber()) || value.asNumber() != std::trunc(value.asNumber()) ||
            value.asNumber() < low || value.asNumber() > high)
            return refused(setting, "a whole number that 32 bits hold");
        return {value.asNumber(), {}};
    }
    if (std::holds_alternative<double>(kind)) {
        if (!value.isNumber() || !std::isfinite(value.asNumber())) return refused(setting, "a finite number");
        return {value.asNumber(), {}};
    }
    if (std::holds_alternative<root::Colour>(kind)) {
        if (!value.isString() || !isColourText(value.asString()))
            return refused(setting, "a colour \"#RRGGBB\" or \"#RRGGBB:ALPHA\" (ALPHA from 0 to 1)");
        return {value.asString(), {}};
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
    if (!user) return values;
    for (const auto& [key, value] : user->entries())
        if (find(key)) values.set(key, dumpValue(value.get()));
    return values;
}

} // namespace sim::serve
