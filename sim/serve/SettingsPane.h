#pragma once
// The live preview's settings pane, made from the defaults file's table (a
// default for every setting, with the accessor the module reads it with
// and the pane that offers it): what the page builds its controls from,
// and the check a value must pass before it is written. A value is
// accepted only in the form its accessor reads, so the pane cannot store a
// number where a colour belongs.

#include "sim/Json.h"
#include "sim/root/Defaults.h"
#include "simhost/Host.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class NSDictionary;

namespace sim::serve {

// A value as the page sent it, checked against its setting: the value to
// write, or why it was refused.
struct CheckedValue {
    std::optional<simhost::SettingValue> value;
    std::string problem;
};

class SettingsPane {
public:
    SettingsPane();

    // The setting of that key, or null for a key the catalogue lacks.
    const root::DefaultSetting* find(const std::string& key) const;

    // {"groups": [{"name", "perState", "settings": [{"key", "type",
    // "meaning", "state", "default"}]}]}, panes and settings in the
    // catalogue's order; type is one of bool, int, number, string, colour.
    Json describe() const;

    // A JSON value for `setting`: a boolean for a switch, a whole number
    // that 32 bits hold for an integer, a number for a float or double, a
    // string the settings file can hold for a string (UTF-8, no control
    // character but tab and line feed: unstorableTextProblem), "#RRGGBB"
    // or "#RRGGBB:ALPHA" for a colour.
    static CheckedValue check(const root::DefaultSetting& setting, const Json& value);

    // The user's values of the catalogue's settings, as JSON ({} when none
    // is set); entries that are not settings stay out.
    Json userValues(const NSDictionary* user) const;

private:
    std::vector<root::DefaultSetting> settings_;
    std::map<std::string, size_t> byKey_;
};

} // namespace sim::serve
