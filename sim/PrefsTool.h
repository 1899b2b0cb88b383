#pragma once
// `quorvel-sim prefs get|set|unset KEY [VALUE] --root DIR`: the settings
// bundle's part, from the command line. `set` and `unset` write the user
// settings plist of the device root and post the system-wide change
// notification, which reaches a host running on the same root; `get`
// prints the value the provider would answer (the user's, else the
// default) and says which it is.

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

// Answers the exit status: 0 done, 1 `get` of a key nobody holds, 2 a
// usage error (reported on standard error).
int runPrefsTool(const std::vector<std::string>& words, const std::filesystem::path& root);

} // namespace sim
