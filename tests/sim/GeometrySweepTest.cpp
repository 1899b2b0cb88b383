// Every numeric setting of the catalogue at values no screen can hold,
// drawn on a lock screen with a notification listed and a song playing:
// each picture must come back, at a cost near that of a default frame
// drawn in the same process, and the process must not grow. The module
// computes its geometry from these values as they are; the renderer is
// what must survive the result.

#include "sim/Session.h"
#include "sim/root/Defaults.h"
#include "sim/root/DeviceLayout.h"

#include "objc/Log.h"
#include "render/Snapshot.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Longer than the lock screen's animations (0.6 s by default), so each
// picture is of a settled screen.
constexpr double kSettle = 0.7;

// CPU time of this thread: other processes on the machine do not count.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The most memory the process has held so far, in bytes.
double peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
}

// One value a case: each case is a process of its own (the module installs
// once per process), so the sweep's values run side by side and each stays
// within a test's time under the sanitizers.
class GeometrySweep : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        sim::root::layOutDevice(root.path(), sim::root::builtModuleLibrary());
        session = std::make_unique<sim::Session>(root.path(), out.path(), "sweep.scn");
        sim::Scenario start = sim::compileScenario(
            "load\nnotify Messages \"Sweep\" \"A listed notification\"\nplay \"Song\" \"Artist\" artwork-dusk.png\nadvance 1\n",
            "sweep.scn", sim::root::underRoot(root.path(), sim::root::kSamplesPath));
        ASSERT_EQ(session->play(start), 0);
    }

    // A laid-out frame as the snapshot and the preview draw it: the model,
    // and the presentation a quarter second into whatever animates. The
    // CPU seconds it took; a picture that did not come back fails.
    double frameCost() {
        double began = threadSeconds();
        uikit::layoutAllWindows();
        UIView* window = session->host().window();
        bool drawn = render::renderLayerTree(window, 2, std::nullopt) && render::renderLayerTree(window, 2, 0.25);
        double cost = threadSeconds() - began;
        EXPECT_TRUE(drawn);
        return cost;
    }

    // Lists the notification anew: it is laid out with the values as they are.
    void notifyAgain() {
        session->host().clearNotifications();
        session->host().notify("Messages", "Sweep", "A listed notification", std::nullopt);
    }

    sim::root::TemporaryRoot root, out;
    std::unique_ptr<sim::Session> session;
};

TEST_P(GeometrySweep, EveryNumericSettingAtAValueNoScreenHoldsDrawsAtAboutTheDefaultCost) {
    const double value = GetParam();

    // The default frame, measured after the caches it fills are warm: the
    // median of several, so one slow frame does not set the bar.
    notifyAgain();
    session->host().advance(kSettle);
    for (int i = 0; i < 3; ++i) frameCost();
    std::vector<double> defaults;
    for (int i = 0; i < 7; ++i) defaults.push_back(frameCost());
    std::sort(defaults.begin(), defaults.end());
    const double defaultCost = defaults[defaults.size() / 2];
    const double peakBefore = peakResidentBytes();

    std::vector<std::string> numericKeys;
    for (const sim::root::DefaultSetting& setting : sim::root::defaultSettings())
        if (std::holds_alternative<int>(setting.value) || std::holds_alternative<double>(setting.value))
            numericKeys.push_back(setting.key);
    ASSERT_GT(numericKeys.size(), 40u);


    // A frame over the bar is drawn again: the first of a new state may
    // fill a cache (a font at a new size), and the machine is shared; a
    // frame that is slow every time is not.
    std::ostringstream slow, failures;
    double worst = 0;
    int frames = 0;
    objc::LogSink previousSink = objc::setLogSink([&](const std::string& line) {
        if (line.find("drawing it failed") != std::string::npos) failures << "\n  " << line;
    });
    auto check = [&](const std::string& what) {
        double cost = frameCost();
        for (int again = 0; again < 2 && cost > 5 * defaultCost; ++again) cost = std::min(cost, frameCost());
        if (cost > 5 * defaultCost) slow << "\n  " << what << ": " << cost / defaultCost << " default frames";
        worst = std::max(worst, cost / defaultCost);
        ++frames;
    };
    simhost::Host& host = session->host();
    for (const std::string& key : numericKeys) {
        std::ostringstream what;
        what << key << " = " << value;
        // The module meets the value twice: re-reading it with the
        // notification listed, and laying out a notification that arrives
        // after it.
        host.setSetting(key, value);
        check(what.str());
        host.advance(kSettle);
        notifyAgain();
        check(what.str() + ", then a notification");
        host.advance(kSettle);
        host.unsetSetting(key);
        notifyAgain();
        host.advance(kSettle);
    }
    objc::setLogSink(previousSink);
    // No picture stopped drawing part way: a font face FreeType once
    // refused a size for drew no text, and stopped every picture there,
    // ever after.
    EXPECT_EQ(failures.str(), "");
    EXPECT_EQ(slow.str(), "") << "default frame: " << defaultCost * 1e3 << " ms";

    // Bounded memory: a few pictures' worth at most (one 750 x 1334
    // picture is 4 MB), not the gigabyte a path at 1e25 points once took.
    const double grown = peakResidentBytes() - peakBefore;
    // The figures docs/RELIABILITY.md gives, in --gtest_output=xml.
    RecordProperty("settings", int(numericKeys.size()));
    RecordProperty("frames", frames);
    RecordProperty("defaultFrameMs", std::to_string(defaultCost * 1e3));
    RecordProperty("worstInDefaultFrames", std::to_string(worst));
    RecordProperty("peakGrowthMB", std::to_string(grown / 1e6));
    EXPECT_LT(grown, 200e6) << "peak resident memory grew by " << grown / 1e6 << " MB";
}

const double kInfinity = std::numeric_limits<double>::infinity();
const double kSweptValues[] = {1e17, 1e40, -1e18, 3e38, std::nan(""), kInfinity, -kInfinity};
const char* const kSweptNames[] = {"Huge", "Vast", "HugeNegative", "NearFloatMax", "NaN", "Infinity", "MinusInfinity"};

std::string sweptName(const ::testing::TestParamInfo<double>& info) { return kSweptNames[info.index]; }

INSTANTIATE_TEST_SUITE_P(Values, GeometrySweep, ::testing::ValuesIn(kSweptValues), sweptName);

} // namespace
