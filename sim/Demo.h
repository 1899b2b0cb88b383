#pragma once
// The built-in demo: one scenario that takes the lock screen through every
// feature of the module, step by step, each step ending with the pictures
// that show it. Its inputs are the sample files of the device root. The
// steps are kept apart so that the demo's index can show, beside each
// picture, the lines that made it.

#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct DemoStep {
    std::string_view name;
    std::string_view lines;  // scenario lines, each ending with a newline
};

// The steps in the order they play.
const std::vector<DemoStep>& demoSteps();

// The steps' lines as one scenario.
std::string demoScenario();

} // namespace sim
