/*
 * Checks the layer behind a view by sending messages and comparing the answers. The first test
 * pins down what an untouched layer reports, the second changes the view and reads the result back
 * from its layer, and the third builds a layer on its own and installs it as a mask. Each test
 * makes its own view, so no state passes between them.
 */
#include "uikit/UIKitMessages.h"

#include <gtest/gtest.h>

using objc::Ref;
using objc::send;

TEST(Layer, StartsWithThePlatformDefaults) {
    Ref<UIView> view = UIView::create();
    Ref<CALayer> layer = send(view, msg::layer);
    ASSERT_TRUE(layer);
    EXPECT_EQ(send(layer, msg::opacity), 1.0f);
    EXPECT_EQ(send(layer, msg::shadowOpacity), 0.0f);
    EXPECT_EQ(send(layer, msg::shadowRadius), 3.0);
    EXPECT_EQ(send(layer, msg::shadowOffset), CGSizeMake(0, -3));
    Ref<CGColor> shadow = send(layer, msg::layerShadowColor);
    // Asserted rather than expected, because the next check dereferences the colour.
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->rgba(), (std::array<double, 4>{0, 0, 0, 1}));
    EXPECT_EQ(send(layer, msg::cornerRadius), 0.0);
    EXPECT_FALSE(send(layer, msg::masksToBounds));
    EXPECT_FALSE(send(layer, msg::shouldRasterize));
    EXPECT_EQ(send(layer, msg::rasterizationScale), 1.0);
    EXPECT_TRUE(send(layer, msg::allowsGroupOpacity));
    EXPECT_EQ(send(layer, msg::mask), nullptr);
    EXPECT_EQ(send(layer, msg::anchorPoint), CGPointMake(0.5, 0.5));
    // The same layer every time, backing that view.
    EXPECT_EQ(send(view, msg::layer), layer);
    EXPECT_EQ(layer->view(), view);
}

TEST(Layer, TheViewKeepsItsGeometryAndLookInTheLayer) {
    Ref<UIView> view = UIView::create(CGRectMake(10, 10, 40, 80));
    Ref<CALayer> layer = send(view, msg::layer);
    EXPECT_EQ(send(layer, msg::frame), CGRectMake(10, 10, 40, 80));
    // Position is the middle of the frame: 10 + 40/2 = 30 and 10 + 80/2 = 50.
    EXPECT_EQ(send(layer, msg::position), CGPointMake(30, 50));
    send(view, msg::setAlpha, 0.25);
    EXPECT_EQ(send(layer, msg::opacity), 0.25f);
    send(view, msg::setClipsToBounds, true);
    EXPECT_TRUE(send(layer, msg::masksToBounds));
    Ref<UIColor> red = UIColor::rgb(1, 0, 0, 1);
    send(view, msg::setBackgroundColor, red.get());
    Ref<CGColor> background = send(layer, msg::layerBackgroundColor);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->rgba(), (std::array<double, 4>{1, 0, 0, 1}));
    // Clearing the view's colour must leave the layer with no colour object at all, not the
    // earlier red.
    send(view, msg::setBackgroundColor, nullptr);
    EXPECT_EQ(send(layer, msg::layerBackgroundColor), nullptr);
}

TEST(Layer, AMaskLayerCarriesContentsAndItsOwnFrame) {
    Ref<UIView> gauge = UIView::create(CGRectMake(0, 0, 40, 80));
    Ref<CALayer> mask = objc::static_ref_cast<CALayer>(objc::allocInit(CALayer::staticClass()));
    send(send(gauge, msg::layer), msg::setMask, mask.get());
    // The bitmap is 80 by 160 while the mask's frame is 40 by 80: the frame is what was set, not
    // the size of the contents.
    Ref<CGImage> bitmap = CGImage::createBlank(80, 160);
    send(mask, msg::setContents, bitmap.get());
    send(mask, msg::setFrame, send(gauge, msg::bounds));
    Ref<CALayer> installed = send(send(gauge, msg::layer), msg::mask);
    EXPECT_EQ(installed, mask);
    EXPECT_EQ(send(installed, msg::contents), bitmap);
    EXPECT_EQ(send(installed, msg::frame), CGRectMake(0, 0, 40, 80));
    // A layer that backs no view has no view.
    EXPECT_EQ(installed->view(), nullptr);
}
