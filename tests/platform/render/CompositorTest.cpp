#include "GoldenImage.h"

#include "BackdropView.h"

#include "foundation/Clock.h"
#include "foundation/NSRunLoop.h"
#include "render/BackdropBlur.h"
#include "render/RenderMessages.h"
#include "render/Snapshot.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIKitMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using objc::Ref;
using objc::send;

namespace {

// Scenes of 50 x 50 points drawn at scale 2, on the virtual clock.
class Compositor : public ::testing::Test {
protected:
    void SetUp() override {
        // Virtual time moves only when a test advances it, so animation frames do not depend on
        // how fast the machine is.
        foundation::setClock(std::make_shared<foundation::VirtualClock>(foundation::kDefaultVirtualStartSince1970));
        root = UIView::create(CGRectMake(0, 0, 50, 50));
    }
    // Far longer than the longest animation here (0.5 s delay plus 1 s), so nothing is still
    // running when the next test installs its own clock.
    void TearDown() override { NSRunLoop::main()->advance(100); }

    Ref<UIView> addView(UIView* parent, CGRect frame, UIColor* color) {
        Ref<UIView> view = UIView::create(frame);
        send(view, sdk::setBackgroundColor, color);
        send(parent, sdk::addSubview, view.get());
        return view;
    }
    Ref<CGImage> render(std::optional<double> at = std::nullopt) { return render::renderLayerTree(root, 2, at); }

    Ref<UIView> root;
};

// A picture drawn with the graphics layer: `draw` runs in an image context.
template <class Draw>
Ref<UIImage> drawnImage(CGSize size, double scale, Draw draw) {
    // The context is not opaque, so undrawn parts stay transparent. The image must be taken before
    // the context ends, and each begin needs its end to restore the previous context.
    UIGraphicsBeginImageContextWithOptions(size, false, scale);
    draw(UIGraphicsGetCurrentContext());
    Ref<UIImage> image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// Coordinates are pixels, not points. The default tolerance absorbs rounding in colour conversion
// and blending.
void expectPixel(const CGImage* image, int x, int y, CGImage::Pixel want, int tolerance = 3) {
    CGImage::Pixel got = image->pixel(x, y);
    EXPECT_NEAR(got.red, want.red, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(got.green, want.green, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(got.blue, want.blue, tolerance) << "blue at " << x << "," << y;
    EXPECT_NEAR(got.alpha, want.alpha, tolerance) << "alpha at " << x << "," << y;
}

using rendertest::BackdropView;

Ref<UIView> addBackdrop(UIView* parent, CGRect frame, double blurRadius) {
    Ref<UIView> view = UIView::create<BackdropView>(frame);
    dynamic_cast<CABackdropLayer&>(*view->layer()).setBlurRadius(blurRadius);
    send(parent, sdk::addSubview, view.get());
    return view;
}

} // namespace

TEST_F(Compositor, PictureIsTheRootBoundsAtTheScale) {
    root = UIView::create(CGRectMake(0, 0, 10.25, 7));
    send(root, sdk::setBounds, CGRectMake(5, 5, 10.25, 7));
    Ref<CGImage> image = render::renderLayerTree(root, 3);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 31);
    EXPECT_EQ(image->height(), 21);
    // The bounds' origin is the picture's top left: a subview at (5, 5)
    // lands in the corner.
    addView(root, CGRectMake(5, 5, 2, 2), UIColor::rgb(1, 0, 0, 1).get());
    expectPixel(render::renderLayerTree(root, 3).get(), 1, 1, {255, 0, 0, 255});
    EXPECT_FALSE(render::renderLayerTree(nullptr, 2));
}

TEST_F(Compositor, LabelWithLegibilityShadowFollowsItsGlyphs) {
    send(root, sdk::setBackgroundColor, UIColor::rgb(0.45, 0.6, 0.8, 1).get());
    Ref<UILabel> label = UIView::create<UILabel>(CGRectMake(0, 5, 50, 40));
    send(label, sdk::setText, NSString::from("Qv").get());
    send(label, sdk::setFont, UIFont::systemFont(30, UIFontWeightBold).get());
    send(label, sdk::setTextColor, UIColor::white(1, 1).get());
    send(label, sdk::setTextAlignment, long(NSTextAlignmentCenter));
    CALayer* layer = label->layer();
    send(layer, sdk::setLayerShadowColor, CGColor::createGrey(0, 1).get());
    send(layer, sdk::setShadowOpacity, 0.9f);
    send(layer, sdk::setShadowRadius, 3.0);
    send(layer, sdk::setShadowOffset, CGSizeMake(0, 2));
    send(root, sdk::addSubview, static_cast<UIView*>(label.get()));
    Ref<CGImage> image = render();
    EXPECT_TRUE(golden::matches(image, "label-shadow"));
    // The label's background is clear: away from the glyphs nothing darkens.
    expectPixel(image, 2, 12, {115, 153, 204, 255});
}

TEST_F(Compositor, ViewMaskedByAnImageShowsOnlyWhereTheMaskIsOpaque) {
    send(root, sdk::setBackgroundColor, UIColor::white(1, 1).get());
    Ref<UIView> view = addView(root, CGRectMake(5, 5, 40, 40), UIColor::rgb(0.9, 0.2, 0.1, 1).get());
    // A disc fading to nothing at the right: the mask's alpha, not its colour, counts.
    Ref<UIImage> disc = drawnImage({20, 20}, 2, [](CGContext* c) {
        CGContextSetRGBFillColor(c, 0, 0, 1, 1);
        CGContextFillEllipseInRect(c, CGRectMake(0, 0, 20, 20));
        CGContextSetBlendMode(c, kCGBlendModeDestinationOut);
        CGContextSetRGBFillColor(c, 0, 0, 0, 0.5);
        CGContextFillRect(c, CGRectMake(10, 0, 10, 20));
    });
    Ref<CALayer> mask = objc::make<CALayer>();
    send(mask, sdk::setFrame, CGRectMake(5, 5, 30, 30));
    send(mask, sdk::setContents, static_cast<objc::id>(disc->cgImage()));
    send(view->layer(), sdk::setMask, mask.get());
    Ref<CGImage> image = render();
    EXPECT_TRUE(golden::matches(image, "masked-by-image"));
    expectPixel(image, 12, 50, {255, 255, 255, 255});  // inside the view, outside the mask's frame
    expectPixel(image, 40, 50, {230, 51, 26, 255});    // the disc's opaque half
    expectPixel(image, 60, 50, {242, 153, 140, 255}, 4);  // its half-transparent half
}

TEST_F(Compositor, RoundedViewMasksItsSubviewsToTheCorners) {
    send(root, sdk::setBackgroundColor, UIColor::white(0.15, 1).get());
    Ref<UIView> card = addView(root, CGRectMake(5, 5, 40, 40), UIColor::rgb(0.1, 0.4, 0.9, 1).get());
    send(card->layer(), sdk::setCornerRadius, 14.0);
    send(card, sdk::setClipsToBounds, true);
    addView(card, CGRectMake(-10, 20, 60, 30), UIColor::rgb(0.2, 0.8, 0.3, 1).get());
    Ref<CGImage> image = render();
    EXPECT_TRUE(golden::matches(image, "rounded-masks-to-bounds"));
    expectPixel(image, 12, 86, {38, 38, 38, 255});  // the subview's corner is cut away
    expectPixel(image, 4, 60, {38, 38, 38, 255});   // and it does not leak out of the side
    expectPixel(image, 50, 70, {51, 204, 77, 255});

    // Without masking the same subview spills out.
    send(card, sdk::setClipsToBounds, false);
    expectPixel(render().get(), 4, 60, {51, 204, 77, 255});
}

TEST_F(Compositor, TemplateImageIsItsAlphaInTheTintColour) {
    send(root, sdk::setBackgroundColor, UIColor::white(1, 1).get());
    // A black arrow on transparency; shown aspect-fit in a wide view.
    Ref<UIImage> arrow = drawnImage({20, 20}, 2, [](CGContext* c) {
        CGContextSetRGBFillColor(c, 0, 0, 0, 1);
        CGContextMoveToPoint(c, 0, 0);
        CGContextAddLineToPoint(c, 20, 10);
        CGContextAddLineToPoint(c, 0, 20);
        CGContextClosePath(c);
        CGContextFillPath(c);
    });
    Ref<UIImageView> view = UIView::create<UIImageView>(CGRectMake(0, 10, 50, 30));
    send(view, sdk::setImage, arrow->withRenderingMode(UIImageRenderingModeAlwaysTemplate).get());
    send(view, sdk::setContentMode, long(UIViewContentModeScaleAspectFit));
    send(view, sdk::setTintColor, UIColor::rgb(1, 0.5, 0, 1).get());
    send(root, sdk::addSubview, static_cast<UIView*>(view.get()));
    Ref<CGImage> image = render();
    EXPECT_TRUE(golden::matches(image, "template-tinted"));
    expectPixel(image, 24, 50, {255, 128, 0, 255});   // inside the arrow: tint, not black
    expectPixel(image, 16, 50, {255, 255, 255, 255});  // left of the fitted 30-point square
}

TEST_F(Compositor, HalfTransparentGroupFadesAsOnePicture) {
    send(root, sdk::setBackgroundColor, UIColor::rgb(1, 0.9, 0.2, 1).get());
    Ref<UIView> group = addView(root, CGRectMake(5, 5, 40, 40), nullptr);
    send(group, sdk::setAlpha, 0.5);
    addView(group, CGRectMake(0, 0, 25, 25), UIColor::rgb(1, 0, 0, 1).get());
    Ref<UIView> rotated = addView(group, CGRectMake(15, 15, 25, 25), UIColor::rgb(0, 0, 1, 1).get());
    send(rotated, sdk::setTransform, CGAffineTransformMakeRotation(M_PI / 8));
    Ref<CGImage> image = render();
    EXPECT_TRUE(golden::matches(image, "group-opacity"));
    // Where the two overlap only the front one shows, at half strength:
    // the red behind does not shine through as it would with per-view alpha.
    expectPixel(image, 50, 50, {128, 115, 153, 255});
    expectPixel(image, 20, 20, {255, 115, 25, 255});
}

// Behind its bounds a backdrop shows what was drawn there blurred
// (by 2 points, 4 pixels at scale 2), then its own background and
// subviews; beyond the picture's edges the edge pixels count, so a blur
// over one colour stays that colour right to the edges.
TEST_F(Compositor, BackdropBlursWhatLiesBehindItsBounds) {
    addView(root, CGRectMake(0, 0, 25, 50), UIColor::rgb(0, 0, 0, 1).get());
    addView(root, CGRectMake(25, 0, 25, 50), UIColor::rgb(1, 1, 1, 1).get());
    Ref<UIView> backdrop = addBackdrop(root, CGRectMake(10, 10, 30, 30), 2);
    addView(backdrop, CGRectMake(0, 14, 30, 2), UIColor::rgb(1, 0, 0, 1).get());
    Ref<CGImage> image = render();
    expectPixel(image, 48, 10, {0, 0, 0, 255});        // above the backdrop: still sharp
    expectPixel(image, 48, 40, {90, 90, 90, 255}, 8);  // 1.5 pixels left of the edge: grey
    expectPixel(image, 52, 40, {187, 187, 187, 255}, 8);
    expectPixel(image, 24, 40, {0, 0, 0, 255});        // far from the edge: unchanged
    expectPixel(image, 50, 49, {255, 0, 0, 255});      // its subview over the blur

    root = UIView::create(CGRectMake(0, 0, 50, 50));
    send(root, sdk::setBackgroundColor, UIColor::rgb(0.2, 0.4, 0.8, 1).get());
    addBackdrop(root, CGRectMake(0, 0, 50, 50), 10);
    image = render();
    for (int corner : {0, 99}) expectPixel(image, corner, corner, {51, 102, 204, 255});
}

// A backdrop keeps its blur for as long as what lies behind it, as far as
// the blur reaches, stays the same; a change there blurs it again, and a
// blur kept gives the bytes of the one it keeps.
TEST_F(Compositor, BackdropIsBlurredAgainOnlyWhenWhatLiesBehindItChanges) {
    root = UIView::create(CGRectMake(0, 0, 100, 50));
    send(root, sdk::setBackgroundColor, UIColor::rgb(0.9, 0.9, 0.9, 1).get());
    Ref<UIView> behind = addView(root, CGRectMake(5, 5, 20, 20), UIColor::rgb(0.8, 0.1, 0.1, 1).get());
    Ref<UIView> backdrop = addBackdrop(root, CGRectMake(10, 10, 30, 30), 3);  // reaches 12 points around it
    Ref<UIView> above = addView(backdrop, CGRectMake(2, 2, 6, 6), UIColor::rgb(0, 0, 1, 1).get());
    auto blurs = [] { return render::backdropCacheCounts().blurred; };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool blursAgain;
        bool showsChange;  // at the backdrop's centre, away from its subview
    };
    const Step steps[] = {
        {"the first frame", [] {}, true, true},
        {"nothing", [] {}, false, false},
        {"the contents behind", [&] { send(behind, sdk::setBackgroundColor, UIColor::rgb(0.1, 0.7, 0.2, 1).get()); }, true, true},
        {"a transform behind", [&] { send(behind, sdk::setTransform, CGAffineTransformMakeRotation(0.3)); }, true, true},
        {"an alpha behind", [&] { send(behind, sdk::setAlpha, 0.5); }, true, true},
        {"a layer added behind", [&] {
             Ref<UIView> added = UIView::create(CGRectMake(30, 30, 5, 5));
             send(added, sdk::setBackgroundColor, UIColor::rgb(1, 1, 0, 1).get());
             send(root, sdk::insertSubviewBelowSubview, added.get(), backdrop.get());
         }, true, true},
        {"a view above the backdrop", [&] { send(above, sdk::setBackgroundColor, UIColor::rgb(1, 0, 1, 1).get()); }, false, false},
        {"the backdrop's tint", [&] { send(backdrop, sdk::setBackgroundColor, UIColor::white(1, 0.3).get()); }, false, true},
        {"a layer added beyond the blur's reach", [&] { addView(root, CGRectMake(70, 10, 20, 20), UIColor::rgb(0, 0, 0, 1).get()); }, false, false},
        {"the backdrop's radius", [&] { dynamic_cast<CABackdropLayer&>(*backdrop->layer()).setBlurRadius(4); }, true, true},
    };
    Ref<CGImage> last;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        uint64_t before = blurs();
        step.change();
        Ref<CGImage> image = render();
        EXPECT_EQ(blurs() - before, step.blursAgain ? 1u : 0u);
        if (last) {
            EXPECT_EQ(image->pixel(50, 60) != last->pixel(50, 60), step.showsChange);
        }
        Ref<CGImage> again = render();
        EXPECT_EQ(blurs() - before, step.blursAgain ? 1u : 0u);
        EXPECT_EQ(std::memcmp(again->data(), image->data(), image->bytesPerRow() * image->height()), 0);
        last = image;
    }

    // Moments of an animation behind: each shows its own blur, and the model
    // after them is blurred again.
    send(UIView::staticClass(), sdk::animateWithDurationAnimations, 1.0,
         std::function<void()>([&] { send(behind, sdk::setFrame, CGRectMake(15, 5, 20, 20)); }));
    uint64_t before = blurs();
    Ref<CGImage> model = render(), halfway = render(0.5), halfwayAgain = render(0.5);
    EXPECT_EQ(blurs() - before, 2u);
    EXPECT_NE(halfway->pixel(50, 60), model->pixel(50, 60));
    render();
    EXPECT_EQ(blurs() - before, 3u);
}

TEST_F(Compositor, TransformsTurnAboutTheCentre) {
    Ref<UIView> view = addView(root, CGRectMake(10, 10, 30, 30), UIColor::rgb(0, 1, 0, 1).get());
    send(view, sdk::setTransform, CGAffineTransformMakeScale(0.5, 0.5));
    Ref<CGImage> image = render();
    // Half the size, same centre: 17.5...32.5 points.
    expectPixel(image, 50, 50, {0, 255, 0, 255});
    expectPixel(image, 34, 50, {0, 0, 0, 0});
    expectPixel(image, 36, 36, {0, 255, 0, 255});
    expectPixel(image, 66, 66, {0, 0, 0, 0});
}

TEST_F(Compositor, HiddenAndTransparentViewsDrawNothing) {
    Ref<UIView> hidden = addView(root, CGRectMake(0, 0, 20, 20), UIColor::rgb(1, 0, 0, 1).get());
    send(hidden, sdk::setHidden, true);
    addView(hidden, CGRectMake(0, 0, 10, 10), UIColor::rgb(0, 1, 0, 1).get());
    Ref<UIView> clear = addView(root, CGRectMake(30, 30, 20, 20), UIColor::rgb(1, 0, 0, 1).get());
    send(clear, sdk::setAlpha, 0.0);
    Ref<CGImage> image = render();
    expectPixel(image, 5, 5, {0, 0, 0, 0});
    expectPixel(image, 80, 80, {0, 0, 0, 0});
}

TEST_F(Compositor, SliderDrawsTrackAndThumbAtItsValue) {
    Ref<UISlider> slider = UIView::create<UISlider>(CGRectMake(0, 10, 50, 30));
    send(slider, sdk::setValue, 0.25f);
    send(slider, sdk::setMinimumTrackTintColor, UIColor::rgb(1, 0, 0, 1).get());
    send(slider, sdk::setMaximumTrackTintColor, UIColor::rgb(0, 0, 1, 1).get());
    send(slider, sdk::setThumbTintColor, UIColor::rgb(0, 1, 0, 1).get());
    send(root, sdk::addSubview, static_cast<UIView*>(slider.get()));
    Ref<CGImage> image = render();
    // A 28-point thumb centred at 14 + 0.25 x 22 = 19.5 points; the track
    // on the slider's middle line, red before the thumb, blue after it.
    expectPixel(image, 39, 50, {0, 255, 0, 255});
    expectPixel(image, 2, 50, {255, 0, 0, 255}, 40);
    expectPixel(image, 96, 50, {0, 0, 255, 255}, 40);
    expectPixel(image, 96, 44, {0, 0, 0, 0});
}

TEST_F(Compositor, LayerRendersItselfIntoAContext) {
    Ref<UIView> view = UIView::create(CGRectMake(20, 20, 10, 10));
    send(view, sdk::setBackgroundColor, UIColor::rgb(0, 0, 1, 1).get());
    UIGraphicsBeginImageContextWithOptions({10, 10}, false, 1);
    // The layer draws in its own space: its position does not move it.
    send(view->layer(), sdk::renderInContext, UIGraphicsGetCurrentContext());
    Ref<UIImage> picture = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(picture);
    expectPixel(picture->cgImage(), 0, 0, {0, 0, 255, 255});
    expectPixel(picture->cgImage(), 9, 9, {0, 0, 255, 255});
}

// Animations, drawn at moments after now.

namespace {

// The left edge of the first pure red run on the middle row, in points.
double redLeftEdge(const CGImage* image, double scale) {
    int y = image->height() / 2;
    for (int x = 0; x < image->width(); ++x) {
        CGImage::Pixel p = image->pixel(x, y);
        // Tests only red and alpha, so the scene must hold nothing else with much red in it. The
        // answer is exact to one pixel, and -1 means that no such pixel was found.
        if (p.red > 128 && p.alpha > 128) return x / scale;
    }
    return -1;
}

} // namespace

TEST_F(Compositor, SpringMovesMonotonicallyOrOvershootsAsItsDampingSays) {
    root = UIView::create(CGRectMake(0, 0, 200, 10));
    Ref<UIView> view = addView(root, CGRectMake(0, 0, 20, 10), UIColor::rgb(1, 0, 0, 1).get());
    struct Case {
        double damping;
        bool overshoots;
    };
    for (Case c : {Case{1.0, false}, Case{0.3, true}}) {
        SCOPED_TRACE(c.damping);
        send(view, sdk::setFrame, CGRectMake(0, 0, 20, 10));
        send(UIView::staticClass(),
             sdk::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion, 1.0, 0.0,
             c.damping, 0.0, 0ul, [&] { send(view, sdk::setFrame, CGRectMake(100, 0, 20, 10)); }, nullptr);
        std::vector<double> edges;
        for (double at = 0; at <= 1.2; at += 0.05) edges.push_back(redLeftEdge(render::renderLayerTree(root, 1, at), 1));
        EXPECT_NEAR(edges.front(), 0, 1);
        EXPECT_NEAR(edges.back(), 100, 1);  // ended: the model
        double furthest = *std::max_element(edges.begin(), edges.end());
        if (c.overshoots) {
            EXPECT_GT(furthest, 110);
        } else {
            EXPECT_LE(furthest, 100.5);
            for (size_t i = 1; i < edges.size(); ++i) EXPECT_GE(edges[i], edges[i - 1] - 0.5) << "at step " << i;
        }
        NSRunLoop::main()->advance(2);
    }
}

TEST_F(Compositor, ModelIgnoresRunningAnimations) {
    Ref<UIView> view = addView(root, CGRectMake(0, 0, 50, 50), UIColor::rgb(1, 0, 0, 1).get());
    send(UIView::staticClass(), sdk::animateWithDurationAnimations, 1.0, [&] { send(view, sdk::setAlpha, 0.0); });
    EXPECT_EQ(render()->pixel(50, 50).alpha, 0);
    EXPECT_EQ(render(0.0)->pixel(50, 50).alpha, 255);
}

TEST_F(Compositor, PlainCurvesFollowTheOptionsAndTheDelay) {
    Ref<UIView> view = addView(root, CGRectMake(0, 0, 50, 50), UIColor::rgb(1, 0, 0, 1).get());
    send(UIView::staticClass(), sdk::animateWithDurationDelayOptionsAnimationsCompletion, 1.0, 0.5,
         static_cast<unsigned long>(UIViewAnimationOptionCurveLinear), [&] { send(view, sdk::setAlpha, 0.0); }, nullptr);
    EXPECT_EQ(render(0.25)->pixel(50, 50).alpha, 255);  // still waiting for its delay
    EXPECT_NEAR(render(0.75)->pixel(50, 50).alpha, 191, 2);
    EXPECT_NEAR(render(1.25)->pixel(50, 50).alpha, 64, 2);
    EXPECT_EQ(render(1.6)->pixel(50, 50).alpha, 0);
}

TEST_F(Compositor, CrossDissolveBlendsOldContentIntoNew) {
    auto solid = [](double r, double g, double b) {
        return drawnImage({10, 10}, 1, [&](CGContext* c) {
            CGContextSetRGBFillColor(c, r, g, b, 1);
            CGContextFillRect(c, CGRectMake(0, 0, 10, 10));
        });
    };
    Ref<UIImageView> view = UIView::create<UIImageView>(CGRectMake(0, 0, 50, 50));
    send(view, sdk::setImage, solid(1, 0, 0).get());
    send(root, sdk::addSubview, static_cast<UIView*>(view.get()));
    unsigned long options = UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionCurveLinear;
    send(UIView::staticClass(), sdk::transitionWithViewDurationOptionsAnimationsCompletion, static_cast<UIView*>(view.get()),
         1.0, options, [&] { send(view, sdk::setImage, solid(0, 0, 1).get()); }, nullptr);
    expectPixel(render(0.25).get(), 50, 50, {191, 0, 64, 255});
    expectPixel(render(0.5).get(), 50, 50, {128, 0, 128, 255});
    expectPixel(render().get(), 50, 50, {0, 0, 255, 255});

    // A container without contents of its own dissolves from the picture
    // it showed when the transition began: its green child into white,
    // not white over the blue image view behind it.
    NSRunLoop::main()->advance(1.5);
    Ref<UIView> container = addView(root, CGRectMake(0, 0, 50, 50), nullptr);
    Ref<UIView> child = addView(container, CGRectMake(0, 0, 50, 50), UIColor::rgb(0, 1, 0, 1).get());
    send(UIView::staticClass(), sdk::transitionWithViewDurationOptionsAnimationsCompletion, container.get(), 1.0, options,
         [&] { send(child, sdk::setBackgroundColor, UIColor::white(1, 1).get()); }, nullptr);
    expectPixel(render(0.25).get(), 50, 50, {64, 255, 64, 255});
    expectPixel(render(0.5).get(), 50, 50, {128, 255, 128, 255});
}

// A label re-placed with the text it shows, inside a cross dissolve (as
// a gauge does on each settings change), does not blink: every moment of
// the dissolve is the picture it had. With new text, the old text fades
// out as the new fades in.
TEST_F(Compositor, ADissolveIntoTheSameContentShowsNoChange) {
    addView(root, CGRectMake(0, 0, 50, 50), UIColor::rgb(0.1, 0.2, 0.3, 1).get());
    Ref<UILabel> label = UIView::create<UILabel>(CGRectMake(5, 15, 40, 20));
    send(label, sdk::setText, NSString::from("80%").get());
    send(label, sdk::setTextColor, UIColor::white(1, 1).get());
    send(root, sdk::addSubview, static_cast<UIView*>(label.get()));
    Ref<CGImage> before = render();
    // A second write before the first dissolve ends begins from where it is.
    for (double gap : {0.0, 0.05}) {
        NSRunLoop::main()->advance(gap);
        send(UIView::staticClass(), sdk::transitionWithViewDurationOptionsAnimationsCompletion,
             static_cast<UIView*>(label.get()), 0.15, static_cast<unsigned long>(UIViewAnimationOptionTransitionCrossDissolve),
             [&] { send(label, sdk::setText, NSString::from("80%").get()); }, nullptr);
        for (double at : {0.0, 0.03, 0.075, 0.12}) {
            Ref<CGImage> during = render(at);
            int differing = 0;
            for (int y = 0; y < before->height(); ++y)
                for (int x = 0; x < before->width(); ++x)
                    differing += std::abs(during->pixel(x, y).green - before->pixel(x, y).green) > 3;
            EXPECT_EQ(differing, 0) << at << " s into a dissolve begun " << gap << " s after the last";
        }
    }
    NSRunLoop::main()->advance(1);
    send(UIView::staticClass(), sdk::transitionWithViewDurationOptionsAnimationsCompletion, static_cast<UIView*>(label.get()),
         1.0, static_cast<unsigned long>(UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionCurveLinear),
         [&] { send(label, sdk::setText, NSString::from("15%").get()); }, nullptr);
    Ref<CGImage> after = render(), halfway = render(0.5);
    int fromOld = 0, fromNew = 0;
    for (int y = 0; y < before->height(); ++y)
        for (int x = 0; x < before->width(); ++x) {
            int old = before->pixel(x, y).green, now = after->pixel(x, y).green, mid = halfway->pixel(x, y).green;
            if (old > now + 100) fromOld += std::abs(mid - (old + now) / 2) <= 8;
            if (now > old + 100) fromNew += std::abs(mid - (old + now) / 2) <= 8;
        }
    EXPECT_GT(fromOld, 20) << "the old text is half there halfway";
    EXPECT_GT(fromNew, 20) << "the new text is half there halfway";
}
