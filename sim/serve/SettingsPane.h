#pragma once
// The live preview's settings pane, made from the settings catalogue (a
// default for every setting, with the accessor the module reads it with,
// the pane that offers it, what it does, its unit, range and choices):
// what the page builds its controls from, and the check a value must pass
// before it is written. A value is accepted only in the form its accessor
// reads and within the setting's range, so the pane cannot store a number
// where a colour belongs, nor a font of 100000 points.

#include "sim/Json.h"
#include "sim/root/Defaults.h"
#include "simhost/Host.h"

#include <optional>
#include <string>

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
    // The setting of that key, or null for a key the catalogue lacks.
    const root::DefaultSetting* find(const std::string& key) const;

    // {"groups": [{"name", "perState", "settings": [{"key", "type",
    // "meaning", "state", "default", "description", "unit", "min", "max",
    // "choices"}]}], "fonts": [...]}, panes and settings in the catalogue's
    // order. type is one of bool, int, number, string, colour; meaning one
    // of plain, fraction (a share from 0 to 1), format (a label's format)
    // and font (a font family, offered from "fonts", the installed
    // families); unit is words or null, min and max numbers or null, and
    // choices [{"value", "label"}] for an enumeration, else null.
    Json describe() const;

    // A JSON value for `setting`: a boolean for a switch, a whole number
    // that 32 bits hold for an integer, a number for a float or double, a
    // string the settings file can hold for a string (UTF-8, no control
    // character but tab and line feed: unstorableTextProblem), "#RRGGBB"
    // or "#RRGGBB:ALPHA" for a colour; a number within the setting's range.
    static CheckedValue check(const root::DefaultSetting& setting, const Json& value);

    // The user's values of the catalogue's settings, as JSON ({} when none
    // is set); entries that are not settings stay out.
    Json userValues(const NSDictionary* user) const;
};

} // namespace sim::serve
