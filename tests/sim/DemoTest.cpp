// `quorvel-sim demo` as the README's first command runs it: a picture per
// step, the lock-screen states the tour visits, and an index that
// shows every picture it wrote, the hook rows left out and the run time.

#include "sim/Demo.h"
#include "sim/root/DeviceLayout.h"
#include "tests/sim/WebPFrames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The last line printed is "demo: N pictures in S.T s": whole numbers N
// and S, one digit T.
bool endsWithTheSummary(const std::string& printed) {
    const std::string head = "\ndemo: ", middle = " pictures in ", tail = " s\n";
    size_t start = printed.rfind(head);
    if (start == std::string::npos || !printed.ends_with(tail) || start + head.size() + tail.size() > printed.size())
        return false;
    std::string line = printed.substr(start + head.size(), printed.size() - start - head.size() - tail.size());
    size_t split = line.find(middle);
    if (split == std::string::npos) return false;
    std::string count = line.substr(0, split), seconds = line.substr(split + middle.size());
    return allDigits(count) && seconds.size() >= 3 && seconds[seconds.size() - 2] == '.' &&
           allDigits(seconds.substr(0, seconds.size() - 2)) && allDigits(seconds.substr(seconds.size() - 1));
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
    EXPECT_TRUE(endsWithTheSummary(printed)) << printed;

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
    const std::string image = "<img src=\"";
    int shown = 0;
    for (size_t at = page.find(image); at != std::string::npos; at = page.find(image, at + 1), ++shown) {
        size_t start = at + image.size(), end = page.find('"', start);
        ASSERT_NE(end, std::string::npos);
        ASSERT_GT(end, start) << "an empty picture name";
        EXPECT_TRUE(fs::exists(out.path() / page.substr(start, end - start))) << page.substr(start, end - start);
    }
    EXPECT_GE(shown, static_cast<int>(sim::demoSteps().size()));
    EXPECT_EQ(page.find("<div class=\"frames\">\n</div>"), std::string::npos) << "a step without a picture";

    // The animated pictures move: several frames of the screen's pixels,
    // each unlike the one before.
    const char* animations[] = {"04-pan.webp", "07-bolt-pulse.webp", "09-state-change.webp", "10-song-change.webp"};
    for (const char* name : animations) {
        EXPECT_NE(page.find(std::string("<img src=\"") + name + "\""), std::string::npos) << name << " is not shown";
        std::optional<testing_webp::Animation> animation = testing_webp::readAnimation(out.path() / name);
        ASSERT_TRUE(animation) << name;
        EXPECT_EQ(animation->width, 750) << name;
        EXPECT_EQ(animation->height, 1334) << name;
        EXPECT_GE(animation->frames.size(), 10u) << name;
        for (size_t i = 1; i < animation->frames.size(); ++i)
            EXPECT_NE(animation->frames[i].rgba, animation->frames[i - 1].rgba) << name << " frame " << i;
    }

    // Every still with the lock screen lists the contrast of its texts; with
    // the shipped defaults none falls under its threshold unless the index
    // names the module's rule behind it, and some do for one.
    int stills = 0, measured = 0;
    const std::string figure = "<figure><a href=\"";
    for (size_t at = page.find(figure); at != std::string::npos; at = page.find(figure, at + 1)) {
        size_t end = page.find("</figure>", at);
        std::string shown = page.substr(at, end - at);
        if (shown.find(".png\"") == std::string::npos) continue;
        ++stills;
        if (shown.find(" texts measured") != std::string::npos) ++measured;
    }
    EXPECT_EQ(measured, stills);
    EXPECT_EQ(page.find("<li class=\"under\">"), std::string::npos) << "a text under its threshold with the defaults";
    EXPECT_NE(page.find("<li class=\"explained\">"), std::string::npos);

    // Without the calendar peer its rows are declared and not installed.
    EXPECT_NE(page.find("CFLEventTable setFrame: (replaced)"), std::string::npos);
}

} // namespace
