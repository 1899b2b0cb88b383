#pragma once
// A device root laid out like the device the module runs on, with the
// files a fresh device ships:
//
//   /Library/MobileSubstrate/DynamicLibraries/Quorvel.dylib   (link to the build's module)
//   /Library/PreferenceBundles/quorvel.bundle/defaults.plist
//   /Library/PreferenceBundles/quorvel.bundle/Themes/NAME.plist   (the shipped looks, Themes.h)
//   /var/mobile/Library/Preferences/                          (user settings land here)
//   /Applications/Music.app/NowPlaying-*.png                  (@2x, @3x)
//   /Library/Fonts/                                           (links to the system's DejaVu fonts)
//   /var/mobile/Library/SpringBoard/LockBackground.png        (wallpaper)
//   /var/mobile/Media/Samples/                                (artwork and an icon for scenarios)
//   /var/mobile/Library/Weather/                              (the weather library's data and icons)

#include <filesystem>
#include <optional>

namespace sim::root {

inline constexpr const char* kDefaultsPath = "/Library/PreferenceBundles/quorvel.bundle/defaults.plist";
inline constexpr const char* kPreferencesPath = "/var/mobile/Library/Preferences";
inline constexpr const char* kUserSettingsPath = "/var/mobile/Library/Preferences/com.halvane.quorvel.plist";
inline constexpr const char* kMusicBundlePath = "/Applications/Music.app";
inline constexpr const char* kFontsPath = "/Library/Fonts";
inline constexpr const char* kWallpaperPath = "/var/mobile/Library/SpringBoard/LockBackground.png";
inline constexpr const char* kSamplesPath = "/var/mobile/Media/Samples";
// The system-wide notification the settings bundle posts after writing the
// user settings.
inline constexpr const char* kSettingsChangedNotification = "com.halvane.quorvel.prefschanged";

// <root> joined with an absolute device path.
std::filesystem::path underRoot(const std::filesystem::path& root, const char* devicePath);

// Creates whatever of the layout is missing and keeps every file already
// there (user settings survive), but for the themes, written anew. The module link is refreshed to point at
// `moduleLibrary` when that file exists. Throws std::runtime_error when a
// folder cannot be created.
void layOutDevice(const std::filesystem::path& root, const std::filesystem::path& moduleLibrary);

// The built module beside this executable (../lib/Quorvel.dylib).
std::filesystem::path builtModuleLibrary();

// The device root that lasts from one run of the preview to the next:
// $XDG_DATA_HOME/quorvel/root, or ~/.local/share/quorvel/root when that is
// unset or not an absolute path; nothing without a home folder either.
std::optional<std::filesystem::path> lastingRootPath();

// A fresh folder under the system's temporary folder, removed with the
// object.
class TemporaryRoot {
public:
    TemporaryRoot();
    ~TemporaryRoot();
    TemporaryRoot(const TemporaryRoot&) = delete;
    TemporaryRoot& operator=(const TemporaryRoot&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace sim::root
