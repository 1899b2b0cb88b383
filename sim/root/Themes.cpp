/*
 * Keeps the shipped themes in one constant table and writes each as an XML property list under a
 * device root. The table is the single source: findTheme points into it, and writeThemePlists
 * converts its settings to platform objects, with themeFile deciding where each result goes.
 */
#include "sim/root/Themes.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"
#include "sim/root/DeviceLayout.h"

#include <fstream>

namespace sim::root {

namespace {

// The flag and the number are tried first, so what remains is taken to be text, colours included.
objc::Ref<objc::Object> plistValue(const simhost::SettingValue& value) {
    if (auto* flag = std::get_if<bool>(&value)) return NSNumber::withBool(*flag);
    if (auto* number = std::get_if<double>(&value)) return NSNumber::withDouble(*number);
    return NSString::from(std::get<std::string>(value));
}

} // namespace

const std::vector<Theme>& themes() {
    using namespace std::string_literals;
    // Texts carry the s suffix and numbers a decimal point, so that each value has exactly the
    // type plistValue looks for. A theme lists just the keys it sets. Names have to be unique,
    // because they serve as lookup key and file name alike.
    static const std::vector<Theme> table{
        {"minimal", "Minimal", "A small clock and a short date, nothing else: no weather, no gauge, no hint to unlock",
         "",
         {{"kQVLTimeFormat0", "H:mm"s},
          {"kQVLTimeFontSize0", 54.0},
          {"kQVLTimeViewAlignmentY0", 0.12},
          {"kQVLDateFormat0", "EEE d MMM"s},
          {"kQVLDateFontSize0", 15.0},
          {"kQVLDateViewAlignmentY0", 0.2},
          {"kQVLWeatherLabelEnabled0", false},
          {"kQVLDateViewBatteryEnabled0", false},
          {"kQVLCallToActionLabelDisabled", true}}},
        {"large-clock", "Large clock", "The hours above the minutes, filling the screen's width, the date and weather below",
         "",
         {{"kQVLTimeFormat0", "HH*mm"s},
          {"kQVLTimeFontSize0", 140.0},
          {"kQVLTimeViewAlignmentY0", 0.26},
          {"kQVLDateFontSize0", 24.0},
          {"kQVLDateViewAlignmentY0", 0.73},
          {"kQVLWeatherFontSize0", 20.0},
          {"kQVLWeatherViewAlignmentY0", 0.79},
          {"kQVLBatteryOriginX0", 0.92},
          {"kQVLBatteryOriginY0", 0.73}}},
        {"colourful-media", "Colourful media", "Warm labels and media controls over a violet-tinted artwork backdrop",
         "play \"Evening Light\" \"The Harbour Lines\" artwork-dusk.png",
         {{"kQVLMediaControlsPrimaryColor", "#FFD166:1"s},
          {"kQVLMediaControlsSecondaryColor", "#06D6A0:0.9"s},
          {"kQVLArtworkBlurTintColor", "#5B2A86:0.55"s},
          {"kQVLArtworkBlurSaturation", 1.3},
          {"kQVLArtworkScale", 0.45},
          {"kQVLTimeTextColor2", "#FFD166:1"s},
          {"kQVLDateTextColor2", "#FFE3EC:1"s},
          {"kQVLWeatherTextColor2", "#06D6A0:1"s}}},
    };
    return table;
}

// The match is exact, case included. The pointer refers to the static table, so the caller does
// not own it and may keep it.
const Theme* findTheme(const std::string& name) {
    for (const Theme& theme : themes())
        if (theme.name == name) return &theme;
    return nullptr;
}

// Builds the path without touching the disk. The name goes in unchanged, so it must be usable as a
// file name.
std::filesystem::path themeFile(const std::filesystem::path& root, const Theme& theme) {
    return underRoot(root, kThemesPath) / (theme.name + ".plist");
}

bool writeThemePlists(const std::filesystem::path& root) {
    std::error_code error;
    // A failure here does not throw; without the folder the first stream cannot open, and the
    // function answers false.
    std::filesystem::create_directories(underRoot(root, kThemesPath), error);
    for (const Theme& theme : themes()) {
        NSDictionary::Entries entries;
        for (const auto& [key, value] : theme.settings) entries.emplace(key, plistValue(value));
        std::optional<std::vector<uint8_t>> bytes =
            foundation::serializePropertyList(NSDictionary::with(std::move(entries)).get(), foundation::PropertyListFormat::Xml);
        // Truncating replaces the earlier contents, so edits made to a shipped theme's file are
        // lost the next time layOutDevice runs.
        std::ofstream stream(themeFile(root, theme), std::ios::binary | std::ios::trunc);
        if (bytes) stream.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        // Stops at the first theme that fails, with the files before it already replaced.
        // layOutDevice turns the false into an exception.
        if (!bytes || !stream) return false;
    }
    return true;
}

} // namespace sim::root
