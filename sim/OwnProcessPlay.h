#pragma once
// A scenario played by this program in a process of its own: a boot needs
// a fresh process (the module's set-up runs once per process), so another
// screen size is another process.

#include <filesystem>
#include <string>

namespace sim {

struct OwnProcessResult {
    int status = -1;     // the exit status, or -1 when it did not run or end normally
    std::string output;  // what it printed, standard error included
};

// Runs `program run - --out OUT` with the scenario on its standard input,
// in `inputFolder` (where its input files are looked up), on a fresh
// device root of its own: a boot installs the peers' libraries into its
// root, and rewriting a library that this process has loaded would break
// it. The arguments go to the program as they are: no shell reads them.
OwnProcessResult playInOwnProcess(const std::filesystem::path& program, const std::string& scenario,
                                  const std::filesystem::path& inputFolder, const std::filesystem::path& out);

} // namespace sim
