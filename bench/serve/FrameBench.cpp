// The preview's frame encodings side by side, on one 750 x 1334 frame of
// the module's lock screen with music playing over its artwork and a
// notification listed: time per frame, and the frame's size as a counter.

#include "sim/root/DeviceLayout.h"
#include "sim/serve/FrameEncoding.h"
#include "sim/serve/LivePreview.h"

#include <benchmark/benchmark.h>

namespace {

using sim::serve::FrameFormat;

struct PlayingLockScreen {
    PlayingLockScreen() {
        preview.boot(sim::serve::LivePreview::Clock::Virtual);
        preview.playEvent("notify Messages Ada \"See you at nine\"");
        preview.playEvent("play \"Evening Light\" \"The Harbour Lines\" artwork-dusk.png");
        preview.turn(3, sim::serve::LivePreview::Drawing::Skipped);
        frame = preview.picture();
    }
    sim::root::TemporaryRoot root;
    bool laidOut = (sim::root::layOutDevice(root.path(), {}), true);
    sim::serve::PreviewFeed feed;
    sim::serve::LivePreview preview{root.path(), feed};
    objc::Ref<CGImage> frame;
};

const CGImage& playingFrame() {
    static PlayingLockScreen screen;
    return *screen.frame;
}

void BM_EncodeFrame(benchmark::State& state) {
    const auto& info = sim::serve::kFrameFormats[static_cast<size_t>(state.range(0))];
    const CGImage& frame = playingFrame();
    size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = sim::serve::encodeFrame(frame, info.format);
        if (!encoded) return state.SkipWithError("the encoder failed");
        bytes = encoded->size();
        benchmark::DoNotOptimize(encoded->data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(std::string(info.name));
}
BENCHMARK(BM_EncodeFrame)->DenseRange(0, sim::serve::kFrameFormats.size() - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
