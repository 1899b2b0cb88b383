#include "sim/root/DeviceLayout.h"

#include "sim/root/Artwork.h"
#include "sim/root/Defaults.h"
#include "sim/root/Themes.h"
#include "simhost/libraries/Libraries.h"
#include "substrate/Loader.h"
#include "text/FontRegistry.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sim::root {

// The leading slash has to go first: joining a path with an absolute one discards the left side,
// so /tmp/r with /Library/Fonts would give /Library/Fonts instead of /tmp/r/Library/Fonts.
fs::path underRoot(const fs::path& root, const char* devicePath) { return root / fs::path(devicePath).relative_path(); }

namespace {

fs::path folder(const fs::path& root, const char* devicePath) {
    fs::path dir = underRoot(root, devicePath);
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) throw std::runtime_error("cannot create " + dir.string() + ": " + error.message());
    return dir;
}

// Writes a shipped file only when it is not there yet.
template <class Writer>
void ship(const fs::path& file, Writer&& write) {
    std::error_code error;
    if (fs::exists(file, error)) return;
    if (!write(file)) throw std::runtime_error("cannot write " + file.string());
}

bool linksTo(const fs::path& link, const fs::path& target) {
    std::error_code error;
    return fs::is_symlink(link, error) && fs::read_symlink(link, error) == target;
}

// Points `link` at `target` unless a real file stands there. Tools run in
// parallel on a new root may all make the same link; one that finds it made
// by another is content.
void linkTo(const fs::path& link, const fs::path& target) {
    std::error_code error;
    if (fs::is_symlink(link, error)) {
        if (linksTo(link, target)) return;
        fs::remove(link, error);
    } else if (fs::exists(link, error)) {
        return;
    }
    fs::create_symlink(target, link, error);
    if (error && !linksTo(link, target)) throw std::runtime_error("cannot link " + link.string() + ": " + error.message());
}

// The system's DejaVu faces, which the text layer finds through
// fontconfig as well, so a font named in the settings renders the same
// whether it is looked up by name or loaded from the device's folder.
void linkFonts(const fs::path& fontsFolder) {
    for (const fs::path& source : text::installedFontFiles("DejaVu")) linkTo(fontsFolder / source.filename(), source);
}

} // namespace

void layOutDevice(const fs::path& root, const fs::path& moduleLibrary) {
    fs::path libraries = folder(root, substrate::kDynamicLibrariesPath);
    std::error_code error;
    if (!moduleLibrary.empty() && fs::exists(moduleLibrary, error)) linkTo(libraries / "Quorvel.dylib", moduleLibrary);

    folder(root, fs::path(kDefaultsPath).parent_path().c_str());
    ship(underRoot(root, kDefaultsPath), writeDefaultsPlist);
    folder(root, kPreferencesPath);

    fs::path music = folder(root, kMusicBundlePath);
    ship(music / "NowPlaying-Shuffle@3x.png", [&](const fs::path&) { return writeTransportGlyphs(music); });

    linkFonts(folder(root, kFontsPath));

    folder(root, fs::path(kWallpaperPath).parent_path().c_str());
    ship(underRoot(root, kWallpaperPath), [](const fs::path& file) { return writeWallpaper(file, 750, 1334); });

    fs::path samples = folder(root, kSamplesPath);
    ship(samples / "artwork-dusk.png", [](const fs::path& f) { return writeSampleArtwork(f, ArtworkMood::Dusk, 600); });
    ship(samples / "artwork-sea.png", [](const fs::path& f) { return writeSampleArtwork(f, ArtworkMood::Sea, 600); });
    ship(samples / "icon-messages.png", [](const fs::path& f) { return writeSampleIcon(f, 120); });

    if (!fs::exists(underRoot(root, simhost::libraries::kWeatherDataPath), error))
        simhost::libraries::writeDefaultWeather(root);

    if (!writeThemePlists(root)) throw std::runtime_error("cannot write the themes under " + underRoot(root, kThemesPath).string());
}

fs::path builtModuleLibrary() {
    std::error_code error;
    // Linux's link to the running program. /b/bin/tool gives /b/lib/Quorvel.dylib, whose existence
    // is left for layOutDevice to check; that also skips an empty path.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return executable.parent_path().parent_path() / "lib" / "Quorvel.dylib";
}

std::optional<fs::path> lastingRootPath() {
    // Relative paths in these variables are to be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return fs::path(data) / "quorvel" / "root";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return fs::path(home) / ".local" / "share" / "quorvel" / "root";
    return std::nullopt;
}

TemporaryRoot::TemporaryRoot() {
    std::string pattern = (fs::temp_directory_path() / "quorvel-root-XXXXXX").string();
    // mkdtemp replaces the X's in this buffer, so path_ is taken from it only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary device root in " + fs::temp_directory_path().string());
    path_ = pattern;
}

TemporaryRoot::~TemporaryRoot() {
    std::error_code error;
    // The error code keeps filesystem errors from leaving the destructor. remove_all deletes links
    // without following them, so the fonts and the module they point at survive.
    fs::remove_all(path_, error);
}

} // namespace sim::root
