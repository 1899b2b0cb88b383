#pragma once
// The settings bundle's defaults file: a default for every setting the
// module reads, chosen so that a fresh device shows a considered lock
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
// strings and colours: the accessor each key is read with.
using DefaultValue = std::variant<bool, int, double, std::string, Colour>;

// What a value means beyond its type, for a settings pane: a share from 0
// to 1 (a position or a size as a fraction of the screen, an alpha), or a
// label's format string.
enum class Meaning { Plain, Fraction, Format };

struct DefaultSetting {
    std::string key;
    DefaultValue value;
    std::string group;         // the settings bundle's pane that offers it: "Time label", "Battery gauge"...
    std::optional<int> state;  // a per-state family's member: the lock-screen state its key ends with
    Meaning meaning = Meaning::Plain;
};

// Every default, per-state families expanded ("kQVLTimeFormat0".."4",
// "kQVLBatteryWidth0".."4"...), in a fixed order: pane by pane, and within
// a pane as the settings bundle lists them.
std::vector<DefaultSetting> defaultSettings();

// The catalogue as the command line checks a key against it: each key
// and the kind of value it takes, in the order of defaultSettings().
enum class SettingKind { Bool, Int, Number, String, Colour };
struct CatalogueKey {
    std::string key;
    SettingKind kind;
};
const std::vector<CatalogueKey>& catalogueKeys();

// Writes them as an XML property list dictionary; false when the file
// cannot be written.
bool writeDefaultsPlist(const std::filesystem::path& file);

} // namespace sim::root
