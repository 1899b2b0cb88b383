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

// A screen the demo also draws one of its moments on: every placement of
// the module is a share of the screen, so the same moment on another size
// shows how the shares hold up.
struct DemoScreen {
    std::string_view name;
    double width, height, scale;
};

// The small phone, the demo's own screen, the large phone and the tablet.
const std::vector<DemoScreen>& demoScreens();

// The moment on one screen, as a scenario of its own (the screen is a boot
// setting, so each screen is a boot of its own): music with a notification
// listed, the busiest state. It writes `screenPictureName(screen)` and a
// dump of the same name in .json.
std::string screenScenario(const DemoScreen& screen);
std::string screenPictureName(const DemoScreen& screen);

} // namespace sim
