#pragma once
// A scenario file compiled into steps. Every line is checked before
// anything runs: the command exists, its arguments have the right form,
// commands that set up the boot come before `load`, event commands after
// it, input files exist beside the scenario and output names stay inside
// the output folder. A problem stops compilation with the file, the line
// and what was wrong. While it plays, an event that finds nothing to act on
// (`expand 3` with two notifications listed) stops the play the same way.

#include "sim/Words.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Session;

// The message names the file and line: "demo.scn:3: advance: ...".
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Step {
    int line = 0;
    std::string command;
    std::function<void(Session&)> run;
};

struct Scenario {
    std::string name;  // as the user named the file, for messages
    std::vector<Step> steps;
};

// Where the lines start: a fresh process with nothing loaded, or a host
// that is already booted, its lock screen shown or not (lines played into a
// running host).
struct ScenarioStart {
    bool loaded = false;
    bool lockScreenShown = false;
};

// `inputFolder` is where the scenario's input files are looked up.
Scenario compileScenario(std::string_view text, const std::string& name, const std::filesystem::path& inputFolder,
                         ScenarioStart start = {});

// Every command's name, in the order docs/SIMULATOR.md describes them.
std::vector<std::string> scenarioCommandNames();
// The commands' forms grouped by when they may stand, as --help lists them.
std::string scenarioCommandHelp();
// An event of the device (what the live preview plays): neither a boot
// setting nor a setting, time, an output or a check.
bool isDeviceEvent(const std::string& command);
// An event whose outcome the lock screen shown keeps (a notification
// listed, the page, the keypad): a lock screen built after it has lost it.
// Media, power, weather and the peers' announcements outlive a lock.
bool keptByLockScreen(const std::string& command);

// A file name that a scenario writes or reads: a plain name, with no "/"
// and not "." or "..". Answers the problem, or empty when the name is fine.
std::string plainNameProblem(const std::string& name);

} // namespace sim
