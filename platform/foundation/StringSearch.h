#pragma once
// Literal search and replace over Unicode text, optionally ignoring case by
// full Unicode case folding (so "STRASSE" finds "straße"). Ranges are in
// UTF-16 code units, as NSString reports them.

#include "foundation/FoundationTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// The first occurrence of `target` in `text` (the last with
// NSBackwardsSearch), within `range` when given; {NSNotFound, 0} when there
// is none or `target` is empty. NSCaseInsensitiveSearch folds case.
NSRange findString(std::string_view text, std::string_view target, NSStringCompareOptions options,
                   std::optional<NSRange> range = std::nullopt);

// Every non-overlapping occurrence of `target` within `range`, left to
// right, replaced; the text is unchanged when `target` is empty. A range
// beyond the end of the text is a programming error.
std::string replaceOccurrences(std::string_view text, std::string_view target, std::string_view replacement,
                               NSStringCompareOptions options, NSRange range);

// The label engine's replacement: whole text, case-insensitive, literal.
std::string replaceOccurrencesCaseInsensitive(std::string_view text, std::string_view target,
                                              std::string_view replacement);

} // namespace foundation
