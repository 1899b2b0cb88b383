// A long churn of everything a lock screen lives through, played as a
// scenario: notifications in and out, media on and off, the screen off
// and on, settings changes, page changes, battery and power changes,
// ColorFlow, weather, the passcode keypad, unlock and lock. After the
// warm-up cycles and an hour of virtual time have filled what is cached
// for good (fonts, named images, shared objects, what a periodic refresh
// builds once), further cycles and the same hour must leave every count
// where it was: live objects and views, notification observers, and what
// waits on the run loop (timers, delayed performs, queued blocks). Each
// cycle ends with a dump, which takes the posts the host records for it.
// Under LeakSanitizer the process also exits with nothing unreachable.

#include "sim/Session.h"
#include "sim/root/DeviceLayout.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSRunLoop.h"
#include "objc/Runtime.h"
#include "uikit/UIView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One cycle: 41 events, ending where it began (locked, nothing
// listed, nothing playing, default settings).
constexpr const char* kCycle = R"(notify Messages "Soak" "First message"
notify Mail "Soak" "Second message" icon.png
expand 0
collapse
swipe 1
clear
play "Song" "Artist" artwork.png
pause
resume
tap shuffle
tap repeat
advance 1
screen off
advance 1
screen on
set kQVLEnabled false
set kQVLEnabled true
set kQVLAnimationDuration 0.3
unset kQVLAnimationDuration
page today
page main
battery 0.15 charging
battery 0.9 unplugged
lowpower on
lowpower off
colorflow colorize "#102030" "#FFFFFF" "#AAAAAA" dark
colorflow revert
weather kCurrentTemperatureForLocale=21°
weather unset kCurrentTemperatureForLocale
passcode on
press 1
release 1
passcode off
notify Messages "Soak" "While playing"
stop
unlock
advance 1
lock
clear
advance 5
dump soak.json
)";

struct Counts {
    long objects, views;
    size_t observers, waiting;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "{objects " << c.objects << ", views " << c.views << ", observers " << c.observers << ", waiting on the run loop "
               << c.waiting << "}";
}

Counts countNow() {
    return {objc::Object::staticClass()->liveInstancesOfKind(), UIView::staticClass()->liveInstancesOfKind(),
            NSNotificationCenter::defaultCenter()->observerCount(), NSRunLoop::main()->pendingCount()};
}

std::string cycles(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += kCycle;
    return text;
}

TEST(Soak, ThousandsOfEventsLeaveEveryCountAtItsBaseline) {
    sim::root::TemporaryRoot root, out;
    sim::root::layOutDevice(root.path(), sim::root::builtModuleLibrary());
    std::filesystem::path samples = sim::root::underRoot(root.path(), sim::root::kSamplesPath);
    std::filesystem::copy_file(samples / "artwork-dusk.png", out.path() / "artwork.png");
    std::filesystem::copy_file(samples / "icon-messages.png", out.path() / "icon.png");

    // One scenario, played in two parts: the boot and the warm-up, then
    // 80 cycles of 41 events, over three thousand.
    const std::string hour = "advance 3600\n";
    const std::string warmUp = "peer colorflow installed\npeer colorflow-lockscreen on\nload\nadvance 1\n" + cycles(3) + hour;
    sim::Scenario whole = sim::compileScenario(warmUp + cycles(80), "soak.scn", out.path());
    size_t warmUpSteps = sim::compileScenario(warmUp, "soak.scn", out.path()).steps.size();
    sim::Scenario first{whole.name, {}}, rest{whole.name, {}};
    for (size_t i = 0; i < whole.steps.size(); ++i) (i < warmUpSteps ? first : rest).steps.push_back(whole.steps[i]);

    sim::Session session(root.path(), out.path(), "soak.scn");
    ASSERT_EQ(session.play(first), 0);
    Counts baseline = countNow();
    ASSERT_EQ(session.play(rest), 0);
    EXPECT_EQ(countNow(), baseline);
}

} // namespace
