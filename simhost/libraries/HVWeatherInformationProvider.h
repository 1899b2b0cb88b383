#pragma once
// The maker's weather library: the current weather of the device's city,
// read from the library's data file under the device root, as a map of
// text values ("kCurrentTemperatureForLocale", "kCurrentCityName",
// "kCurrentConditionString", "kCurrentHighForLocale",
// "kCurrentLowForLocale") plus the condition's icon under each icon style
// name. When new weather arrives it posts kHVWCityDidChange with the new
// map as user info.

#include "simhost/libraries/LibraryMessages.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace simhost::libraries {
// The keys of the library's data: the text values and the condition's icon
// name. A later library may know more.
inline constexpr std::array<const char*, 6> kWeatherKeys{"kCurrentCityName",      "kCurrentTemperatureForLocale",
                                                         "kCurrentConditionString", "kCurrentHighForLocale",
                                                         "kCurrentLowForLocale",  "kIconName"};
} // namespace simhost::libraries

class HVWeatherInformationProvider : public objc::Object {
public:
    static objc::Class* staticClass();
    static HVWeatherInformationProvider* sharedProvider();

    // Calls the block once, on the main thread, with the current map.
    void updatedWeatherWithCompletion(std::function<void(NSDictionary*)> completion);
    // The current map, read from the data file.
    objc::Ref<NSDictionary> currentWeather();

    // Merges the values into the data file and announces the new map.
    void deliver(const std::map<std::string, std::string>& values);
    // Removes the keys' values (or every value) and announces what is left.
    void remove(const std::vector<std::string>& keys);
    void clear();

private:
    void store(const std::map<std::string, std::string>& values);
};
