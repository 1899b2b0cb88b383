/*
 * Gives the styling tests their messages, their colour readers and the StylingTest base class.
 * SetUp loads the module and turns the master switch on; a test then writes its own settings and
 * calls makeBanner, whose layout pass applies them. Results are read through ivarOf and the colour
 * helpers, which turn a UIColor into four doubles that compare with ==.
 */
#pragma once
// A lock screen with the module loaded and the styling settings set, and
// the little the styling tests need to reach the host's cells: looks made
// the way the host makes them, icons of a chosen size and colour, colours
// read as four components.

#include "../ModuleHostFixture.h"
#include "../SolidImage.h"

#include "foundation/NSArray.h"
#include "objc/KeyValue.h"
#include "quartz/CGImage.h"
#include "uikit/UIColor.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIImage.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIView.h"

#include <array>

namespace styling_test {

using namespace objc;
using Rgba = std::array<double, 4>;

// Each constant pairs a C++ signature with a selector, and a trailing colon in the selector stands
// for the one argument. Being inline, they are the same objects in every test file that includes
// this header.
inline const Message<Ref<Object>(id)> initWithMaterialSettings{"initWithMaterialSettings:"};
inline const Message<void(id)> setTitle{"setTitle:"};
inline const Message<void(UIImage*)> setIcon{"setIcon:"};
inline const Message<Ref<Object>()> backgroundView{"backgroundView"};
inline const Message<void(UIView*)> setBackgroundView{"setBackgroundView:"};
inline const Message<Ref<Object>()> customBackgroundView{"customBackgroundView"};
inline const Message<void(UIView*)> setCustomBackgroundView{"setCustomBackgroundView:"};
inline const Message<Ref<Object>()> colorTintView{"colorTintView"};
inline const Message<bool()> isHeaderHidden{"isHeaderHidden"};
// Without a colon this is a different selector from UIKit's willMoveToSuperview:, which takes the
// new superview.
inline const Message<void()> willMoveToSuperview{"willMoveToSuperview"};
inline const Message<Ref<Object>()> dominantColorForIcon{"dominantColorForIcon"};
inline const Message<Ref<Object>()> notificationContentView{"_notificationContentView"};
inline const Message<Ref<Object>()> primaryLabel{"_primaryLabel"};
inline const Message<Ref<Object>()> outgoingSecondaryLabel{"_outgoingSecondaryLabel"};
inline const Message<UIEdgeInsets()> contentInsetsForShortLook{"_contentInsetsForShortLook"};
inline const Message<bool()> isShowingMoreContent{"isShowingMoreContent"};
inline const Message<void()> configureBackgroundViewIfNecessary{"_configureBackgroundViewIfNecessary"};

inline Rgba rgba(Object* color) {
    // A null colour comes back as four times -1, which no colour in these tests has, so it stays
    // distinct from a clear {0, 0, 0, 0}.
    Rgba c{-1, -1, -1, -1};
    if (!color) return c;
    send(color, sdk::getRedGreenBlueAlpha, &c[0], &c[1], &c[2], &c[3]);
    return c;
}
// Holds the reference while the components are read, and accepts a Ref to Object as well as one to
// UIColor.
template <class T>
Rgba rgbaOf(const Ref<T>& color) { return rgba(color.get()); }
inline Rgba backgroundOf(Object* view) { return rgbaOf(send(view, sdk::backgroundColor)); }
inline Rgba textColorOf(Object* label) { return rgbaOf(send(label, sdk::textColor)); }
// Has to equal the starting value in rgba(), or tests for a missing colour would stop matching.
constexpr Rgba kNoColor{-1, -1, -1, -1};

using module_test::solidImage;

inline bool isKindOfName(Object* object, const char* className) { return isKindOf(object, objc_getClass(className)); }

// True for a direct child alone; a view nested deeper, or a null view, gives false.
inline bool isSubviewOf(Object* view, Object* container) { return view && send(view, sdk::superview).get() == container; }

class StylingTest : public ModuleHostTest {
protected:
    void SetUp() override {
        // The order counts: the base class sets up first, then the module is loaded, and the
        // switch is written last. A test that wants it off overrides it in its own body.
        ModuleHostTest::SetUp();
        load();
        set("kQVLEnabled", true);
    }

    // A banner as the host makes one, at a cell's size, laid out.
    Ref<Object> makeBanner(const char* title, UIImage* icon) {
        Ref<Object> banner = send(send(objc_getClass("NCNotificationShortLookView"), objc::msg::alloc),
                                  initWithMaterialSettings, nullptr);
        // Title and icon are set before the layout, so the first pass already has both. The icon
        // may be null, which gives a banner without an icon colour.
        send(banner, setTitle, NSString::from(title).get());
        send(banner, setIcon, icon);
        send(banner, sdk::setFrame, CGRectMake(0, 0, 359, 96));
        send(banner, sdk::layoutIfNeeded);
        return banner;
    }

    static Ref<Object> ivarOf(Object* object, const char* name) { return object_getIvarObject(object, name); }
    // Both overlays are reached through the look's instance variables by name, and their colour is
    // the view's background colour.
    static Rgba headerStrip(Object* look) { return backgroundOf(ivarOf(look, "_headerOverlayView").get()); }
    static Rgba bodyOverlay(Object* look) { return backgroundOf(ivarOf(look, "_mainOverlayView").get()); }
    static Rgba colorClass(const Message<Ref<UIColor>()>& message) {
        // Asks UIColor itself for the expected colour, so the tests need not spell out the
        // components of the system's text colours.
        return rgbaOf(send(UIColor::staticClass(), message));
    }
    UIView* window() { return host->window(); }
};

} // namespace styling_test
