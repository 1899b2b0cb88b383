// One frame of the host's lock screen at the screen's pixel size
// (375 x 667 points at scale 2: 750 x 1334 pixels), model and mid-animation.

#include "render/Snapshot.h"
#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"

#include <benchmark/benchmark.h>

namespace {

// The host alone on a fresh device, with one notification listed.
struct LockScreen {
    LockScreen() {
        host.load(false);
        host.notify("Messages", "Ada", "See you at nine", std::nullopt);
        uikit::layoutAllWindows();
    }
    sim::root::TemporaryRoot root;
    bool laidOut = (sim::root::layOutDevice(root.path(), {}), true);
    simhost::Host host{root.path()};
};

LockScreen& lockScreen() {
    static LockScreen screen;
    return screen;
}

void BM_LockScreenFrame(benchmark::State& state) {
    UIView* window = lockScreen().host.window();
    for (auto _ : state) {
        objc::Ref<CGImage> frame = render::renderLayerTree(window, 2);
        benchmark::DoNotOptimize(frame.get());
    }
    state.SetLabel("750 x 1334");
}
BENCHMARK(BM_LockScreenFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
