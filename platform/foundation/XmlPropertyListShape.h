#pragma once
// How deep an XML property list nests, measured before libplist reads it.
// libplist's XML reader builds its tree without recursing, but frees it
// (after any error, and whenever a reader is done with it) one stack
// frame per level, so a file of a few hundred thousand open arrays ends
// the process. The scan here walks the text once, iteratively, by the
// reader's own rules of what is markup: processing instructions and the
// document type (quoted text inside them skipped), comments, and the text
// of strings, keys and the other scalars with their comments and CDATA
// sections, none of which open anything; `<array/>` and `<dict/>` open
// nothing either. Where the reader would stop with an error the scan stops
// too, so what the reader builds is never deeper than what was measured.

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Why `text` must not reach libplist: a value nested more than `maxDepth`
// levels below the top level. Nothing for text that may be parsed, which
// includes text the reader refuses for other reasons.
std::optional<std::string> xmlPropertyListRefusal(std::string_view text, int maxDepth);

} // namespace foundation
