#include "sim/serve/ThemePictures.h"

#include "objc/Log.h"
#include "sim/root/DeviceLayout.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sim::serve {

namespace {

namespace fs = std::filesystem;

// Longer than any picture takes, even in a sanitized build.
constexpr auto kPatience = std::chrono::seconds(60);

// Runs `arguments` with no input and its output thrown away; true when it
// exited 0 within kPatience. posix_spawn, since the HTTP threads run
// beside this one.
bool runQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Files only: no object of the platform is made off the host's thread.
std::optional<std::vector<uint8_t>> draw(const fs::path& root, const root::Theme& theme) {
    root::TemporaryRoot work;  // the run's inputs and outputs, not a device root
    const fs::path& folder = work.path();
    std::error_code error;
    // The scenario's input files sit beside it: the theme and the samples.
    fs::copy_file(root::themeFile(root, theme), folder / "theme.plist", error);
    for (const auto& sample : fs::directory_iterator(root::underRoot(root, root::kSamplesPath), error))
        fs::copy_file(sample.path(), folder / sample.path().filename(), error);
    std::ofstream(folder / "picture.scn") << themePictureScenario(theme, "theme.plist", "picture.png");
    fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path() / "quorvel-sim";
    // On a temporary root of the run's own, with the device's defaults.
    if (error || !runQuietly({program.string(), "run", (folder / "picture.scn").string(), "--out", folder.string()}))
        return std::nullopt;
    std::ifstream png(folder / "picture.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

} // namespace

std::string themePictureScenario(const root::Theme& theme, const std::string& settingsFile, const std::string& picture) {
    std::string text = "settings " + settingsFile + "\nload\n";
    if (!theme.scene.empty()) text += theme.scene + "\n";
    return text + "advance 3\nsnapshot " + picture + "\n";
}

ThemePictures::ThemePictures(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::vector<uint8_t>> ThemePictures::picture(const root::Theme& theme) {
    std::lock_guard guard(drawn_->lock);
    if (auto found = drawn_->pictures.find(theme.name); found != drawn_->pictures.end()) return found->second;
    std::optional<std::vector<uint8_t>> bytes = draw(root_, theme);
    if (!bytes) {
        objc::platformLog("preview: the picture of the theme " + theme.name + " could not be drawn");
        return std::nullopt;
    }
    drawn_->pictures[theme.name] = *bytes;
    return bytes;
}

} // namespace sim::serve
