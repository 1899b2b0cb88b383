/*
 * Lays out a device's folders in a temporary root and checks what is on disk afterwards. The first
 * test looks for the expected files and decodes the pictures, the second runs the layout twice to
 * show that existing files survive, and the third passes a module path and expects a link to it.
 * The tests without a module pass an empty path.
 */
#include "sim/root/DeviceLayout.h"

#include "quartz/ImageCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace sim::root {
namespace {

// A file that can't be opened gives an empty vector, so a missing picture shows up as a failed
// decode in the callers.
std::vector<uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

TEST(DeviceLayout, ShipsWhatTheHostLooksFor) {
    TemporaryRoot root;
    layOutDevice(root.path(), {});
    EXPECT_TRUE(std::filesystem::is_regular_file(underRoot(root.path(), kDefaultsPath)));
    EXPECT_TRUE(std::filesystem::is_directory(underRoot(root.path(), kPreferencesPath)));
    EXPECT_TRUE(std::filesystem::is_directory(underRoot(root.path(), "/Library/MobileSubstrate/DynamicLibraries")));

    // Each transport glyph, at both scales, is a picture with something drawn in it.
    for (const char* name : {"NowPlaying-Repeat", "NowPlaying-Repeat-One", "NowPlaying-Shuffle"})
        for (int scale : {2, 3}) {
            auto file = underRoot(root.path(), kMusicBundlePath) / (std::string(name) + "@" + std::to_string(scale) + "x.png");
            auto image = quartz::decodePNG(bytesOf(file));
            ASSERT_TRUE(image) << file;
            // The glyphs are 24 points wide: 48 pixels at scale 2 and 72 at scale 3.
            EXPECT_EQ(image->width(), 24 * scale);
            int covered = 0;
            // Starting at the alpha byte and stepping by four visits just the alpha of each pixel;
            // those more than half opaque are counted.
            for (size_t i = CGImage::kAlpha; i < image->pixels().size(); i += 4) covered += image->pixels()[i] > 128;
            // A fully transparent picture would decode without trouble, so more covered pixels
            // than one row holds are required: at least 49 at scale 2.
            EXPECT_GT(covered, image->width()) << file;
        }
    for (const char* sample : {"artwork-dusk.png", "artwork-sea.png", "icon-messages.png"})
        EXPECT_TRUE(quartz::decodePNG(bytesOf(underRoot(root.path(), kSamplesPath) / sample))) << sample;
    EXPECT_TRUE(quartz::decodePNG(bytesOf(underRoot(root.path(), kWallpaperPath))));
}

TEST(DeviceLayout, KeepsWhatIsAlreadyThere) {
    TemporaryRoot root;
    layOutDevice(root.path(), {});
    auto settings = underRoot(root.path(), kUserSettingsPath);
    auto defaults = underRoot(root.path(), kDefaultsPath);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the second layout runs.
    std::ofstream(settings) << "user";
    std::ofstream(defaults) << "edited";
    layOutDevice(root.path(), {});
    EXPECT_EQ(bytesOf(settings), (std::vector<uint8_t>{'u', 's', 'e', 'r'}));
    // Six bytes is the length of "edited"; a rewritten defaults file would be far longer.
    EXPECT_EQ(bytesOf(defaults).size(), 6u);
}

TEST(DeviceLayout, LinksTheModuleWhenItIsBuilt) {
    TemporaryRoot root;
    auto module = root.path() / "Quorvel.dylib";
    // The content is no real library. The file just has to exist for the link to point at it.
    std::ofstream(module) << "elf";
    layOutDevice(root.path(), module);
    auto link = underRoot(root.path(), "/Library/MobileSubstrate/DynamicLibraries") / "Quorvel.dylib";
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    // Compares the target stored in the link, so a copy of the module or a link to another place
    // fails.
    EXPECT_EQ(std::filesystem::read_symlink(link), module);
}

} // namespace
} // namespace sim::root
