#pragma once
// The looks the preview ships: each a settings plist, as a user could have
// designed and exported it, laid into the device root beside the defaults
// (kThemesPath/NAME.plist), so choosing one is an import of that file and
// `prefs import` takes it as well. Each also names the situation its
// picture shows it in (scenario event lines), since a media look shows
// best with something playing.

#include "simhost/Host.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sim::root {

inline constexpr const char* kThemesPath = "/Library/PreferenceBundles/quorvel.bundle/Themes";

struct Theme {
    std::string name;         // the file's name without ".plist": "minimal"
    std::string title;        // "Minimal"
    std::string description;  // one line
    std::string scene;        // event lines played before its picture, one per line
    std::vector<std::pair<std::string, simhost::SettingValue>> settings;
};

const std::vector<Theme>& themes();
// The theme of that name, or null.
const Theme* findTheme(const std::string& name);

// <root>/kThemesPath/NAME.plist
std::filesystem::path themeFile(const std::filesystem::path& root, const Theme& theme);
// Writes every theme's plist under the root, anew each time (a build may
// change them; they are not the user's); false when one cannot be written.
bool writeThemePlists(const std::filesystem::path& root);

} // namespace sim::root
