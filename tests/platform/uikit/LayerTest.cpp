/*
 * Checks the layer that backs a view, reading it through runtime messages. The first test pins the
 * values a new layer starts with, the second changes the view and expects to find the result on
 * its layer, and the third builds a standalone layer and installs it as the mask of a view's
 * layer. Later checks read state that earlier messages left behind, so the order of steps within a
 * test matters.
 */
#include "uikit/UIKitMessages.h"

#include <gtest/gtest.h>

using objc::Ref;
using objc::send;

TEST(Layer, StartsWithThePlatformDefaults) {
    Ref<UIView> view = UIView::create();
    Ref<CALayer> layer = send(view, sdk::layer);
    ASSERT_TRUE(layer);
    EXPECT_EQ(send(layer, sdk::opacity), 1.0f);
    EXPECT_EQ(send(layer, sdk::shadowOpacity), 0.0f);
    EXPECT_EQ(send(layer, sdk::shadowRadius), 3.0);
    EXPECT_EQ(send(layer, sdk::shadowOffset), CGSizeMake(0, -3));
    Ref<CGColor> shadow = send(layer, sdk::layerShadowColor);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->rgba(), (std::array<double, 4>{0, 0, 0, 1}));
    EXPECT_EQ(send(layer, sdk::cornerRadius), 0.0);
    EXPECT_FALSE(send(layer, sdk::masksToBounds));
    EXPECT_FALSE(send(layer, sdk::shouldRasterize));
    EXPECT_EQ(send(layer, sdk::rasterizationScale), 1.0);
    EXPECT_TRUE(send(layer, sdk::allowsGroupOpacity));
    EXPECT_EQ(send(layer, sdk::mask), nullptr);
    EXPECT_EQ(send(layer, sdk::anchorPoint), CGPointMake(0.5, 0.5));
    // The same layer every time, backing that view.
    EXPECT_EQ(send(view, sdk::layer), layer);
    EXPECT_EQ(layer->view(), view);
}

TEST(Layer, TheViewKeepsItsGeometryAndLookInTheLayer) {
    Ref<UIView> view = UIView::create(CGRectMake(10, 10, 40, 80));
    Ref<CALayer> layer = send(view, sdk::layer);
    EXPECT_EQ(send(layer, sdk::frame), CGRectMake(10, 10, 40, 80));
    // Position is where the anchor point (0.5, 0.5) lies in the parent's coordinates, so it is the
    // middle of the frame: 10 + 40 / 2 = 30 and 10 + 80 / 2 = 50.
    EXPECT_EQ(send(layer, sdk::position), CGPointMake(30, 50));
    send(view, sdk::setAlpha, 0.25);
    EXPECT_EQ(send(layer, sdk::opacity), 0.25f);
    send(view, sdk::setClipsToBounds, true);
    EXPECT_TRUE(send(layer, sdk::masksToBounds));
    Ref<UIColor> red = UIColor::rgb(1, 0, 0, 1);
    send(view, sdk::setBackgroundColor, red.get());
    Ref<CGColor> background = send(layer, sdk::layerBackgroundColor);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->rgba(), (std::array<double, 4>{1, 0, 0, 1}));
    send(view, sdk::setBackgroundColor, nullptr);
    EXPECT_EQ(send(layer, sdk::layerBackgroundColor), nullptr);
}

TEST(Layer, AMaskLayerCarriesContentsAndItsOwnFrame) {
    Ref<UIView> gauge = UIView::create(CGRectMake(0, 0, 40, 80));
    Ref<CALayer> mask = objc::static_ref_cast<CALayer>(objc::allocInit(CALayer::staticClass()));
    send(send(gauge, sdk::layer), sdk::setMask, mask.get());
    Ref<CGImage> bitmap = CGImage::createBlank(80, 160);
    send(mask, sdk::setContents, bitmap.get());
    // The mask gets its size from this call and not from its contents: the bitmap is 80 by 160,
    // yet the frame read back below is 40 by 80.
    send(mask, sdk::setFrame, send(gauge, sdk::bounds));
    Ref<CALayer> installed = send(send(gauge, sdk::layer), sdk::mask);
    EXPECT_EQ(installed, mask);
    EXPECT_EQ(send(installed, sdk::contents), bitmap);
    EXPECT_EQ(send(installed, sdk::frame), CGRectMake(0, 0, 40, 80));
    // A layer that backs no view has no view.
    EXPECT_EQ(installed->view(), nullptr);
}
