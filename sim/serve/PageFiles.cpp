/*
 * Looks a requested name up in the built-in table of page files and derives the media type from
 * the name's ending.
 */
#include "sim/serve/PageFiles.h"

namespace sim::serve {

const PageFile* findPageFile(std::string_view name) {
    for (const PageFile& file : pageFiles())
        if (file.name == name) return &file;
    return nullptr;
}

// Endings match case-sensitively: "A.PNG" goes out as application/octet-stream.
const char* contentType(std::string_view name) {
    if (name.ends_with(".html")) return "text/html; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".svg")) return "image/svg+xml";
    if (name.ends_with(".png")) return "image/png";
    return "application/octet-stream";
}

} // namespace sim::serve
