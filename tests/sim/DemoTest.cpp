// `quorvel-sim demo` as the README's first command runs it: a picture per
// step, the lock-screen states the tour visits, and an index that
// shows every picture it wrote, the hook rows left out and the run time.

#include "sim/Demo.h"
#include "sim/Json.h"
#include "sim/root/DeviceLayout.h"
#include "tests/sim/WebPFrames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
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

// Where the labels and controls of a dump's view tree lie on its screen:
// the ones that stick out over an edge. A page of the paged scroll view
// that lies wholly off the screen is one the user has not swiped to, and
// is left out whole.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    std::pair<double, double> apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Affine then(const Affine& outer) const {  // this, then outer
        return {outer.a * a + outer.c * b, outer.b * a + outer.d * b, outer.a * c + outer.c * d,
                outer.b * c + outer.d * d, outer.a * tx + outer.c * ty + outer.tx, outer.b * tx + outer.d * ty + outer.ty};
    }
};

double at(const sim::Json& array, size_t i) { return array.asArray().at(i).asNumber(); }

void collectCutOff(const sim::Json& view, const Affine& toWindow, double width, double height, bool pageOfScroller,
                   std::vector<std::string>& cutOff, int& inside) {
    const sim::Json* hidden = view.find("hidden");
    const sim::Json* alpha = view.find("alpha");
    if ((hidden && hidden->isBool() && hidden->asBool()) || (alpha && alpha->isNumber() && alpha->asNumber() <= 0.01)) return;
    const sim::Json& frame = *view.find("frame");
    const sim::Json& bounds = *view.find("bounds");
    // A point of the view's bounds space goes to its superview's space
    // about the centres, through the transform.
    Affine local{1, 0, 0, 1, -(at(bounds, 0) + at(bounds, 2) / 2), -(at(bounds, 1) + at(bounds, 3) / 2)};
    if (const sim::Json* t = view.find("transform"); t && t->isArray() && t->asArray().size() == 6)
        local = local.then({at(*t, 0), at(*t, 1), at(*t, 2), at(*t, 3), at(*t, 4), at(*t, 5)});
    local = local.then({1, 0, 0, 1, at(frame, 0) + at(frame, 2) / 2, at(frame, 1) + at(frame, 3) / 2});
    Affine mine = local.then(toWindow);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (double x : {at(bounds, 0), at(bounds, 0) + at(bounds, 2)})
        for (double y : {at(bounds, 1), at(bounds, 1) + at(bounds, 3)}) {
            auto [px, py] = mine.apply(x, y);
            x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
        }
    if (pageOfScroller && (x1 <= 0 || x0 >= width || y1 <= 0 || y0 >= height)) return;
    const std::string& cls = view.find("class")->asString();
    const sim::Json* text = view.find("text");
    bool label = text && text->isString() && !text->asString().empty();
    bool control = cls.find("Button") != std::string::npos || cls.find("Slider") != std::string::npos;
    if (label || control) {
        constexpr double kSlack = 0.5;
        if (x0 < -kSlack || y0 < -kSlack || x1 > width + kSlack || y1 > height + kSlack) {
            std::ostringstream where;
            where << cls << (label ? " \"" + text->asString() + "\"" : "") << " at " << x0 << ", " << y0 << " to " << x1
                  << ", " << y1;
            cutOff.push_back(where.str());
        } else {
            ++inside;
        }
    }
    if (const sim::Json* subviews = view.find("subviews"); subviews && subviews->isArray())
        for (const sim::Json& subview : subviews->asArray())
            collectCutOff(subview, mine, width, height, cls == "SBPagedScrollView", cutOff, inside);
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

    // Without the calendar peer on the device, its three rows wait for it
    // and are said to, not listed among the rows that failed.
    EXPECT_NE(page.find("Not installed: 0 (rows the module declares"), std::string::npos);
    EXPECT_NE(page.find("3 more come with the calendar module"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"peer\">CFLEventTable setFrame: (replaced): with the calendar module</span>"),
              std::string::npos);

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
    const size_t screensSection = page.find("<h2>One moment on several screens</h2>");
    ASSERT_NE(screensSection, std::string::npos);
    for (size_t at = page.find(figure); at < screensSection; at = page.find(figure, at + 1)) {
        size_t end = page.find("</figure>", at);
        std::string shown = page.substr(at, end - at);
        if (shown.find(".png\"") == std::string::npos) continue;
        ++stills;
        if (shown.find(" texts measured") != std::string::npos) ++measured;
    }
    EXPECT_EQ(measured, stills);
    EXPECT_EQ(page.find("<li class=\"under\">"), std::string::npos) << "a text under its threshold with the defaults";
    EXPECT_NE(page.find("<li class=\"explained\">"), std::string::npos);

    // The same moment on every screen: each picture has the screen's pixels
    // and shows every label and control whole.
    for (const sim::DemoScreen& screen : sim::demoScreens()) {
        std::string picture = sim::screenPictureName(screen);
        EXPECT_NE(page.find("<img src=\"" + picture + "\""), std::string::npos) << picture;
        std::optional<sim::Json> dump =
            sim::Json::parse(contents(out.path() / (picture.substr(0, picture.size() - 4) + ".json")));
        ASSERT_TRUE(dump) << picture;
        EXPECT_EQ(dump->find("screen")->find("width")->asNumber(), screen.width);
        std::vector<std::string> cutOff;
        int inside = 0;
        collectCutOff(*dump->find("views"), {}, screen.width, screen.height, false, cutOff, inside);
        EXPECT_GT(inside, 10) << picture;
        for (const std::string& view : cutOff) ADD_FAILURE() << picture << ": " << view << " is cut by the screen's edge";
    }

    // Without the calendar peer its rows are declared and not installed.
    EXPECT_NE(page.find("CFLEventTable setFrame: (replaced)"), std::string::npos);
}

} // namespace
