#include "media/ShuffleRepeat.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "foundation/NSArray.h"
#include "foundation/NSBundle.h"
#include "foundation/NSNumber.h"
#include "host/Media.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIImage.h"
#include "uikit/UIKitMessages.h"

#include <set>
#include <string>

namespace media {

using objc::id;
using objc::SEL;

namespace {

// The group each added control is created in.
constexpr long kRepeatGroup = 3;
constexpr long kShuffleGroup = 1;

constexpr double kFull = 1.0;
constexpr double kHalf = 0.5;

constexpr const char* kRepeatImage = "NowPlaying-Repeat";
constexpr const char* kRepeatOneImage = "NowPlaying-Repeat-One";
constexpr const char* kShuffleImage = "NowPlaying-Shuffle";

// The item's repeat and shuffle values; an absent entry reads 0.
struct Modes {
    int repeat = 0;
    int shuffle = 0;
};

// A mode entry as a 32-bit integer. A value that is not a number is the
// now-playing application's mistake: it reads as the platform's conversion
// gives (a string's leading integer, otherwise 0), with a log line the
// first time for each entry, since every button reads it at each change.
// Anything but a number or text reads 0 (departs: see docs/DEPARTURES.md).
int modeValue(NSDictionary* info, NSString* key) {
    static std::set<std::string> reported;
    objc::Object* value = info ? info->get(key->utf8()) : nullptr;
    int mode = foundation::intOf(value);
    if (value && !dynamic_cast<NSNumber*>(value) && reported.insert(key->utf8()).second)
        core::logLine("media::modeValue", __LINE__, "now-playing %@ is not a number; read as %d", key, mode);
    return mode;
}

Modes modesOf(id transportView) {
    objc::Ref<NSDictionary> info = objc::send(transportView, msg::nowPlayingInfo);
    return {modeValue(info.get(), host::kNowPlayingInfoRepeatMode), modeValue(info.get(), host::kNowPlayingInfoShuffleMode)};
}

// Changes apply only to the lock screen's row, and only when wanted.
bool maintainsShuffleRepeat(id transportView) {
    return core::setting(core::keys::kQVLShuffleRepeat) && objc::send(transportView, msg::qvl_isLSStyle);
}

// An image of the Music application's bundle; nothing when the bundle or
// the image is missing.
objc::Ref<UIImage> musicImage(const char* name) {
    objc::Ref<NSBundle> bundle = objc::send(NSBundle::staticClass(), sdk::bundleWithPath, NSString::from(host::kMusicBundlePath).get());
    if (!bundle) return nullptr;
    return objc::send(UIImage::staticClass(), sdk::imageNamedInBundle, NSString::from(name).get(), static_cast<id>(bundle.get()));
}

void setLook(UIButton* button, double alpha, const char* image) {
    objc::send(button, sdk::setAlpha, alpha);
    if (image) objc::send(button, host::msg::setTransportButtonImage, musicImage(image).get());
}

objc::Ref<objc::Object> newControl(objc::Class* controlClass, long type, long group) {
    return objc::send(objc::send(controlClass, objc::msg::alloc), host::msg::initWithTypeGroup, type, group);
}

substrate::Slot<void(UIButton*, id)> originalConfigureTransportButton;
substrate::Slot<void(NSArray*)> originalSetAvailableTransportControls;
substrate::Slot<void(UIButton*)> originalTransportControlTapped;

bool isLSStyle(id self, SEL) {
    objc::Ref<objc::Object> next = objc::send(self, sdk::nextResponder);
    objc::Class* lockScreenControls = objc::objc_getClass(host::kMPULockScreenMediaControlsView);
    return lockScreenControls && objc::isMemberOf(next.get(), lockScreenControls);
}

objc::Ref<NSDictionary> nowPlayingInfo(id self, SEL) {
    objc::Ref<UIView> controls = objc::send(self, sdk::superview);
    if (!objc::respondsTo(controls.get(), host::msg::nowPlayingMetadata)) return nullptr;
    objc::Ref<objc::Object> metadata = objc::send(controls, host::msg::nowPlayingMetadata);
    if (!objc::respondsTo(metadata.get(), host::msg::nowPlayingInfo)) return nullptr;
    return objc::send(metadata, host::msg::nowPlayingInfo);
}

// Shuffle first, the host's controls in their order, repeat last.
void setAvailableTransportControls(id self, SEL cmd, NSArray* controls) {
    objc::Ref<NSMutableArray> row = objc::dynamic_ref_cast<NSMutableArray>(objc::send(controls, sdk::mutableCopy));
    objc::Class* controlClass = objc::objc_getClass(host::kMPUTransportControl);
    if (row && controlClass && maintainsShuffleRepeat(self)) {
        objc::Ref<objc::Object> repeat = newControl(controlClass, host::kTransportControlRepeat, kRepeatGroup);
        objc::Ref<objc::Object> shuffle = newControl(controlClass, host::kTransportControlShuffle, kShuffleGroup);
        objc::send(row, sdk::insertObjectAtIndex, static_cast<id>(shuffle.get()), NSUInteger(0));
        objc::send(row, sdk::addObject, static_cast<id>(repeat.get()));
    }
    originalSetAvailableTransportControls(self, cmd, row.get());
}

// The look for the item's current modes.
void configureTransportButton(id self, SEL cmd, UIButton* button, id control) {
    if (maintainsShuffleRepeat(self)) {
        Modes modes = modesOf(self);
        long type = objc::send(control, host::msg::type);
        if (type == host::kTransportControlRepeat)
            setLook(button, modes.repeat == 2 ? kHalf : kFull, modes.repeat == 3 ? kRepeatOneImage : kRepeatImage);
        else if (type == host::kTransportControlShuffle)
            setLook(button, modes.shuffle != 0 ? kFull : kHalf, kShuffleImage);
    }
    originalConfigureTransportButton(self, cmd, button, control);
}

// The modes read are those before the tap, which the host acts on only
// afterwards: the button takes at once the look of the mode that follows
// (repeat 0, 1, 2, 3, then 1 again; shuffle 0 and 1 in turn).
void transportControlTapped(id self, SEL cmd, UIButton* button) {
    if (maintainsShuffleRepeat(self)) {
        Modes modes = modesOf(self);
        long tag = objc::send(button, sdk::tag);
        if (tag == host::kTransportControlRepeat)
            setLook(button, modes.repeat == 1 ? kHalf : kFull, modes.repeat == 2 ? kRepeatOneImage : kRepeatImage);
        else if (tag == host::kTransportControlShuffle)
            setLook(button, modes.shuffle == 1 ? kHalf : kFull, nullptr);
    }
    originalTransportControlTapped(self, cmd, button);
}

} // namespace

core::HookRows shuffleRepeatRows() {
    const char* view = host::kMPUTransportControlsView;
    return {
        core::HookRow::replace(view, host::msg::configureTransportButtonForTransportControl, &configureTransportButton,
                               &originalConfigureTransportButton),
        core::HookRow::replace(view, host::msg::setAvailableTransportControls, &setAvailableTransportControls,
                               &originalSetAvailableTransportControls),
        core::HookRow::replace(view, host::msg::transportControlTapped, &transportControlTapped,
                               &originalTransportControlTapped),
        core::HookRow::add(view, msg::qvl_isLSStyle, &isLSStyle),
        core::HookRow::add(view, msg::nowPlayingInfo, &nowPlayingInfo),
    };
}

} // namespace media
