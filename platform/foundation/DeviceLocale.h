#pragma once
// The device's regional settings: the locale and the time zone that date
// formatters and calendars use when they are created. The process starts
// with "en_US" and "UTC"; the host sets them at boot.

#include <string>

namespace foundation {

void setDeviceLocale(const std::string& localeIdentifier);  // "en_US", "de_DE"
std::string deviceLocale();
void setDeviceTimeZone(const std::string& timeZoneIdentifier);  // "UTC", "Europe/Berlin"
std::string deviceTimeZone();

} // namespace foundation
