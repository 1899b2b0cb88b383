#pragma once
// Font files registered for this process at run time (they join the
// installed fonts for lookups by name and for layout), and the PostScript
// names inside a font file, read through FreeType.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// One name per face, in face order; nothing when FreeType cannot read the
// file as a font. A collection of two faces answers two names.
std::optional<std::vector<std::string>> postScriptNamesInFile(const std::filesystem::path& file);

// Registers every face of the file for the process and answers their
// names; nothing (with a log line) when the file is no font or fontconfig
// refuses it. Registering a file twice is harmless.
std::optional<std::vector<std::string>> registerFontFile(const std::filesystem::path& file);

// The files of the installed fonts whose family name starts with
// `familyPrefix`, one per face, in fontconfig's order.
std::vector<std::filesystem::path> installedFontFiles(std::string_view familyPrefix);

} // namespace text
