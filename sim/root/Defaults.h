#pragma once
// The settings bundle's defaults file: a default for every setting the
// module reads, chosen so that a fresh device shows a considered lock
// screen (time, date and weather placed per lock-screen state, the battery
// gauge on, the artwork blurred and panning behind media).

#include <filesystem>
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

struct DefaultSetting {
    std::string key;
    DefaultValue value;
};

// Every default, per-state families expanded ("kQVLTimeFormat0".."4",
// "kQVLBatteryWidth0".."4"...), in a fixed order.
std::vector<DefaultSetting> defaultSettings();

// Writes them as an XML property list dictionary; false when the file
// cannot be written.
bool writeDefaultsPlist(const std::filesystem::path& file);

} // namespace sim::root
