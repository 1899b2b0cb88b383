// One full refresh of a format label (date, text, frame with its spring,
// shadow) and the work it leaves for the run loop (the completions of its
// cross-fade and springs, the layout passes after each), beside formatting
// the same pattern with ICU alone, in one run: the ratio of the two is the
// label's overhead over the formatting it cannot avoid.

#include "foundation/DeviceLocale.h"
#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"

#include <benchmark/benchmark.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

using namespace objc;

const Message<Ref<UILabel>(CGRect, CGSize, CGPoint, unsigned long, int)> initLabel{"initWithFrame:maxSize:superOffset:type:state:"};
const Message<void()> forceUpdate{"forceUpdate"};

constexpr const char* kPatterns[] = {"h:mm", "EEEE, MMMM d"};
// The springs' length. What a refresh does does not depend on it; a short
// one keeps the lock screen's own timers, which fall due as the clock
// moves, out of the figure. The label's cross-fade (0.15 s) is then the
// longest animation: after that long all a refresh left has run, and the
// lock screen's minute tick comes once in 400 refreshes.
constexpr double kSpringSeconds = 0.1;
constexpr double kSettleSeconds = 0.15;

// The module loaded into the host on a fresh device, with a time label and
// a date label showing the patterns, in the sample settings' fonts.
struct LockScreen {
    LockScreen() {
        host.load(true);
        host.setSetting("kQVLTimeFormat0", std::string(kPatterns[0]));
        host.setSetting("kQVLDateFormat0", std::string(kPatterns[1]));
        host.setSetting("kQVLAnimationDuration", kSpringSeconds);
        host.setSetting("kQVLAnimationDelay", 0.0);
        host.advance(0);
        CGSize screen = send(send(UIScreen::staticClass(), sdk::mainScreen), sdk::bounds).size;
        for (unsigned long type : {1ul, 0ul})
            labels.push_back(send(send(objc_getClass("HVFormatLabel"), objc::msg::alloc), initLabel, CGRectZero, screen,
                                  CGPoint{0, 20}, type, 0));
        for (const auto& label : labels) send(host.window(), sdk::addSubview, static_cast<UIView*>(label.get()));
        host.advance(1);
    }
    sim::root::TemporaryRoot root;
    bool laidOut = (sim::root::layOutDevice(root.path(), sim::root::builtModuleLibrary()), true);
    simhost::Host host{root.path()};
    std::vector<Ref<UILabel>> labels;
};

LockScreen& lockScreen() {
    static LockScreen screen;
    return screen;
}

void BM_LabelRefresh(benchmark::State& state) {
    LockScreen& screen = lockScreen();
    UILabel* label = screen.labels[state.range(0)].get();
    for (auto _ : state) {
        send(label, forceUpdate);
        // Until its animations have ended: their completions run, each
        // followed by the end-of-turn layout, as between two refreshes on
        // the device.
        screen.host.advance(kSettleSeconds);
    }
    state.SetLabel(kPatterns[state.range(0)]);
}
BENCHMARK(BM_LabelRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_IcuFormat(benchmark::State& state) {
    lockScreen();  // the same device locale and time zone
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString::fromUTF8(kPatterns[state.range(0)]),
                                    icu::Locale::createCanonical(foundation::deviceLocale().c_str()), status);
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(foundation::deviceTimeZone())));
    double now = 1797586860000.0;
    for (auto _ : state) {
        icu::UnicodeString text;
        formatter.format(now, text, nullptr, status);
        std::string out;
        text.toUTF8String(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(kPatterns[state.range(0)]);
}
BENCHMARK(BM_IcuFormat)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
