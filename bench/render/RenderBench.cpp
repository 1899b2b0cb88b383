// Frames of the lock screen at the screen's pixel size (375 x 667 points at
// scale 2: 750 x 1334 pixels), beside cairo painting a picture of the same
// size: the least any frame costs, its pixels composited once.
//
// Two scenes: the host alone with one notification listed, and the module
// loaded with three notifications and music playing, its artwork panning
// behind everything. A scene drawn again unchanged is what a still lock
// screen costs (its backdrops' blurs are kept); drawn at moments of the pan,
// what lies behind the backdrops moves with the artwork every frame; and
// the live preview's frame of the pan, drawn and written as a PNG.

#include "quartz/ImageCodec.h"
#include "render/Snapshot.h"
#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"
#include "uikit/UIView.h"
#include "uikit/UIWindow.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <string>

namespace {

struct Scene {
    explicit Scene(bool withModule) : withModule(withModule) {
        host.load(withModule);
        if (withModule) {
            host.play("Evening Light", "The Harbour Lines",
                      sim::root::underRoot(root.path(), sim::root::kSamplesPath) / "artwork-dusk.png");
            host.notify("Messages", "Ada", "See you at nine", std::nullopt);
            host.notify("Mail", "Grace", "The minutes of Tuesday's meeting", std::nullopt);
            host.notify("Calendar", "Standup", "In 10 minutes", std::nullopt);
        } else {
            host.notify("Messages", "Ada", "See you at nine", std::nullopt);
        }
        // The arrivals' animations end; the pan goes on for good.
        host.advance(2);
        uikit::layoutAllWindows();
    }
    bool withModule;
    sim::root::TemporaryRoot root;
    bool laidOut = (sim::root::layOutDevice(root.path(), withModule ? sim::root::builtModuleLibrary() : ""), true);
    simhost::Host host{root.path()};
};

// One boot per process: the host registers its classes once.
Scene& scene(bool withModule) {
    static Scene* made = nullptr;
    if (!made) made = new Scene(withModule);
    if (made->withModule != withModule) std::abort();
    return *made;
}

void drawFrames(benchmark::State& state, bool withModule, bool panning) {
    UIView* window = scene(withModule).host.window();
    double at = 0;
    for (auto _ : state) {
        // A thirtieth of a second on between frames, as the live preview draws.
        objc::Ref<CGImage> frame = render::renderLayerTree(window, 2, panning ? std::optional<double>(at += 1.0 / 30) : std::nullopt);
        benchmark::DoNotOptimize(frame.get());
    }
    state.SetLabel("750 x 1334");
}

// cairo painting a 750 x 1334 frame of the scene into a new picture, as a
// frame is drawn into a new bitmap.
void paintFrame(benchmark::State& state, bool withModule) {
    objc::Ref<CGImage> frame = render::renderLayerTree(scene(withModule).host.window(), 2);
    cairo_surface_t* source = cairo_image_surface_create_for_data(const_cast<uint8_t*>(frame->data()), CAIRO_FORMAT_ARGB32,
                                                                  frame->width(), frame->height(), frame->bytesPerRow());
    for (auto _ : state) {
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame->width(), frame->height());
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
        cairo_destroy(cr);
        cairo_surface_destroy(target);
    }
    cairo_surface_destroy(source);
}

// The live preview's work for each frame of the pan: the frame drawn at the
// next moment, then written as a PNG with the fast compression it streams.
void BM_PreviewFramePanning(benchmark::State& state) {
    UIView* window = scene(true).host.window();
    double at = 0;
    for (auto _ : state) {
        objc::Ref<CGImage> frame = render::renderLayerTree(window, 2, at += 1.0 / 30);
        std::optional<std::vector<uint8_t>> png = quartz::encodePNG(*frame, quartz::PngCompression::Fast);
        benchmark::DoNotOptimize(png);
    }
}

void BM_HostFrame(benchmark::State& state) { drawFrames(state, false, false); }
void BM_HostPaint(benchmark::State& state) { paintFrame(state, false); }
void BM_ModuleFrame(benchmark::State& state) { drawFrames(state, true, false); }
void BM_ModuleFramePanning(benchmark::State& state) { drawFrames(state, true, true); }
void BM_ModulePaint(benchmark::State& state) { paintFrame(state, true); }

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The scene is chosen by an argument: "module", or the host alone by
    // default, as a process boots one host.
    bool withModule = argc > 1 && std::string(argv[1]) == "module";
    if (withModule) argv[1] = argv[--argc];
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (withModule) {
        benchmark::RegisterBenchmark("ModuleFrame", BM_ModuleFrame)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ModuleFramePanning", BM_ModuleFramePanning)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ModulePaint", BM_ModulePaint)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("PreviewFramePanning", BM_PreviewFramePanning)->Unit(benchmark::kMillisecond);
    } else {
        benchmark::RegisterBenchmark("HostFrame", BM_HostFrame)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("HostPaint", BM_HostPaint)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
