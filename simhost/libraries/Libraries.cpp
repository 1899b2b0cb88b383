/*
 * Puts the maker's classes in place, seeds a device with default weather files, and hands later
 * weather changes to one shared provider. writeDefaultWeather works on plain files below the root
 * it is given and does not touch the provider. The last three functions only forward to that
 * provider, which holds the current data.
 */
#include "simhost/libraries/Libraries.h"

#include "simhost/libraries/FontLoading.h"
#include "simhost/libraries/HVPreferencesProvider.h"
#include "simhost/libraries/HVWeatherInformationProvider.h"
#include "simhost/libraries/WeatherIcons.h"

#include "foundation/DeviceRoot.h"
#include "foundation/PropertyList.h"
#include "objc/Log.h"
#include "uikit/UIImage.h"

#include <filesystem>
#include <fstream>

namespace simhost::libraries {

void registerLibraryClasses() {
    HVPreferencesProvider::staticClass();
    HVWeatherInformationProvider::staticClass();
    addFontLoading();
}

void writeDefaultWeather(const std::filesystem::path& deviceRoot) {
    namespace fs = std::filesystem;
    // The leading slash has to go: joining a path with an absolute one discards the left side, so
    // "/tmp/dev" / "/var/mobile" would give "/var/mobile", outside the device root.
    auto underRoot = [&](const char* devicePath) { return deviceRoot / fs::path(devicePath).relative_path(); };
    std::error_code error;
    // This also creates the parent folder that the data file needs. The error is not read here; a
    // missing folder shows up when the data file fails to open.
    fs::create_directories(underRoot(kWeatherIconsPath), error);
    // Five conditions in three styles make up to 15 files, with names such as
    // "rain-kWeatherIconDark.png".
    for (const char* condition : kWeatherConditions)
        for (const char* style : kWeatherIconStyles) {
            objc::Ref<UIImage> icon = drawWeatherIcon(condition, style);
            std::optional<std::vector<uint8_t>> png = icon ? uikit::pngRepresentation(icon.get()) : std::nullopt;
            // An icon that cannot be drawn or encoded is skipped, and the rest are still written.
            if (!png) continue;
            std::ofstream out(underRoot(kWeatherIconsPath) / (std::string(condition) + "-" + style + ".png"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        }
    objc::Ref<NSDictionary> data = NSDictionary::with({
        {"kCurrentCityName", NSString::from("Lisbon")},
        {"kCurrentTemperatureForLocale", NSString::from("18°")},
        {"kCurrentConditionString", NSString::from("Partly Cloudy")},
        {"kCurrentHighForLocale", NSString::from("21°")},
        {"kCurrentLowForLocale", NSString::from("11°")},
        {"kIconName", NSString::from("partly-cloudy")},
    });
    // The property-list writer resolves device paths under the platform's
    // root, which may not be this one yet: write through the root given.
    std::optional<std::vector<uint8_t>> bytes = foundation::serializePropertyList(data.get(), foundation::PropertyListFormat::Xml);
    std::ofstream out(underRoot(kWeatherDataPath), std::ios::binary);
    // Checked before the write below, which dereferences the bytes.
    if (!bytes || !out) {
        objc::platformLog("weather: cannot write " + underRoot(kWeatherDataPath).string());
        return;
    }
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

void deliverWeather(const std::map<std::string, std::string>& values) {
    HVWeatherInformationProvider::sharedProvider()->deliver(values);
}

void removeWeather(const std::vector<std::string>& keys) { HVWeatherInformationProvider::sharedProvider()->remove(keys); }

void clearWeather() { HVWeatherInformationProvider::sharedProvider()->clear(); }

} // namespace simhost::libraries
