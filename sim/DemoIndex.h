#pragma once
// The demo's index.html: every step side by side with its name, its
// pictures with the lock-screen state each shows, and the scenario lines
// that made them; then the module's hook rows by group, installed and not.

#include "sim/Demo.h"
#include "sim/InstalledTable.h"
#include "sim/Session.h"

#include <string>
#include <vector>

namespace sim {

// A step with the pictures its lines drew.
struct ShownStep {
    const DemoStep* step;
    std::vector<Picture> pictures;
};

// The pictures of a play of demoScenario() shared out among the steps
// whose lines drew them.
std::vector<ShownStep> shareOutPictures(const std::vector<DemoStep>& steps, const std::vector<Picture>& pictures);

// The moment of screenScenario() on one screen, and whether its picture
// was written.
struct ScreenShot {
    const DemoScreen* screen;
    bool written;
};

std::string demoIndexPage(const std::vector<ShownStep>& steps, const std::vector<ScreenShot>& screens,
                          const std::vector<InstalledRow>& declared, const std::vector<InstalledRow>& installed);

} // namespace sim
