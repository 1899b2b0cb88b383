#pragma once
// The maker's libraries, which the module links but which live outside it:
// the preferences provider (HVPreferencesProvider), the weather library
// (HVWeatherInformationProvider) and the font lookup `loadFontWithName:size:`
// that one of them adds to UIFont.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace simhost::libraries {

// Registers HVPreferencesProvider, HVWeatherInformationProvider and the
// UIFont class method `loadFontWithName:size:`. Idempotent; call it with
// the other host classes, before any library of the device is loaded.
void registerLibraryClasses();

// The device path of the weather library's current data.
inline constexpr const char* kWeatherDataPath = "/var/mobile/Library/Weather/current.plist";
// The folder of the weather icons the data refers to by file name.
inline constexpr const char* kWeatherIconsPath = "/var/mobile/Library/Weather/Icons";

// Writes the weather data file and its icons under `deviceRoot` with
// plausible current weather (part of laying out a device).
void writeDefaultWeather(const std::filesystem::path& deviceRoot);

// New weather arrives: the values (text, under the keys the module reads,
// e.g. "kCurrentTemperatureForLocale") are merged into the current data,
// written to the data file, and kHVWCityDidChange is posted on the default
// notification centre with the new weather dictionary as user info. Runs on
// the calling (main) thread.
void deliverWeather(const std::map<std::string, std::string>& values);
// The library loses the values of these keys (a condition takes its icon
// with it), or all of its data; the data file and the announcement follow
// as for new weather.
void removeWeather(const std::vector<std::string>& keys);
void clearWeather();

} // namespace simhost::libraries
