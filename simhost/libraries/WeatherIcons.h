#pragma once
// The weather library's condition icons, drawn by the host in each of the
// icon styles the weather map offers (the map holds one image per style,
// under the style's name).

#include "objc/Ref.h"

#include <array>
#include <string>
#include <string_view>

class UIImage;

namespace simhost::libraries {

inline constexpr std::array<const char*, 3> kWeatherIconStyles = {"kWeatherIconColor", "kWeatherIconWhite",
                                                                  "kWeatherIconDark"};
inline constexpr std::array<const char*, 5> kWeatherConditions = {"sunny", "partly-cloudy", "cloudy", "rain", "snow"};

// The icon a condition text calls for ("Light Rain" -> "rain"); a text the
// library does not recognise shows "partly-cloudy".
std::string conditionIconName(std::string_view conditionText);
bool isWeatherCondition(std::string_view name);

// A 32 x 32 point icon at scale 2; null for an unknown condition or style.
objc::Ref<UIImage> drawWeatherIcon(std::string_view condition, std::string_view style);

} // namespace simhost::libraries
