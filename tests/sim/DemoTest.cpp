// `quorvel-sim demo` as the README's first command runs it: a picture per
// step, the lock-screen states the tour visits, and an index that
// shows every picture it wrote, the hook rows left out and the run time.

#include "sim/Demo.h"
#include "sim/root/DeviceLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Demo, WritesEveryStepsPicturesAndAnIndexOfThem) {
    sim::root::TemporaryRoot out;
    std::string command = std::string(QUORVEL_SIM) + " demo --out '" + out.path().string() + "' 2>&1";
    std::string printed;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << printed;

    const fs::path index = out.path() / "index.html";
    EXPECT_NE(printed.find("index: " + index.string() + "\n"), std::string::npos) << printed;
    EXPECT_TRUE(std::regex_search(printed, std::regex("\ndemo: [0-9]+ pictures in [0-9]+\\.[0-9] s\n$"))) << printed;

    std::string page = contents(index);
    for (const sim::DemoStep& step : sim::demoSteps())
        EXPECT_NE(page.find("<h2>" + std::string(step.name) + "</h2>"), std::string::npos) << step.name;

    // The tour's stops and the state each must show.
    const struct {
        const char* picture;
        int state;
    } stops[] = {
        {"01-lock-screen.png", 0}, {"02-notification.png", 1}, {"03-music.png", 3},
        {"04-music-alone.png", 2}, {"05-today.png", 4},
    };
    for (const auto& stop : stops)
        EXPECT_NE(page.find(std::string(stop.picture) + " &middot; state " + std::to_string(stop.state) + "<"),
                  std::string::npos)
            << stop.picture;

    // Every picture the page shows was written, and every step shows one.
    std::regex image("<img src=\"([^\"]+)\"");
    int shown = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), image); it != std::sregex_iterator(); ++it, ++shown)
        EXPECT_TRUE(fs::exists(out.path() / (*it)[1].str())) << (*it)[1];
    EXPECT_GE(shown, static_cast<int>(sim::demoSteps().size()));
    EXPECT_EQ(page.find("<div class=\"frames\">\n</div>"), std::string::npos) << "a step without a picture";

    // Without the calendar peer its rows are declared and not installed.
    EXPECT_NE(page.find("CFLEventTable setFrame: (replaced)"), std::string::npos);
}

} // namespace
