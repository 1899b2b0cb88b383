#pragma once
// The name a user most likely meant when they wrote one that does not
// exist: the closest by edit distance (letters compared without case),
// and only when it is close enough to be a slip of the keyboard rather
// than another word.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Insertions, deletions, substitutions and swaps of two neighbouring
// letters turning `a` into `b`, letters compared without case.
size_t editDistance(std::string_view a, std::string_view b);

// The first of the closest names, when it is at most a quarter of the
// written name's length away, counting at least one edit and at most three
// (a name differing only in case always is); nothing otherwise.
std::optional<std::string> nearestName(std::string_view written, const std::vector<std::string>& names);

} // namespace sim
