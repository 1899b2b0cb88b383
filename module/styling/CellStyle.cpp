#include "styling/CellStyle.h"

#include "core/NotificationNames.h"
#include "core/Notify.h"
#include "core/Settings.h"
#include "host/Notifications.h"
#include "objc/KeyValue.h"
#include "quartz/CGImage.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"
#include "visual/DominantColor.h"

namespace styling {

namespace {
constexpr CGPoint kIconSamplePoint{3, 3};
// Pixels a side: the sample point needs a fourth row and column of its own
// (departs: see docs/DEPARTURES.md).
constexpr int kSmallestSampledIcon = 4;
} // namespace

objc::Ref<UIColor> iconColor(objc::Object* icon, objc::Object* title) {
    auto* image = dynamic_cast<UIImage*>(icon);
    if (!image) return nullptr;
    // The application's colour, once sampled, answers before the icon is
    // looked at: the first icon sampled for a title wins.
    auto* key = dynamic_cast<NSString*>(title);
    if (objc::Ref<UIColor> cached = visual::cachedPixelColor(key)) return cached;
    objc::Ref<CGImage> bitmap = objc::send(image, sdk::CGImage_);
    if (!bitmap || bitmap->width() < kSmallestSampledIcon || bitmap->height() < kSmallestSampledIcon) return nullptr;
    CGSize size = objc::send(image, sdk::size);
    if (!(kIconSamplePoint.x < size.width && kIconSamplePoint.y < size.height)) return nullptr;
    return visual::colorAtPixel(image, kIconSamplePoint, key);
}

bool isBackdrop(objc::Object* view) { return objc::isKindOf(view, objc::objc_getClass(host::kUIBackdropView)); }

void tintBackdrop(objc::Object* view) {
    if (!isBackdrop(view)) return;
    objc::send(objc::send(view, host::msg::colorTintView), sdk::setBackgroundColor,
               core::setting(core::keys::kQVLCellBlurCustomColor).get());
}

objc::Ref<UIView> makeBackdrop() {
    objc::Ref<objc::Object> material = objc::send(objc::objc_getClass(host::kNCMaterialView),
                                                  host::msg::materialViewWithStyleOptions, host::kBackdropMaterialStyle);
    return objc::dynamic_ref_cast<UIView>(objc::valueForKey(material.get(), "_backdropView"));
}

bool replaceWithBackdrop(objc::id self, objc::SEL cmd, const substrate::Slot<void(UIView*)>& original,
                         std::string_view slotKey) {
    objc::Ref<objc::Object> current = objc::valueForKey(self, slotKey);
    if (isBackdrop(current.get())) return false;
    objc::send(current, sdk::removeFromSuperview);
    original(self, cmd, makeBackdrop().get());
    objc::send(objc::valueForKey(self, slotKey), sdk::setFrame, objc::send(self, sdk::bounds));
    return true;
}

void observeSettings(objc::Object* self, objc::SEL handler) {
    // These views observe nothing else, so dropping every registration
    // first leaves exactly one.
    core::stopObserving(self);
    core::observe(self, handler, core::notes::kQVLPrefsChanged);
}

} // namespace styling
