#pragma once
// The preview page's files (sim/serve/page), built into the program so
// the server has exactly these to answer with and no folder to read from.

#include <span>
#include <string_view>

namespace sim::serve {

struct PageFile {
    std::string_view name;  // "index.html", "preview.js"...
    std::string_view bytes;
};

// Every file of the page, built from the folder (generated).
std::span<const PageFile> pageFiles();

// The file of that plain name, or null: there is no other file to find.
const PageFile* findPageFile(std::string_view name);

// The media type a name's extension calls for.
const char* contentType(std::string_view name);

} // namespace sim::serve
