// Views whose geometry no screen can hold, as a setting's arithmetic can
// make them: the rest of the picture is drawn, at once, and each such
// layer is said once however often it is drawn.

#include "BackdropView.h"

#include "foundation/Clock.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSString.h"
#include "objc/Log.h"
#include "render/Snapshot.h"
#include "uikit/UIKitMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using objc::Ref;
using objc::send;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

using rendertest::BackdropView;

// A 50 x 50 point scene at scale 2 with a green square that must always
// show, and the platform's log lines of every render.
class UnreachableGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::setClock(std::make_shared<foundation::VirtualClock>(foundation::kDefaultVirtualStartSince1970));
        previous = objc::setLogSink([this](const std::string& line) { lines.push_back(line); });
        root = UIView::create(CGRectMake(0, 0, 50, 50));
    }
    void TearDown() override {
        objc::setLogSink(previous);
        NSRunLoop::main()->advance(100);
    }

    Ref<UIView> add(UIView* parent, Ref<UIView> view) {
        send(parent, sdk::addSubview, view.get());
        return view;
    }
    Ref<UIView> addView(UIView* parent, CGRect frame, UIColor* color) {
        Ref<UIView> view = add(parent, UIView::create(frame));
        send(view, sdk::setBackgroundColor, color);
        return view;
    }
    // The square, drawn after whatever a test adds before it.
    void addGreenSquare() { addView(root, CGRectMake(30, 30, 20, 20), UIColor::rgb(0, 1, 0, 1).get()); }
    void expectGreenSquare(const CGImage* image) {
        ASSERT_TRUE(image);
        CGImage::Pixel pixel = image->pixel(80, 80);
        EXPECT_EQ(pixel.green, 255);
        EXPECT_EQ(pixel.alpha, 255);
    }
    size_t linesSaying(const std::string& words) const {
        size_t count = 0;
        for (const std::string& line : lines) count += line.find(words) != std::string::npos;
        return count;
    }
    Ref<CGImage> render() { return render::renderLayerTree(root, 2, std::nullopt); }

    Ref<UIView> root;
    std::vector<std::string> lines;
    objc::LogSink previous;
};

// A slider in a container scaled by a setting: at 1e17 the thumb's outline
// alone was a pen of billions of vertices, and the render never returned.
TEST_F(UnreachableGeometry, SliderScaledBeyondAnyScreenIsLeftOutAndSaidOnce) {
    for (double scale : {1e17, -1e18, 1e40, 3e38, 5e6}) {
        SCOPED_TRACE(scale);
        lines.clear();
        root = UIView::create(CGRectMake(0, 0, 50, 50));
        Ref<UIView> controls = add(root, UIView::create(CGRectMake(0, 0, 50, 30)));
        add(controls, UIView::create<UISlider>(CGRectMake(0, 0, 50, 30)));
        send(controls, sdk::setTransform, CGAffineTransformMakeScale(scale, scale));
        addGreenSquare();
        expectGreenSquare(render());
        expectGreenSquare(render());
        EXPECT_EQ(linesSaying("the layer of a UIView: its geometry lies beyond what a screen can hold"), 1u);
    }
}

// Just within reach the slider is drawn: its thumb is a white disc around
// the middle of its track.
TEST_F(UnreachableGeometry, SliderScaledFarButWithinReachIsDrawn) {
    Ref<UIView> controls = add(root, UIView::create(CGRectMake(0, 0, 50, 50)));
    Ref<UISlider> slider = objc::static_ref_cast<UISlider>(add(controls, UIView::create<UISlider>(CGRectMake(24, 24, 2, 2))));
    send(slider, sdk::setValue, 0.5f);
    send(controls, sdk::setTransform, CGAffineTransformMakeScale(1000, 1000));
    Ref<CGImage> image = render();
    ASSERT_TRUE(image);
    // The thumb, 28 points scaled a thousand times about the picture's
    // middle, covers it all.
    for (int corner : {0, 99}) EXPECT_EQ(image->pixel(corner, corner).red, 255);
    EXPECT_EQ(linesSaying("beyond"), 0u);
}

// A backdrop whose height is no number or beyond reach: its blur region
// was NaN (an undefined conversion to int), then a request for a vector
// larger than memory; the error ended the scenario and the preview.
TEST_F(UnreachableGeometry, BackdropOfNoScreenSizeBlursNothingAndTheRestIsDrawn) {
    for (double height : {kInf, 1e40, -1e18, std::nan("")}) {
        SCOPED_TRACE(height);
        lines.clear();
        root = UIView::create(CGRectMake(0, 0, 50, 50));
        addView(root, CGRectMake(0, 0, 50, 50), UIColor::rgb(0, 0, 1, 1).get());
        Ref<UIView> backdrop = add(root, UIView::create<BackdropView>(CGRectMake(0, 10, 50, height)));
        dynamic_cast<CABackdropLayer&>(*backdrop->layer()).setBlurRadius(2);
        addGreenSquare();
        Ref<CGImage> image;
        EXPECT_NO_THROW(image = render());
        expectGreenSquare(image);
        EXPECT_LE(linesSaying("beyond"), 1u);
    }
}

// Text at a size FreeType refuses left the font face in an error, and
// from then on every picture stopped drawing at the first text in it.
TEST_F(UnreachableGeometry, TextAtASizeNoScreenHoldsLeavesLaterTextDrawn) {
    auto label = [&](CGRect frame, double size) {
        Ref<UILabel> view = UIView::create<UILabel>(frame);
        send(view, sdk::setText, NSString::from("Qv").get());
        send(view, sdk::setFont, UIFont::systemFont(size, UIFontWeightBold).get());
        send(view, sdk::setTextColor, UIColor::white(1, 1).get());
        return add(root, view);
    };
    label(CGRectMake(0, 0, 50, 20), 1e17);
    label(CGRectMake(0, 0, 50, 20), 9000);
    label(CGRectMake(0, 0, 50, 20), std::nan(""));
    label(CGRectMake(0, 20, 50, 30), 24);
    addGreenSquare();
    for (int frame = 0; frame < 2; ++frame) {
        Ref<CGImage> image = render();
        expectGreenSquare(image);
        // Some white of the 24-point glyphs below the refused ones.
        int white = 0;
        for (int y = 40; y < 100; ++y)
            for (int x = 0; x < 60; ++x) white += image->pixel(x, y).red > 200 && image->pixel(x, y).blue > 200;
        EXPECT_GT(white, 50);
    }
    EXPECT_EQ(linesSaying("drawing it failed"), 0u);
    EXPECT_EQ(linesSaying("the layer of a UILabel: a shape it draws lies beyond"), 3u);
}

// A live preview's frame that outlasts its budget: the compositor asks
// before each layer and, told to give up, draws nothing more and answers
// no picture.
TEST_F(UnreachableGeometry, RenderThatIsToldToGiveUpStopsAtTheNextLayer) {
    for (int i = 0; i < 6; ++i) addView(root, CGRectMake(i * 5, 0, 5, 5), UIColor::rgb(1, 0, 0, 1).get());
    int asked = 0;
    EXPECT_FALSE(render::renderLayerTree(root, 2, std::nullopt, [&] { return ++asked >= 3; }));
    EXPECT_EQ(asked, 3);
    asked = 0;
    EXPECT_TRUE(render::renderLayerTree(root, 2, std::nullopt, [&] { return ++asked > 100; }));
    EXPECT_EQ(asked, 7);  // the root and its six views
}

} // namespace
