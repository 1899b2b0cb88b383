#pragma once
// `+[UIFont loadFontWithName:size:]`, which the maker's library adds to the
// platform's font class: the fonts of the device's font folder are
// registered once for the process, then the font is looked up by name.

namespace simhost::libraries {

inline constexpr const char* kFontsFolderPath = "/Library/Fonts";

// Adds the class method to UIFont (once).
void addFontLoading();

} // namespace simhost::libraries
