#pragma once
// A picture of each shipped theme for the preview's pane, drawn on first
// request by a run of quorvel-sim (beside this program) on a temporary
// root of its own (a
// second host cannot boot in the preview's process: the module installs
// itself once per process), with the theme imported and its situation
// played, and kept for the rest of the run. Thread-safe; a request waits
// while its picture is drawn.

#include "sim/root/Themes.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim::serve {

class ThemePictures {
public:
    // `root` is the preview's device root, laid out: the theme files and
    // the samples are taken from there.
    explicit ThemePictures(std::filesystem::path root);

    // The PNG of that theme, or nothing when it could not be drawn (said
    // in the log).
    std::optional<std::vector<uint8_t>> picture(const root::Theme& theme);

private:
    struct Drawn {
        std::mutex lock;
        std::map<std::string, std::vector<uint8_t>> pictures;
    };
    std::filesystem::path root_;
    std::unique_ptr<Drawn> drawn_ = std::make_unique<Drawn>();
};

// What the picture's run plays: the theme's settings file, the boot, its
// situation, time for the animations to end and the snapshot `picture`.
std::string themePictureScenario(const root::Theme& theme, const std::string& settingsFile, const std::string& picture);

} // namespace sim::serve
