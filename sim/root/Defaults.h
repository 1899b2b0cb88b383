#pragma once
// The settings catalogue as the settings bundle sees it: every setting the
// module reads (module/core/SettingsCatalogue.def, the one list the
// module's typed keys come from too), with its default, its pane, what it
// does, its unit, the range a pane offers and, for enumerations, its named
// choices. From it come the defaults file of a device root, the live
// preview's pane and the tools that read and write settings by name.
//
// The defaults are chosen so that a fresh device shows a considered lock
// screen (time, date and weather placed per lock-screen state, the battery
// gauge on, the artwork blurred and panning behind media).

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sim::root {

struct Colour {
    std::string text;  // "#RRGGBB:ALPHA", as the settings bundle stores colours
    friend bool operator==(const Colour&, const Colour&) = default;
};

// Booleans, 32-bit integers, floats and doubles (both `double` here),
// strings and colours.
using DefaultValue = std::variant<bool, int, double, std::string, Colour>;

// The accessor the module always reads a key with.
enum class SettingType { Bool, Int, Float, Double, String, Color };

// What a number counts. Shares of the screen are of its width or height;
// shares of the free space place a piece between the left or top edge (0)
// and the right or bottom edge (1).
enum class Unit { None, Seconds, Points, ScreenWidth, ScreenHeight, FreeWidth, FreeHeight, HalfSide, Alpha, Ratio, Factor };

// How a pane offers a value beyond its type: a share from 0 to 1 (a
// slider), a label's format string (with a preview of its text), or an
// installed font family (a menu of the fonts the platform finds).
enum class Meaning { Plain, Fraction, Format, FontFamily };

struct Range {
    double min = 0, max = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// One named value of an enumeration: a number, or a name for a string
// setting.
struct Choice {
    std::variant<double, std::string> value;
    std::string label;
};

struct DefaultSetting {
    std::string key;
    DefaultValue value;
    SettingType type = SettingType::Bool;
    std::string group;         // the settings bundle's pane that offers it: "Time label", "Battery gauge"...
    std::optional<int> state;  // a per-state family's member: the lock-screen state its key ends with
    Meaning meaning = Meaning::Plain;
    std::string description;   // one line: what the module does with it
    Unit unit = Unit::None;
    std::optional<Range> range;   // the values a pane offers; the module reads whatever is stored
    std::vector<Choice> choices;  // empty unless it is an enumeration
};

// Every setting, per-state families expanded ("kQVLTimeFormat0".."4",
// "kQVLBatteryWidth0".."4"...), in a fixed order: pane by pane, and within
// a pane as the settings bundle lists them.
const std::vector<DefaultSetting>& defaultSettings();

// The setting of that key, or null for a key the catalogue lacks.
const DefaultSetting* findSetting(const std::string& key);

// "bool", "int", "float", "double", "string", "colour".
const char* typeName(SettingType type);
// The unit in words ("seconds", "share of the screen width"), or null for
// a plain number.
const char* unitText(Unit unit);

// Writes the defaults as an XML property list dictionary through the
// platform's serializer; false when the file cannot be written.
bool writeDefaultsPlist(const std::filesystem::path& file);

} // namespace sim::root
