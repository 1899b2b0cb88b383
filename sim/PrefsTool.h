#pragma once
// `quorvel-sim prefs ... --root DIR`: the settings bundle's part, from the
// command line, on the user settings plist of a device root.
//
//   get KEY             the value the provider would answer (the user's,
//                       else the default) and which it is
//   set KEY VALUE       write one setting
//   unset KEY           remove one setting (back to its default)
//   list [--changed]    every catalogue key with its value and whether it
//                       is the default (--changed: only those that are not)
//   reset               remove the user settings: everything at its default
//   export FILE         the user settings, as the device's own plist
//   import FILE         replace the user settings with such a plist; a file
//                       that is not one is refused and nothing is written
//
// Every write posts the system-wide change notification, which reaches a
// host running on the same root. A user settings file that cannot be read
// does not stop a write: `set`, `unset` and `import` replace it and say
// so, and `reset` removes it without reading it.

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

struct PrefsOptions {
    std::filesystem::path root;  // empty when not given
    bool changedOnly = false;    // --changed
};

// The actions, one line each, as --help lists them.
std::string prefsHelp();

// How many of the words after `prefs` are the action's own, given the
// first: the name and its operands (1 for an unknown action).
size_t prefsWordCount(const std::vector<std::string>& words);

// Answers the exit status: 0 done, 1 `get` of a key nobody holds, 2 a
// usage error or a refused file (reported on standard error).
int runPrefsTool(const std::vector<std::string>& words, const PrefsOptions& options);

} // namespace sim
