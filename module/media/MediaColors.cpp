#include "media/MediaColors.h"

#include "colorflow/CheckFor3rdPartyLibraries.h"
#include "core/Settings.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "host/Media.h"
#include "uikit/NSAttributedString.h"
#include "uikit/UIColor.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UISlider.h"
#include "visual/HalvaneUtils.h"
#include "visual/VisualMessages.h"

namespace media {

using objc::id;
using objc::SEL;

namespace {

// Asked afresh each time: ColorFlow 3 may be switched on or off at any moment.
bool colouring() {
    return core::moduleEnabled() &&
           !objc::send(colorflow::CheckFor3rdPartyLibraries::staticClass(), colorflow::msg::colorFlowExistsAndIsEnabled);
}

objc::Ref<UIColor> primaryColor() { return core::setting(core::keys::kQVLMediaControlsPrimaryColor); }
objc::Ref<UIColor> secondaryColor() { return core::setting(core::keys::kQVLMediaControlsSecondaryColor); }

// The thumb's own image in the primary colour, or a primary tint when it
// has none; the filled track primary, the rest secondary.
void colourSlider(UISlider* slider) {
    objc::Ref<UIColor> primary = primaryColor();
    if (objc::Ref<UIImage> thumb = objc::send(slider, sdk::currentThumbImage)) {
        objc::Ref<UIImage> tinted = objc::send(HalvaneUtils::sharedInstance(), visual::messages::tintImageWithColor,
                                               thumb.get(), primary.get());
        objc::send(slider, sdk::setThumbImageForState, tinted.get(), static_cast<unsigned long>(UIControlStateNormal));
    } else {
        objc::send(slider, sdk::setThumbTintColor, primary.get());
    }
    objc::send(slider, sdk::setMinimumTrackTintColor, primary.get());
    objc::send(slider, sdk::setMaximumTrackTintColor, secondaryColor().get());
}

// No colour, no entry: a dictionary cannot hold a missing value (departs:
// see docs/DEPARTURES.md).
objc::Ref<NSDictionary> foregroundAttributes(UIColor* color) {
    if (!color) return NSDictionary::with({});
    return NSDictionary::with({{NSForegroundColorAttributeName.c_str(), objc::Ref<objc::Object>(color)}});
}

substrate::Slot<void(UIColor*)> originalSetRegularColor;
substrate::Slot<void()> originalVolumeDidMoveToSuperview;
substrate::Slot<void()> originalTitlesDidMoveToSuperview;
substrate::Slot<void()> originalProgressDidMoveToSuperview;

// Every transport button of the process, not only the lock screen's.
void setRegularColor(id self, SEL cmd, UIColor* color) {
    if (!colouring()) return originalSetRegularColor(self, cmd, color);
    originalSetRegularColor(self, cmd, primaryColor().get());
}

void volumeDidMoveToSuperview(id self, SEL cmd) {
    originalVolumeDidMoveToSuperview(self, cmd);
    if (!colouring() || objc::send(self, host::msg::style) != host::kLockScreenMediaStyle) return;
    colourSlider(objc::send(self, host::msg::slider).get());
}

void titlesDidMoveToSuperview(id self, SEL cmd) {
    originalTitlesDidMoveToSuperview(self, cmd);
    if (!colouring() || objc::send(self, host::msg::mediaControlsStyle) != host::kLockScreenMediaStyle) return;
    objc::send(self, host::msg::setTitleTextAttributes, foregroundAttributes(primaryColor().get()).get());
    objc::send(self, host::msg::setDetailTextAttributes, foregroundAttributes(secondaryColor().get()).get());
}

// The scrubber is the view's first subview, its two time labels the next
// two; a step whose view is missing (or is not what it should be) is
// skipped (departs: see docs/DEPARTURES.md).
void progressDidMoveToSuperview(id self, SEL cmd) {
    originalProgressDidMoveToSuperview(self, cmd);
    if (!colouring() || objc::send(self, host::msg::style) != host::kLockScreenMediaStyle) return;
    objc::Ref<NSArray> subviewArray = objc::send(self, sdk::subviews);
    const std::vector<objc::Ref<objc::Object>>& subviews = subviewArray->items();
    if (auto* slider = subviews.empty() ? nullptr : dynamic_cast<UISlider*>(subviews[0].get())) {
        colourSlider(slider);
        objc::send(objc::object_getIvarObject(slider, host::kMagnifiedThumbViewIvar), sdk::setBackgroundColor,
                   primaryColor().get());
    }
    objc::Ref<UIColor> secondary = secondaryColor();
    for (size_t i = 1; i <= 2 && i < subviews.size(); ++i)
        if (objc::respondsTo(subviews[i].get(), sdk::setTextColor)) objc::send(subviews[i], sdk::setTextColor, secondary.get());
}

} // namespace

core::HookRows mediaColorRows() {
    return {
        core::HookRow::replace(host::kMPUTransportButton, host::msg::setRegularColor, &setRegularColor,
                               &originalSetRegularColor),
        core::HookRow::replace(host::kMPUMediaControlsVolumeView, sdk::didMoveToSuperview, &volumeDidMoveToSuperview,
                               &originalVolumeDidMoveToSuperview),
        core::HookRow::replace(host::kMPUNowPlayingTitlesView, sdk::didMoveToSuperview, &titlesDidMoveToSuperview,
                               &originalTitlesDidMoveToSuperview),
        core::HookRow::replace(host::kMPUChronologicalProgressView, sdk::didMoveToSuperview,
                               &progressDidMoveToSuperview, &originalProgressDidMoveToSuperview),
    };
}

} // namespace media
