#include "GoldenImage.h"

#include "render/Snapshot.h"
#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

// The host's lock screen alone, on a freshly laid out device at the
// default boot moment, drawn at scale 1.
TEST(LockScreenRender, HostLockScreenWithoutModule) {
    sim::root::TemporaryRoot root;
    sim::root::layOutDevice(root.path(), {});
    simhost::Host host(root.path());
    host.load(false);
    uikit::layoutAllWindows();
    objc::Ref<CGImage> picture = render::renderLayerTree(host.window(), 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 375);
    EXPECT_EQ(picture->height(), 667);
    EXPECT_TRUE(golden::matches(picture, "lock-screen-host"));
}
