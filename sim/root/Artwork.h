#pragma once
// The pictures a fresh device root ships, drawn here rather than taken from
// anywhere: the Music application's transport glyphs, a wallpaper, sample
// album artwork and an application icon. Each writer answers false when the
// file cannot be written.

#include <filesystem>

namespace sim::root {

// "NowPlaying-Repeat", "NowPlaying-Repeat-One" and "NowPlaying-Shuffle" as
// white glyphs on transparency, 24 points square, at @2x and @3x.
bool writeTransportGlyphs(const std::filesystem::path& folder);

// A dusk-blue gradient with soft light spots, in pixels.
bool writeWallpaper(const std::filesystem::path& file, int width, int height);

// Square album covers of two moods, so that a change of artwork shows.
enum class ArtworkMood { Dusk, Sea };
bool writeSampleArtwork(const std::filesystem::path& file, ArtworkMood mood, int size);

// A green square icon with a white speech bubble, opaque to its corners as
// applications ship their icons (the host rounds them where it shows them).
bool writeSampleIcon(const std::filesystem::path& file, int size);

} // namespace sim::root
