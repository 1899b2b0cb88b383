#pragma once
// How the simulator's command lines write a settings value: `true` and
// `false` are booleans, a number is a number, anything else (and anything
// written in quotes) is a string, colours included ("#RRGGBB[:ALPHA]").

#include "simhost/Host.h"

#include <string>

namespace sim {

simhost::SettingValue settingValueFromText(const std::string& text, bool quoted);

// "#RRGGBB" or "#RRGGBB:ALPHA" with ALPHA a number from 0 to 1.
bool isColourText(const std::string& text);

} // namespace sim
